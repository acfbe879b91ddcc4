#pragma once
// Working out simple formulas again from their parsed form, for files whose
// writer stored no usable result (a spreadsheet recalculates such files when it
// opens them).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace tuvexa::xls {

struct XlsValue {
  enum class Kind : uint8_t { kEmpty, kNumber, kText, kBool, kError };
  Kind kind = Kind::kEmpty;
  double number = 0;  // kNumber; kBool: 1 or 0
  std::string text;   // kText

  static XlsValue Number(double v) { return {Kind::kNumber, v, {}}; }
  static XlsValue Text(std::string t) { return {Kind::kText, 0, std::move(t)}; }
  static XlsValue Bool(bool b) { return {Kind::kBool, b ? 1.0 : 0.0, {}}; }
  static XlsValue Error() { return {Kind::kError, 0, {}}; }
};

// The value of the cell at (row, col), both from 0, in the formula's own sheet.
using CellValueLookup = std::function<XlsValue(int row, int col)>;

// Evaluates a BIFF8 parsed formula (its token bytes). Handles cell references
// of the same sheet, numbers, texts, truth values, errors, + - * / ^ & unary
// plus and minus, percent and parentheses. Anything else (functions, ranges,
// other sheets, comparisons, shared formulas) gives nullopt, and the caller
// keeps the result stored in the file. A join (&) longer than a cell's text
// (kMaxCellTextUnits) is an error, as in a spreadsheet.
std::optional<XlsValue> EvaluateFormula(std::span<const uint8_t> tokens, const CellValueLookup& lookup);

}  // namespace tuvexa::xls
