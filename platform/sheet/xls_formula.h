#pragma once
// Working out simple formulas again from their parsed form, for files whose
// writer stored no usable result (a spreadsheet recalculates such files when it
// opens them).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tuvexa::xls {

struct XlsValue {
  enum class Kind : uint8_t { kEmpty, kNumber, kText, kBool, kError };
  Kind kind = Kind::kEmpty;
  double number = 0;  // kNumber; kBool: 1 or 0
  // kText: the text, shared by every value that refers to it, so a formula
  // that names a long text many times holds it once.
  std::shared_ptr<const std::string> shared_text;

  const std::string& text() const;

  static XlsValue Number(double v) { return {Kind::kNumber, v, {}}; }
  static XlsValue Text(std::string t) { return Text(std::make_shared<const std::string>(std::move(t))); }
  static XlsValue Text(std::shared_ptr<const std::string> t) { return {Kind::kText, 0, std::move(t)}; }
  static XlsValue Bool(bool b) { return {Kind::kBool, b ? 1.0 : 0.0, {}}; }
  static XlsValue Error() { return {Kind::kError, 0, {}}; }
};

// Every formula is worked out once, so a workbook's formulas cost about as
// many steps as they hold tokens; but a short formula can join or read texts
// of up to a cell's 32,767 characters, and a chain of such formulas a great
// deal of them. The work of one workbook is therefore bounded; past the budget
// a formula keeps the result stored in the file, as a spreadsheet that did not
// recalculate would show it. Sound tables of tens of thousands of rows stay far
// below both figures.
//
// Steps: tokens read and cells looked up, over all of a workbook's formulas
// (about 16.8 million).
inline constexpr uint64_t kFormulaStepBudget = uint64_t{1} << 24;
// Text bytes: bytes of text that joins (&) read and make, and that numbers read
// from texts take, over all of a workbook's formulas (64 MiB).
inline constexpr uint64_t kFormulaTextBudget = uint64_t{1} << 26;

// What is left of a workbook's budget; EvaluateFormula takes from it.
struct FormulaBudget {
  uint64_t steps = kFormulaStepBudget;
  uint64_t text_bytes = kFormulaTextBudget;
  bool spent = false;  // a step or text byte was refused: every later formula keeps its stored result

  bool TakeSteps(uint64_t count) { return Take(steps, count); }
  bool TakeText(uint64_t count) { return Take(text_bytes, count); }

 private:
  bool Take(uint64_t& pool, uint64_t count) {
    if (spent || pool < count) {
      spent = true;
      return false;
    }
    pool -= count;
    return true;
  }
};

// The value of the cell at (row, col), both from 0, in the formula's own sheet.
using CellValueLookup = std::function<XlsValue(int row, int col)>;

// Evaluates a BIFF8 parsed formula (its token bytes). Handles cell references
// of the same sheet, numbers, texts, truth values, errors, + - * / ^ & unary
// plus and minus, percent and parentheses. Anything else (functions, ranges,
// other sheets, comparisons, shared formulas) gives nullopt, and the caller
// keeps the result stored in the file; so does a formula that finds the budget
// spent. A join (&) longer than a cell's text (kMaxCellTextUnits) is an error,
// as in a spreadsheet.
std::optional<XlsValue> EvaluateFormula(std::span<const uint8_t> tokens, const CellValueLookup& lookup,
                                        FormulaBudget& budget);
// The same with a budget of its own.
std::optional<XlsValue> EvaluateFormula(std::span<const uint8_t> tokens, const CellValueLookup& lookup);

}  // namespace tuvexa::xls
