// Hostile tables imported with "导入表格" in the batch window as a user does,
// each in a child process under a hang guard:
// - a table whose 65,535 rows all name one shared string of 32,767
//   characters (a 14-byte record a cell): the table keeps the text once, the
//   list shows each cell's first characters, the batch gets every cell's
//   whole text, and the import holds memory a small multiple of the file's
//   size; an import that runs out of memory is refused with a message and
//   the earlier table stays;
// - a compound-file directory 40,000 levels deep: refused as damaged, and
//   the earlier table stays.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_session.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"
#include "tests/support/child_process.h"
#include "tests/support/hostile_xls.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

void PrintImport(Control window) {
  const Control list = FindControl(window, "超级列表框_导入预览");
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("status %s\n", Text(FindControl(window, "透明标签6")).c_str());
  std::printf("rows %d\n", ListViewItemCount(list));
  std::printf("shown %s\n", ListViewGetItemText(list, 0, 0).c_str());
  static const ImportedTable kNone;
  const ImportedTable& table = Session().table ? *Session().table : kNone;
  std::printf("table rows %zu\n", table.RowCount());
  // Every cell of the batch's table holds the whole text (compared whole in
  // the first and last rows, by length in the others).
  const std::string text = test::LongSharedString();
  bool whole = table.RowCount() > 0;
  for (size_t r = 0; r < table.RowCount(); ++r) {
    for (size_t k = 0; k < table.titles.size(); ++k) {
      const std::string& cell = table.Cell(r, static_cast<int>(k));
      whole = whole && cell.size() == text.size() && (r > 0 && r + 1 < table.RowCount() ? true : cell == text);
    }
  }
  std::printf("whole %s\n", whole ? "yes" : "no");
}

// import RUN TABLE [LIMIT-MIB SECOND-TABLE]: TABLE imported in the batch
// window; with a limit, then SECOND-TABLE imported with that much more
// address space than the child has then.
int ImportChild(const std::vector<std::string>& args) {
  const Control window = test::OpenBatchWindowInChild(args.at(0), args.at(1));
  InputClick(FindControl(window, "图形按钮3"));
  ProcessPendingEvents();
  if (args.size() > 2) {
    std::printf("before rows %d\n", ListViewItemCount(FindControl(window, "超级列表框_导入预览")));
    if (!test::LimitAddressSpace(std::stol(args.at(2)))) return 2;
    test::AnswerDialogsWith(args.at(3));
    InputClick(FindControl(window, "图形按钮3"));
    ProcessPendingEvents();
  }
  PrintImport(window);
  return 0;
}

const test::ChildRegistration kImportChild("import", ImportChild);

bool Has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

// A table file beside a template of `columns` text layers, both named "表".
struct Place {
  test::TempDir work;
  std::string table = work.file("表.xls");

  Place(const std::vector<uint8_t>& tableBytes, int columns) {
    test::WriteAll(table, tableBytes);
    test::TemplateMaker maker(work.file("design"));
    maker.Front(40, 30, test::kWhite);
    for (int k = 1; k <= columns; ++k) maker.Text("列" + std::to_string(k), 0, 10 * k);
    maker.Pack(work.file("表.vqd"));
  }
};

// What the list shows of the text: its first 32 characters and "…".
std::string Shown() {
  std::string shown;
  for (int i = 0; i < 8; ++i) shown += "共享文字";
  return shown + "…";
}

TEST(ImportHostileTables, OneSharedStringInEveryRowIsKeptOnce) {
  for (const int columns : {1, 4}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    const Place place(test::XlsSharingOneLongString(columns), columns);
    const long fileKiB = static_cast<long>(std::filesystem::file_size(place.table) / 1024);
    long baselineKiB = 0;
    if (!test::UnderSanitizer()) {
      // The same import of a small table beside the same template.
      const Place small(test::ReadAll(test::DataPath("batch/basic.xls")), columns);
      test::TempDir run;
      const test::ChildResult baseline = test::RunChild("import", {run.str(), small.table});
      ASSERT_TRUE(baseline.Lived()) << baseline.Describe();
      baselineKiB = baseline.peakKiB;
    }
    test::TempDir run;
    const test::ChildResult r = test::RunChild("import", {run.str(), place.table}, {.seconds = 120});
    ASSERT_TRUE(r.Lived()) << r.Describe();
    EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
    EXPECT_TRUE(Has(r.output, "status 数据提取完成")) << r.output;
    EXPECT_TRUE(Has(r.output, "rows 65535")) << r.output;
    EXPECT_TRUE(Has(r.output, "table rows 65535")) << r.output;
    EXPECT_TRUE(Has(r.output, "shown " + Shown())) << r.output.substr(0, 400);
    EXPECT_TRUE(Has(r.output, "whole yes")) << r.output;
    std::printf("%d columns, %ld KiB file: %.2f s, %ld KiB at most (a small table: %ld KiB)\n", columns, fileKiB,
                r.seconds, r.peakKiB, baselineKiB);
    if (baselineKiB > 0) EXPECT_LE(r.peakKiB, baselineKiB + 16 * fileKiB + 16 * 1024) << r.Describe();
  }
}

TEST(ImportHostileTables, AnImportThatRunsOutOfMemoryLeavesTheEarlierTable) {
  if (test::UnderSanitizer()) GTEST_SKIP() << "the sanitizer reserves more address space than any limit here leaves";
  const Place earlier(test::ReadAll(test::DataPath("batch/basic.xls")), 4);
  const Place place(test::XlsSharingOneLongString(4), 4);
  test::TempDir run;
  // 8 MiB more than the child holds after the first import: less than the
  // file's workbook stream and cells take.
  const test::ChildResult r = test::RunChild("import", {run.str(), earlier.table, "8", place.table});
  ASSERT_TRUE(r.Lived()) << r.Describe();
  EXPECT_TRUE(Has(r.output, "before rows 4")) << r.output;
  EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("内存不足"), std::string::npos) << r.output;
  EXPECT_TRUE(Has(r.output, "rows 4")) << r.output;
  EXPECT_TRUE(Has(r.output, "shown 张三")) << r.output;
  EXPECT_TRUE(Has(r.output, "table rows 4")) << r.output;
}

}  // namespace
}  // namespace tuvexa

namespace tuvexa {
namespace {

TEST(ImportHostileTables, ADirectoryTooDeepIsRefusedAndTheEarlierTableStays) {
  const Place earlier(test::ReadAll(test::DataPath("batch/basic.xls")), 4);
  for (const auto shape : {test::DirectoryShape::kNestedStorages, test::DirectoryShape::kLeftSiblingChain}) {
    const Place place(test::XlsWithDirectory(shape, 40000), 4);
    test::TempDir run;
    // 4 GiB more address space: no limit to speak of.
    const test::ChildResult r = test::RunChild("import", {run.str(), earlier.table, "4096", place.table});
    ASSERT_TRUE(r.Lived()) << r.Describe();
    EXPECT_TRUE(Has(r.output, "before rows 4")) << r.output;
    EXPECT_TRUE(Has(r.output, "box 错误: 无法读取表格「" + place.table + "」：工作簿已损坏或不完整（目录层次过深）"))
        << r.output;
    EXPECT_TRUE(Has(r.output, "rows 4")) << r.output;
    EXPECT_TRUE(Has(r.output, "shown 张三")) << r.output;
    EXPECT_TRUE(Has(r.output, "table rows 4")) << r.output;
    std::printf("%s: %.2f s\n", shape == test::DirectoryShape::kNestedStorages ? "nested storages" : "left siblings",
                r.seconds);
  }
}

}  // namespace
}  // namespace tuvexa
