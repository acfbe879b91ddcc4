/*
 * Tests SaveImageAs, which decodes picture bytes (a drawing board's BMP or another picture
 * format), encodes them in the format chosen by a numbered code, writes the file and returns 1 or
 * 0. On success the `encoded` vector holds exactly the bytes of the written file. On any failure
 * it is left untouched and no file appears. The path gets the format's extension appended unless
 * it already ends with it, compared without letter case. SavePictureAs, CompleteImagePath and
 * FindImageFormat are checked against the same rules, and each test writes into its own temporary
 * folder so that the folder's listing shows every file that was made.
 */
#include "batch/save_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/bmp.h"
#include "platform/image/image.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

namespace fs = std::filesystem;

// The batch hands over a drawing board's image as BMP bytes.
std::vector<uint8_t> PageBmp() {
  // A 30 by 20 page in one opaque colour whose two opposite corners differ, so the round trips
  // below compare pixels that are not all alike.
  Picture page(30, 20, 0xFF204060u);
  page.at(0, 0) = 0xFFFF0000u;
  page.at(29, 19) = 0xFF00FF00u;
  return EncodeBmp24(page);
}

// Put into `encoded` before a call, so a failing call can be shown to have left the caller's
// vector untouched.
const std::vector<uint8_t> kSentinel = {'o', 'l', 'd'};

// Sorted, so the listing does not depend on the order in which the directory is iterated.
std::vector<std::string> FilesIn(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One naming case: the path handed to the save, the format code, the single file name expected on
// disk, and the type sniffed from its bytes.
struct NameCase {
  std::string path;  // under the folder
  int32_t format;
  std::string written;
  ImageFileType type;
};

TEST(SaveImageAs, AppendsTheExtensionUnlessThePathEndsWithIt) {
  // Only the format's own extension counts. "a.jpeg" still gets ".jpg", "f.tif" gets ".tiff"
  // because the TIFF extension has four letters, and "tiff" gets ".tiff" because it has no dot.
  const std::vector<NameCase> cases = {
      {"张三", kImageFormatJpeg, "张三.jpg", ImageFileType::kJpeg},
      {"a.JPG", kImageFormatJpeg, "a.JPG", ImageFileType::kJpeg},
      {"a.jpeg", kImageFormatJpeg, "a.jpeg.jpg", ImageFileType::kJpeg},
      {"b.PNG", kImageFormatPng, "b.PNG", ImageFileType::kPng},
      {"b.png.bmp", kImageFormatPng, "b.png.bmp.png", ImageFileType::kPng},
      {"c", kImageFormatBmp, "c.bmp", ImageFileType::kBmp},
      {"d.Gif", kImageFormatGif, "d.Gif", ImageFileType::kGif},
      {"e", kImageFormatTiff, "e.tiff", ImageFileType::kTiff},  // four letters
      {"f.tif", kImageFormatTiff, "f.tif.tiff", ImageFileType::kTiff},
      {" g", kImageFormatPng, " g.png", ImageFileType::kPng},  // the untrimmed path is written
      {"tiff", kImageFormatTiff, "tiff.tiff", ImageFileType::kTiff},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh folder per case, so FilesIn must list exactly the one completed name.
    test::TempDir dir;
    std::vector<uint8_t> encoded = kSentinel;
    ASSERT_EQ(SaveImageAs(PageBmp(), c.format, dir.file(c.path), encoded), 1);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{c.written});
    const std::vector<uint8_t> file = test::ReadAll(dir.file(c.written));
    // The bytes handed back are the bytes on disk, not a second encoding.
    EXPECT_EQ(encoded, file);
    EXPECT_EQ(SniffImageType(file), c.type);
    const Picture back = LoadPicture(file);
    ASSERT_EQ(back.width, 30);
    ASSERT_EQ(back.height, 20);
  }
}

TEST(SaveImageAs, LosslessFormatsKeepThePagePixels) {
  const Picture page = LoadPicture(PageBmp());
  test::TempDir dir;
  // JPEG is left out because it is lossy; every other format must decode back to the pixels of the
  // original page.
  for (int32_t format : {kImageFormatBmp, kImageFormatPng, kImageFormatGif, kImageFormatTiff}) {
    std::vector<uint8_t> encoded;
    ASSERT_EQ(SaveImageAs(PageBmp(), format, dir.file("page"), encoded), 1);
    EXPECT_TRUE(LoadPicture(encoded).pixels == page.pixels) << format;
  }
}

