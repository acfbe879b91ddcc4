/*
 * The text helpers find markers with FindText and FindTextReverse, which return a 1-based position
 * or -1, and TextAfter and TextBefore turn that result into a slice. The file helpers load the INI
 * text, edit lines in memory and save only after every check has passed, so an early return leaves
 * the file as it was.
 */
#include "template/ini_helpers.h"

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

constexpr std::string_view kQuoteMarker = "#引号";

// Example: "ab=cd" with "=" found at 3 gives "cd"; a position of -1 gives "".
std::string TextAfter(std::string_view text, int position, std::string_view marker) {
  if (position < 1) return {};
  return std::string(text.substr(static_cast<size_t>(position) - 1 + marker.size()));
}

std::string TextBefore(std::string_view text, int position) {
  if (position < 1) return {};
  return std::string(text.substr(0, static_cast<size_t>(position) - 1));
}

}  // namespace

void ListIniSections(const std::string& path, std::vector<std::string>& sections) {
  if (!FileExists(path)) return;
  sections = IniDocument::Load(path).Sections();
}

std::string GetTextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           int start, bool ignoreCase) {
  const std::string first = ReplaceText(startMarker, kQuoteMarker, "\"");
  const std::string last = ReplaceText(endMarker, kQuoteMarker, "\"");
  const int a = FindText(text, first, start, ignoreCase);
  if (a == -1) return {};
  const int b = a + TextLength(first);
  const int c = FindText(text, last, b, ignoreCase);
  if (c == -1) return {};
  // b is the first byte after the start marker. Example: "x[ab]y" with "[" and "]" gives a 2, b 3,
  // c 5 and the two bytes "ab".
  return std::string(text.substr(static_cast<size_t>(b) - 1, static_cast<size_t>(c - b)));
}

std::string GetTextAfterMarker(std::string_view text, std::string_view marker, int start, bool ignoreCase) {
  int p;
  if (start < 0) {
    p = FindText(text, marker, -start, ignoreCase);
  } else {
    // Start position L - start + 1: the occurrence must end by byte L - start.
    const long long s = static_cast<long long>(text.size()) - start + 1;
    // s <= 1 means start is at least the text's length, which leaves no bytes to search.
    p = s <= 1 ? -1 : FindTextReverse(text, marker, static_cast<int>(s), ignoreCase);
  }
  return TextAfter(text, p, marker);
}

std::string GetTextBeforeMarker(std::string_view text, std::string_view marker, int start, bool ignoreCase) {
  int p;
  if (start >= 0) {
    p = FindText(text, marker, start, ignoreCase);
  } else if (start == -1) {
    // -1 searches back from kWholeText rather than through the L - k + 1 formula below.
    p = FindTextReverse(text, marker, kWholeText, ignoreCase);
  } else {
    const long long s = static_cast<long long>(text.size()) + start + 1;  // L - k + 1
    p = s <= 1 ? -1 : FindTextReverse(text, marker, static_cast<int>(s), ignoreCase);
  }
  return TextBefore(text, p);
}

bool DeleteIniKey(const std::string& path, std::string_view section, std::string_view key) {
  if (!FileExists(path)) return true;
  auto text = IniText::Load(path);
  if (!text) return false;
  const size_t line = text->SetValue(section, key, DeletedKeyMarker);
  // The marker must be found on the returned line before anything is erased; otherwise nothing is
  // saved.
  if (line == IniText::npos || FindText(text->Line(line), DeletedKeyMarker) == -1) return false;
  text->EraseLines(line, 1);
  return text->Save(path);
}

bool DeleteIniSection(const std::string& path, std::string_view section) {
  if (!FileExists(path)) return true;
  auto text = IniText::Load(path);
  if (!text) return false;
  const std::string header = "[" + std::string(section) + "]";
  for (size_t c = 0; c < text->LineCount(); ++c) {
    if (!text->Line(c).starts_with(header)) continue;
    // Erases line c and the lines after it, up to but not including SectionEnd(c). Only the first
    // matching header is handled, so a repeated section keeps its later copies.
    text->EraseLines(c, text->SectionEnd(c) - c);
    return text->Save(path);
  }
  return true;
}

}  // namespace tuvexa
