/*
 * Checks how numbers are read from text and written back as text. ToNumber reads the decimal
 * number at the start of a text, accepting full-width digits and signs, and gives 0 when none is
 * there. It ignores the C locale, which the GermanNumbers helper switches to a decimal comma.
 * TruncToInt32 cuts toward zero and clamps to the int32 range. ToText writes at most thirteen
 * significant digits, and what it writes reads back through ToNumber.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// Reading stops at the first byte that cannot continue the number. An exponent with no digits is
// dropped ("1e+" gives 1), and hex, "inf" and "nan" are not numbers, so they give 0.
TEST(ToNumber, ReadsTheDecimalNumberAtTheStart) {
  struct Case {
    const char* text;
    double number;
  };
  const Case cases[] = {
      {"", 0},
      {"12", 12},
      {"  -3.5", -3.5},
      {"+7", 7},
      {"\t\r\n 8", 8},
      {"12abc", 12},
      {"1,000", 1},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-", 0},
      {"- 5", 0},
      {"1e3", 1000},
      {"2.5E-1", 0.25},
      {"1e", 1},
      {"1e+", 1},
      {"007", 7},
      {"abc", 0},
      {"inf", 0},
      {"-infinity", 0},
      {"nan", 0},
      {"0x1A", 0},
      {"0X10", 0},
      {"１２３", 123},     // full-width digits
      {"－４．５", -4.5},  // full-width sign and point
      {"　１２", 12},      // full-width space
      {"１e２", 100},
      {"12中", 12},
      {"中12", 0},
      {"16777215", 16777215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so decimal fractions such as 0.25
    // compare equal.
    EXPECT_DOUBLE_EQ(ToNumber(c.text), c.number);
  }
}

// Switches LC_NUMERIC to a German locale (decimal comma), building it with
// localedef when the machine has none; restores the old one at the end.
class GermanNumbers {
 public:
  // The current LC_NUMERIC name is copied into a std::string, because a later setlocale call may
  // overwrite the buffer it returns.
  GermanNumbers() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = old ? old : "C";
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // A German locale is built only when localedef exists. It is written into the temporary
    // directory, and LOCPATH makes the second setlocale look there.
    if (!active_ && std::system("command -v localedef >/dev/null 2>&1") == 0) {
      const std::string cmd = "localedef -i de_DE -f UTF-8 " + dir_.file("de_DE.UTF-8") + " >/dev/null 2>&1";
      if (std::system(cmd.c_str()) == 0) {
        setenv("LOCPATH", dir_.str().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
      }
    }
  }
  // Puts back the locale saved at construction, so later tests read numbers as before.
  ~GermanNumbers() {
    std::setlocale(LC_NUMERIC, saved_.c_str());
    unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  // Declared first, so the directory exists before the constructor body runs and outlives the
  // destructor body.
  test::TempDir dir_;
  std::string saved_;
  bool active_ = false;
};

TEST(ToNumber, IgnoresTheLocale) {
  GermanNumbers german;
  // Skips when the locale is neither installed nor buildable, because then nothing would show that
  // the locale is ignored.
  if (!german.active()) GTEST_SKIP() << "no locale with a decimal comma";
  // Proves the switch took effect, so the checks below test ToNumber rather than a plain "C"
  // locale.
  ASSERT_DOUBLE_EQ(std::strtod("2,5", nullptr), 2.5);  // the C library now reads a comma
  EXPECT_DOUBLE_EQ(ToNumber("2.5"), 2.5);
  // The comma is not a decimal point here, so reading stops before it.
  EXPECT_DOUBLE_EQ(ToNumber("2,5"), 2);
  EXPECT_EQ(ToText(2.5), "2.5");
}

// Out-of-range input behaves like strtod: overflow gives plus or minus HUGE_VAL, and underflow
// gives 0. EXPECT_EQ compares these exactly.
TEST(ToNumber, OutOfRangeFollowsTheCLibrary) {
  EXPECT_EQ(ToNumber("1e999"), HUGE_VAL);
  EXPECT_EQ(ToNumber("-1e999"), -HUGE_VAL);
  EXPECT_EQ(ToNumber("1e-999"), 0);
}

// 2147483647.9 truncates to INT32_MAX without clamping. Magnitudes past the range clamp to the
// nearest limit, and NaN becomes 0.
TEST(TruncToInt32, TruncatesTowardZeroAndSaturates) {
  struct Case {
    double value;
    int32_t result;
  };
  const Case cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.5, 0},
      {-0.5, 0},
      {2147483647.9, 2147483647},
      {3e9, INT32_MAX},
      {-3e9, INT32_MIN},
      {-2147483648.0, INT32_MIN},
      {HUGE_VAL, INT32_MAX},
      {-HUGE_VAL, INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncToInt32(c.value), c.result);
  }
}

// Thirteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3", and 1/3 prints
// thirteen threes. 1e20 is too long for plain digits and gets an exponent. The int64 overload
// prints 9007199254740993 exactly, although a double cannot hold it. Booleans print as 1 and 0.
TEST(ToText, WritesIntegersAndRealsWithThirteenDigits) {
  EXPECT_EQ(ToText(100.0), "100");
  EXPECT_EQ(ToText(0.5), "0.5");
  EXPECT_EQ(ToText(-0.0), "0");
  EXPECT_EQ(ToText(-12.25), "-12.25");
  EXPECT_EQ(ToText(0.1 + 0.2), "0.3");
  EXPECT_EQ(ToText(1.0 / 3), "0.3333333333333");
  EXPECT_EQ(ToText(1234567890123.0), "1234567890123");
  EXPECT_EQ(ToText(1e20), "1e+20");
  EXPECT_EQ(ToText(16777215), "16777215");
  EXPECT_EQ(ToText(-5), "-5");
  EXPECT_EQ(ToText(int64_t{9007199254740993}), "9007199254740993");
  EXPECT_EQ(ToText(true), "1");
  EXPECT_EQ(ToText(false), "0");
}

TEST(ToText, ReadsBackThroughToNumber) {
  // Each value has fewer than thirteen significant digits, so printing loses nothing and the round
  // trip is exact.
  for (const double v : {0.0, 1.0, -1.5, 968.0, 0.125, 123456.789, -0.001}) {
    EXPECT_DOUBLE_EQ(ToNumber(ToText(v)), v);
  }
}

}  // namespace
}  // namespace tuvexa
