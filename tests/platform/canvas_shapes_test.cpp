#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {
namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kPen = 0x0000FF;    // red
constexpr Colour kBrush = 0x00FF00;  // green

// The board as rows of 'P' (pen), 'B' (brush), '.' (background) and '?'.
std::vector<std::string> Map(const Canvas& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.Height(); ++y) {
    std::string row;
    for (int x = 0; x < c.Width(); ++x) {
      const Colour p = c.PixelAt(x, y);
      row += p == kPen ? 'P' : p == kBrush ? 'B' : p == kWhite ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

Canvas Board(int w, int h) {
  Canvas c(w, h, kWhite);
  c.SetPenColour(kPen);
  c.SetBrushColour(kBrush);
  return c;
}

TEST(CanvasShapes, NewBoardShowsItsBackground) {
  Canvas c(3, 2, 0x123456);
  EXPECT_EQ(c.Width(), 3);
  EXPECT_EQ(c.Height(), 2);
  EXPECT_EQ(c.PixelAt(2, 1), 0x123456u);
  EXPECT_EQ(c.Image().pixels.size(), 6u);
  EXPECT_EQ(c.PixelAt(3, 0), 0u);  // outside
}

TEST(CanvasShapes, RectangleIsHalfOpenWithOutlineAndFill) {
  const std::vector<std::string> expected = {
      ".......",  //
      ".PPPP..",  //
      ".PBBP..",  //
      ".PBBP..",  //
      ".PPPP..",  //
      ".......",
  };
  // Any two opposite corners give the same box.
  const int corners[][4] = {{1, 1, 5, 5}, {5, 5, 1, 1}, {1, 5, 5, 1}, {5, 1, 1, 5}};
  for (const auto& k : corners) {
    Canvas c = Board(7, 6);
    c.DrawRect(k[0], k[1], k[2], k[3]);
    EXPECT_EQ(Map(c), expected) << k[0] << "," << k[1] << " " << k[2] << "," << k[3];
  }
}

TEST(CanvasShapes, ThinAndEmptyBoxes) {
  Canvas c = Board(5, 4);
  c.DrawRect(1, 1, 4, 2);     // one row high: all outline
  c.DrawRect(0, 3, 0, 4);     // no width: nothing
  c.DrawEllipse(2, 0, 4, 0);  // no height: nothing
  EXPECT_EQ(Map(c), (std::vector<std::string>{".....", ".PPP.", ".....", "....."}));
}

TEST(CanvasShapes, EllipseFillsItsBoxWithoutTheCorners) {
  Canvas c = Board(12, 10);
  c.DrawEllipse(1, 1, 11, 9);  // 10 x 8 box
  const std::vector<std::string> expected = {
      "............",  //
      "....PPPP....",  //
      "..PPBBBBPP..",  //
      ".PBBBBBBBBP.",  //
      ".PBBBBBBBBP.",  //
      ".PBBBBBBBBP.",  //
      ".PBBBBBBBBP.",  //
      "..PPBBBBPP..",  //
      "....PPPP....",  //
      "............",
  };
  EXPECT_EQ(Map(c), expected);
}

TEST(CanvasShapes, EllipseIsSymmetricAndTouchesEveryEdge) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {7, 7}, {31, 12}, {150, 150}}) {
    Canvas c = Board(w + 4, h + 4);
    c.DrawEllipse(2, 2, 2 + w, 2 + h);
    const std::vector<std::string> m = Map(c);
    bool top = false, bottom = false, left = false, right = false;
    for (int y = 0; y < h + 4; ++y) {
      for (int x = 0; x < w + 4; ++x) {
        const bool inBox = x >= 2 && x < 2 + w && y >= 2 && y < 2 + h;
        if (!inBox) {
          ASSERT_EQ(m[y][x], '.') << w << "x" << h << " at " << x << "," << y;
          continue;
        }
        ASSERT_EQ(m[y][x], m[y][w + 3 - x]) << w << "x" << h;
        ASSERT_EQ(m[y][x], m[h + 3 - y][x]) << w << "x" << h;
        if (m[y][x] == '.') continue;
        top |= y == 2, bottom |= y == 1 + h, left |= x == 2, right |= x == 1 + w;
      }
    }
    EXPECT_TRUE(top && bottom && left && right) << w << "x" << h;
    if (w > 2 && h > 2) {
      EXPECT_EQ(m[2][2], '.') << "corner of " << w << "x" << h;
    }
    EXPECT_EQ(m[2 + h / 2][2 + w / 2], w > 2 && h > 2 ? 'B' : 'P');
  }
}

