// Encoding: round trips through our decoders, and the files checked by
// ImageMagick's identify where it is installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"
#include "tests/platform/image_test_util.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// Checks that EncodePicture writes each format so that LoadPicture gives the picture back: exactly
// for BMP, PNG and TIFF, and for GIF of at most 256 colours; closely for JPEG and for GIF of more
// colours. Ramps and WithColours build synthetic pictures, Photo loads a fixture, and RoundTrip
// encodes and then decodes. Other tests walk the JPEG marker segments and the PNG header bytes,
// and ask ImageMagick's identify through a shell pipe when it is installed. They also require
// empty output for an empty picture or a format without an encoder, and compare output encoded on
// four threads at once with output encoded on one.
Picture Photo() { return LoadPicture(test::ReadAll(test::DataPath("images/photo.png"))); }

// Smooth ramps in all three channels with a few hard edges.
Picture Ramps(int width, int height) {
  // Red rises with x and green with y, from 0 to 255 across the picture, while blue alternates
  // between 40 and 200 in 8 x 8 squares, which gives the hard edges.
  Picture p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // std::max keeps the divisor at least 1, so a picture one pixel wide or high gets 0 here
      // instead of dividing by zero; for width 37, x = 36 gives 255 * 36 / 36 = 255.
      const uint32_t r = static_cast<uint32_t>(255 * x / std::max(1, width - 1));
      const uint32_t g = static_cast<uint32_t>(255 * y / std::max(1, height - 1));
      const uint32_t b = (x / 8 + y / 8) % 2 ? 40u : 200u;
      p.at(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return p;
}

// A picture of exactly `colours` distinct colours, each used at least once.
Picture WithColours(int colours) {
  // 64 x 48 is 3072 pixels, more than any count tested, so pixel i takes colour i % colours and
  // every colour appears.
  Picture p(64, 48);
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    const uint32_t k = static_cast<uint32_t>(i % colours);
    // For k below 256 the blue byte equals k, so these colours all differ; alpha is always opaque.
    p.pixels[i] = 0xFF000000u | (k * 37 % 256) << 16 | (k * 11 % 256) << 8 | k;
  }
  return p;
}

size_t DistinctColours(const Picture& p) {
  // Colours are counted by their whole ARGB value, alpha included.
  std::set<Argb> seen(p.pixels.begin(), p.pixels.end());
  return seen.size();
}

// Encodes and decodes again, so each check below tests the encoder and our decoder together.
Picture RoundTrip(const Picture& p, ImageFileType type) { return LoadPicture(EncodePicture(p, type)); }

// identify's answer for a file, or nullopt when ImageMagick is not installed.
std::optional<std::string> Identify(const std::string& path, const std::string& format) {
  // The format and the path each go inside single quotes for the shell, and 2>&1 puts identify's
  // error text into the same answer.
  const std::string command = "identify -format '" + format + "' '" + path + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = ::pclose(pipe);
  // Only a failing command whose output contains "not found", as a shell reports a missing
  // program, counts as not installed; other failures return their text, so the comparison in the
  // test fails and shows it.
  if (status != 0 && out.find("not found") != std::string::npos) return std::nullopt;
  return out;
}

TEST(EncodePicture, LosslessFormatsGiveThePixelsBack) {
  // The 1x1, 13x1 and 1x9 pictures cover a single pixel, a single row and a single column.
  const std::vector<Picture> pictures = {Photo(), Ramps(37, 23), Ramps(1, 1), Ramps(13, 1), Ramps(1, 9)};
  for (ImageFileType type : {ImageFileType::kBmp, ImageFileType::kPng, ImageFileType::kTiff}) {
    for (const Picture& p : pictures) {
      SCOPED_TRACE(testing::Message()
                   << "type " << static_cast<int>(type) << ", " << p.width << "x" << p.height);
      const Picture back = RoundTrip(p, type);
      ASSERT_EQ(back.width, p.width);
      ASSERT_EQ(back.height, p.height);
      // Alpha is part of this comparison; every source pixel here is opaque.
      EXPECT_TRUE(back.pixels == p.pixels);
    }
  }
}

