// "保存模板" and "打开模板" driven through the designer window: the files a save
// writes beside the chosen spreadsheet, what opening them gives back, and
// every failure reported as one, never as "导出成功!".

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/crypto/rc4.h"
#include "platform/sheet/xls_reader.h"
#include "platform/text/text.h"
#include "template/ini_helpers.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/support/sheet_check.h"
#include "tests/support/write_failure.h"
#include "tests/template/designer_fixture.h"
#include "tests/template/layer_test_util.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::SectionsOf;
namespace fs = std::filesystem;
using test::Bytes;
using test::ReadAll;

constexpr Colour kWhite = 0xFFFFFF;

std::vector<std::string> TitlesByOurReader(const std::string& path) {
  const XlsOpenResult opened = XlsWorkbook::Open(path);
  EXPECT_TRUE(opened) << opened.error.message;
  std::vector<std::string> titles;
  if (!opened) return titles;
  for (int col = 0; col < opened.workbook->ColumnCount(); ++col) {
    titles.push_back(opened.workbook->CellText(0, col));
    EXPECT_EQ(opened.workbook->NumberFormat(0, col), "@");
  }
  return titles;
}

class SaveAndOpen : public test::DesignerTest {
 protected:
  // The message boxes asked, as "title|text|flags".
  static std::vector<std::string> Boxes(const ScriptedResponder& r) {
    std::vector<std::string> boxes;
    for (const DialogRequest& q : r.Requests()) {
      if (q.type == DialogType::MessageBox)
        boxes.push_back(q.title + "|" + q.text + "|" + std::to_string(q.flags));
    }
    return boxes;
  }
  static std::vector<DialogType> Kinds(const ScriptedResponder& r) {
    std::vector<DialogType> kinds;
    for (const DialogRequest& q : r.Requests()) kinds.push_back(q.type);
    return kinds;
  }
  static std::string Done() { return "信息：|导出成功!|64"; }
};

TEST_F(SaveAndOpen, ATwoPageTemplateWithEveryLayerKindComesBackTheSame) {
  const test::FullDesign design(run_);  // "config.ini" and its pictures in the run directory
  const Bytes original = ReadAll(design.config);
  DrawFrontPageDesign();

  ScriptedResponder answers;
  answers.File(files_.file("名单")).Button(kAnswerOk);
  SaveTemplateCommand();
  EXPECT_EQ(Boxes(answers), std::vector<std::string>{Done()});
  const DialogRequest& save = answers.Requests().front();
  EXPECT_EQ(save.type, DialogType::SaveFile);
  EXPECT_EQ(save.filter, "*.xls|*.xls");
  EXPECT_EQ(save.defaultExtension, "xls");

  // The dialog added ".xls"; everything else is named after the sheet.
  EXPECT_EQ(test::FolderContents(files_.str()).size(), 5u);
  for (const char* name : {"名单.xls", "名单.vqd", "名单效果图前页.bmp", "名单效果图后页.bmp"})
    EXPECT_TRUE(FileExists(files_.file(name))) << name;
  EXPECT_TRUE(fs::is_empty(files_.file("图片库")));

  const std::vector<std::string> titles{"姓名", "二维码1", "电话", "二维码2"};
  EXPECT_EQ(TitlesByOurReader(files_.file("名单.xls")), titles);
  if (auto freexl = test::FirstRowByFreeXl(files_.file("名单.xls"))) {
    EXPECT_EQ(*freexl, titles);
  }

  // The previews are the pages at their pictures' sizes; the designer ends on the back page.
  const Picture front = LoadPicture(ReadAll(files_.file("名单效果图前页.bmp")));
  const Picture back = LoadPicture(ReadAll(files_.file("名单效果图后页.bmp")));
  EXPECT_EQ(front.width, GetImageFileWidth(design.front));
  EXPECT_EQ(front.height, GetImageFileHeight(design.front));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, Board().Image().pixels);
  EXPECT_FALSE(On(d::kDesignBackPageItem));
  EXPECT_EQ(ReadAll(design.config), original);  // a save leaves the working template as it was

  // Opened again: the same "config.ini" but for the picture paths, the same pictures.
  test::TempDir elsewhere;
  const std::string expected = elsewhere.file("expected.ini");
  test::WriteAll(expected, original);
  ASSERT_TRUE(RemoveFile(design.config));
  answers.File(files_.file("名单.vqd"));
  OpenTemplateCommand();
  ASSERT_EQ(Boxes(answers).size(), 1u);
  const std::string r = run_.str();
  WriteIniValue(expected, "配置", "图片路径", r + "/前页.png");
  WriteIniValue(expected, "后页图片", "图片路径", r + "/后页.bmp");
  WriteIniValue(expected, "插入图片1", "图片路径", r + "/插入图片1.gif");
  WriteIniValue(expected, "插入图片2", "图片路径", r + "/插入图片2.bmp");
  EXPECT_EQ(ReadAll(Config()), ReadAll(expected));
  EXPECT_EQ(ReadAll(r + "/前页.png"), ReadAll(design.front));
  EXPECT_EQ(ReadAll(r + "/后页.bmp"), ReadAll(design.back));
  EXPECT_EQ(ReadAll(r + "/插入图片1.gif"), ReadAll(design.picture1));
  EXPECT_EQ(ReadAll(r + "/插入图片2.bmp"), ReadAll(design.picture2));
  // The front page is on show, with the opened design's lists and counters.
  EXPECT_EQ(Board().Width(), front.width);
  EXPECT_EQ(Board().Image().pixels, front.pixels);
  EXPECT_EQ(Items(d::kQrLayerList), (std::vector<std::string>{"二维码1", "二维码2"}));
  EXPECT_EQ(Globals().QrLayerCount, 2);  // the next QR layer inserted is number 3
  EXPECT_EQ(Globals().PictureLayerCount, 2);
  EXPECT_EQ(Globals().ShapeLayerCount, 2);
  EXPECT_EQ(FocusedControl(window_), C(d::kHotkeyLabel));
  EXPECT_EQ(Current(d::kTextLayerList), 0);
  for (const char* item :
       {d::kInsertBackPageItem, d::kReplaceFrontPageItem, d::kDeleteBackPageItem, d::kDesignBackPageItem})
    EXPECT_TRUE(On(item)) << item;
  EXPECT_FALSE(On(d::kDesignFrontPageItem));
  EXPECT_FALSE(On(d::kCanvasWidthEdit));
}

