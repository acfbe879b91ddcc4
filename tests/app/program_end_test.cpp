// SIGTERM, SIGINT and SIGHUP end the program as its close button does, and
// a start removes the temporary folders that ended programs left: the whole
// program run in a child process, on a temporary folder of the test's own.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/start.h"
#include "app/windows.h"
#include "app/working_files.h"
#include "platform/sys/files.h"
#include "platform/sys/locks.h"
#include "platform/sys/temp_folders.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

namespace fs = std::filesystem;

// The start of a child: its temporary folders in BASE, its run directory at
// RUN, its temporary folder made and a file written into it, printed as
// "temp PATH".
void StartChild(const std::string& base, const std::string& run) {
  setenv("TMPDIR", base.c_str(), 1);
  SetRunDirectory(run);
  StartModelToolkit();
  const std::string temp = GetTempDirectory();
  WriteFileBytes(temp + "unpacked.bmp", std::string_view("BM"));
  std::printf("temp %s\n", temp.c_str());
}

// Once the loop runs, registers an exit hook that tells what the end left.
void TellAtExit(const std::string& temp) {
  RegisterExitHook([temp] {
    std::printf("exit hook: state %s, temp %s, lock %s\n", GlobalsExist() ? "kept" : "freed",
                DirectoryExists(temp) ? "kept" : "gone", WorkingFilesHeld() ? "held" : "free");
    std::fflush(stdout);
  });
}

// signal BASE RUN SIGNAL: the program started, its designer opened from the
// launcher, then the signal.
int EndBySignalChild(const std::vector<std::string>& args) {
  StartChild(args.at(0), args.at(1));
  const int signal = static_cast<int>(ToNumber(args.at(2)));
  PostToWindowThread([signal] {
    TellAtExit(GetTempDirectory());
    InputClick(FindControl(kLauncherWindow, "图形按钮1"));
    std::printf("designer %s\n", FindWindow(kDesignerWindow) ? "open" : "closed");
    ::raise(signal);
  });
  const int status = StartProgram();
  std::printf("loop ended %d\n", status);
  return status;
}

// box BASE RUN: the signal comes while a message box waits for the user, who
// never answers it.
int EndInMessageBoxChild(const std::vector<std::string>& args) {
  StartChild(args.at(0), args.at(1));
  SetDialogResponder([](const DialogRequest&) {
    ::raise(SIGTERM);
    ProcessEventsUntil([] { return false; }, 60000);  // the user still thinks
    return DialogAnswer{};
  });
  PostToWindowThread([] {
    TellAtExit(GetTempDirectory());
    InputClick(FindControl(kLauncherWindow, "图形按钮1"));
    ShowMessageBox("是否继续编辑上次设计？", kMessageYesNo);
    std::printf("answered\n");
  });
  StartProgram();
  std::printf("loop ended\n");
  return 0;
}

const test::ChildRegistration kSignalChild("signal", EndBySignalChild);
const test::ChildRegistration kBoxChild("box", EndInMessageBoxChild);

std::string PrintedTemp(const std::string& output) {
  const size_t at = output.find("temp /");
  if (at == std::string::npos) return {};
  return output.substr(at + 5, output.find('\n', at) - at - 5);
}

class ProgramEnd : public ::testing::Test {
 protected:
  // The program's folders in the temporary folder (Qt makes one of its own there).
  std::vector<std::string> ProgramFolders() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(base_.path())) {
      if (e.path().filename().string().rfind(kTemporaryFolderPrefix, 0) == 0) found.push_back(e.path().string());
    }
    return found;
  }
  test::TempDir base_, run_;
};

TEST_F(ProgramEnd, EachEndSignalClosesTheWindowsRunsTheExitHooksAndRemovesTheTemporaryFolder) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const test::ChildResult child = test::RunChild("signal", {base_.str(), run_.str(), std::to_string(signal)});
    ASSERT_TRUE(child.Lived()) << signal << ": " << child.Describe();
    const std::string temp = PrintedTemp(child.output);
    ASSERT_FALSE(temp.empty()) << child.output;
    EXPECT_EQ(temp.rfind(base_.str() + "/tuvexa-", 0), 0u) << temp;
    EXPECT_NE(child.output.find("designer open\n"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("exit hook: state freed, temp gone, lock free\n"), std::string::npos)
        << signal << ": " << child.output;
    EXPECT_NE(child.output.find("loop ended 0\n"), std::string::npos) << child.output;
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(FileLock::TryTake(run_.file(kWorkingFilesLockName)));
  }
  EXPECT_EQ(ProgramFolders(), std::vector<std::string>{});
}

TEST_F(ProgramEnd, ASignalWhileAMessageBoxWaitsEndsTheProgramWithoutAnAnswer) {
  const test::ChildResult child = test::RunChild("box", {base_.str(), run_.str()});
  ASSERT_TRUE(child.Lived()) << child.Describe();
  const std::string temp = PrintedTemp(child.output);
  ASSERT_FALSE(temp.empty()) << child.output;
  EXPECT_NE(child.output.find("exit hook: state freed, temp gone, lock free\n"), std::string::npos)
      << child.output;
  EXPECT_EQ(child.output.find("answered"), std::string::npos) << child.output;
  EXPECT_EQ(child.output.find("loop ended"), std::string::npos) << child.output;
  EXPECT_FALSE(fs::exists(temp));
}

TEST_F(ProgramEnd, AStartRemovesTheTemporaryFoldersOfEndedProgramsOnly) {
  FileLock deadLock, livingLock;
  const std::string dead = MakeOwnedTemporaryFolder(base_.str(), &deadLock);
  const std::string living = MakeOwnedTemporaryFolder(base_.str(), &livingLock);
  ASSERT_FALSE(dead.empty());
  ASSERT_FALSE(living.empty());
  test::WriteAll(dead + "/config.ini", std::string("[配置]\r\n"));
  deadLock.Release();  // its program has ended without removing it
  const test::ChildResult child = test::RunChild("signal", {base_.str(), run_.str(), std::to_string(SIGTERM)});
  ASSERT_TRUE(child.Lived()) << child.Describe();
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(living + "/" + kTemporaryOwnerLock));
  EXPECT_EQ(ProgramFolders(), std::vector<std::string>{living});
}

}  // namespace
}  // namespace tuvexa
