#pragma once
// Texts and numbers. Every text in memory is UTF-8; GBK exists only on disk
// (ToGbk / FromGbk). Positions are 1-based and count bytes, lengths count
// bytes, and a failed search gives -1. In UTF-8 a byte below 0x80 never stands
// inside another character and a character's first byte never equals a
// continuation byte, so a search for a UTF-8 text never matches inside a
// character.

#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa {

// ---- GBK on disk -------------------------------------------------------

// UTF-8 to the bytes Windows code page 936 writes. A character that code page
// lacks is written in its GB18030 form (two or four bytes), so nothing is lost.
// A byte that is not valid UTF-8 is written as "?".
std::string ToGbk(std::string_view utf8);

// GBK bytes (code page 936, and the GB18030 forms ToGbk writes) to UTF-8. A
// byte that starts no valid character becomes U+FFFD and reading goes on with
// the next byte, so an ASCII byte after a broken character is never lost.
std::string FromGbk(std::string_view gbk);

// The width of a text as the program counts it for users: 1 for an ASCII
// character, 2 for every other character (what it takes in GBK). A byte that
// is not valid UTF-8 counts 2, as the character it is read as.
size_t GbkWidth(std::string_view utf8);

// The longest start of a text whose GbkWidth is at most maxWidth; it never
// ends inside a character.
std::string_view CutToGbkWidth(std::string_view utf8, size_t maxWidth);

// ---- Numbers -----------------------------------------------------------

// A text read as a real number, the same everywhere whatever the locale:
// full-width characters are read as their ASCII forms, leading blanks are
// skipped, then an optional sign, decimal digits with an optional "." part and
// an optional exponent are read up to the first character that fits no
// number. No number gives 0 ("abc", "", ".", "inf", "nan"); hex is not read
// ("0x1A" gives 0). A number beyond the range of a double gives +-HUGE_VAL,
// as the C library does.
double ToNumber(std::string_view text);

// A real truncated toward zero to an int32, saturating at the ends of the
// range; NaN gives 0.
int32_t TruncToInt32(double value);

// Integers in decimal; bool gives "1" or "0".
template <std::integral T>
std::string ToText(T value) {
  if constexpr (std::same_as<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::signed_integral<T>) {
    return std::to_string(static_cast<long long>(value));
  } else {
    return std::to_string(static_cast<unsigned long long>(value));
  }
}
// Reals with at most 13 significant digits, without trailing zeros: 100.0
// gives "100", 0.5 gives "0.5", -0.0 gives "0"; 1e20 gives "1e+20".
std::string ToText(double value);

// ---- Searching ---------------------------------------------------------

// Position of the first occurrence of sought that starts at or after start
// (a start below 1 searches from 1), or -1. ignoreCase folds ASCII letters.
// An empty sought text is never found.
int FindText(std::string_view text, std::string_view sought, int start = 1, bool ignoreCase = false);

// Start value of FindTextReverse that searches the whole text.
inline constexpr int kWholeText = INT_MAX;
// Position of the last occurrence that lies wholly within bytes 1 to
// start - 1, or -1 (always -1 when start <= 1). kWholeText searches the whole
// text.
int FindTextReverse(std::string_view text, std::string_view sought, int start = kWholeText,
                    bool ignoreCase = false);

// ---- Pieces of texts ---------------------------------------------------

// The first / last count bytes (all of the text when it is shorter, "" for a
// count below 1).
std::string TextLeft(std::string_view text, int count);
std::string TextRight(std::string_view text, int count);
// Bytes of the text.
int TextLength(std::string_view text);

// Blanks are the ASCII space and the full-width space U+3000.
// The text without blanks at its start and end.
std::string TrimBothEnds(std::string_view text);
// The text without any blank.
std::string RemoveAllSpaces(std::string_view text);
// True when the text holds nothing but blanks (the empty text too).
bool IsBlank(std::string_view text);

// Every occurrence of from, left to right and not overlapping, replaced by to
// (case-sensitive). An empty from changes nothing.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to);

// ASCII letters to lower case; every other byte stays.
std::string ToLowerCase(std::string_view text);
// True when a and b are equal but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// A Windows RGB value 0x00BBGGRR; each part is taken modulo 256.
constexpr Colour RgbColour(int red, int green, int blue) {
  return (static_cast<Colour>(red) & 0xFFu) | ((static_cast<Colour>(green) & 0xFFu) << 8) |
         ((static_cast<Colour>(blue) & 0xFFu) << 16);
}

// ---- Byte sets ---------------------------------------------------------

// The pieces of bytes between occurrences of separator, scanning from the
// start and going on after each separator found: empty pieces before the first
// separator and between two separators count, an empty piece after the last
// separator does not ("" gives no piece, "S" one empty piece, "SaS" "" and
// "a"). An empty separator gives the bytes as one piece (none when empty).
std::vector<std::vector<uint8_t>> SplitBytes(std::span<const uint8_t> bytes,
                                             std::span<const uint8_t> separator);
std::vector<std::vector<uint8_t>> SplitBytes(std::span<const uint8_t> bytes, std::string_view separator);
// The same pieces as views into bytes, as long as there are no more than
// maxPieces of them; nullopt (found without copying anything) when there are.
std::optional<std::vector<std::span<const uint8_t>>> SplitBytesInPlace(std::span<const uint8_t> bytes,
                                                                       std::string_view separator,
                                                                       size_t maxPieces);

}  // namespace tuvexa
