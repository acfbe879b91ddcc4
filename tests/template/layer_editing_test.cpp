// Inserting and deleting layers in the working template, on real files: the
// whole file's bytes after each edit, the numbering of new layers, the title
// check of text layers, and failed writes that must leave the file as it was.

#include "template/layer_editing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

// The file's bytes (GBK) as UTF-8; nullopt when there is no file.
std::optional<std::string> Text(const std::string& path) {
  // Keeping nullopt apart from "" lets the tests tell a file that was never created from an empty
  // one.
  const auto bytes = TryReadFileText(path);
  if (!bytes) return std::nullopt;
  return FromGbk(*bytes);
}
void WriteGbk(const std::string& path, const std::string& utf8) { test::WriteAll(path, ToGbk(utf8)); }

// Starting files.
const std::string kOnePage = "[配置]\r\n图片路径=a.jpg\r\n插入二维码数量=1\r\n[二维码1]\r\n二维码内容=x\r\n";
// Two pages; the last line has no line end, and a value holds the back page's header.
const std::string kTwoPages =
    "[配置]\r\n图片路径=a.jpg\r\n[标题]\r\n文字内容=[后页图片]\r\n"
    "[后页图片]\r\n图片路径=b.jpg\r\n[二维码1]\r\n二维码内容=y";
// Settings first written while the back page was shown.
const std::string kConfigAmongBackPage =
    "[后页图片]\r\n图片路径=b.jpg\r\n[t]\r\nk=1\r\n[配置]\r\n字体名称=宋体\r\n";
// A layer written before "[配置]" existed.
const std::string kLayerBeforeConfig = "[姓名]\r\n文字内容=a\r\n[配置]\r\n图片路径=\r\n";
// A single page whose settings have an empty "图片路径" and no "[后页图片]" section.
const std::string kBlankOnePage = "[配置]\r\n图片路径=\r\n";

const LayerKeys kQr = {{"二维码内容", "new"}, {"二维码大小", "100"}};
// The text kQr must produce: its keys in their given order, each line ending in CR LF.
const std::string kQrLines = "二维码内容=new\r\n二维码大小=100\r\n";

