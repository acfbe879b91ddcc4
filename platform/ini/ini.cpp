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

std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
  const auto bytes = TryReadFileText(path);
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

std::optional<std::string> ReadGbkTextFile(const std::string& path) {
  auto bytes = TryReadFileText(path);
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

IniDocument IniDocument::Load(const std::string& path) {
  const auto bytes = TryReadFileText(path);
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

bool IniDocument::HasSection(std::string_view section) const {
  return values_.find(section) != values_.end();
}

// ---- IniText -------------------------------------------------------------

IniText::IniText(std::string_view gbkBytes) {
  size_t pos = 0;
  while (pos < gbkBytes.size()) {
    RawLine line;
    size_t end = gbkBytes.find('\n', pos);
    size_t next;
    if (end == std::string_view::npos) {
      end = gbkBytes.size();
      next = end;
    } else {
      next = end + 1;
      line.end = "\n";
    }
    if (end > pos && gbkBytes[end - 1] == '\r') {
      --end;
      line.end.insert(0, "\r");
    }
    line.raw = gbkBytes.substr(pos, end - pos);
    line.text = FromGbk(line.raw);
    lines_.push_back(std::move(line));
    pos = next;
  }
}

std::optional<IniText> IniText::Load(const std::string& path) {
  const auto bytes = TryReadFileText(path);
  if (!bytes) {
    if (PathExists(path)) return std::nullopt;
    return IniText();
  }
  return IniText(*bytes);
}

size_t IniText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const IniLineInfo info = ParseIniLine(lines_[i].text);
    if (info.kind == IniLineInfo::Kind::kHeader && IniNamesMatch(info.name, section)) return i;
  }
  return npos;
}

size_t IniText::SectionEnd(size_t header) const {
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    if (ParseIniLine(lines_[i].text).kind == IniLineInfo::Kind::kHeader) return i;
  }
  return lines_.size();
}

size_t IniText::FindKey(size_t header, std::string_view key) const {
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    const IniLineInfo info = ParseIniLine(lines_[i].text);
    if (info.kind == IniLineInfo::Kind::kKey && IniNamesMatch(info.name, key)) return i;
  }
  return npos;
}

void IniText::EnsureLineEnd(size_t i) {
  if (i < lines_.size() && (lines_[i].end.empty() || lines_[i].end == "\r")) lines_[i].end = "\r\n";
}

size_t IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) return npos;
  const std::string gbkValue = ToGbk(value);
  size_t written;
  const size_t header = FindSection(section);
  if (header == npos) {
    if (!lines_.empty()) EnsureLineEnd(lines_.size() - 1);
    const std::string headerText = "[" + std::string(section) + "]";
    lines_.push_back({ToGbk(headerText), "\r\n", headerText});
    written = lines_.size();
    const std::string keyText = std::string(key) + "=" + std::string(value);
    lines_.push_back({ToGbk(key) + "=" + gbkValue, "\r\n", keyText});
  } else if (const size_t found = FindKey(header, key); found != npos) {
    RawLine& line = lines_[found];
    // Keep the key as the file spells it; "=" is ASCII and never inside a GBK character.
    const std::string_view rawKey = TrimBlanks(std::string_view(line.raw).substr(0, line.raw.find('=')));
    line.raw = std::string(rawKey) + "=" + gbkValue;
    line.text = FromGbk(line.raw);
    written = found;
  } else {
    size_t last = header;  // the last non-blank line of the section
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
      if (!TrimBlanks(lines_[i].text).empty()) last = i;
    }
    EnsureLineEnd(last);
    written = last + 1;
    const std::string keyText = std::string(key) + "=" + std::string(value);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(written),
                  RawLine{ToGbk(key) + "=" + gbkValue, "\r\n", keyText});
  }
  EnsureLineEnd(lines_.size() - 1);
  return written;
}

void IniText::EraseLines(size_t first, size_t count) {
  if (first >= lines_.size()) return;
  count = std::min(count, lines_.size() - first);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
               lines_.begin() + static_cast<std::ptrdiff_t>(first + count));
}

IniText IniText::ExtractLines(size_t first, size_t count) {
  IniText out;
  if (first >= lines_.size()) return out;
  count = std::min(count, lines_.size() - first);
  const auto from = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto to = from + static_cast<std::ptrdiff_t>(count);
  out.lines_.assign(std::make_move_iterator(from), std::make_move_iterator(to));
  lines_.erase(from, to);
  return out;
}

void IniText::InsertLines(size_t at, IniText more) {
  if (more.lines_.empty()) return;
  at = std::min(at, lines_.size());
  if (at > 0) EnsureLineEnd(at - 1);
  if (at < lines_.size()) more.EnsureLineEnd(more.lines_.size() - 1);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(more.lines_.begin()),
                std::make_move_iterator(more.lines_.end()));
}

std::string IniText::TextFrom(size_t first) const {
  std::string out;
  for (size_t i = first; i < lines_.size(); ++i) {
    out += lines_[i].text;
    out += lines_[i].end;
  }
  return out;
}

void IniText::Append(std::string_view utf8) { InsertLines(lines_.size(), IniText(ToGbk(utf8))); }

std::string IniText::Bytes() const {
  std::string out;
  for (const RawLine& line : lines_) {
    out += line.raw;
    out += line.end;
  }
  return out;
}

bool IniText::Save(const std::string& path) const { return WriteFileBytes(path, std::string_view(Bytes())); }

}  // namespace tuvexa
