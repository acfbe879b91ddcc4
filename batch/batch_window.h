#pragma once
// The batch window "使用者界面": its settings panel, the output folder, and
// the start, stop, pause and resume of a batch run on its worker thread.
// The import is in batch_import.h, the run itself in batch_job.h.

#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

inline constexpr const char* kBatchErrorTitle = kErrorMessageTitle;
// A start refused because the layout in force has no usable sheet size (it
// is lost when the designer's new design deletes the "config.ini" keeping it).
inline constexpr const char* kLayoutSizeLostMessage = "排版尺寸无效，请重新设置排版！";

// Binds the batch window's handlers (once, at start-up).
void RegisterBatchWindowHandlers();

// Created: the format "照片格式（*.jpg）" and the settings panel's hover tip.
void InitBatchWindow(const EventArgs& e);
// Closing: a run under way is asked to stop, and the window waits for it,
// still handling events, until its worker has returned.
void BatchWindowClosing(const EventArgs& e);
// "图形按钮15".
void CloseBatchWindow(const EventArgs& e);
// A left press on the heading "透明标签1" moves the window.
void DragBatchWindow(const EventArgs& e);
// "图形按钮8" / "图形按钮7".
void ShowSettingsPanel(const EventArgs& e);
void HideSettingsPanel(const EventArgs& e);
// A right press on the panel or its title starts moving the panel with the
// mouse ("时钟1", every 100 milliseconds); the release stops it.
void StartSettingsPanelDrag(const EventArgs& e);
void EndSettingsPanelDrag(const EventArgs& e);
void FollowSettingsPanel(const EventArgs& e);
// "图形按钮5" (pause) and "图形按钮9" (resume) stand at one place and exchange
// each other; pause holds the run before its next row copy, resume lets it go on.
void SwapBatchToggleButtons(const EventArgs& e);
// "图形按钮1": the output folder.
void ChooseSaveFolder(const EventArgs& e);
// "图形按钮10": the layout window, without closing the batch window; a
// second click activates the open one.
void OpenLayoutFromBatchWindow(const EventArgs& e);
// "图形按钮4": refuses without a table, a template or a writable output
// folder, or when the layout in force has no usable sheet size; else takes
// the layout in force and starts the worker. Ignored while a run is under way.
void StartBatchCommand(const EventArgs& e);
// "图形按钮6": asks the run to stop before its next row copy.
void StopBatchCommand(const EventArgs& e);

}  // namespace tuvexa
