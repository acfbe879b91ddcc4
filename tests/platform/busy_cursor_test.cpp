// The busy cursor: shown while a guard lives, back when the last one ends,
// however the work ends; the ordinary pointer over a dialog shown meanwhile;
// and the Qt view's override cursor following it.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/qt_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

class BusyCursorModel : public ::testing::Test {
 protected:
  void SetUp() override { StartModelToolkit(); }
  void TearDown() override {
    SetDialogResponder({});
    StartModelToolkit();
  }
};

TEST_F(BusyCursorModel, ShowsWhileGuardsLiveAndReturnsAfterTheLast) {
  EXPECT_FALSE(BusyCursorShown());
  {
    const BusyCursor outer;
    EXPECT_TRUE(BusyCursorShown());
    {
      const BusyCursor inner;  // a command that makes a QR preview
      EXPECT_TRUE(BusyCursorShown());
    }
    EXPECT_TRUE(BusyCursorShown());  // the outer work goes on
  }
  EXPECT_FALSE(BusyCursorShown());
}

TEST_F(BusyCursorModel, WorkThatThrowsGivesThePointerBack) {
  const struct {
    const char* what;
    void (*work)();
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }},
      {"runtime_error", [] { throw std::runtime_error("失败"); }},
      {"nested", [] {
         const BusyCursor inner;
         throw std::logic_error("失败");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const BusyCursor busy;
      ASSERT_TRUE(BusyCursorShown());
      c.work();
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(BusyCursorShown());
  }
}

TEST_F(BusyCursorModel, ADialogShownDuringTheWorkHasTheOrdinaryPointer) {
  std::vector<bool> duringDialogs;
  SetDialogResponder([&](const DialogRequest&) {
    duringDialogs.push_back(BusyCursorShown());
    DialogAnswer a;
    a.button = kAnswerYes;
    return a;
  });
  {
    const BusyCursor busy;
    ShowMessageBox("是否保存当前设计？", kMessageYesNo);
    EXPECT_TRUE(BusyCursorShown());  // back once the box is closed
  }
  EXPECT_FALSE(BusyCursorShown());
  // Without work going on, a message box leaves the pointer as it is.
  ShowMessageBox("导出成功!", kMessageOk);
  EXPECT_FALSE(BusyCursorShown());
  EXPECT_EQ(duringDialogs, (std::vector<bool>{false, false}));
}

TEST_F(BusyCursorModel, AGuardOutlivingARestartLeavesTheNewStartAlone) {
  auto* stale = new BusyCursor;
  EXPECT_TRUE(BusyCursorShown());
  StartModelToolkit();
  EXPECT_FALSE(BusyCursorShown());
  const BusyCursor fresh;
  delete stale;  // belongs to the earlier start: the fresh guard still counts
  EXPECT_TRUE(BusyCursorShown());
}

TEST(BusyCursorQt, TheWaitCursorIsTheApplicationsOverrideCursorWhileShown) {
  StartQtTestToolkit();
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    const BusyCursor busy;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      const BusyCursor inner;
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  try {
    const BusyCursor busy;
    throw std::runtime_error("失败");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  StartModelToolkit();
}

}  // namespace
}  // namespace tuvexa