TEST(EncodePicture, AlphaIsDroppedAndColoursKept) {
  // 16 x 16 is 256 pixels, so the picture has at most 256 colours and GIF can keep them exactly
  // too.
  Picture p = Ramps(16, 16);
  // A fully transparent and a half transparent pixel: each format must give them back opaque, with
  // their red, green and blue bytes unchanged.
  p.at(0, 0) = 0x00123456;
  p.at(5, 5) = 0x80ABCDEF;
  for (ImageFileType type :
       {ImageFileType::kBmp, ImageFileType::kPng, ImageFileType::kTiff, ImageFileType::kGif}) {
    SCOPED_TRACE(static_cast<int>(type));
    const Picture back = RoundTrip(p, type);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.at(0, 0), 0xFF123456u);
    EXPECT_EQ(back.at(5, 5), 0xFFABCDEFu);
  }
}

TEST(EncodePicture, JpegIsCloseToTheOriginal) {
  const Picture photo = Photo();
  const Picture back = RoundTrip(photo, ImageFileType::kJpeg);
  ASSERT_EQ(back.width, photo.width);
  ASSERT_EQ(back.height, photo.height);
  // The mean absolute difference per colour channel, on a scale of 0 to 255: the photo may lose up
  // to 6 levels on average.
  EXPECT_LT(test::MeanDifference(back, photo), 6.0);
  Picture smooth(64, 48);
  for (int y = 0; y < smooth.height; ++y) {
    for (int x = 0; x < smooth.width; ++x) {
      // Gradients without edges: at x = 63 and y = 47 the channels reach 252, 235 and 220, all
      // below 256, and JPEG must stay within 2 levels.
      smooth.at(x, y) = 0xFF000000u | static_cast<uint32_t>(4 * x) << 16 | static_cast<uint32_t>(5 * y) << 8 |
                        static_cast<uint32_t>(2 * (x + y));
    }
  }
  EXPECT_LT(test::MeanDifference(RoundTrip(smooth, ImageFileType::kJpeg), smooth), 2.0);
}

TEST(EncodePicture, JpegUsesLibjpegDefaults) {
  const std::vector<uint8_t> jpeg = EncodePicture(Ramps(40, 30), ImageFileType::kJpeg);
  ASSERT_GT(jpeg.size(), 4u);
  // Walk the markers up to the first scan.
  bool baseline = false;
  std::vector<uint8_t> sampling;
  int density = 0;
  // Segments start after the two-byte start-of-image marker. Each is FF, a marker byte and a
  // big-endian length that counts itself but not the marker, so the next segment starts 2 + length
  // further on; the walk stops where a byte is not FF or fewer than four bytes remain.
  for (size_t pos = 2; pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF;) {
    const uint8_t marker = jpeg[pos + 1];
    const size_t length = jpeg[pos + 2] << 8 | jpeg[pos + 3];
    const uint8_t* body = jpeg.data() + pos + 4;
    // In the JFIF body, byte 7 is the density unit and bytes 8 and 9 the horizontal density; any
    // unit other than 1 leaves density at 0.
    if (marker == 0xE0) density = body[7] == 1 ? (body[8] << 8 | body[9]) : 0;  // JFIF, dots per inch
    // Baseline frame header: byte 5 counts the components, each three bytes long (identifier,
    // sampling factors, table), hence 6 + 3c + 1.
    if (marker == 0xC0) {
      baseline = true;
      for (int c = 0; c < body[5]; ++c) sampling.push_back(body[6 + 3 * c + 1]);
    }
    if (marker == 0xC2) ADD_FAILURE() << "progressive";
    // The first start-of-scan ends the headers; entropy-coded data follow it.
    if (marker == 0xDA) break;
    pos += 2 + length;
  }
  EXPECT_TRUE(baseline);
  EXPECT_EQ(sampling, (std::vector<uint8_t>{0x22, 0x11, 0x11}));  // 4:2:0
  EXPECT_EQ(density, 96);

  test::TempDir dir;
  test::WriteAll(dir.file("q.jpg"), jpeg);
  const auto quality = Identify(dir.file("q.jpg"), "%Q");
  // GTEST_SKIP returns from the test here, after the structural checks above have run.
  if (!quality) GTEST_SKIP() << "ImageMagick is not installed";
  EXPECT_EQ(*quality, "75");
}

TEST(EncodePicture, GifOfFewColoursKeepsThemExactly) {
  // 1, 2 and 3 cover the smallest palettes, and 256 the largest a GIF colour table holds.
  for (int colours : {1, 2, 3, 200, 256}) {
    SCOPED_TRACE(colours);
    const Picture p = WithColours(colours);
    // Checks the fixture itself before the encoder is tested.
    ASSERT_EQ(DistinctColours(p), static_cast<size_t>(colours));
    const Picture back = RoundTrip(p, ImageFileType::kGif);
    ASSERT_EQ(back.width, p.width);
    EXPECT_TRUE(back.pixels == p.pixels);
  }
}