TEST_F(SaveAndOpen, ABlankCanvasIsPackedAsTheClearedCanvasAtItsSize) {
  NewLayerCommand();  // no working template yet: nothing is asked
  Write("标题", test::TextKeys("你好", 10, 10, 0x0000FF));
  ScriptedResponder answers;
  answers.File(test::WritePicture(files_.file("back.png"), 320, 240, 0x00A000));
  InsertBackPageCommand();
  DrawBackPageDesign();  // the back page on show: the blank front part is still the blank page

  answers.File(files_.file("空白.xls")).Button(kAnswerOk);
  SaveTemplateCommand();
  ASSERT_EQ(Boxes(answers), std::vector<std::string>{Done()});
  const std::vector<Bytes> parts = SplitBytes(ReadAll(files_.file("空白.vqd")), kPackageSeparator);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(SectionsOf(Config()), (std::vector<std::string>{"配置", "标题", "后页图片"}));
  EXPECT_EQ(DecryptRc4(parts[1], kDefaultTemplatePassPhrase), ReadAll(Config()));
  const Picture blank = LoadPicture(DecryptRc4(parts[2], kDefaultTemplatePassPhrase));
  EXPECT_EQ(blank.width, 968);
  EXPECT_EQ(blank.height, 688);
  EXPECT_EQ(blank.pixels, Pixels(blank.pixels.size(), ArgbFromColour(kWhite)));
  // The front preview shows the layers on the blank page.
  const Picture front = LoadPicture(ReadAll(files_.file("空白效果图前页.bmp")));
  EXPECT_EQ(front.width, 968);
  EXPECT_NE(front.pixels, blank.pixels);
  EXPECT_FALSE(fs::exists(files_.file("图片库")));

  answers.Button(kAnswerNo).File(files_.file("空白.vqd"));  // the design was saved just now
  OpenTemplateCommand();
  EXPECT_EQ(Value("配置", "图片路径"), run_.file("前页.bmp"));
  EXPECT_EQ(Board().Width(), 968);
  EXPECT_EQ(Board().Height(), 688);
}

TEST_F(SaveAndOpen, AOnePageTemplateGetsOnePreviewNamedFromTheLastDot) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  Write("标题", test::TextKeys("你好", 1, 1));
  DrawFrontPageDesign();
  fs::create_directory(files_.file("v1.2"));
  ScriptedResponder answers;
  answers.File(files_.file("v1.2/名单")).Button(kAnswerOk);
  SaveTemplateCommand();
  ASSERT_EQ(Boxes(answers), std::vector<std::string>{Done()});
  EXPECT_EQ(test::FilesIn(files_.file("v1.2")),
            (std::vector<std::string>{"名单.vqd", "名单.xls", "名单效果图.bmp"}));
  const Picture preview = LoadPicture(ReadAll(files_.file("v1.2/名单效果图.bmp")));
  EXPECT_EQ(preview.pixels, Board().Image().pixels);
}

