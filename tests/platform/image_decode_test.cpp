// Decoding of the ImageMagick-made fixtures: sizes and pixels as ImageMagick
// reports them (`convert FILE -depth 8 txt:-`), recorded as constants.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"
#include "tests/platform/image_test_util.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
  return test::ReadAll(test::DataPath("images/" + name));
}

struct Pixel {
  int x, y;
  Argb argb;
};

struct DecodeCase {
  const char* file;
  int width, height;
  int tolerance;  // per channel
  std::vector<Pixel> pixels;
};

int ChannelDistance(Argb a, Argb b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst,
                     std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

// clang-format off
const std::vector<DecodeCase>& Cases() {
  static const std::vector<DecodeCase> cases = {
      {"photo.jpg", 968, 688, 2,
       {{0, 0, 0xFF9BCF53}, {484, 344, 0xFF3E3337}, {967, 687, 0xFF6C13E1}, {100, 600, 0xFF3A3D04}}},
      {"progressive.jpg", 968, 688, 2,
       {{0, 0, 0xFF97CB4C}, {484, 344, 0xFF413237}, {967, 687, 0xFF6E12E1}, {100, 600, 0xFF3E3C01}}},
      {"gray.jpg", 968, 688, 2,
       {{0, 0, 0xFFBEBEBE}, {484, 344, 0xFF3C3C3C}, {967, 687, 0xFF323232}, {100, 600, 0xFF3E3E3E}}},
      // ImageMagick's CMYK -> sRGB (-colorspace sRGB): 157.1,209.5,84.0 and so on.
      {"cmyk.jpg", 968, 688, 2,
       {{0, 0, 0xFF9DD254}, {484, 344, 0xFF41343F}, {967, 687, 0xFF6F0FE2}, {100, 600, 0xFF3C3F05}}},
      {"photo.png", 968, 688, 0,
       {{0, 0, 0xFF96D552}, {484, 344, 0xFF413642}, {967, 687, 0xFF6A0FE2}, {100, 600, 0xFF3A3D04}}},
      {"palette.png", 64, 48, 0, {{0, 0, 0xFFF1000D}, {10, 20, 0xFF8F006F}, {63, 47, 0xFF0D00F1}}},
      // 16-bit samples: ImageMagick's 16-bit values (txt:- without -depth 8)
      // scaled to 8 bits with rounding, v / 257: 32070 -> 125 (0x7D).
      {"deep16.png", 64, 48, 0,
       {{0, 0, 0xFFFFFFFF}, {10, 20, 0xFF929292}, {63, 47, 0xFF000000}, {32, 24, 0xFF7D7D7D}}},
      {"interlaced.png", 113, 80, 0,
       {{0, 0, 0xFF9CD04D}, {56, 40, 0xFF4A3939}, {112, 79, 0xFF6A0FDF}, {30, 70, 0xFF1A2D3C}}},
      // Alpha is kept as stored, not premultiplied.
      {"alpha.png", 200, 120, 0, {{100, 60, 0x80FF0000}, {150, 30, 0xFF0000FF}}},
      // The first frame only: yellow, not the green second frame.
      {"anim.gif", 40, 30, 0, {{0, 0, 0xFFFFFF00}, {39, 29, 0xFFFFFF00}, {20, 15, 0xFFFFFF00}}},
      // The larger of the 16x16 red and 32x32 blue entries.
      {"icon.ico", 32, 32, 0, {{0, 0, 0xFF0000FF}, {31, 31, 0xFF0000FF}, {16, 16, 0xFF0000FF}}},
      // 16x16 BMP entry and a 256x256 PNG entry (stored as size 0 in the directory).
      {"mixed.ico", 256, 256, 0, {{0, 0, 0x80008000}, {255, 255, 0x80008000}}},
      {"odd7x5.bmp", 7, 5, 0,
       {{0, 0, 0xFFC86432}, {6, 4, 0xFFC86432}, {1, 0, 0xFF0A141E}, {6, 0, 0xFF0A141E}, {0, 4, 0xFF0A141E}}},
      {"bmp32.bmp", 7, 5, 0,
       {{0, 0, 0xFFC86432}, {6, 4, 0xFFC86432}, {1, 0, 0xFF0A141E}, {6, 0, 0xFF0A141E}, {0, 4, 0xFF0A141E}}},
  };
  return cases;
}
// clang-format on

TEST(LoadPicture, FixturesDecodeToImageMagicksPixels) {
  for (const DecodeCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    const Picture picture = LoadPicture(Fixture(c.file));
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(c.width) * c.height);
    for (const Pixel& p : c.pixels) {
      EXPECT_LE(ChannelDistance(picture.at(p.x, p.y), p.argb), c.tolerance)
          << "at " << p.x << "," << p.y << std::hex << ": got " << picture.at(p.x, p.y) << " want " << p.argb;
    }
  }
}