// The cases fix the insert rules. A numbered layer sets its counter in "[配置]" to the new count,
// adding the key when absent. kBeforeBackPage puts the layer before the "[后页图片]" header line, not
// before a value that holds that text, and falls back to the end when there is no back page.
// kAtEnd first ends an unterminated last line with CR LF. A missing file starts as
// "[配置]\r\n图片路径=\r\n". "[配置]" is moved, or created, ahead of the first section.
TEST(LayerInsert, WholeFileAfterAnInsert) {
  struct Case {
    const char* what;
    std::optional<std::string> start;  // nullopt: no file
    InsertPlace place;
    LayerKind kind;
    const char* title;
    LayerKeys keys;
    std::string section;
    std::string after;
  } cases[] = {
      {"one page", kOnePage, InsertPlace::kAtEnd, LayerKind::kQr, "", kQr, "二维码2",
       "[配置]\r\n图片路径=a.jpg\r\n插入二维码数量=2\r\n[二维码1]\r\n二维码内容=x\r\n[二维码2]\r\n" + kQrLines},
      {"front of two pages", kTwoPages, InsertPlace::kBeforeBackPage, LayerKind::kQr, "", kQr, "二维码2",
       "[配置]\r\n图片路径=a.jpg\r\n插入二维码数量=2\r\n[标题]\r\n文字内容=[后页图片]\r\n[二维码2]\r\n" + kQrLines +
           "[后页图片]\r\n图片路径=b.jpg\r\n[二维码1]\r\n二维码内容=y"},
      {"back page shown", kTwoPages, InsertPlace::kAtEnd, LayerKind::kQr, "", kQr, "二维码2",
       "[配置]\r\n图片路径=a.jpg\r\n插入二维码数量=2\r\n[标题]\r\n文字内容=[后页图片]\r\n"
       "[后页图片]\r\n图片路径=b.jpg\r\n[二维码1]\r\n二维码内容=y\r\n[二维码2]\r\n" +
           kQrLines},
      {"no file", std::nullopt, InsertPlace::kAtEnd, LayerKind::kQr, "", kQr, "二维码1",
       "[配置]\r\n图片路径=\r\n插入二维码数量=1\r\n[二维码1]\r\n" + kQrLines},
      {"no file, text", std::nullopt, InsertPlace::kBeforeBackPage, LayerKind::kText, "姓名",
       {{"文字内容", "张三"}}, "姓名", "[配置]\r\n图片路径=\r\n[姓名]\r\n文字内容=张三\r\n"},
      {"back page designed but none there", kBlankOnePage, InsertPlace::kBeforeBackPage, LayerKind::kShape, "",
       {{"形状", "矩形"}}, "形状1", "[配置]\r\n图片路径=\r\n插入形状数量=1\r\n[形状1]\r\n形状=矩形\r\n"},
      {"settings among the back page", kConfigAmongBackPage, InsertPlace::kBeforeBackPage, LayerKind::kPicture,
       "", {{"图片路径", "p.png"}}, "插入图片1",
       "[配置]\r\n字体名称=宋体\r\n插入图片数量=1\r\n[插入图片1]\r\n图片路径=p.png\r\n"
       "[后页图片]\r\n图片路径=b.jpg\r\n[t]\r\nk=1\r\n"},
      {"a layer before the settings", kLayerBeforeConfig, InsertPlace::kAtEnd, LayerKind::kText, "电话",
       {{"文字内容", "138"}}, "电话", "[配置]\r\n图片路径=\r\n[姓名]\r\n文字内容=a\r\n[电话]\r\n文字内容=138\r\n"},
      {"no settings at all", std::string("; note\r\n[姓名]\r\n文字内容=a"), InsertPlace::kAtEnd, LayerKind::kQr,
       "", kQr, "二维码1",
       "; note\r\n[配置]\r\n插入二维码数量=1\r\n[姓名]\r\n文字内容=a\r\n[二维码1]\r\n" + kQrLines},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder, so the "no file" cases really start without a file.
    test::TempDir dir;
    const std::string path = dir.file("config.ini");
    if (c.start) WriteGbk(path, *c.start);
    // Text layers are named by their title; the other kinds get a number from InsertNumberedLayer.
    const LayerEdit edit = c.kind == LayerKind::kText ? InsertTextLayer(path, c.title, c.keys, c.place)
                                                      : InsertNumberedLayer(path, c.kind, c.keys, c.place);
    // The section and file checks mean nothing after a failed edit, so the test ends there.
    ASSERT_TRUE(edit.ok) << c.what << ": " << edit.error;
    EXPECT_EQ(edit.section, c.section) << c.what;
    EXPECT_EQ(Text(path), c.after) << c.what;
  }
}