TEST(CanvasShapes, RoundRectCornersFollowTheCornerEllipse) {
  Canvas c = Board(12, 8);
  c.DrawRoundRect(0, 0, 12, 8, 8, 6);
  const std::vector<std::string> expected = {
      "..PPPPPPPP..",  //
      ".PBBBBBBBBP.",  //
      "PBBBBBBBBBBP",  //
      "PBBBBBBBBBBP",  //
      "PBBBBBBBBBBP",  //
      "PBBBBBBBBBBP",  //
      ".PBBBBBBBBP.",  //
      "..PPPPPPPP..",
  };
  EXPECT_EQ(Map(c), expected);

  // No corner is a plain rectangle; a corner as large as the box (or larger)
  // is the ellipse.
  Canvas square = Board(12, 8), rect = Board(12, 8);
  square.DrawRoundRect(8, 6, 1, 1, 0, 5);
  rect.DrawRect(1, 1, 8, 6);
  EXPECT_EQ(Map(square), Map(rect));
  Canvas round = Board(12, 8), ellipse = Board(12, 8);
  round.DrawRoundRect(1, 1, 11, 7, 100, 6);
  ellipse.DrawEllipse(1, 1, 11, 7);
  EXPECT_EQ(Map(round), Map(ellipse));
}

TEST(CanvasShapes, AHollowBrushLeavesTheInsideAsItWas) {
  // What lies under the shapes: a picture of one colour ('?').
  const Colour under = 0x808080;
  const std::vector<std::string> rect = {
      ".......",  //
      ".PPPP..",  //
      ".P??P..",  //
      ".P??P..",  //
      ".PPPP..",  //
      ".......",
  };
  Canvas c = Board(7, 6);
  c.DrawPicture(Picture(2, 2, ArgbFromColour(under)), 2, 2);
  c.SetHollowBrush();
  EXPECT_TRUE(c.BrushHollow());
  c.DrawRect(5, 5, 1, 1);
  EXPECT_EQ(Map(c), rect);
  EXPECT_EQ(c.PixelAt(2, 2), under);

  // An ellipse and a rounded rectangle: the same outline as when filled.
  for (int shape = 0; shape < 2; ++shape) {
    Canvas hollow = Board(12, 10), solid = Board(12, 10);
    hollow.SetHollowBrush();
    for (Canvas* b : {&hollow, &solid}) {
      if (shape == 0) {
        b->DrawEllipse(1, 1, 11, 9);
      } else {
        b->DrawRoundRect(1, 1, 11, 9, 6, 4);
      }
    }
    std::vector<std::string> expected = Map(solid);
    for (std::string& row : expected) std::replace(row.begin(), row.end(), 'B', '.');
    EXPECT_EQ(Map(hollow), expected) << shape;
  }

  // A brush colour makes it solid again.
  c.SetBrushColour(kBrush);
  EXPECT_FALSE(c.BrushHollow());
  c.DrawRect(1, 1, 5, 5);
  EXPECT_EQ(c.PixelAt(2, 2), kBrush);
}

TEST(CanvasShapes, OneColourShapesAreSolid) {
  Canvas c(10, 10, kWhite);
  c.SetPenColour(kPen);
  c.SetBrushColour(kPen);
  c.DrawEllipse(0, 0, 10, 10);
  EXPECT_EQ(c.PixelAt(5, 5), kPen);
  EXPECT_EQ(c.PixelAt(0, 5), kPen);
  EXPECT_EQ(c.PixelAt(0, 0), kWhite);
}

