// Runs from the window: copies and names, stop, pause, closing the window
// during a run, and a picture library fixed at import.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "batch/batch_session.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"

namespace tuvexa {
namespace {

using Names = std::vector<std::string>;

// A one-page template with one text layer "姓名" and the table of names given.
class WindowRun : public test::BatchWindowTest {
 protected:
  void Prepare(const std::vector<Names>& rows, bool twoPages = false) {
    MakeDirectory(folder_);
    test::TemplateMaker t(work_.file("design" + std::to_string(++templates_)));
    t.Front(60, 40, test::kGrey).Text("姓名", 2, 2).Text("编号", 2, 20);
    if (twoPages) t.Back(60, 40, test::kBlue);
    t.Pack(folder_ + "/名单.vqd");
    std::vector<Names> table = {{"姓名", "编号"}};
    table.insert(table.end(), rows.begin(), rows.end());
    test::WriteTable(folder_ + "/名单.xls", table);
    Import(folder_ + "/名单.xls");
    SetOutputFolder(out_);
  }
  // Starts a run and pauses it at once: the worker still waits for its
  // first answer from the window thread, which the test holds.
  void StartPaused() {
    InputClick(C("图形按钮4"));
    ASSERT_TRUE(Globals().BatchRunActive);
    InputClick(C("图形按钮5"));
    EXPECT_TRUE(Visible(C("图形按钮9")));
  }

