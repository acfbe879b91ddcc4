// Damaged and hostile picture files: each is unreadable (an empty picture,
// size 0) or has only the size its header states, and none makes the
// decoder allocate much or read past the bytes it was given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "tests/support/allocation_hooks.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using test::AllocationWatch;

// How much more memory this process held at its peak since the watch began
// than when it began: what a decoder committed, however it allocated it
// (pixels come from calloc, whose pages cost nothing until written).
// Nothing to measure under the sanitizer, whose shadow memory grows too.
class PeakWatch {
 public:
  PeakWatch() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    start_ = test::OwnStatusKiB("VmRSS");
    measures_ = !test::UnderSanitizer() && test::OwnStatusKiB("VmHWM") <= start_ + 1024;
  }
  bool Measures() const { return measures_; }
  long GrowthKiB() const { return test::OwnStatusKiB("VmHWM") - start_; }

 private:
  long start_ = 0;
  bool measures_ = false;
};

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
      const PeakWatch peak;
      AllocationWatch watch;
      picture = LoadPicture(c.bytes);
      EXPECT_LT(watch.largest(), size_t{16} << 20);
      if (peak.Measures()) {
        EXPECT_LT(peak.GrowthKiB(), 16 * 1024);
      }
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

// An LZW stream of palette indices at minimum code size 2: a clear code
// before every two indices keeps every code 3 bits wide.
Bytes LzwLiterals(const std::vector<uint8_t>& indices) {
  Bytes out;
  uint32_t acc = 0;
  int held = 0;
  const auto put = [&](uint32_t code) {
    acc |= code << held;
    held += 3;
    while (held >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      held -= 8;
    }
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) put(4);
    put(indices[i]);
  }
  put(5);
  if (held > 0) out.push_back(static_cast<uint8_t>(acc));
  return out;
}

// A GIF of a four-colour screen and one frame of the given indices.
Bytes GifFrame(uint16_t screenWidth, uint16_t screenHeight, uint16_t left, uint16_t top, uint16_t width,
               uint16_t height, bool interlaced, const std::vector<uint8_t>& indices) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0,   0, 0, 0, 0x81, 0,  0,
             0,   0,   0,   255, 255, 255, 255, 0, 0, 0, 0,    255};  // black, white, red, blue
  Put16(b, 6, screenWidth);
  Put16(b, 8, screenHeight);
  Bytes frame(10, 0);
  frame[0] = 0x2C;
  Put16(frame, 1, left);
  Put16(frame, 3, top);
  Put16(frame, 5, width);
  Put16(frame, 7, height);
  frame[9] = interlaced ? 0x40 : 0;
  b.insert(b.end(), frame.begin(), frame.end());
  b.push_back(2);
  const Bytes lzw = LzwLiterals(indices);
  for (size_t i = 0; i < lzw.size(); i += 255) {
    const size_t n = std::min<size_t>(255, lzw.size() - i);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), lzw.begin() + static_cast<long>(i), lzw.begin() + static_cast<long>(i + n));
  }
  b.push_back(0);
  b.push_back(0x3B);
  return b;
}

constexpr Argb kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

std::vector<Argb> PixelsOf(const Picture& p) { return std::vector<Argb>(p.pixels.begin(), p.pixels.end()); }

