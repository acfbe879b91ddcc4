#pragma once
// Turning a workbook's values into the text a spreadsheet user sees, and the
// text encodings of the file format.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tuvexa::xls {

// The most UTF-16 units a cell's text holds: a longer text read from a file
// keeps its first 32,767, and a formula whose text would be longer gives the
// error #VALUE!.
inline constexpr size_t kMaxCellTextUnits = 32767;

// UTF-16 code units (a lone surrogate becomes U+FFFD) to UTF-8.
std::string Utf16ToUtf8(std::span<const uint16_t> units);
// UTF-8 to UTF-16 code units; a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// How many UTF-16 code units well-formed UTF-8 text (such as Utf16ToUtf8
// makes) holds, without converting it.
size_t Utf16Length(std::string_view text);

// A number as a spreadsheet's value-to-text conversion writes it: at most 15
// significant digits, "." as the decimal point, no grouping, scientific form
// ("1E+15", "1.5E-07") only past 15 integer digits or below 0.0001.
std::string NumberToText(double value);

// True for the number formats whose cells hold dates or times: the built-in
// formats 14-22, 27-36, 45-47 and 50-58.
bool IsBuiltInDateFormat(int format_index);
// True for a format code that shows a date or time part: y, m, d, h or s
// outside quoted text, brackets and escaped characters.
bool IsDateFormatCode(std::string_view code);

// A date serial (days since the workbook's epoch; 1904 or 1900 date system) as
// a Chinese-locale short date "2024/1/15", with " 8:30:00" when it has a time
// of day, or the time alone for a serial below 1 in the 1900 system. Empty for
// a serial no date can have (negative or past 9999/12/31).
std::optional<std::string> DateSerialToText(double serial, bool date1904);

// The built-in number format code of a format index ("General", "0.00", "@",
// ...); empty for an index without a fixed code.
std::string_view BuiltInFormatCode(int format_index);

}  // namespace tuvexa::xls
