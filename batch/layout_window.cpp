#include "batch/layout_window.h"

#include "app/windows.h"

namespace tuvexa {

Control OpenLayoutWindow() { return LoadFormWindow(kLayoutWindow); }

void CloseLayoutWindow(const EventArgs& e) { CloseFormWindow(e.window); }

void DragLayoutWindow(const EventArgs& e) { SendControlMessage(e.window, kWmNcLButtonDown, kHtCaption, 0); }

void DragLayoutSheet(const EventArgs& e) { SendControlMessage(e.control, kWmNcLButtonDown, kHtCaption, 0); }

void RegisterLayoutWindowHandlers() {
  RegisterHandler(kLayoutWindow, layout::kCloseButton, Event::Clicked, CloseLayoutWindow);
  for (const char* frame : {layout::kTopBar, layout::kToolStrip, layout::kBottomFrame, layout::kRightFrame}) {
    RegisterHandler(kLayoutWindow, frame, Event::LeftMousePressed, DragLayoutWindow);
  }
  RegisterHandler(kLayoutWindow, layout::kSheet, Event::LeftMousePressed, DragLayoutSheet);
}

}  // namespace tuvexa
