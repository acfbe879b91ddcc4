// A template command that runs out of memory ends with an "错误" box, and the
// designer goes on. Run in a child process whose address space is limited,
// so that the allocation fails as on a machine without the memory.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/start.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/ui/toolkit.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// open RUN PACKAGE: "打开模板" with the address space limited to 1.5 GiB more
// than the designer holds then.
int OpenWithLittleMemory(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), args.at(1));
  if (!test::LimitAddressSpace(1536)) return 2;
  OpenTemplateCommand();
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("running %s\n", TemplateCommandRunning() ? "yes" : "no");
  std::printf("busy cursor %s\n", BusyCursorShown() ? "yes" : "no");
  std::printf("working template %s\n", FileExists(WorkingTemplatePath()) ? "yes" : "no");
  FreeProgramGlobals();
  return 0;
}

const test::ChildRegistration kChild("open-with-little-memory", OpenWithLittleMemory);

TEST(CommandMemory, AnOpenThatRunsOutOfMemoryEndsWithAnErrorBox) {
  if (test::UnderSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit leaves";
  test::TempDir run, work;
  // A front page of the largest size (a transparent GIF screen, a tiny
  // file): its picture and the canvas it is drawn on take 1 GiB each.
  const std::string page = work.file("page.gif");
  test::WriteAll(page, test::ScreenGif(16384, 16384));
  const std::string config = work.file("config.ini");
  ASSERT_TRUE(WriteIniValue(config, "配置", "图片路径", page));
  ASSERT_FALSE(SaveTemplatePackage(config, {}, work.file("大.vqd")).has_value());

  const test::ChildResult r = test::RunChild("open-with-little-memory", {run.str(), work.file("大.vqd")});
  ASSERT_TRUE(r.Lived()) << r.Describe();
  // The page is drawn before the open is done: the open is refused, once.
  EXPECT_NE(r.output.find("box 错误: 内存不足，无法打开模板「" + work.file("大.vqd") + "」。\n"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("box 错误: 内存不足，无法打开模板"), r.output.rfind("box ")) << r.output;
  EXPECT_NE(r.output.find("open yes\nrunning no\nbusy cursor no\nworking template no\n"), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace tuvexa
