/*
 * Wires the launcher's buttons and presses. Each opening button plays the click, opens its window
 * and closes the launcher, and two left-press bindings drag the frameless window.
 */
#include "app/launcher.h"

#include "app/click_sound.h"
#include "app/windows.h"
#include "app/working_files.h"

namespace tuvexa {

namespace {

// The target window is loaded before the launcher is closed.
void OpenFromLauncher(const EventArgs& e, const char* window) {
  PlayClickSound();
  LoadFormWindow(window);
  CloseFormWindow(e.window);
}

}  // namespace

// Unlike the other openers, the designer goes through OpenWorkingFilesWindow, and the launcher
// closes only when that call returns true.
void OpenDesignerFromLauncher(const EventArgs& e) {
  PlayClickSound();
  // Refused while another window holds the design: the launcher stays, so
  // the user can close that window and try again, or pick another.
  if (!OpenWorkingFilesWindow(kDesignerWindow)) return;
  CloseFormWindow(e.window);
}

void OpenBatchWindowFromLauncher(const EventArgs& e) { OpenFromLauncher(e, kBatchWindow); }
void OpenTutorialsFromLauncher(const EventArgs& e) { OpenFromLauncher(e, kTutorialsWindow); }
void CloseLauncher(const EventArgs& e) { CloseFormWindow(e.window); }

// Sends the window kWmNcLButtonDown with kHtCaption, a press on its caption, so the system drags
// the window with the mouse.
void DragFramelessWindow(const EventArgs& e) { SendControlMessage(e.window, kWmNcLButtonDown, kHtCaption, 0); }

void RegisterLauncherHandlers() {
  RegisterHandler(kLauncherWindow, "图形按钮1", Event::Clicked, OpenDesignerFromLauncher);
  RegisterHandler(kLauncherWindow, "图形按钮2", Event::Clicked, OpenBatchWindowFromLauncher);
  RegisterHandler(kLauncherWindow, "图形按钮4", Event::Clicked, OpenTutorialsFromLauncher);
  RegisterHandler(kLauncherWindow, "图形按钮5", Event::Clicked, CloseLauncher);
  RegisterHandler(kLauncherWindow, "", Event::LeftMousePressed, DragFramelessWindow);
  RegisterHandler(kLauncherWindow, "透明标签5", Event::LeftMousePressed, DragFramelessWindow);
}

}  // namespace tuvexa
