/*
 * Reads and writes the layout sheet's size and its page positions, which are split between
 * "type.ini" and the working template's "config.ini" in the run directory. Reads go through
 * IniDocument and ToNumber; sides then pass through LayoutSide and positions through BoxPosition.
 * SaveLayoutSettings writes the positions, then the size, then the switch, one file at a time. It
 * stops at the first file that fails and returns that file's path.
 */
#include "batch/layout_settings.h"

#include <algorithm>
#include <initializer_list>

#include "app/follow_box.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

std::string LayoutFile(const std::string& runDirectory) { return JoinPath(runDirectory, kLayoutFileName); }
std::string SizeFile(const std::string& runDirectory) {
  return JoinPath(runDirectory, kWorkingTemplateFileName);
}

double Number(const IniDocument& d, std::string_view section, std::string_view key) {
  return ToNumber(d.Value(section, key));
}

PointInt32 PlaceOf(const IniDocument& d, std::string_view section) {
  return {BoxPosition(Number(d, section, kPictureXKey)), BoxPosition(Number(d, section, kPictureYKey))};
}

// Makes every write in one write of the file; false when it cannot be read or
// written. The values are numbers: no write holds a line break.
bool WriteEntries(const std::string& path, std::initializer_list<IniWrite> writes) {
  // All values go into one SetValues before the single Save, so the file is never saved holding
  // only some of them.
  std::optional<IniText> text = IniText::Load(path);
  if (!text) return false;
  text->SetValues(writes);
  return text->Save(path);
}

}  // namespace

// For example, 1240.9 gives 1240, -0.5 gives 0 (unusable), and any number above kMaxLayoutSide
// gives kMaxLayoutSide.
int LayoutSide(double number) { return std::min(TruncToInt32(number), kMaxLayoutSide); }

bool LayoutSizeUsable(const LayoutSettings& layout) { return layout.width >= 1 && layout.height >= 1; }

bool LayoutSwitchedOn(const std::string& runDirectory) {
  return ReadIniValue(LayoutFile(runDirectory), kConfigSection, kLayoutOnKey) == "1";
}

LayoutSettings ReadLayoutSettings(const std::string& runDirectory) {
  const IniDocument places = IniDocument::Load(LayoutFile(runDirectory));
  const IniDocument size = IniDocument::Load(SizeFile(runDirectory));
  LayoutSettings layout;
  layout.width = LayoutSide(Number(size, kConfigSection, kLayoutWidthKey));
  layout.height = LayoutSide(Number(size, kConfigSection, kLayoutHeightKey));
  layout.front = PlaceOf(places, kFrontPlaceSection);
  layout.back = PlaceOf(places, kBackPlaceSection);
  return layout;
}

std::optional<LayoutSettings> ReadLayoutInForce(const std::string& runDirectory) {
  if (!LayoutSwitchedOn(runDirectory)) return std::nullopt;
  return ReadLayoutSettings(runDirectory);
}

std::optional<std::string> SaveLayoutSettings(const std::string& runDirectory, const LayoutSettings& layout) {
  const std::string places = LayoutFile(runDirectory);
  if (!WriteEntries(places, {{kFrontPlaceSection, kPictureXKey, ToText(layout.front.x)},
                             {kFrontPlaceSection, kPictureYKey, ToText(layout.front.y)},
                             {kBackPlaceSection, kPictureXKey, ToText(layout.back.x)},
                             {kBackPlaceSection, kPictureYKey, ToText(layout.back.y)}})) {
    return places;
  }
  const std::string size = SizeFile(runDirectory);
  // If this write fails, the function returns the path of "config.ini" while the new positions are
  // already in "type.ini" and "设置排版" is left unchanged.
  if (!WriteEntries(size, {{kConfigSection, kLayoutWidthKey, ToText(layout.width)},
                           {kConfigSection, kLayoutHeightKey, ToText(layout.height)}})) {
    return size;
  }
  // Written last, after both files, so the switch turns on only once the positions and the size
  // are saved.
  if (!WriteIniValue(places, kConfigSection, kLayoutOnKey, "1")) return places;
  return std::nullopt;
}

bool SwitchLayoutOff(const std::string& runDirectory) {
  // Writes an empty value instead of removing the key. LayoutSwitchedOn reads anything but "1" as
  // off, and the stored positions and size stay readable by ReadLayoutSettings.
  return WriteIniValue(LayoutFile(runDirectory), kConfigSection, kLayoutOnKey, "");
}

}  // namespace tuvexa
