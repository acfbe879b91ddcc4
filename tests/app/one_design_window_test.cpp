// One window at a time writes a run directory's working files: the designer
// or the layout window, of this program or of another on the same run
// directory. A lock of another program is stood in for by a second lock
// taken here: the lock belongs to the opened file, so it refuses this
// process as it refuses another (tests/platform/locks_test.cpp shows it
// against a child process).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/designer_names.h"
#include "app/globals.h"
#include "app/start.h"
#include "app/windows.h"
#include "app/working_files.h"
#include "batch/layout_window.h"
#include "platform/sys/files.h"
#include "platform/sys/locks.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

class OneDesignWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRunDirectory(dir_.str());
    StartModelToolkit();
    InitProgramGlobals();
    RegisterWindowHandlers();
  }
  void TearDown() override {
    StartModelToolkit();
    FreeGlobals();
    SetRunDirectory("");
  }
  std::string LockPath() const { return dir_.file(kWorkingFilesLockName); }
  // The lock as another program would take it.
  std::optional<FileLock> TakeAsAnotherProgram() const { return FileLock::TryTake(LockPath()); }
  static std::vector<std::string> OpenWindowNames() {
    std::vector<std::string> names;
    for (Control w : OpenWindows()) names.push_back(ControlName(w));
    return names;
  }
  static void ExpectRefusal(const ScriptedResponder& answers) {
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].title, "错误");
    EXPECT_EQ(answers.Requests()[0].text, kDesignOpenElsewhere);
    EXPECT_EQ(answers.Requests()[0].flags & kMessageIconError, kMessageIconError);
  }
  test::TempDir dir_;
};

TEST_F(OneDesignWindow, ASecondDesignerIsRefusedAndTheLauncherStays) {
  std::optional<FileLock> other = TakeAsAnotherProgram();
  ASSERT_TRUE(other);
  const Control launcher = LoadFormWindow(kLauncherWindow);
  ProcessPendingEvents();
  {
    ScriptedResponder answers;
    answers.Button(kAnswerOk);
    InputClick(FindControl(launcher, "图形按钮1"));
    ExpectRefusal(answers);
  }
  ProcessPendingEvents();
  EXPECT_EQ(OpenWindowNames(), std::vector<std::string>{kLauncherWindow});
  EXPECT_EQ(ActiveWindow(), launcher);
  EXPECT_FALSE(WorkingFilesHeld());

  // Once the other has closed its window, the designer opens and holds the lock.
  other.reset();
  InputClick(FindControl(launcher, "图形按钮1"));
  ProcessPendingEvents();
  EXPECT_EQ(OpenWindowNames(), std::vector<std::string>{kDesignerWindow});
  EXPECT_TRUE(WorkingFilesHeld());
  EXPECT_FALSE(TakeAsAnotherProgram());

  // Its close button lets the lock go.
  InputClick(FindControl(FindWindow(kDesignerWindow), designer::kCloseButton));
  EXPECT_TRUE(OpenWindowNames().empty());
  EXPECT_FALSE(WorkingFilesHeld());
  EXPECT_TRUE(TakeAsAnotherProgram());
}

TEST_F(OneDesignWindow, ALayoutWindowIsRefusedWhileTheDesignIsOpenAndTheBatchWindowStays) {
  const Control batch = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  InputClick(FindControl(batch, "图形按钮8"));  // the settings panel
  const Control layoutButton = FindControl(batch, "图形按钮10");
  SetEnabled(layoutButton, true);  // as a two-page template's load leaves it
  std::optional<FileLock> other = TakeAsAnotherProgram();
  ASSERT_TRUE(other);
  {
    ScriptedResponder answers;
    answers.Button(kAnswerOk);
    InputClick(layoutButton);
    ExpectRefusal(answers);
  }
  EXPECT_EQ(OpenWindowNames(), std::vector<std::string>{kBatchWindow});

  other.reset();
  InputClick(layoutButton);
  const Control layout = FindWindow(kLayoutWindow);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(TakeAsAnotherProgram());
  // A second click brings the open one forward; no second lock is asked for.
  {
    ScriptedResponder none;
    InputClick(layoutButton);
    EXPECT_TRUE(none.Requests().empty());
  }
  EXPECT_EQ(FindWindow(kLayoutWindow), layout);

  // Within this program too, the designer waits for the layout window.
  const Control launcher = LoadFormWindow(kLauncherWindow);
  {
    ScriptedResponder answers;
    answers.Button(kAnswerOk);
    InputClick(FindControl(launcher, "图形按钮1"));
    ExpectRefusal(answers);
  }
  EXPECT_FALSE(FindWindow(kDesignerWindow));
  EXPECT_TRUE(IsOpen(launcher));

  InputClick(FindControl(layout, "图形按钮5"));  // closed, nothing saved
  EXPECT_FALSE(IsOpen(layout));
  EXPECT_TRUE(TakeAsAnotherProgram());
  InputClick(FindControl(launcher, "图形按钮1"));
  EXPECT_TRUE(FindWindow(kDesignerWindow));
  EXPECT_TRUE(IsOpen(batch));  // batches go on beside the designer
}

TEST_F(OneDesignWindow, AWindowClosedWithoutItsClosingLeavesNoLockBehind) {
  const Control launcher = LoadFormWindow(kLauncherWindow);
  InputClick(FindControl(launcher, "图形按钮1"));
  ASSERT_TRUE(FindWindow(kDesignerWindow));
  StartModelToolkit();  // closes every window silently
  RegisterWindowHandlers();
  EXPECT_FALSE(WorkingFilesHeld());
  EXPECT_TRUE(TakeAsAnotherProgram());
}

TEST_F(OneDesignWindow, ARunDirectoryWithoutRoomForTheLockStillOpensTheDesigner) {
  // The lock file's place holds a folder: no lock can be taken, and nobody
  // else can hold one there either.
  ASSERT_TRUE(MakeDirectory(LockPath()));
  const Control launcher = LoadFormWindow(kLauncherWindow);
  ScriptedResponder none;
  InputClick(FindControl(launcher, "图形按钮1"));
  EXPECT_TRUE(none.Requests().empty());
  EXPECT_EQ(OpenWindowNames(), std::vector<std::string>{kDesignerWindow});
}

}  // namespace
}  // namespace tuvexa
