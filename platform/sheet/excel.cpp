/*
 * Keeps a mock spreadsheet session in memory. ExcelApplication holds only a started flag.
 * ExcelWorkbook is either a new workbook, built from a map of written cells and saved as .xls, or
 * an opened .xls file that can be read but not saved. The start and end cell properties set a
 * range. Reading a value or format uses the range's top-left cell, and writing a value or format
 * changes every cell in the range. Each failing call returns false and stores its message in
 * last_error_.
 */
#include "platform/sheet/excel.h"

#include <algorithm>
#include <charconv>

#include "platform/sheet/xls_writer.h"

namespace tuvexa {

// ExcelNewWorkbook requires this flag.
bool ExcelApplication::ExcelStart() {
  started_ = true;
  return true;
}

void ExcelApplication::ExcelQuit() { started_ = false; }

void ExcelApplication::ExcelRelease() { started_ = false; }

bool ExcelWorkbook::Fail(std::string message) {
  last_error_ = std::move(message);
  return false;
}

// The guard at the start of every workbook operation: it sets the message and returns false until
// a workbook is created.
bool ExcelWorkbook::NeedWorkbook() { return bound_ || Fail("没有打开的工作簿"); }

bool ExcelWorkbook::ExcelNewWorkbook(ExcelApplication& application) {
  if (!application.IsStarted()) return Fail("Excel 程序未启动");
  bound_ = true;
  sheet_number_ = 1;
  start_cell_.clear();
  end_cell_.clear();
  // A new workbook drops any opened file and clears the cell range, so nothing from the earlier
  // workbook remains.
  opened_.reset();
  written_.clear();
  last_error_.clear();
  return true;
}

bool ExcelWorkbook::ExcelActivateWorkbook() { return NeedWorkbook(); }

bool ExcelWorkbook::ExcelOpenWorkbook(const std::string& path) {
  if (!NeedWorkbook()) return false;
  // The state is cleared before opening. If opening fails, reads give "" and the format "General"
  // rather than data from the earlier file.
  written_.clear();
  opened_.reset();
  sheet_number_ = 1;
  XlsOpenResult result = XlsWorkbook::Open(path);
  if (!result) return Fail(result.error.message);
  opened_ = std::make_shared<const XlsWorkbook>(std::move(*result.workbook));
  last_error_.clear();
  return true;
}

bool ExcelWorkbook::ExcelSaveWorksheet(const std::string& path) {
  if (!NeedWorkbook()) return false;
  if (opened_) return Fail("只能保存新建的工作簿");
  std::vector<XlsTextCell> cells;
  for (const auto& [place, cell] : written_) {
    // A cell that only had its format set is not written. The format "@" marks the cell as text.
    if (cell.value) cells.push_back({place.first, place.second, *cell.value, cell.format == "@"});
  }
  std::string error;
  if (!WriteXlsWorkbook(path, cells, &error)) return Fail(error);
  return true;
}

void ExcelWorkbook::ExcelCloseWorkbooks() {
  // The range and sheet number are kept; ExcelReleaseWorkbook also resets them.
  bound_ = false;
  opened_.reset();
  written_.clear();
}

void ExcelWorkbook::ExcelReleaseWorkbook() {
  ExcelCloseWorkbooks();
  start_cell_.clear();
  end_cell_.clear();
  sheet_number_ = 1;
}

std::optional<std::pair<CellAddress, CellAddress>> ExcelWorkbook::Range() const {
  const auto start = ParseCellAddress(start_cell_);
  if (!start) return std::nullopt;
  const auto end = end_cell_.empty() ? start : ParseCellAddress(end_cell_);
  if (!end) return std::nullopt;
  // Corners given in any order are made top-left and bottom-right. For example, start "c5" and end
  // "a2" give rows 1 to 4 and columns 0 to 2. An empty end cell means one cell.
  return std::make_pair(CellAddress{std::min(start->row, end->row), std::min(start->col, end->col)},
                        CellAddress{std::max(start->row, end->row), std::max(start->col, end->col)});
}

bool ExcelWorkbook::ForEachCellOfRange(const std::function<void(WrittenCell&)>& change) {
  if (!NeedWorkbook()) return false;
  const auto range = Range();
  if (!range) return Fail("没有设置单元格范围");
  for (int row = range->first.row; row <= range->second.row; ++row) {
    for (int col = range->first.col; col <= range->second.col; ++col) {
      // A newly added cell takes the opened file's format. A cell already in the map keeps its
      // earlier edits.
      auto [it, added] = written_.try_emplace({row, col});
      if (added && opened_) it->second.format = opened_->NumberFormat(row, col);
      change(it->second);
    }
  }
  return true;
}

std::string ExcelWorkbook::ReadProperty(int index) const {
  switch (index) {
    case kExcelRangeValue: {
      const auto range = Range();
      if (!bound_ || !range) return "";
      const int row = range->first.row, col = range->first.col;
      // A written value takes precedence over the file's text for the same cell.
      if (auto it = written_.find({row, col}); it != written_.end() && it->second.value)
        return *it->second.value;
      return opened_ ? opened_->CellText(row, col) : "";
    }
    case kExcelSheetNumber:
      return std::to_string(sheet_number_);
    case kExcelStartCell:
      return start_cell_;
    case kExcelEndCell:
      return end_cell_;
    default:
      return "";
  }
}

bool ExcelWorkbook::WriteProperty(int index, std::string_view value) {
  switch (index) {
    case kExcelRangeValue:
      return ForEachCellOfRange([&](WrittenCell& cell) { cell.value = std::string(value); });
    case kExcelSheetNumber: {
      int number = 0;
      // The whole string must be a number, so "1 " or "" is refused.
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (ec != std::errc() || end != value.data() + value.size()) return Fail("工作表序号无效");
      // Only the first worksheet of a workbook is read.
      if (number != 1) return Fail("只能使用第 1 个工作表");
      sheet_number_ = number;
      return true;
    }
    case kExcelStartCell:
    case kExcelEndCell:
      // An empty value is refused, so an end cell, once set, stays until ExcelNewWorkbook or
      // ExcelReleaseWorkbook clears it.
      if (!ParseCellAddress(value)) return Fail("单元格地址无效：" + std::string(value));
      (index == kExcelStartCell ? start_cell_ : end_cell_) = std::string(value);
      return true;
    default:
      return Fail("不支持的属性：" + std::to_string(index));
  }
}

bool ExcelWorkbook::WriteProperty(int index, int value) {
  // The number is passed on as decimal text, so it goes through the same checks; for example, 1
  // becomes "1".
  return WriteProperty(index, std::to_string(value));
}

std::string ExcelWorkbook::NumberFormat() const {
  const auto range = Range();
  if (!bound_ || !range) return "General";
  if (auto it = written_.find({range->first.row, range->first.col}); it != written_.end())
    return it->second.format;
  return opened_ ? opened_->NumberFormat(range->first.row, range->first.col) : "General";
}

bool ExcelWorkbook::SetNumberFormat(std::string_view format) {
  // Only text ("@") and "General" are accepted. The format is applied to every cell in the range,
  // and each cell is added to the map.
  if (format != "@" && format != "General") return Fail("不支持的数字格式：" + std::string(format));
  return ForEachCellOfRange([&](WrittenCell& cell) { cell.format = std::string(format); });
}

}  // namespace tuvexa
