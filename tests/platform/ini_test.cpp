/*
 * Tests the GBK INI reader and writer. ReadIniValue and IniDocument find values by section and key
 * names, matched without ASCII case or surrounding blanks; WriteIniValue edits a file in place;
 * IniText holds a file's bytes for writes made one at a time or in one pass through SetValues.
 * Most tests write bytes to a temporary folder and read them back, and the TrickyFiles cases also
 * check that ReadIniValue, IniDocument::Load and IniDocument::Parse agree. Other tests cover the
 * value and file size bounds, failed writes that must leave the file untouched, and a cross-check
 * against Python's configparser when python3 and iconv are present.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

// The file's bytes as text (GBK, unconverted); "" when missing.
std::string Raw(const std::string& path) { return TryReadFileText(path).value_or(""); }
// Test text is UTF-8; ToGbk turns it into the bytes a GBK file holds on disk.
void WriteGbk(const std::string& path, const std::string& utf8) { test::WriteAll(path, ToGbk(utf8)); }

// One lookup: section and key as UTF-8 names, and the value reading must give, where an empty
// value also stands for a name that is not found.
struct Probe {
  const char* section;
  const char* key;
  std::string value;
};

// A named file of raw bytes, in GBK except where the case is about bytes that are no GBK, with the
// lookups to make in it.
struct TrickyFile {
  const char* name;
  std::string bytes;  // as on disk
  std::vector<Probe> probes;
};

// Files whose reading has pitfalls, with what reading them must give.
std::vector<TrickyFile> TrickyFiles() {
  // Each case isolates one rule. A probe expecting an empty value checks that a name close to a
  // real one is not found: a prefix, a later duplicate, or text that only looks like a header.
  return {
      {"names ignore ASCII case and the blanks around them",
       ToGbk("[Sec]\r\n Key = 1 \r\n[配置]\r\n图片路径=a.jpg\r\n"),
       {{"sec", "KEY", "1"},
        {" SEC ", "key ", "1"},
        {"配置", "图片路径", "a.jpg"},
        {"配置", "图片", ""},
        {"Se", "Key", ""}}},
      {"the first section and the first key of a name count",
       ToGbk("[A]\r\nk=1\r\nk=x\r\n[a]\r\nk=2\r\nj=3\r\n"),
       {{"a", "k", "1"}, {"A", "j", ""}}},
      {"keys before the first header belong to no section",
       ToGbk("k=0\r\n[s]\r\nk=1\r\n"),
       {{"", "k", ""}, {"s", "k", "1"}}},
      {"one pair of enclosing quotes goes",
       ToGbk("[s]\nv1=\"q\"\nv2='q'\nv3=\"q'\nv4=\"\nv5=\"\"\"\"\nv6= \" x \" \nv7=a\"b\"\n"),
       {{"s", "v1", "q"},
        {"s", "v2", "q"},
        {"s", "v3", "\"q'"},
        {"s", "v4", "\""},
        {"s", "v5", "\"\""},
        {"s", "v6", " x "},
        {"s", "v7", "a\"b\""}}},
      {"headers only where a line starts",
       ToGbk("[s]\r\nx=[t]\r\n  [t]\r\ny=1\r\n[t]\r\nz=2"),
       {{"s", "x", "[t]"}, {"s", "y", "1"}, {"t", "z", "2"}, {"t", "y", ""}}},
      {"a header's name ends at its first ]",
       ToGbk("[s] note\r\nk=v\r\n[ s2 ]\r\nk=w\r\n[a]b]\r\nk=x\r\n"),
       {{"s", "k", "v"}, {"s2", "k", "w"}, {"a", "k", "x"}, {"a]b", "k", ""}}},
      {"odd key lines",
       ToGbk("[s]\r\n=empty key\r\nnoequals\r\nk==v=\r\n"),
       {{"s", "", "empty key"}, {"s", "noequals", ""}, {"s", "k", "=v="}}},
      {"line ends: LF only, CR CR LF, none at the end",
       ToGbk("[s]\nk=1\n[t]\r\r\nk=2\r\n[u]\r\nk=3"),
       {{"s", "k", "1"}, {"t", "k", "2"}, {"u", "k", "3"}}},
      {"a line starting with [ but without ] is no header",
       ToGbk("[s]\r\n[unterminated\r\nk=1\r\n"),
       {{"s", "k", "1"}, {"unterminated", "k", ""}}},
      {"bytes that are no GBK",
       "[s]\r\nk=\xFF\r\n\x81\r\nj=2\r\n",
       {{"s", "k", "\xEF\xBF\xBD"}, {"s", "j", "2"}}},
      {"a GBK second byte equal to ] or [ (乚 is 81 5D, 乕 is 81 5B)",
       ToGbk("[乚乕]\r\n键=值]乕\r\n"),
       {{"乚乕", "键", "值]乕"}, {"\x81", "键", ""}}},
      {"characters outside code page 936", ToGbk("[𠀀]\r\nḿ=•€\r\n"), {{"𠀀", "ḿ", "•€"}}},
      {"empty file", "", {{"s", "k", ""}}},
  };
}

// A missing file and a folder given as the file both read as empty, and loading a missing file
// gives a document with no sections.
TEST(IniRead, MissingFileSectionOrKeyReadsEmpty) {
  test::TempDir dir;
  EXPECT_EQ(ReadIniValue(dir.file("missing.ini"), "s", "k"), "");
  EXPECT_EQ(ReadIniValue(dir.str(), "s", "k"), "");  // a folder
  EXPECT_TRUE(IniDocument::Load(dir.file("missing.ini")).Sections().empty());
}

TEST(IniRead, TrickyFiles) {
  test::TempDir dir;
  const std::string path = dir.file("t.ini");
  for (const TrickyFile& file : TrickyFiles()) {
    SCOPED_TRACE(file.name);
    test::WriteAll(path, file.bytes);
    for (const Probe& p : file.probes) {
      SCOPED_TRACE(std::string(p.section) + " / " + p.key);
      // Each probe reads the file again from disk through ReadIniValue.
      EXPECT_EQ(ReadIniValue(path, p.section, p.key), p.value);
    }
  }
}

// IniNameKey gives two names one key exactly when IniNamesMatch takes them
// for one name: blanks around them and the case of ASCII letters only.
TEST(IniNames, KeysAreEqualExactlyWhenNamesMatch) {
  // The pairs cover trimmed blanks and tabs and ASCII case. é and É are not ASCII and so stay
  // distinct, inner blanks count, a leading zero makes another name, and the empty and the
  // blank-only name both trim to empty.
  const std::vector<std::string> names{"Key",  " key\t", "KEY ",    "kéy", "KéY",  "kÉy", "二维码1",
                                       " 二维码1", "二维码01", "a b",  "A  b", "",     "  \t"};
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      // Every ordered pair is checked, each name with itself included, so equal keys and a match
      // must agree in both directions.
      EXPECT_EQ(IniNameKey(a) == IniNameKey(b), IniNamesMatch(a, b)) << "[" << a << "] [" << b << "]";
    }
  }
}

TEST(IniDocument, AgreesWithReadIniValueOnTrickyFiles) {
  test::TempDir dir;
  const std::string path = dir.file("t.ini");
  for (const TrickyFile& file : TrickyFiles()) {
    SCOPED_TRACE(file.name);
    test::WriteAll(path, file.bytes);
    // Load reads from disk and Parse takes the bytes directly; both must give what ReadIniValue
    // gives.
    const IniDocument loaded = IniDocument::Load(path);
    const IniDocument parsed = IniDocument::Parse(file.bytes);
    for (const Probe& p : file.probes) {
      SCOPED_TRACE(std::string(p.section) + " / " + p.key);
      const std::string read = ReadIniValue(path, p.section, p.key);
      EXPECT_EQ(loaded.Value(p.section, p.key), read);
      EXPECT_EQ(parsed.Value(p.section, p.key), read);
    }
  }
}

TEST(IniDocument, ListsHeadersInFileOrder) {
  const IniDocument doc =
      IniDocument::Parse(ToGbk("[配置]\r\nk=[x]\r\n[a|b]\r\n [no]\r\n[二维码1]\r\n[配置]\r\n[后页图片]"));
  // A repeated header is listed each time it occurs, with the file's spelling; the indented [no]
  // and the value [x] are not headers.
  EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"配置", "a|b", "二维码1", "配置", "后页图片"}));
  // HasSection matches names as lookups do, ignoring ASCII case.
  EXPECT_TRUE(doc.HasSection("A|B"));
  EXPECT_TRUE(doc.HasSection("后页图片"));
  EXPECT_FALSE(doc.HasSection("x"));
  EXPECT_FALSE(doc.HasSection("no"));
}

TEST(IniRead, ValuesAreCutAt10239GbkBytesOnACharacterBoundary) {
  test::TempDir dir;
  const std::string path = dir.file("long.ini");
  std::string wide;
  // 中 takes 3 bytes in UTF-8 and 2 in GBK, so 5200 of them make 10400 GBK bytes, past the bound.
  for (int i = 0; i < 5200; ++i) wide += "中";
  const std::string ascii(10300, 'a');
  WriteGbk(path, "[s]\r\nascii=" + ascii + "\r\nwide=" + wide + "\r\nmixed=a" + wide +
                     "\r\nexact=" + ascii.substr(0, 10239) + "\r\n");
  EXPECT_EQ(ReadIniValue(path, "s", "ascii"), ascii.substr(0, 10239));
  const std::string readWide = ReadIniValue(path, "s", "wide");
  EXPECT_EQ(GbkWidth(readWide), 10238u);  // one more character would make 10240
  // 5119 characters make 10238 GBK bytes and a 5120th would reach 10240, so the cut falls before
  // that character rather than inside it, and the UTF-8 result holds 5119 * 3 bytes.
  EXPECT_EQ(readWide, wide.substr(0, 5119 * 3));
  // One ASCII byte plus 5119 wide characters is 1 + 10238 = 10239 GBK bytes, exactly the bound.
  EXPECT_EQ(ReadIniValue(path, "s", "mixed"), "a" + wide.substr(0, 5119 * 3));
  // A value of exactly 10239 bytes is kept whole.
  EXPECT_EQ(ReadIniValue(path, "s", "exact"), ascii.substr(0, 10239));
  EXPECT_EQ(IniDocument::Load(path).Value("s", "wide"), readWide);
}

TEST(IniRead, FilesWrittenByIconv) {
  const std::string cp936 = test::DataPath("ini/cp936.ini");
  // The fixture puts a GBK second byte equal to ] or [ in a value and in a section name, as
  // TrickyFiles does.
  EXPECT_EQ(ReadIniValue(cp936, "配置", "图片路径"), "C:\\图片\\乗乚.jpg");
  EXPECT_EQ(ReadIniValue(cp936, "配置", "字体名称"), "微软雅黑");
  EXPECT_EQ(ReadIniValue(cp936, "配置", "欧元"), "€5");
  EXPECT_DOUBLE_EQ(ToNumber(ReadIniValue(cp936, "配置", "全角")), 123.5);
  EXPECT_EQ(ReadIniValue(cp936, "乚乕", "键"), "值]乕");
  EXPECT_EQ(ReadIniValue(cp936, "二维码1", "二维码内容"), "带空格 的内容");
  const std::string gb18030 = test::DataPath("ini/gb18030.ini");
  // gb18030.ini holds characters outside code page 936 in their GB18030 form; they come back as
  // UTF-8.
  EXPECT_EQ(ReadIniValue(gb18030, "后页图片", "图片路径"), "𠀀ḿ•€.png");
  EXPECT_EQ(ReadIniValue(gb18030, "𠀀", "名称"), "ḿ");
  // ReadGbkTextFile converts the whole file to UTF-8 and keeps its CR LF line ends.
  EXPECT_EQ(ReadGbkTextFile(gb18030), "[后页图片]\r\n图片路径=𠀀ḿ•€.png\r\n[𠀀]\r\n名称=ḿ\r\n");
  // A missing file gives no text at all, not empty text.
  EXPECT_FALSE(ReadGbkTextFile(test::DataPath("ini/missing.ini")).has_value());
}

TEST(IniWrite, CreatesTheFileInGbkWithCrLf) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  ASSERT_TRUE(WriteIniValue(path, "配置", "图片路径", "C:\\图\\前页.jpg"));
  ASSERT_TRUE(WriteIniValue(path, "配置", "字体名称", "微软雅黑"));
  ASSERT_TRUE(WriteIniValue(path, "二维码1", "二维码内容", "𠀀€"));
  // Three writes to a file that did not exist: a section is created with its first key, the keys
  // of one section follow each other, and each line ends with CR LF.
  EXPECT_EQ(Raw(path), ToGbk("[配置]\r\n图片路径=C:\\图\\前页.jpg\r\n字体名称=微软雅黑\r\n"
                             "[二维码1]\r\n二维码内容=𠀀€\r\n"));
  EXPECT_NE(Raw(path).find("\x95\x32\x82\x36\x80"), std::string::npos);  // GB18030 form, then CP936 euro
  EXPECT_EQ(ReadIniValue(path, "二维码1", "二维码内容"), "𠀀€");
}

TEST(IniWrite, EditsInPlaceAndKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // For each case the file is written, one value set, and the whole file compared byte for byte.
  // In the first case the rewritten line loses its blanks but keeps the file's spelling Key and
  // its LF line end, while the comment and the other section stay untouched.
  const Case cases[] = {
      {"an existing key gets the new value, the file's spelling of the key stays",
       "; note\n[S]\n  Key  = old \n[t]\r\nk=1\r\n", "s", "KEY", "new",
       "; note\n[S]\nKey=new\n[t]\r\nk=1\r\n"},
      {"a new key goes after the last non-blank line of its section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a",
       "z", "3", "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"a new key in an empty last section without a line end", ToGbk("[a]\r\nx=1\r\n[后页图片]"), "后页图片",
       "图片路径", "b.png", ToGbk("[a]\r\nx=1\r\n[后页图片]\r\n图片路径=b.png\r\n")},
      {"a new section goes at the end; a last line without a line end gets one first", "[a]\nx=1", "b", "y",
       "2", "[a]\nx=1\r\n[b]\r\ny=2\r\n"},
      {"the file always ends with CR LF after a write", "[a]\r\nx=1\r\n[b]\r\ny=2", "a", "x", "5",
       "[a]\r\nx=5\r\n[b]\r\ny=2\r\n"},
      {"a last line ending in a lone CR", "[a]\r\nx=1\r", "a", "x", "2", "[a]\r\nx=2\r\n"},
      {"bytes that are no GBK stay as they are", "[a]\r\nbad=\xFF\x81\r\n\x80\x80\r\n", "a", "new", "v",
       "[a]\r\nbad=\xFF\x81\r\n\x80\x80\r\nnew=v\r\n"},
      {"a header-looking value is no header", "[a]\r\nx=[b]\r\n", "b", "k", "1",
       "[a]\r\nx=[b]\r\n[b]\r\nk=1\r\n"},
      {"an indented header is no header", "[a]\r\n [b]\r\n", "b", "k", "1", "[a]\r\n [b]\r\n[b]\r\nk=1\r\n"},
      {"the first of two sections of a name", "[a]\r\n[A]\r\nk=1\r\n", "a", "k", "2",
       "[a]\r\nk=2\r\n[A]\r\nk=1\r\n"},
      {"a value is written as given", "", "s", "k", " \"q\" ", "[s]\r\nk= \"q\" \r\n"},
  };
  test::TempDir dir;
  const std::string path = dir.file("t.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteAll(path, c.before);
    ASSERT_TRUE(WriteIniValue(path, c.section, c.key, c.value));
    // Raw gives the GBK bytes unconverted, so any change to an untouched line shows.
    EXPECT_EQ(Raw(path), c.after);
  }
}

TEST(IniWrite, RefusesLineBreaksInNamesAndValues) {
  test::TempDir dir;
  const std::string path = dir.file("t.ini");
  const std::string before = "[s]\r\nk=1\r\n";
  test::WriteAll(path, before);
  // Line breaks in the value, the section or the key: CR LF, a lone LF and a lone CR. Written out,
  // each would add a line, such as a key b=2 or a header [t].
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"s", "k", "a\r\nb=2"}, {"s", "k", "a\nb"}, {"s", "k", "a\r"},
      {"s\r\n[t", "k", "v"},  {"s", "k\nj", "v"},
  };
  for (const auto& [section, key, value] : cases) {
    EXPECT_FALSE(WriteIniValue(path, section, key, value));
    // Each refused write leaves the file byte for byte as before.
    EXPECT_EQ(Raw(path), before);
  }
  // A refused write to a file that does not exist creates no file.
  EXPECT_FALSE(WriteIniValue(dir.file("new.ini"), "s", "k", "a\nb"));
  EXPECT_FALSE(FileExists(dir.file("new.ini")));
}

TEST(IniWrite, ValuesReadBackAsWritten) {
  test::TempDir dir;
  const std::string path = dir.file("t.ini");
  const std::vector<std::string> values = {"",       "0",         "16777215",     "微软雅黑",
                                           "a=b",    "[配置]",    "C:\\x\\y.jpg", "𠀀ḿ•€",
                                           "；：＝", "tab\there", "#引号x#引号"};
  // Values with =, a header-looking [配置], backslashes, characters outside code page 936,
  // full-width punctuation, a tab and # signs must all read back unchanged.
  for (size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(WriteIniValue(path, "值", "k" + std::to_string(i), values[i]));
  }
  // k0 is written twice, first empty and then as again, so the loop below starts at 1 and k0 is
  // checked on its own after it.
  ASSERT_TRUE(WriteIniValue(path, "值", "k0", "again"));
  const IniDocument doc = IniDocument::Load(path);
  for (size_t i = 1; i < values.size(); ++i) {
    EXPECT_EQ(ReadIniValue(path, "值", "k" + std::to_string(i)), values[i]);
    EXPECT_EQ(doc.Value("值", "k" + std::to_string(i)), values[i]);
  }
  EXPECT_EQ(ReadIniValue(path, "值", "k0"), "again");
  EXPECT_EQ(doc.Sections(), std::vector<std::string>{"值"});  // "[配置]" in a value made no section
}

TEST(IniWrite, FailedWriteLeavesTheFileAndReportsFalse) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  const std::string before = ToGbk("[配置]\r\n图片路径=a.jpg\r\n");
  test::WriteAll(path, before);
  {
    // test::FileSizeLimit(8) holds only within this block, and under it the write must report
    // false.
    test::FileSizeLimit limit(8);
    EXPECT_FALSE(WriteIniValue(path, "配置", "字体名称", "微软雅黑"));
  }
  // The old contents are intact, so the failed write did not cut the file short or replace it with
  // a partial one.
  EXPECT_EQ(Raw(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left

  // The folder is a file: nothing can be created there.
  test::WriteAll(dir.file("folder"), std::string("x"));
  // folder is a regular file, so no path inside it can be created, and the file itself is left
  // alone.
  EXPECT_FALSE(WriteIniValue(dir.file("folder/config.ini"), "s", "k", "v"));
  EXPECT_EQ(Raw(dir.file("folder")), "x");
  // The target is a folder.
  ASSERT_TRUE(MakeDirectory(dir.file("target.ini")));
  // A directory at the target path is not replaced by a written file.
  EXPECT_FALSE(WriteIniValue(dir.file("target.ini"), "s", "k", "v"));
  EXPECT_TRUE(DirectoryExists(dir.file("target.ini")));
}

// A file past the bound is read as one that cannot be read, after reading no
// more than the bound, and no write replaces it: the user's file stays.
TEST(IniRead, AFilePastTheBoundReadsAsUnreadableAndIsNeverWrittenOver) {
  test::TempDir dir;
  const std::string head = ToGbk("[配置]\r\n图片路径=a.jpg\r\n");
  const std::string path = dir.file("config.ini");
  test::WriteAll(path, head);
  // The rest a hole of zeros, which takes no disk.
  std::filesystem::resize_file(path, kMaxIniFileBytes + 1);
  // Even the key in the first bytes is not found: past kMaxIniFileBytes the whole file counts as
  // unreadable, not as a prefix to read.
  EXPECT_EQ(ReadIniValue(path, "配置", "图片路径"), "");
  EXPECT_TRUE(IniDocument::Load(path).Sections().empty());
  EXPECT_FALSE(ReadGbkTextFile(path));
  // IniText::Load refuses as well, so WriteIniValue has nothing to edit, and the size and first
  // bytes below show the file unchanged.
  EXPECT_FALSE(IniText::Load(path));
  EXPECT_FALSE(WriteIniValue(path, "配置", "字体名称", "微软雅黑"));
  EXPECT_EQ(std::filesystem::file_size(path), kMaxIniFileBytes + 1);
  std::ifstream in(path, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, head);

  // At a bound of the caller's own, and one byte past it.
  std::filesystem::resize_file(path, 1024);
  // An explicit bound equal to the file's 1024 bytes still reads it; a bound one byte less refuses
  // it.
  EXPECT_EQ(IniDocument::Load(path, 1024).Value("配置", "图片路径"), "a.jpg");
  EXPECT_TRUE(ReadGbkTextFile(path, 1024));
  EXPECT_TRUE(IniDocument::Load(path, 1023).Sections().empty());
  EXPECT_FALSE(ReadGbkTextFile(path, 1023));

  // A file that never ends (its size is 0 by stat) reads as unreadable,
  // once the bound is read.
  std::filesystem::create_symlink("/proc/self/pagemap", dir.file("endless.ini"));
  // Reading stops at the bound instead of trusting the size, and the write through the link
  // reports false.
  EXPECT_EQ(ReadIniValue(dir.file("endless.ini"), "配置", "图片路径"), "");
  EXPECT_FALSE(WriteIniValue(dir.file("endless.ini"), "配置", "图片路径", "b.jpg"));
}

// Python's configparser reads what WriteIniValue writes, after iconv has
// turned it into UTF-8.
TEST(IniWrite, AnIndependentReaderAgrees) {
  // command -v succeeds only when both programs are on the path; otherwise the test skips.
  if (std::system("command -v python3 >/dev/null 2>&1 && command -v iconv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 or iconv missing";
  }
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  // Writing starts from the fixture made by iconv, so its six keys must survive next to the new
  // ones.
  std::filesystem::copy_file(test::DataPath("ini/cp936.ini"), path);
  // Two writes replace keys of the fixture and five are new, in existing and new sections, with a
  // value holding blanks, a URL with & and €, and the GBK second byte ] or [ in a section name.
  const std::vector<std::tuple<std::string, std::string, std::string>> written = {
      {"配置", "图片路径", "D:\\模板\\前页.png"},
      {"配置", "插入二维码数量", "2"},
      {"姓名", "文字内容", "张三 李四"},
      {"姓名", "文字字体颜色", "255"},
      {"二维码1", "二维码内容", "http://例子.cn/?a=1&b=€"},
      {"乚乕", "新键", "乗乚乕"},
      {"后页图片", "图片路径", "后页.jpg"},
  };
  for (const auto& [section, key, value] : written) ASSERT_TRUE(WriteIniValue(path, section, key, value));

  const std::string script = dir.file("dump.py");
  // configparser with = as the only delimiter, no interpolation, keys kept as spelled through
  // optionxform = str, and strict=True, which raises on a repeated section or key; it prints one
  // tab-separated line of section, key and value per key.
  test::WriteAll(script, std::string(R"(import configparser, sys
p = configparser.ConfigParser(interpolation=None, delimiters=('=',), strict=True)
p.optionxform = str
with open(sys.argv[1], encoding='utf-8') as f:
    p.read_file(f)
with open(sys.argv[2], 'w', encoding='utf-8', newline='') as out:
    for s in p.sections():
        for k, v in p.items(s, raw=True):
            out.write(s + '\t' + k + '\t' + v + '\n')
)"));
  // iconv converts CP936 to UTF-8 first because the script reads UTF-8; && skips python3 if
  // conversion fails, and std::system then returns nonzero.
  const std::string cmd = "iconv -f CP936 -t UTF-8 '" + path + "' > '" + dir.file("utf8.ini") +
                          "' && python3 '" + script + "' '" + dir.file("utf8.ini") + "' '" +
                          dir.file("dump.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  std::map<std::pair<std::string, std::string>, std::string> theirs;
  std::ifstream dump(dir.file("dump.txt"));
  for (std::string line; std::getline(dump, line);) {
    const size_t a = line.find('\t');
    const size_t b = line.find('\t', a + 1);
    // Section, key and value are split at the first two tabs of each line.
    theirs[{line.substr(0, a), line.substr(a + 1, b - a - 1)}] = line.substr(b + 1);
  }
  for (const auto& [section, key, value] : written) {
    SCOPED_TRACE(section + " / " + key);
    EXPECT_EQ((theirs[{section, key}]), value);
  }
  // And everything the other reader sees, ours reads the same (quotes aside,
  // which configparser keeps).
  for (const auto& [name, value] : theirs) {
    // configparser keeps enclosing quotes that ReadIniValue removes, so such values are not
    // compared.
    if (value.starts_with('"')) continue;
    EXPECT_EQ(ReadIniValue(path, name.first, name.second), value) << name.first << " / " << name.second;
  }
  EXPECT_EQ(theirs.size(), 11u);  // six keys of the fixture, five new ones
}

}  // namespace
}  // namespace tuvexa

namespace tuvexa {
namespace {

TEST(IniText, KeepsEveryByteOfTheFile) {
  for (const TrickyFile& f : TrickyFiles()) {
    SCOPED_TRACE(f.name);
    // Building an IniText and reading it back with no write changes no byte, whatever the line
    // ends or encoding.
    EXPECT_EQ(IniText(f.bytes).Bytes(), f.bytes);
  }
  EXPECT_EQ(IniText("a\r\r\n\n\rb\r").LineCount(), 3u);  // "a\r", "", "\rb\r"
}

// SetValues makes its writes in one pass; the file it gives is the one that
// SetValue gives one write after another.
TEST(IniText, WritesInOnePassGiveTheFileOfWritesOneByOne) {
  // The writes repeat a key under another spelling, add keys to existing and new sections, and use
  // the GBK second byte ] or [ and characters outside code page 936.
  const std::vector<IniWrite> writes = {
      {"s", "k", "1"},
      {"S ", "K", "2"},  // the same key again: its first spelling, the last value
      {"t", "new", "3"},
      {"配置", "图片路径", "b.png"},
      {"新", "键", "值"},
      {"s", "j", "4"},
      {"a", "k", "5"},
      {"u", "k", "6"},
      {"后页图片", "图片路径", "c.jpg"},
      {"乚乕", "键", "新值"},
      {"𠀀", "ḿ", "x"},
  };
  std::vector<std::string> files;
  for (const TrickyFile& f : TrickyFiles()) files.push_back(f.bytes);
  files.push_back(ToGbk("[s]\r\nk=0\r\n\r\n \r\n[t]\r\nx=1\r\n\r\n"));  // blank lines end sections
  files.push_back(ToGbk("[t]\r\n; note\r\n[s]\r\nj=0\r\n[s]\r\nk=9"));  // a second section of a name
  files.push_back("[s]\r\nk=0");                                        // the last key has no line end
  files.push_back("[s]\r\nx=1\r");                                      // nor a whole one
  files.push_back("[s]\r\n   ");                                        // a blank last line
  for (const std::string& before : files) {
    SCOPED_TRACE(before);
    // Every prefix of the writes, from one to all eleven, is applied both ways to every file.
    for (size_t n = 1; n <= writes.size(); ++n) {
      const std::span<const IniWrite> some(writes.data(), n);
      IniText oneByOne(before);
      // A write that returns IniText::npos stops the test.
      for (const IniWrite& w : some) ASSERT_NE(oneByOne.SetValue(w.section, w.key, w.value), IniText::npos);
      IniText together(before);
      // SetValues reports success as a bool and must give the same bytes in one pass.
      ASSERT_TRUE(together.SetValues(some));
      EXPECT_EQ(together.Bytes(), oneByOne.Bytes()) << n << " writes";
    }
  }
}

TEST(IniText, WritesWithALineBreakChangeNothing) {
  IniText text(std::string("[s]\r\nk=1\r\n"));
  const std::vector<IniWrite> writes = {{"s", "k", "2"}, {"t", "k", "a\nb"}};
  // The second write is refused for its line break, and the first, though valid, is not applied
  // either: SetValues makes all its writes or none.
  EXPECT_FALSE(text.SetValues(writes));
  EXPECT_EQ(text.Bytes(), "[s]\r\nk=1\r\n");
}

TEST(IniText, EveryOneOfManySectionsGetsItsKey) {
  std::string file = ToGbk("[配置]\r\n插入图片数量=20000\r\n");
  // 20000 empty sections after the 配置 section; one pass must place a key into each of them.
  for (int k = 1; k <= 20000; ++k) file += ToGbk("[插入图片" + std::to_string(k) + "]\r\n");
  IniText text(file);
  std::vector<std::string> names, values;
  for (int k = 1; k <= 20000; ++k) {
    names.push_back("插入图片" + std::to_string(k));
    values.push_back("/tmp/插入图片" + std::to_string(k) + ".png");
  }
  std::vector<IniWrite> writes;
  for (size_t i = 0; i < names.size(); ++i) writes.push_back({names[i], "图片路径", values[i]});
  ASSERT_TRUE(text.SetValues(writes));
  const IniDocument document = IniDocument::Parse(text.Bytes());
  // 20000 headers plus 配置: the writes neither add nor repeat a section.
  ASSERT_EQ(document.Sections().size(), 20001u);
  // ASSERT stops at the first section missing its value rather than reporting thousands of
  // failures.
  for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(document.Value(names[i], "图片路径"), values[i]);
}

}  // namespace
}  // namespace tuvexa
