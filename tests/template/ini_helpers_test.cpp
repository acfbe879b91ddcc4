/*
 * Tests the byte-level text helpers (text after, before and between markers, with start positions
 * and optional ASCII case folding) and the INI file helpers that list section headers, delete one
 * key's line and delete a section. Each file test writes its starting text as GBK with WriteGbk,
 * runs one helper, and compares the whole file read back through Text with the expected text. The
 * failure tests wrap a call in test::FileSizeLimit so the rewrite cannot be stored, then check
 * that the file's bytes are unchanged. The last test deletes a layer the way the designer does,
 * each key and then the header, and checks that the surrounding sections survive byte for byte.
 */
#include "template/ini_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/working_template.h"
#include "tests/support/test_support.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

// The file's bytes (GBK) read as UTF-8; "" when missing.
std::string Text(const std::string& path) { return FromGbk(TryReadFileText(path).value_or("")); }
// Cases are written as UTF-8 literals but converted to GBK here, so the helpers always see GBK
// bytes, where a Chinese character's second byte can equal '\\' or ']'.
void WriteGbk(const std::string& path, const std::string& utf8) { test::WriteAll(path, ToGbk(utf8)); }

// Together the cases fix the start rules, counting positions from 1. With 0, after-text uses the
// last marker and before-text the first. A positive s searches after-text within bytes 1..len−s
// and before-text from position s. A negative −n swaps them: after-text from position n,
// before-text within 1..len−n. Traced on "a.b.c" with −3: the first '.' from position 3 is at 4,
// giving "c", and the last '.' in 1..2 is at 2, giving "a". A missing marker or an out-of-range
// start yields "".
TEST(MarkerTexts, AfterAndBefore) {
  struct Case {
    const char* text;
    const char* marker;
    int start;
    const char* after;
    const char* before;
  };
  const Case cases[] = {
      {"a.b.jpg", ".", 0, "jpg", "a"},  // after the last, before the first
      {"a.b.jpg", "/", 0, "", ""},      // absent
      {"name.", ".", 0, "", "name"},    // the marker ends the text
      {".jpg", ".", 0, "jpg", ""},
      {"", ".", 0, "", ""},
      {"D:\\模板\\客户.xls", "\\", 0, "客户.xls", "D:"},
      {"乗乚.jpg", "\\", 0, "", ""},  // 乗 ends in 0x5C in GBK
      {"a.b.c", ".", 1, "c", "a"},    // after: within bytes 1..4; before: from position 1
      {"a.b.c", ".", 2, "b.c", "a"},  // after: within bytes 1..3
      {"a.b.c", ".", 4, "", "a.b"},   // after: within 1..1; before: from position 4
      {"a.b.c", ".", 5, "", ""},
      {"a.b.c", ".", 9, "", ""},
      {"a.b.c", ".", -1, "b.c", "a.b"},  // after: first from 1; before: the last
      {"a.b.c", ".", -3, "c", "a"},      // after: first from 3; before: within 1..2
      {"a.b.c", ".", -4, "c", ""},       // before: within 1..1
      {"a.b.c", ".", -5, "", ""},        // before: within 1..0
  };
  for (const Case& c : cases) {
    // The cases have no names, so the trace labels a failure with its text, marker and start.
    SCOPED_TRACE(std::string(c.text) + " / " + c.marker + " / " + std::to_string(c.start));
    EXPECT_EQ(GetTextAfterMarker(c.text, c.marker, c.start), c.after);
    EXPECT_EQ(GetTextBeforeMarker(c.text, c.marker, c.start), c.before);
  }
}

// Starting at the last backslash's position makes the before-search find that backslash first, so
// the earlier backslash and the dot in "名单.v2" stay inside the result.
TEST(MarkerTexts, BeforeFromThePositionOfTheLastBackslashGivesTheFolder) {
  const std::string path = "D:\\名单.v2\\客户.xls";
  EXPECT_EQ(GetTextBeforeMarker(path, "\\", FindTextReverse(path, "\\")), "D:\\名单.v2");
}

// Only a true fourth argument folds case; by default ".jpg" does not match ".JPG" and the
// after-text is "".
TEST(MarkerTexts, IgnoreCaseFoldsAsciiLetters) {
  EXPECT_EQ(GetTextAfterMarker("x.JPG.y", ".jpg", 0, true), ".y");
  EXPECT_EQ(GetTextAfterMarker("x.JPG.y", ".jpg"), "");
  EXPECT_EQ(GetTextBeforeMarker("x.JPG.y", ".jpg", 0, true), "x");
}

