/*
 * Binds the tutorials window's handlers: two buttons open a tutorial address from the globals, one
 * returns to the launcher, and left presses drag the window.
 */
#include "app/tutorials.h"

#include "app/globals.h"
#include "app/launcher.h"
#include "app/windows.h"
#include "platform/sys/url.h"
#include "platform/ui/dialogs.h"

namespace tuvexa {

namespace {

void OpenTutorial(const std::string& address) {
  if (!OpenWebAddress(address)) {
    ShowErrorBox("无法打开教程地址：" + address);
  }
}

}  // namespace

void OpenDeveloperTutorial(const EventArgs&) { OpenTutorial(Globals().DeveloperTutorialAddress); }
void OpenUserTutorial(const EventArgs&) { OpenTutorial(Globals().UserTutorialAddress); }

void ReturnToLauncher(const EventArgs& e) {
  // The launcher is loaded before this window closes, so a window stays open and the message loop
  // does not end.
  LoadFormWindow(kLauncherWindow);
  CloseFormWindow(e.window);
}

void RegisterTutorialsHandlers() {
  RegisterHandler(kTutorialsWindow, "图形按钮1", Event::Clicked, OpenDeveloperTutorial);
  RegisterHandler(kTutorialsWindow, "图形按钮3", Event::Clicked, OpenUserTutorial);
  RegisterHandler(kTutorialsWindow, "图形按钮5", Event::Clicked, ReturnToLauncher);
  // An empty control name binds the window's own background.
  RegisterHandler(kTutorialsWindow, "", Event::LeftMousePressed, DragFramelessWindow);
  RegisterHandler(kTutorialsWindow, "透明标签5", Event::LeftMousePressed, DragFramelessWindow);
}

}  // namespace tuvexa
