// Cell values as text: numbers, dates, number formats, formulas, addresses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sheet/cell_address.h"
#include "platform/sheet/xls_formula.h"
#include "platform/sheet/xls_text.h"

namespace tuvexa {
namespace {

TEST(SheetValue, NumbersWithFifteenSignificantDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12.5, "12.5"},
      {3, "3"},
      {1234567890123, "1234567890123"},
      {-0.1, "-0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1.23456789012346E+15"},
      {1e15, "1E+15"},
      {-0.0, "0"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {2.5e-7, "2.5E-07"},
      {100, "100"},
      {45306.75, "45306.75"},
      {NAN, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(xls::NumberToText(c.value), c.text) << c.text;
}

TEST(SheetValue, DatesInTheChineseShortForm) {
  const struct {
    double serial;
    bool date1904;
    std::optional<std::string> text;
  } cases[] = {
      {45306, false, "2024/1/15"},
      {45351, false, "2024/2/29"},
      {45291 + 8.5 / 24, false, "2023/12/31 8:30:00"},
      {45291 + (8.5 / 24) - 0.4 / 86400, false, "2023/12/31 8:30:00"},  // rounded to the second
      {45291.99999, false, "2023/12/31 23:59:59"},
      {45291.999999, false, "2024/1/1"},  // 23:59:59.9 rounds to the next day
      {0.75, false, "18:00:00"},          // a time alone
      {0, false, "0:00:00"},
      {1, false, "1900/1/1"},
      {59, false, "1900/2/28"},
      {61, false, "1900/3/1"},
      {2958465, false, "9999/12/31"},
      {2958466, false, std::nullopt},
      {-1, false, std::nullopt},
      {0, true, "1904/1/1"},
      {43844, true, "2024/1/15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xls::DateSerialToText(c.serial, c.date1904), c.text)
        << c.serial << (c.date1904 ? " (1904)" : "");
  }
}

TEST(SheetValue, DateFormats) {
  for (int i = 0; i < 200; ++i) {
    const bool date =
        (i >= 14 && i <= 22) || (i >= 27 && i <= 36) || (i >= 45 && i <= 47) || (i >= 50 && i <= 58);
    EXPECT_EQ(xls::IsBuiltInDateFormat(i), date) << i;
  }
  const struct {
    const char* code;
    bool date;
  } cases[] = {
      {"yyyy/m/d", true},
      {"yyyy\\-mm\\-dd", true},
      {"[$-804]yyyy\"年\"m\"月\"d\"日\"", true},
      {"h:mm", true},
      {"[h]:mm:ss", true},
      {"mm:ss.0", true},
      {"General", false},
      {"000000", false},
      {"0%", false},
      {"0.00E+00", false},
      {"@", false},
      {"[Red]0.00;[Blue]-0.00", false},
      {"#,##0 \"days\"", false},
      {"0\\d", false},
      {"0_h", false},
      {"0*s", false},
      {"[DBNum1][$-804]General", false},
  };
  for (const auto& c : cases) EXPECT_EQ(xls::IsDateFormatCode(c.code), c.date) << c.code;
}

TEST(SheetValue, Utf16AndUtf8) {
  const std::string text = "姓名 abc é 😀";
  const std::u16string units = xls::Utf8ToUtf16(text);
  EXPECT_EQ(units, u"姓名 abc é 😀");
  EXPECT_EQ(xls::Utf16ToUtf8(std::vector<uint16_t>(units.begin(), units.end())), text);
  // A lone surrogate, and each byte that starts no whole UTF-8 character, becomes U+FFFD.
  EXPECT_EQ(xls::Utf16ToUtf8(std::vector<uint16_t>{0xD800, 'a', 0xDC00}), "\uFFFDa\uFFFD");
  EXPECT_EQ(xls::Utf8ToUtf16("a\xFF"
                             "b\xE4\xB8"),
            u"a\uFFFDb\uFFFD\uFFFD");
}

// Token bytes of parsed formulas.
std::vector<uint8_t> Int(uint16_t v) { return {0x1E, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
std::vector<uint8_t> Ref(uint16_t row, uint16_t col) {
  return {0x44, static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8), static_cast<uint8_t>(col), 0xC0};
}
std::vector<uint8_t> Str(const std::string& ascii) {
  std::vector<uint8_t> t{0x17, static_cast<uint8_t>(ascii.size()), 0};
  for (char c : ascii) t.push_back(static_cast<uint8_t>(c));
  return t;
}
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(SheetValue, SimpleFormulasAreWorkedOut) {
  // Cells: a1 = "李四", b1 = "002", c1 = 12.5, d1 empty, e1 = "abc".
  const xls::CellValueLookup lookup = [](int row, int col) -> xls::XlsValue {
    if (row != 0) return {};
    switch (col) {
      case 0:
        return xls::XlsValue::Text("李四");
      case 1:
        return xls::XlsValue::Text("002");
      case 2:
        return xls::XlsValue::Number(12.5);
      case 4:
        return xls::XlsValue::Text("abc");
      default:
        return {};
    }
  };
  using K = xls::XlsValue::Kind;
  const struct {
    const char* formula;
    std::vector<uint8_t> tokens;
    K kind;
    double number;
    std::string text;
  } cases[] = {
      {"=A1&\"-\"&B1", Join({Ref(0, 0), Str("-"), {0x08}, Ref(0, 1), {0x08}}), K::kText, 0, "李四-002"},
      {"=C1*2", Join({Ref(0, 2), Int(2), {0x05}}), K::kNumber, 25, ""},
      {"=1+2*3", Join({Int(1), Int(2), Int(3), {0x05}, {0x03}}), K::kNumber, 7, ""},
      {"=B1+1", Join({Ref(0, 1), Int(1), {0x03}}), K::kNumber, 3, ""},
      {"=-C1%", Join({Ref(0, 2), {0x14}, {0x13}}), K::kNumber, -0.125, ""},
      {"=(C1)", Join({Ref(0, 2), {0x15}}), K::kNumber, 12.5, ""},
      {"=D1", Ref(0, 3), K::kNumber, 0, ""},
      {"=D1&\"\"", Join({Ref(0, 3), Str(""), {0x08}}), K::kText, 0, ""},
      {"=C1&\"\"", Join({Ref(0, 2), Str(""), {0x08}}), K::kText, 0, "12.5"},
      {"=1/0", Join({Int(1), Int(0), {0x06}}), K::kError, 0, ""},
      {"=1/0&\"x\"", Join({Int(1), Int(0), {0x06}, Str("x"), {0x08}}), K::kError, 0, ""},
      {"=2^10", Join({Int(2), Int(10), {0x07}}), K::kNumber, 1024, ""},
  };
  for (const auto& c : cases) {
    const auto value = xls::EvaluateFormula(c.tokens, lookup);
    ASSERT_TRUE(value) << c.formula;
    EXPECT_EQ(value->kind, c.kind) << c.formula;
    if (c.kind == K::kNumber) {
      EXPECT_DOUBLE_EQ(value->number, c.number) << c.formula;
    } else if (c.kind == K::kText) {
      EXPECT_EQ(value->text(), c.text) << c.formula;
    }
  }
  // What the evaluator does not know is left to the stored result.
  const std::vector<uint8_t> unknown[] = {
      Join({Ref(0, 4), Int(1), {0x03}}),      // text that is no plain number
      Join({Int(1), Int(2), {0x0B}}),         // a comparison
      Join({Ref(0, 2), {0x21, 0x18, 0x00}}),  // a function (ABS)
      {0x01, 0x00, 0x00, 0x00, 0x00},         // a shared formula
      Join({Int(1), Int(2)}),                 // two values left
      {0x1E, 0x01},                           // cut short
      {0x03},                                 // an operator without operands
  };
  for (const auto& tokens : unknown) EXPECT_FALSE(xls::EvaluateFormula(tokens, lookup));
}

TEST(SheetValue, CellAddresses) {
  const struct {
    int col;
    const char* letters;
  } columns[] = {{0, "a"},   {1, "b"},   {25, "z"},   {26, "aa"},  {27, "ab"},
                 {51, "az"}, {52, "ba"}, {255, "iv"}, {701, "zz"}, {702, "aaa"}};
  for (const auto& c : columns) EXPECT_EQ(ColumnLetters(c.col), c.letters) << c.col;

  const struct {
    const char* text;
    std::optional<std::pair<int, int>> cell;
  } addresses[] = {
      {"a1", std::pair{0, 0}},
      {"B12", std::pair{11, 1}},
      {"$c$3", std::pair{2, 2}},
      {"aa7", std::pair{6, 26}},
      {"iv65536", std::pair{65535, 255}},
      {"iw1", std::nullopt},
      {"a65537", std::nullopt},
      {"a0", std::nullopt},
      {"1a", std::nullopt},
      {"a", std::nullopt},
      {"", std::nullopt},
      {"a1 ", std::nullopt},
      {"甲1", std::nullopt},
  };
  for (const auto& a : addresses) {
    const auto parsed = ParseCellAddress(a.text);
    ASSERT_EQ(parsed.has_value(), a.cell.has_value()) << a.text;
    if (parsed) {
      EXPECT_EQ(std::pair(parsed->row, parsed->col), *a.cell) << a.text;
    }
  }
}

}  // namespace
}  // namespace tuvexa
