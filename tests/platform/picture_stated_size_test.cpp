// The size a picture's header states, also past the largest size a picture
// may have: real files (ImageMagick's) whose header is changed to state one
// side of 16385 pixels are refused by the reader, and the stated size tells
// the user why.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using Bytes = std::vector<uint8_t>;

void PutLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutBe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void PutBe16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

// The offset of a JPEG's baseline frame header (FF C0).
size_t FrameHeader(const Bytes& jpeg) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i;
  ADD_FAILURE() << "no frame header";
  return 0;
}

TEST(StatedPictureSize, APictureTooLargeToReadStatesItsSize) {
  Bytes bmp = test::ReadAll(test::DataPath("template/odd7x5.bmp"));
  PutLe32(bmp, 18, 16385);  // BITMAPINFOHEADER width
  Bytes png = test::ReadAll(test::DataPath("template/palette.png"));
  PutBe32(png, 20, 16385);  // IHDR height
  Bytes jpeg = test::ReadAll(test::DataPath("template/page160x100.jpg"));
  PutBe16(jpeg, FrameHeader(jpeg) + 7, 16385);  // frame width
  const struct {
    const char* what;
    Bytes bytes;
    PictureSize stated;
  } cases[] = {
      {"BMP", bmp, {16385, 5}},
      {"PNG", png, {64, 16385}},
      {"JPEG", jpeg, {16385, 100}},
      {"GIF", test::ScreenGif(16385, 1), {16385, 1}},
      {"GIF of 65535 x 65535", test::ScreenGif(65535, 65535), {65535, 65535}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadPictureSize(c.bytes).width, 0);
    EXPECT_TRUE(LoadPicture(c.bytes).empty());
    const PictureSize stated = ReadStatedPictureSize(c.bytes);
    EXPECT_EQ(stated.width, c.stated.width);
    EXPECT_EQ(stated.height, c.stated.height);
    EXPECT_TRUE(PictureTooLarge(stated));
  }
}

TEST(StatedPictureSize, APictureThatReadsStatesItsOwnSize) {
  for (const char* name : {"template/odd7x5.bmp", "template/palette.png", "template/page160x100.jpg",
                           "template/blue8.gif"}) {
    SCOPED_TRACE(name);
    const Bytes bytes = test::ReadAll(test::DataPath(name));
    const PictureSize read = ReadPictureSize(bytes), stated = ReadStatedPictureSize(bytes);
    EXPECT_GT(read.width, 0);
    EXPECT_EQ(stated.width, read.width);
    EXPECT_EQ(stated.height, read.height);
    EXPECT_FALSE(PictureTooLarge(stated));
  }
  // The largest picture a side may have is not too large; garbage states nothing.
  EXPECT_FALSE(PictureTooLarge(ReadStatedPictureSize(test::ScreenGif(16384, 1))));
  const Bytes garbage = test::ReadAll(test::DataPath("images/garbage.png"));
  EXPECT_FALSE(PictureTooLarge(ReadStatedPictureSize(garbage)));
}

}  // namespace
}  // namespace tuvexa
