// Damaged and hostile picture files: each is unreadable (an empty picture,
// size 0) or has only the size its header states, and none makes the
// decoder allocate much or read past the bytes it was given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "tests/support/allocation_hooks.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using test::AllocationWatch;

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutBe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A BMP file: 14-byte file header, 40-byte info header, palette, pixels.
Bytes Bmp(int32_t width, int32_t height, uint16_t bpp, uint32_t compression, const Bytes& palette,
          const Bytes& pixels) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, static_cast<uint32_t>(54 + palette.size()));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bpp);
  Put32(b, 30, compression);
  Put32(b, 46, static_cast<uint32_t>(palette.size() / 4));
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A PNG signature and a valid IHDR chunk, then `rest`.
Bytes Png(uint32_t width, uint32_t height, uint8_t depth, uint8_t type, const Bytes& rest = {}) {
  Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  b.resize(b.size() + 13 + 4, 0);
  PutBe32(b, 16, width);
  PutBe32(b, 20, height);
  b[24] = depth;
  b[25] = type;
  PutBe32(b, 29, Crc32(b.data() + 12, 17));
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// A GIF with a two-colour table and one 1x1 frame whose LZW data are given.
Bytes Gif(uint16_t screenWidth, uint16_t screenHeight, const Bytes& lzw) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  Put16(b, 6, screenWidth);
  Put16(b, 8, screenHeight);
  const Bytes frame = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2};  // 1x1 at 0,0; LZW minimum code size 2
  b.insert(b.end(), frame.begin(), frame.end());
  b.push_back(static_cast<uint8_t>(lzw.size()));
  b.insert(b.end(), lzw.begin(), lzw.end());
  b.push_back(0);
  b.push_back(0x3B);
  return b;
}

// An icon directory of one entry pointing at `offset`, then `data`.
Bytes Ico(uint32_t offset, const Bytes& data) {
  Bytes b(22, 0);
  Put16(b, 2, 1);
  Put16(b, 4, 1);
  b[6] = 16;
  b[7] = 16;
  Put32(b, 14, static_cast<uint32_t>(data.size()));
  Put32(b, 18, offset);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A little-endian TIFF with one RGB strip directory of the given size.
Bytes Tiff(uint32_t width, uint32_t height) {
  Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3}, {273, 4}, {277, 3}, {279, 4}};
  const uint32_t values[] = {width, height, 8, 1, 2, 200, 3, 3};
  Bytes ifd(2 + 12 * 8 + 4, 0);
  Put16(ifd, 0, 8);
  for (int i = 0; i < 8; ++i) {
    Put16(ifd, 2 + 12 * i, tags[i][0]);
    Put16(ifd, 4 + 12 * i, tags[i][1]);
    Put32(ifd, 6 + 12 * i, 1);
    Put32(ifd, 10 + 12 * i, values[i]);
  }
  b.insert(b.end(), ifd.begin(), ifd.end());
  b.resize(203, 0x7F);
  return b;
}

Bytes PhotoJpegWith(size_t at, const Bytes& patch) {
  Bytes b = test::ReadAll(test::DataPath("images/photo.jpg"));
  std::copy(patch.begin(), patch.end(), b.begin() + at);
  return b;
}

struct HostileCase {
  const char* name;
  Bytes bytes;
  int headerWidth;  // what GetImageFileWidth gives: 0, or the size a sound header states
};