TEST_F(SaveAndOpen, HeaderColumnsPastZContinueWithAa) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  std::vector<std::string> titles;
  for (int i = 1; i <= 28; ++i) {
    titles.push_back("列" + std::to_string(i));
    Write(titles.back(), {{"文字内容", "x"}});
  }
  ScriptedResponder answers;
  answers.File(files_.file("宽表.xls")).Button(kAnswerOk);
  SaveTemplateCommand();
  ASSERT_EQ(Boxes(answers), std::vector<std::string>{Done()});
  EXPECT_EQ(TitlesByOurReader(files_.file("宽表.xls")), titles);
  if (auto freexl = test::FirstRowByFreeXl(files_.file("宽表.xls"))) {
    EXPECT_EQ(*freexl, titles);
  }
}

// Whatever name is typed, the sheet is an .xls of that name beside its
// package and previews, and none of them takes another's place.
TEST_F(SaveAndOpen, TheSheetIsAnXlsBesideItsPackageWhateverNameIsTyped) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  Write("姓名", test::TextKeys("张三", 1, 1));
  Write("二维码1", test::QrKeys("q", 10, 10, 20));
  DrawFrontPageDesign();
  const std::vector<std::string> titles{"姓名", "二维码1"};
  const struct {
    const char* typed;   // in the save dialog, within a fresh folder
    const char* folder;  // where the files go, within it
    const char* sheet;
    const char* base;  // of the package and the preview
  } cases[] = {
      {"x.vqd", "", "x.xls", "x"},                          // over an old package of that name
      {"x.XLS", "", "x.XLS", "x"},                          // kept as typed
      {"x", "", "x.xls", "x"},                              // as the dialog's default extension gives
      {"a.b/x", "a.b", "x.xls", "x"},                       // the dot of a folder is no extension
      {"x.png", "", "x.xls", "x"},                          // any other extension
      {"名单.2024.vqd", "", "名单.2024.xls", "名单.2024"},  // from the last dot
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    test::TempDir out;
    const std::string folder = out.file(c.folder);
    fs::create_directories(folder);
    const std::string base = folder + "/" + c.base;
    test::WriteAll(base + ".vqd", "an old package");
    ScriptedResponder answers;
    answers.File(out.file(c.typed)).Button(kAnswerOk);
    SaveTemplateCommand();
    EXPECT_EQ(Boxes(answers), std::vector<std::string>{Done()});

    std::vector<std::string> expected{c.sheet, std::string(c.base) + ".vqd",
                                      std::string(c.base) + "效果图.bmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::FilesIn(folder), expected);
    const std::string sheet = folder + "/" + c.sheet;
    EXPECT_EQ(TitlesByOurReader(sheet), titles);
    if (auto freexl = test::FirstRowByFreeXl(sheet)) {
      EXPECT_EQ(*freexl, titles);
    }
    const PackageResult<TemplatePackageContents> package = ReadTemplatePackage(ReadAll(base + ".vqd"));
    ASSERT_TRUE(package) << package.error();
    EXPECT_EQ(package.value().config, ReadAll(Config()));
    EXPECT_EQ(LoadPicture(ReadAll(base + "效果图.bmp")).pixels, Board().Image().pixels);
  }
}

