#include "platform/ini/ini.h"

#include <algorithm>
#include <filesystem>

#include "platform/sys/files.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view TrimBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(kBlanks);
  return s.substr(begin, end - begin + 1);
}

bool HoldsLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Calls visit(line) for every line of text (split at LF, a CR before the LF
// dropped) until it returns false.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line)) return;
    pos = next;
  }
}

std::string CutValue(std::string_view value) { return std::string(CutToGbkWidth(value, kIniValueLimit)); }

// The bytes of an INI file of no more than maxBytes.
std::optional<std::string> ReadIniBytes(const std::string& path, uint64_t maxBytes) {
  bool tooLarge = false;
  std::optional<std::vector<uint8_t>> bytes = TryReadFileBytesUpTo(path, maxBytes, &tooLarge);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

IniLineInfo ParseIniLine(std::string_view line) {
  IniLineInfo info;
  if (!line.empty() && line[0] == '[') {
    const size_t close = line.find(']');
    if (close != std::string_view::npos) {
      info.kind = IniLineInfo::Kind::kHeader;
      info.name = line.substr(1, close - 1);
      return info;
    }
  }
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return info;
  info.kind = IniLineInfo::Kind::kKey;
  info.name = TrimBlanks(line.substr(0, eq));
  std::string_view value = TrimBlanks(line.substr(eq + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  info.value = value;
  return info;
}

bool IniNamesMatch(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(TrimBlanks(a), TrimBlanks(b));
}

std::string IniNameKey(std::string_view name) {
  std::string key(TrimBlanks(name));
  for (char& c : key) c = FoldAscii(c);
  return key;
}

std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
  const auto bytes = ReadIniBytes(path, kMaxIniFileBytes);
  if (!bytes) return {};
  const std::string text = FromGbk(*bytes);
  std::string result;
  bool inSection = false;
  ForEachLine(text, [&](std::string_view line) {
    const IniLineInfo info = ParseIniLine(line);
    if (info.kind == IniLineInfo::Kind::kHeader) {
      if (inSection) return false;  // the first section of the name has ended
      inSection = IniNamesMatch(info.name, section);
    } else if (inSection && info.kind == IniLineInfo::Kind::kKey && IniNamesMatch(info.name, key)) {
      result = CutValue(info.value);
      return false;
    }
    return true;
  });
  return result;
}

bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
  auto text = IniText::Load(path);
  if (!text) return false;
  if (text->SetValue(section, key, value) == IniText::npos) return false;
  return text->Save(path);
}

std::optional<std::string> ReadGbkTextFile(const std::string& path, uint64_t maxBytes) {
  auto bytes = ReadIniBytes(path, maxBytes);
  if (!bytes) return std::nullopt;
  return FromGbk(*bytes);
}

// ---- IniDocument ---------------------------------------------------------

size_t IniDocument::NameHash::operator()(std::string_view name) const {
  name = TrimBlanks(name);
  size_t h = 14695981039346656037ull;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(FoldAscii(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool IniDocument::NameEqual::operator()(std::string_view a, std::string_view b) const {
  return IniNamesMatch(a, b);
}

IniDocument IniDocument::Load(const std::string& path, uint64_t maxBytes) {
  const auto bytes = ReadIniBytes(path, maxBytes);
  return bytes ? Parse(*bytes) : IniDocument();
}

IniDocument IniDocument::Parse(std::string_view gbkBytes) {
  IniDocument doc;
  const std::string text = FromGbk(gbkBytes);
  KeyMap* current = nullptr;  // the keys of the section being read, when it is the first of its name
  ForEachLine(text, [&](std::string_view line) {
    const IniLineInfo info = ParseIniLine(line);
    if (info.kind == IniLineInfo::Kind::kHeader) {
      doc.sections_.emplace_back(info.name);
      const auto [it, inserted] = doc.values_.try_emplace(std::string(TrimBlanks(info.name)));
      current = inserted ? &it->second : nullptr;
    } else if (current && info.kind == IniLineInfo::Kind::kKey) {
      current->try_emplace(std::string(info.name), CutValue(info.value));
    }
    return true;
  });
  return doc;
}

const std::string& IniDocument::Value(std::string_view section, std::string_view key) const {
  static const std::string kEmpty;
  const auto s = values_.find(section);
  if (s == values_.end()) return kEmpty;
  const auto k = s->second.find(key);
  return k == s->second.end() ? kEmpty : k->second;
}

IniDocument::SectionValues IniDocument::Section(std::string_view section) const {
  const auto s = values_.find(section);
  return SectionValues(s == values_.end() ? nullptr : &s->second);
}

const std::string& IniDocument::SectionValues::Value(std::string_view key) const {
  static const std::string kEmpty;
  if (!keys_) return kEmpty;
  const auto k = keys_->find(key);
  return k == keys_->end() ? kEmpty : k->second;
}

bool IniDocument::HasSection(std::string_view section) const {
  return values_.find(section) != values_.end();
}

// ---- IniText -------------------------------------------------------------

namespace {

// The bytes of a line without its line end: "\n" or "\r\n", or a lone "\r"
// that ends the file.
std::string_view WithoutLineEnd(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// A line with the line end a write gives it: CR LF where it has none (or
// only the lone CR of a file's end).
void AppendEndedLine(std::string& out, std::string_view line) {
  out += line;
  if (!line.ends_with('\n')) out += line.ends_with('\r') ? "\n" : "\r\n";
}

}  // namespace

IniText::IniText(std::string gbkBytes) : bytes_(std::move(gbkBytes)) {
  starts_.reserve(static_cast<size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) + 1);
  IndexFrom(0);
}

std::optional<IniText> IniText::Load(const std::string& path) {
  auto bytes = ReadIniBytes(path, kMaxIniFileBytes);
  if (!bytes) {
    if (PathExists(path)) return std::nullopt;
    return IniText();
  }
  return IniText(std::move(*bytes));
}

void IniText::IndexFrom(size_t from) {
  while (from < bytes_.size()) {
    starts_.push_back(from);
    const size_t lf = bytes_.find('\n', from);
    from = lf == std::string::npos ? bytes_.size() : lf + 1;
  }
}

std::string_view IniText::WholeLine(size_t i) const {
  const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
  return std::string_view(bytes_).substr(starts_[i], end - starts_[i]);
}

std::string_view IniText::RawLine(size_t i) const { return WithoutLineEnd(WholeLine(i)); }

std::string IniText::Line(size_t i) const { return FromGbk(RawLine(i)); }

std::optional<std::string> IniText::HeaderName(size_t i) const {
  // A header starts with "[", which never stands inside a GBK character at
  // the start of a line; only such lines are converted.
  const std::string_view raw = RawLine(i);
  if (raw.empty() || raw[0] != '[') return std::nullopt;
  const std::string text = FromGbk(raw);
  const IniLineInfo info = ParseIniLine(text);
  if (info.kind != IniLineInfo::Kind::kHeader) return std::nullopt;
  return std::string(info.name);
}

size_t IniText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < starts_.size(); ++i) {
    const std::optional<std::string> name = HeaderName(i);
    if (name && IniNamesMatch(*name, section)) return i;
  }
  return npos;
}

size_t IniText::SectionEnd(size_t header) const {
  for (size_t i = header + 1; i < starts_.size(); ++i) {
    if (HeaderName(i)) return i;
  }
  return starts_.size();
}

size_t IniText::FindKey(size_t header, std::string_view key) const {
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (RawLine(i).find('=') == std::string_view::npos) continue;  // "=" is never inside a GBK character
    const std::string text = Line(i);
    const IniLineInfo info = ParseIniLine(text);
    if (info.kind == IniLineInfo::Kind::kKey && IniNamesMatch(info.name, key)) return i;
  }
  return npos;
}

size_t IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const IniWrite write{section, key, value};
  if (!SetValues(std::span<const IniWrite>(&write, 1))) return npos;
  const size_t header = FindSection(section);
  return header == npos ? npos : FindKey(header, key);
}

