#pragma once
// LayoutSettings: how large the layout sheet is and where a two-page
// template's front and back page lie on it. The layout window and the batch
// read and write them only through these functions. They live in the run
// directory, in two files:
// - "type.ini": [配置] "设置排版" is "1" while a saved layout is in force (any
//   other value: none); [前页图片] and [后页图片] "图片横坐标", "图片纵坐标" are
//   the pages' top left corners on the sheet, in sheet pixels;
// - "config.ini", the designer's working template: [配置] "排版宽度" and
//   "排版高度", the sheet's size in pixels.
// A page always lies on the sheet at its picture's own size.

#include <optional>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "platform/image/picture.h"

namespace tuvexa {

inline constexpr std::string_view kLayoutFileName = "type.ini";
inline constexpr std::string_view kLayoutOnKey = "设置排版";
inline constexpr std::string_view kFrontPlaceSection = "前页图片";
inline constexpr std::string_view kBackPlaceSection = "后页图片";

// The sheet of a new layout, and of one whose stored size is lost.
inline constexpr int kDefaultLayoutWidth = 1240;
inline constexpr int kDefaultLayoutHeight = 1754;
// The largest side a sheet takes.
inline constexpr int kMaxLayoutSide = kMaxPictureSide;

struct LayoutSettings {
  int width = 0;  // the sheet
  int height = 0;
  PointInt32 front;  // top left corners of the pages on the sheet
  PointInt32 back;
};

// A sheet side from a number typed or stored: truncated toward zero, and
// kMaxLayoutSide for anything above it. Below 1 means no usable side.
int LayoutSide(double number);
// Both sides are 1 or more.
bool LayoutSizeUsable(const LayoutSettings& layout);

// True when [配置] "设置排版" of "type.ini" is exactly "1".
bool LayoutSwitchedOn(const std::string& runDirectory);
// The stored layout, whatever "设置排版" says; a missing file or key reads 0.
// Sides as LayoutSide gives them, positions bounded to +-kMaxBoxPosition.
LayoutSettings ReadLayoutSettings(const std::string& runDirectory);
// The layout in force, or nothing when "设置排版" is not "1".
std::optional<LayoutSettings> ReadLayoutInForce(const std::string& runDirectory);

// Saves a layout and puts it in force: the page positions, then the sheet
// size, then "设置排版" = "1" last, so that no layout is in force with only a
// part of it written. Each file is replaced in one atomic write. Nothing on
// success, else the path of the file that could not be written (the writes
// before it have been made, the ones after it have not).
std::optional<std::string> SaveLayoutSettings(const std::string& runDirectory, const LayoutSettings& layout);

// "设置排版" := "": no layout is in force until the next save. False when
// "type.ini" could not be written.
bool SwitchLayoutOff(const std::string& runDirectory);

}  // namespace tuvexa
