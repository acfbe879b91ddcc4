/*
 * Builds expected package bytes by hand and sets up working templates from the files in
 * tests/data/template. PackageOf lays out parts the way the package tests expect a real package,
 * enciphering each part with Cipher, so a test can compare whole packages byte for byte. TextBytes
 * turns UTF-8 config text into GBK bytes for packages written directly. CopyData and Write prepare
 * the source files, FullDesign combines them into a two-page template, and FilesIn lists what an
 * unpack left in a folder.
 */
#pragma once
// Working templates for the package tests: real pictures and a "config.ini"
// written through the INI functions, as the designer leaves them.

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/crypto/rc4.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "template/package.h"
#include "tests/support/test_support.h"

namespace tuvexa::test {

using Bytes = std::vector<uint8_t>;

// RC4 with the default template pass phrase. RC4 output is as long as its input, so an empty part
// stays empty between separators.
inline Bytes Cipher(const Bytes& plain) { return EncryptRc4(plain, kDefaultTemplatePassPhrase); }

// Joins the byte vectors in the given order into one.
inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The package separator as a byte vector.
inline Bytes Separator() { return Bytes(kPackageSeparator.begin(), kPackageSeparator.end()); }

// A package made by hand from plain parts: separator, then each part
// enciphered and followed by the separator.
inline Bytes PackageOf(const std::vector<Bytes>& plainParts) {
  // The package opens with a separator, which is why splitting a package gives an empty first
  // part.
  Bytes out = Separator();
  for (const Bytes& p : plainParts) {
    const Bytes c = Cipher(p);
    out.insert(out.end(), c.begin(), c.end());
    out.insert(out.end(), kPackageSeparator.begin(), kPackageSeparator.end());
  }
  return out;
}

inline Bytes TextBytes(const std::string& utf8) {
  // Converts a UTF-8 string to GBK bytes, for config text written straight into a hand-made
  // package.
  const std::string gbk = ToGbk(utf8);
  return Bytes(gbk.begin(), gbk.end());
}

// Copies a file of tests/data/template into folder under name.
inline std::string CopyData(const std::string& data, const TempDir& folder, const std::string& name) {
  const std::string to = folder.file(name);
  WriteAll(to, ReadAll(DataPath("template/" + data)));
  return to;
}

inline void Write(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value) {
  WriteIniValue(file, section, key, value);
}

// The files of a folder, by name.
inline std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that does not exist lists as empty, because directory_iterator would throw on it.
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // Sorted by byte value, so an ASCII name such as config.ini comes before the UTF-8 Chinese
  // names.
  std::sort(names.begin(), names.end());
  return names;
}

// A two-page design with every layer kind, in src: front 底图.png, back
// 背面.bmp, picture layers 照片1.gif (front) and 照片2.bmp (back).
struct FullDesign {
  std::string config, front, back, picture1, picture2;

  // Sections are first written in this order: 配置, 姓名, 插入图片1, 二维码1, 形状1, 后页图片, then 电话, 插入图片2, 二维码2
  // and 形状2; the tests compare against that order.
  explicit FullDesign(const TempDir& src) {
    front = CopyData("palette.png", src, "底图.png");
    back = CopyData("odd7x5.bmp", src, "背面.bmp");
    picture1 = CopyData("anim.gif", src, "照片1.gif");
    picture2 = CopyData("odd7x5.bmp", src, "照片2.bmp");
    config = src.file("config.ini");
    Write(config, "配置", "图片路径", front);
    Write(config, "配置", "字体名称", "微软雅黑");
    Write(config, "配置", "字体大小", "12");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"横向居中", "0"},
                                                                                     {"文字加粗", "1"},
                                                                                     {"文字横坐标", "10"},
                                                                                     {"文字纵坐标", "10"},
                                                                                     {"文字内容", "张三"},
                                                                                     {"文字字体", "微软雅黑"},
                                                                                     {"文字字体大小", "20"},
                                                                                     {"文字字体颜色", "255"},
                                                                                     {"文字旋转角度", "0"},
                                                                                     {"文字换行字数", "0"},
                                                                                     {"文字换行字号", "0"}}) {
      Write(config, "姓名", key, value);
    }
    Write(config, "插入图片1", "图片路径", picture1);
    Write(config, "插入图片1", "图片宽度", "40");
    // Each layer count is written after its layer and raised again when the second layer of that
    // kind is added.
    Write(config, "配置", "插入图片数量", "1");
    Write(config, "二维码1", "二维码内容", "https://example.com/1");
    Write(config, "二维码1", "二维码大小", "100");
    Write(config, "配置", "插入二维码数量", "1");
    Write(config, "形状1", "形状", "矩形");
    Write(config, "形状1", "形状宽度", "30");
    Write(config, "配置", "插入形状数量", "1");
    // 后页图片 comes after the first layer of each kind, so 电话, 插入图片2, 二维码2 and 形状2 follow it.
    Write(config, "后页图片", "图片路径", back);
    Write(config, "电话", "文字内容", "13800000000");
    Write(config, "插入图片2", "图片路径", picture2);
    Write(config, "配置", "插入图片数量", "2");
    Write(config, "二维码2", "二维码内容", "第二个");
    Write(config, "配置", "插入二维码数量", "2");
    Write(config, "形状2", "形状", "渐变矩形");
    Write(config, "配置", "插入形状数量", "2");
  }
};

}  // namespace tuvexa::test