namespace {

// Lets a map keyed by std::string be searched with a std::string_view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

bool IniText::SetValues(std::span<const IniWrite> writes) {
  for (const IniWrite& w : writes) {
    if (HoldsLineBreak(w.section) || HoldsLineBreak(w.key) || HoldsLineBreak(w.value)) return false;
  }
  if (writes.empty()) return true;

  // The writes by section, in the order each section and key is first
  // named; a key written twice keeps its first place and its last value.
  struct PendingKey {
    std::string key;    // as first named (UTF-8)
    std::string value;  // GBK
    bool written = false;
  };
  struct PendingSection {
    std::string name;  // as first named (UTF-8)
    std::vector<PendingKey> keys;
    std::unordered_map<std::string, size_t> keyIndex;  // folded key -> keys
    bool found = false;                                // its first header has been met
  };
  std::vector<PendingSection> sections;
  std::unordered_map<std::string, size_t> sectionIndex;  // folded name -> sections
  for (const IniWrite& w : writes) {
    const auto [s, newSection] = sectionIndex.try_emplace(IniNameKey(w.section), sections.size());
    if (newSection) sections.push_back({std::string(w.section), {}, {}, false});
    PendingSection& p = sections[s->second];
    const auto [k, newKey] = p.keyIndex.try_emplace(IniNameKey(w.key), p.keys.size());
    if (newKey) p.keys.push_back({std::string(w.key), {}, false});
    p.keys[k->second].value = ToGbk(w.value);
  }
  const auto newKeyLine = [](const PendingKey& k) { return ToGbk(k.key) + "=" + k.value + "\r\n"; };

  std::string out;
  out.reserve(bytes_.size() + bytes_.size() / 8 + 64);
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> keyNames;  // GBK key -> folded name
  PendingSection* current = nullptr;  // the section being copied, when it has writes
  // Blank lines at the end of current's lines so far: the section's new keys
  // go before them, after its last non-blank line.
  std::string heldBlanks;
  const auto finishSection = [&] {
    if (!current) return;
    for (const PendingKey& k : current->keys) {
      if (!k.written) out += newKeyLine(k);
    }
    out += heldBlanks;
    heldBlanks.clear();
    current = nullptr;
  };
  for (size_t i = 0; i < starts_.size(); ++i) {
    const std::string_view whole = WholeLine(i);
    if (const std::optional<std::string> header = HeaderName(i)) {
      finishSection();
      const auto s = sectionIndex.find(IniNameKey(*header));
      if (s != sectionIndex.end() && !sections[s->second].found) {
        current = &sections[s->second];
        current->found = true;
        AppendEndedLine(out, whole);  // new keys may follow it
        continue;
      }
      out += whole;
      continue;
    }
    if (!current) {
      out += whole;
      continue;
    }
    const std::string_view raw = WithoutLineEnd(whole);
    if (TrimBlanks(raw).empty()) {
      heldBlanks += whole;
      continue;
    }
    out += heldBlanks;
    heldBlanks.clear();
    const size_t eq = raw.find('=');
    if (eq != std::string_view::npos) {
      // The key is all that is matched: its text before the first "=" ("="
      // is ASCII and never inside a GBK character), read once per spelling
      // (a template repeats its few key names in every section).
      const std::string_view rawKey = raw.substr(0, eq);
      auto named = keyNames.find(rawKey);
      if (named == keyNames.end()) {
        named = keyNames.emplace(std::string(rawKey), IniNameKey(FromGbk(rawKey))).first;
      }
      const auto k = current->keyIndex.find(named->second);
      if (k != current->keyIndex.end() && !current->keys[k->second].written) {
        PendingKey& key = current->keys[k->second];
        key.written = true;
        // Keep the key as the file spells it; "=" is ASCII and never inside a GBK character.
        std::string line(TrimBlanks(raw.substr(0, eq)));
        line += '=';
        line += key.value;
        line += whole.substr(raw.size());
        AppendEndedLine(out, line);  // keys of the section may still follow it
        continue;
      }
    }
    AppendEndedLine(out, whole);
  }
  finishSection();
  for (const PendingSection& p : sections) {
    if (p.found) continue;
    if (!out.empty() && !out.ends_with('\n')) out += out.ends_with('\r') ? "\n" : "\r\n";
    out += ToGbk("[" + p.name + "]") + "\r\n";
    for (const PendingKey& k : p.keys) out += newKeyLine(k);
  }
  bytes_ = std::move(out);
  starts_.clear();
  IndexFrom(0);
  EndLastLine();
  return true;
}

void IniText::EndLastLine() {
  if (bytes_.empty() || bytes_.ends_with('\n')) return;
  bytes_ += bytes_.ends_with('\r') ? "\n" : "\r\n";
}

void IniText::EraseLines(size_t first, size_t count) {
  if (first >= starts_.size()) return;
  count = std::min(count, starts_.size() - first);
  const size_t from = starts_[first];
  const size_t to = first + count < starts_.size() ? starts_[first + count] : bytes_.size();
  bytes_.erase(from, to - from);
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(first),
                starts_.begin() + static_cast<std::ptrdiff_t>(first + count));
  for (size_t i = first; i < starts_.size(); ++i) starts_[i] -= to - from;
}

