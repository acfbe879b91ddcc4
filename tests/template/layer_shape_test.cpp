#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/canvas.h"
#include "template/layer_drawing.h"
#include "tests/template/layer_test_util.h"

namespace tuvexa {
namespace {

using test::InkOtherThan;
using test::Keys;
using test::WriteSection;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlue = 0xFF0000;  // 0x00BBGGRR

class ShapeLayerTest : public ::testing::Test {
 protected:
  // Draws one shape section on a white 100 x 80 board, the pen and brush
  // first set to something else.
  Canvas Drawn(const Keys& keys) {
    const std::string file = dir_.file("config-" + std::to_string(++files_) + ".ini");
    WriteSection(file, "形状1", keys);
    Canvas board(100, 80, kWhite);
    board.SetPenColour(0x123456);
    board.SetBrushColour(0x654321);
    DrawShapeLayer(board, file, "形状1");
    return board;
  }

  test::TempDir dir_;
  int files_ = 0;
};

Keys Box(const std::string& kind, const std::string& x, const std::string& y, const std::string& w,
         const std::string& h) {
  return {{"形状", kind},  {"形状颜色", "16711680"}, {"形状宽度", w},
          {"形状高度", h}, {"形状横坐标", x},        {"形状纵坐标", y}};
}

TEST_F(ShapeLayerTest, RectangleFillsItsHalfOpenBox) {
  const Canvas board = Drawn(Box("矩形", "10", "20", "30", "15"));
  const test::InkBox ink = InkOtherThan(board, kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 20);
  EXPECT_EQ(ink.right, 39);
  EXPECT_EQ(ink.bottom, 34);
  EXPECT_EQ(ink.count, 30 * 15);
  EXPECT_EQ(board.PixelAt(25, 27), kBlue);
  EXPECT_EQ(board.PenColour(), kBlue);
  EXPECT_EQ(board.BrushColour(), kBlue);
}

TEST_F(ShapeLayerTest, EdgesAreSummedBeforeTruncation) {
  // 10.6 + 20.6 = 31.2: the right edge is 31 (pixels up to 30), not 10 + 20.
  const test::InkBox ink = InkOtherThan(Drawn(Box("矩形", "10.6", "5", "20.6", "10")), kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 30);
}

TEST_F(ShapeLayerTest, EllipseAndRoundedRectangleKeepTheirCornersFree) {
  const Canvas ellipse = Drawn(Box("圆形", "10", "10", "60", "40"));
  EXPECT_EQ(ellipse.PixelAt(40, 30), kBlue);   // centre
  EXPECT_EQ(ellipse.PixelAt(11, 11), kWhite);  // inside the box, outside the ellipse
  EXPECT_EQ(ellipse.PixelAt(40, 10), kBlue);   // top of the curve
  const test::InkBox e = InkOtherThan(ellipse, kWhite);
  EXPECT_EQ(e.left, 10);
  EXPECT_EQ(e.right, 69);

  Keys rounded = Box("圆角矩形", "10", "10", "60", "40");
  rounded.push_back({"形状圆角宽度", "20"});
  rounded.push_back({"形状圆角高度", "20"});
  const Canvas round = Drawn(rounded);
  EXPECT_EQ(round.PixelAt(11, 11), kWhite);  // the corner is cut
  EXPECT_EQ(round.PixelAt(40, 10), kBlue);   // a straight edge
  EXPECT_EQ(round.PixelAt(10, 30), kBlue);
  EXPECT_EQ(round.PixelAt(15, 15), kBlue);  // inside the corner's curve
}

TEST_F(ShapeLayerTest, GradientFillsExactlyTheBoxWithoutOutline) {
  const Canvas board = Drawn({{"形状", "渐变矩形"},
                              {"形状首渐变颜色", "255"},       // red
                              {"形状尾渐变颜色", "16711680"},  // blue
                              {"形状渐变方向", "2"},           // left to right
                              {"形状宽度", "50"},
                              {"形状高度", "20"},
                              {"形状横坐标", "20"},
                              {"形状纵坐标", "30"}});
  const test::InkBox ink = InkOtherThan(board, kWhite);
  EXPECT_EQ(ink.left, 20);
  EXPECT_EQ(ink.top, 30);
  EXPECT_EQ(ink.right, 69);
  EXPECT_EQ(ink.bottom, 49);
  EXPECT_EQ(ink.count, 50 * 20);
  const Colour first = board.PixelAt(20, 40), last = board.PixelAt(69, 40);
  EXPECT_GT(first & 0xFF, 0xF0u);  // red on the left
  EXPECT_LT(first >> 16, 0x10u);
  EXPECT_GT(last >> 16, 0xF0u);  // blue on the right
  EXPECT_LT(last & 0xFF, 0x10u);
  EXPECT_EQ(board.PixelAt(20, 30), board.PixelAt(20, 49));  // the same down a column: no outline
  // A gradient has no "形状颜色": the pen and brush become black.
  EXPECT_EQ(board.PenColour(), 0u);
  EXPECT_EQ(board.BrushColour(), 0u);
}

TEST_F(ShapeLayerTest, EveryGradientDirectionStartsWithItsFirstColour) {
  // Where the first colour stands for each direction: a corner of the box.
  struct Case {
    const char* direction;
    int x, y;  // a pixel that holds (nearly) the first colour
  };
  const Case cases[] = {{"1", 40, 20}, {"2", 20, 40}, {"3", 20, 20}, {"4", 69, 20},
                        {"5", 40, 59}, {"6", 69, 40}, {"7", 69, 59}, {"8", 20, 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    const Canvas board = Drawn({{"形状", "渐变矩形"},
                                {"形状首渐变颜色", "0"},
                                {"形状尾渐变颜色", "16777215"},
                                {"形状渐变方向", c.direction},
                                {"形状宽度", "50"},
                                {"形状高度", "40"},
                                {"形状横坐标", "20"},
                                {"形状纵坐标", "20"}});
    EXPECT_LT(board.PixelAt(c.x, c.y) & 0xFF, 0x20u);
    // The opposite corner or side is (nearly) the last colour.
    EXPECT_GT(board.PixelAt(20 + 69 - c.x, 20 + 59 - c.y) & 0xFF, 0xD0u);
  }
}

TEST_F(ShapeLayerTest, NothingIsDrawnForAnEmptyBoxOrAnUnknownShape) {
  const Keys cases[] = {
      Box("矩形", "10", "10", "0", "20"),       Box("矩形", "10", "10", "20", ""),
      Box("矩形", "50", "50", "-20", "-20"),  // not drawn mirrored
      Box("圆形", "10", "10", "-5", "30"),      Box("方形", "10", "10", "20", "20"),
      Box("矩形框", "10", "10", "20", "20"),  // compared exactly
      Box("渐变矩形", "10", "10", "0.5", "20"),
  };
  for (const Keys& keys : cases) {
    SCOPED_TRACE(keys[0].second + " " + keys[2].second + " x " + keys[3].second);
    const Canvas board = Drawn(keys);
    EXPECT_EQ(InkOtherThan(board, kWhite).count, 0);
    EXPECT_EQ(board.PenColour(), kBlue);  // pen and brush are set all the same
  }
}

TEST_F(ShapeLayerTest, HugeBoxesAreBoundedAndColoursTakeTwentyFourBits) {
  // 1e12 pixels wide is taken as 16384; the colour's upper bits are dropped.
  Keys keys = Box("矩形", "-5", "-5", "1e12", "1e300");
  keys[1].second = "4311678976";  // 0x1_00FF_0000
  const Canvas board = Drawn(keys);
  EXPECT_EQ(InkOtherThan(board, kBlue).count, 0);  // the whole board
  ShapeLayer layer;
  layer.kind = "矩形";
  layer.width = 1e12;  // a struct made by hand is clipped by the board all the same
  layer.height = 10;
  layer.x = 2e9;
  Canvas edge(10, 10, kWhite);
  DrawShapeLayer(edge, layer);
  EXPECT_EQ(InkOtherThan(edge, kWhite).count, 0);
}

}  // namespace
}  // namespace tuvexa