TEST(CanvasShapes, LinesLeaveOutTheirLastPoint) {
  Canvas c = Board(6, 5);
  c.DrawLine(0, 0, 4, 0);  // right
  c.DrawLine(5, 4, 5, 0);  // up
  c.DrawLine(0, 1, 3, 4);  // diagonal
  c.DrawLine(2, 2, 2, 2);  // no length: nothing
  const std::vector<std::string> expected = {
      "PPPP..",  //
      "P....P",  //
      ".P...P",  //
      "..P..P",  //
      ".....P",
  };
  EXPECT_EQ(Map(c), expected);
}

TEST(CanvasShapes, ShallowLineStepsToTheNearestRow) {
  Canvas c = Board(9, 3);
  c.DrawLine(0, 0, 8, 2);
  // Halves go to the next row, as the exact line's y is 0.5 at x 2.
  EXPECT_EQ(Map(c), (std::vector<std::string>{"PP.......", "..PPPP...", "......PP."}));
}

TEST(CanvasShapes, ShapesPastTheEdgesAreClipped) {
  Canvas c = Board(5, 3);
  c.DrawRect(-2, -2, 2, 2);
  c.DrawLine(-10, 2, 10, 2);
  c.DrawEllipse(3, -4, 9, 10);
  EXPECT_EQ(Map(c), (std::vector<std::string>{"BP.PB", "PP.PB", "PPPPB"}));

  // Boxes and lines of any size finish and draw only what the board holds.
  Canvas huge = Board(4, 3);
  huge.DrawEllipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // its middle covers the board: fill only
  huge.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);     // through (0, 0), (1, 1), (2, 2)
  huge.DrawRoundRect(INT_MAX, INT_MAX, INT_MAX - 5, INT_MAX - 5, 3, 3);
  EXPECT_EQ(Map(huge), (std::vector<std::string>{"PBBB", "BPBB", "BBPB"}));
}

TEST(CanvasShapes, ShapesOnAnEmptyBoardDoNothing) {
  Canvas c;
  c.DrawRect(0, 0, 5, 5);
  c.DrawEllipse(0, 0, 5, 5);
  c.DrawLine(0, 0, 5, 5);
  c.FillGradient(0, 0, 5, 5, 1, 0, kWhite);
  c.Clear();
  EXPECT_EQ(c.Width(), 0);
  EXPECT_TRUE(c.Image().pixels.empty());
}

struct GradientCase {
  int direction;
  int firstX, firstY;  // a pixel of exactly the first colour
  int lastX, lastY;    // a pixel of exactly the last colour
};

TEST(CanvasGradient, EndPixelsAreExactlyTheTwoColoursInEveryDirection) {
  constexpr int W = 9, H = 6, L = 2, T = 1;
  constexpr Colour kFirst = 0x10C0F0, kLast = 0xF00A01;
  const GradientCase cases[] = {
      {1, 4, 0, 4, H - 1},      // top to bottom
      {2, 0, 3, W - 1, 3},      // left to right
      {3, 0, 0, W - 1, H - 1},  // top-left to bottom-right
      {4, W - 1, 0, 0, H - 1},  // top-right to bottom-left
      {5, 4, H - 1, 4, 0},      // bottom to top
      {6, W - 1, 3, 0, 3},      // right to left
      {7, W - 1, H - 1, 0, 0},  // bottom-right to top-left
      {8, 0, H - 1, W - 1, 0},  // bottom-left to top-right
  };
  for (const GradientCase& g : cases) {
    Canvas c(W + 4, H + 3, kWhite);
    c.FillGradient(L, T, W, H, g.direction, kFirst, kLast);
    EXPECT_EQ(c.PixelAt(L + g.firstX, T + g.firstY), kFirst) << "direction " << g.direction;
    EXPECT_EQ(c.PixelAt(L + g.lastX, T + g.lastY), kLast) << "direction " << g.direction;
    // The box is filled exactly: nothing around it changes, nothing in it is
    // left white.
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        const bool inBox = x >= L && x < L + W && y >= T && y < T + H;
        ASSERT_EQ(c.PixelAt(x, y) == kWhite, !inBox) << "direction " << g.direction << " " << x << "," << y;
      }
    }
  }
}

