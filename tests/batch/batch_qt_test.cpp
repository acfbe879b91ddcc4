// The batch window on the Qt view, offscreen: real widgets, a real mouse
// click on the start button, the list, progress bar and files of a run.

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include "app/globals.h"
#include "app/windows.h"
#include "batch/batch_window.h"
#include "platform/qt/qt_view.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "tests/batch/batch_test_util.h"

namespace tuvexa {
namespace {

TEST(BatchWindowOnQt, ARunStartedWithTheMouseFillsTheFolderAndTheWidgets) {
  test::TempDir run, work;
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
    ScriptedResponder responder;
    responder.File(folder + "/名单.xls").Folder(out);
    QTest::mouseClick(PeerWidget(FindControl(window, "图形按钮3")), Qt::LeftButton);
    QTest::mouseClick(PeerWidget(FindControl(window, "图形按钮1")), Qt::LeftButton);
    EXPECT_EQ(responder.Pending(), 0u);
  }
  auto* list = qobject_cast<QTreeWidget*>(PeerWidget(FindControl(window, "超级列表框_导入预览")));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "李四");
  EXPECT_FALSE(PeerWidget(FindControl(window, "图形按钮6"))->isEnabled());

  QTest::mouseClick(PeerWidget(FindControl(window, "图形按钮4")), Qt::LeftButton);
  ASSERT_TRUE(ProcessEventsUntil([] { return !Globals().BatchRunActive; }, 120000));
  ProcessPendingEvents();
  EXPECT_EQ(test::FilesIn(out), (std::vector<std::string>{"张三.jpg", "李四.jpg", "王五.jpg"}));
  auto* bar = qobject_cast<QProgressBar*>(PeerWidget(FindControl(window, "进度条1")));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_TRUE(PeerWidget(FindControl(window, "图形按钮6"))->isEnabled());
  EXPECT_EQ(Text(FindControl(window, "透明标签6")), "任务已完成！");

  CloseFormWindow(window);
  FreeGlobals();
  SetRunDirectory("");
  StartModelToolkit();
}

}  // namespace
}  // namespace tuvexa
