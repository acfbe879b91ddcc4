/*
 * Opens the designer window and binds its close and drag handlers. Both drags report a left press
 * to the system as a press on a caption, so the window or the canvas moves with the mouse until
 * the button is released.
 */
#include "designer/designer_window.h"

#include "app/windows.h"
#include "app/working_files.h"

namespace tuvexa {

Control OpenDesignerWindow() { return LoadFormWindow(kDesignerWindow); }

void CloseDesigner(const EventArgs& e) { CloseFormWindow(e.window); }

// Sent as a non-client press on the caption, so the system drags e.window itself.
void DragDesignerWindow(const EventArgs& e) { SendControlMessage(e.window, kWmNcLButtonDown, kHtCaption, 0); }

void DragDesignCanvas(const EventArgs& e) { SendControlMessage(e.control, kWmNcLButtonDown, kHtCaption, 0); }

void RegisterDesignerWindowHandlers() {
  RegisterHandler(kDesignerWindow, "", Event::Closing, ReleaseWorkingFiles);
  RegisterHandler(kDesignerWindow, designer::kCloseButton, Event::Clicked, CloseDesigner);
  for (const char* frame :
       {designer::kTopBar, designer::kToolBar, designer::kBottomFrame, designer::kRightFrame}) {
    RegisterHandler(kDesignerWindow, frame, Event::LeftMousePressed, DragDesignerWindow);
  }
  RegisterHandler(kDesignerWindow, designer::kPageCanvas, Event::LeftMousePressed, DragDesignCanvas);
}

}  // namespace tuvexa
