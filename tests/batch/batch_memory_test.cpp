// A batch that runs out of memory: the worker stops, says so in the status
// line, and the program goes on. Run in a child process whose address space
// is limited, so that the allocation fails as on a machine without the memory.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "batch/batch_job.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"
#include "tests/support/child_process.h"

namespace tuvexa {
namespace {

// run RUN TABLE OUT: imports TABLE, then starts a run into OUT with the
// address space limited to 1.5 GiB more than the program holds then.
int RunWithLittleMemory(const std::vector<std::string>& args) {
  const Control window = test::OpenBatchWindowInChild(args.at(0), args.at(1));
  InputClick(FindControl(window, "图形按钮3"));
  SetText(FindControl(window, "编辑框1"), args.at(2));
  if (!test::LimitAddressSpace(1536)) return 2;
  InputClick(FindControl(window, "图形按钮4"));
  if (!ProcessEventsUntil([] { return !Globals().BatchRunActive; }, 120000)) return 3;
  ProcessPendingEvents();
  std::printf("status %s\n", Text(FindControl(window, "透明标签6")).c_str());
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  CloseFormWindow(window);  // the worker has returned: this joins it
  FreeGlobals();
  return 0;
}

const test::ChildRegistration kChild("run-with-little-memory", RunWithLittleMemory);

TEST(BatchMemory, ARunOutOfMemoryStopsAndSaysSo) {
  if (test::UnderSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit leaves";
  test::TempDir run, work;
  // A page of the largest size (a transparent GIF screen, a tiny file): its
  // picture and the board it is drawn on take 1 GiB each.
  const std::string page = work.file("page.gif");
  test::WriteAll(page, test::ScreenGif(16384, 16384));
  test::TemplateMaker maker(work.file("design"));
  maker.Set("配置", "图片路径", page).Text("姓名", 10, 10);
  maker.Pack(work.file("名单.vqd"));
  test::WriteTable(work.file("名单.xls"), {{"姓名"}, {"张三"}, {"李四"}});
  MakeDirectory(work.file("out"));

  const test::ChildResult r =
      test::RunChild("run-with-little-memory", {run.str(), work.file("名单.xls"), work.file("out")});
  ASSERT_TRUE(r.Lived()) << r.Describe();
  EXPECT_NE(r.output.find(std::string("status ") + kOutOfMemoryStatusText + "\n"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("open yes\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tuvexa
