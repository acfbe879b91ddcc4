#pragma once
// Text and INI helpers of the working template. Texts are UTF-8, positions are
// 1-based byte positions and lengths count bytes (see platform/text). The file
// helpers work on INI files in GBK as the INI functions do: each reads the
// file, edits its lines and writes it back atomically, keeping every byte it
// does not edit. A section header counts only where a line starts with "[", so
// "[name]" standing inside a value is never taken for one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvexa {

// The value DeleteIniKey writes into the key it deletes and then looks for.
inline constexpr std::string_view DeletedKeyMarker = "~~tuvexa-deleted-key~~";

// The section names of the INI file at path, in file order: every line whose
// first byte is "[" and that holds a "]" names the section between them (a
// name that occurs twice is listed twice; "|" is an ordinary character). When
// no file exists at path, sections is left as it was.
void ListIniSections(const std::string& path, std::vector<std::string>& sections);

// In both markers every "#引号" stands for a double quote. The text between the
// first startMarker found from position start (below 1: from 1) and the first
// endMarker after it; "" when either is missing.
std::string GetTextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           int start = 0, bool ignoreCase = false);

// The text after an occurrence of marker, "" when there is none. start 0: the
// last occurrence; start > 0: the last occurrence lying wholly within bytes 1
// to length - start; start < 0: the first occurrence from position -start.
std::string GetTextAfterMarker(std::string_view text, std::string_view marker, int start = 0,
                               bool ignoreCase = false);

// The text before an occurrence of marker, "" when there is none. start >= 0:
// the first occurrence from position start (0: from 1); start -1: the last
// occurrence; start -k (k >= 2): the last occurrence lying wholly within bytes
// 1 to length - k.
std::string GetTextBeforeMarker(std::string_view text, std::string_view marker, int start = 0,
                                bool ignoreCase = false);

// Removes key's own line from section: the key's value becomes DeletedKeyMarker
// (a missing section or key is created first, as WriteIniValue does), then
// that line goes with its line end. Nothing happens when no file exists at
// path. False, with the file unchanged, when it cannot be read or written or a
// name holds CR or LF.
bool DeleteIniKey(const std::string& path, std::string_view section, std::string_view key);

// Removes the first header line that starts with "[" + section + "]" (letter
// case counts) and every line after it up to the next header line, or to the
// end of the file. Nothing happens when there is no file or no such header.
// False, with the file unchanged, when it cannot be read or written.
bool DeleteIniSection(const std::string& path, std::string_view section);

}  // namespace tuvexa
