#pragma once
// Spreadsheet cell addresses: column letters and "b12"-style names.

#include <optional>
#include <string>
#include <string_view>

namespace tuvexa {

// Column letters of a column counted from 0: 0 "a", 25 "z", 26 "aa", 27 "ab", ...
std::string ColumnLetters(int col);

struct CellAddress {
  int row = 0;  // from 0: sheet row 1 is 0
  int col = 0;  // from 0: column a is 0
};

// "a1", "B12", "$c$3", "ab7" -> (row, col) from 0; nullopt for anything else
// or for a cell past the last of a BIFF8 sheet (65536 rows, 256 columns).
std::optional<CellAddress> ParseCellAddress(std::string_view text);

}  // namespace tuvexa