TEST(CanvasGradient, BlendsEachChannelLinearly) {
  Canvas c(1, 5, kWhite);
  c.FillGradient(0, 0, 1, 5, 1, 0x000000, 0x0080FF);
  // Red 0 -> 255 and green 0 -> 128 in four steps, rounded.
  const Colour expected[] = {0x000000, 0x002040, 0x004080, 0x0060BF, 0x0080FF};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(c.PixelAt(0, y), expected[y]) << y;
}

TEST(CanvasGradient, DiagonalsPutTheOtherCornersHalfWay) {
  Canvas c(5, 3, kWhite);
  c.FillGradient(0, 0, 5, 3, 3, 0x000000, 0xC8C8C8);
  EXPECT_EQ(c.PixelAt(4, 0), 0x646464u);
  EXPECT_EQ(c.PixelAt(0, 2), 0x646464u);
  EXPECT_EQ(c.PixelAt(2, 1), 0x646464u);
}

TEST(CanvasGradient, DirectionsOutsideOneToEightAreClamped) {
  const auto draw = [](int direction) {
    Canvas c(7, 5, kWhite);
    c.FillGradient(0, 0, 7, 5, direction, 0x0000FF, 0xFF0000);
    return c.Image().pixels;
  };
  EXPECT_EQ(draw(0), draw(1));
  EXPECT_EQ(draw(-7), draw(1));
  EXPECT_EQ(draw(9), draw(8));
  EXPECT_EQ(draw(1000), draw(8));
  EXPECT_NE(draw(1), draw(8));
}

TEST(CanvasGradient, SizeBelowOneDrawsNothing) {
  const int sizes[][2] = {{0, 5}, {5, 0}, {-3, 5}, {5, -1}};
  for (const auto& s : sizes) {
    Canvas c(6, 6, kWhite);
    c.FillGradient(0, 0, s[0], s[1], 1, 0, 0);
    for (Argb p : c.Image().pixels) ASSERT_EQ(ColourFromArgb(p), kWhite);
  }
  Canvas one(3, 3, kWhite);
  one.FillGradient(1, 1, 1, 1, 3, 0x0000FF, 0xFF0000);
  EXPECT_EQ(one.PixelAt(1, 1), 0x0000FFu);
}

TEST(CanvasGradient, ClippedBoxKeepsItsBlend) {
  Canvas whole(10, 10, kWhite), clipped(6, 6, kWhite);
  whole.FillGradient(0, 0, 10, 10, 4, 0x0000FF, 0x00FF00);
  clipped.FillGradient(-4, -4, 10, 10, 4, 0x0000FF, 0x00FF00);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) ASSERT_EQ(clipped.PixelAt(x, y), whole.PixelAt(x + 4, y + 4));
  }
  // Boxes far larger than any board still end exactly in their colours.
  Canvas huge(6, 6, kWhite);
  huge.FillGradient(0, 0, INT_MAX, INT_MAX, 3, 0x0000FF, 0x00FF00);
  EXPECT_EQ(huge.PixelAt(0, 0), 0x0000FFu);
  // This box ends at x and y 4: its bottom-right corner is (3, 3).
  huge.FillGradient(-(INT_MAX - 4), -(INT_MAX - 4), INT_MAX, INT_MAX, 7, 0xFF0000, 0x00FF00);
  EXPECT_EQ(huge.PixelAt(3, 3), 0xFF0000u);
  EXPECT_EQ(huge.PixelAt(4, 4), 0x0000FFu);  // outside it: still the first fill
}

}  // namespace
}  // namespace tuvexa