std::vector<HostileCase> Cases() {
  const Bytes grey4 = {0, 0, 0, 0, 255, 255, 255, 0};  // two palette entries
  // photo.jpg's frame header (SOF0) is at 158: FF C0, length, precision, height, width.
  return {
      {"bmp 100000 x 100000", Bmp(100000, 100000, 24, 0, {}, Bytes(64, 0)), 0},
      {"bmp 16385 wide", Bmp(16385, 1, 24, 0, {}, Bytes(49160, 0)), 0},
      {"bmp 16385 high top-down", Bmp(1, -16385, 24, 0, {}, Bytes(4 * 16385, 0)), 0},
      {"bmp negative width", Bmp(-5, 5, 24, 0, {}, Bytes(80, 0)), 0},
      {"bmp zero width", Bmp(0, 5, 24, 0, {}, Bytes(80, 0)), 0},
      {"bmp height INT_MIN", Bmp(5, INT_MIN, 24, 0, {}, Bytes(80, 0)), 0},
      {"bmp largest size, pixels missing", Bmp(16384, 16384, 32, 0, {}, Bytes(100, 0)), 16384},
      {"bmp 8-bit index past the palette", Bmp(2, 1, 8, 0, grey4, {1, 5, 0, 0}), 2},
      {"bmp 1-bit index past a one-colour palette", Bmp(3, 1, 1, 0, {9, 9, 9, 0}, {0x20, 0, 0, 0}), 3},
      {"bmp 4-bit index past the palette", Bmp(2, 1, 4, 0, grey4, {0x1F, 0, 0, 0}), 2},
      {"bmp run-length compressed", Bmp(2, 1, 8, 1, grey4, {2, 0, 0, 1}), 0},
      {"bmp 24-bit with bit fields", Bmp(1, 1, 24, 3, Bytes(12, 0xFF), {1, 2, 3, 0}), 0},
      {"bmp 7 bits a pixel", Bmp(1, 1, 7, 0, {}, {0, 0, 0, 0}), 0},
      {"bmp pixel offset past the end",
       [] {
         Bytes b = Bmp(1, 1, 24, 0, {}, {1, 2, 3, 0});
         Put32(b, 10, 0x7FFFFFF0);
         return b;
       }(),
       1},
      {"bmp info header of 1000 bytes",
       [] {
         Bytes b = Bmp(1, 1, 24, 0, {}, {1, 2, 3, 0});
         Put32(b, 14, 1000);
         return b;
       }(),
       0},
      {"bmp header only", Bytes{'B', 'M', 0, 0, 0, 0}, 0},
      {"png 100000 x 100000", Png(100000, 100000, 8, 2), 0},
      {"png 2^31-1 x 1", Png(0x7FFFFFFF, 1, 8, 6), 0},
      {"png 16385 x 1", Png(16385, 1, 8, 2), 0},
      {"png 0 x 5", Png(0, 5, 8, 2), 0},
      {"png grey and alpha of 4 bits", Png(4, 4, 4, 4), 0},
      {"png without image data", Png(64, 64, 8, 2), 64},
      {"png with broken image data",
       Png(8, 8, 8, 2, {0, 0, 0, 4, 'I', 'D', 'A', 'T', 1, 2, 3, 4, 0, 0, 0, 0}), 8},
      {"jpeg 65535 x 65535", PhotoJpegWith(163, {0xFF, 0xFF, 0xFF, 0xFF}), 0},
      {"jpeg 20000 wide", PhotoJpegWith(163, {0x02, 0xB0, 0x4E, 0x20}), 0},
      {"jpeg height 0", PhotoJpegWith(163, {0x00, 0x00}), 0},
      {"jpeg lossless frame", PhotoJpegWith(159, {0xC3}), 0},
      {"jpeg start marker only", Bytes{0xFF, 0xD8, 0xFF}, 0},
      {"gif screen 0 x 0", Gif(0, 0, {0x4C, 0x01}), 0},
      {"gif screen 65535 x 65535", Gif(65535, 65535, {0x4C, 0x01}), 0},
      // Clear, index 3, end: the table has two colours.
      {"gif index past the colour table", Gif(1, 1, {0x5C, 0x01}), 1},
      {"gif header only", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, 1},
      {"ico without entries", Bytes{0, 0, 1, 0, 0, 0}, 0},
      {"ico entry past the end", Ico(5000, {}), 0},
      {"ico entry of 100000 x 100000",
       Ico(22,
           [] {
             Bytes dib(40, 0);
             Put32(dib, 0, 40);
             Put32(dib, 4, 100000);
             Put32(dib, 8, 200000);
             Put16(dib, 14, 32);
             return dib;
           }()),
       0},
      {"ico entry of garbage", Ico(22, Bytes(64, 0xAB)), 0},
      {"ico entry with a broken png", Ico(22, Png(16, 16, 8, 6, Bytes(20, 0))), 16},
      {"tiff 100000 x 100000", Tiff(100000, 100000), 0},
      {"tiff header only", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, 0},
      {"two bytes", Bytes{'B', 'M'}, 0},
      {"empty", Bytes{}, 0},
  };
}

TEST(HostilePictures, AreUnreadableWithoutBigAllocations) {
  test::TempDir dir;
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Picture picture;
    {
      AllocationWatch watch;
      picture = LoadPicture(c.bytes);
      EXPECT_LT(watch.largest(), size_t{16} << 20);
    }
    EXPECT_TRUE(picture.empty());
    EXPECT_TRUE(picture.pixels.empty());
    const std::string path = dir.file("hostile");
    test::WriteAll(path, c.bytes);
    EXPECT_EQ(GetImageFileWidth(path), c.headerWidth);
    if (c.headerWidth == 0) {
      EXPECT_EQ(GetImageFileHeight(path), 0);
    }
  }
}

TEST(HostilePictures, TinyGifOfTwoColoursDecodes) {
  // The hand-made GIF above is sound when its index is in the table:
  // clear, index 1, end.
  const Picture p = LoadPicture(Gif(1, 1, {0x4C, 0x01}));
  ASSERT_EQ(p.width, 1);
  EXPECT_EQ(p.at(0, 0), 0xFFFFFFFFu);
}

TEST(GetImageFileSize, OnlyRegularFilesAreRead) {
  test::TempDir dir;
  test::WriteAll(dir.file("empty.png"), Bytes{});
  ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder.png"));
  for (const std::string& path : {dir.file("empty.png"), dir.file("pipe.png"), dir.file("folder.png"),
                                  dir.file("missing.png"), std::string("/dev/zero"), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(GetImageFileWidth(path), 0);  // returns at once, also for the pipe no one writes to
    EXPECT_EQ(GetImageFileHeight(path), 0);
  }
}

}  // namespace
}  // namespace tuvexa
