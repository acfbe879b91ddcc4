/*
 * Inserts and deletes layer sections of a working template held as an IniText, keeping the section
 * order and counters that the header describes. Each public edit loads the file once, checks its
 * input before changing anything, then reorders and edits the lines in memory and saves once.
 * PutConfigFirst and StoreCounter work as a pair: StoreCounter needs "配置" already first. The
 * naming helpers (NextLayerNumber, CheckTextLayerTitle) compare names by IniNameKey or
 * IniNamesMatch, so a new name cannot collide with an existing one that differs only in case or
 * blanks.
 */
#include "template/layer_editing.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/package.h"

namespace tuvexa {

namespace {

bool HoldsLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

size_t FirstHeader(const IniText& text) {
  for (size_t i = 0; i < text.LineCount(); ++i) {
    if (text.HeaderName(i)) return i;
  }
  return IniText::npos;
}

std::vector<std::string> SectionNames(const IniText& text) {
  std::vector<std::string> names;
  for (size_t i = 0; i < text.LineCount(); ++i) {
    if (std::optional<std::string> name = text.HeaderName(i)) names.push_back(std::move(*name));
  }
  return names;
}

// Makes "[配置]" the first section: moves it there with its keys, or puts an
// empty one there when the file has none.
void PutConfigFirst(IniText& text) {
  const size_t first = FirstHeader(text);
  // With no header at all, the section goes after the last line.
  const size_t at = first == IniText::npos ? text.LineCount() : first;
  const size_t config = text.FindSection(kConfigSection);
  // FindSection gives the first match, which cannot come before the first header, so past this
  // point config > at and extracting it leaves at in place.
  if (config == at) return;
  if (config == IniText::npos) {
    text.InsertLines(at, IniText(ToGbk("[" + std::string(kConfigSection) + "]\r\n")));
    return;
  }
  text.InsertLines(at, text.ExtractLines(config, text.SectionEnd(config) - config));
}

std::string ReadFailed(const std::string& path) { return "无法读取文件「" + path + "」，图层没有改动。"; }
std::string WriteFailed(const std::string& path) { return "无法写入文件「" + path + "」，图层没有改动。"; }

LayerEdit Failure(std::string message) {
  LayerEdit edit;
  edit.error = std::move(message);
  return edit;
}

// The working template at path, or a new one when there is no file.
std::optional<IniText> LoadOrStart(const std::string& path) {
  std::optional<IniText> text = IniText::Load(path);
  // A text that loads while no file exists is replaced by the new template, so the file starts
  // with "[配置]" and its empty "图片路径".
  if (text && !FileExists(path)) return NewWorkingTemplateText();
  return text;
}

// The counter of a numbered kind := the number of its layers. "[配置]" is
// first; the lines after it keep every byte (a write through SetValue alone
// would give a last line without a line end one).
int32_t StoreCounter(IniText& text, LayerKind kind) {
  // Text layers have no counter and store nothing.
  const std::string_view key = LayerCounterKey(kind);
  if (key.empty()) return 0;
  const size_t config = text.FindSection(kConfigSection);
  // Needs PutConfigFirst first: "配置" is then found, and the extracted rest holds every other
  // section of both pages, all of them counted.
  IniText rest = text.ExtractLines(text.SectionEnd(config), text.LineCount());
  const int32_t count = CountLayers(rest, kind);
  text.SetValue(kConfigSection, key, ToText(count));
  text.InsertLines(text.LineCount(), std::move(rest));
  return count;
}

LayerEdit Insert(const std::string& path, LayerKind kind, std::string_view title, const LayerKeys& keys,
                 InsertPlace place) {
  // Checked before the file is read, so a refused key cannot leave a half-written section.
  for (const auto& [key, value] : keys) {
    if (HoldsLineBreak(key) || HoldsLineBreak(value)) return Failure("图层的内容不能含有换行，图层没有插入。");
  }
  std::optional<IniText> text = LoadOrStart(path);
  if (!text) return Failure(ReadFailed(path));

  std::string section;
  if (kind == LayerKind::kText) {
    // Only the file's sections are checked here; the caller checks SectionList.
    if (CheckTextLayerTitle(title, SectionNames(*text), {}) != TitleRefusal::kNone) {
      return Failure("图层名称「" + std::string(title) + "」不能使用，图层没有插入。");
    }
    // The title is used exactly as given, with its bytes unchanged.
    section = title;
  } else {
    const std::string_view prefix = LayerSectionPrefix(kind);
    if (prefix.empty()) return Failure("不是图层，没有插入。");
    // A package carries no more pictures than this.
    if (kind == LayerKind::kPicture && CountLayers(*text, kind) >= kMaxPictureLayers) {
      return Failure("模板已有" + ToText(kMaxPictureLayers) + "个图片图层，不能再插入图片。");
    }
    section = std::string(prefix) + ToText(NextLayerNumber(*text, prefix));
  }

  // Must come before BackPageHeaderLine: moving "配置" out of the back page shifts the back page's
  // header line.
  PutConfigFirst(*text);
  IniText tail;
  if (place == InsertPlace::kBeforeBackPage) {
    if (const size_t back = BackPageHeaderLine(*text); back != IniText::npos) {
      tail = text->ExtractLines(back, text->LineCount() - back);
    }
  }
  std::string lines = "[" + section + "]\r\n";
  for (const auto& [key, value] : keys) lines += key + "=" + value + "\r\n";
  // The new section plus the cut-off back page go back at the end, so the back page stays last.
  text->InsertLines(text->LineCount(), IniText(ToGbk(lines)));
  text->InsertLines(text->LineCount(), std::move(tail));

  LayerEdit edit;
  edit.count = StoreCounter(*text, kind);
  // The counter is set in memory before saving; a failed save leaves the file as it was, and count
  // is not reported.
  if (!text->Save(path)) return Failure(WriteFailed(path));
  edit.ok = true;
  edit.section = std::move(section);
  return edit;
}

}  // namespace

IniText NewWorkingTemplateText() {
  return IniText(ToGbk("[" + std::string(kConfigSection) + "]\r\n" + std::string(kPicturePathKey) + "=\r\n"));
}

std::string_view LayerSectionPrefix(LayerKind kind) {
  switch (kind) {
    case LayerKind::kPicture:
      return kPictureSectionPrefix;
    case LayerKind::kQr:
      return kQrSectionPrefix;
    case LayerKind::kShape:
      return kShapeSectionPrefix;
    default:
      return {};
  }
}

std::string_view LayerCounterKey(LayerKind kind) {
  switch (kind) {
    case LayerKind::kPicture:
      return kPictureLayerCountKey;
    case LayerKind::kQr:
      return kQrLayerCountKey;
    case LayerKind::kShape:
      return kShapeLayerCountKey;
    default:
      return {};
  }
}

int NextLayerNumber(const IniText& text, std::string_view prefix) {
  std::unordered_set<std::string> taken;
  // Keys rather than raw names, so "形状1" and " 形状1 " count as the same section.
  for (const std::string& name : SectionNames(text)) taken.insert(IniNameKey(name));
  // Some N up to the number of sections + 1 is always free.
  for (int n = 1;; ++n) {
    if (!taken.contains(IniNameKey(std::string(prefix) + ToText(n)))) return n;
  }
}

std::string NextLayerSection(const std::string& path, LayerKind kind) {
  const std::string_view prefix = LayerSectionPrefix(kind);
  if (prefix.empty()) return {};
  const std::optional<IniText> text = IniText::Load(path);
  // An unreadable or missing file gives 1, as an empty one would.
  return std::string(prefix) + ToText(text ? NextLayerNumber(*text, prefix) : 1);
}

int32_t CountLayers(const IniText& text, LayerKind kind) {
  const std::vector<std::string> names = SectionNames(text);
  const auto count = std::ranges::count_if(names, [&](const std::string& name) { return LayerKindOf(name) == kind; });
  // The count is clamped only so that it fits the int32 counter key.
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

LayerEdit InsertNumberedLayer(const std::string& path, LayerKind kind, const LayerKeys& keys, InsertPlace place) {
  // Other kinds without a prefix are refused inside Insert.
  if (kind == LayerKind::kText) return Failure("不是编号的图层，没有插入。");
  return Insert(path, kind, {}, keys, place);
}

LayerEdit InsertTextLayer(const std::string& path, std::string_view title, const LayerKeys& keys,
                          InsertPlace place) {
  return Insert(path, LayerKind::kText, title, keys, place);
}

LayerEdit DeleteLayer(const std::string& path, std::string_view section) {
  LayerEdit edit;
  edit.ok = true;
  const LayerKind kind = LayerKindOf(section);
  // These cases report success with an empty section, so a caller can delete without checking
  // first.
  if (kind == LayerKind::kConfig || kind == LayerKind::kBackPage || !FileExists(path)) return edit;
  std::optional<IniText> text = IniText::Load(path);
  if (!text) return Failure(ReadFailed(path));
  const size_t header = text->FindSection(section);
  if (header == IniText::npos) return edit;

  // Reports the name as the file spells it, which can differ in case or blanks from the name asked
  // for.
  edit.section = ParseIniLine(text->Line(header)).name;
  text->EraseLines(header, text->SectionEnd(header) - header);
  // Only numbered kinds reorder the file and rewrite their counter; deleting a text layer touches
  // only its own lines.
  if (!LayerCounterKey(kind).empty()) {
    PutConfigFirst(*text);
    edit.count = StoreCounter(*text, kind);
  }
  if (!text->Save(path)) return Failure(WriteFailed(path));
  return edit;
}

size_t BackPageHeaderLine(const IniText& text) {
  // Scans backwards so the last matching header wins, and compares names exactly.
  for (size_t i = text.LineCount(); i-- > 0;) {
    if (const std::optional<std::string> name = text.HeaderName(i); name && *name == kBackPageSection) return i;
  }
  return IniText::npos;
}

TitleRefusal CheckTextLayerTitle(std::string_view title, std::span<const std::string> fileSections,
                                 std::span<const std::string> sectionList) {
  if (IsBlank(title)) return TitleRefusal::kBlank;
  // Checked before kTaken, so "[配置]" is reported as a bad character, not as taken.
  if (title.find_first_of("[]\r\n") != std::string_view::npos) return TitleRefusal::kBadCharacter;
  auto taken = [&](std::string_view name) { return IniNamesMatch(title, name); };
  if (taken(kConfigSection) || taken(kBackPageSection) || std::ranges::any_of(fileSections, taken) ||
      std::ranges::any_of(sectionList, taken)) {
    return TitleRefusal::kTaken;
  }
  // A plain byte search anywhere in the title: "我的形状" is refused, even when no shape layer exists.
  for (const std::string_view word : {kQrSectionPrefix, kPictureSectionPrefix, kShapeSectionPrefix}) {
    if (title.find(word) != std::string_view::npos) return TitleRefusal::kKindWord;
  }
  return TitleRefusal::kNone;
}

}  // namespace tuvexa
