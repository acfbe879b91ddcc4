// Searching, pieces of texts and byte sets.

#include "platform/text/text.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tuvexa {

namespace {

// Only 'A'..'Z' change. Bytes of 0x80 and above pass through untouched, so UTF-8 characters beyond
// ASCII are never folded or altered.
constexpr char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The case-folding path does no bounds check: callers must ensure pos + sought.size() <=
// text.size().
bool MatchesAt(std::string_view text, size_t pos, std::string_view sought, bool ignoreCase) {
  if (!ignoreCase) return text.compare(pos, sought.size(), sought) == 0;
  for (size_t i = 0; i < sought.size(); ++i) {
    if (FoldAscii(text[pos + i]) != FoldAscii(sought[i])) return false;
  }
  return true;
}

// The full-width space U+3000 in UTF-8.
constexpr std::string_view kWideSpace = "\xE3\x80\x80";

// Length of the blank at pos (1 for " ", 3 for U+3000), or 0.
size_t BlankAt(std::string_view text, size_t pos) {
  // The caller must pass pos < text.size(). compare clamps its count, so a partial U+3000 at the
  // end of the text is not taken as a blank.
  if (text[pos] == ' ') return 1;
  if (text.compare(pos, kWideSpace.size(), kWideSpace) == 0) return kWideSpace.size();
  return 0;
}

}  // namespace

int FindText(std::string_view text, std::string_view sought, int start, bool ignoreCase) {
  // Returning here when sought is longer than text keeps last from underflowing.
  if (sought.empty() || sought.size() > text.size()) return -1;
  // Turns the 1-based start into a 0-based index; start 3 gives from 2.
  const size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  const size_t last = text.size() - sought.size();  // last position a match can start at
  // For text "abcd", sought "cd" and start 4: from 3 > last 2, so the result is -1.
  if (from > last) return -1;
  if (!ignoreCase) {
    const size_t p = text.find(sought, from);
    return p == std::string_view::npos ? -1 : static_cast<int>(p) + 1;
  }
  // A cheap prefilter: a full comparison runs only at bytes equal to either case of sought's first
  // byte.
  const char lower = FoldAscii(sought[0]);
  const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 'a' + 'A') : lower;
  for (size_t p = from; p <= last; ++p) {
    const char c = text[p];
    if ((c == lower || c == upper) && MatchesAt(text, p, sought, true)) return static_cast<int>(p) + 1;
  }
  return -1;
}

int FindTextReverse(std::string_view text, std::string_view sought, int start, bool ignoreCase) {
  if (start <= 1 || sought.empty()) return -1;
  // The match must end at byte start - 1 at the latest.
  const size_t end = std::min(text.size(), static_cast<size_t>(start) - 1);
  if (sought.size() > end) return -1;
  const std::string_view within = text.substr(0, end);
  if (!ignoreCase) {
    const size_t p = within.rfind(sought);
    return p == std::string_view::npos ? -1 : static_cast<int>(p) + 1;
  }
  // "p-- > 0" decrements before the body, so the body sees end - sought.size() down to 0.
  for (size_t p = end - sought.size() + 1; p-- > 0;) {
    if (MatchesAt(within, p, sought, true)) return static_cast<int>(p) + 1;
  }
  return -1;
}

std::string TextLeft(std::string_view text, int count) {
  if (count < 1) return {};
  // substr clamps the count to the text size.
  return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string TextRight(std::string_view text, int count) {
  if (count < 1) return {};
  // Clamping n keeps the start of substr from going below 0.
  const size_t n = std::min(text.size(), static_cast<size_t>(count));
  return std::string(text.substr(text.size() - n));
}

int TextLength(std::string_view text) { return static_cast<int>(text.size()); }

std::string TrimBothEnds(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t n = BlankAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    if (text[end - 1] == ' ') {
      --end;
    } else if (end - begin >= kWideSpace.size() &&
               text.substr(end - kWideSpace.size(), kWideSpace.size()) == kWideSpace) {
      end -= kWideSpace.size();
    } else {
      break;
    }
  }
  return std::string(text.substr(begin, end - begin));
}

std::string RemoveAllSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t n = BlankAt(text, pos);
    if (n > 0) {
      pos += n;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

bool IsBlank(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t n = BlankAt(text, pos);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // Skipping past the whole match keeps replacements from overlapping: "aaa" with "aa" replaced
    // by "x" gives "xa".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string ToLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Checking the sizes first meets MatchesAt's bounds precondition.
  return a.size() == b.size() && MatchesAt(a, 0, b, true);
}

namespace {

std::span<const uint8_t> AsBytes(std::string_view s) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Calls piece(view) for each piece as SplitBytes finds them, until it returns false.
template <typename Piece>
void ForEachPiece(std::span<const uint8_t> bytes, std::span<const uint8_t> separator, Piece piece) {
  if (separator.empty()) {
    if (!bytes.empty()) piece(bytes);
    return;
  }
  auto pos = bytes.begin();
  // The Boyer-Moore-Horspool searcher is built once and reused for every search below.
  const std::boyer_moore_horspool_searcher search(separator.begin(), separator.end());
  for (;;) {
    const auto hit = std::search(pos, bytes.end(), search);
    if (hit == bytes.end()) break;
    // When piece returns false the scan stops at once, and the remaining bytes are never visited.
    if (!piece(std::span<const uint8_t>(pos, hit))) return;
    pos = hit + static_cast<std::ptrdiff_t>(separator.size());
  }
  // The trailing piece is passed only when it is non-empty, which is why "S" gives one empty piece
  // rather than two.
  if (pos != bytes.end()) piece(std::span<const uint8_t>(pos, bytes.end()));
}

}  // namespace

std::vector<std::vector<uint8_t>> SplitBytes(std::span<const uint8_t> bytes,
                                             std::span<const uint8_t> separator) {
  std::vector<std::vector<uint8_t>> pieces;
  ForEachPiece(bytes, separator, [&](std::span<const uint8_t> p) {
    pieces.emplace_back(p.begin(), p.end());
    return true;
  });
  return pieces;
}

std::vector<std::vector<uint8_t>> SplitBytes(std::span<const uint8_t> bytes, std::string_view separator) {
  return SplitBytes(bytes, AsBytes(separator));
}

std::optional<std::vector<std::span<const uint8_t>>> SplitBytesInPlace(std::span<const uint8_t> bytes,
                                                                       std::string_view separator,
                                                                       size_t maxPieces) {
  std::vector<std::span<const uint8_t>> pieces;
  bool tooMany = false;
  ForEachPiece(bytes, AsBytes(separator), [&](std::span<const uint8_t> p) {
    // The check runs before the push, so the (maxPieces + 1)th piece trips it; a maxPieces of 0
    // with any piece gives nullopt. The pieces are views into the caller's bytes and are valid
    // only as long as those bytes are.
    if (pieces.size() == maxPieces) {
      tooMany = true;
      return false;
    }
    pieces.push_back(p);
    return true;
  });
  if (tooMany) return std::nullopt;
  return pieces;
}

}  // namespace tuvexa
