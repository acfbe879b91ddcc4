#pragma once
// The spreadsheet automation that the batch import and the header sheet call:
// an application unit and a workbook unit with the operations ExcelStart ...
// ExcelRelease and the workbook's properties by index. There is no Excel here:
// the units stand on XlsWorkbook (reading) and WriteXlsWorkbook (saving).
//
// Every operation returns false on failure and leaves its reason in
// LastError(); values of a workbook that could not be opened read as empty
// text. Reading a table:
//
//   ExcelApplication excel;                 // "Excel程序1"
//   ExcelWorkbook book;                     // "Excel工作簿1"
//   excel.ExcelStart();
//   book.ExcelNewWorkbook(excel);
//   book.ExcelActivateWorkbook();
//   if (!book.ExcelOpenWorkbook(path)) ShowProblem(book.LastError());
//   book.WriteProperty(kExcelSheetNumber, 1);
//   book.WriteProperty(kExcelStartCell, "a2");
//   book.WriteProperty(kExcelEndCell, "a2");
//   std::string value = book.ReadProperty(kExcelRangeValue);
//   book.ExcelCloseWorkbooks(); book.ExcelReleaseWorkbook(); excel.ExcelQuit(); excel.ExcelRelease();
//
// Writing the header sheet: the same start, then per title the start and end
// cell, SetNumberFormat("@"), WriteProperty(kExcelRangeValue, title); then
// ExcelSaveWorksheet(path).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sheet/cell_address.h"
#include "platform/sheet/xls_reader.h"

namespace tuvexa {

// Workbook properties by index.
inline constexpr int kExcelRangeValue = 8;    // value of the current range, as text
inline constexpr int kExcelSheetNumber = 11;  // the selected worksheet, from 1
inline constexpr int kExcelStartCell = 16;    // first cell of the current range ("a2")
inline constexpr int kExcelEndCell = 17;      // last cell of the current range

class ExcelApplication {
 public:
  // Always succeeds: the spreadsheet code is part of the program.
  bool ExcelStart();
  void ExcelQuit();
  void ExcelRelease();
  bool IsStarted() const { return started_; }

 private:
  bool started_ = false;
};

class ExcelWorkbook {
 public:
  // Binds the unit to a started application with a new blank workbook.
  bool ExcelNewWorkbook(ExcelApplication& application);
  bool ExcelActivateWorkbook();
  // Opens a workbook file in place of the unit's workbook. On failure the
  // unit holds an empty workbook and LastError() says why.
  bool ExcelOpenWorkbook(const std::string& path);
  // Saves the worksheet's cells as an .xls file (one worksheet, text cells).
  bool ExcelSaveWorksheet(const std::string& path);
  void ExcelCloseWorkbooks();
  void ExcelReleaseWorkbook();

  // Properties 8, 11, 16 and 17. Reading the value gives the text of the
  // range's first cell; writing it sets every cell of the range.
  std::string ReadProperty(int index) const;
  bool WriteProperty(int index, std::string_view value);
  bool WriteProperty(int index, int value);
  // The number format of the range's first cell, and setting it for the
  // whole range: "@" (text) or "General".
  std::string NumberFormat() const;
  bool SetNumberFormat(std::string_view format);

  // Why the last failed operation failed; empty while nothing has failed since
  // the workbook was made or opened.
  const std::string& LastError() const { return last_error_; }

 private:
  struct WrittenCell {
    std::optional<std::string> value;
    std::string format = "General";
  };
  bool Fail(std::string message);
  bool NeedWorkbook();
  bool ForEachCellOfRange(const std::function<void(WrittenCell&)>& change);
  std::optional<std::pair<CellAddress, CellAddress>> Range() const;

  bool bound_ = false;
  int sheet_number_ = 1;
  std::string start_cell_, end_cell_;
  std::shared_ptr<const XlsWorkbook> opened_;           // a workbook read from a file
  std::map<std::pair<int, int>, WrittenCell> written_;  // cells set through the unit
  std::string last_error_;
};

}  // namespace tuvexa
