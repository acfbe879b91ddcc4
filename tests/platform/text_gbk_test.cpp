#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Encodings checked with iconv -t CP936 and -t GB18030.
TEST(Gbk, EncodesCodePage936AndFallsBackToGb18030) {
  struct Case {
    const char* utf8;
    const char* gbk;
  };
  const Case cases[] = {
      {"abc", "616263"},
      {"中文", "D6D0CEC4"},
      {"€", "80"},         // code page 936 has the euro sign at 0x80
      {"１", "A3B1"},      // full-width digit
      {"乗", "815C"},      // second byte is "\"
      {"乚", "815D"},      // second byte is "]"
      {"𠀀", "95328236"},  // not in code page 936: GB18030 four-byte form
      {"•", "8136A631"},   // not in code page 936: four-byte form
      {"ḿ", "A8BC"},       // not in code page 936: GB18030 two-byte form
      {"a𠀀b",
       "6195328236"
       "62"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string gbk = ToGbk(c.utf8);
    EXPECT_EQ(Hex(gbk), c.gbk);
    EXPECT_EQ(FromGbk(gbk), c.utf8);
  }
}

TEST(Gbk, ReadsGb18030FormsOfCharactersCodePage936Has) {
  EXPECT_EQ(FromGbk("\xA2\xE3"), "€");  // GB18030's euro sign
}

TEST(Gbk, InvalidBytesBecomeReplacementCharactersAndNothingAfterIsLost) {
  struct Case {
    std::string gbk;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xFF", "\xEF\xBF\xBD"},
      {"a\x81", "a\xEF\xBF\xBD"},      // a lead byte at the end
      {"\x81\nx", "\xEF\xBF\xBD\nx"},  // a lead byte before a line end
      {"\x81\x30\x0D\x0A",
       "\xEF\xBF\xBD"
       "0\r\n"},  // a broken four-byte form
      {"\xD6\xD0\xFF\xD6\xD0", "中\xEF\xBF\xBD中"},
      {std::string("\x81\x00z", 3), std::string("\xEF\xBF\xBD\0z", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.gbk));
    EXPECT_EQ(FromGbk(c.gbk), c.utf8);
  }
}

TEST(Gbk, InvalidUtf8IsWrittenAsQuestionMarks) {
  EXPECT_EQ(ToGbk("a\xFF"
                  "b"),
            "a?b");
  EXPECT_EQ(ToGbk("\xE4\xB8"), "??");       // a character cut short
  EXPECT_EQ(ToGbk("\xED\xA0\x80"), "???");  // a UTF-16 surrogate is no character
}

TEST(Gbk, ReadsFilesWrittenByIconv) {
  const std::string cp936 = FromGbk(*TryReadFileText(test::DataPath("ini/cp936.ini")));
  EXPECT_NE(cp936.find("[乚乕]\r\n键=值]乕\r\n"), std::string::npos);
  EXPECT_NE(cp936.find("欧元=€5"), std::string::npos);
  EXPECT_NE(cp936.find("图片路径=C:\\图片\\乗乚.jpg"), std::string::npos);
  const std::string gb18030 = FromGbk(*TryReadFileText(test::DataPath("ini/gb18030.ini")));
  EXPECT_EQ(gb18030, "[后页图片]\r\n图片路径=𠀀ḿ•€.png\r\n[𠀀]\r\n名称=ḿ\r\n");
}

// Whatever the bytes, reading keeps every line end and gives a text that
// writes and reads back unchanged.
TEST(Gbk, AnyBytesReadToATextThatRoundTrips) {
  const char pool[] = {'\x81', '\xA1', '\xD6', '\xFE', '\xFF', '\x80', '\x30', '\x39',
                       '\x40', '\x5C', '\x7F', '\n',   '\r',   'a',    '[',    '\0'};
  uint32_t state = 12345;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += pool[(state >> 16) % sizeof pool];
  }
  const std::string text = FromGbk(bytes);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\n'));
  EXPECT_EQ(FromGbk(ToGbk(text)), text);
}

TEST(Gbk, LongTextsRoundTrip) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "中文abc𠀀€\r\n";
  EXPECT_EQ(FromGbk(ToGbk(text)), text);
}

TEST(GbkWidth, CountsOneForAsciiAndTwoForEveryOtherCharacter) {
  EXPECT_EQ(GbkWidth(""), 0u);
  EXPECT_EQ(GbkWidth("ab"), 2u);
  EXPECT_EQ(GbkWidth("中a"), 3u);
  EXPECT_EQ(GbkWidth("𠀀"), 2u);
  EXPECT_EQ(GbkWidth("€"), 2u);
  EXPECT_EQ(GbkWidth("a\xFF"), 3u);
}

TEST(GbkWidth, CutNeverSplitsACharacter) {
  EXPECT_EQ(CutToGbkWidth("中文", 3), "中");
  EXPECT_EQ(CutToGbkWidth("中文", 4), "中文");
  EXPECT_EQ(CutToGbkWidth("a中", 2), "a");
  EXPECT_EQ(CutToGbkWidth("𠀀x", 2), "𠀀");
  EXPECT_EQ(CutToGbkWidth("abc", 0), "");
}

}  // namespace
}  // namespace tuvexa