TEST(SaveImageAs, ReplacesAnExistingFile) {
  test::TempDir dir;
  // A longer file is already in place. Reading back exactly `encoded` shows it was replaced whole,
  // with no old tail left behind.
  test::WriteAll(dir.file("x.png"), std::string("older and longer content than nothing"));
  std::vector<uint8_t> encoded;
  ASSERT_EQ(SaveImageAs(PageBmp(), kImageFormatPng, dir.file("x"), encoded), 1);
  EXPECT_EQ(test::ReadAll(dir.file("x.png")), encoded);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"x.png"});
}

TEST(SaveImageAs, CodesOutsideTheTableGiveNothing) {
  test::TempDir dir;
  // Codes on both sides of the valid range are rejected before any file is made.
  for (int32_t format : {0, 6, -1, 7}) {
    std::vector<uint8_t> encoded = kSentinel;
    EXPECT_EQ(SaveImageAs(PageBmp(), format, dir.file("page"), encoded), 0) << format;
    EXPECT_EQ(encoded, kSentinel);
  }
  EXPECT_TRUE(FilesIn(dir).empty());
}

TEST(SaveImageAs, ShortOrUnreadableInputGivesNothing) {
  test::TempDir dir;
  // An empty input, a bare BMP signature, a signature with one more byte, plain text and a
  // truncated JPEG: none of them decodes, so nothing is written.
  const std::vector<std::vector<uint8_t>> inputs = {{},
                                                    {'B', 'M'},
                                                    {'B', 'M', 0},
                                                    {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
                                                    test::ReadAll(test::DataPath("images/truncated.jpg"))};
  for (const auto& input : inputs) {
    std::vector<uint8_t> encoded = kSentinel;
    EXPECT_EQ(SaveImageAs(input, kImageFormatPng, dir.file("page"), encoded), 0) << input.size();
    EXPECT_EQ(encoded, kSentinel);
  }
  EXPECT_TRUE(FilesIn(dir).empty());
}

TEST(SaveImageAs, EmptyOrBlankPathEncodesWithoutAFile) {
  test::TempDir dir;
  const fs::path previous = fs::current_path();
  // The working directory is moved into the temporary folder, so a blank path that still made a
  // relative file would show up in the listing; it is restored before that check.
  fs::current_path(dir.path());  // a stray relative file would land here
  // The ideographic space U+3000 counts as blank as well, so all of these encode without writing.
  for (const std::string path : {"", " ", "   ", "\u3000", " \u3000 "}) {
    std::vector<uint8_t> encoded = kSentinel;
    EXPECT_EQ(SaveImageAs(PageBmp(), kImageFormatJpeg, path, encoded), 1);
    EXPECT_EQ(SniffImageType(encoded), ImageFileType::kJpeg);
  }
  fs::current_path(previous);
  EXPECT_TRUE(FilesIn(dir).empty());
}

TEST(SaveImageAs, AFileThatCannotBeWrittenGivesNothing) {
  test::TempDir dir;
  test::WriteAll(dir.file("plain"), std::string("a file, not a folder"));
  // A directory takes the name "taken.png", and it holds an entry of its own. Both "taken", which
  // completes to "taken.png", and "taken.png" itself then point at a directory that cannot be
  // replaced by a file.
  fs::create_directory(dir.file("taken.png"));
  fs::create_directory(dir.file("taken.png/inside"));
  for (const std::string& path :
       {dir.file("plain/page"), dir.file("missing/page"), dir.file("taken"), dir.file("taken.png")}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> encoded = kSentinel;
    EXPECT_EQ(SaveImageAs(PageBmp(), kImageFormatPng, path, encoded), 0);
    EXPECT_EQ(encoded, kSentinel);
  }
  // Nothing was added or removed, the directory survives, and "plain" still holds its 20 bytes.
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"plain", "taken.png"}));
  EXPECT_TRUE(fs::is_directory(dir.file("taken.png/inside")));
  EXPECT_EQ(test::ReadAll(dir.file("plain")).size(), 20u);
}

