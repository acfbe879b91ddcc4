// The batch window through the toolkit's model: its form, the settings
// panel, the output folder, the refusals of the start and of the import, and
// what a template load leaves behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/windows.h"
#include "batch/batch_session.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"

namespace tuvexa {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to the shared fixture: window_, C, Status, out_, SetOutputFolder and the other
// helpers used below all come from test::BatchWindowTest.
class BatchWindow : public test::BatchWindowTest {};

// Checks the window before any import or run: its place and size, the idle status, the format
// combo's default and items, and which controls start enabled, disabled, shown or hidden.
TEST_F(BatchWindow, AFreshWindowIsReadyForAnImport) {
  EXPECT_EQ(Text(window_), "使用者界面");
  EXPECT_EQ(Left(window_), 50);
  EXPECT_EQ(Top(window_), 50);
  EXPECT_EQ(Width(window_), 800);
  EXPECT_EQ(Height(window_), 780);
  EXPECT_EQ(Status(), "任务未开始！");
  EXPECT_EQ(Text(C("透明标签1")), "批量生成");
  const Control format = C("组合框2");
  EXPECT_EQ(Text(format), "照片格式（*.jpg）");
  // Four format items; index 3 is the last of them.
  EXPECT_EQ(ComboItemCount(format), 4);
  EXPECT_EQ(ComboItemText(format, 3), "动画格式（*.gif）");
  EXPECT_EQ(Text(C("编辑框2")), "1");
  EXPECT_EQ(Text(C("编辑框1")), "");
  EXPECT_FALSE(Visible(C("图片框1")));
  // These start disabled; 图形按钮10 and 组合框1 are enabled later by the two-page template load in
  // TemplateLoad.
  for (const char* name : {"图形按钮6", "图形按钮5", "图形按钮10", "组合框1"})
    EXPECT_FALSE(Enabled(C(name))) << name;
  for (const char* name : {"图形按钮3", "图形按钮4", "图形按钮8", "图形按钮1", "组合框3"}) {
    EXPECT_TRUE(Enabled(C(name))) << name;
  }
  // Only one of the pair 图形按钮5 and 图形按钮9 is visible at a time; the pause test swaps them.
  EXPECT_TRUE(Visible(C("图形按钮5")));
  EXPECT_FALSE(Visible(C("图形按钮9")));
  EXPECT_EQ(BalloonTipText(C("图片框1")), "右键按住移动位置");
  // Every picture button shows its caption picture.
  for (const char* name : {"图形按钮1", "图形按钮3", "图形按钮4", "图形按钮5", "图形按钮6", "图形按钮7",
                           "图形按钮8", "图形按钮9", "图形按钮10", "图形按钮15"}) {
    EXPECT_FALSE(PictureBytes(C(name), prop::kButtonNormal).empty()) << name;
  }
}

// A right press on 透明标签7 starts 时钟1 at 100 ms, and each tick places the panel from the test
// cursor, so the panel moves with the cursor although no further mouse event arrives.
TEST_F(BatchWindow, SettingsPanelShowsHidesAndFollowsARightDrag) {
  const Control panel = C("图片框1");
  InputClick(C("图形按钮8"));
  EXPECT_TRUE(Visible(panel));
  // The cursor is set before the press because the drag follows the cursor's position, not the
  // press coordinates 5, 5.
  SetTestCursorPosition(500, 400);
  InputMouse(C("透明标签7"), Event::RightMousePressed, 5, 5);
  EXPECT_EQ(TimerPeriod(C("时钟1")), 100);
  EXPECT_EQ(ReadControlProperty(panel, prop::kMousePointer).AsInt(), kPointerSizeAll);
  // The panel only moves on a tick, so its place is checked after one period.
  AdvanceTestClock(100);
  EXPECT_EQ(Left(panel), 222);
  EXPECT_EQ(Top(panel), 169);
  // Moving the cursor 11 pixels right moves the panel by the same amount: 222 + (511 − 500) = 233.
  SetTestCursorPosition(511, 400);
  AdvanceTestClock(100);
  EXPECT_EQ(Left(panel), 233);
  // The release arrives on the panel, not on the label that took the press, and still stops the
  // timer and restores the arrow pointer.
  InputMouse(panel, Event::RightMouseReleased, 5, 5);
  EXPECT_EQ(TimerPeriod(C("时钟1")), 0);
  EXPECT_EQ(ReadControlProperty(panel, prop::kMousePointer).AsInt(), kPointerArrow);
  SetTestCursorPosition(700, 700);
  AdvanceTestClock(300);
  EXPECT_EQ(Left(panel), 233);  // it keeps its last place
  InputClick(C("图形按钮7"));
  EXPECT_FALSE(Visible(panel));
}

// 图形按钮5 starts disabled, so both buttons are enabled by hand; each click hides the clicked button
// and shows the other.
TEST_F(BatchWindow, PauseAndResumeExchangeEachOther) {
  SetEnabled(C("图形按钮5"), true);
  SetEnabled(C("图形按钮9"), true);
  InputClick(C("图形按钮5"));
  EXPECT_FALSE(Visible(C("图形按钮5")));
  EXPECT_TRUE(Visible(C("图形按钮9")));
  InputClick(C("图形按钮9"));
  EXPECT_TRUE(Visible(C("图形按钮5")));
  EXPECT_FALSE(Visible(C("图形按钮9")));
}

// An empty folder answer stands for a cancelled dialog: the edit is emptied rather than left at
// the earlier folder.
TEST_F(BatchWindow, BrowseButtonFillsTheFolderAndACancelEmptiesIt) {
  ScriptedResponder responder;
  responder.Folder("/srv/图片");
  InputClick(C("图形按钮1"));
  EXPECT_EQ(Text(C("编辑框1")), "/srv/图片");
  responder.Folder("");
  InputClick(C("图形按钮1"));
  EXPECT_EQ(Text(C("编辑框1")), "");
  // One folder dialog per click; the title is checked on the first.
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_EQ(responder.Requests()[0].title, "选择要保存的目录");
}

// 图形按钮10 starts disabled, so it is enabled by hand; the layout window opens while the batch window
// stays open.
TEST_F(BatchWindow, LayoutButtonOpensTheLayoutWindowBesideIt) {
  SetEnabled(C("图形按钮10"), true);
  InputClick(C("图形按钮8"));
  InputClick(C("图形按钮10"));
  EXPECT_TRUE(FindWindow(kLayoutWindow));
  EXPECT_TRUE(IsOpen(window_));
}

// Each case passes one check more than the one before, so the messages show the order: table
// before template (case 2 has a template but no table), then template, an empty folder, a path
// that is not a directory, and a folder that cannot be written.
TEST_F(BatchWindow, StartRefusesInOrderTableTemplateFolder) {
  test::TempDir dir;
  // A regular file, so a path that exists but is not a directory gets the same missing-folder
  // message.
  test::WriteAll(dir.file("a-file"), std::string("x"));
  auto missing = [](const std::string& folder) { return "保存目录「" + folder + "」不存在，请重新设置保存目录！"; };
  struct Case {
    int table, loaded;
    std::string folder;
    std::string message;
  } cases[] = {
      {0, 0, out_, "请导入表格！"},
      {0, 1, out_, "请导入表格！"},
      {1, 0, out_, "请导入模板！"},
      {1, 1, "", "请设置保存目录！"},
      // A folder that is set but is no folder (blanks are not trimmed).
      {1, 1, "   ", missing("   ")},
      {1, 1, dir.file("missing"), missing(dir.file("missing"))},
      {1, 1, dir.file("a-file"), missing(dir.file("a-file"))},
      // A folder that takes no new file, for root too.
      {1, 1, "/proc", "保存目录「/proc」无法写入，请重新设置保存目录！"},
  };
  // Every refusal is one OK-only error box, and the run neither starts nor enables 图形按钮6.
  for (const Case& c : cases) {
    Globals().TableImportedFlag = c.table;
    Globals().TemplateLoadedFlag = c.loaded;
    SetOutputFolder(c.folder);
    // A fresh responder for each case, so Requests holds only this click's box.
    ScriptedResponder responder;
    responder.Button(kAnswerOk);
    InputClick(C("图形按钮4"));
    ASSERT_EQ(responder.Requests().size(), 1u) << c.folder;
    EXPECT_EQ(responder.Requests()[0].text, c.message) << c.folder;
    EXPECT_EQ(responder.Requests()[0].title, "错误");
    EXPECT_EQ(responder.Requests()[0].flags, kMessageOk);
    EXPECT_FALSE(Globals().BatchRunActive);
    EXPECT_FALSE(Enabled(C("图形按钮6")));
  }
}

// Two imports: a good one, then one that must leave it in place.
class ImportRefusal : public test::BatchWindowTest {
 protected:
  // The good import: a template and a table with the same base name in one folder and two data
  // rows, then the state every later refusal must leave untouched.
  void SetUp() override {
    BatchWindowTest::SetUp();
    MakeDirectory(first_);
    // One text layer 姓名 and one picture layer on a 200 by 100 front page, packed beside the table.
    test::TemplateMaker t(work_.file("design"));
    t.Front(200, 100, test::kGrey).Text("姓名", 5, 5).PictureLayer(1, 0, 0, 10, 10);
    t.Pack(first_ + "/名单.vqd");
    test::WriteTable(first_ + "/名单.xls", {{"姓名"}, {"张三"}, {"李四"}});
    Import(first_ + "/名单.xls");
    ASSERT_EQ(ListViewItemCount(C("超级列表框_导入预览")), 2);
    before_ = Snapshot();
  }