IniText IniText::ExtractLines(size_t first, size_t count) {
  if (first >= starts_.size()) return IniText();
  count = std::min(count, starts_.size() - first);
  const size_t from = starts_[first];
  const size_t to = first + count < starts_.size() ? starts_[first + count] : bytes_.size();
  IniText out(bytes_.substr(from, to - from));
  EraseLines(first, count);
  return out;
}

void IniText::InsertLines(size_t at, IniText more) {
  if (more.starts_.empty()) return;
  at = std::min(at, starts_.size());
  if (at == starts_.size()) {
    EndLastLine();  // the line before them
  } else {
    more.EndLastLine();  // a line follows them
  }
  const size_t offset = at < starts_.size() ? starts_[at] : bytes_.size();
  const size_t added = more.bytes_.size();
  bytes_.insert(offset, more.bytes_);
  for (size_t i = at; i < starts_.size(); ++i) starts_[i] += added;
  for (size_t& start : more.starts_) start += offset;
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(at), more.starts_.begin(), more.starts_.end());
}

std::string IniText::TextFrom(size_t first) const {
  std::string out;
  for (size_t i = first; i < starts_.size(); ++i) {
    const std::string_view whole = WholeLine(i);
    const std::string_view raw = WithoutLineEnd(whole);
    out += FromGbk(raw);
    out += whole.substr(raw.size());
  }
  return out;
}

bool IniText::Save(const std::string& path) const { return WriteFileBytes(path, std::string_view(bytes_)); }

}  // namespace tuvexa
