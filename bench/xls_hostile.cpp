// The costs of two hostile tables, made in memory: a compound-file directory
// of many entries (a sound shape is read, a deep or crowded one refused),
// and a table whose 65,535 rows all name one shared string of 32,767
// characters, read as the batch import reads it. Time should grow with the
// entries and rows, never with their square. (The memory such an import
// holds is measured by the tests ImportHostileTables, each in a process of
// its own.)
//   bench_xls_hostile

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/imported_table.h"
#include "platform/sheet/xls_reader.h"
#include "tests/support/hostile_xls.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Directory(const char* what, tuvexa::test::DirectoryShape shape, int entries) {
  const std::vector<uint8_t> file = tuvexa::test::XlsWithDirectory(shape, entries);
  const auto start = Clock::now();
  const tuvexa::XlsOpenResult opened = tuvexa::XlsWorkbook::OpenBytes(file);
  const double seconds = Seconds(start);
  std::printf("%-28s %6d entries: %8.1f ms (%.3f ms per 1,000 entries) %s\n", what, entries, 1000 * seconds,
              1e6 * seconds / entries, opened ? "read" : opened.error.message.c_str());
}

}  // namespace

int main() {
  using tuvexa::test::DirectoryShape;
  for (int n : {1000, 2000, 4000}) Directory("siblings, balanced tree", DirectoryShape::kBalancedSiblings, n);
  for (int n : {8000, 16000}) Directory("siblings, balanced tree", DirectoryShape::kBalancedSiblings, n);
  for (int n : {1000, 10000, 20000, 40000}) Directory("left-sibling chain", DirectoryShape::kLeftSiblingChain, n);
  for (int n : {1000, 10000, 40000}) Directory("nested storages", DirectoryShape::kNestedStorages, n);

  for (int columns : {1, 2, 4}) {
    const std::vector<uint8_t> file = tuvexa::test::XlsSharingOneLongString(columns);
    const auto start = Clock::now();
    const tuvexa::XlsOpenResult opened = tuvexa::XlsWorkbook::OpenBytes(file);
    if (!opened) {
      std::printf("%s\n", opened.error.message.c_str());
      return 1;
    }
    std::vector<std::string> titles;
    for (int k = 1; k <= columns; ++k) titles.push_back("列" + std::to_string(k));
    const tuvexa::ImportedTable table = tuvexa::ReadImportTable(*opened.workbook, titles);
    std::printf("one shared string, %d column(s), %zu KiB file: %zu rows in %.0f ms\n", columns, file.size() / 1024,
                table.RowCount(), 1000 * Seconds(start));
  }
  return 0;
}
