#pragma once
// The launcher "Tuvexa": the first window, from which the user opens the
// designer, the batch window or the tutorials window.

#include "platform/ui/toolkit.h"

namespace tuvexa {

// Binds the launcher's handlers (once, at start-up).
void RegisterLauncherHandlers();

// "图形按钮1", "图形按钮2", "图形按钮4": play ClickSound, open the window
// without owner, close the launcher. The designer is opened only when no
// other window holds the design (app/working_files.h); when refused, the
// launcher stays open.
void OpenDesignerFromLauncher(const EventArgs& e);
void OpenBatchWindowFromLauncher(const EventArgs& e);
void OpenTutorialsFromLauncher(const EventArgs& e);
// "图形按钮5": closes the launcher (no sound).
void CloseLauncher(const EventArgs& e);
// A left press on the launcher's background or heading moves the window.
void DragFramelessWindow(const EventArgs& e);

}  // namespace tuvexa
