/*
 * Converts between the file's UTF-16 text and UTF-8, and turns cell values into display text:
 * numbers, date serials and built-in number format codes. Utf16ToUtf8 builds its output one code
 * point at a time through AppendUtf8, and DateSerialToText turns its day count into a calendar
 * date through CivilFromDays. Every malformed unit or byte becomes kReplacement rather than
 * failing, so each conversion always returns text. The functions hold no state, so they may be
 * called in any order.
 */
#include "platform/sheet/xls_text.h"

#include <charconv>
#include <cmath>

namespace tuvexa::xls {

namespace {

// Picks the length from the code point's range. For example, U+4E2D falls below 0x10000 and gives
// the three bytes E4 B8 AD.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr uint32_t kReplacement = 0xFFFD;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  // Makes the division round down for days before the epoch, so doe stays in 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += (m <= 2);
}

}  // namespace

std::string Utf16ToUtf8(std::span<const uint16_t> units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t u = units[i];
    // A high surrogate followed by a low one joins into a single code point. D83D DE00 gives
    // 0x1F600. A high surrogate with no low one after it, or a lone low surrogate, becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
      } else {
        u = kReplacement;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = kReplacement;
    }
    AppendUtf8(out, u);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    uint32_t cp = kReplacement;
    size_t len = 1;
    uint32_t min = 0;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, cp = b & 0x07, min = 0x10000;
    } else {
      len = 0;  // a stray continuation or invalid lead byte
    }
    if (len > 1) {
      bool ok = i + len <= text.size();
      for (size_t k = 1; ok && k < len; ++k) {
        const uint8_t c = static_cast<uint8_t>(text[i + k]);
        if ((c & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (c & 0x3F);
      }
      // The `min` check rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. On
      // any failure only the lead byte is consumed, so decoding starts again at the next byte.
      if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
        len = 1;
      }
    } else if (len == 0) {
      cp = kReplacement;
      len = 1;
    }
    // Code points past U+FFFF are split into a high and a low surrogate.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (const char c : text) {
    const uint8_t b = static_cast<uint8_t>(c);
    if ((b & 0xC0) != 0x80) ++units;  // every character starts with one byte not 10xxxxxx
    if (b >= 0xF0) ++units;           // beyond U+FFFF: a surrogate pair
  }
  return units;
}

std::string NumberToText(double value) {
  if (!std::isfinite(value)) return "";
  if (value == 0) return "0";  // also -0
  char buffer[64];
  // to_chars does not depend on the C locale, unlike printf.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

bool IsBuiltInDateFormat(int i) {
  return (i >= 14 && i <= 22) || (i >= 27 && i <= 36) || (i >= 45 && i <= 47) || (i >= 50 && i <= 58);
}

bool IsDateFormatCode(std::string_view code) {
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {  // quoted text
        const size_t end = code.find('"', i + 1);
        // An unterminated quote or bracket is taken as no date part.
        if (end == std::string_view::npos) return false;
        i = end;
        break;
      }
      case '[': {  // colour, condition, locale, elapsed time
        const size_t end = code.find(']', i + 1);
        if (end == std::string_view::npos) return false;
        i = end;
        break;
      }
      case '\\':  // the next character is shown as it is
      case '_':   // the next character's width as a space
      case '*':   // the next character fills the cell
        // Skips the escaped character, so "\d" is not read as a day.
        ++i;
        break;
      case 'y':
      case 'Y':
      case 'm':
      case 'M':
      case 'd':
      case 'D':
      case 'h':
      case 'H':
      case 's':
      case 'S':
        return true;
      default:
        break;
    }
  }
  return false;
}

std::optional<std::string> DateSerialToText(double serial, bool date1904) {
  // 2958465 is 9999/12/31 in the 1900 system.
  const double last = date1904 ? 2958465.0 - 1462.0 : 2958465.0;
  // The last allowed serial is 2958465 in the 1900 system, or 1462 less in the 1904 system.
  if (!std::isfinite(serial) || serial < 0 || serial >= last + 1) return std::nullopt;
  // Days counted from 1899/12/30. The 1900 system counts a 29 February 1900
  // that never was: its serials 1 to 59 are one day behind the calendar.
  double days_since_1899_12_30 = serial;
  if (date1904) {
    days_since_1899_12_30 = serial + 1462;
  } else if (serial >= 1 && serial < 60) {
    days_since_1899_12_30 = serial + 1;
  }
  // The value is rounded to whole seconds before it is split, so 0.99999999 of a day carries into
  // the next day instead of showing 23:59:59. Serial 45306.5 gives day 45306 and 43200 seconds,
  // which reads "2024/1/15 12:00:00".
  const int64_t seconds = std::llround(days_since_1899_12_30 * 86400.0);
  const int64_t days = seconds / 86400;
  const int64_t time = seconds % 86400;
  std::string text;
  if (days != 0) {
    int64_t y;
    unsigned m, d;
    CivilFromDays(days - 25569, y, m, d);  // 1899/12/30 is 25569 days before 1970/1/1
    text = std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d);
  }
  // A serial below one day shows the time alone: 0.35 gives "8:24:00", and 0 gives "0:00:00". The
  // hour is not padded; minutes and seconds are padded to two digits.
  if (time != 0 || days == 0) {
    const int h = static_cast<int>(time / 3600), mi = static_cast<int>(time / 60 % 60),
              s = static_cast<int>(time % 60);
    auto two = [](int v) {
      return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
    };
    std::string clock = std::to_string(h) + ":" + two(mi) + ":" + two(s);
    text += text.empty() ? clock : " " + clock;
  }
  return text;
}

std::string_view BuiltInFormatCode(int i) {
  switch (i) {
    case 0:
      return "General";
    case 1:
      return "0";
    case 2:
      return "0.00";
    case 3:
      return "#,##0";
    case 4:
      return "#,##0.00";
    case 9:
      return "0%";
    case 10:
      return "0.00%";
    case 11:
      return "0.00E+00";
    case 12:
      return "# ?/?";
    case 13:
      return "# ?\?/??";
    case 14:
      return "yyyy/m/d";
    case 15:
      return "d-mmm-yy";
    case 16:
      return "d-mmm";
    case 17:
      return "mmm-yy";
    case 18:
      return "h:mm AM/PM";
    case 19:
      return "h:mm:ss AM/PM";
    case 20:
      return "h:mm";
    case 21:
      return "h:mm:ss";
    case 22:
      return "yyyy/m/d h:mm";
    case 37:
      return "#,##0 ;(#,##0)";
    case 38:
      return "#,##0 ;[Red](#,##0)";
    case 39:
      return "#,##0.00;(#,##0.00)";
    case 40:
      return "#,##0.00;[Red](#,##0.00)";
    case 45:
      return "mm:ss";
    case 46:
      return "[h]:mm:ss";
    case 47:
      return "mmss.0";
    case 48:
      return "##0.0E+0";
    case 49:
      return "@";
    default:
      return "";
  }
}

}  // namespace tuvexa::xls