TEST(HostilePictures, AGifFrameIsReadOnlyAsFarAsItLiesOnTheScreen) {
  // Each frame's data hold only the rows that reach the screen: the rest of
  // the frame is never read, however large it claims to be.
  struct Case {
    const char* name;
    Bytes gif;
    int width, height;
    std::vector<Argb> pixels;
  } cases[] = {
      {"taller and wider than the screen",
       GifFrame(2, 1, 0, 0, 3, 60000, false, {1, 2, 3}),
       2,
       1,
       {kWhite, kRed}},
      {"65535 x 65535 on a 1 x 1 screen",
       GifFrame(1, 1, 0, 0, 65535, 65535, false, std::vector<uint8_t>(65535, 2)),
       1,
       1,
       {kRed}},
      // Rows 0, 8, 16, ... come first, then 4, 12, ..., then 2, 6, ..., then
      // 1, 3, ...: rows 0 and 1 of a 2-row screen need rows 0, 8, 4, 2, 6, 1.
      {"interlaced, taller than the screen",
       GifFrame(1, 2, 0, 0, 1, 9, true, {1, 0, 0, 0, 0, 2}),
       1,
       2,
       {kWhite, kRed}},
      {"below the screen", GifFrame(2, 2, 0, 5, 2, 2, false, {}), 2, 2, {0, 0, 0, 0}},
      {"right of the screen", GifFrame(2, 2, 7, 0, 2, 2, false, {}), 2, 2, {0, 0, 0, 0}},
      {"inside the screen", GifFrame(3, 2, 1, 1, 2, 1, false, {3, 1}), 3, 2, {0, 0, 0, 0, kBlue, kWhite}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = LoadPicture(c.gif);
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    EXPECT_EQ(PixelsOf(p), c.pixels);
  }
  // A frame whose rows on the screen would take more reading than the
  // largest picture holds is refused before any of it is read.
  EXPECT_TRUE(LoadPicture(GifFrame(16384, 16384, 0, 0, 65535, 16384, false, {})).empty());
  EXPECT_TRUE(LoadPicture(GifFrame(16384, 16384, 0, 0, 65535, 65535, true, {})).empty());
  EXPECT_EQ(LoadPicture(GifFrame(1, 1, 0, 0, 1, 1, false, {0})).at(0, 0), kBlack);
}

TEST(HostilePictures, FilesClaimingTheLargestSizeHoldOnlyWhatTheirDataFill) {
  const struct {
    const char* file;
    int width;  // decoded; 0: refused
  } cases[] = {
      // A 16384 x 16384 screen and a frame of one pixel: the rest is transparent.
      {"gif-49-bytes-1GiB.gif", 16384},
      {"png-74-bytes-1GiB.png", 0},
      {"tiff-150-bytes-1GiB.tif", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = test::ReadAll(test::DataPath(std::string("hostile/") + c.file));
    const PeakWatch peak;
    const Picture p = LoadPicture(bytes);
    EXPECT_EQ(p.width, c.width);
    if (peak.Measures()) {
      EXPECT_LT(peak.GrowthKiB(), 16 * 1024);
    }
    EXPECT_EQ(ReadPictureSize(bytes).width, 16384);
  }
  const Picture screen = LoadPicture(test::ReadAll(test::DataPath("hostile/gif-49-bytes-1GiB.gif")));
  EXPECT_EQ(screen.at(0, 0), kBlack);
  EXPECT_EQ(screen.at(16383, 16383), 0u);
}

TEST(HostilePictures, AJpegCutShortIsRefusedWithOrWithoutItsEndMarker) {
  EXPECT_TRUE(
      LoadPicture(test::ReadAll(test::DataPath("hostile/jpeg-cut-short-with-eoi-accepted.jpg"))).empty());
  for (const char* name : {"photo.jpg", "progressive.jpg", "gray.jpg", "cmyk.jpg"}) {
    SCOPED_TRACE(name);
    const Bytes whole = test::ReadAll(test::DataPath(std::string("images/") + name));
    ASSERT_FALSE(LoadPicture(whole).empty());
    for (const size_t cut : {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4, whole.size() - 9}) {
      Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
      EXPECT_TRUE(LoadPicture(part).empty()) << "cut at " << cut;
      part.insert(part.end(), {0xFF, 0xD9});
      EXPECT_TRUE(LoadPicture(part).empty()) << "cut at " << cut << ", then the end marker";
    }
  }
  // Bytes that do not belong before a marker only earn a warning.
  EXPECT_EQ(LoadPicture(test::ReadAll(test::DataPath("hostile/jpeg-extraneous-byte-size-0x0.jpg"))).width,
            968);
}

// The size read from a header is the size of the picture that decodes, for
// every picture here and every prefix of one that still decodes.
TEST(HostilePictures, TheSizeOfAHeaderIsTheSizeOfThePictureThatDecodes) {
  test::TempDir dir;
  std::vector<std::string> files;
  for (const char* folder : {"images", "hostile"}) {
    for (const auto& e : std::filesystem::directory_iterator(test::DataPath(folder))) {
      const std::string ext = e.path().extension().string();
      if (ext != ".rgba" && ext != ".md" && ext != ".xls" && ext != ".vqd")
        files.push_back(e.path().string());
    }
  }
  ASSERT_GE(files.size(), 40u);
  int decoded = 0;
  for (const std::string& file : files) {
    const Bytes whole = test::ReadAll(file);
    for (const size_t cut : {whole.size(), whole.size() / 2, whole.size() - 1, size_t{40}}) {
      if (cut > whole.size()) continue;
      SCOPED_TRACE(file + " cut at " + std::to_string(cut));
      const std::span<const uint8_t> bytes(whole.data(), cut);
      const Picture p = LoadPicture(bytes);
      if (p.empty()) continue;
      ++decoded;
      const PictureSize size = ReadPictureSize(bytes);
      EXPECT_EQ(size.width, p.width);
      EXPECT_EQ(size.height, p.height);
      test::WriteAll(dir.file("picture"), Bytes(bytes.begin(), bytes.end()));
      EXPECT_EQ(GetImageFileWidth(dir.file("picture")), p.width);
      EXPECT_EQ(GetImageFileHeight(dir.file("picture")), p.height);
    }
  }
  EXPECT_GT(decoded, 40);
}

}  // namespace
}  // namespace tuvexa
