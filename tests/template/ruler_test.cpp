#include "template/ruler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tuvexa {
namespace {

struct Counts {
  int shortTicks = 0, mediumTicks = 0, longTicks = 0;
  std::vector<int> labels;
};

// Ticks are told apart by their reach: 20, 35 and 50 tenths of a millimetre.
Counts Count(const std::vector<RulerMark>& marks) {
  Counts c;
  for (const RulerMark& m : marks) {
    if (m.label) {
      c.labels.push_back(*m.label);
      continue;
    }
    const int reach = std::abs(m.x2 - m.x1) + std::abs(m.y2 - m.y1);
    (reach <= 20 ? c.shortTicks : reach <= 35 ? c.mediumTicks : c.longTicks)++;
  }
  return c;
}

TEST(PlanRuler, LengthZeroIsTwoHundredFifty) {
  for (int orientation : {0, 1}) {
    const Counts c = Count(PlanRuler(orientation, 0, -50, 250, 18));
    EXPECT_EQ(c.shortTicks, 251);
    EXPECT_EQ(c.mediumTicks, 51);
    EXPECT_EQ(c.longTicks, 26);
    ASSERT_EQ(c.labels.size(), 26u);
    EXPECT_EQ(c.labels.front(), -50);
    EXPECT_EQ(c.labels.back(), 200);
    EXPECT_EQ(c.labels[1], -40);
  }
  EXPECT_EQ(Count(PlanRuler(0, 10, 0, 250, 18)).labels, (std::vector<int>{0, 10}));
}

TEST(PlanRuler, HorizontalTicksRiseFromTheBottomEdge) {
  // 18 pixels are 63.45 tenths of a millimetre.
  const std::vector<RulerMark> marks = PlanRuler(0, 250, 0, 250, 18);
  ASSERT_GE(marks.size(), 4u);
  const RulerMark expected[] = {
      {0, 63, 0, 43, std::nullopt},  // short
      {0, 63, 0, 28, std::nullopt},  // medium
      {0, 63, 0, 13, std::nullopt},  // long
      {11, -1, 0, 0, 0},             // label 0
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::tie(marks[i].x1, marks[i].y1, marks[i].x2, marks[i].y2, marks[i].label),
              std::tie(expected[i].x1, expected[i].y1, expected[i].x2, expected[i].y2, expected[i].label))
        << i;
  }
  EXPECT_EQ(marks[4].x1, 10);  // the next short tick, a millimetre on
  const RulerMark& label =
      *std::find_if(marks.begin() + 4, marks.end(), [](const RulerMark& m) { return m.label; });
  EXPECT_EQ(label.x1, 111);
  EXPECT_EQ(*label.label, 10);
}

TEST(PlanRuler, VerticalTicksReachTheRightEdge) {
  const std::vector<RulerMark> marks = PlanRuler(1, 250, 0, 18, 250);
  ASSERT_GE(marks.size(), 5u);
  EXPECT_EQ(std::tie(marks[0].x1, marks[0].x2, marks[0].y1, marks[0].y2), std::make_tuple(43, 63, 0, 0));
  EXPECT_EQ(marks[1].x1, 28);
  EXPECT_EQ(marks[2].x1, 13);
  EXPECT_EQ(std::tie(marks[3].x1, marks[3].y1), std::make_tuple(28, 11));
  EXPECT_EQ(std::tie(marks[4].x1, marks[4].y1), std::make_tuple(43, 10));
}

TEST(PlanRuler, OtherOrientationsAndNegativeLengthsHaveNoMarks) {
  EXPECT_TRUE(PlanRuler(2, 250, 0, 100, 18).empty());
  EXPECT_TRUE(PlanRuler(-1, 250, 0, 100, 18).empty());
  EXPECT_TRUE(PlanRuler(0, -5, 0, 100, 18).empty());
}

TEST(RulerTenthsToPixels, CountsAPixelAsAPoint) {
  const std::pair<int, int> cases[] = {{0, 0},    {10, 3},  {20, 6}, {50, 14},
                                       {100, 28}, {63, 18}, {-1, 0}, {3525, 1000}};
  for (const auto& [tenths, pixels] : cases) EXPECT_EQ(RulerTenthsToPixels(tenths), pixels) << tenths;
}

class DrawRulerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitGraphics(); }
  static constexpr Colour kBack = 0x303030, kLine = 0x0000FF, kText = 0xFF0000;
  static Canvas Board(int w, int h) {
    Canvas c(w, h, 0xFFFFFF);
    CanvasFont f;
    f.name = "DejaVu Sans";
    f.size = 7;
    f.escapement = 900;  // whatever the board had, labels come out right
    c.SetFont(f);
    return c;
  }
};