TEST(GetImageFileSize, FixtureSizesFromTheHeaderMatchTheDecodedPictures) {
  for (const DecodeCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    const std::string path = test::DataPath(std::string("images/") + c.file);
    EXPECT_EQ(GetImageFileWidth(path), c.width);
    EXPECT_EQ(GetImageFileHeight(path), c.height);
  }
}

TEST(LoadPicture, TransparentPartsHaveAlphaZero) {
  const Picture png = LoadPicture(Fixture("alpha.png"));
  ASSERT_FALSE(png.empty());
  for (const Pixel& p : std::vector<Pixel>{{0, 0, 0}, {199, 119, 0}, {20, 100, 0}}) {
    EXPECT_EQ(png.at(p.x, p.y) >> 24, 0u) << p.x << "," << p.y;
  }
}

Argb Unchanged(Argb p) { return p; }

// The whole picture, against ImageMagick's raw RGBA decoding of the same
// file, passed through `expect`.
void ExpectSameAsReference(const std::string& name, Argb (*expect)(Argb) = Unchanged) {
  SCOPED_TRACE(name);
  const Picture picture = LoadPicture(Fixture(name));
  const std::string base = name.substr(0, name.rfind('.'));
  const std::vector<uint8_t> rgba = Fixture(base + ".rgba");
  ASSERT_FALSE(picture.empty());
  ASSERT_EQ(rgba.size(), picture.pixels.size() * 4);
  // The colour of a wholly transparent pixel does not count.
  auto normal = [](Argb p) { return (p >> 24) == 0 ? Argb{0} : p; };
  int mismatches = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* q = rgba.data() + 4 * i;
    const Argb want = normal(expect(static_cast<uint32_t>(q[3]) << 24 | static_cast<uint32_t>(q[0]) << 16 |
                                    static_cast<uint32_t>(q[1]) << 8 | q[2]));
    if (normal(picture.pixels[i]) != want && ++mismatches <= 3) {
      ADD_FAILURE() << "pixel " << i % picture.width << "," << i / picture.width << std::hex << ": got "
                    << picture.pixels[i] << " want " << want;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(LoadPicture, BmpVariantsMatchImageMagick) {
  for (const char* name :
       {"bmp1.bmp", "bmp4.bmp", "bmp8.bmp", "bmp8-topdown.bmp", "bmp16-555.bmp", "bmp16-565.bmp",
        "bmp32-alpha.bmp", "bmp32-alpha-topdown.bmp", "os2-4.bmp", "os2-24.bmp"}) {
    ExpectSameAsReference(name);
  }
}

TEST(LoadPicture, FourBitChannelsSpanTheWholeRange) {
  // ImageMagick shifts a 4-bit channel value v to v << 4, so 15 gives 240;
  // it must give 255: v * 17, the high nibble repeated.
  ExpectSameAsReference("bmp16-argb4444.bmp", [](Argb p) { return p | (p >> 4 & 0x0F0F0F0Fu); });
}

TEST(LoadPicture, FourthByteOf32BitRgbBmpIsIgnored) {
  // ImageMagick takes it for alpha; the pixels must come out opaque.
  ExpectSameAsReference("bmp32-rgb.bmp", [](Argb p) { return p | 0xFF000000u; });
}

TEST(LoadPicture, GifVariantsMatchImageMagick) {
  ExpectSameAsReference("gif-interlaced.gif");
  ExpectSameAsReference("gif-transparent.gif");
}

TEST(LoadPicture, GifFrameStandsAtItsPlaceOnTheScreen) {
  const Picture p = LoadPicture(Fixture("gif-offset.gif"));
  ASSERT_EQ(p.width, 30);
  ASSERT_EQ(p.height, 20);
  EXPECT_EQ(p.at(5, 4), 0xFFFFFF00u);
  EXPECT_EQ(p.at(6, 4), 0xFF0000FFu);
  EXPECT_EQ(p.at(24, 13), 0xFF0000FFu);
  for (const Pixel& outside :
       std::vector<Pixel>{{0, 0, 0}, {4, 4, 0}, {25, 13, 0}, {24, 14, 0}, {29, 19, 0}}) {
    EXPECT_EQ(p.at(outside.x, outside.y) >> 24, 0u) << outside.x << "," << outside.y;
  }
}

TEST(LoadPicture, IconWithAlphaAndTiffMatchImageMagick) {
  ExpectSameAsReference("alpha32.ico");
  ExpectSameAsReference("rgb-lzw.tiff");
}

TEST(LoadPicture, JpegsAreWholeAndCloseToTheLosslessOriginal) {
  const Picture original = LoadPicture(Fixture("photo.png"));
  ASSERT_FALSE(original.empty());
  for (const char* name : {"photo.jpg", "progressive.jpg", "cmyk.jpg"}) {
    SCOPED_TRACE(name);
    const Picture jpeg = LoadPicture(Fixture(name));
    ASSERT_EQ(jpeg.width, original.width);
    ASSERT_EQ(jpeg.height, original.height);
    EXPECT_LT(test::MeanDifference(jpeg, original), 6.0);
  }
}

TEST(LoadPicture, TruncatedAndGarbageFilesAreUnreadable) {
  EXPECT_TRUE(LoadPicture(Fixture("truncated.jpg")).empty());
  EXPECT_TRUE(LoadPicture(Fixture("garbage.png")).empty());
  EXPECT_EQ(GetImageFileWidth(test::DataPath("images/garbage.png")), 0);
  EXPECT_EQ(GetImageFileHeight(test::DataPath("images/garbage.png")), 0);
  // The size is read from the header alone, which the cut left whole.
  EXPECT_EQ(GetImageFileWidth(test::DataPath("images/truncated.jpg")), 968);
}

TEST(LoadPicture, EveryFixtureCutShortIsRefusedOrDecodedWithoutHarm) {
  // Prefixes of every picture: each must decode to nothing or to a picture
  // of the full size, never crash (the sanitizer build checks the reads).
  for (const char* name : {"photo.jpg",   "progressive.jpg", "cmyk.jpg",       "gray.jpg",  "alpha.png",
                           "palette.png", "deep16.png",      "interlaced.png", "anim.gif",  "icon.ico",
                           "mixed.ico",   "alpha32.ico",     "odd7x5.bmp",     "bmp32.bmp", "bmp1.bmp",
                           "bmp4.bmp",    "bmp8.bmp",        "bmp16-565.bmp",  "os2-4.bmp", "rgb-lzw.tiff"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> whole = Fixture(name);
    const Picture full = LoadPicture(whole);
    ASSERT_FALSE(full.empty());
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{16}, size_t{30}, size_t{60},
                       whole.size() / 4, whole.size() / 2, whole.size() - 9, whole.size() - 1}) {
      if (cut >= whole.size()) continue;
      const Picture part = LoadPicture(std::span<const uint8_t>(whole.data(), cut));
      if (!part.empty()) {
        EXPECT_EQ(part.width, full.width) << "cut at " << cut;
        EXPECT_EQ(part.height, full.height) << "cut at " << cut;
      }
    }
  }
}

TEST(LoadPicture, DecodesOnManyThreadsAtOnce) {
  const std::vector<const char*> names = {"photo.jpg", "cmyk.jpg", "interlaced.png", "anim.gif",
                                          "icon.ico",  "bmp8.bmp", "rgb-lzw.tiff",   "truncated.jpg"};
  std::vector<std::vector<uint8_t>> files;
  std::vector<Picture> expected;
  for (const char* name : names) {
    files.push_back(Fixture(name));
    expected.push_back(LoadPicture(files.back()));
  }
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < files.size(); ++i) {
          const Picture p = LoadPicture(files[(i + t) % files.size()]);
          if (p.pixels != expected[(i + t) % files.size()].pixels) ++failures[t];
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace tuvexa
