#pragma once
// Files a user may choose as a picture that can be none: each is refused
// from the file system and its header alone, at once, with the words that say
// what is wrong. Made in a folder of the test's own; the large ones are
// sparse, so they cost no disk.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "tests/support/test_support.h"

namespace tuvexa::test {

struct UnfitPicture {
  std::string what;
  std::string path;
  std::string fault;  // the words after the file's name
};

// A sound w x h PNG whose header is then made to state width x height.
inline std::vector<uint8_t> PngStating(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = EncodePicture(Picture(1, 1, 0xFF336699u), ImageFileType::kPng);
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));   // IHDR width
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));  // IHDR height
  }
  return png;
}

// A sound PNG header over data no decoder takes: the header states 20 x 10,
// but its IHDR names a compression method PNG does not have.
inline std::string WriteDamagedPastHeader(const std::string& path) {
  std::vector<uint8_t> png = EncodePicture(Picture(20, 10, 0xFF336699u), ImageFileType::kPng);
  png[26] = 7;  // IHDR compression method
  WriteAll(path, png);
  return path;
}

inline std::vector<UnfitPicture> UnfitPictures(const TempDir& dir) {
  std::vector<UnfitPicture> cases;
  const auto add = [&](const std::string& what, const std::string& path, const std::string& fault) {
    cases.push_back({what, path, fault});
  };

  WriteAll(dir.file("文字.png"), std::string("这不是图片，只是文字。\n"));
  add("no picture", dir.file("文字.png"), "不是可以识别的图片");

  std::vector<uint8_t> damaged = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  damaged.resize(40, 0xFF);
  WriteAll(dir.file("坏头.png"), damaged);
  add("damaged header", dir.file("坏头.png"), "已损坏，无法识别");

  WriteAll(dir.file("空.png"), std::string());
  add("empty", dir.file("空.png"), "是空文件");

  WriteAll(dir.file("宽.png"), PngStating(16385, 10));
  add("16,385 a side", dir.file("宽.png"), "有 16385 × 10 像素，超过了图片每边 16384 像素的上限");

  WriteAll(dir.file("大.png"), PngStating(16384, 16385));
  add("past 2^28 pixels", dir.file("大.png"), "有 16384 × 16385 像素，超过了图片每边 16384 像素的上限");

  // A sound small picture, its file then made 1 MB longer than the bound.
  const std::string large = dir.file("长.png");
  WriteAll(large, EncodePicture(Picture(4, 4, 0xFF00FF00u), ImageFileType::kPng));
  std::filesystem::resize_file(large, kMaxPictureFileBytes + (uint64_t{1} << 20));
  add("past 1,088 MB", large, "有 1089 MB，超过了图片文件 1088 MB 的上限");

  const std::string fifo = dir.file("管道.png");
  ::mkfifo(fifo.c_str(), 0600);
  add("a FIFO", fifo, "不是普通文件");
  add("/dev/zero", "/dev/zero", "不是普通文件");

  std::filesystem::create_directory(dir.file("文件夹.png"));
  add("a folder", dir.file("文件夹.png"), "是一个文件夹");

  add("a file without end", "/proc/self/pagemap", "的大小无法得知");
  add("missing", dir.file("没有.png"), "不存在");
  return cases;
}

}  // namespace tuvexa::test
