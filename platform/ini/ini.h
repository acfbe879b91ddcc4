#pragma once
// INI files as Windows reads and writes them (GetPrivateProfileString,
// WritePrivateProfileString), over files in GBK. Names and values are UTF-8
// in memory and converted both ways.
//
// How a file is read, line by line (a line ends at LF; a CR before it belongs
// to the line end):
// - A header line has "[" as its first byte and holds a "]"; it names the
//   section between the "[" and its first "]". Only the first byte of a line
//   can start a header, so "[x]" inside a value is never one.
// - A key line is any other line holding "=": the key is the text before the
//   first "=", the value the text after it; blanks around both are dropped, and
//   so is one pair of quotes ("..." or '...') enclosing the value. A value is
//   cut to kIniValueLimit in GbkWidth, on a character boundary.
// - Other lines, and key lines before the first header, belong to no key.
// - Section and key names match with the blanks around them dropped and
//   ignoring the case of ASCII letters. The first section of a name counts, and
//   within it the first key of a name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tuvexa {

// The longest value a read gives, in GbkWidth (a 10,240-byte buffer with its
// terminating zero).
inline constexpr size_t kIniValueLimit = 10239;

// The most bytes an INI file may have. A working template of the most
// picture layers a package holds (16,384) takes a few MB, the settings and
// layout files a few hundred bytes; a file past the bound is read as one that
// cannot be read (its values are "", and a write leaves it as it is), after
// reading no more than the bound (a file under /proc may never end).
inline constexpr uint64_t kMaxIniFileBytes = uint64_t{64} << 20;

// The value of key in section; "" for a missing file, section or key, and
// for a file that cannot be read or is past kMaxIniFileBytes.
std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key);

// Writes key=value into section, creating the file, the section and the key as
// needed: a new section goes at the end of the file, a new key after the last
// non-blank line of its section; an existing key's line gets the new value.
// Every other byte of the file is kept, except that after a write the file
// always ends with CR LF (a last line without a line end gets one first); new
// lines end in CR LF. The value is written as given (a read drops blanks around
// it and enclosing quotes). The file is replaced atomically.
// False, with the file unchanged, when a name or the value holds CR or LF, when
// an existing file cannot be read (or is past kMaxIniFileBytes), or when the
// file cannot be written.
bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

// A whole GBK text file of no more than maxBytes as UTF-8; nullopt when it
// cannot be read or is larger.
std::optional<std::string> ReadGbkTextFile(const std::string& path, uint64_t maxBytes = kMaxIniFileBytes);

// One line as the INI functions read it. The views point into the line.
struct IniLineInfo {
  enum class Kind { kOther, kHeader, kKey };
  Kind kind = Kind::kOther;
  // kHeader: the bytes between "[" and the first "]", as they stand.
  // kKey: the key, blanks dropped.
  std::string_view name;
  // kKey: the value, blanks and enclosing quotes dropped (not cut).
  std::string_view value;
};
// line: UTF-8, without its line end.
IniLineInfo ParseIniLine(std::string_view line);

// True when two section or key names are the same name for the INI functions.
bool IniNamesMatch(std::string_view a, std::string_view b);
// A name as IniNamesMatch compares it: blanks around it dropped, ASCII letters
// in lower case. Two names match exactly when their keys are equal.
std::string IniNameKey(std::string_view name);

// A file read once and parsed, answering every (section, key) exactly as
// ReadIniValue would, without touching the file again.
class IniDocument {
 public:
  IniDocument() = default;
  // A missing or unreadable file, or one past maxBytes, gives an empty
  // document.
  static IniDocument Load(const std::string& path, uint64_t maxBytes = kMaxIniFileBytes);
  // From the bytes of a file (GBK).
  static IniDocument Parse(std::string_view gbkBytes);

