/*
 * Drives the batch window as a user would: it imports a table through a scripted file dialog,
 * points the output at a new folder, picks BMP and starts the run, then pumps events until the run
 * ends.
 */
#include "tests/support/batch_run.h"

#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/windows.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"

namespace tuvexa::test {

Control RunTableInBatchWindow(const std::string& table, const std::string& out) {
  const Control batch = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  {
    ScriptedResponder answers;
    answers.File(table);
    InputClick(FindControl(batch, "图形按钮3"));
    // A file answer left unused means no dialog asked for the table.
    EXPECT_EQ(answers.Pending(), 0u) << "the import asked nothing";
  }
  MakeDirectory(out);
  SetText(FindControl(batch, "编辑框1"), out);
  WriteControlProperty(FindControl(batch, "组合框2"), prop::kComboCurrent, 2);  // "图画格式（*.bmp）"
  InputClick(FindControl(batch, "图形按钮4"));
  EXPECT_TRUE(ProcessEventsUntil([] { return !Globals().BatchRunActive; }, 120000)) << "the run did not end";
  ProcessPendingEvents();
  return batch;
}

}  // namespace tuvexa::test
