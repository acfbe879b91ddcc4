#pragma once
// The window toolkit: windows built from forms, controls found by (window,
// name), properties by index, handlers bound to (window, control, event), the
// message loop, timers, focus, hotkeys and the calls other threads make to the
// window thread.
//
// The model here is the truth: every property reads back what was last
// written; a hidden control can hold the keyboard focus and receives keys;
// writing an edit box's text raises TextChanged; setting a combo box's current
// item, a colour picker's colour or a scroll bar's position from code raises
// nothing. Everything here runs on the window thread (the thread that started
// the toolkit); other threads use PostToWindowThread and InvokeOnWindowThread.
//
// The on-screen view (platform/qt) shows the model and turns real input into
// the Input* calls below; tests make the same calls without a display.

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/ui/kinds.h"
#include "platform/ui/value.h"

namespace tuvexa {

// A window or a control. Stays valid to hold after its window has closed:
// operations on a closed control do nothing and read empty values.
struct Control {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Control a, Control b) { return a.id == b.id; }
};

// ---- Starting and stopping ------------------------------------------------

// Starts the toolkit with real windows (Qt) on the calling thread, which
// becomes the window thread. Defined by platform/qt.
void StartWindowToolkit();
// Starts the toolkit without any display (tests): the calling thread becomes
// the window thread, the clock is the test clock, and dialogs must be answered
// by a responder. Closes what an earlier start left open.
void StartModelToolkit();
bool ToolkitStarted();
bool OnWindowThread();

// Registers a form description (also used by tests for small forms of their
// own). The embedded forms/*.form files are registered at start.
void RegisterForm(const std::string& text);

// ---- Windows ---------------------------------------------------------------

// Builds the window of the form named `formName` with all its controls (the
// form's texts raise no TextChanged: Created is the window's first event), raises
// its Created event, shows it and makes it the active window (FirstActivated
// follows from the message loop). Not modal, no owner. A form that does not
// exist or does not parse is a programming fault: it throws std::runtime_error.
Control LoadFormWindow(const std::string& formName);
// Raises Closing, then destroys the window and its controls.
void CloseFormWindow(Control window);
// The most recently loaded open window of that form, or none.
Control FindWindow(const std::string& formName);
// A control of an open window by its name (the window itself for its own name).
Control FindControl(Control window, const std::string& name);
Control FindControl(const std::string& formName, const std::string& name);
// The control's name in its form (the form name for a window).
std::string ControlName(Control c);
// The container a control lies in (its window for a top-level control); none
// for a window.
Control ParentControl(Control c);
std::vector<Control> OpenWindows();
Control ActiveWindow();
// Makes an open window the active window and brings it to the front (a
// window activated for the first time raises FirstActivated).
void ActivateWindow(Control window);
bool IsOpen(Control c);

// ---- Properties --------------------------------------------------------------

PropertyValue ReadControlProperty(Control c, int index);
void WriteControlProperty(Control c, int index, const PropertyValue& value);

// Typed helpers over the indices.
int Left(Control c);
int Top(Control c);
int Width(Control c);
int Height(Control c);
void SetLeft(Control c, int v);
void SetTop(Control c, int v);
void SetWidth(Control c, int v);
void SetHeight(Control c, int v);
bool Visible(Control c);
void SetVisible(Control c, bool v);
bool Enabled(Control c);  // menu items use their index 2
void SetEnabled(Control c, bool v);
// The text property of the control's kind (edit box, labels, check box,
// window title, menu caption, combo box shown text).
std::string Text(Control c);
void SetText(Control c, const std::string& text);
Bytes PictureBytes(Control c, int index);
int TimerPeriod(Control c);
void SetTimerPeriod(Control c, int milliseconds);

// ---- Events and handlers -----------------------------------------------------

struct EventArgs {
  Event event = Event::Created;
  Control control;  // the control (or window) that raised it
  Control window;
  int x = 0, y = 0;       // mouse events: in the control's pixels
  int modifiers = 0;      // kModCtrl | kModShift | kModAlt
  int key = 0;            // KeyPressed: virtual-key code
  int64_t value1 = 0;     // Feedback
  int64_t value2 = 0;
};
using Handler = std::function<void(const EventArgs&)>;