  std::string folder_ = work_.file("名单");
  int templates_ = 0;
};

TEST_F(WindowRun, CopiesFollowTheNumberInTheEditBox) {
  Prepare({{"张三", "1"}, {"李四", "2"}});
  struct Case {
    const char* copies;
    int64_t maximum;
    Names files;
  } cases[] = {
      {"2", 4, {"张三1第2张.jpg", "张三第1张.jpg", "李四1第2张.jpg", "李四第1张.jpg"}},
      {"2.5", 5, {"张三1第2张.jpg", "张三第1张.jpg", "李四1第2张.jpg", "李四第1张.jpg"}},
      {"1.5", 3, {"张三第1张.jpg", "李四第1张.jpg"}},
      {"1", 2, {"张三.jpg", "李四.jpg"}},
      {"0", 0, {}},
      {"  ", 0, {}},
      {"abc", 0, {}},
      {"-3", 0, {}},
  };
  for (const Case& c : cases) {
    test::TempDir out;
    SetOutputFolder(out.str());
    SetCopies(c.copies);
    RunBatch();
    EXPECT_EQ(ProgressMaximum(), c.maximum) << c.copies;
    EXPECT_EQ(test::FilesIn(out.str()), c.files) << c.copies;
    EXPECT_EQ(Status(), "任务已完成！") << c.copies;
  }
}

TEST_F(WindowRun, NamesStayInTheFolderAndNeverRepeat) {
  std::string longName;
  for (int i = 0; i < 120; ++i) longName += "长";
  Prepare({{"A", "1"}, {"A", "2"}, {"A1", "3"}, {"a/b", "4"}, {"..", "5"}, {"", "6"}, {longName, "7"}});
  RunBatch();
  const Names files = test::FilesIn(out_);
  // The third row's "A1" was written by the second row; ".." becomes "_",
  // which is counted inside the earlier "a_b"; the empty cell of sheet row 7
  // names its file "7".
  Names expected = {
      "A.jpg", "A1.jpg", "A11.jpg", "a_b.jpg", "_1.jpg", "7.jpg", longName.substr(0, 198) + ".jpg"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
  EXPECT_EQ(test::FilesIn(work_.str()), (Names{"design1", "out", "名单"}));  // nothing beside the folder
  EXPECT_EQ(Status(), "任务已完成！");
}

TEST_F(WindowRun, TheNamingComboChoosesTheColumn) {
  Prepare({{"张三", "001"}, {"李四", "002"}});
  WriteControlProperty(C("组合框3"), prop::kComboCurrent, 1);
  RunBatch();
  EXPECT_EQ(test::FilesIn(out_), (Names{"001.jpg", "002.jpg"}));
}

TEST_F(WindowRun, PauseHoldsTheRunUntilResumed) {
  Prepare({{"张三", "1"}, {"李四", "2"}});
  StartPaused();
  EXPECT_FALSE(ProcessEventsUntil([&] { return !test::FilesIn(out_).empty(); }, 300));
  EXPECT_TRUE(Globals().BatchRunActive);
  // The folder was taken when the run started; the copies are read at each
  // row, and the first row has read them already.
  const std::string other = work_.file("其他");
  MakeDirectory(other);
  SetOutputFolder(other);
  SetCopies("2");
  InputClick(C("图形按钮9"));
  EXPECT_TRUE(Visible(C("图形按钮5")));
  WaitForRunEnd();
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三.jpg", "李四1第2张.jpg", "李四第1张.jpg"}));
  EXPECT_TRUE(test::FilesIn(other).empty());
  EXPECT_EQ(Status(), "任务已完成！");
  // A normal end leaves the three buttons enabled.
  for (const char* name : {"图形按钮6", "图形按钮5", "图形按钮9"}) EXPECT_TRUE(Enabled(C(name))) << name;
}

TEST_F(WindowRun, StopEndsARunBeforeItsNextCopyAndKeepsItsNames) {
  Prepare({{"张三", "1"}, {"李四", "2"}});
  Globals().UsedNameList = "张三";  // left by an earlier stopped run
  StartPaused();
  InputClick(C("图形按钮6"));
  WaitForRunEnd();
  EXPECT_TRUE(test::FilesIn(out_).empty());
  EXPECT_EQ(Status(), "数据提取完成");  // no "任务已完成！"
  EXPECT_EQ(ProgressPosition(), 0);
  for (const char* name : {"图形按钮6", "图形按钮5", "图形按钮9"}) EXPECT_FALSE(Enabled(C(name))) << name;
  EXPECT_TRUE(Visible(C("图形按钮5")));
  EXPECT_FALSE(Visible(C("图形按钮9")));
  EXPECT_EQ(Globals().UsedNameList, "张三");
  // The next run counts its names against them, then forgets them.
  RunBatch();
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三1.jpg", "李四.jpg"}));
  EXPECT_EQ(Globals().UsedNameList, "");
  EXPECT_EQ(Status(), "任务已完成！");
}

TEST_F(WindowRun, ClosingTheWindowStopsTheRunAndWaitsForIt) {
  Prepare({{"张三", "1"}, {"李四", "2"}});
  InputClick(C("图形按钮4"));
  ASSERT_TRUE(Globals().BatchRunActive);
  InputClick(C("图形按钮15"));
  EXPECT_FALSE(IsOpen(window_));
  EXPECT_FALSE(Globals().BatchRunActive);
  EXPECT_FALSE(Globals().BatchThread.joinable());
  EXPECT_TRUE(test::FilesIn(out_).empty());
}

// SIGTERM and its like reach the program as RequestProgramEnd: the message
// loop closes the window as its close button does, which stops the run.
TEST_F(WindowRun, AnEndOfTheProgramStopsTheRunAsClosingTheWindowDoes) {
  Prepare({{"张三", "1"}, {"李四", "2"}});
  InputClick(C("图形按钮4"));
  ASSERT_TRUE(Globals().BatchRunActive);
  bool hookRan = false;
  RegisterExitHook([&] {
    hookRan = true;
    EXPECT_FALSE(Globals().BatchRunActive);
  });
  RequestProgramEnd();
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_TRUE(ProgramEndRequested());
  EXPECT_TRUE(hookRan);
  EXPECT_FALSE(IsOpen(window_));
  EXPECT_FALSE(Globals().BatchRunActive);
  EXPECT_FALSE(Globals().BatchThread.joinable());
  EXPECT_TRUE(test::FilesIn(out_).empty());
}

TEST_F(WindowRun, AFailedFileIsCountedInTheLastStatus) {
  Prepare({{"张三", "1"}, {"李四", "2"}});
  MakeDirectory(out_ + "/张三.jpg");
  RunBatch();
  EXPECT_EQ(Status(), "任务已完成！其中1个文件保存失败！");
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三.jpg", "李四.jpg"}));
}

TEST_F(WindowRun, TwoPagesNameTheirFilesFrontAndBack) {
  Prepare({{"张三", "1"}}, true);
  SetFormatItem(1);
  RunBatch();
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三前页.png", "张三后页.png"}));
  EXPECT_EQ(SniffImageType(ReadFileBytes(out_ + "/张三后页.png")), ImageFileType::kPng);
}

TEST_F(WindowRun, ThePictureLibraryIsTheOneBesideTheImportedTable) {
  MakeDirectory(folder_ + "/图片库");
  test::WriteAll(folder_ + "/图片库/张三1.png", test::SolidPicture(8, 8, test::kRed));
  test::TemplateMaker t(work_.file("design"));
  t.Front(60, 40, test::kGrey).Text("姓名", 0, 0, test::kGrey, 1).PictureLayer(1, 10, 10, 20, 20);
  t.Pack(folder_ + "/名单.vqd");
  test::WriteTable(folder_ + "/名单.xls", {{"姓名"}, {"张三"}});
  Import(folder_ + "/名单.xls");
  EXPECT_EQ(Text(C("组合框1")), "姓名");
  // A later import that finds no template changes nothing, the library included.
  const std::string other = work_.file("别处");
  MakeDirectory(other + "/图片库");
  test::WriteAll(other + "/图片库/张三1.png", test::SolidPicture(8, 8, test::kBlue));
  test::WriteTable(other + "/名单.xls", {{"姓名"}, {"张三"}});
  {
    ScriptedResponder responder;
    responder.File(other + "/名单.xls").Button(kAnswerOk);
    InputClick(C("图形按钮3"));
  }
  SetOutputFolder(out_);
  SetFormatItem(1);
  RunBatch();
  const Picture page = LoadPicture(ReadFileBytes(out_ + "/张三.png"));
  EXPECT_EQ(ColourFromArgb(page.at(20, 20)), test::kRed);
}

}  // namespace
}  // namespace tuvexa
