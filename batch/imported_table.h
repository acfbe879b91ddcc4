#pragma once
// The table of a batch: the rows of the import list, as the import read them
// from the first worksheet of the user's spreadsheet.

#include <string>
#include <vector>

#include "platform/sheet/xls_reader.h"

namespace tuvexa {

// Column titles (one per text or QR layer of the template, in file order)
// and rows, each with one cell per column.
struct ImportedTable {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> sheetRows;  // the sheet row (from 1) each row was read from

  // The cell, or "" for a column outside the table.
  const std::string& Cell(size_t row, int column) const;
};

// The rows of the first worksheet as the import list holds them: sheet rows
// from 2 on, one cell per column (columns by position: a, b, c, ...; row 1
// is the header and is never read). The first row whose cells, joined and
// without blanks, are empty ends the table; it and every row below it are
// left out (so is sheet row 2 when it is empty). Within a row, blank cells
// before its first non-blank cell read as empty.
ImportedTable ReadImportTable(const XlsWorkbook& book, std::vector<std::string> titles);

}  // namespace tuvexa