// Binds a handler to (window form name, control name, event); an empty control
// name, or the window's own name, means the window. A later binding replaces
// an earlier one. Bindings outlive windows: a window loaded again gets them.
void RegisterHandler(const std::string& formName, const std::string& controlName, Event event,
                     Handler handler);
void ClearHandlers();
// Raises an event on a control as the user would have (runs its handler, if any).
void RaiseEvent(Control c, Event event, EventArgs args = {});

// ---- Focus, messages, tips, menus ---------------------------------------------

// Gives the control the keyboard focus of its window: LostFocus on the one
// that had it, then GotFocus. A hidden control can hold it.
void FocusControl(Control c);
Control FocusedControl(Control window);
// WM_NCLBUTTONDOWN (161) with HTCAPTION (2) makes the window, or the control
// inside its parent, follow the mouse until the left button is released.
// Other messages are ignored. Returns 0.
int64_t SendControlMessage(Control c, int message, int64_t wparam, int64_t lparam);
// Raises Feedback on a label with the two values.
void SendFeedback(Control label, int64_t value1, int64_t value2);
void BalloonAddTip(Control balloon, Control target, const std::string& text, int icon = 0,
                   int left = 0, int top = 0, int width = 0, int height = 0);
std::string BalloonTipText(Control target);
// Shows the items of a menu as a pop-up with its top left at the screen point;
// the chosen item (if any, and enabled) raises Selected before this returns.
void PopupMenu(Control window, Control menu, int screenX, int screenY);
std::vector<Control> MenuItems(Control menu);
std::string MenuShortcutText(Control item);
// The native handle: here the control's id.
int64_t GetWindowHandle(Control c);
Control ControlFromHandle(int64_t handle);

// ---- Combo boxes and the report-view list -------------------------------------

int ComboAddItem(Control combo, const std::string& text);
int ComboItemCount(Control combo);
void ComboDeleteItem(Control combo, int index);
void ComboClear(Control combo);
std::string ComboItemText(Control combo, int index);

int ListViewInsertColumn(Control list, const std::string& title, int width);
int ListViewInsertItem(Control list, const std::string& firstText = "");
void ListViewSetItemText(Control list, int item, int column, const std::string& text);
std::string ListViewGetItemText(Control list, int item, int column);
int ListViewColumnCount(Control list);
std::string ListViewColumnTitle(Control list, int column);
int ListViewColumnWidth(Control list, int column);
int ListViewItemCount(Control list);
void ListViewDeleteAllItems(Control list);
// Columns and items go.
void ListViewClear(Control list);

// ---- Drawing boards -------------------------------------------------------

// The canvas of a drawing board: draw on it directly; the board shows it.
// Its width, height, colours and font are the board's properties. Must only
// be used on the window thread, and not kept past the board's window.
Canvas& BoardCanvas(Control board);

// ---- Hotkeys ---------------------------------------------------------------

// Binds Ctrl/Alt + key (kModCtrl, kModAlt; key: the upper-case letter's code)
// to the window. While that window is the active window, a press (not an
// auto-repeat) reaches the target control as Feedback(id, 0), unless a dialog,
// a wait or an event handler is running. Never system-wide. Returns the id, or
// 0 when the combination is taken or the arguments are not a window and a control.
int RegisterGlobalHotKey(Control window, Control target, int modifiers, int key);
int RegisterGlobalHotKey(int64_t windowHandle, int64_t targetHandle, int modifiers, int key);

// ---- The message loop and threads ---------------------------------------------

// Runs until no window is left open, then runs the exit hooks. Returns 0.
int RunMessageLoop();
// Handles everything pending (posted calls, due timers, window-system input),
// then returns.
void ProcessPendingEvents();
// Waits `milliseconds` while still handling events (window thread); on any
// other thread it only waits.
void PauseProcessingEvents(int milliseconds);
// Handles events until done() is true (checked after each batch) or the time
// is up (timeoutMs < 0: no limit). Returns done().
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = -1);

// Runs fn on the window thread later; any thread.
void PostToWindowThread(std::function<void()> fn);
// Runs fn on the window thread and waits for its result; on the window thread
// it runs at once. Served also while the window thread is in a dialog or a
// pause. When the toolkit stops before serving it, returns a default value.
template <typename F>
auto InvokeOnWindowThread(F fn) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  if (OnWindowThread()) return fn();
  auto task = std::make_shared<std::packaged_task<R()>>(std::move(fn));
  std::future<R> result = task->get_future();
  PostToWindowThread([task] { (*task)(); });
  try {
    return result.get();
  } catch (const std::future_error&) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
}

