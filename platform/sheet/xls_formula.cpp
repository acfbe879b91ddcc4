#include "platform/sheet/xls_formula.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/sheet/biff.h"
#include "platform/sheet/xls_text.h"

namespace tuvexa::xls {

namespace {

// A text operand used as a number: plain decimal notation only. Anything a
// spreadsheet might read in other ways (dates, currency, percent) gives nullopt.
std::optional<double> PlainNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  const size_t end = text.find_last_not_of(' ') + 1;
  if (text[begin] == '+') ++begin;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

enum class Operand { kOk, kError, kUnknown };

// A value used as a number; a text costs the budget its bytes, and a spent
// budget makes the operand unknown.
Operand ToNumber(const XlsValue& v, double& out, FormulaBudget& budget) {
  switch (v.kind) {
    case XlsValue::Kind::kEmpty:
      out = 0;
      return Operand::kOk;
    case XlsValue::Kind::kNumber:
    case XlsValue::Kind::kBool:
      out = v.number;
      return Operand::kOk;
    case XlsValue::Kind::kError:
      return Operand::kError;
    case XlsValue::Kind::kText: {
      if (!budget.TakeText(v.text().size())) return Operand::kUnknown;
      const auto n = PlainNumber(v.text());
      if (!n) return Operand::kUnknown;
      out = *n;
      return Operand::kOk;
    }
  }
  return Operand::kUnknown;
}

// A value used as text: a text as it stands, a number or truth value written
// out in `scratch`.
std::string_view AsText(const XlsValue& v, std::string& scratch) {
  switch (v.kind) {
    case XlsValue::Kind::kNumber:
      scratch = NumberToText(v.number);
      return scratch;
    case XlsValue::Kind::kBool:
      return v.number != 0 ? "TRUE" : "FALSE";
    case XlsValue::Kind::kText:
      return v.text();
    default:
      return {};
  }
}

// a & b; nullopt when the budget cannot pay for reading and making it.
std::optional<XlsValue> Join(XlsValue a, XlsValue b, FormulaBudget& budget) {
  std::string scratch_a, scratch_b;
  const std::string_view first = AsText(a, scratch_a), second = AsText(b, scratch_b);
  if (!budget.TakeText(first.size() + second.size())) return std::nullopt;
  if (Utf16Length(first) + Utf16Length(second) > kMaxCellTextUnits) {
    return XlsValue::Error();  // #VALUE!: longer than a cell's text
  }
  // Joined to nothing, a text stays the one it is.
  if (second.empty() && a.kind == XlsValue::Kind::kText) return a;
  if (first.empty() && b.kind == XlsValue::Kind::kText) return b;
  std::string joined;
  joined.reserve(first.size() + second.size());
  joined.append(first).append(second);
  return XlsValue::Text(std::move(joined));
}

XlsValue Finite(double v) { return std::isfinite(v) ? XlsValue::Number(v) : XlsValue::Error(); }

}  // namespace

const std::string& XlsValue::text() const {
  static const std::string kNone;
  return shared_text ? *shared_text : kNone;
}

std::optional<XlsValue> EvaluateFormula(std::span<const uint8_t> t, const CellValueLookup& lookup,
                                        FormulaBudget& budget) {
  std::vector<XlsValue> stack;
  size_t i = 0;
  auto need = [&](size_t n) { return i + n <= t.size(); };
  while (i < t.size()) {
    if (!budget.TakeSteps(1)) return std::nullopt;
    const uint8_t ptg = t[i++];
    switch (ptg) {
      case 0x03:
      case 0x04:
      case 0x05:
      case 0x06:
      case 0x07:
      case 0x08: {  // binary operators
        if (stack.size() < 2) return std::nullopt;
        XlsValue b = std::move(stack.back());
        stack.pop_back();
        XlsValue a = std::move(stack.back());
        stack.pop_back();
        if (a.kind == XlsValue::Kind::kError || b.kind == XlsValue::Kind::kError) {
          stack.push_back(XlsValue::Error());
          break;
        }
        if (ptg == 0x08) {
          auto joined = Join(std::move(a), std::move(b), budget);
          if (!joined) return std::nullopt;
          stack.push_back(std::move(*joined));
          break;
        }
        double x = 0, y = 0;
        const Operand oa = ToNumber(a, x, budget);
        if (oa == Operand::kUnknown) return std::nullopt;
        const Operand ob = ToNumber(b, y, budget);
        if (ob == Operand::kUnknown) return std::nullopt;
        if (oa == Operand::kError || ob == Operand::kError) {
          stack.push_back(XlsValue::Error());
          break;
        }
        switch (ptg) {
          case 0x03:
            stack.push_back(Finite(x + y));
            break;
          case 0x04:
            stack.push_back(Finite(x - y));
            break;
          case 0x05:
            stack.push_back(Finite(x * y));
            break;
          case 0x06:
            stack.push_back(y == 0 ? XlsValue::Error() : Finite(x / y));
            break;
          default:
            stack.push_back(x == 0 && y == 0 ? XlsValue::Error() : Finite(std::pow(x, y)));
            break;
        }
        break;
      }
      case 0x12:
      case 0x13:
      case 0x14: {  // unary plus, unary minus, percent
        if (stack.empty()) return std::nullopt;
        XlsValue& a = stack.back();
        if (ptg == 0x12) break;
        double x = 0;
        const Operand o = ToNumber(a, x, budget);
        if (o == Operand::kUnknown) return std::nullopt;
        a = o == Operand::kError ? XlsValue::Error() : XlsValue::Number(ptg == 0x13 ? -x : x / 100);
        break;
      }
      case 0x15:  // parentheses: only for display
        break;
      case 0x17: {  // text constant
        if (!need(2)) return std::nullopt;
        const size_t count = t[i];
        const bool wide = t[i + 1] & 1;
        i += 2;
        if (!need(count * (wide ? 2 : 1))) return std::nullopt;
        std::vector<uint16_t> units(count);
        for (size_t k = 0; k < count; ++k) units[k] = wide ? biff::U16(t, i + 2 * k) : t[i + k];
        i += count * (wide ? 2 : 1);
        stack.push_back(XlsValue::Text(Utf16ToUtf8(units)));
        break;
      }
      case 0x19: {  // attributes: only spaces and the volatile mark carry no meaning
        if (!need(3)) return std::nullopt;
        const uint8_t kind = t[i];
        if (kind != 0x01 && kind != 0x40 && kind != 0x41) return std::nullopt;
        i += 3;
        break;
      }
      case 0x1C:  // error constant
        if (!need(1)) return std::nullopt;
        ++i;
        stack.push_back(XlsValue::Error());
        break;
      case 0x1D:  // truth value
        if (!need(1)) return std::nullopt;
        stack.push_back(XlsValue::Bool(t[i++] != 0));
        break;
      case 0x1E:  // integer
        if (!need(2)) return std::nullopt;
        stack.push_back(XlsValue::Number(biff::U16(t, i)));
        i += 2;
        break;
      case 0x1F: {  // number
        if (!need(8)) return std::nullopt;
        stack.push_back(XlsValue::Number(biff::F64(t, i)));
        i += 8;
        break;
      }
      case 0x24:
      case 0x44:
      case 0x64: {  // cell reference: a step of its own
        if (!need(4) || !budget.TakeSteps(1)) return std::nullopt;
        const int row = biff::U16(t, i), col = biff::U16(t, i + 2) & 0x3FFF;
        i += 4;
        stack.push_back(lookup(row, col));
        // The budget may have run out in the cells this one leads to.
        if (budget.spent) return std::nullopt;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  if (stack.size() != 1) return std::nullopt;
  XlsValue result = std::move(stack.back());
  // A formula that only points at an empty cell shows 0.
  if (result.kind == XlsValue::Kind::kEmpty) return XlsValue::Number(0);
  return result;
}

std::optional<XlsValue> EvaluateFormula(std::span<const uint8_t> tokens, const CellValueLookup& lookup) {
  FormulaBudget budget;
  return EvaluateFormula(tokens, lookup, budget);
}

}  // namespace tuvexa::xls
