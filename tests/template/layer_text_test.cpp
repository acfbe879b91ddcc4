/*
 * Tests how ReadTextLayer turns the keys of an INI section into a TextLayer and how DrawTextLayer
 * puts that text on a board. Each drawing test writes a whole layer through Drawn, then compares
 * the board pixel for pixel with one drawn directly by Reference or WrappedReference, which always
 * use 微软雅黑 and kRed. InkOtherThan gives a second check on where the ink lies. Graphics are set up
 * once for the suite, before any board is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/canvas/canvas.h"
#include "template/layer_drawing.h"
#include "template/wrapped_text.h"
#include "tests/template/layer_test_util.h"

namespace tuvexa {
namespace {

using test::InkOtherThan;
using test::Keys;
using test::SameImage;
using test::WriteSection;

constexpr Colour kWhite = 0xFFFFFF;
// The layer's default key 文字字体颜色=255 reads as this value, so the reference boards draw in it.
constexpr Colour kRed = 0x0000FF;

class TextLayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitGraphics(); }

  // A text layer as the designer writes it, with some keys replaced.
  Keys LayerKeys(const Keys& changes) const {
    // The defaults are no centring, not bold, at (37, 21), 20 points and no wrapping. A change
    // whose key is not in this list is dropped without notice, not added.
    Keys keys = {{"横向居中", "0"},      {"文字加粗", "0"},           {"文字横坐标", "37"},
                 {"文字纵坐标", "21"},   {"文字内容", "Tuvexa 标题"}, {"文字字体", "微软雅黑"},
                 {"文字字体大小", "20"}, {"文字字体颜色", "255"},     {"文字旋转角度", "0"},
                 {"文字换行字数", "0"},  {"文字换行字号", "0"}};
    for (const auto& [key, value] : changes) {
      for (auto& kv : keys) {
        if (kv.first == key) kv.second = value;
      }
    }
    return keys;
  }

  // Draws section "标题" with the keys through the file form of the rule.
  Canvas Drawn(int width, int height, const Keys& changes) {
    // files_ numbers each call's file, so no drawing shares a file with an earlier one in the same
    // test.
    const std::string file = dir_.file("config-" + std::to_string(++files_) + ".ini");
    WriteSection(file, "标题", LayerKeys(changes));
    Canvas board(width, height, kWhite);
    DrawTextLayer(board, file, "标题");
    return board;
  }

  // The same text drawn straight on a board.
  static Canvas Reference(int width, int height, double size, int x, int y, const std::string& text,
                          int escapement = 0) {
    Canvas board(width, height, kWhite);
    board.SetFont({"微软雅黑", size, false, escapement});
    board.SetTextColour(kRed);
    board.DrawText(x, y, text);
    return board;
  }

  static Canvas WrappedReference(int width, int height, double size, int x, int y, const std::string& text,
                                 int n) {
    Canvas board(width, height, kWhite);
    board.SetFont({"微软雅黑", size, false, 0});
    board.SetTextColour(kRed);
    DrawWrappedText(board, text, n, x, y);
    return board;
  }

  // Only the font's metrics matter, so a 1x1 board is enough to measure on.
  static int WidthAt(double size, const std::string& text) {
    Canvas board(1, 1);
    board.SetFont({"微软雅黑", size, false, 0});
    return board.TextWidth(text);
  }

  test::TempDir dir_;
  int files_ = 0;
};

TEST_F(TextLayerTest, KeysAreReadAsTheRuleReadsThem) {
  struct Case {
    const char* key;
    const char* value;
    TextLayer expected;  // only the field the key fills is compared
  };
  // Starts from a default TextLayer and sets one field. Every field is compared below, so the keys
  // left unwritten must still read as their defaults.
  const auto with = [](auto set) {
    TextLayer t;
    set(t);
    return t;
  };
  // Wrap widths are truncated toward zero and anything below 1 becomes 0. Colours keep only their
  // low 24 bits (0x10000FF gives 0x0000FF), -1 gives 0xFFFFFF and text gives 0. Only exactly "1"
  // turns centring or bold on. Size and angle are truncated, while x keeps its fraction.
  const Case cases[] = {
      {"文字换行字数", "0", with([](TextLayer& t) { t.wrapWidth = 0; })},
      {"文字换行字数", "00", with([](TextLayer& t) { t.wrapWidth = 0; })},
      {"文字换行字数", "abc", with([](TextLayer& t) { t.wrapWidth = 0; })},
      {"文字换行字数", "", with([](TextLayer& t) { t.wrapWidth = 0; })},
      {"文字换行字数", "-3", with([](TextLayer& t) { t.wrapWidth = 0; })},
      {"文字换行字数", "0.9", with([](TextLayer& t) { t.wrapWidth = 0; })},
      {"文字换行字数", "1", with([](TextLayer& t) { t.wrapWidth = 1; })},
      {"文字换行字数", "12.7", with([](TextLayer& t) { t.wrapWidth = 12; })},
      {"文字换行字数", "１０", with([](TextLayer& t) { t.wrapWidth = 10; })},  // full-width digits
      {"文字字体颜色", "255", with([](TextLayer& t) { t.colour = 0x0000FF; })},
      {"文字字体颜色", "-1", with([](TextLayer& t) { t.colour = 0xFFFFFF; })},
      {"文字字体颜色", "16777471", with([](TextLayer& t) { t.colour = 0x0000FF; })},    // 0x10000FF
      {"文字字体颜色", "4278190335", with([](TextLayer& t) { t.colour = 0x0000FF; })},  // 0xFF0000FF
      {"文字字体颜色", "蓝色", with([](TextLayer& t) { t.colour = 0; })},
      {"横向居中", "1", with([](TextLayer& t) { t.centred = true; })},
      {"横向居中", "01", with([](TextLayer& t) { t.centred = false; })},
      {"文字加粗", "1", with([](TextLayer& t) { t.bold = true; })},
      {"文字加粗", "true", with([](TextLayer& t) { t.bold = false; })},
      {"文字字体大小", "20.9", with([](TextLayer& t) { t.fontSize = 20; })},
      {"文字旋转角度", "-900.5", with([](TextLayer& t) { t.angle = -900; })},
      {"文字横坐标", "10.6", with([](TextLayer& t) { t.x = 10.6; })},
  };
  const std::string file = dir_.file("read.ini");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Each case gets its own section of the shared file, so keys written for earlier cases are not
    // read again.
    const std::string section = "层" + std::to_string(++n);
    const TextLayer got = ReadTextLayer(WriteSection(file, section, {{c.key, c.value}}), section);
    EXPECT_EQ(got.wrapWidth, c.expected.wrapWidth);
    EXPECT_EQ(got.colour, c.expected.colour);
    EXPECT_EQ(got.centred, c.expected.centred);
    EXPECT_EQ(got.bold, c.expected.bold);
    EXPECT_EQ(got.fontSize, c.expected.fontSize);
    EXPECT_EQ(got.angle, c.expected.angle);
    EXPECT_DOUBLE_EQ(got.x, c.expected.x);
  }
}

TEST_F(TextLayerTest, TextStandsAtItsPlaceInItsFontAndColour) {
  const Canvas board = Drawn(300, 100, {});
  EXPECT_TRUE(SameImage(board, Reference(300, 100, 20, 37, 21, "Tuvexa 标题")));
  const test::InkBox ink = InkOtherThan(board, kWhite);
  EXPECT_GT(ink.count, 100);
  EXPECT_GE(ink.left, 37);
  // The first glyph's ink may start a few pixels right of x, but no further than 6.
  EXPECT_LT(ink.left, 37 + 6);
  EXPECT_GE(ink.top, 21);
  // The rule leaves the board's font and colour as the layer set them.
  EXPECT_EQ(board.Font().name, "微软雅黑");
  EXPECT_EQ(board.Font().size, 20);
  EXPECT_EQ(board.TextColour(), kRed);
}

TEST_F(TextLayerTest, CentredTextIsPlacedByItsWidthTruncatedTowardZero) {
  const std::string text = "Tuvexa 标题";
  const int w = WidthAt(20, text);
  // 33 pixels to spare give a left edge of 16 (16.5); 33 missing give -16
  // (-16.5 truncated toward zero, not -17).
  for (const int spare : {33, -33}) {
    SCOPED_TRACE(spare);
    const int width = w + spare;
    // Integer division truncates toward zero in C++, so -33 / 2 is -16, matching the rule.
    const int x = spare / 2;  // 16 or -16
    // The stored x of 500 is ignored once the text is centred.
    const Canvas board = Drawn(width, 60, {{"横向居中", "1"}, {"文字横坐标", "500"}});
    EXPECT_TRUE(SameImage(board, Reference(width, 60, 20, x, 21, text)));
    // A board one pixel further left must differ, so -16 cannot pass as -17.
    EXPECT_FALSE(SameImage(board, Reference(width, 60, 20, x - 1, 21, text)));
  }
}

TEST_F(TextLayerTest, WrappedTextIsWrittenInLinesAtTheReducedSize) {
  const std::string text = "第一行文字第二行文字第三行";  // 8 bytes a line: 4, 4, 4, 1 characters
  const Canvas board = Drawn(
      400, 200, {{"文字内容", text}, {"文字换行字数", "8"}, {"文字字体大小", "24"}, {"文字换行字号", "10"}});
  // The wrapped text is drawn at 24 - 10 = 14 points.
  EXPECT_TRUE(SameImage(board, WrappedReference(400, 200, 14, 37, 21, text, 8)));
  const test::InkBox ink = InkOtherThan(board, kWhite);
  Canvas probe(1, 1);
  probe.SetFont({"微软雅黑", 14, false, 0});
  // An ink height of more than three line heights means at least four lines.
  EXPECT_GT(ink.bottom - ink.top, 3 * probe.TextHeight("字"));  // four lines
  // Each line holds four characters (8 bytes of GBK), so it is narrower than five.
  EXPECT_LT(ink.right - ink.left, WidthAt(14, "第一行文字"));
  // Only the writing is smaller: the board's size is the layer's again.
  EXPECT_EQ(board.Font().size, 24);
}

TEST_F(TextLayerTest, ReducedSizeIsAtLeastOnePoint) {
  // 10 - 30 would be -20, which a board draws at 20 points.
  const std::string text = "缩小到最小的文字abc";
  const Canvas board = Drawn(
      400, 100, {{"文字内容", text}, {"文字换行字数", "6"}, {"文字字体大小", "10"}, {"文字换行字号", "30"}});
  // The size 10 - 30 = -20 is raised to 1. The next check shows it is not drawn at 20.
  EXPECT_TRUE(SameImage(board, WrappedReference(400, 100, 1, 37, 21, text, 6)));
  EXPECT_FALSE(SameImage(board, WrappedReference(400, 100, 20, 37, 21, text, 6)));
  EXPECT_EQ(board.Font().size, 10);
}

TEST_F(TextLayerTest, CentredWrappedTextTakesTheWholeTextWidthAtTheReducedSize) {
  const std::string text = "居中换行的一段文字，用缩小的字号量宽度";
  // Centring measures the whole text at the reduced 18 - 6 = 12 points, not the widest line. The
  // left edge is (600 - width) / 2.
  const int x = (600 - WidthAt(12, text)) / 2;
  const Canvas board = Drawn(600, 200,
                             {{"文字内容", text},
                              {"横向居中", "1"},
                              {"文字换行字数", "10"},
                              {"文字字体大小", "18"},
                              {"文字换行字号", "6"}});
  EXPECT_TRUE(SameImage(board, WrappedReference(600, 200, 12, x, 21, text, 10)));
}

TEST_F(TextLayerTest, AWrapWidthBelowOneWritesOneLineAtTheFullSize) {
  const std::string text = "一行写完的文字abc";
  // Each of these reads as a wrap width of 0. The text is then drawn on one line at 20 points, and
  // the reduction of 10 is not applied.
  for (const char* wrap : {"0", "00", "abc", "", "-3", "0.5"}) {
    SCOPED_TRACE(wrap);
    const Canvas board = Drawn(400, 80, {{"文字内容", text}, {"文字换行字数", wrap}, {"文字换行字号", "10"}});
    EXPECT_TRUE(SameImage(board, Reference(400, 80, 20, 37, 21, text)));
  }
}

TEST_F(TextLayerTest, WrapWidthOneGivesOneCharacterALine) {
  // One byte is less than one character, yet each line still takes one character. With no
  // reduction given, the lines stay at 20 points.
  const Canvas board = Drawn(200, 300, {{"文字内容", "一二三"}, {"文字换行字数", "1"}});
  Canvas expected(200, 300, kWhite);
  expected.SetFont({"微软雅黑", 20, false, 0});
  expected.SetTextColour(kRed);
  expected.SetWritePosition(37, 21);
  for (const char* line : {"一", "二", "三"}) expected.WriteLine(line);
  EXPECT_TRUE(SameImage(board, expected));
}

TEST_F(TextLayerTest, AngleTurnsTheTextCounterClockwise) {
  const std::string text = "竖着写的文字";
  // The angle is in tenths of a degree, so 900 turns the text by 90 degrees.
  const Canvas board = Drawn(100, 300, {{"文字内容", text}, {"文字旋转角度", "900"}, {"文字纵坐标", "250"}});
  EXPECT_TRUE(SameImage(board, Reference(100, 300, 20, 37, 250, text, 900)));
  const test::InkBox ink = InkOtherThan(board, kWhite);
  // Turned text is much taller than it is wide.
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 250);  // turned upwards about the top-left
}

TEST_F(TextLayerTest, RowContentTakesThePlaceOfTheStoredText) {
  const std::string file = dir_.file("row.ini");
  const TextLayer layer =
      ReadTextLayer(WriteSection(file, "姓名", LayerKeys({{"文字内容", "张三"}})), "姓名");
  Canvas board(300, 80, kWhite);
  // The row content given here replaces the stored 张三. Without it, below, the stored text is
  // drawn.
  DrawTextLayer(board, layer, "李四");
  EXPECT_TRUE(SameImage(board, Reference(300, 80, 20, 37, 21, "李四")));
  Canvas stored(300, 80, kWhite);
  DrawTextLayer(stored, layer);
  EXPECT_TRUE(SameImage(stored, Reference(300, 80, 20, 37, 21, "张三")));
}

TEST_F(TextLayerTest, ASectionWithoutTextKeysShowsNothing) {
  const std::string file = dir_.file("shape.ini");
  WriteSection(file, "形状1", {{"形状", "矩形"}, {"形状宽度", "50"}});
  // A section without text keys, a missing section and a missing file each draw nothing.
  for (const auto& [path, section] :
       {std::pair{file, "形状1"}, std::pair{file, "没有的节"}, std::pair{dir_.file("missing.ini"), "标题"}}) {
    Canvas board(100, 50, kWhite);
    DrawTextLayer(board, path, section);
    EXPECT_EQ(InkOtherThan(board, kWhite).count, 0) << section;
    // The board keeps its default empty font, so the rule changed no font when it had nothing to
    // draw.
    EXPECT_EQ(board.Font().name, "");
    EXPECT_EQ(board.Font().size, 0);
  }
}

}  // namespace
}  // namespace tuvexa
