#pragma once
// The designer window "开发者界面" (forms/designer.form): opening it, and the
// handlers that close and drag it. Its control and picture names are in
// app/designer_names.h. The tools, panes, menus and hotkeys bind their own
// handlers.

#include "app/designer_names.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

// Loads the designer window (not modal, no owner) and returns it.
Control OpenDesignerWindow();

// Binds the handlers below (once, at start-up).
void RegisterDesignerWindowHandlers();

// "图形按钮20": closes the window at once; nothing is asked, saved or removed.
void CloseDesigner(const EventArgs& e);
// Left press on "图片框4", "图片框6", "图片框7" or "图片框8": the window follows
// the mouse until the button is released.
void DragDesignerWindow(const EventArgs& e);
// Left press on the page canvas "画板1": the canvas follows the mouse inside
// the viewport; nothing else is adjusted.
void DragDesignCanvas(const EventArgs& e);

}  // namespace tuvexa
