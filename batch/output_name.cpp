/*
 * Builds batch output file names: OutputBaseName cleans a row's cell, CopyPart numbers its copies,
 * and OutputNamer picks each copy's count. BeginCopy counts the base in the run's used-names text
 * and reserves the resulting names; FinishCopy then appends the base, so the next copy of the same
 * row counts one more.
 */
#include "batch/output_name.h"

#include <algorithm>

#include "batch/save_image.h"
#include "platform/text/text.h"

namespace tuvexa {

int32_t CountOccurrences(std::string_view text, std::string_view part, bool caseSensitive) {
  if (text.empty() || part.empty()) return 0;
  int32_t count = 0;
  // Each search resumes just past the last hit, so hits never overlap: "aaa" holds "aa" once.
  int p = FindText(text, part, 1, !caseSensitive);
  while (p != -1) {
    ++count;
    p = FindText(text, part, p + static_cast<int>(part.size()), !caseSensitive);
  }
  return count;
}

std::string OutputBaseName(std::string_view namingCell, int sheetRow) {
  if (namingCell.empty()) return ToText(sheetRow);
  std::string base(namingCell);
  for (char& c : base) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) c = '_';
  }
  if (base == "." || base == "..") return "_";
  if (base.size() > kMaxOutputBaseBytes) {
    size_t cut = kMaxOutputBaseBytes;
    // A UTF-8 continuation byte (10xxxxxx) at cut means a character straddles the limit; stepping
    // back to its lead byte drops that character whole.
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
      --cut;  // not inside a character
    base.resize(cut);
  }
  return base;
}

std::string CopyPart(double copies, int64_t copyNumber) {
  if (copies - 1 > 0.0000001) return "第" + ToText(copyNumber) + "张";
  return {};
}

std::string CopyName::DoneText(std::string_view suffix) const {
  const bool frontByItself = suffix == "前页";
  return base + (frontByItself ? std::string() : count) + copyPart + std::string(suffix) + "已完成！";
}

std::string MakeOutputName(std::string_view folder, const CopyName& name, std::string_view suffix) {
  return std::string(folder) + "/" + name.FileName(suffix);
}

OutputNamer::OutputNamer(std::string usedNames, std::string extension)
    : usedNames_(std::move(usedNames)),
      foldedNames_(ToLowerCase(usedNames_)),
      extension_(std::move(extension)) {}

void OutputNamer::FinishCopy(const CopyName& name) {
  usedNames_ += name.base;
  foldedNames_ += ToLowerCase(name.base);
}

int32_t OutputNamer::UsedCount(const std::string& base) {
  if (base.empty() || usedNames_.empty()) return 0;
  // Ignoring ASCII case is comparing the texts in lower case.
  const std::string folded = ToLowerCase(base);
  Count& c = counts_[folded];
  size_t pos = c.resume;
  for (size_t hit; (hit = foldedNames_.find(folded, pos)) != std::string::npos; pos = hit + folded.size()) {
    ++c.count;
  }
  // No occurrence starts between pos and the last place one fits in the text
  // as it is now; names added later can only complete one that starts after both.
  const size_t lastFit = foldedNames_.size() + 1 - std::min(foldedNames_.size() + 1, folded.size());
  c.resume = std::max(pos, lastFit);
  return c.count;
}

std::string OutputNamer::FileOf(const CopyName& name, std::string_view suffix) const {
  return CompleteImagePath(name.FileName(suffix), extension_);
}

CopyName OutputNamer::BeginCopy(const std::string& base, const std::string& copyPart,
                                const std::vector<std::string_view>& suffixes) {
  CopyName name{base, {}, copyPart};
  int64_t count = 0;
  // The base must occur in the used names before any count is taken: base "a" after used names "a"
  // gets count 1, giving "a1"; if that name was already written this run, the loop below moves on
  // to "a2".
  if (FindText(usedNames_, base) != -1) count = UsedCount(base);
  const auto taken = [&] {
    for (std::string_view suffix : suffixes) {
      if (written_.count(FileOf(name, suffix))) return true;
    }
    return false;
  };
  name.count = count > 0 ? ToText(count) : std::string();
  while (taken()) name.count = ToText(++count);
  for (std::string_view suffix : suffixes) written_.insert(FileOf(name, suffix));
  return name;
}

}  // namespace tuvexa