TEST(EncodePicture, GifOfManyColoursIsReducedToAPaletteCloseToThem) {
  // 257 is one colour more than a palette holds; the photo and the 300 x 200 ramps have far more.
  for (const Picture& p : {Photo(), WithColours(257), Ramps(300, 200)}) {
    SCOPED_TRACE(testing::Message() << p.width << "x" << p.height);
    const Picture back = RoundTrip(p, ImageFileType::kGif);
    ASSERT_EQ(back.width, p.width);
    ASSERT_EQ(back.height, p.height);
    // At most 256 distinct ARGB values means the decoded picture fits one palette.
    EXPECT_LE(DistinctColours(back), 256u);
    EXPECT_LT(test::MeanDifference(back, p), 6.0);
  }
}

TEST(EncodePicture, ImageMagickReadsEveryFormat) {
  test::TempDir dir;
  const Picture p = Ramps(37, 23);
  struct Expect {
    ImageFileType type;
    const char* name;
    const char* identified;
  };
  // The first missing identify skips the whole test, since GTEST_SKIP returns from it.
  for (const Expect& e : {Expect{ImageFileType::kBmp, "a.bmp", "BMP3 37x23 8-bit srgb None"},
                          Expect{ImageFileType::kJpeg, "a.jpg", "JPEG 37x23 8-bit srgb JPEG"},
                          Expect{ImageFileType::kPng, "a.png", "PNG 37x23 8-bit srgb Zip"},
                          Expect{ImageFileType::kGif, "a.gif", "GIF 37x23 8-bit srgb LZW"},
                          Expect{ImageFileType::kTiff, "a.tiff", "TIFF 37x23 8-bit srgb LZW"}}) {
    SCOPED_TRACE(e.name);
    test::WriteAll(dir.file(e.name), EncodePicture(p, e.type));
    const auto answer = Identify(dir.file(e.name), "%m %wx%h %z-bit %[channels] %C");
    if (!answer) GTEST_SKIP() << "ImageMagick is not installed";
    EXPECT_EQ(*answer, e.identified);
  }
}

TEST(EncodePicture, PngIsEightBitRgbWithoutAlpha) {
  const std::vector<uint8_t> png = EncodePicture(Ramps(5, 4), ImageFileType::kPng);
  ASSERT_GT(png.size(), 26u);
  // IHDR fields follow the 8-byte signature and the chunk's length and type: width at 16, height
  // at 20, then depth, colour type, compression, filter and interlace at 24 to 28.
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 2);  // colour type RGB
  EXPECT_EQ(png[28], 0);  // not interlaced
}

TEST(EncodePicture, NothingForAnEmptyPictureOrAFormatWithoutEncoder) {
  for (ImageFileType type : {ImageFileType::kBmp, ImageFileType::kJpeg, ImageFileType::kPng,
                             ImageFileType::kGif, ImageFileType::kTiff}) {
    // A default Picture has no pixels, and every encoder must return no bytes for it.
    EXPECT_TRUE(EncodePicture(Picture(), type).empty()) << static_cast<int>(type);
  }
  // ICO and unknown have no encoder, so even a sound picture gives nothing.
  EXPECT_TRUE(EncodePicture(Ramps(4, 4), ImageFileType::kIco).empty());
  EXPECT_TRUE(EncodePicture(Ramps(4, 4), ImageFileType::kUnknown).empty());
}

TEST(EncodePicture, EncodesOnManyThreadsAtOnce) {
  const Picture photo = Photo();
  const std::vector<ImageFileType> types = {ImageFileType::kBmp, ImageFileType::kJpeg, ImageFileType::kPng,
                                            ImageFileType::kGif, ImageFileType::kTiff};
  std::vector<std::vector<uint8_t>> expected;
  // Reference output from one thread first; every concurrent encoding must match it byte for byte.
  for (ImageFileType type : types) expected.push_back(EncodePicture(photo, type));
  // One counter for each thread, so no two threads write the same element.
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < types.size(); ++i) {
        // The offset t makes the four threads start in four different encoders, and each then goes
        // through all five.
        const size_t k = (i + t) % types.size();
        if (EncodePicture(photo, types[k]) != expected[k]) ++failures[t];
      }
    });
  }
  // All threads are joined before their counters are read.
  for (std::thread& t : threads) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace tuvexa