TEST_F(DrawRulerTest, TicksStandWhereTheMillimetresAre) {
  Canvas c = Board(10, 18);
  DrawRuler(c, 0, 100, 0, kBack, kLine, kText);
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.Height(), 18);
  EXPECT_EQ(c.Font().escapement, 0);
  // Columns of the first ticks and the top row each reaches (they end at the
  // bottom edge): long at 0, short at 1, 2, 3, 4 mm, medium at 5 mm, ...
  std::set<std::pair<int, int>> expected;
  const auto column = [&](int x, int top) {
    for (int y = top; y < 18; ++y) expected.insert({x, y});
  };
  for (int mm = 0; mm * 10 <= 1000; ++mm) {
    const int x = RulerTenthsToPixels(mm * 10);
    if (x < 100) column(x, mm % 10 == 0 ? 5 : mm % 5 == 0 ? 9 : 13);
  }
  std::set<std::pair<int, int>> lines;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (c.PixelAt(x, y) == kLine) lines.insert({x, y});
    }
  }
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(expected.count({0, 5}) && expected.count({3, 13}) && expected.count({14, 9}) &&
              expected.count({28, 5}));
  EXPECT_EQ(c.PixelAt(1, 17), kBack);
  EXPECT_EQ(c.PixelAt(3, 12), kBack);
}

// The box of the label pixels: neither background nor line (the labels are
// smoothed, so few of their pixels are exactly the text colour).
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box TextBox(const Canvas& c, Colour back, Colour line) {
  Box b;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (c.PixelAt(x, y) == back || c.PixelAt(x, y) == line) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

TEST_F(DrawRulerTest, HorizontalLabelsStandUpright) {
  // A ruler 60 pixels high (211.5 tenths): the label "0" at (11, 146) tenths,
  // that is (3, 41) pixels, and nothing else before 100 tenths.
  Canvas c = Board(28, 60);
  c.SetBackgroundColour(kBack);
  DrawRuler(c, 0, 28, 0, 0, kLine, kText);
  const Box b = TextBox(c, kBack, kLine);
  ASSERT_GE(b.right, 0);
  EXPECT_GE(b.left, 3);
  EXPECT_GE(b.top, 41);
  EXPECT_LT(b.bottom, 41 + c.TextHeight("0"));
  EXPECT_LT(b.right, 3 + c.TextWidth("0"));
}

TEST_F(DrawRulerTest, VerticalLabelsReadFromTopToBottom) {
  // A ruler 60 pixels wide: the labels "100" and "110" at (176, 11) and
  // (176, 111) tenths, that is (50, 3) and (50, 31) pixels, turned to run
  // downwards with their glyphs left of x 50.
  Canvas c = Board(60, 10);
  DrawRuler(c, 1, 60, 100, kBack, kLine, kText);
  EXPECT_EQ(c.Height(), 60);
  EXPECT_EQ(c.Width(), 60);
  EXPECT_EQ(c.Font().escapement, -4500);
  const Box b = TextBox(c, kBack, kLine);
  ASSERT_GE(b.right, 0);
  EXPECT_LE(b.right, 50);
  EXPECT_GE(b.top, 3);
  EXPECT_GT(b.bottom - b.top, 31 + c.TextWidth("110") / 2);
  EXPECT_LE(b.bottom, 31 + c.TextWidth("110"));
  EXPECT_GE(b.left, 50 - c.TextHeight("110"));
}

TEST_F(DrawRulerTest, ColourZeroKeepsTheBoardsColour) {
  Canvas c = Board(10, 18);
  c.SetBackgroundColour(0x112233);
  c.SetPenColour(0x445566);
  c.SetTextColour(0x778899);
  DrawRuler(c, 0, 50, 0, 0, 0, 0);
  EXPECT_EQ(c.BackgroundColour(), 0x112233u);
  EXPECT_EQ(c.PenColour(), 0x445566u);
  EXPECT_EQ(c.TextColour(), 0x778899u);
  EXPECT_EQ(c.PixelAt(1, 1), 0x112233u);
  EXPECT_EQ(c.PixelAt(0, 17), 0x445566u);
  DrawRuler(c, 0, 50, 0, kBack, kLine, kText);
  EXPECT_EQ(c.PixelAt(1, 1), kBack);
  EXPECT_EQ(c.PixelAt(0, 17), kLine);
}

TEST_F(DrawRulerTest, OtherOrientationOnlyClears) {
  Canvas c = Board(30, 18);
  c.SetPenColour(0);
  c.DrawLine(0, 5, 30, 5);
  DrawRuler(c, 2, 100, 0, kBack, kLine, kText);
  EXPECT_EQ(c.Width(), 30);
  for (Argb p : c.Image().pixels) ASSERT_EQ(ColourFromArgb(p), kBack);
}

TEST_F(DrawRulerTest, LengthZeroDrawsTwoHundredFiftyPixels) {
  Canvas c = Board(10, 18);
  DrawRuler(c, 0, 0, 0, kBack, kLine, kText);
  EXPECT_EQ(c.Width(), 250);
  // The last tick within 250 pixels: 88 mm at pixel 250 is off the board,
  // 88 mm - 1 mm = 870 tenths at pixel 247.
  EXPECT_EQ(c.PixelAt(RulerTenthsToPixels(870), 17), kLine);
}

}  // namespace
}  // namespace tuvexa
