#pragma once
// The run directory's working files ("config.ini", "type.ini") are written by
// one window at a time: the designer "开发者界面" or the layout window
// "设置排版", of this program or of another started on the same run
// directory. The window holds the lock file ".design.lock" in the run
// directory while it is open; the kernel drops the lock when the program
// ends, however it ends. Batches write no working file of a design and run
// side by side as before.

#include <string>

#include "platform/ui/toolkit.h"

namespace tuvexa {

inline constexpr const char* kWorkingFilesLockName = ".design.lock";
// Title "错误": another window holds the working files.
inline constexpr const char* kDesignOpenElsewhere =
    "设计已在本程序的另一个窗口（开发者界面或设置排版）中打开，请先关闭那个窗口再试。";

// Opens the window of the form (not modal, no owner) holding the working
// files' lock, and returns it. When another window holds the lock, shows
// kDesignOpenElsewhere and returns none: nothing is opened. A run directory
// where the lock file cannot be made (read-only) does not keep the window
// from opening.
Control OpenWorkingFilesWindow(const std::string& formName);

// Closing of the designer and the layout window: the lock goes with the window.
void ReleaseWorkingFiles(const EventArgs& e);

// Whether a window of this program holds the lock.
bool WorkingFilesHeld();

}  // namespace tuvexa
