// The xls2tsv tool, run as a separate program.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sheet/xls_error.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

ToolRun RunTool(const std::string& file) {
  test::TempDir dir;
  const std::string command = "'" + std::string(TUVEXA_TOOLS_DIR) + "/xls2tsv' '" + file + "' >'" +
                              dir.file("out") + "' 2>'" + dir.file("err") + "'";
  ToolRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto out = test::ReadAll(dir.file("out")), err = test::ReadAll(dir.file("err"));
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

TEST(SheetTool, PrintsTheFirstWorksheetAsTsv) {
  for (const char* name : {"basic", "long"}) {
    const ToolRun run = RunTool(test::DataPath(std::string("xls/") + name + ".xls"));
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const auto tsv = test::ReadAll(test::DataPath(std::string("xls/") + name + ".tsv"));
    EXPECT_EQ(run.out, std::string(tsv.begin(), tsv.end())) << name;
  }
}

TEST(SheetTool, ErrorOnStandardErrorAndNonZeroExit) {
  const ToolRun run = RunTool(test::DataPath("xls/xlsx-named.xls"));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("xlsx"), std::string::npos) << run.err;
}

// A table of zeros, or one past the bound: an error at once, nothing read
// past the first bytes or the size.
TEST(SheetTool, AFileThatIsNoWorkbookOrTooLargeIsRefused) {
  test::TempDir dir;
  const std::string zeros = dir.file("zeros.xls"), huge = dir.file("huge.xls");
  test::WriteSparse(zeros, "", uint64_t{2} << 30);
  test::WriteSparse(huge, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), kMaxWorkbookFileBytes + 1);
  const struct {
    std::string file;
    const char* words;
  } cases[] = {{zeros, "不是 Excel 97-2003 工作簿"}, {huge, "超过 1024 MB，太大"}};
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.file);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace tuvexa
