/*
 * Tests how a Canvas chooses fonts for text and how it measures, draws, turns and stacks that
 * text. The tests read dark pixels through Dark, InkOf and MostStrokesInAColumn, then compare
 * their count and bounding box with TextWidth and TextHeight. Font cases check that Windows and
 * Chinese names map to installed families while Font().name keeps the name given. Other cases
 * check copies of boards and drawing the same pages from several threads. The fixture initialises
 * graphics once, before the suite's first test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {
namespace {

// Boards measured for ink start white, so only drawn text counts as dark.
constexpr Colour kWhite = 0xFFFFFF;

// SetUpTestSuite runs InitGraphics once for all CanvasText tests; each test still builds its own
// boards.
class CanvasText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitGraphics(); }
};

// Only the fields the tests vary are set; the rest of CanvasFont keeps its defaults.
CanvasFont Font(const std::string& name, double size, bool bold = false, int escapement = 0) {
  CanvasFont f;
  f.name = name;
  f.size = size;
  f.bold = bold;
  f.escapement = escapement;
  return f;
}

// A colour is dark when its three channel bytes sum below 384, an average under 128: 0x202020 sums
// to 96 and is dark, 0x808080 sums to exactly 384 and is not.
bool Dark(Colour c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 128; }

struct Ink {
  int count = 0;
  // The extreme starting values let the first dark pixel set all four bounds; with no ink they
  // stay, and right - left comes out negative.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

// The dark pixels of a board: how many, and their bounding box.
Ink InkOf(const Canvas& c) {
  Ink ink;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (!Dark(c.PixelAt(x, y))) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

TEST_F(CanvasText, WindowsFontNamesDrawWithInstalledChineseFonts) {
  // Any of these three families passes, since a name only has to reach one of them.
  const std::set<std::string> cjk = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC"};
  for (const char* name :
       {"微软雅黑", "宋体", "黑体", "楷体", "仿宋", "Microsoft YaHei", "microsoft yahei", "SimSun"}) {
    Canvas c(10, 10);
    c.SetFont(Font(name, 12));
    // count returns 1 only when FontFamily is a member of the set.
    EXPECT_EQ(cjk.count(c.FontFamily()), 1u) << name << " -> " << c.FontFamily();
    EXPECT_EQ(c.Font().name, name);  // the stored name never changes
  }
  Canvas c(10, 10);
  // SetFontName alone gives the same mapping as SetFont, and here it must pick exactly Noto Sans
  // CJK SC.
  c.SetFontName("微软雅黑");
  EXPECT_EQ(c.FontFamily(), "Noto Sans CJK SC");
  c.SetFontName("DejaVu Sans");  // an installed family is used as it is
  EXPECT_EQ(c.FontFamily(), "DejaVu Sans");
}

TEST_F(CanvasText, BoldTakesAFamilyWithARealBoldFace) {
  struct Case {
    const char* name;
    bool bold;
    const char* family;
  };
  // The Windows names stand for families with a bold face of their own, so
  // regular and bold text are one family. Installed names stay as they are,
  // bold or not (WenQuanYi Micro Hei has no bold face: Qt thickens it).
  for (const Case& k :
       {Case{"微软雅黑", false, "Noto Sans CJK SC"}, Case{"微软雅黑", true, "Noto Sans CJK SC"},
        Case{"楷体", true, "Noto Serif CJK SC"},
        Case{"Microsoft YaHei", true, "Noto Sans CJK SC"}, Case{"黑体", true, "Noto Sans CJK SC"},
        Case{"宋体", true, "Noto Serif CJK SC"}, Case{"WenQuanYi Micro Hei", true, "WenQuanYi Micro Hei"},
        Case{"DejaVu Sans", true, "DejaVu Sans"}}) {
    Canvas c(10, 10);
    c.SetFont(Font(k.name, 12, k.bold));
    EXPECT_EQ(c.FontFamily(), k.family) << k.name << (k.bold ? " bold" : "");
    EXPECT_EQ(c.Font().name, k.name);
  }
}

// The most separate strokes one column of the board's ink crosses.
int MostStrokesInAColumn(const Canvas& c) {
  int most = 0;
  for (int x = 0; x < c.Width(); ++x) {
    int strokes = 0;
    bool inStroke = false;
    for (int y = 0; y < c.Height(); ++y) {
      const bool dark = Dark(c.PixelAt(x, y));
      // The bool adds 1 only where light turns to dark, so a thick stroke counts once: a column
      // dark, dark, light, dark gives 2.
      strokes += dark && !inStroke;
      inStroke = dark;
    }
    most = std::max(most, strokes);
  }
  return most;
}

TEST_F(CanvasText, BoldDenseCharactersKeepTheirStrokesApart) {
  // 量 has nine horizontal strokes one above the other. A regular face made
  // bold by thickening runs them together into two or three blobs.
  for (double size : {12.0, 16.0, 24.0}) {
    Canvas regular(80, 80, kWhite), bold(80, 80, kWhite);
    regular.SetFont(Font("微软雅黑", size));
    bold.SetFont(Font("微软雅黑", size, true));
    regular.DrawText(8, 8, "量");
    bold.DrawText(8, 8, "量");
    const Ink ink = InkOf(bold);
    // Area of the inclusive bounding box; a box from x 10 to 29 and y 5 to 24 is 20 by 20, so 400.
    const int box = (ink.right - ink.left + 1) * (ink.bottom - ink.top + 1);
    EXPECT_GE(MostStrokesInAColumn(regular), 5) << size;
    EXPECT_GE(MostStrokesInAColumn(bold), 7) << size;
    // More than 30% of the box must be light: with box 400, over 120 light pixels.
    EXPECT_GT(box - ink.count, box * 3 / 10) << size;    // light pixels left inside its box
    EXPECT_GT(ink.count, InkOf(regular).count) << size;  // and still bold
  }
}

TEST_F(CanvasText, ChineseTextDrawsInsideItsBox) {
  for (const char* name : {"微软雅黑", "宋体", "黑体", "楷体"}) {
    Canvas c(200, 60, kWhite);
    c.SetFont(Font(name, 16));
    c.SetTextColour(0x000000);
    const std::string text = "中文标题";
    c.DrawText(20, 10, text);
    const Ink ink = InkOf(c);
    // Over 100 dark pixels, all inside the TextWidth by TextHeight box at the anchor, and spanning
    // more than three quarters of its width.
    EXPECT_GT(ink.count, 100) << name;
    EXPECT_GE(ink.left, 20) << name;
    EXPECT_GE(ink.top, 10) << name;
    EXPECT_LT(ink.right, 20 + c.TextWidth(text)) << name;
    EXPECT_LT(ink.bottom, 10 + c.TextHeight(text)) << name;
    EXPECT_GT(ink.right - ink.left, c.TextWidth(text) * 3 / 4) << name;
  }
}

TEST_F(CanvasText, DrawsInTheTextColourOverATransparentBackground) {
  // Colours are 0x00BBGGRR: the board is green and the text red.
  Canvas c(120, 60, 0x00FF00);
  c.SetFont(Font("微软雅黑", 20));
  c.SetTextColour(0x0000FF);
  c.DrawText(5, 5, "国");
  int red = 0;
  for (Argb p : c.Image().pixels) red += ColourFromArgb(p) == 0x0000FFu;
  EXPECT_GT(red, 30);
  EXPECT_EQ(c.PixelAt(5, 5), 0x00FF00u);  // no box behind the text

  // With a text background, the whole measured box, from the anchor to anchor + size - 1, turns
  // blue; the column at anchor + TextWidth stays green.
  c.SetTextBackground(0xFF0000);
  c.DrawText(60, 5, "国");
  EXPECT_EQ(c.PixelAt(60, 5), 0xFF0000u);
  EXPECT_EQ(c.PixelAt(60 + c.TextWidth("国") - 1, 5 + c.TextHeight("国") - 1), 0xFF0000u);
  EXPECT_EQ(c.PixelAt(60 + c.TextWidth("国"), 5), 0x00FF00u);
}

TEST_F(CanvasText, EscapementTurnsTheTextAboutItsTopLeft) {
  const std::string text = "旋转文字 abc";
  struct Case {
    int escapement;
    bool up, right;  // where the ink lies from the anchor
  };
  // 900 turns a quarter turn counter-clockwise: the text runs upwards, right
  // of its anchor. -4500 (= 2700) runs downwards, left of it.
  for (const Case& k : {Case{900, true, true}, Case{-4500, false, false}, Case{2700, false, false}}) {
    Canvas c(300, 300, kWhite);
    c.SetFont(Font("微软雅黑", 14, false, k.escapement));
    // Width and height are measured unturned; after a quarter turn the ink's vertical extent must
    // exceed three quarters of the width and its horizontal extent fit within the height.
    const int width = c.TextWidth(text), height = c.TextHeight(text);
    c.DrawText(150, 150, text);
    const Ink ink = InkOf(c);
    ASSERT_GT(ink.count, 50) << k.escapement;
    EXPECT_GT(ink.bottom - ink.top, width * 3 / 4) << k.escapement;
    EXPECT_LE(ink.right - ink.left, height) << k.escapement;
    if (k.up) {
      EXPECT_LE(ink.bottom, 150);
      // The ink may reach one pixel past the width from the anchor.
      EXPECT_GE(ink.top, 150 - width - 1);
    } else {
      EXPECT_GE(ink.top, 150);
      EXPECT_LE(ink.bottom, 150 + width + 1);
    }
    if (k.right) {
      EXPECT_GE(ink.left, 150);
    } else {
      EXPECT_LE(ink.right, 150);
    }
  }
  // A full turn is no turn.
  Canvas plain(200, 60, kWhite), turned(200, 60, kWhite);
  plain.SetFont(Font("微软雅黑", 14));
  turned.SetFont(Font("微软雅黑", 14, false, 3600));
  plain.DrawText(3, 3, text);
  turned.DrawText(3, 3, text);
  // Escapement is in tenths of a degree, so 3600 must give pixels identical to 0.
  EXPECT_EQ(plain.Image().pixels, turned.Image().pixels);
}

TEST_F(CanvasText, WidthGrowsWithSizeAndBold) {
  Canvas c(10, 10);
  int previousWidth = 0, previousHeight = 0;
  for (double size : {6.0, 9.0, 12.0, 24.0, 72.0}) {
    c.SetFont(Font("微软雅黑", size));
    // Both sizes must grow strictly at every step, starting from 0.
    EXPECT_GT(c.TextWidth("标题 Title"), previousWidth) << size;
    EXPECT_GT(c.TextHeight("标题 Title"), previousHeight) << size;
    previousWidth = c.TextWidth("标题 Title");
    previousHeight = c.TextHeight("标题 Title");
  }
  for (const char* name : {"黑体", "DejaVu Sans"}) {
    c.SetFont(Font(name, 12));
    const int regular = c.TextWidth("Bold text 123");
    c.SetFontBold(true);
    EXPECT_GT(c.TextWidth("Bold text 123"), regular) << name;
  }
  // Bold draws with more ink.
  Canvas regular(200, 40, kWhite), bold(200, 40, kWhite);
  regular.SetFont(Font("微软雅黑", 16));
  bold.SetFont(Font("微软雅黑", 16, true));
  regular.DrawText(2, 2, "粗体字");
  bold.DrawText(2, 2, "粗体字");
  // Bold needs over 10% more ink: if regular has 500 dark pixels, bold needs more than 550.
  EXPECT_GT(InkOf(bold).count, InkOf(regular).count * 11 / 10);
}

TEST_F(CanvasText, SizeIsPointsAtNinetySixDpi) {
  Canvas c(10, 10);
  // 72 points are 96 pixels: the line is at least as high.
  c.SetFont(Font("DejaVu Sans", 72));
  // 72 points at 96 dpi are 72 * 96 / 72 = 96 pixels; the line height must lie in [96, 144).
  EXPECT_GE(c.TextHeight("x"), 96);
  EXPECT_LT(c.TextHeight("x"), 96 * 3 / 2);
  // 0 draws at the default size, a negative size by its amount.
  c.SetFont(Font("DejaVu Sans", 9));
  const int nine = c.TextWidth("abc");
  // Size 0 must measure like the 9-point font, and -9 like 9.
  c.SetFontSize(0);
  EXPECT_EQ(c.TextWidth("abc"), nine);
  c.SetFontSize(-9);
  EXPECT_EQ(c.TextWidth("abc"), nine);
}

TEST_F(CanvasText, LineBreaksStackLines) {
  Canvas c(10, 10);
  c.SetFont(Font("微软雅黑", 12));
  // Even an empty string is one line high; "\r\n", "\n" and "\r" each start a line, and the width
  // is that of the widest line.
  const int line = c.TextHeight("");
  EXPECT_GT(line, 0);
  EXPECT_EQ(c.TextHeight("abc"), line);
  EXPECT_EQ(c.TextHeight("a\r\nb"), 2 * line);
  EXPECT_EQ(c.TextHeight("a\nb\rc"), 3 * line);
  EXPECT_EQ(c.TextWidth(""), 0);
  EXPECT_EQ(c.TextWidth("短\r\n长长长"), c.TextWidth("长长长"));

  Canvas twoLines(200, 80, kWhite), oneByOne(200, 80, kWhite);
  twoLines.SetFont(Font("微软雅黑", 12));
  oneByOne.SetFont(Font("微软雅黑", 12));
  twoLines.DrawText(4, 4, "第一行\r\n第二行");
  oneByOne.DrawText(4, 4, "第一行");
  oneByOne.DrawText(4, 4 + line, "第二行");
  // Drawing two lines at once must match drawing the second separately one line height lower,
  // pixel for pixel.
  EXPECT_EQ(twoLines.Image().pixels, oneByOne.Image().pixels);
}

TEST_F(CanvasText, WriteLineMovesDownByTheTextHeightPlusTwo) {
  Canvas written(200, 120, kWhite), placed(200, 120, kWhite);
  for (Canvas* c : {&written, &placed}) c->SetFont(Font("宋体", 12));
  const int h = written.TextHeight("x");
  written.SetWritePosition(7, 5);
  written.WriteLine("第一行");
  EXPECT_EQ(written.WriteX(), 7);
  // WriteLine keeps x and adds the text's height plus 2: with h = 16, y goes 5, 23, 41, then 41 +
  // 32 + 2 = 75 after the two-line text.
  EXPECT_EQ(written.WriteY(), 5 + h + 2);
  written.WriteLine("");
  EXPECT_EQ(written.WriteY(), 5 + 2 * (h + 2));
  written.WriteLine("三\r\n四");
  EXPECT_EQ(written.WriteY(), 5 + 2 * (h + 2) + 2 * h + 2);
  placed.DrawText(7, 5, "第一行");
  placed.DrawText(7, 5 + 2 * (h + 2), "三\r\n四");
  EXPECT_EQ(written.Image().pixels, placed.Image().pixels);

  // Clear also puts the write position back at 0, 0.
  written.Clear();
  EXPECT_EQ(written.WriteX(), 0);
  EXPECT_EQ(written.WriteY(), 0);
}

TEST_F(CanvasText, FontChangesAreRememberedExactly) {
  Canvas c(10, 10);
  c.SetFont(Font("微软雅黑", 12));
  const int first = c.TextWidth("标题 ABC");
  c.SetFont(Font("宋体", 30, true));
  const int other = c.TextWidth("标题 ABC");
  c.SetFont(Font("微软雅黑", 12));
  EXPECT_EQ(c.TextWidth("标题 ABC"), first);
  EXPECT_NE(other, first);
  // Measuring 199 sizes pushes earlier fonts out; the 宋体 bold 30 font set afterwards must still
  // measure as it did before.
  for (int size = 1; size < 200; ++size) c.SetFontSize(size), c.TextWidth("x");  // overflows the cache
  c.SetFont(Font("宋体", 30, true));
  EXPECT_EQ(c.TextWidth("标题 ABC"), other);
}

TEST_F(CanvasText, CopiesDrawOnTheirOwn) {
  Canvas a(100, 40, kWhite);
  a.SetFont(Font("微软雅黑", 12));
  a.DrawText(2, 2, "甲");
  // Drawing on the copy leaves the original as it was; a's ink stays left of x 50.
  Canvas b = a;
  b.DrawText(50, 2, "乙");
  EXPECT_NE(a.Image().pixels, b.Image().pixels);
  EXPECT_EQ(InkOf(a).right < 50, true);
  Canvas c;
  c = b;
  EXPECT_EQ(c.Image().pixels, b.Image().pixels);
  // The moved-to board keeps b's drawing and draws more on it.
  Canvas moved = std::move(c);
  moved.DrawText(2, 20, "丙");
  EXPECT_GT(InkOf(moved).count, InkOf(b).count);
}

// A page as the batch draws it: shapes, a gradient and texts in two fonts,
// one turned.
void DrawPage(Canvas& c, int row) {
  // Clearing first keeps each page independent of the page drawn before on the same board.
  c.Clear();
  c.SetPenColour(0x3366CC);
  c.SetBrushColour(0x3366CC);
  c.DrawRoundRect(10, 10, 150, 80, 20, 20);
  c.FillGradient(160, 10, 100, 70, 3, 0xFF0000, 0x00FFFF);
  c.SetFont(Font("微软雅黑", 14, true));
  c.SetTextColour(0x202020);
  c.DrawText(20, 90, "姓名：张三" + std::to_string(row));
  c.SetFont(Font("宋体", 11, false, 900));
  c.DrawText(280, 150, "编号 " + std::to_string(row));
}

TEST_F(CanvasText, BoardsDrawTheSameOnEveryThread) {
  std::vector<Pixels> expected;
  // Reference pages are drawn on this thread, one per row.
  for (int row = 0; row < 8; ++row) {
    Canvas c(320, 160, kWhite);
    DrawPage(c, row);
    expected.push_back(c.Image().pixels);
  }
  // Each worker increments only its own slot, so the counters are not shared between threads.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    // Each of the 4 threads draws 5 rounds of 8 pages, 40 comparisons, on one board it reuses.
    workers.emplace_back([&, t] {
      Canvas c(320, 160, kWhite);
      for (int round = 0; round < 5; ++round) {
        for (int row = 0; row < 8; ++row) {
          DrawPage(c, row);
          if (c.Image().pixels != expected[row]) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tuvexa