// Asks the program to end as closing all its windows would end it; any thread
// (the answer to SIGTERM and its like). Once no handler is running, the
// message loop closes every window through CloseFormWindow (each raising
// Closing), windows opened later too, then returns and runs the exit hooks.
// While a message box or dialog is up, which only the user could answer, the
// windows are closed and the exit hooks run there and then, and the process
// exits with status 0 without returning to the handler that asked.
void RequestProgramEnd();
// True once the window thread has taken such a request.
bool ProgramEndRequested();

// Hooks run once, in order, when the message loop ends because the last window
// closed (or at process exit, whichever comes first).
void RegisterExitHook(std::function<void()> hook);
void RunExitHooks();

// ---- Timers and the clock ----------------------------------------------------

// Milliseconds on the toolkit's clock (steady; the test clock in tests).
int64_t ClockMilliseconds();
// Test clock: time passes while the loop runs; every timer due on the way
// ticks once per period, in time order.
void AdvanceTestClock(int milliseconds);
// Test clock: time passes while the window thread is busy; nothing runs now,
// and a late timer ticks only once when events are next handled.
void AdvanceTestClockWhileBusy(int milliseconds);

// ---- Mouse and screen -----------------------------------------------------------

int GetMouseX();
int GetMouseY();
struct ScreenColour {
  int red = 0, green = 0, blue = 0;
  bool operator==(const ScreenColour&) const = default;
};
// The colour of the pixel under the mouse cursor: over one of the program's
// own windows, what the program draws there; elsewhere what the screen
// shows. Nothing when it cannot be read (no display, a desktop that does not
// let a program read its screen, a point off every screen).
std::optional<ScreenColour> GetScreenColourUnderMouse();
// Tests: fix the cursor position and the colour under it, or make the colour
// unreadable.
void SetTestCursorPosition(int x, int y);
void SetTestScreenColour(int red, int green, int blue);
void SetTestScreenUnreadable();

// ---- The busy cursor -------------------------------------------------------------

// While a BusyCursor lives (long work on the window thread: a page opened or
// replaced, a template saved, a large QR code made), the pointer shows the
// busy cursor over the program's windows. It returns when the last guard
// ends, whether the work returned or threw. A dialog or message box shown
// meanwhile has the ordinary pointer while it is up. A guard made before the
// toolkit started or off the window thread does nothing.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  uint64_t generation_ = 0;  // of the toolkit's start it belongs to; 0: none
};
// True while the busy cursor shows.
bool BusyCursorShown();

// ---- Input: what the user did (the view and tests call these) ----------------------

// A mouse event on a control at (x, y) of its pixels. A left press gives the
// focus to controls that take it (edit boxes, boards, combo and check boxes,
// colour pickers); a left release on the pressed control clicks a picture
// button, a check box (after toggling it) or a colour picker (which opens the
// colour dialog). Hidden or disabled controls ignore input.
void InputMouse(Control c, Event event, int x, int y, int modifiers = 0);
// Left press and release in the middle of the control.
void InputClick(Control c);
// A key pressed while `window` has the keyboard. Returns true when a hotkey
// took it (the focused control then sees nothing).
bool InputKey(Control window, int key, int modifiers = 0, bool autoRepeat = false);
// Typed text or an input-method commit: appended to the focused edit box.
void InputText(Control window, const std::string& text);
// Backspace in the focused edit box: its last character goes.
void InputBackspace(Control window);
// The user changed a shown edit box's text in place.
void InputEditText(Control edit, const std::string& text);
void InputSelectComboItem(Control combo, int index);
void InputScroll(Control bar, int position);
void InputCloseWindow(Control window);
void InputWindowActivated(Control window, bool active);
// The window system moved or resized a window.
void InputWindowGeometry(Control window, int left, int top, int width, int height);
// While a control follows the mouse (SendControlMessage 161): the cursor moved
// to a screen point, or the button was released.
bool IsDragging();
Control DraggedControl();
void InputDragMove(int screenX, int screenY);
void InputDragEnd();

}  // namespace tuvexa
