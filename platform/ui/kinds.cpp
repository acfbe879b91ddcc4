/*
 * Maps control kinds and events to and from their names by linear search over two fixed tables.
 * The event table is indexed by the numeric value of Event, so its order must follow the enum's
 * exactly.
 */
#include "platform/ui/kinds.h"

#include <array>
#include <utility>

namespace tuvexa {

namespace {

// Unit has no entry here. As a result KindFromName gives Unit for any unlisted name, and KindName
// falls back to "unit".
constexpr std::array<std::pair<ControlKind, std::string_view>, 18> kKindNames = {{
    {ControlKind::Window, "窗口"},
    {ControlKind::Menu, "菜单"},
    {ControlKind::Edit, "编辑框"},
    {ControlKind::PictureBox, "图片框"},
    {ControlKind::Board, "画板"},
    {ControlKind::Label, "标签"},
    {ControlKind::CheckBox, "选择框"},
    {ControlKind::Combo, "组合框"},
    {ControlKind::HScrollBar, "横向滚动条"},
    {ControlKind::VScrollBar, "纵向滚动条"},
    {ControlKind::ProgressBar, "进度条"},
    {ControlKind::ColourPicker, "颜色选择器"},
    {ControlKind::CommonDialog, "通用对话框"},
    {ControlKind::Timer, "时钟"},
    {ControlKind::PictureButton, "图形按钮"},
    {ControlKind::ListView, "超级列表框"},
    {ControlKind::TransparentLabel, "透明标签"},
    {ControlKind::BalloonTip, "气球提示框"},
}};

// One name per Event enumerator, in declaration order; EventName indexes this array with the
// enum's value.
constexpr std::array<std::string_view, 20> kEventNames = {
    "Created",          "FirstActivated",    "Closing",          "Clicked",
    "Selected",         "TextChanged",       "ListItemSelected", "TimerTick",
    "PositionChanged",  "ColourChanged",     "Feedback",         "Paint",
    "LeftMousePressed", "LeftMouseReleased", "RightMousePressed", "RightMouseReleased",
    "MouseMoved",       "GotFocus",          "LostFocus",        "KeyPressed",
};

}  // namespace

ControlKind KindFromName(std::string_view name) {
  for (const auto& [kind, n] : kKindNames) {
    if (n == name) return kind;
  }
  return ControlKind::Unit;
}

std::string_view KindName(ControlKind kind) {
  for (const auto& [k, n] : kKindNames) {
    if (k == kind) return n;
  }
  return "unit";
}

// Unit counts as non-visual, so a control of an unknown kind takes no place on the screen.
bool IsNonVisual(ControlKind kind) {
  switch (kind) {
    case ControlKind::Menu:
    case ControlKind::CommonDialog:
    case ControlKind::Timer:
    case ControlKind::BalloonTip:
    case ControlKind::Unit:
      return true;
    default:
      return false;
  }
}

// The index is not range-checked, so e must be one of the declared enumerators.
std::string_view EventName(Event e) { return kEventNames[static_cast<size_t>(e)]; }

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<Event> EventFromName(std::string_view name) {
  for (size_t i = 0; i < kEventNames.size(); ++i) {
    if (kEventNames[i] == name) return static_cast<Event>(i);
  }
  return std::nullopt;
}

}  // namespace tuvexa
