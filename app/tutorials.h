#pragma once
// The tutorials window "使用教程界面": opens one of the two tutorial web
// addresses in the browser, or goes back to the launcher.

#include "platform/ui/toolkit.h"

namespace tuvexa {

void RegisterTutorialsHandlers();

// "图形按钮1" and "图形按钮3": open DeveloperTutorialAddress or
// UserTutorialAddress; the window stays open. An address that is not an http
// or https address, or a browser that cannot be started, is reported.
void OpenDeveloperTutorial(const EventArgs& e);
void OpenUserTutorial(const EventArgs& e);
// "图形按钮5": loads a new launcher, then closes the tutorials window.
void ReturnToLauncher(const EventArgs& e);

}  // namespace tuvexa
