#pragma once
// What the on-screen view (platform/qt) needs of the toolkit's model, and what
// the model asks of the view. Handler code does not use this header.

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/image/picture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"

namespace tuvexa::ui {

class View {
 public:
  virtual ~View() = default;
  // A window and all its controls were built (after its Created event).
  virtual void WindowCreated(Control window) = 0;
  virtual void WindowDestroyed(Control window) = 0;
  virtual void PropertyChanged(Control c, int index) = 0;
  // Items, columns, rows or the image of a board changed.
  virtual void ContentChanged(Control c) = 0;
  virtual void FocusChanged(Control window) = 0;
  virtual void ActivateWindow(Control window) = 0;
  virtual void TipChanged(Control target) = 0;
  virtual DialogAnswer ShowDialog(const DialogRequest& request) = 0;
  virtual void CursorPosition(int* x, int* y) = 0;
  // The colour at a screen point (GetScreenColourUnderMouse); nothing when
  // it cannot be read.
  virtual std::optional<ScreenColour> ScreenColourAt(int x, int y) = 0;
  // Any thread: posted calls are waiting.
  virtual void Wake() = 0;
  // Window thread: handle window-system events; with wait, block until one
  // comes or timeoutMs passes (< 0: no limit).
  virtual void ProcessNativeEvents(bool wait, int timeoutMs) = 0;
  // The earliest timer due time may have changed.
  virtual void TimersChanged() = 0;
  // The busy cursor comes (shown) or goes over the program's windows.
  virtual void BusyCursorChanged(bool shown) { (void)shown; }
};

// Installs the view (nullptr removes it). The toolkit does not own it.
void SetView(View* view);

// Reading the model for the view.
ControlKind KindOf(Control c);
std::string NameOf(Control c);
Control ParentOf(Control c);  // none for a window
Control WindowOf(Control c);
std::vector<Control> ChildrenOf(Control c);  // in form order
std::vector<std::string> ComboItems(Control combo);
std::vector<std::vector<std::string>> ListViewRows(Control list);
// The decoded picture of a picture property (cached until the property changes).
const Picture& DecodedPicture(Control c, int index);
// The board's image, or nullptr.
const Picture* BoardImage(Control board);
bool IsFrameless(Control window);

// The view calls these from its own event handling.
void RunPostedCalls();
void FireDueTimers();
// Milliseconds until the next timer is due (-1: none, 0: now). The view does
// not schedule timers while the test clock runs.
int64_t MillisecondsToNextTimer();
bool TestClockRunning();
// Depth of running handlers, dialogs and waits (hotkeys act only at 0).
int BusyDepth();

}  // namespace tuvexa::ui
