/*
 * Checks the byte-oriented text helpers. Search positions are 1-based byte offsets, with -1
 * meaning not found. Case folding covers ASCII letters only, and blanks are the ASCII space and
 * the full-width space. The file also covers piece extraction, replacement and RGB packing, and
 * two ways of splitting a byte span on a separator. Split turns a std::string into the span
 * SplitBytes takes and copies each piece back into a string, so the piece lists can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"

namespace tuvexa {
namespace {

// A match may begin at the start position itself: "bc" from 5 is found at 5. A start below 1
// searches from byte 1, and a start past the end finds nothing. Each Chinese character here takes
// three bytes, so the second "文" begins at byte 10.
TEST(FindText, FindsTheFirstOccurrenceFromAStartPosition) {
  struct Case {
    const char* text;
    const char* sought;
    int start;
    bool ignoreCase;
    int position;
  };
  const Case cases[] = {
      {"abcabc", "bc", 1, false, 2},    {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 5, false, 5},    {"abcabc", "bc", 6, false, -1},
      {"abcabc", "bc", 0, false, 2},  // below 1 searches from 1
      {"abcabc", "bc", -7, false, 2},   {"abcabc", "bc", 100, false, -1},
      {"abcabc", "", 1, false, -1},  // an empty text is never found
      {"", "a", 1, false, -1},          {"ab", "abc", 1, false, -1},
      {"xABCx", "abc", 1, false, -1},   {"xABCx", "abc", 1, true, 2},
      {"xAbCx", "aBc", 1, true, 2},     {"中文中文", "文", 1, false, 4},  // positions count bytes
      {"中文中文", "文", 5, false, 10}, {"中文Ａ", "ａ", 1, true, -1},    // only ASCII letters fold
      {"a,b,c", ",", 3, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.sought + " / " + std::to_string(c.start));
    EXPECT_EQ(FindText(c.text, c.sought, c.start, c.ignoreCase), c.position);
  }
}

// Matches are only accepted on whole UTF-8 characters. In "文中", the bytes of "中" are found at 4,
// the first byte after the three bytes of "文".
TEST(FindText, NeverMatchesInsideACharacter) {
  // "乗" is 0x81 0x5C in GBK: its second byte is "\". In memory texts are
  // UTF-8, where no ASCII byte occurs inside a character.
  EXPECT_EQ(FindText("乗", "\\"), -1);
  EXPECT_EQ(FindTextReverse("乗", "\\"), -1);
  // "中" is E4 B8 AD; "\xB8\xAD" would only match inside it.
  EXPECT_EQ(FindText("文中", "中"), 4);
}

// With a start position, only bytes 1 to start-1 are searched, and the whole match must fit there.
// From 6, the "bc" at 5 would end at byte 6, so the search falls back to 2. From 3, only "ab"
// remains, so the result is -1. "\r\n\r\n" from 3 finds the pair in bytes 1..2.
TEST(FindTextReverse, FindsTheLastOccurrenceWithinTheBytesBeforeStart) {
  struct Case {
    const char* text;
    const char* sought;
    int start;
    bool ignoreCase;
    int position;
  };
  const Case cases[] = {
      {"abcabc", "bc", kWholeText, false, 5},
      {"abcabc", "bc", 7, false, 5},  // within bytes 1..6
      {"abcabc", "bc", 6, false, 2},  // within 1..5: "bc" at 5 ends at 6
      {"abcabc", "bc", 4, false, 2},
      {"abcabc", "bc", 3, false, -1},
      {"abcabc", "bc", 1, false, -1},
      {"abcabc", "bc", 0, false, -1},
      {"abcabc", "bc", -3, false, -1},
      {"abcabc", "", kWholeText, false, -1},
      {"a.b.c", ".", kWholeText, false, 4},
      {"xABCxabc", "abc", kWholeText, true, 6},
      {"xABCxabc", "abc", 8, true, 2},
      {"ABC", "abc", kWholeText, false, -1},
      {"中文中文", "中", kWholeText, false, 7},
      {"\r\n\r\n", "\r\n", 3, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.sought + " / " + std::to_string(c.start));
    EXPECT_EQ(FindTextReverse(c.text, c.sought, c.start, c.ignoreCase), c.position);
  }
}

// Counts are in bytes, and a zero or negative count gives an empty text. TextLength("中a") is 3 + 1
// = 4.
TEST(TextPieces, LeftRightAndLength) {
  EXPECT_EQ(TextLeft("abcdef", 2), "ab");
  EXPECT_EQ(TextLeft("abc", 10), "abc");
  EXPECT_EQ(TextLeft("abc", 0), "");
  EXPECT_EQ(TextLeft("abc", -1), "");
  EXPECT_EQ(TextRight("abcdef", 2), "ef");
  EXPECT_EQ(TextRight("abc", 10), "abc");
  EXPECT_EQ(TextRight("abc", -2), "");
  EXPECT_EQ(TextLength("中a"), 4);
  EXPECT_EQ(TextLength(""), 0);
}

// Only the ASCII space and the full-width space are trimmed or removed, so tabs stay. An
// incomplete multi-byte sequence is not blank.
TEST(TextPieces, BlanksAreAsciiAndFullWidthSpaces) {
  EXPECT_EQ(TrimBothEnds("  a b  "), "a b");
  EXPECT_EQ(TrimBothEnds("　 中 文　 "), "中 文");
  EXPECT_EQ(TrimBothEnds("   "), "");
  EXPECT_EQ(TrimBothEnds("\tx\t"), "\tx\t");
  EXPECT_EQ(TrimBothEnds(""), "");
  EXPECT_EQ(RemoveAllSpaces(" a　b c "), "abc");
  EXPECT_EQ(RemoveAllSpaces("　 　"), "");
  EXPECT_EQ(RemoveAllSpaces("中文"), "中文");
  for (const char* blank : {"", " ", "　", " 　 "}) EXPECT_TRUE(IsBlank(blank)) << blank;
  for (const char* text : {"a", " a ", "\t", "　中", "\xE3\x80"}) EXPECT_FALSE(IsBlank(text)) << text;
}

// Replacement runs left to right without overlap: "aaa" loses its first "aa" to "b", and the last
// "a" stays. An empty search text leaves the input unchanged.
TEST(TextPieces, ReplaceEveryOccurrence) {
  EXPECT_EQ(ReplaceText("a#引号b#引号", "#引号", "\""), "a\"b\"");
  EXPECT_EQ(ReplaceText("aaa", "aa", "b"), "ba");  // left to right, not overlapping
  EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceText("abc", "B", "x"), "abc");  // case counts
  EXPECT_EQ(ReplaceText("x[后页图片]y", "[后页图片]", ""), "xy");
}

// Full-width letters keep their case in both lowering and comparison. Equal length is also
// required, so a trailing space makes the texts differ.
TEST(TextPieces, LowerCaseAndCaseFreeEquality) {
  EXPECT_EQ(ToLowerCase("AbC中ＤE"), "abc中Ｄe");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("TOM", "tom"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("tom", "tom "));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Ａ", "ａ"));
}

// Red goes in the low byte and blue in the high byte. (40, 40, 40) packs to 0x282828 = 2631720.
// Each component keeps only its low eight bits, so 257 becomes 1.
TEST(RgbColour, PacksBlueGreenRed) {
  EXPECT_EQ(RgbColour(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(RgbColour(0, 255, 0), 0x00FF00u);
  EXPECT_EQ(RgbColour(0, 0, 255), 0xFF0000u);
  EXPECT_EQ(RgbColour(40, 40, 40), 2631720u);
  EXPECT_EQ(RgbColour(256 + 1, 2, 3), 0x030201u);
}

std::vector<std::string> Split(const std::string& bytes, const std::string& separator) {
  std::vector<std::string> out;
  const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  for (const auto& piece : SplitBytes(span, separator)) out.emplace_back(piece.begin(), piece.end());
  return out;
}

// Empty pieces count at the start and between adjacent separators, but the empty piece after a
// final separator is dropped: "wokdwokdwokd" gives three empty pieces, not four. Empty input gives
// no pieces, and an empty separator gives the whole input. In "wowokdx" a partial separator does
// not hide the real one that follows. A NUL separator works because the strings carry explicit
// lengths.
TEST(SplitBytes, EmptyPiecesCountExceptAfterTheLastSeparator) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("", "wokd"), V{});
  EXPECT_EQ(Split("abc", "wokd"), V{"abc"});
  EXPECT_EQ(Split("wokd", "wokd"), V{""});
  EXPECT_EQ(Split("wokdAwokd", "wokd"), (V{"", "A"}));
  EXPECT_EQ(Split("wokdAwokdBwokdwokdCwokd", "wokd"), (V{"", "A", "B", "", "C"}));
  EXPECT_EQ(Split("wokdwokdwokd", "wokd"), (V{"", "", ""}));
  EXPECT_EQ(Split("wokdAwokdB", "wokd"), (V{"", "A", "B"}));
  EXPECT_EQ(Split("wowokdx", "wokd"), (V{"wo", "x"}));
  EXPECT_EQ(Split("abc", ""), V{"abc"});
  EXPECT_EQ(Split(std::string("a\0b\0", 4), std::string("\0", 1)), (V{"a", "b"}));
}

// SplitBytesInPlace takes a piece limit and fails with no value when the bytes hold more pieces
// than that. For every limit from 0 to one past the real count, this checks failure below the
// count and the same pieces as SplitBytes from the count on.
TEST(SplitBytes, InPlaceGivesTheSamePiecesUpToTheirLimit) {
  for (const std::string bytes : {"", "abc", "wokd", "wokdAwokdBwokdwokdCwokd", "wowokdx", "wokdwokdwokd"}) {
    SCOPED_TRACE(bytes);
    const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::vector<std::string> expected = Split(bytes, "wokd");
    for (size_t max = 0; max <= expected.size() + 1; ++max) {
      const auto pieces = SplitBytesInPlace(span, "wokd", max);
      if (max < expected.size()) {
        EXPECT_FALSE(pieces.has_value()) << max;
        continue;
      }
      ASSERT_TRUE(pieces.has_value()) << max;
      std::vector<std::string> got;
      for (const auto& piece : *pieces) got.emplace_back(piece.begin(), piece.end());
      EXPECT_EQ(got, expected);
    }
  }
}

}  // namespace
}  // namespace tuvexa
