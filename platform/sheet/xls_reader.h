#pragma once
// Reading an Excel 97-2003 workbook (.xls: BIFF8 in an OLE2 compound file).
// The first worksheet is parsed once; every cell read afterwards comes from
// memory. Each cell reads as the text a spreadsheet's value-to-text conversion
// gives in a Chinese locale: text unchanged, numbers with at most 15
// significant digits ("12.5", "-0.1"; the number format is not applied, so
// "000123" reads "123" and 50% reads "0.5"), dates and times as "2024/1/15" or
// "2023/12/31 8:30:00", TRUE/FALSE, and "" for errors and empty cells.
//
// An opened workbook is never changed, so several threads may read it at once.
//
//   XlsOpenResult opened = XlsWorkbook::Open(path);
//   if (!opened) Report(opened.error.message);
//   const XlsWorkbook& book = *opened.workbook;
//   for (int row = 1; row < book.RowCount(); ++row) Use(book.CellText(row, 0));

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sheet/xls_error.h"
#include "platform/sheet/xls_formula.h"

namespace tuvexa {

struct XlsOpenResult;

class XlsWorkbook {
 public:
  // Reads the first worksheet (in the workbook's sheet order) of a file.
  // Formulas are worked out within `budget` (see xls_formula.h). Running out
  // of memory is an error like any other. A file that does not start as a
  // compound file is refused from its first bytes, without reading the rest;
  // one past kMaxWorkbookFileBytes once that much is read (kTooLarge).
  static XlsOpenResult Open(const std::string& path, const xls::FormulaBudget& budget = {});
  // The same for a file's bytes held in memory (no more than kMaxWorkbookFileBytes).
  static XlsOpenResult OpenBytes(std::span<const uint8_t> file, const xls::FormulaBudget& budget = {});

  // Rows and columns count from 0: sheet cell a1 is (0, 0), b3 is (2, 1).
  // One past the last row / column that holds a cell record (0 for an empty sheet).
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int ColumnCount() const { return column_count_; }
  // The cell's value as text; "" for an empty cell or one outside the sheet.
  std::string CellText(int row, int col) const;
  // The text of a text cell (or of a formula whose result is a text) where
  // the workbook keeps it, without a copy; nullptr for every other cell,
  // whose text CellText makes. Cells that name one shared string (or a
  // formula that gives another cell's text) give the same pointer, so a
  // reader can keep such a text once however many cells show it.
  const std::string* StoredCellText(int row, int col) const;
  // The cell's number format code ("General", "@", "0.00", "yyyy/m/d", ...).
  std::string NumberFormat(int row, int col) const;

  const std::string& SheetName() const { return sheet_name_; }
  bool Uses1904Dates() const { return date1904_; }

  XlsWorkbook(XlsWorkbook&&) = default;
  XlsWorkbook& operator=(XlsWorkbook&&) = default;

 private:
  friend class XlsParser;
  XlsWorkbook() = default;

  struct Cell {
    uint16_t col = 0;
    uint16_t xf = 0;
    uint8_t kind = 0;
    uint32_t index = 0;  // shared string, own text or formula result
    double number = 0;   // number; truth value 1/0
  };

  const Cell* FindCell(int row, int col) const;
  std::string NumberText(double value, uint16_t xf) const;

  std::vector<std::vector<Cell>> rows_;  // by row; each sorted by column
  int column_count_ = 0;
  std::vector<std::string> shared_strings_;
  // Texts not in the shared table and formula results; a formula whose result
  // is another cell's text shares it.
  std::vector<std::shared_ptr<const std::string>> texts_;
  std::vector<uint16_t> xf_formats_;  // format index of each XF record
  std::vector<bool> xf_is_date_;      // by XF
  std::vector<std::pair<uint16_t, std::string>> format_codes_;  // FORMAT records
  std::string sheet_name_;
  bool date1904_ = false;
};

struct XlsOpenResult {
  std::optional<XlsWorkbook> workbook;  // set when the file was read
  XlsError error;                       // why not, otherwise
  explicit operator bool() const { return workbook.has_value(); }
};

}  // namespace tuvexa