// The cases show that "#引号" inside a marker stands for a double quote, and that the result is ""
// when the start marker is missing, when no end marker follows it, or when the two markers touch.
// A start position of 3 skips "[a]", and a true fifth argument folds ASCII case in both markers.
TEST(MarkerTexts, Between) {
  EXPECT_EQ(GetTextBetween("say \"hi\" now", "#引号", "#引号"), "hi");
  EXPECT_EQ(GetTextBetween("k=\"v\"", "=#引号", "#引号"), "v");
  EXPECT_EQ(GetTextBetween("姓名1,电话2,二维码13,", "电话", ","), "2");
  EXPECT_EQ(GetTextBetween("姓名1,电话2,", "二维码", ","), "");
  EXPECT_EQ(GetTextBetween("姓名1", "姓名", ","), "");
  EXPECT_EQ(GetTextBetween("ab,,", "b", ","), "");        // markers next to each other
  EXPECT_EQ(GetTextBetween("[a][b]", "[", "]", 3), "b");  // from a start position
  EXPECT_EQ(GetTextBetween("<A>x</a>", "<a>", "</A>", 0, true), "x");
}

// A missing file leaves the vector as it was, while an existing file replaces its contents (see
// "old" below).
TEST(ListIniSections, MissingFileLeavesTheList) {
  test::TempDir dir;
  std::vector<std::string> sections = {"kept"};
  ListIniSections(dir.file("missing.ini"), sections);
  EXPECT_EQ(sections, std::vector<std::string>{"kept"});
}

TEST(ListIniSections, ListsHeaderLinesInFileOrder) {
  struct Case {
    const char* name;
    std::string utf8;
    std::vector<std::string> sections;
  };
  // A header is a line whose first byte is '['. Its name runs to the first ']', text after that is
  // ignored, a line with no ']' is not a header, and duplicates are listed each time. A GBK second
  // byte equal to ']' does not end the name.
  const Case cases[] = {
      {"no section", "k=v\r\n", {}},
      {"empty file", "", {}},
      {"a | stays in the name", "[a|b]\r\n[c]\r\n", {"a|b", "c"}},
      {"a header-looking value is none", "[姓名]\r\n文字内容=[电话]\r\n[二维码1]\r\n", {"姓名", "二维码1"}},
      {"only the first byte starts a header", " [x]\r\n[y] z\r\n[w\r\n", {"y"}},
      {"to the first ]", "[a]b]\r\n", {"a"}},
      {"repeated names are listed again", "[配置]\r\n[a]\r\n[配置]", {"配置", "a", "配置"}},
      {"GBK second bytes equal to ] (乚)", "[乚乕]\r\n", {"乚乕"}},
  };
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGbk(path, c.utf8);
    std::vector<std::string> sections = {"old"};
    ListIniSections(path, sections);
    EXPECT_EQ(sections, c.sections);
    // IniDocument must list the same sections for every case, so both parsers agree on what a
    // header is.
    EXPECT_EQ(IniDocument::Load(path).Sections(), c.sections);
  }
}

// Shared by the DeleteIniKey and DeleteIniSection tables; the section tables leave key as "".
struct FileEdit {
  const char* name;
  std::string before;
  const char* section;
  const char* key;  // DeleteIniKey only
  std::string after;
};

TEST(DeleteIniKey, RemovesOnlyTheKeysOwnLine) {
  // Section and key names match without regard to ASCII case, and blanks around the key are
  // ignored. Only the line inside the named section goes, and the remaining lines keep their own
  // line ends (LF alone stays LF). A missing key changes nothing, but a missing section is
  // appended as an empty header.
  const FileEdit cases[] = {
      {"the middle of three keys", "[s]\r\na=1\r\nb=2\r\nc=3\r\n[t]\r\nx=1\r\n", "s", "b",
       "[s]\r\na=1\r\nc=3\r\n[t]\r\nx=1\r\n"},
      {"the first key after the header", "[s]\r\na=1\r\nb=2\r\n", "s", "a", "[s]\r\nb=2\r\n"},
      {"the same key in an earlier section stays", "[r]\r\nb=0\r\n[s]\r\nb=2\r\n", "S", "B",
       "[r]\r\nb=0\r\n[s]\r\n"},
      {"the marker text in another value stays",
       std::string("[r]\r\nv=") + std::string(DeletedKeyMarker) + "\r\n[s]\r\nb=2\r\nc=3\r\n", "s", "b",
       std::string("[r]\r\nv=") + std::string(DeletedKeyMarker) + "\r\n[s]\r\nc=3\r\n"},
      {"a line before it ending in LF alone", "[s]\na=1\nb=2\nc=3\n", "s", "b", "[s]\na=1\nc=3\n"},
      {"a last line without a line end leaves no stray CR", "[s]\r\na=1\r\nb=2", "s", "b", "[s]\r\na=1\r\n"},
      {"a key line with blanks and other case", "[s]\r\n  Key = v \r\nz=1\r\n", "s", "KEY", "[s]\r\nz=1\r\n"},
      {"a missing key leaves the file", "[s]\r\na=1\r\n", "s", "zz", "[s]\r\na=1\r\n"},
      {"a missing section is created empty first", "[s]\r\na=1\r\n", "t", "a", "[s]\r\na=1\r\n[t]\r\n"},
      {"Chinese names", "[姓名]\r\n横向居中=1\r\n文字内容=张三\r\n", "姓名", "横向居中",
       "[姓名]\r\n文字内容=张三\r\n"},
  };
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  for (const FileEdit& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGbk(path, c.before);
    // Every case returns true, including a missing key or section.
    EXPECT_TRUE(DeleteIniKey(path, c.section, c.key));
    EXPECT_EQ(Text(path), c.after);
  }
}

