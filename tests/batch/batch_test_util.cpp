/*
 * Implements the out-of-line batch test helpers. SetUp starts graphics, the run directory, the
 * model toolkit, the globals and the batch window, in that order. Import and RunBatch drive the
 * window by clicks. RunBatch waits in WaitForRunEnd until BatchRunActive clears. TearDown closes
 * the window and frees the globals.
 */
#include "tests/batch/batch_test_util.h"

#include <algorithm>
#include <filesystem>

#include "platform/canvas/canvas.h"

namespace tuvexa::test {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec, a missing folder ends the loop at once and gives an empty list instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void BatchWindowTest::SetUp() {
  InitGraphics();
  SetRunDirectory(run_.str());
  StartModelToolkit();
  InitGlobals();
  RegisterBatchWindowHandlers();
  window_ = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  MakeDirectory(out_);
}

void BatchWindowTest::TearDown() {
  if (IsOpen(window_)) CloseFormWindow(window_);  // waits for a run under way
  EXPECT_FALSE(Globals().BatchRunActive);
  FreeGlobals();
  SetRunDirectory("");
}

void BatchWindowTest::Import(const std::string& tablePath) {
  ScriptedResponder responder;
  responder.File(tablePath);
  InputClick(C("图形按钮3"));
  EXPECT_EQ(responder.Pending(), 0u);
}

void BatchWindowTest::RunBatch() {
  InputClick(C("图形按钮4"));
  ASSERT_TRUE(Globals().BatchRunActive);
  WaitForRunEnd();
}

void BatchWindowTest::WaitForRunEnd() {
  ASSERT_TRUE(ProcessEventsUntil([] { return !Globals().BatchRunActive; }, 120000));
  ProcessPendingEvents();
}

}  // namespace tuvexa::test
