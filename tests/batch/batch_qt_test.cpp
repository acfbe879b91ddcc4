// The batch window on the Qt view, offscreen: real widgets, a real mouse
// click on the start button, the list, progress bar and files of a run.

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include "app/globals.h"
#include "app/windows.h"
#include "batch/batch_window.h"
#include "batch/layout_window.h"
#include "platform/qt/qt_view.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "tests/batch/batch_test_util.h"

namespace tuvexa {
namespace {

TEST(BatchWindowOnQt, ARunStartedWithTheMouseFillsTheFolderAndTheWidgets) {
  test::TempDir run, work;
  // These steps are undone in reverse at the end, and the model toolkit is started again, so
  // neither the Qt toolkit nor this run directory outlasts the test.
  SetRunDirectory(run.str());
  StartQtTestToolkit();
  InitGlobals();
  RegisterBatchWindowHandlers();
  const Control window = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();

  const std::string folder = work.file("名单");
  MakeDirectory(folder);
  test::TemplateMaker t(work.file("design"));
  t.Front(80, 50, test::kGrey).Text("姓名", 2, 2);
  t.Pack(folder + "/名单.vqd");
  test::WriteTable(folder + "/名单.xls", {{"姓名"}, {"张三"}, {"李四"}, {"王五"}});
  const std::string out = work.file("out");
  MakeDirectory(out);
  {
    // The responder answers dialogs in the order they open: the table for the file dialog of
    // 图形按钮3, then out for the folder dialog of 图形按钮1. Pending() of 0 shows that both answers were
    // used.
    ScriptedResponder responder;
    responder.File(folder + "/名单.xls").Folder(out);
    QTest::mouseClick(PeerWidget(FindControl(window, "图形按钮3")), Qt::LeftButton);
    QTest::mouseClick(PeerWidget(FindControl(window, "图形按钮1")), Qt::LeftButton);
    EXPECT_EQ(responder.Pending(), 0u);
  }
  auto* list = qobject_cast<QTreeWidget*>(PeerWidget(FindControl(window, "超级列表框_导入预览")));
  ASSERT_NE(list, nullptr);
  // Four table rows minus the title row leave 3 items, and the second of them is 李四.
  EXPECT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "李四");
  // This button is disabled before the run and is checked enabled again once the run has ended.
  EXPECT_FALSE(PeerWidget(FindControl(window, "图形按钮6"))->isEnabled());

  QTest::mouseClick(PeerWidget(FindControl(window, "图形按钮4")), Qt::LeftButton);
  // The run happens on a worker thread. Events are handled until its flag clears, then once more,
  // so the list, bar and label show the end of the run.
  ASSERT_TRUE(ProcessEventsUntil([] { return !Globals().BatchRunActive; }, 120000));
  ProcessPendingEvents();
  // There is one .jpg per data row, named after its 姓名 cell, and FilesIn returns the names sorted.
  EXPECT_EQ(test::FilesIn(out), (std::vector<std::string>{"张三.jpg", "李四.jpg", "王五.jpg"}));
  auto* bar = qobject_cast<QProgressBar*>(PeerWidget(FindControl(window, "进度条1")));
  ASSERT_NE(bar, nullptr);
  // The bar takes one step per row, so it ends at 3 of 3.
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_TRUE(PeerWidget(FindControl(window, "图形按钮6"))->isEnabled());
  EXPECT_EQ(Text(FindControl(window, "透明标签6")), "任务已完成！");

  CloseFormWindow(window);
  FreeGlobals();
  SetRunDirectory("");
  StartModelToolkit();
}

// The layout window on the Qt view: a real click opens it, real typing sizes
// the sheet, and a real Enter on the box that follows the cursor places the
// front page.
TEST(LayoutWindowOnQt, RealTypingAndARealEnterPlaceTheFrontPage) {
  test::TempDir run, work;
  SetRunDirectory(run.str());
  StartQtTestToolkit();
  InitGlobals();
  RegisterBatchWindowHandlers();
  RegisterLayoutWindowHandlers();
  const Control batch = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  const std::string folder = work.file("名片");
  MakeDirectory(folder);
  test::TemplateMaker t(work.file("design"));
  t.Front(200, 100, test::kRed).Text("姓名", 2, 2);
  t.Back(150, 80, test::kBlue).Text("电话", 2, 2);
  t.Pack(folder + "/名片.vqd");
  test::WriteTable(folder + "/名片.xls", {{"姓名", "电话"}, {"张三", "110"}});
  {
    ScriptedResponder responder;
    responder.File(folder + "/名片.xls");
    QTest::mouseClick(PeerWidget(FindControl(batch, "图形按钮3")), Qt::LeftButton);
  }
  // This template has a front and a back page. With one page, 图形按钮10 stays disabled.
  QTest::mouseClick(PeerWidget(FindControl(batch, "图形按钮8")), Qt::LeftButton);
  QTest::mouseClick(PeerWidget(FindControl(batch, "图形按钮10")), Qt::LeftButton);
  ProcessPendingEvents();
  const Control layout = FindWindow(kLayoutWindow);
  ASSERT_TRUE(layout);
  auto C = [&](const char* name) { return FindControl(layout, name); };

  // Each edit is focused by a click, and Ctrl+A selects its text so that typing replaces it.
  // Events are then handled so the sheet is resized before the next edit.
  for (const auto& [edit, text] : {std::pair{"图片宽度", "1000"}, std::pair{"图片高度", "600"}}) {
    QWidget* w = PeerWidget(C(edit));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
    ProcessPendingEvents();
  }
  EXPECT_EQ(Width(C("画板1")), 1000);
  EXPECT_EQ(Height(C("画板1")), 600);
  EXPECT_EQ(PeerWidget(C("图片框3"))->geometry(), QRect(70, 99, 1150, 769));

  QWidget* sheet = PeerWidget(C("画板1"));
  const QPoint at = sheet->mapToGlobal(QPoint(300, 200));
  SetTestCursorPosition(at.x(), at.y());
  // The test clock is stepped so that, as events are handled, the box that follows the cursor
  // moves to it.
  AdvanceTestClock(100);
  ProcessPendingEvents();
  const Control box = C("图片输入框");
  // The box lands at 300 + 10 - 100 = 210 and 200 - 50 = 150, and the model and the Qt widget
  // agree on (210, 150).
  EXPECT_EQ(Left(box), 300 + 10 - 100);
  EXPECT_EQ(Top(box), 200 - 50);
  EXPECT_EQ(PeerWidget(box)->pos(), QPoint(210, 150));
  QTest::keyClick(PeerWidget(box), Qt::Key_Return);
  ProcessPendingEvents();
  EXPECT_EQ(Globals().FrontPagePlacedFlag, 1);
  // The red front page now lies on the board at the box's corner.
  EXPECT_EQ(BoardCanvas(C("画板1")).PixelAt(210, 150), test::kRed);
  EXPECT_EQ(Width(box), 150);  // the back page now
  EXPECT_TRUE(PeerWidget(C("图形按钮16"))->isEnabled());

  CloseFormWindow(layout);
  CloseFormWindow(batch);
  FreeGlobals();
  SetRunDirectory("");
  StartModelToolkit();
}

}  // namespace
}  // namespace tuvexa