// Deleting a numbered layer writes its counter as the number of layers of that kind left, even
// where the key was absent (0 for the back-page QR) or larger (7 becomes 1 with only "形状3" left).
// Text layers have no counter, so count is 0. Names match trimmed and without regard to case, and
// edit.section reports the header as spelt. A missing section, "[配置]", "[后页图片]" and a missing file
// all succeed with nothing changed or created.
TEST(LayerDelete, WholeFileAfterADelete) {
  struct Case {
    const char* what;
    std::optional<std::string> start;
    const char* section;
    std::string removed;
    int32_t count;
    std::optional<std::string> after;
  } cases[] = {
      {"back-page QR, last line without line end", kTwoPages, "二维码1", "二维码1", 0,
       "[配置]\r\n图片路径=a.jpg\r\n插入二维码数量=0\r\n[标题]\r\n文字内容=[后页图片]\r\n"
       "[后页图片]\r\n图片路径=b.jpg\r\n"},
      {"text layer: no counter", kTwoPages, "标题", "标题", 0,
       "[配置]\r\n图片路径=a.jpg\r\n[后页图片]\r\n图片路径=b.jpg\r\n[二维码1]\r\n二维码内容=y"},
      {"a counter above the layers", "[配置]\r\n插入形状数量=7\r\n[形状3]\r\n形状=圆形\r\n[形状5]\r\n形状=矩形\r\n",
       "形状5", "形状5", 1, "[配置]\r\n插入形状数量=1\r\n[形状3]\r\n形状=圆形\r\n"},
      {"names match as the INI functions match them", "[配置]\r\n[ Logo ]\r\n文字内容=x\r\n[b]\r\n", "logo", " Logo ",
       0, "[配置]\r\n[b]\r\n"},
      {"no such section", kOnePage, "二维码9", "", 0, kOnePage},
      {"the settings are no layer", kOnePage, "配置", "", 0, kOnePage},
      {"the back page is no layer", kTwoPages, "后页图片", "", 0, kTwoPages},
      {"no file", std::nullopt, "二维码1", "", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = dir.file("config.ini");
    if (c.start) WriteGbk(path, *c.start);
    const LayerEdit edit = DeleteLayer(path, c.section);
    ASSERT_TRUE(edit.ok) << c.what << ": " << edit.error;
    EXPECT_EQ(edit.section, c.removed) << c.what;
    EXPECT_EQ(edit.count, c.count) << c.what;
    EXPECT_EQ(Text(path), c.after) << c.what;
  }
}

// The next number is the lowest N with no "形状N" section, whatever the counter says, and the
// counter then becomes the layer count. Traced: with only "形状2" present, the inserts get 1 (count
// 2) and then 3 (count 3).
TEST(LayerNumbering, ALayerOfAStoredTemplateIsNeverWrittenInto) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  // A stored template whose first shape was deleted while its counter went down to 1.
  const std::string shape2 = "[形状2]\r\n形状=圆形\r\n形状颜色=255\r\n";
  WriteGbk(path, "[配置]\r\n插入形状数量=1\r\n" + shape2);
  const LayerKeys keys = {{"形状", "矩形"}};
  // Only reads the file; the insert below picks the same name.
  EXPECT_EQ(NextLayerSection(path, LayerKind::kShape), "形状1");
  LayerEdit edit = InsertNumberedLayer(path, LayerKind::kShape, keys, InsertPlace::kAtEnd);
  EXPECT_EQ(edit.section, "形状1");
  EXPECT_EQ(edit.count, 2);
  edit = InsertNumberedLayer(path, LayerKind::kShape, keys, InsertPlace::kAtEnd);
  EXPECT_EQ(edit.section, "形状3");
  EXPECT_EQ(edit.count, 3);
  EXPECT_EQ(Text(path), "[配置]\r\n插入形状数量=3\r\n" + shape2 + "[形状1]\r\n形状=矩形\r\n[形状3]\r\n形状=矩形\r\n");

  // Deletes leave gaps that the next inserts fill, lowest first.
  ASSERT_TRUE(DeleteLayer(path, "形状2").ok);
  // Only "形状3" is left, so the counter drops to 1.
  ASSERT_TRUE(DeleteLayer(path, "形状1").ok);
  EXPECT_EQ(ReadIniValue(path, "配置", "插入形状数量"), "1");
  // The gaps 1 and 2 are filled first, then 3 is skipped, giving 4; four shapes make the counter
  // 4.
  EXPECT_EQ(InsertNumberedLayer(path, LayerKind::kShape, keys, InsertPlace::kAtEnd).section, "形状1");
  EXPECT_EQ(InsertNumberedLayer(path, LayerKind::kShape, keys, InsertPlace::kAtEnd).section, "形状2");
  EXPECT_EQ(InsertNumberedLayer(path, LayerKind::kShape, keys, InsertPlace::kAtEnd).section, "形状4");
  EXPECT_EQ(ReadIniValue(path, "配置", "插入形状数量"), "4");
  // A name spelt with blanks around it is taken as well.
  IniText text(ToGbk("[ 二维码1 ]\r\n[二维码2]\r\n"));
  EXPECT_EQ(NextLayerNumber(text, "二维码"), 3);
  // Without a file the first number is 1.
  EXPECT_EQ(NextLayerSection(dir.file("none.ini"), LayerKind::kPicture), "插入图片1");
}

// The next number skips every name the INI functions take for prefix + N,
// whatever the case of its ASCII letters; another spelling of N is no such name.
TEST(LayerNumbers, NamesAreMatchedAsTheIniFunctionsMatchThem) {
  // "[ qr1 ]" and "[QR2]" take 1 and 2. "[Qr3]" is a value, not a header, and "Qr04" is not the
  // spelling of 4, so the lowest free number is 3.
  const IniText text(std::string("[ qr1 ]\r\n[QR2]\r\nk=[Qr3]\r\n[Qr04]\r\n"));
  EXPECT_EQ(NextLayerNumber(text, "Qr"), 3);
  // The order of the headers does not matter: 1, 2 and 3 are all taken, so the next is 4.
  EXPECT_EQ(NextLayerNumber(IniText(std::string("[Qr3]\r\n[Qr1]\r\n[Qr2]\r\n")), "Qr"), 4);
}

