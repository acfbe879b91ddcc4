// The .xls reader as the batch's import reads a table: the workbook's first
// worksheet, then the rows of the import list for four variable layers.

#include <cstddef>
#include <cstdint>
#include <span>

#include "batch/imported_table.h"
#include "platform/sheet/xls_reader.h"
#include "platform/text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tuvexa;
  XlsOpenResult opened = XlsWorkbook::OpenBytes(std::span<const uint8_t>(data, size));
  if (!opened) return 0;
  const ImportedTable table = ReadImportTable(*opened.workbook, {"姓名", "电话", "二维码1", "地址"});
  // Every cell of every row reads; a row of the table has a non-blank cell.
  for (size_t r = 0; r < table.RowCount(); ++r) {
    bool blank = true;
    for (size_t k = 0; k < table.titles.size(); ++k) blank = blank && IsBlank(table.Cell(r, static_cast<int>(k)));
    if (blank) __builtin_trap();
  }
  return 0;
}
