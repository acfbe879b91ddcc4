/*
 * Wires the designer window's start, its two pop-up menus and its hotkeys to the template
 * commands. RegisterDesignerMenuHandlers binds every handler. On Created, InitDesignerWindow sets
 * the hover hints, layer counters and rulers. On FirstActivated, StartDesignerSession registers
 * the hotkeys and keeps each id in Globals().DesignerHotkeyIds at its kDesignerHotkeys index.
 * DispatchDesignerHotkey maps a Feedback id back to that index and runs the entry's command, menu
 * or tool. Menu items reach the same command functions through kMenuCommands, so a hotkey and its
 * menu item share one function.
 */
#include "designer/designer_menus.h"

#include <string>

#include "app/globals.h"
#include "app/windows.h"
#include "designer/designer_tools.h"
#include "designer/designer_window.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "template/working_template.h"

namespace tuvexa {

namespace d = designer;

// Each entry sets exactly one of menuItem, popupMenu and toolButton, and DispatchDesignerHotkey
// tests them in that order: popupMenu, then toolButton, then menuItem. Every menuItem named here
// is also in kMenuCommands, because the dispatcher calls CommandOf's result without a null check.
const std::array<DesignerHotkey, 14> kDesignerHotkeys = {{
    {kModAlt, 'F', nullptr, d::kFileMenu},
    {kModCtrl, 'O', d::kOpenTemplateItem, nullptr},
    {kModCtrl, 'N', d::kNewPictureItem, nullptr},
    {kModCtrl, 'M', d::kNewLayerItem, nullptr},
    {kModCtrl, 'S', d::kSaveTemplateItem, nullptr},
    {kModAlt, 'E', nullptr, d::kEditMenu},
    {kModCtrl, 'H', d::kReplaceFrontPageItem, nullptr},
    {kModCtrl, 'W', d::kInsertBackPageItem, nullptr},
    {kModCtrl, 'Q', d::kDeleteBackPageItem, nullptr},
    {kModCtrl, 'Z', d::kDesignFrontPageItem, nullptr},
    {kModCtrl, 'X', d::kDesignBackPageItem, nullptr},
    {kModAlt, 'T', nullptr, nullptr, d::kTextTool},
    {kModAlt, 'P', nullptr, nullptr, d::kPictureTool},
    {kModAlt, 'M', nullptr, nullptr, d::kQrTool},
}};

namespace {

// Asked at the first activation when the working template file already exists.
constexpr const char* kResumeQuestion = "是否继续编辑上次设计？";

struct MenuCommand {
  const char* item;
  void (*command)();
};
// One list serves both the Selected handlers and the hotkey dispatch, so a menu item and its
// hotkey always run the same function.
constexpr MenuCommand kMenuCommands[] = {
    {d::kNewPictureItem, NewPictureCommand},
    {d::kNewLayerItem, NewLayerCommand},
    {d::kOpenTemplateItem, OpenTemplateCommand},
    {d::kSaveTemplateItem, SaveTemplateCommand},
    {d::kReplaceFrontPageItem, ReplaceFrontPageCommand},
    {d::kInsertBackPageItem, InsertBackPageCommand},
    {d::kDeleteBackPageItem, DeleteBackPageCommand},
    {d::kDesignFrontPageItem, DesignFrontPageCommand},
    {d::kDesignBackPageItem, DesignBackPageCommand},
};

// A linear search that compares text, not pointers, because string_view == const char* compares
// contents; an unknown item gives nullptr.
void (*CommandOf(std::string_view item))() {
  for (const MenuCommand& m : kMenuCommands) {
    if (item == m.item) return m.command;
  }
  return nullptr;
}

struct HoverHint {
  const char* control;
  const char* text;
};
// Covers the three tool buttons with hotkeys and the input boxes' key help.
constexpr HoverHint kHoverHints[] = {
    {d::kTextTool, "横排文字工具（Alt+T）"},
    {d::kPictureTool, "图片工具（Alt+P）"},
    {d::kQrTool, "二维码工具（Alt+M）"},
    {d::kTextInputBox, "F1键开关跟随鼠标移动，F2呼出透明框，F3切换显示隐藏，回车键输入文字"},
    {d::kTextPreview, "F1键开关跟随鼠标移动，F2呼出输入框，F3切换显示隐藏,回车键输入文字"},
    {d::kPictureInputBox, "F1键开关跟随鼠标移动，F2定点画出输出位置，F3切换显示隐藏，回车键插入图片"},
    {d::kQrInputBox, "F1键开关跟随鼠标移动，F2定点画出输出位置，F3切换显示隐藏，回车键插入二维码"},
    {d::kShapeInputBox, "F1键开关跟随鼠标移动，F2定点画出输出位置，F3切换显示隐藏，回车键插入形状"},
};

}  // namespace

void InitDesignerWindow(const EventArgs& e) {
  const Control window = e.window;
  const Control balloon = FindControl(window, d::kBalloon);
  for (const HoverHint& hint : kHoverHints) {
    const Control target = FindControl(window, hint.control);
    // The tip spans the whole control, from its origin to its own width and height.
    BalloonAddTip(balloon, target, hint.text, 0, 0, 0, Width(target), Height(target));
  }
  LoadLayerCounters();
  DrawPageRulers(window);
}

void StartDesignerSession(const EventArgs& e) {
  const Control window = e.window;
  auto C = [&](const char* name) { return FindControl(window, name); };
  SetTextPaneFont(window, kDefaultTextPaneFontName, kDefaultTextPaneFontSize);

  ProgramGlobals& g = Globals();
  const Control label = C(d::kHotkeyLabel);
  // Slot i must hold hotkey i's id, because dispatch finds the entry by this index.
  for (size_t i = 0; i < kDesignerHotkeys.size(); ++i) {
    g.DesignerHotkeyIds[i] =
        RegisterGlobalHotKey(window, label, kDesignerHotkeys[i].modifiers, kDesignerHotkeys[i].key);
  }

  const std::string file = WorkingTemplatePath();
  if (FileExists(file)) {
    bool resume = ShowMessageBox(kResumeQuestion, kMessageYesNo) == kAnswerYes;
    // The file is deleted only when the answer is No; if deleting fails, the code falls back to
    // resuming.
    if (!resume && !RemoveFile(file)) {
      // The last design stays: the screen shows what the file holds, so that
      // nothing unseen is saved with the next template.
      ShowErrorBox("无法删除上次设计的工作模板「" + file + "」，将继续编辑上次设计。");
      resume = true;
    }
    if (resume) {
      // Resuming redraws the front page and enables the page menu items that need a design.
      DrawFrontPageDesign();
      SetEnabled(C(d::kInsertBackPageItem), true);
      SetEnabled(C(d::kReplaceFrontPageItem), true);
      // "删除后页" is usable whenever the design has a back page.
      if (!ReadIniValue(file, kBackPageSection, kPicturePathKey).empty()) {
        SetEnabled(C(d::kDeleteBackPageItem), true);
      }
    } else {
      // Starting afresh zeroes these layer counters and allows inserting a back page.
      g.PictureLayerCount = 0;
      g.QrLayerCount = 0;
      g.ShapeLayerCount = 0;
      SetEnabled(C(d::kInsertBackPageItem), true);
    }
  }
  // Runs whether or not the file existed. A design without a front-page picture path in the config
  // section is a blank canvas, so its size edits are enabled.
  if (ReadIniValue(file, kConfigSection, kPicturePathKey).empty()) {
    SetEnabled(C(d::kCanvasWidthEdit), true);
    SetEnabled(C(d::kCanvasHeightEdit), true);
  }
  FocusControl(label);
  // Selects the first entry of the text layer list.
  WriteControlProperty(C(d::kTextLayerList), prop::kComboCurrent, 0);
}

void DispatchDesignerHotkey(const EventArgs& e) {
  // A value1 of zero matches no hotkey, and no hotkey acts while a template command runs.
  if (e.value1 == 0 || TemplateCommandRunning()) return;
  const ProgramGlobals& g = Globals();
  for (size_t i = 0; i < kDesignerHotkeys.size(); ++i) {
    // Only the first entry with this id runs, and the function returns after it.
    if (g.DesignerHotkeyIds[i] != e.value1) continue;
    const DesignerHotkey& hotkey = kDesignerHotkeys[i];
    if (hotkey.popupMenu) {
      PopupDesignerMenu(e.window, hotkey.popupMenu);
    } else if (hotkey.toolButton) {
      // As a click on the button: nothing while it is disabled.
      const DesignerTool* tool = LayerToolByButton(hotkey.toolButton);
      if (tool && Enabled(FindControl(e.window, hotkey.toolButton))) SelectLayerTool(e.window, *tool);
    } else if (Enabled(FindControl(e.window, hotkey.menuItem))) {
      CommandOf(hotkey.menuItem)();
    }
    return;
  }
}

void PopupDesignerMenu(Control window, std::string_view menu) {
  if (TemplateCommandRunning()) return;
  const Control button = FindControl(window, menu == d::kFileMenu ? d::kFileMenuButton : d::kEditMenuButton);
  const Control menuControl = FindControl(window, std::string(menu));
  if (!button || !menuControl) return;
  // For example, a window at (100, 50) and a button at (10, 5) of height 24 put the menu at (110,
  // 77).
  PopupMenu(window, menuControl, Left(window) + Left(button), Top(window) + Top(button) + Height(button) - 2);
}

void PopupMenuUnderButton(const EventArgs& e) {
  // The clicked button's name picks the menu; any button other than the file button gets the edit
  // menu.
  PopupDesignerMenu(e.window, ControlName(e.control) == d::kFileMenuButton ? d::kFileMenu : d::kEditMenu);
}

void RegisterDesignerMenuHandlers() {
  RegisterHandler(kDesignerWindow, "", Event::Created, InitDesignerWindow);
  RegisterHandler(kDesignerWindow, "", Event::FirstActivated, StartDesignerSession);
  RegisterHandler(kDesignerWindow, d::kHotkeyLabel, Event::Feedback, DispatchDesignerHotkey);
  RegisterHandler(kDesignerWindow, d::kFileMenuButton, Event::Clicked, PopupMenuUnderButton);
  RegisterHandler(kDesignerWindow, d::kEditMenuButton, Event::Clicked, PopupMenuUnderButton);
  // Each lambda captures its function pointer by value, so the binding does not refer back into
  // the table.
  for (const MenuCommand& m : kMenuCommands) {
    RegisterHandler(kDesignerWindow, m.item, Event::Selected,
                    [command = m.command](const EventArgs&) { command(); });
  }
}

}  // namespace tuvexa
