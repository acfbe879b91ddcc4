/*
 * Tests how picture and QR layers are drawn onto a Canvas from an INI section written by
 * WriteSection. A picture is stretched to fill its box and is left out when its file, picture data
 * or box size is missing or not positive. Oversized boxes are clamped to kMaxPictureSide. QR codes
 * must decode back to their content, fill their box exactly, let the page show through when
 * transparent, draw nothing for refused content or size, and take row content over the stored
 * content. The fixtures write a fresh INI file per draw and check the result with PixelAt and
 * InkOtherThan.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "template/layer_drawing.h"
#include "tests/support/qr_decode.h"
#include "tests/template/layer_test_util.h"

namespace tuvexa {
namespace {

using test::DataPath;
using test::InkOtherThan;
using test::Keys;
using test::SameImage;
using test::WriteSection;

constexpr Colour kWhite = 0xFFFFFF;
// Colour keeps red in the low byte: 0x3264C8 is blue 0x32 = 50, green 0x64 = 100, red 0xC8 = 200.
constexpr Colour kOrange = 0x3264C8;  // rgb(200, 100, 50): two corners of odd7x5.bmp
constexpr Colour kDark = 0x1E140A;    // rgb(10, 20, 30): the rest of it
constexpr Colour kYellow = 0x96F0FF;  // rgb(255, 240, 150)

class PictureLayerTest : public ::testing::Test {
 protected:
  std::string WriteLayer(const Keys& keys) {
    // The counter gives each write its own file, so cases in a loop never read a section left by
    // an earlier one.
    const std::string file = dir_.file("config-" + std::to_string(++files_) + ".ini");
    WriteSection(file, "插入图片1", keys);
    return file;
  }
  test::TempDir dir_;
  int files_ = 0;
};

Keys PictureKeys(const std::string& path, const std::string& w, const std::string& h) {
  // The box always sits at (5, 5); width and height stay strings so the cases can pass empty,
  // zero, negative or huge values.
  return {{"图片路径", path}, {"图片宽度", w}, {"图片高度", h}, {"图片横坐标", "5"}, {"图片纵坐标", "5"}};
}

TEST_F(PictureLayerTest, WholePictureIsStretchedToTheBox) {
  const std::string file = WriteLayer(PictureKeys(DataPath("template/odd7x5.bmp"), "70", "50"));
  Canvas board(100, 80, kWhite);
  DrawPictureLayer(board, file, "插入图片1");
  // Each source pixel becomes a 10 x 10 block.
  const struct {
    int x, y;
    Colour colour;
  } probes[] = {{5, 5, kOrange}, {14, 14, kOrange}, {15, 14, kDark}, {65, 45, kOrange}, {74, 54, kOrange},
                {64, 45, kDark}, {40, 30, kDark},   {4, 4, kWhite},  {75, 30, kWhite},  {30, 55, kWhite}};
  for (const auto& p : probes) EXPECT_EQ(board.PixelAt(p.x, p.y), p.colour) << p.x << "," << p.y;

  // The batch's form with a picture decoded once draws the same.
  const PictureLayer layer = ReadPictureLayer(IniDocument::Load(file), "插入图片1");
  // Reading the layer and decoding the picture once, then drawing with the three-argument form,
  // must match the file-based draw pixel for pixel.
  const Picture picture = LoadPicture(ReadFileBytes(layer.path));
  Canvas again(100, 80, kWhite);
  DrawPictureLayer(again, layer, picture);
  EXPECT_TRUE(SameImage(board, again));
}

TEST_F(PictureLayerTest, NothingIsDrawnWithoutAPictureOrABox) {
  const Keys cases[] = {
      PictureKeys("", "70", "50"),
      PictureKeys(dir_.file("missing.png"), "70", "50"),
      PictureKeys(DataPath("template/separator-head.bin"), "70", "50"),  // not a picture
      PictureKeys(DataPath("template/odd7x5.bmp"), "0", "50"),
      PictureKeys(DataPath("template/odd7x5.bmp"), "70", ""),
      PictureKeys(DataPath("template/odd7x5.bmp"), "-70", "50"),
  };
  for (const Keys& keys : cases) {
    SCOPED_TRACE(keys[0].second + " " + keys[1].second + " x " + keys[2].second);
    const std::string file = WriteLayer(keys);
    Canvas board(100, 80, kWhite);
    DrawPictureLayer(board, file, "插入图片1");
    EXPECT_EQ(InkOtherThan(board, kWhite).count, 0);
  }
}

TEST_F(PictureLayerTest, AHugeBoxIsBounded) {
  const std::string file = WriteLayer(PictureKeys(DataPath("template/odd7x5.bmp"), "1e15", "16385"));
  const PictureLayer layer = ReadPictureLayer(IniDocument::Load(file), "插入图片1");
  // Both an absurd width and a height just over the limit are clamped to kMaxPictureSide.
  EXPECT_EQ(layer.width, kMaxPictureSide);
  EXPECT_EQ(layer.height, kMaxPictureSide);
  Canvas board(100, 80, kWhite);
  DrawPictureLayer(board, file, "插入图片1");
  // The first source pixel alone now covers more than the board.
  EXPECT_EQ(board.PixelAt(4, 4), kWhite);
  EXPECT_EQ(board.PixelAt(5, 5), kOrange);
  EXPECT_EQ(board.PixelAt(99, 79), kOrange);
}

class QrLayerTest : public PictureLayerTest {
 protected:
  // A QR section of 180 pixels at (60, 40).
  static Keys QrKeys(const std::string& content, const std::string& transparent,
                     const std::string& colour = "0",
                     const std::string& background = "14540253") {  // rgb(221, 221, 221)
    // The order matters: index 4 is "二维码大小", which the size cases below overwrite.
    return {{"二维码内容", content},         {"二维码颜色", colour}, {"二维码背景色", background},
            {"二维码背景透明", transparent}, {"二维码大小", "180"},  {"二维码横坐标", "60"},
            {"二维码纵坐标", "40"}};
  }

  // Draws the section on a 300 x 260 board whose page is a yellow picture.
  Canvas Drawn(const Keys& keys) {
    const std::string file = dir_.file("qr-" + std::to_string(++files_) + ".ini");
    WriteSection(file, "二维码1", keys);
    Canvas board(300, 260, kWhite);
    // The page is a yellow picture shown by Clear, so ink is measured against yellow rather than
    // the board's white.
    board.SetBackgroundPicture(Picture(300, 260, ArgbFromColour(kYellow)));
    board.Clear();
    DrawQrLayer(board, file, "二维码1");
    return board;
  }
};

TEST_F(QrLayerTest, OpaqueCodeDecodesAndFillsItsBox) {
  const std::string content = "https://tuvexa.example/证书?编号=0001";
  const Canvas board = Drawn(QrKeys(content, "0"));
  EXPECT_EQ(test::DecodeQrCodes(board.Image()), std::vector<std::string>{content});
  EXPECT_EQ(test::DecodeQrTexts(board.Image()), std::vector<std::string>{content});  // as a phone reads it
  // A 180-pixel code at (60, 40) covers x 60..239 and y 40..219, both ends included.
  const test::InkBox ink = InkOtherThan(board, kYellow);
  EXPECT_EQ(ink.left, 60);
  EXPECT_EQ(ink.top, 40);
  EXPECT_EQ(ink.right, 239);
  EXPECT_EQ(ink.bottom, 219);
  // 14540253 is 0xDDDDDD, so the quiet margin inside the box is painted with the background
  // colour.
  EXPECT_EQ(board.PixelAt(61, 41), 0xDDDDDDu);  // the margin shows the background colour
}

TEST_F(QrLayerTest, TransparentCodeLetsThePageShowThrough) {
  const std::string content = "透明背景的二维码 12345";
  const Canvas board = Drawn(QrKeys(content, "1", "0", "255"));  // the background colour is not used
  EXPECT_EQ(test::DecodeQrCodes(board.Image()), std::vector<std::string>{content});
  int dark = 0;
  for (int y = 40; y < 220; ++y) {
    for (int x = 60; x < 240; ++x) {
      const Colour c = board.PixelAt(x, y);
      // Every pixel in the box is either the yellow page or a black module; the "255" background
      // is never painted.
      ASSERT_TRUE(c == kYellow || c == 0) << x << "," << y << ": " << std::hex << c;
      dark += c == 0;
    }
  }
  // More than a fifth of the 32,400 pixels in the box are dark, so the code was really drawn.
  EXPECT_GT(dark, 180 * 180 / 5);
}

TEST_F(QrLayerTest, WhiteModulesOnATransparentCodeShowNothing) {
  const Canvas board = Drawn(QrKeys("看不见", "1", "16777215"));
  // With a transparent background, white modules leave the page untouched instead of painting
  // white over it.
  EXPECT_EQ(InkOtherThan(board, kYellow).count, 0);
}

TEST_F(QrLayerTest, ContentTheEncoderRefusesDrawsNothing) {
  std::string tooLong;
  for (int i = 0; i < 1500; ++i) tooLong += "码";  // 4,500 bytes: more than a level H symbol holds
  const Keys cases[] = {
      QrKeys("", "0"),
      QrKeys("   ", "0"),
      QrKeys("　　", "1"),  // blanks, full-width too
      QrKeys(tooLong, "0"),
  };
  for (const Keys& keys : cases) {
    SCOPED_TRACE(keys[0].second.substr(0, 12));
    EXPECT_EQ(InkOtherThan(Drawn(keys), kYellow).count, 0);
  }
  Keys noSize = QrKeys("有内容", "0");
  // Index 4 holds the size; an empty, zero or negative size also draws nothing.
  for (const char* size : {"", "0", "-50"}) {
    noSize[4].second = size;
    EXPECT_EQ(InkOtherThan(Drawn(noSize), kYellow).count, 0) << size;
  }
}

TEST_F(QrLayerTest, RowContentTakesThePlaceOfTheStoredContent) {
  const std::string file = dir_.file("row.ini");
  const QrLayer layer = ReadQrLayer(WriteSection(file, "二维码1", QrKeys("模板里的内容", "0")), "二维码1");
  Canvas board(300, 260, kWhite);
  // The content passed here is drawn in place of "模板里的内容" stored in the section.
  DrawQrLayer(board, layer, "NO.20240115-0001");
  EXPECT_EQ(test::DecodeQrCodes(board.Image()), std::vector<std::string>{"NO.20240115-0001"});
  // A blank cell leaves the page as it was.
  Canvas blank(300, 260, kWhite);
  // A blank cell draws nothing rather than falling back to the stored content.
  DrawQrLayer(blank, layer, " ");
  EXPECT_EQ(InkOtherThan(blank, kWhite).count, 0);
}

}  // namespace
}  // namespace tuvexa