// Unlike a missing section in an existing file, a missing file is not created.
TEST(DeleteIniKey, MissingFileStaysMissing) {
  test::TempDir dir;
  EXPECT_TRUE(DeleteIniKey(dir.file("config.ini"), "s", "k"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("config.ini")));
}

TEST(DeleteIniKey, LeavesTheFileWhenItCannotBeWritten) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string before = "[s]\r\na=1\r\nb=2\r\n";
  WriteGbk(path, before);
  {
    // Within this scope the file may hold at most 4 bytes, so the rewrite fails; the call returns
    // false and the old bytes remain.
    test::FileSizeLimit limit(4);
    EXPECT_FALSE(DeleteIniKey(path, "s", "a"));
  }
  EXPECT_EQ(Text(path), before);
  // A key containing a line break is refused with false before anything is written.
  EXPECT_FALSE(DeleteIniKey(path, "s", "a\r\nb"));
  EXPECT_EQ(Text(path), before);
}

TEST(DeleteIniSection, RemovesTheHeaderLineAndItsSection) {
  // Unlike DeleteIniKey, the section name matches exactly, letter case included. Only the first of
  // two equal headers goes, and "二维码1" does not match "二维码10". The section ends at the next header
  // line, not at a '[' inside a value, and the line before it keeps its CR LF.
  const FileEdit cases[] = {
      {"the first of two", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "a", "", "[b]\r\ny=2\r\n"},
      {"the last leaves the first with its CR LF", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "b", "", "[a]\r\nx=1\r\n"},
      {"QR 1 leaves QR 10", "[二维码10]\r\nk=1\r\n[二维码1]\r\nk=2\r\n[形状1]\r\n", "二维码1", "",
       "[二维码10]\r\nk=1\r\n[形状1]\r\n"},
      {"a header-looking value is no header", "[a]\r\nv=[b]\r\n[b]\r\ny=2\r\n[c]\r\n", "b", "",
       "[a]\r\nv=[b]\r\n[c]\r\n"},
      {"a [ inside a value does not end the section", "[姓名]\r\n文字内容=[备注]x\r\n横向居中=1\r\n[c]\r\n",
       "姓名", "", "[c]\r\n"},
      {"an emptied section (header only)", "[a]\r\n[b]\r\ny=2\r\n", "a", "", "[b]\r\ny=2\r\n"},
      {"the last line without a line end", "[a]\r\nx=1\r\n[后页图片]", "后页图片", "", "[a]\r\nx=1\r\n"},
      {"only the first of two headers", "[a]\r\nx=1\r\n[a]\r\ny=2\r\n", "a", "", "[a]\r\ny=2\r\n"},
      {"letter case counts", "[ABC]\r\nx=1\r\n", "abc", "", "[ABC]\r\nx=1\r\n"},
      {"a missing section leaves the file", "[a]\r\nx=1", "b", "", "[a]\r\nx=1"},
  };
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  for (const FileEdit& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGbk(path, c.before);
    EXPECT_TRUE(DeleteIniSection(path, c.section));
    EXPECT_EQ(Text(path), c.after);
  }
}

TEST(DeleteIniSection, LeavesTheFileWhenItCannotBeWritten) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string before = "[a]\r\nx=1\r\n[b]\r\ny=2\r\n";
  WriteGbk(path, before);
  {
    test::FileSizeLimit limit(4);
    EXPECT_FALSE(DeleteIniSection(path, "a"));
  }
  EXPECT_EQ(Text(path), before);
  // A missing file counts as success and is not created.
  EXPECT_TRUE(DeleteIniSection(dir.file("missing.ini"), "a"));
  EXPECT_FALSE(FileExists(dir.file("missing.ini")));
}

// Deleting a layer as the designer does: every key, then the header.
TEST(LayerDelete, LeavesTheOtherLayersByteForByte) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string others = "[配置]\r\n插入二维码数量=2\r\n[二维码1]\r\n二维码内容=a\r\n";
  const std::string back = "[后页图片]\r\n图片路径=b.jpg\r\n[二维码2]\r\n二维码内容=c\r\n";
  std::string qr10 = "[二维码10]\r\n";
  // Every value is the layer's own header text, so a deletion that took values for headers would
  // cut the wrong lines.
  for (const auto key : kQrLayerKeys) qr10 += std::string(key) + "=[二维码10]\r\n";
  WriteGbk(path, others + qr10 + back);
  // ASSERT stops the test at the first failed key, before the header delete would run on a
  // half-edited file.
  for (const auto key : kQrLayerKeys) ASSERT_TRUE(DeleteIniKey(path, "二维码10", std::string(key)));
  ASSERT_TRUE(DeleteIniSection(path, "二维码10"));
  // What remains must be exactly the two untouched blocks joined, with no blank line or stray line
  // end between them.
  EXPECT_EQ(Text(path), others + back);
}

}  // namespace
}  // namespace tuvexa
