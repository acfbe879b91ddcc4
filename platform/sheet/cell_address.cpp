/*
 * Converts between column numbers and letters, and turns text such as "b12" into a row and column
 * counted from 0. Any text that is not an in-range address is refused.
 */
#include "platform/sheet/cell_address.h"

namespace tuvexa {

std::string ColumnLetters(int col) {
  std::string letters;
  // Bijective base 26, with no zero digit. For col 27, n = 28 gives 'b', then n = 1 gives 'a', so
  // the result is "ab".
  for (int n = col + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('a' + (n - 1) % 26));
  return letters;
}

std::optional<CellAddress> ParseCellAddress(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  long col = 0;
  const size_t letters_start = i;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') break;
    col = col * 26 + (c - 'a' + 1);
    // Checked after each letter, so a long run of letters cannot overflow col.
    if (col > 256) return std::nullopt;
  }
  if (i == letters_start) return std::nullopt;
  if (i < text.size() && text[i] == '$') ++i;
  long row = 0;
  const size_t digits_start = i;
  for (; i < text.size(); ++i) {
    // Every remaining character must be a digit, so "a1x" or "a1 " is refused.
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    row = row * 10 + (text[i] - '0');
    if (row > 65536) return std::nullopt;
  }
  // Row numbers start at 1, so "a0" is refused.
  if (i == digits_start || row == 0) return std::nullopt;
  return CellAddress{static_cast<int>(row - 1), static_cast<int>(col - 1)};
}

}  // namespace tuvexa