  // Everything an import can change that these tests look at; the defaulted == compares each
  // field, so any change fails the comparison.
  struct State {
    Names columns, rows, naming, pictureNaming, temp;
    std::string status, library, templateFolder;
    size_t titleColumns = 0;
    bool operator==(const State&) const = default;
  };
  State Snapshot() {
    State s;
    const Control list = C("超级列表框_导入预览");
    for (int i = 0; i < ListViewColumnCount(list); ++i) s.columns.push_back(ListViewColumnTitle(list, i));
    for (int i = 0; i < ListViewItemCount(list); ++i) s.rows.push_back(ListViewGetItemText(list, i, 0));
    for (int i = 0; i < ComboItemCount(C("组合框3")); ++i) s.naming.push_back(ComboItemText(C("组合框3"), i));
    for (int i = 0; i < ComboItemCount(C("组合框1")); ++i)
      s.pictureNaming.push_back(ComboItemText(C("组合框1"), i));
    // The temporary folder's file list catches files a refused import leaves behind.
    s.temp = test::FilesIn(GetTempDirectory());
    s.status = Status();
    s.library = Session().libraryFolder;
    s.templateFolder = Session().templateFolder;
    s.titleColumns = Globals().TitleColumnList.size();
    return s;
  }
  // Imports tablePath and expects one "错误" box whose text starts with message.
  void ImportRefused(const std::string& tablePath, const std::string& message) {
    // Answers the file dialog with tablePath and the next box with OK, so request 0 is the file
    // dialog and request 1 the error box.
    ScriptedResponder responder;
    responder.File(tablePath).Button(kAnswerOk);
    InputClick(C("图形按钮3"));
    ASSERT_EQ(responder.Requests().size(), 2u);
    EXPECT_EQ(responder.Requests()[1].title, "错误");
    // rfind(message, 0) == 0 tests for a prefix; an empty message accepts any text.
    EXPECT_EQ(responder.Requests()[1].text.rfind(message, 0), 0u) << responder.Requests()[1].text;
    EXPECT_TRUE(Snapshot() == before_);
  }