// A save that fails once some of its files are written, or while they are
// put in place, leaves the files of the last save byte for byte, and no
// file of its own, not even the picture library it made.
TEST_F(SaveAndOpen, ASaveThatFailsHalfWayLeavesTheLastSaveAsItWas) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  Write("姓名", test::TextKeys("张三", 1, 1));
  DrawFrontPageDesign();
  const std::string folder = files_.file("表");
  fs::create_directory(folder);
  ScriptedResponder answers;
  answers.File(folder + "/名单.xls").Button(kAnswerOk);
  SaveTemplateCommand();
  ASSERT_EQ(Boxes(answers), std::vector<std::string>{Done()});
  const auto saved = test::FolderContents(folder);
  ASSERT_EQ(saved.size(), 3u);

  // The design changes: a new title and a large picture layer.
  Write("电话", test::TextKeys("123", 1, 20));
  Write("配置", {{"插入图片数量", "1"}});
  const std::string photo =
      test::WritePicture(files_.file("照片.bmp"), 200, 200, 0x336699, ImageFileType::kBmp);
  Write("插入图片1", test::PictureKeys(photo, 0, 0, 10, 10));
  DrawFrontPageDesign();

  enum class Fault { kDiskFull, kCannotReplace };
  const struct {
    const char* what;
    Fault fault;
    const char* reason;
  } cases[] = {
      // The preview and the sheet are written, the package is not.
      {"the disk fills while the package is written", Fault::kDiskFull, "磁盘空间不足"},
      // The preview and the sheet are put in place, then put back.
      {"the old package cannot be replaced", Fault::kCannotReplace, "没有写入权限"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t limit = 0;
    for (const auto& [name, bytes] : saved) limit = std::max<uint64_t>(limit, bytes.size());
    limit += 16384;  // the new sheet and preview fit, the package with its picture does not
    ASSERT_GT(fs::file_size(photo), limit);
    test::ImmutableFile locked(folder + "/名单.vqd");
    if (c.fault == Fault::kCannotReplace && !locked.Set()) {
      GTEST_SKIP() << "this file system cannot keep a file from being replaced";
    }
    answers.File(folder + "/名单.xls").Button(kAnswerOk);
    {
      std::optional<test::FileSizeLimit> full;
      if (c.fault == Fault::kDiskFull) full.emplace(limit);
      SaveTemplateCommand();
    }
    const DialogRequest& box = answers.Requests().back();
    EXPECT_EQ(box.title, "错误");
    EXPECT_EQ(box.text, "无法写入「" + folder + "/名单.vqd」：" + c.reason +
                            "。\n模板没有导出，原有的表格、模板和效果图都没有改动。");
    EXPECT_EQ(test::FolderContents(folder), saved);
  }

  // Once the package can be written, the same save replaces all of them.
  answers.File(folder + "/名单.xls").Button(kAnswerOk);
  SaveTemplateCommand();
  EXPECT_EQ(answers.Requests().back().text, "导出成功!");
  EXPECT_EQ(TitlesByOurReader(folder + "/名单.xls"), (std::vector<std::string>{"姓名", "电话"}));
  EXPECT_TRUE(fs::is_empty(folder + "/图片库"));
  EXPECT_NE(ReadAll(folder + "/名单.vqd"), saved.at("名单.vqd"));
  EXPECT_NE(ReadAll(folder + "/名单效果图.bmp"), saved.at("名单效果图.bmp"));
}

// Every failure of a save: an "错误" box naming what failed and saying that
// nothing was replaced, no "导出成功!", no file written, and after "新建图片"
// answered Yes the working template stays and no new design starts.
TEST_F(SaveAndOpen, AFailedSaveSaysWhatFailedAndKeepsTheDesign) {
  struct Failure {
    const char* what;
    std::string sheet;         // the name chosen in the save dialog
    std::string layerPicture;  // the picture layer's file
    std::string named;         // what the message must name
  };
  const std::string good = CopyData("template/anim.gif", "照片.gif");
  const std::string separator = CopyData("template/separator-head.bin", "分隔.bmp");
  const std::string folder = files_.file("表");
  const Failure cases[] = {
      {"sheet folder missing", files_.file("无此文件夹/名单.xls"), good, files_.file("无此文件夹/名单")},
      {"picture enciphers to the separator", folder + "/a.xls", separator, separator},
      {"picture cannot be read", folder + "/b.xls", files_.file("无此图片.gif"), files_.file("无此图片.gif")},
      {"package name is a folder", folder + "/c.xls", good, folder + "/c.vqd"},
      {"sheet name is a folder", folder + "/d.vqd", good, folder + "/d.xls"},
      {"preview name is a folder", folder + "/e.xls", good, folder + "/e效果图.bmp"},
      {"picture library is a file", folder + "/f.xls", good, folder + "/图片库"},
      {"the chosen name is a folder", folder + "/g.vqd", good, folder + "/g.vqd"},
      // A preview of an earlier save, taken as the picture of a layer.
      {"a preview would replace a picture of the design", folder + "/h.xls", folder + "/h效果图.bmp",
       folder + "/h效果图.bmp"},
  };
  fs::create_directory(folder);
  test::WritePicture(folder + "/h效果图.bmp", 8, 8, 0x0000FF, ImageFileType::kBmp);
  fs::create_directory(folder + "/c.vqd");
  fs::create_directory(folder + "/d.xls");
  fs::create_directory(folder + "/e效果图.bmp");
  fs::create_directory(folder + "/g.vqd");
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(Config());
    Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}, {"插入图片数量", "1"}});
    Write("插入图片1", test::PictureKeys(c.layerPicture, 0, 0, 10, 10));
    if (std::string(c.what) == "picture library is a file") test::WriteAll(folder + "/图片库", "x");
    DrawFrontPageDesign();
    const Bytes config = ReadAll(Config());
    const auto before = test::FolderContents(files_.str());

    ScriptedResponder answers;
    answers.Button(kAnswerYes).File(c.sheet).Button(kAnswerOk);
    NewPictureCommand();
    EXPECT_EQ(Kinds(answers), (std::vector<DialogType>{DialogType::MessageBox, DialogType::SaveFile,
                                                       DialogType::MessageBox}));
    const DialogRequest& box = answers.Requests().back();
    EXPECT_EQ(box.title, "错误");
    EXPECT_EQ(box.flags, kMessageIconError);
    EXPECT_NE(box.text.find(c.named), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("模板没有导出，原有的表格、模板和效果图都没有改动。"), std::string::npos)
        << box.text;
    EXPECT_EQ(ReadAll(Config()), config);
    EXPECT_EQ(Globals().SaveThenNewFlag, 0);
    EXPECT_EQ(test::FolderContents(files_.str()), before);
    fs::remove(folder + "/图片库");
  }
}

