#pragma once
// Inserting and deleting layers in the working template "config.ini": the one
// way every layer kind (text, picture, QR, shape) is written and removed.
// Window-free: the designer's panes call it and then draw, list and count.
//
// Every edit reads the file once, makes all its changes in memory and writes
// the file once, atomically: either the whole edit is on disk or the file is
// byte for byte as it was. Lines the edit does not touch keep their bytes.
//
// What an edit keeps true of the file:
// - "[配置]" exists and is the first section ("配置" is where a page starts
//   when a batch draws it, so a layer before it would never be drawn). An edit
//   that finds it later in the file, also among the back page's sections,
//   moves that section, with its keys, in front of the first section; one that
//   finds none puts an empty "[配置]" there.
// - The back page's sections stay last: while the front page of a two-page
//   template is designed, a new layer goes just before the last line that
//   starts with "[后页图片]"; every other insert goes at the end of the file.
// - The counter key of a numbered kind in "配置" ("插入图片数量",
//   "插入二维码数量", "插入形状数量") holds the number of that kind's layers
//   in the file, both pages together. Text layers have no counter.
//
// Numbered layers are named prefix + N ("插入图片" + N, "二维码" + N,
// "形状" + N) with the smallest N >= 1 that names no section of the file
// (as the INI functions match names), so a new layer never overwrites one
// that a stored template still holds.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini/ini.h"
#include "template/working_template.h"

namespace tuvexa {

// Where an insert puts the new layer.
enum class InsertPlace {
  kAtEnd,            // one-page template, or the back page is designed
  kBeforeBackPage,   // the front page of a two-page template is designed ("设计后页" enabled)
};

// A layer's keys and values in the order they are written.
using LayerKeys = std::vector<std::pair<std::string, std::string>>;

// What an insert or delete did.
struct LayerEdit {
  bool ok = false;
  std::string error;    // when !ok: a message for an "错误" box naming the file
  std::string section;  // the layer's section name (insert: the new one; delete: the one removed, or "")
  int32_t count = 0;    // numbered kinds: the counter now stored in "配置"; text layers: 0
};

// The text of a new working template: "[配置]" with an empty "图片路径"
// (a blank canvas).
IniText NewWorkingTemplateText();

// The section name prefix of a numbered kind ("插入图片", "二维码", "形状");
// empty for the other kinds.
std::string_view LayerSectionPrefix(LayerKind kind);
// The counter key of a numbered kind in "配置"; empty for the other kinds.
std::string_view LayerCounterKey(LayerKind kind);

// The smallest N >= 1 such that prefix + N names no section of the text.
int NextLayerNumber(const IniText& text, std::string_view prefix);
// The name the next insert of a numbered kind would give its layer in the
// file at path (a missing file: prefix + "1").
std::string NextLayerSection(const std::string& path, LayerKind kind);

// The number of sections of the kind in the text, at most INT32_MAX.
int32_t CountLayers(const IniText& text, LayerKind kind);

// Inserts a picture, QR or shape layer, named prefix + NextLayerNumber, with
// its keys, and sets its kind's counter. A missing file is started as
// NewWorkingTemplateText. Fails, changing nothing, when the file cannot be
// read or written, or a key or value holds CR or LF, or when a picture layer
// would be one more than a template package carries (kMaxPictureLayers).
LayerEdit InsertNumberedLayer(const std::string& path, LayerKind kind, const LayerKeys& keys, InsertPlace place);

// Inserts a text layer whose section is named by its title. Fails, changing
// nothing, as InsertNumberedLayer does, and also when the title is refused by
// CheckTextLayerTitle (the caller checks first, to give each refusal its own
// message).
LayerEdit InsertTextLayer(const std::string& path, std::string_view title, const LayerKeys& keys,
                          InsertPlace place);

// Deletes the layer section named section (the first that matches as the INI
// functions match names) with all its keys, and sets its kind's counter. A
// name that names no section, or names "配置" or "后页图片", changes nothing
// (ok, section ""). Fails, changing nothing, when the file cannot be read or
// written.
LayerEdit DeleteLayer(const std::string& path, std::string_view section);

// The line of the last header that opens the back page (a line that starts
// with "[后页图片]"), or npos.
size_t BackPageHeaderLine(const IniText& text);

// Why a text layer's title is refused.
enum class TitleRefusal {
  kNone,          // the title can be used
  kBlank,         // empty or only blanks
  kBadCharacter,  // holds "[", "]", CR or LF: it would break the section's header
  kTaken,         // names a section of the file, "配置", "后页图片" or an entry of SectionList
  kKindWord,      // holds "二维码", "插入图片" or "形状": readers would take it for that kind
};

// Checks a new text layer's title. fileSections: the section names of the
// working template; sectionList: the program's SectionList. Names match as the
// INI functions match them (ASCII letter case and surrounding blanks ignored).
TitleRefusal CheckTextLayerTitle(std::string_view title, std::span<const std::string> fileSections,
                                 std::span<const std::string> sectionList);

}  // namespace tuvexa
