// Reads a workbook (by default the 20,001-row big.xls of the tests) a few
// times and prints rows per second, for parsing alone and with every cell
// turned into text.
//   bench_xls_read [FILE.xls]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sheet/xls_reader.h"
#include "platform/sys/files.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1
                               ? argv[1]
                               : (std::filesystem::path(__FILE__).parent_path() / "../tests/data/xls/big.xls")
                                     .lexically_normal()
                                     .string();
  const std::vector<uint8_t> file = tuvexa::ReadFileBytes(path);
  constexpr int kRounds = 10;
  using Clock = std::chrono::steady_clock;
  double open_seconds = 0, text_seconds = 0;
  long rows = 0;
  size_t bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    const tuvexa::XlsOpenResult opened = tuvexa::XlsWorkbook::OpenBytes(file);
    const auto parsed = Clock::now();
    if (!opened) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), opened.error.message.c_str());
      return 1;
    }
    const tuvexa::XlsWorkbook& book = *opened.workbook;
    for (int row = 0; row < book.RowCount(); ++row) {
      for (int col = 0; col < book.ColumnCount(); ++col) bytes += book.CellText(row, col).size();
    }
    const auto done = Clock::now();
    open_seconds += std::chrono::duration<double>(parsed - start).count();
    text_seconds += std::chrono::duration<double>(done - parsed).count();
    rows = book.RowCount();
  }
  std::printf("%s: %ld rows, %zu bytes of text per read\n", path.c_str(), rows, bytes / kRounds);
  std::printf("open:            %10.0f rows/s (%.1f ms)\n", rows * kRounds / open_seconds,
              1000 * open_seconds / kRounds);
  std::printf("open + all text: %10.0f rows/s (%.1f ms)\n", rows * kRounds / (open_seconds + text_seconds),
              1000 * (open_seconds + text_seconds) / kRounds);
  return 0;
}
