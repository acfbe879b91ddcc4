#pragma once
// The table of a batch: the rows of the import list, as the import read them
// from the first worksheet of the user's spreadsheet.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sheet/xls_reader.h"

namespace tuvexa {

// Column titles (one per text or QR layer of the template, in file order)
// and rows, each with one cell per column. A text that many cells show (one
// shared string named by every row) is kept once: a row costs a few bytes a
// cell beside the texts, whatever their length.
class ImportedTable {
 public:
  std::vector<std::string> titles;
  std::vector<int> sheetRows;  // the sheet row (from 1) each row was read from

  size_t RowCount() const { return sheetRows.size(); }
  // The cell, or "" for a row or column outside the table.
  const std::string& Cell(size_t row, int column) const;
  // Appends a row of titles.size() cells (fewer are taken as empty).
  void AddRow(int sheetRow, const std::vector<std::string>& cells);

 private:
  friend ImportedTable ReadImportTable(const XlsWorkbook& book, std::vector<std::string> titles);

  // Each text kept once; texts_[0] is the empty text.
  std::vector<std::string> texts_{std::string()};
  // Row by row, titles.size() a row: the index of each cell's text in texts_.
  std::vector<uint32_t> cells_;
};

// The rows of the first worksheet as the import list holds them: sheet rows
// from 2 on, one cell per column (columns by position: a, b, c, ...; row 1
// is the header and is never read). The first row whose cells, joined and
// without blanks, are empty ends the table; it and every row below it are
// left out (so is sheet row 2 when it is empty). Within a row, blank cells
// before its first non-blank cell read as empty. May throw std::bad_alloc.
ImportedTable ReadImportTable(const XlsWorkbook& book, std::vector<std::string> titles);

}  // namespace tuvexa