TEST(LayerEditFailure, AFailedWriteLeavesTheFileByteForByte) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  WriteGbk(path, kTwoPages);
  const std::string before = *Text(path);
  {
    // 16 bytes is less than kTwoPages, so every rewrite inside this scope fails.
    test::FileSizeLimit limit(16);
    LayerEdit edit = InsertNumberedLayer(path, LayerKind::kQr, kQr, InsertPlace::kBeforeBackPage);
    EXPECT_FALSE(edit.ok);
    // The error names the file's path, and a failed insert reports no section.
    EXPECT_NE(edit.error.find(path), std::string::npos) << edit.error;
    EXPECT_TRUE(edit.section.empty());
    edit = DeleteLayer(path, "标题");
    EXPECT_FALSE(edit.ok);
    EXPECT_NE(edit.error.find(path), std::string::npos) << edit.error;
  }
  EXPECT_EQ(Text(path), before);
  // Nothing was written in place either: no other file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Every edit runs while the array is built, all on the same file, and each is refused before
// anything is written.
TEST(LayerEditFailure, RefusedInputChangesNothing) {
  test::TempDir dir;
  const std::string path = dir.file("config.ini");
  WriteGbk(path, kTwoPages);
  struct Case {
    const char* what;
    LayerEdit edit;
  } cases[] = {
      {"line break in a value",
       InsertNumberedLayer(path, LayerKind::kQr, {{"二维码内容", "a\r\nb"}}, InsertPlace::kAtEnd)},
      {"line break in a key", InsertTextLayer(path, "新", {{"文字\n内容", "a"}}, InsertPlace::kAtEnd)},
      {"title taken", InsertTextLayer(path, "标题", {{"文字内容", "a"}}, InsertPlace::kAtEnd)},
      {"title breaks the header", InsertTextLayer(path, "a]b", {{"文字内容", "a"}}, InsertPlace::kAtEnd)},
      {"title of another kind", InsertTextLayer(path, "形状说明", {{"文字内容", "a"}}, InsertPlace::kAtEnd)},
      {"a text layer is not numbered", InsertNumberedLayer(path, LayerKind::kText, {}, InsertPlace::kAtEnd)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.edit.ok) << c.what;
    EXPECT_FALSE(c.edit.error.empty()) << c.what;
  }
  EXPECT_EQ(Text(path), kTwoPages);
}

// The first list holds the file's sections and the second the SectionList. Both are compared with
// the title trimmed and without regard to letter case, and only whole names count, so "Logo2"
// passes. A title both taken and holding a kind word ("二维码1") reports kTaken.
TEST(TextLayerTitle, WhichTitlesAreRefused) {
  const std::vector<std::string> file = {"配置", "Logo", "二维码1", "后页图片"};
  const std::vector<std::string> sectionList = {"配置", "Logo", "刚插入"};
  struct Case {
    const char* title;
    TitleRefusal refusal;
  } cases[] = {
      {"姓名", TitleRefusal::kNone},
      {"Logo2", TitleRefusal::kNone},
      {"", TitleRefusal::kBlank},
      {"  ", TitleRefusal::kBlank},
      {"\xe3\x80\x80", TitleRefusal::kBlank},  // a full-width space
      {"a[b", TitleRefusal::kBadCharacter},
      {"电话]", TitleRefusal::kBadCharacter},
      {"a\rb", TitleRefusal::kBadCharacter},
      {"a\nb", TitleRefusal::kBadCharacter},
      {"配置", TitleRefusal::kTaken},
      {" 后页图片 ", TitleRefusal::kTaken},
      {"LOGO", TitleRefusal::kTaken},       // letter case ignored
      {"logo ", TitleRefusal::kTaken},      // surrounding blanks ignored
      {"刚插入", TitleRefusal::kTaken},     // in SectionList only
      {"二维码1", TitleRefusal::kTaken},    // taken, and of another kind
      {"我的二维码", TitleRefusal::kKindWord},
      {"插入图片说明", TitleRefusal::kKindWord},
      {"形状", TitleRefusal::kKindWord},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckTextLayerTitle(c.title, file, sectionList), c.refusal) << c.title;
  }
  // "配置" and "后页图片" are refused also when the file has neither yet.
  EXPECT_EQ(CheckTextLayerTitle("后页图片", {}, {}), TitleRefusal::kTaken);
}

}  // namespace
}  // namespace tuvexa
