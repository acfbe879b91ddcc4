#include "batch/imported_table.h"

#include <unordered_map>
#include <utility>

#include "platform/text/text.h"

namespace tuvexa {

const std::string& ImportedTable::Cell(size_t row, int column) const {
  static const std::string kEmpty;
  const size_t columns = titles.size();
  if (row >= RowCount() || column < 0 || static_cast<size_t>(column) >= columns) return kEmpty;
  return texts_[cells_[row * columns + static_cast<size_t>(column)]];
}

void ImportedTable::AddRow(int sheetRow, const std::vector<std::string>& cells) {
  for (size_t k = 0; k < titles.size(); ++k) {
    if (k >= cells.size() || cells[k].empty()) {
      cells_.push_back(0);
    } else {
      cells_.push_back(static_cast<uint32_t>(texts_.size()));
      texts_.push_back(cells[k]);
    }
  }
  sheetRows.push_back(sheetRow);
}

ImportedTable ReadImportTable(const XlsWorkbook& book, std::vector<std::string> titles) {
  ImportedTable table;
  table.titles = std::move(titles);
  const size_t columns = table.titles.size();
  // Whether each kept text is blank, and where the workbook's own texts went:
  // a text that many cells name is kept and looked at once.
  std::vector<bool> blank{true};
  std::unordered_map<const std::string*, uint32_t> kept;
  const auto keep = [&](std::string text) {
    blank.push_back(IsBlank(text));
    table.texts_.push_back(std::move(text));
    return static_cast<uint32_t>(table.texts_.size() - 1);
  };
  std::vector<uint32_t> row(columns);
  // Rows below the last one the sheet holds are empty, so the loop always ends.
  for (int sheetRow = 2;; ++sheetRow) {
    bool started = false;  // a non-blank cell came
    for (size_t k = 0; k < columns; ++k) {
      uint32_t text = 0;
      if (const std::string* stored = book.StoredCellText(sheetRow - 1, static_cast<int>(k))) {
        if (!stored->empty()) {
          auto [at, added] = kept.try_emplace(stored, 0);
          if (added) at->second = keep(*stored);
          text = at->second;
        }
      } else if (std::string made = book.CellText(sheetRow - 1, static_cast<int>(k)); !made.empty()) {
        text = keep(std::move(made));
      }
      started = started || !blank[text];
      row[k] = started ? text : 0;
    }
    if (!started) break;
    table.cells_.insert(table.cells_.end(), row.begin(), row.end());
    table.sheetRows.push_back(sheetRow);
  }
  return table;
}

}  // namespace tuvexa