TEST(SaveImageAs, ReadsEveryPictureFormatAsInput) {
  test::TempDir dir;
  // BMP, PNG with alpha, JPEG, animated GIF and icon inputs are each re-saved as BMP and compared
  // pixel by pixel against a direct decode, with alpha forced to opaque.
  for (const char* name : {"odd7x5.bmp", "alpha.png", "photo.jpg", "anim.gif", "icon.ico"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> input = test::ReadAll(test::DataPath(std::string("images/") + name));
    const Picture original = LoadPicture(input);
    std::vector<uint8_t> encoded;
    ASSERT_EQ(SaveImageAs(input, kImageFormatBmp, dir.file(name), encoded), 1);
    const Picture back = LoadPicture(encoded);
    ASSERT_EQ(back.width, original.width);
    for (size_t i = 0; i < back.pixels.size(); ++i) {
      ASSERT_EQ(back.pixels[i], original.pixels[i] | 0xFF000000u) << i;  // alpha dropped
    }
  }
}

TEST(SaveImageAs, FlattenLaysTransparentPartsOnWhite) {
  const std::vector<uint8_t> input = test::ReadAll(test::DataPath("images/alpha.png"));
  std::vector<uint8_t> flat;
  std::vector<uint8_t> plain;
  // An empty path encodes only. Flattening blends each pixel over white before the alpha is
  // dropped.
  ASSERT_EQ(SaveImageAs(input, kImageFormatBmp, "", flat, /*flatten=*/true), 1);
  ASSERT_EQ(SaveImageAs(input, kImageFormatBmp, "", plain, /*flatten=*/false), 1);
  const Picture f = LoadPicture(flat);
  const Picture p = LoadPicture(plain);
  EXPECT_EQ(f.at(0, 0), 0xFFFFFFFFu);     // fully transparent: white
  EXPECT_EQ(p.at(0, 0), 0xFF000000u);     // without flattening the stored colour stays
  // Half-opaque red over white keeps red at 0xFF, while green and blue rise from 0 about halfway
  // toward white's 0xFF, giving 0x7F.
  EXPECT_EQ(f.at(100, 60), 0xFFFF7F7Fu);  // half red over white
  EXPECT_EQ(f.at(150, 30), 0xFF0000FFu);  // opaque blue unchanged
  EXPECT_EQ(p.at(100, 60), 0xFFFF0000u);
}

TEST(SavePictureAs, FollowsTheSameRulesWithoutBmpBytes) {
  const Picture page = LoadPicture(PageBmp());
  test::TempDir dir;
  std::vector<uint8_t> encoded;
  // SavePictureAs takes an already decoded page; a null output pointer still writes the file and
  // only skips handing the bytes back.
  EXPECT_EQ(SavePictureAs(page, kImageFormatPng, dir.file("p.Png"), &encoded), 1);
  EXPECT_EQ(test::ReadAll(dir.file("p.Png")), encoded);
  EXPECT_EQ(SavePictureAs(page, kImageFormatJpeg, dir.file("q"), nullptr), 1);
  EXPECT_EQ(SniffImageType(test::ReadAll(dir.file("q.jpg"))), ImageFileType::kJpeg);
  // An empty picture, format code 6 and a missing folder all give 0, so only the first two files
  // exist.
  EXPECT_EQ(SavePictureAs(Picture(), kImageFormatPng, dir.file("empty"), &encoded), 0);
  EXPECT_EQ(SavePictureAs(page, 6, dir.file("six"), nullptr), 0);
  EXPECT_EQ(SavePictureAs(page, kImageFormatPng, dir.file("missing/p"), nullptr), 0);
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"p.Png", "q.jpg"}));
}

TEST(CompleteImagePath, ComparesTheExtensionWithoutCase) {
  EXPECT_EQ(CompleteImagePath("x.TiFf", ".tiff"), "x.TiFf");
  EXPECT_EQ(CompleteImagePath("jpg", ".jpg"), "jpg.jpg");
  // An empty path becomes the bare extension.
  EXPECT_EQ(CompleteImagePath("", ".png"), ".png");
  EXPECT_EQ(FindImageFormat(4)->extension, std::string(".tiff"));
  EXPECT_EQ(FindImageFormat(0), nullptr);
}

}  // namespace
}  // namespace tuvexa