TEST_F(SaveAndOpen, NewPictureAnsweredYesSavesThenStartsFromAChosenPicture) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}, {"插入二维码数量", "4"}});
  Write("二维码4", test::QrKeys("旧的", 0, 0, 40));
  const std::string next = test::WritePicture(files_.file("新.png"), 200, 100, 0x808080);
  ScriptedResponder answers;
  answers.Button(kAnswerYes).File(files_.file("旧.xls")).File(next).Button(kAnswerOk);
  NewPictureCommand();
  EXPECT_EQ(Kinds(answers), (std::vector<DialogType>{DialogType::MessageBox, DialogType::SaveFile,
                                                     DialogType::OpenFile, DialogType::MessageBox}));
  EXPECT_EQ(answers.Requests().front().text, "是否保存当前设计？");
  EXPECT_EQ(answers.Requests().back().text, "导出成功!");
  EXPECT_TRUE(FileExists(files_.file("旧.vqd")));
  EXPECT_EQ(SectionsOf(Config()), std::vector<std::string>{"配置"});
  EXPECT_EQ(Value("配置", "图片路径"), next);
  EXPECT_EQ(Board().Width(), 200);
  EXPECT_EQ(Globals().QrLayerCount, 0);
  EXPECT_EQ(Globals().SaveThenNewFlag, 0);
}

TEST_F(SaveAndOpen, ACancelledSaveAfterYesChangesNothingAndTheNextSaveIsPlain) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  const Bytes config = ReadAll(Config());
  ScriptedResponder answers;
  answers.Button(kAnswerYes).Cancel();
  NewPictureCommand();
  EXPECT_EQ(ReadAll(Config()), config);
  EXPECT_TRUE(test::FilesIn(files_.str()) == std::vector<std::string>{"底图.png"});
  EXPECT_EQ(Globals().SaveThenNewFlag, 0);

  answers.File(files_.file("表.xls")).Button(kAnswerOk);
  SaveTemplateCommand();
  EXPECT_EQ(answers.Pending(), 0u);  // no picture dialog: no new design
  EXPECT_EQ(ReadAll(Config()), config);
  EXPECT_EQ(answers.Requests().back().text, "导出成功!");
}

TEST_F(SaveAndOpen, ThePassPhraseIsASettingWhoseDefaultEveryPackageUses) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  ScriptedResponder answers;
  answers.File(files_.file("默认.xls")).Button(kAnswerOk);
  SaveTemplateCommand();
  const std::vector<Bytes> plain = SplitBytes(ReadAll(files_.file("默认.vqd")), kPackageSeparator);
  ASSERT_GE(plain.size(), 2u);
  EXPECT_EQ(DecryptRc4(plain[1], "wokd"), ReadAll(Config()));

  const std::string settings = run_.file("settings.ini");
  ASSERT_TRUE(WriteIniValue(settings, "设置", "模板口令", "口令"));
  answers.File(files_.file("另.xls")).Button(kAnswerOk);
  SaveTemplateCommand();
  const std::vector<Bytes> other = SplitBytes(ReadAll(files_.file("另.vqd")), kPackageSeparator);
  ASSERT_GE(other.size(), 2u);
  EXPECT_EQ(DecryptRc4(other[1], ToGbk("口令")), ReadAll(Config()));

  // Under the default again, the other package is no package.
  ASSERT_TRUE(WriteIniValue(settings, "设置", "模板口令", ""));
  answers.Button(kAnswerNo).File(files_.file("另.vqd")).Button(kAnswerOk);
  OpenTemplateCommand();
  EXPECT_EQ(answers.Requests().back().title, "错误");
}

}  // namespace
}  // namespace tuvexa