  // What ReadIniValue gives; "" when missing.
  const std::string& Value(std::string_view section, std::string_view key) const;
  // One section, found once, for reading many of its keys.
  class SectionValues;
  SectionValues Section(std::string_view section) const;
  bool HasSection(std::string_view section) const;
  // The names of all header lines in file order, as they stand between "[" and
  // the first "]" (a name that occurs twice is listed twice).
  const std::vector<std::string>& Sections() const { return sections_; }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using KeyMap = std::unordered_map<std::string, std::string, NameHash, NameEqual>;

  std::vector<std::string> sections_;
  std::unordered_map<std::string, KeyMap, NameHash, NameEqual> values_;
};

class IniDocument::SectionValues {
 public:
  // What IniDocument::Value gives for this section.
  const std::string& Value(std::string_view key) const;

 private:
  friend class IniDocument;
  explicit SectionValues(const KeyMap* keys) : keys_(keys) {}
  const KeyMap* keys_;  // null for a missing section
};

// One write of IniText::SetValues: key=value in section.
struct IniWrite {
  std::string_view section;
  std::string_view key;
  std::string_view value;
};

// An INI file's lines for editing: every line keeps its bytes as they are on
// disk until it is changed. The file is held as its bytes and the place where
// each line starts, so its memory is a small multiple of its size however its
// lines fall. Line numbers count from 0.
class IniText {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  IniText() = default;
  // From the bytes of a file (GBK).
  explicit IniText(std::string gbkBytes);
  // A missing file gives an empty text; nullopt when something exists at path
  // that cannot be read as a file, or a file past kMaxIniFileBytes.
  static std::optional<IniText> Load(const std::string& path);

  size_t LineCount() const { return starts_.size(); }
  // UTF-8 text of a line, without its line end: a new string at every call
  // (keep it while a ParseIniLine of it is in use).
  std::string Line(size_t i) const;
  // The section's name (UTF-8, as it stands between "[" and the first "]")
  // when line i is a header line, else nothing. Only header lines are
  // converted from GBK.
  std::optional<std::string> HeaderName(size_t i) const;
  // The line of the first header of section (matched as the INI functions
  // match names), or npos.
  size_t FindSection(std::string_view section) const;
  // The line after the last line of the section whose header is at line header.
  size_t SectionEnd(size_t header) const;
  // The line of key in the section whose header is at line header, or npos.
  size_t FindKey(size_t header, std::string_view key) const;

  // Writes key=value as WriteIniValue does and returns the key's line; npos
  // (nothing changed) when a name or the value holds CR or LF.
  size_t SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Makes every write as SetValue would, one after another, in one pass over
  // the text: its cost grows with the size of the text and the number of
  // writes, not with their product. False, with nothing changed, when a name
  // or a value holds CR or LF.
  bool SetValues(std::span<const IniWrite> writes);
  // Removes count lines from first, each with its line end.
  void EraseLines(size_t first, size_t count);
  // Removes count lines from first and gives them back, bytes and line ends
  // as they were.
  IniText ExtractLines(size_t first, size_t count);
  // Puts the lines of more before line at (at the end for at >= LineCount()).
  // The line before them, and their own last line when a line follows, get
  // CR LF when they have no line end; every other byte is kept.
  void InsertLines(size_t at, IniText more);
  // UTF-8 text of the lines from first to the end, with their line ends.
  std::string TextFrom(size_t first) const;

  // The file's bytes (GBK).
  const std::string& Bytes() const { return bytes_; }
  // Writes the bytes atomically; false when that fails.
  bool Save(const std::string& path) const;

 private:
  // Line i with its line end, and without it.
  std::string_view WholeLine(size_t i) const;
  std::string_view RawLine(size_t i) const;
  // Indexes the lines of bytes_ from byte offset from on (a line starting there).
  void IndexFrom(size_t from);
  // Gives the last line a CR LF when it has no line end.
  void EndLastLine();

  std::string bytes_;
  std::vector<size_t> starts_;  // where each line starts in bytes_
};

}  // namespace tuvexa