  // work_ belongs to the base fixture, whose members are constructed before these initialisers
  // run.
  std::string first_ = work_.file("甲");
  std::string second_ = work_.file("乙");
  State before_;
};

// Only a table: no .vqd of the same name sits in the folder.
TEST_F(ImportRefusal, WithoutATemplateOfTheSameName) {
  MakeDirectory(second_);
  test::WriteTable(second_ + "/客户.xls", {{"姓名"}, {"王五"}});
  ImportRefused(second_ + "/客户.xls", "未找到同名模板！请将模板命名为与表格同名，并放入同一目录下！");
}

// The template is sound; the table file's bytes are not a workbook.
TEST_F(ImportRefusal, WhenTheTableCannotBeRead) {
  MakeDirectory(second_);
  test::TemplateMaker t(work_.file("design2"));
  t.Front(50, 50, test::kWhite).Text("电话", 1, 1);
  t.Pack(second_ + "/坏表.vqd");
  std::filesystem::copy_file(test::DataPath("batch/not-a-workbook.xls"), second_ + "/坏表.xls");
  ImportRefused(second_ + "/坏表.xls", "无法读取表格");
}

// Each content is written over the same .vqd in turn, and after each refusal the state must still
// match the first import; any error text is accepted.
TEST_F(ImportRefusal, WhenTheSameNamedFileIsNoTemplatePackage) {
  MakeDirectory(second_);
  test::WriteTable(second_ + "/客户.xls", {{"电话"}, {"123"}});
  const std::vector<std::string> notPackages = {"just text", "wokd", "wokdabcwokd"};
  for (const std::string& bytes : notPackages) {
    test::WriteAll(second_ + "/客户.vqd", bytes);
    ImportRefused(second_ + "/客户.xls", "");
  }
}

// A "type.ini" past the bound of INI files cannot be read, so page layout
// cannot be switched off for the new template: the import is refused, and
// the file stays as it was.
TEST_F(ImportRefusal, WhenTheLayoutFileIsPastItsBound) {
  MakeDirectory(second_);
  test::TemplateMaker t(work_.file("design2"));
  t.Front(50, 50, test::kWhite).Text("电话", 1, 1);
  t.Pack(second_ + "/客户.vqd");
  test::WriteTable(second_ + "/客户.xls", {{"电话"}, {"123"}});
  // type.ini sits in the run folder run_, not beside the table.
  const std::string type = run_.file("type.ini");
  // The head is written in GBK so the file's first bytes can be compared with it afterwards.
  const std::string head = ToGbk("[配置]\r\n设置排版=1\r\n");
  test::WriteSparse(type, head, kMaxIniFileBytes + 1);  // a hole of zeros: no disk is taken
  ImportRefused(second_ + "/客户.xls", "无法写入文件「" + type + "」");
  // Neither the size nor the first bytes change: the refused import leaves the file as it was.
  EXPECT_EQ(std::filesystem::file_size(type), kMaxIniFileBytes + 1);
  std::ifstream in(type, std::ios::binary);
  std::string start(head.size(), '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, head);
}

// SetUp's import supplies the table and the template, so with an output folder set the start
// passes every check.
TEST_F(ImportRefusal, WhileARunIsUnderWay) {
  SetOutputFolder(out_);
  // The worker waits for the window thread, which this test holds: the run
  // is still at its first row when the import is clicked.
  InputClick(C("图形按钮4"));
  ASSERT_TRUE(Globals().BatchRunActive);
  {
    ScriptedResponder responder;
    responder.Button(kAnswerOk);
    // The only request is a message box: the import is refused before any file dialog opens.
    InputClick(C("图形按钮3"));
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].title, "错误");
    EXPECT_EQ(responder.Requests()[0].type, DialogType::MessageBox);
    InputClick(C("图形按钮4"));  // a second start does nothing, without a message
    EXPECT_EQ(responder.Requests().size(), 1u);
  }
  WaitForRunEnd();
  // One picture per data row, named by the cells 张三 and 李四, in the default photo format.
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三.jpg", "李四.jpg"}));
}

