#include "batch/imported_table.h"

#include <utility>

#include "platform/text/text.h"

namespace tuvexa {

const std::string& ImportedTable::Cell(size_t row, int column) const {
  static const std::string kEmpty;
  if (row >= rows.size() || column < 0 || static_cast<size_t>(column) >= rows[row].size()) return kEmpty;
  return rows[row][static_cast<size_t>(column)];
}

ImportedTable ReadImportTable(const XlsWorkbook& book, std::vector<std::string> titles) {
  ImportedTable table;
  table.titles = std::move(titles);
  const int columns = static_cast<int>(table.titles.size());
  // Rows below the last one the sheet holds are empty, so the loop always ends.
  for (int sheetRow = 2;; ++sheetRow) {
    std::string joined;
    std::vector<std::string> cells;
    for (int k = 0; k < columns; ++k) {
      const std::string cell = book.CellText(sheetRow - 1, k);
      joined += cell;
      if (cells.empty() && IsBlank(joined)) continue;
      if (cells.empty()) cells.resize(static_cast<size_t>(columns));
      cells[static_cast<size_t>(k)] = cell;
    }
    if (cells.empty()) break;
    table.rows.push_back(std::move(cells));
    table.sheetRows.push_back(sheetRow);
  }
  return table;
}

}  // namespace tuvexa
