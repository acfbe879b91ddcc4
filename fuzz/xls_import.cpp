// The .xls reader as the batch's import reads a table: the workbook's first
// worksheet, then the rows of the import list for four variable layers.

#include <cstddef>
#include <cstdint>
#include <span>

#include "batch/imported_table.h"
#include "platform/sheet/xls_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tuvexa;
  XlsOpenResult opened = XlsWorkbook::OpenBytes(std::span<const uint8_t>(data, size));
  if (!opened) return 0;
  const ImportedTable table = ReadImportTable(*opened.workbook, {"姓名", "电话", "二维码1", "地址"});
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (table.rows[r].size() != table.titles.size()) __builtin_trap();  // one cell per column
  }
  return 0;
}
