/*
 * Tests that WrapTextLines splits text into lines by GBK byte width, counting one byte for ASCII
 * and two for any longer UTF-8 sequence. It also tests that DrawWrappedText draws those lines down
 * a canvas h + 2 pixels apart and leaves its write position under the last line.
 */
#include "template/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuvexa {
namespace {

using Lines = std::vector<std::string>;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct WrapCase {
  const char* what;
  std::string text;
  int width;
  Lines expected;
};

TEST(WrapTextLines, SplitsByGbkBytes) {
  const std::string abc25 = "abcdefghijklmnopqrstuvwxy";
  const std::string han12 = Repeat("汉", 12);
  // A part of at most N bytes stays one line. A longer part is cut into lines that stop once they
  // reach N - 1 bytes, and a character is never split: 25 letters at N 10 give 9, 9, 7, and twelve
  // 汉 at N 9 give 8-byte lines. CR LF, LF or CR also break lines. An N of 0 or less returns the
  // whole text unbroken.
  const WrapCase cases[] = {
      {"25 single-byte, N 10: 9, 9, 7", abc25, 10, {"abcdefghi", "jklmnopqr", "stuvwxy"}},
      {"12 double-byte, N 10: 5, 5, 2", han12, 10, {Repeat("汉", 5), Repeat("汉", 5), Repeat("汉", 2)}},
      {"12 double-byte, N 9: 4, 4, 4", han12, 9, {Repeat("汉", 4), Repeat("汉", 4), Repeat("汉", 4)}},
      {"exactly N single-byte: one line", "abcdefghij", 10, {"abcdefghij"}},
      {"exactly N double-byte: one line", Repeat("汉", 5), 10, {Repeat("汉", 5)}},
      {"two single then double, N 4", "ab汉字文", 4, {"ab汉", "字文"}},
      {"double-byte never split at N", "a汉字", 3, {"a汉", "字"}},
      {"mixed", "第1行abc第2行", 6, {"第1行", "abc第", "2行"}},
      {"CR LF at byte 3", "ab\r\ncdefghijkl", 5, {"ab", "cdef", "ghij", "kl"}},
      {"lone LF", "ab\ncdefgh", 5, {"ab", "cdef", "gh"}},
      {"lone CR", "ab\rcdefgh", 5, {"ab", "cdef", "gh"}},
      {"break right after a full line", "abcd\r\nefghij", 5, {"abcd", "efgh", "ij"}},
      {"two breaks give an empty line", "ab\r\n\r\ncdefgh", 5, {"ab", "", "cdef", "gh"}},
      {"breaks in the last part", "a\r\nb\nc", 10, {"a", "b", "c"}},
      {"N 0: whole text", abc25 + "\r\n汉", 0, {abc25 + "\r\n汉"}},
      {"N below 0: whole text", abc25, -3, {abc25}},
      {"N 1: one character a line", "ab汉", 1, {"a", "b", "汉"}},
      {"N 1 with a break", "a\r\nbc", 1, {"a", "b", "c"}},
      {"N 2", "汉字ab", 2, {"汉", "字", "ab"}},
      {"empty text", "", 5, {""}},
      {"four-byte character is one double-byte character",
       "\xF0\x9F\x98\x80"
       "abc",
       3,
       {"\xF0\x9F\x98\x80", "abc"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(WrapTextLines(c.text, c.width), c.expected) << c.what;
}

TEST(WrapTextLines, BrokenUtf8NeverReadsPastTheEnd) {
  // Cut-off and stray bytes count as characters of their own; the sanitizer
  // build catches any read past the text.
  const std::string cut = "abcd\xE6\xB1";  // "汉" without its last byte
  const std::string copy(cut.begin(), cut.end());
  const Lines lines = WrapTextLines(copy, 3);
  std::string joined;
  for (const std::string& l : lines) joined += l;
  EXPECT_EQ(joined, cut);
  EXPECT_EQ(WrapTextLines("\x80\x80\x80", 2), (Lines{"\x80", "\x80", "\x80"}));
  // At N 1 the trailing CR still leaves an empty final line.
  EXPECT_EQ(WrapTextLines("ab\r", 1), (Lines{"a", "b", ""}));
}

TEST(WrapTextLines, LongTextEnds) {
  const std::string text = Repeat("长文本 with words\r\n", 2000);
  for (int width : {1, 2, 3, 7, 80}) {
    const Lines lines = WrapTextLines(text, width);
    std::string joined;
    for (const std::string& l : lines) {
      joined += l;
      EXPECT_FALSE(l.find('\r') != std::string::npos || l.find('\n') != std::string::npos);
    }
    // Each of the 2000 CR LF pairs is dropped and no other byte is lost, at every width tried.
    EXPECT_EQ(joined.size(), text.size() - 2 * 2000) << width;
  }
}

class DrawWrappedTextTest : public ::testing::Test {
 protected:
  // InitGraphics runs once, before the first test of the suite builds a canvas.
  static void SetUpTestSuite() { InitGraphics(); }
};

TEST_F(DrawWrappedTextTest, WritesEachLineBelowTheLast) {
  Canvas wrapped(300, 200, 0xFFFFFF), byHand(300, 200, 0xFFFFFF);
  // Both canvases get the same 12-point font, so h and the glyphs match between them.
  for (Canvas* c : {&wrapped, &byHand}) {
    CanvasFont f;
    f.name = "微软雅黑";
    f.size = 12;
    c->SetFont(f);
  }
  const int h = wrapped.TextHeight("x");
  // The 25-byte text at width 10 gives 这是一段需 and 要换行的文 at 10 bytes each, then the 5-byte rest
  // 字abc: three lines, so WriteY ends at 30 + 3(h + 2).
  DrawWrappedText(wrapped, "这是一段需要换行的文字abc", 10, 12, 30);
  EXPECT_EQ(wrapped.WriteX(), 12);
  EXPECT_EQ(wrapped.WriteY(), 30 + 3 * (h + 2));
  byHand.DrawText(12, 30, "这是一段需");
  byHand.DrawText(12, 30 + h + 2, "要换行的文");
  byHand.DrawText(12, 30 + 2 * (h + 2), "字abc");
  EXPECT_EQ(wrapped.Image().pixels, byHand.Image().pixels);
}

TEST_F(DrawWrappedTextTest, WidthZeroWritesOneLineAndBreaksOnlyAtLineEnds) {
  Canvas wrapped(300, 100, 0xFFFFFF), drawn(300, 100, 0xFFFFFF);
  const int h = wrapped.TextHeight("x");
  DrawWrappedText(wrapped, "一行 one line\r\n二", 0, 5, 5);
  EXPECT_EQ(wrapped.WriteY(), 5 + 2 * h + 2);
  // The pixels match a single DrawText of the whole string, so the break at CR LF comes from
  // DrawText itself. WriteY moves down two line heights plus one 2-pixel gap.
  drawn.DrawText(5, 5, "一行 one line\r\n二");
  EXPECT_EQ(wrapped.Image().pixels, drawn.Image().pixels);
}

}  // namespace
}  // namespace tuvexa
