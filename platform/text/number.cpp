// Numbers to and from texts, the same in every locale.

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/text.h"

namespace tuvexa {

namespace {

// The ASCII form of the character at the front of text (full-width forms
// U+FF01..U+FF5E and the full-width space folded), with its length in bytes;
// 0 for a character that has no ASCII form.
char FoldedCharAt(std::string_view text, size_t pos, size_t* length) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    *length = 1;
    return static_cast<char>(b0);
  }
  *length = 1;
  if (pos + 3 > text.size()) return 0;
  const auto b1 = static_cast<unsigned char>(text[pos + 1]);
  const auto b2 = static_cast<unsigned char>(text[pos + 2]);
  if ((b2 & 0xC0) != 0x80) return 0;
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {  // U+3000
    *length = 3;
    return ' ';
  }
  if (b0 == 0xEF && (b1 == 0xBC || b1 == 0xBD)) {
    const unsigned cp = 0xF000u | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if (cp >= 0xFF01 && cp <= 0xFF5E) {
      *length = 3;
      return static_cast<char>(cp - 0xFF01 + 0x21);
    }
  }
  return 0;
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Collects the decimal number at the front of text (after folding) into out.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  bool Scan(std::string& out) {
    // Leading blanks.
    while (Peek() != 0 && IsCSpace(Peek())) Take(nullptr);
    if (Peek() == '+' || Peek() == '-') Take(&out);
    const int intDigits = Digits(&out);
    int fracDigits = 0;
    if (Peek() == '.') {
      const size_t mark = out.size();
      const size_t markPos = pos_;
      Take(&out);
      fracDigits = Digits(&out);
      if (intDigits == 0 && fracDigits == 0) {
        out.resize(mark);
        pos_ = markPos;
      }
    }
    if (intDigits == 0 && fracDigits == 0) return false;
    if (Peek() == 'e' || Peek() == 'E') {
      const size_t mark = out.size();
      const size_t markPos = pos_;
      Take(&out);
      if (Peek() == '+' || Peek() == '-') Take(&out);
      if (Digits(&out) == 0) {
        out.resize(mark);
        pos_ = markPos;
      }
    }
    return true;
  }

 private:
  char Peek() {
    if (pos_ >= text_.size()) return 0;
    return FoldedCharAt(text_, pos_, &length_);
  }
  // Takes the character last peeked.
  void Take(std::string* out) {
    if (out) *out += FoldedCharAt(text_, pos_, &length_);
    pos_ += length_;
  }
  int Digits(std::string* out) {
    int n = 0;
    while (IsDigit(Peek())) {
      Take(out);
      ++n;
    }
    return n;
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t length_ = 1;
};

}  // namespace

double ToNumber(std::string_view text) {
  std::string number;
  if (!NumberScanner(text).Scan(number)) return 0;
  return strtod_l(number.c_str(), nullptr, CLocale());
}

int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::string ToText(double value) {
  if (value == 0) return "0";  // also -0
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
  return std::string(buffer, result.ptr);
}

}  // namespace tuvexa