class TemplateLoad : public test::BatchWindowTest {
 protected:
  std::string folder_ = work_.file("表");
};

TEST_F(TemplateLoad, ATwoPageTemplateWithPicturesEnablesLayoutAndPictureNaming) {
  MakeDirectory(folder_);
  // 设置排版=1 is written first so the check below shows that the import clears it.
  WriteIniValue(run_.file("type.ini"), "配置", "设置排版", "1");  // an earlier layout
  test::TemplateMaker t(work_.file("design"));
  // Front page: a text, a picture and a QR layer; back page: a text layer and a rectangle; each
  // page carries its own picture, 正面.jpg and 反面.png.
  t.Front(100, 80, test::kWhite, "正面.jpg").Text("姓名", 1, 1).PictureLayer(1, 0, 0, 5, 5).Qr(1, 0, 0, 50);
  t.Back(90, 70, test::kBlue, "反面.png").Text("电话", 1, 1).Rectangle(1, 0, 0, 3, 3, test::kRed);
  t.Pack(folder_ + "/名单.vqd");
  test::WriteTable(folder_ + "/名单.xls", {{"a", "b", "c"}, {"1", "2", "3"}});
  Import(folder_ + "/名单.xls");
  EXPECT_TRUE(Enabled(C("图形按钮10")));
  EXPECT_TRUE(Enabled(C("组合框1")));
  // Both combos list the text and QR layers, front page first, and neither the picture layer nor
  // the rectangle; the first item is selected.
  for (const char* combo : {"组合框1", "组合框3"}) {
    Names items;
    for (int i = 0; i < ComboItemCount(C(combo)); ++i) items.push_back(ComboItemText(C(combo), i));
    EXPECT_EQ(items, (Names{"姓名", "二维码1", "电话"})) << combo;
    EXPECT_EQ(ReadControlProperty(C(combo), prop::kComboCurrent).AsInt(), 0);
  }
  EXPECT_EQ(ReadIniValue(run_.file("type.ini"), "配置", "设置排版"), "");
  // The copy lives in the process's private temporary folder, its pages beside it.
  const std::string config = BatchTemplateConfigPath();
  EXPECT_EQ(config.rfind(GetTempDirectory(), 0), 0u) << config;
  const std::string front = ReadIniValue(config, "配置", "图片路径");
  const std::string back = ReadIniValue(config, "后页图片", "图片路径");
  // The copied pages are renamed 前页 and 后页 but keep their extensions, .jpg and .png.
  EXPECT_EQ(LastPathComponent(front), "前页.jpg");
  EXPECT_EQ(LastPathComponent(back), "后页.png");
  // 90 is the width given to Back above.
  EXPECT_EQ(GetImageFileWidth(back), 90);
  // The picture library is the 图片库 folder beside the table.
  EXPECT_EQ(Session().libraryFolder, folder_ + "/图片库");

  // A one-page template without picture layers, imported next, takes it all back.
  test::TemplateMaker one(work_.file("design2"));
  // Blank gives no page picture of its own; the 968 by 688 BMP handed to Pack becomes the front
  // page, as lines below check.
  one.Blank().Text("电话", 1, 1);
  one.Pack(folder_ + "/单页.vqd", test::SolidPicture(968, 688, test::kWhite, ImageFileType::kBmp));
  test::WriteTable(folder_ + "/单页.xls", {{"电话"}, {"110"}});
  Import(folder_ + "/单页.xls");
  EXPECT_FALSE(Enabled(C("图形按钮10")));
  EXPECT_FALSE(Enabled(C("组合框1")));
  EXPECT_EQ(ComboItemCount(C("组合框1")), 0);
  EXPECT_EQ(Text(C("组合框3")), "电话");
  // Loading the second template removes the folder that held the first one's copy.
  EXPECT_FALSE(DirectoryExists(ParentDirectory(config)));  // the earlier copy is gone
  const std::string blankFront = ReadIniValue(BatchTemplateConfigPath(), "配置", "图片路径");
  EXPECT_EQ(LastPathComponent(blankFront), "前页.bmp");
  EXPECT_EQ(GetImageFileWidth(blankFront), 968);
  // One title entry for the single text layer, mapped to column 1 of a one-column table, so
  // columns here count from 1.
  ASSERT_EQ(Globals().TitleColumnList.size(), 1u);
  EXPECT_EQ(Globals().TitleColumnList[0].sectionName, "电话");
  EXPECT_EQ(Globals().TitleColumnList[0].column, 1);
}

