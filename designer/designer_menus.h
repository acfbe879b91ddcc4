#pragma once
// The designer window's start and its template commands as a person reaches
// them: the pop-up menus "文件" and "编辑" under "文件按钮" and "编辑按钮", whose
// items run the commands of template/template_commands.h, and the hotkeys of
// those commands.
//
// Hotkeys belong to the designer window (they act while it is the active
// window) and reach the hidden label "标签1" as its Feedback event:
//   Alt+F menu "文件", Ctrl+O "打开模板", Ctrl+N "新建图片", Ctrl+M "新建图层",
//   Ctrl+S "保存模板", Alt+E menu "编辑", Ctrl+H "更换前页", Ctrl+W
//   "插入/更新后页", Ctrl+Q "删除后页", Ctrl+Z "设计前页", Ctrl+X "设计后页",
//   Alt+T the text tool, Alt+P the picture tool, Alt+M the QR tool.
// A command's hotkey does nothing while its menu item is disabled, a tool's
// while its button is disabled (a placement rectangle is up), and no hotkey or
// menu does anything while a template command runs.

#include <array>
#include <string_view>

#include "platform/ui/toolkit.h"

namespace tuvexa {

// The designer's hotkeys in the order they are registered; slot i of
// DesignerHotkeyIds holds the id of hotkey i.
struct DesignerHotkey {
  int modifiers;          // kModCtrl or kModAlt
  char key;               // the upper-case letter
  const char* menuItem;   // the menu item whose command it runs, or nullptr
  const char* popupMenu;  // the menu it pops up, or nullptr
  const char* toolButton = nullptr;  // the tool button it clicks, or nullptr
};
extern const std::array<DesignerHotkey, 14> kDesignerHotkeys;

// "开发者界面" Created: the hover hints of the tool buttons and input boxes,
// the layer counters from "config.ini", the rulers.
void InitDesignerWindow(const EventArgs& e);

// "开发者界面" FirstActivated: the text pane's default font, the hotkeys, the
// question "是否继续编辑上次设计？" when "config.ini" exists (Yes draws it, No
// deletes it), the size edits of a blank canvas, the focus on "标签1".
void StartDesignerSession(const EventArgs& e);

// "标签1" Feedback: runs the action of the hotkey whose id is value1.
void DispatchDesignerHotkey(const EventArgs& e);

// "文件按钮" and "编辑按钮" Clicked: pops up the button's menu under it.
void PopupMenuUnderButton(const EventArgs& e);

// Pops up the menu "文件" or "编辑" of the designer window under its button,
// at window left + button left, window top + button top + button height - 2.
void PopupDesignerMenu(Control window, std::string_view menu);

// Binds the handlers above and the Selected events of the nine menu items.
void RegisterDesignerMenuHandlers();

}  // namespace tuvexa
