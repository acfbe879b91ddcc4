#include "template/wrapped_text.h"

#include <cstddef>

namespace tuvexa {

namespace {

struct Character {
  std::size_t bytes;  // UTF-8 bytes
  int width;          // GBK bytes
};

// The character at `at`: ASCII is one byte wide, any other character two.
// A malformed or cut-off sequence counts byte by byte; nothing past the end
// of the text is read.
Character CharacterAt(const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {1, 1};
  const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < expected && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
    ++n;
  return {n, 2};
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Bytes of the line break at `at`: 2 for CR LF, 1 for a lone CR or LF.
std::size_t LineBreakBytes(const std::string& text, std::size_t at) {
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

std::vector<std::string> WrapTextLines(const std::string& text, int width) {
  if (width <= 0) return {text};
  std::vector<std::string> lines;
  long long restWidth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = CharacterAt(text, i);
    restWidth += c.width;
    i += c.bytes;
  }
  std::size_t pos = 0;
  bool lastLineCut = false;
  while (restWidth > width) {
    std::size_t end = pos;
    int p = 1;  // GBK byte position in the line of the next character
    std::size_t breakBytes = 0;
    while (end < text.size()) {
      if (IsLineBreak(text[end])) {
        breakBytes = LineBreakBytes(text, end);
        break;
      }
      if (p >= width && end > pos) break;
      const Character c = CharacterAt(text, end);
      end += c.bytes;
      p += c.width;
    }
    lines.push_back(text.substr(pos, end - pos));
    restWidth -= (p - 1) + static_cast<long long>(breakBytes);
    pos = end + breakBytes;
    lastLineCut = breakBytes > 0;
  }
  // A width of 1 can leave nothing for the last part: no empty line then.
  if (pos == text.size() && !lines.empty() && !lastLineCut) return lines;
  // The last part is taken whole, one line per line break in it.
  std::size_t start = pos;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (!IsLineBreak(text[i])) continue;
    lines.push_back(text.substr(start, i - start));
    i += LineBreakBytes(text, i) - 1;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

void DrawWrappedText(Canvas& board, const std::string& text, int width, int x, int y) {
  board.SetWritePosition(x, y);
  for (const std::string& line : WrapTextLines(text, width)) board.WriteLine(line);
}

}  // namespace tuvexa