// A template with only a rectangle has no variable layers: the table's two data rows give no
// columns and no rows, yet the import counts as done, and a run finishes at once with a progress
// maximum of 0 and no output file.
TEST_F(TemplateLoad, ATemplateWithoutVariableLayersGivesNoColumnsAndNoRows) {
  MakeDirectory(folder_);
  test::TemplateMaker t(work_.file("design"));
  t.Front(60, 40, test::kWhite).Rectangle(1, 1, 1, 5, 5, test::kRed);
  t.Pack(folder_ + "/空.vqd");
  test::WriteTable(folder_ + "/空.xls", {{"a"}, {"1"}, {"2"}});
  Import(folder_ + "/空.xls");
  EXPECT_EQ(ListViewColumnCount(C("超级列表框_导入预览")), 0);
  EXPECT_EQ(ListViewItemCount(C("超级列表框_导入预览")), 0);
  EXPECT_EQ(Globals().TableImportedFlag, 1);
  EXPECT_EQ(Status(), "数据提取完成");
  SetOutputFolder(out_);
  RunBatch();
  EXPECT_EQ(ProgressMaximum(), 0);
  EXPECT_EQ(Status(), "任务已完成！");
  EXPECT_TRUE(test::FilesIn(out_).empty());
}

}  // namespace
}  // namespace tuvexa
