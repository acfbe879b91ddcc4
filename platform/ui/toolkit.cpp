/*
 * Keeps a model of every window and control on the window thread: each is a ControlRec in one
 * process-wide State, found by the numeric id that a Control carries. LoadFormWindow builds the
 * records from forms parsed at start or given to RegisterForm, and GetProperty and SetProperty
 * apply each kind's rules and tell an optional View of changes. Input from the view or from tests
 * arrives through the Input functions under an EntryPoint and raises handlers bound by form name,
 * control name and event. The message loop runs posted calls, due timers and board flushes until
 * no window is open; with the test clock, time moves only when a test advances it.
 */
#include "platform/ui/toolkit.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "platform/sys/embedded.h"
#include "platform/ui/board.h"
#include "platform/ui/dialogs.h"
#include "platform/image/image.h"
#include "platform/ui/form.h"
#include "platform/ui/internal.h"
#include "platform/ui/view.h"

namespace tuvexa {

namespace ui {

namespace {

// A report-view column: its title and width, from the form's "column" key (width 80 when omitted)
// or from ListViewInsertColumn.
struct ListColumn {
  std::string title;
  int width = 0;
};

// Everything the toolkit keeps for one window or control. A window's `window` is its own id and
// its parent is 0. Any other control points to its window and to its parent, which is the window
// unless a "parent" entry names an earlier control, and the parent lists it in children in form
// order. props holds property values by index.
struct ControlRec {
  uint64_t id = 0;
  std::string name;
  ControlKind kind = ControlKind::Unit;
  // True for a Menu whose parent is a Menu. For such an item, SetProperty keeps indices 2 and 6
  // equal to each other.
  bool menuItem = false;
  // The number given by the form's "id" key.
  int formId = 0;
  uint64_t window = 0;
  uint64_t parent = 0;
  std::vector<uint64_t> children;
  std::map<int, PropertyValue> props;
  std::vector<std::string> items;  // combo box
  std::vector<ListColumn> columns;  // report view
  std::vector<std::vector<std::string>> rows;
  std::shared_ptr<Canvas> canvas;  // drawing board
  // The board's background picture decoded from its picture property (the
  // canvas's BackgroundGeneration then); another one set since does not count.
  std::optional<uint64_t> pictureGeneration;
  int64_t nextTick = -1;           // timer: clock time of the next tick, -1 stopped
  // True while its TimerTick handler runs, so FireDueTimers and MillisecondsToNextTimer skip it
  // and a tick never starts inside its own handler.
  bool ticking = false;
  bool pressed = false;  // a left press on it awaits its release
  // Balloon tip text set by BalloonAddTip.
  std::string tip;
  // The form's "shortcut" text, returned by MenuShortcutText.
  std::string shortcut;
  // Windows only.
  std::string formName;
  bool frameless = false;
  // Id of the focused control. 0, or the window's own id, means no control has focus, and key
  // presses then go to the window.
  uint64_t focus = 0;
  // Lets FirstActivated be raised only once per window.
  bool everActivated = false;
  // Set by CloseFormWindow before the Closing handler runs. A second close from inside that
  // handler, or a later activation, then does nothing.
  bool closing = false;
  bool building = false;  // its form is being applied: its controls raise nothing yet
  // Control name to id within this window, filled in form order. Used to resolve "parent" entries
  // and by FindControl.
  std::unordered_map<std::string, uint64_t> byName;
};

// A combination registered by RegisterGlobalHotKey. Each modifiers-and-key pair is held at most
// once across all windows. When pressed in its window, it sends Feedback to target with its id as
// value1.
struct HotKey {
  int id;
  uint64_t window;
  uint64_t target;
  int modifiers;
  int key;
};

// A window move started by SendControlMessage. The control's place is its starting place plus how
// far the pointer has moved. For example, starting at screen (100, 100) with left 50, the pointer
// at (130, 90) gives left 80 and top startTop - 10.
struct Drag {
  uint64_t control = 0;
  int startX = 0, startY = 0;
  int startLeft = 0, startTop = 0;
};

// The toolkit's whole state, reset by StartToolkit. tasks is the one part guarded by a lock:
// taskMutex lets PostToWindowThread add calls from any thread.
struct State {
  bool started = false;
  std::thread::id windowThread;
  View* view = nullptr;

  std::unordered_map<uint64_t, std::unique_ptr<ControlRec>> controls;
  std::vector<uint64_t> windows;  // open, in load order
  // Only ever incremented, even across starts, so an id left over from an earlier start or a
  // closed window never names a new control. 0 stays free to mean none.
  uint64_t nextId = 1;
  // 0 when no window is active.
  uint64_t activeWindow = 0;

  // Forms by window name; a form registered later under the same name replaces the earlier one.
  std::map<std::string, FormDescription> forms;
  // Keyed by form name, control name (empty for the window's own events) and event.
  std::map<std::tuple<std::string, std::string, Event>, Handler> handlers;

  std::mutex taskMutex;
  std::condition_variable taskCv;
  std::deque<std::function<void()>> tasks;

  // With the test clock, Now returns testNow, which only AdvanceTestClock and
  // AdvanceTestClockWhileBusy move; it starts at 0 on each start.
  bool testClock = false;
  int64_t testNow = 0;

  std::vector<HotKey> hotkeys;
  // Starts at 1, so a returned 0 can mean the hotkey was refused.
  int nextHotkeyId = 1;
  Drag drag;
  int depth = 0;       // handlers running, one inside another
  int entryDepth = -1;  // the depth at which input or a timer tick reached the toolkit

  DialogResponder responder;
  // Once SetTestCursorPosition sets a point, GetMouseX and GetMouseY return it instead of asking
  // the view.
  bool haveTestCursor = false;
  int testCursorX = 0, testCursorY = 0;
  // Once set, testColour is the answer to GetScreenColourUnderMouse; a nullopt value there means
  // the screen cannot be read.
  bool haveTestColour = false;
  std::optional<ScreenColour> testColour;

  std::vector<std::function<void()>> exitHooks;
  // Makes the hooks run at most once per start, whether from the end of the message loop, from
  // RequestProgramEnd or from std::atexit.
  bool exitHooksRan = false;
  bool endRequested = false;  // the program is to end as if its windows were closed

  // Boards whose canvas may have been drawn on. FlushBoards tells the view of each one once, after
  // a handler or posted call ends.
  std::set<uint64_t> touchedBoards;
  // Decoded pictures by control id and property index. SetProperty drops the entry it writes, and
  // DestroyRec drops all of a control's entries.
  std::map<std::pair<uint64_t, int>, Picture> decoded;
  // "form/control" pairs that FindControl has already reported, so each missing name is printed
  // once.
  std::set<std::string> warnedNames;

  // The busy cursor: the guards alive, the dialogs up (which hide it), and
  // whether it shows. `generation` counts the toolkit's starts.
  uint64_t generation = 0;
  int busyGuards = 0;
  int dialogsUp = 0;
  bool busyShown = false;
};

// The state is never destroyed, so the exit hooks run through std::atexit can still reach it.
State& S() {
  static State* state = new State;  // lives to the end of the process
  return *state;
}

// Aborts rather than throws: a call before the start or from another thread is a fault in the
// calling program, not something a handler could recover from.
void CheckThread(const char* operation) {
  State& s = S();
  if (!s.started) {
    std::fprintf(stderr, "tuvexa window toolkit: %s called before the toolkit was started\n", operation);
    std::abort();
  }
  if (std::this_thread::get_id() != s.windowThread) {
    std::fprintf(stderr, "tuvexa window toolkit: %s called off the window thread\n", operation);
    std::abort();
  }
}

// Id 0, or an id no longer in the map because its window closed, gives nullptr. That is why
// callers look a Control up again after anything that could have run a handler.
ControlRec* Rec(Control c) {
  if (!c.id) return nullptr;
  State& s = S();
  auto it = s.controls.find(c.id);
  return it == s.controls.end() ? nullptr : it->second.get();
}

ControlRec* RecId(uint64_t id) { return Rec(Control{id}); }

// Counts nested handler runs in depth while alive. Raising a handler, running posted calls, asking
// a dialog and ProcessPendingEvents each hold one.
struct Busy {
  Busy() { ++S().depth; }
  ~Busy() { --S().depth; }
};

// Marks where the window system's input (or a timer tick) reaches the
// toolkit: a handler raised right here is the outermost one, and what it
// throws for want of memory is caught and told here. Handlers raised from
// inside other handlers pass it on to the handler that raised them.
struct EntryPoint {
  // Saves the outer entry depth and restores it on leaving, so an input function called from
  // inside a handler (InputClick in a test, say) marks its own handlers as outermost and then
  // hands the mark back.
  EntryPoint() : saved(S().entryDepth) { S().entryDepth = S().depth; }
  ~EntryPoint() { S().entryDepth = saved; }
  EntryPoint(const EntryPoint&) = delete;
  EntryPoint& operator=(const EntryPoint&) = delete;
  int saved;
};

// A handler ran out of memory: it stopped where it was, the program goes on.
void TellOutOfMemory() {
  // Only bad_alloc is swallowed; anything else ShowErrorBox throws passes to the caller.
  try {
    ShowErrorBox(kOutOfMemoryMessage);
  } catch (const std::bad_alloc&) {
    // Not even the box could be shown; the program still goes on.
  }
}

int64_t Now() {
  State& s = S();
  if (s.testClock) return s.testNow;
  using namespace std::chrono;
  // Steady-clock milliseconds, so wall-clock changes do not move timers.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void NotifyProperty(ControlRec* r, int index) {
  if (S().view) S().view->PropertyChanged(Control{r->id}, index);
}

void NotifyContent(ControlRec* r) {
  if (S().view) S().view->ContentChanged(Control{r->id});
}

// The set is swapped out first, so a ContentChanged that touches boards again starts a fresh set.
// Boards closed in the meantime are skipped, and without a view the set is simply emptied.
void FlushBoards() {
  State& s = S();
  if (s.touchedBoards.empty()) return;
  std::set<uint64_t> touched;
  touched.swap(s.touchedBoards);
  if (!s.view) return;
  for (uint64_t id : touched) {
    if (RecId(id)) s.view->ContentChanged(Control{id});
  }
}

// Lets the view recompute how long it may wait for the next timer.
void TimersChanged() {
  if (S().view) S().view->TimersChanged();
}

// Wakes both waits WaitForWork can be in: the condition variable used without a view, and the
// view's own event wait.
void Wake() {
  State& s = S();
  s.taskCv.notify_all();
  if (s.view) s.view->Wake();
}

// If lo is above hi, lo wins.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(hi, v)); }

// The property that Text, SetText and the form's "text" key use: 9 for a combo box (its shown
// text) and for a common dialog (its title), and 8 for every other kind (edit text, label text,
// window title, menu caption, check box text).
int TextIndex(const ControlRec* r) {
  switch (r->kind) {
    case ControlKind::Combo:
      return prop::kComboShownText;
    case ControlKind::CommonDialog:
      return prop::kDialogTitle;
    default:
      return 8;
  }
}

// -1 means the kind has no font; ApplyEntry turns -1 into an error. Check boxes, picture buttons,
// combo boxes and report views share the label's index 10.
int FontIndex(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit: return prop::kEditFont;
    case ControlKind::Board: return prop::kBoardFont;
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
    case ControlKind::CheckBox:
    case ControlKind::PictureButton:
    case ControlKind::Combo:
    case ControlKind::ListView:
      return prop::kLabelFont;
    default: return -1;
  }
}

int TextColourIndex(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit: return prop::kEditTextColour;
    case ControlKind::Board: return prop::kBoardTextColour;
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
      return prop::kLabelTextColour;
    case ControlKind::CheckBox: return prop::kCheckTextColour;
    default: return -1;
  }
}

int BackColourIndex(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window: return prop::kWindowBackColour;
    case ControlKind::Edit: return prop::kEditBackColour;
    case ControlKind::PictureBox: return prop::kPictureBoxBackColour;
    case ControlKind::Board: return prop::kBoardBackColour;
    case ControlKind::Label: return prop::kLabelBackColour;
    default: return -1;
  }
}

// A picture button's own pictures are set by normal, hot and pressed. ApplyEntry refuses "picture"
// for it even though index 10 is returned here.
int PictureIndex(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window: return prop::kWindowPicture;
    case ControlKind::PictureBox: return prop::kPictureBoxPicture;
    case ControlKind::Board: return prop::kBoardPicture;
    case ControlKind::PictureButton: return prop::kButtonNormal;
    default: return -1;
  }
}

// SetProperty stores a write to any of these as bytes.
bool IsPictureProperty(const ControlRec* r, int index) {
  switch (r->kind) {
    case ControlKind::PictureButton:
      return index == prop::kButtonNormal || index == prop::kButtonHot || index == prop::kButtonPressed;
    case ControlKind::Window:
    case ControlKind::PictureBox:
    case ControlKind::Board:
      return index == PictureIndex(r->kind);
    default:
      return false;
  }
}

// A left press on a control of one of these kinds gives it focus before its press handler runs.
bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Board:
    case ControlKind::CheckBox:
    case ControlKind::Combo:
    case ControlKind::ColourPicker:
    case ControlKind::ListView:
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
      return true;
    default:
      return false;
  }
}

void Raise(ControlRec* r, Event event, EventArgs args);

// ---- Properties -------------------------------------------------------------

void ScheduleTimer(ControlRec* r) {
  const int64_t period = r->props[prop::kTimerPeriod].AsInt();
  r->nextTick = period > 0 ? Now() + period : -1;
  TimersChanged();
}

PropertyValue GetProperty(ControlRec* r, int index);

// Stores a property and does what storing it means for the kind. `notify`:
// tell the view (not when the view itself reported the change).
void SetProperty(ControlRec* r, int index, const PropertyValue& value, bool notify = true) {
  State& s = S();
  PropertyValue v = value;
  // Visible and disabled are stored as 0 or 1, so writing 5 stores 1.
  if (index == prop::kVisible || index == prop::kDisabled || (r->menuItem && index == prop::kMenuItemDisabled)) {
    v = PropertyValue(value.AsInt() != 0 ? 1 : 0);
  }
  // For a menu item both disabled indices always hold the same value. The view hears of the change
  // under index 2 only, and none of the per-kind steps below apply.
  if (r->menuItem && (index == prop::kMenuItemDisabled || index == prop::kDisabled)) {
    r->props[prop::kMenuItemDisabled] = v;
    r->props[prop::kDisabled] = v;
    if (notify) NotifyProperty(r, prop::kMenuItemDisabled);
    return;
  }
  // Any other value written to a picture property is stored as its bytes. Every write drops the
  // cached decode for that index, so DecodedPicture decodes the new value.
  if (IsPictureProperty(r, index) && !v.IsBytes()) v = PropertyValue(v.AsBytes());
  s.decoded.erase({r->id, index});
  // The same picture written again is not decoded again: the board is only
  // cleared to it.
  const bool samePicture = r->kind == ControlKind::Board && index == prop::kBoardPicture && r->canvas &&
                           r->pictureGeneration == r->canvas->BackgroundGeneration() && r->props[index] == v;

  switch (r->kind) {
    case ControlKind::Board:
      if (!r->canvas) break;
      // Width and height are clamped to 0..kMaxPictureSide. The canvas is resized with the other
      // side read through GetProperty, which the board itself may answer. Other board properties
      // go to BoardWrite, which may change v before it is stored.
      if (index == prop::kWidth || index == prop::kHeight) {
        v = PropertyValue(Clamp(v.AsInt(), 0, kMaxPictureSide));
        const int64_t other = GetProperty(r, index == prop::kWidth ? prop::kHeight : prop::kWidth).AsInt();
        BoardResize(*r->canvas, index == prop::kWidth ? v.AsInt() : other, index == prop::kWidth ? other : v.AsInt());
      } else {
        BoardWrite(*r->canvas, index, &v);
      }
      break;
    case ControlKind::Combo:
      if (index == prop::kComboCurrent) {
        int64_t cur = v.AsInt();
        // An out-of-range current item becomes -1: with 3 items, writing 5 stores -1.
        if (cur < -1 || cur >= static_cast<int64_t>(r->items.size())) cur = -1;
        v = PropertyValue(cur);
      }
      break;
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
      if (index == prop::kScrollPosition) {
        // Clamped to [minimum, max(minimum, maximum)]. With minimum 0 and maximum 100, writing 150
        // stores 100. If maximum is below minimum, only minimum can be stored.
        v = PropertyValue(Clamp(v.AsInt(), r->props[prop::kScrollMinimum].AsInt(),
                                std::max(r->props[prop::kScrollMinimum].AsInt(),
                                         r->props[prop::kScrollMaximum].AsInt())));
      }
      break;
    default:
      break;
  }
  r->props[index] = std::move(v);

  // Writing the picture the board already shows only clears the board to it. Otherwise the picture
  // is decoded again, and the generation is reset first so that a throwing BoardSetPicture leaves
  // no stale generation.
  if (r->kind == ControlKind::Board && index == prop::kBoardPicture && r->canvas) {
    if (samePicture) {
      BoardClear(*r->canvas);
    } else {
      r->pictureGeneration.reset();
      BoardSetPicture(*r->canvas, r->props[index].BytesHeld());
      r->pictureGeneration = r->canvas->BackgroundGeneration();
    }
    s.touchedBoards.insert(r->id);
  }
  // Any write of the period restarts the count from now, even a write of the same value.
  if (r->kind == ControlKind::Timer && index == prop::kTimerPeriod) ScheduleTimer(r);
  if (notify) NotifyProperty(r, index);
  // Raised on every write of the edit text, including input that was not passed on to the view.
  // During form building, Raise does nothing.
  if (r->kind == ControlKind::Edit && index == prop::kEditText) Raise(r, Event::TextChanged, {});
}

// The board's canvas answers first when BoardRead knows the index. A combo box's shown text is the
// current item's text when one is chosen, otherwise the stored property 9. An index never written
// gives a default PropertyValue.
PropertyValue GetProperty(ControlRec* r, int index) {
  if (r->kind == ControlKind::Board && r->canvas) {
    PropertyValue v;
    if (BoardRead(*r->canvas, index, &v)) return v;
  }
  if (r->kind == ControlKind::Combo && index == prop::kComboShownText) {
    const int64_t cur = r->props[prop::kComboCurrent].AsInt();
    if (cur >= 0 && cur < static_cast<int64_t>(r->items.size())) return r->items[static_cast<size_t>(cur)];
  }
  auto it = r->props.find(index);
  return it == r->props.end() ? PropertyValue() : it->second;
}

// Runs before the form's entries, so entries override these defaults. Every kind starts visible
// and enabled.
void SetDefaults(ControlRec* r) {
  auto& p = r->props;
  p[prop::kVisible] = 1;
  p[prop::kDisabled] = 0;
  switch (r->kind) {
    case ControlKind::Edit:
      p[prop::kEditText] = "";
      p[prop::kEditTextColour] = 0;
      p[prop::kEditBackColour] = 0xFFFFFF;
      p[prop::kEditFont] = CanvasFont{"微软雅黑", 9, false, 0};
      break;
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
      p[prop::kLabelText] = "";
      p[prop::kLabelTextColour] = 0;
      p[prop::kLabelFont] = CanvasFont{"微软雅黑", 9, false, 0};
      if (r->kind == ControlKind::Label) p[prop::kLabelBackColour] = 0xF0F0F0;
      break;
    case ControlKind::CheckBox:
      p[prop::kCheckTicked] = 0;
      p[prop::kLabelFont] = CanvasFont{"微软雅黑", 9, false, 0};
      break;
    case ControlKind::Combo:
      p[prop::kComboCurrent] = -1;
      p[prop::kLabelFont] = CanvasFont{"微软雅黑", 9, false, 0};
      break;
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
      p[prop::kScrollMinimum] = 0;
      p[prop::kScrollMaximum] = 100;
      p[prop::kScrollPosition] = 0;
      p[prop::kScrollPageStep] = 10;
      break;
    case ControlKind::ProgressBar:
      p[prop::kProgressMinimum] = 0;
      p[prop::kProgressMaximum] = 100;
      p[prop::kProgressPosition] = 0;
      break;
    case ControlKind::Timer:
      p[prop::kTimerPeriod] = 0;
      break;
    case ControlKind::PictureBox:
      p[prop::kPictureBoxBackColour] = 0xF0F0F0;
      p[prop::kPictureBoxFit] = 0;
      break;
    case ControlKind::Window:
      p[prop::kWindowBackColour] = 0xF0F0F0;
      break;
    case ControlKind::ColourPicker:
      p[prop::kPickerColour] = 0;
      break;
    case ControlKind::CommonDialog:
      p[prop::kDialogKind] = kOpenFileDialog;
      p[prop::kDialogFontName] = "微软雅黑";
      p[prop::kDialogFontSize] = 12;
      p[prop::kDialogBold] = 0;
      p[prop::kDialogColour] = 0;
      break;
    default:
      break;
  }
}

// ---- Events -------------------------------------------------------------------

void Raise(ControlRec* r, Event event, EventArgs args) {
  // Does nothing for a null record, for a control whose window is gone, or while the window is
  // being built. A window's own handlers are bound under the empty name. The caller's event,
  // control and window fields are overwritten.
  State& s = S();
  if (!r) return;
  ControlRec* w = RecId(r->window);
  if (!w || w->building) return;
  const std::string name = r->kind == ControlKind::Window ? std::string() : r->name;
  auto it = s.handlers.find({w->formName, name, event});
  if (it == s.handlers.end()) return;
  Handler h = it->second;  // the handler may bind another in its place
  args.event = event;
  args.control = Control{r->id};
  args.window = Control{w->id};
  // Outermost means raised directly where input or a timer tick entered (depth equals entryDepth).
  // Only then is bad_alloc told here; deeper handlers pass it on to the handler that raised them.
  // Outside any EntryPoint, entryDepth is -1, so bad_alloc reaches the caller. Boards are flushed
  // only when the handler returns normally.
  const bool outermost = s.depth == s.entryDepth;
  try {
    {
      Busy busy;
      h(args);
    }
    FlushBoards();
  } catch (const std::bad_alloc&) {
    if (!outermost) throw;
    TellOutOfMemory();
  }
}

// ---- Forms -----------------------------------------------------------------------

void LoadEmbeddedForms() {
  // Loads every embedded file ending in ".form". A parse fault throws with the file's name, and
  // the throw leaves StartToolkit too.
  for (std::string_view name : EmbeddedFileNames()) {
    if (name.size() < 5 || name.substr(name.size() - 5) != ".form") continue;
    const auto bytes = EmbeddedFile(name);
    const std::string text(bytes.begin(), bytes.end());
    FormDescription form;
    std::string error;
    if (!ParseForm(text, &form, &error)) {
      throw std::runtime_error("form " + std::string(name) + ": " + error);
    }
    S().forms[form.windowName] = std::move(form);
  }
}

// Splits at commas and trims spaces (not tabs). The result always has at least one part and keeps
// empty ones: "a,,b " gives {"a", "", "b"} and "" gives {""}.
std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = value.find(',', start);
    std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    while (!part.empty() && part.back() == ' ') part.pop_back();
    parts.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

int64_t Number(const std::string& text) { return PropertyValue(text).AsInt(); }

// Packs r into the low byte: "255, 0, 0" gives 255 and "0, 0, 255" gives 0xFF0000. A single number
// is taken as it stands.
int64_t ParseColour(const std::string& value, const std::string& where) {
  const auto parts = SplitList(value);
  if (parts.size() == 3) return Number(parts[0]) | (Number(parts[1]) << 8) | (Number(parts[2]) << 16);
  if (parts.size() == 1 && !parts[0].empty()) return Number(parts[0]);
  throw std::runtime_error(where + ": a colour is r, g, b");
}

CanvasFont ParseFont(const std::string& value, const std::string& where) {
  const auto parts = SplitList(value);
  if (parts.size() < 2 || parts[0].empty()) throw std::runtime_error(where + ": a font is name, size[, bold]");
  // Parts after the size are either "bold" or an escapement number: "宋体, 12, bold, 900" gives bold
  // with escapement 900.
  CanvasFont f{parts[0], PropertyValue(parts[1]).AsReal(), false, 0};
  for (size_t i = 2; i < parts.size(); ++i) {
    if (parts[i] == "bold") {
      f.bold = true;
    } else {
      f.escapement = static_cast<int>(Number(parts[i]));
    }
  }
  return f;
}

Bytes FormPicture(const std::string& path, const std::string& where) {
  const auto bytes = EmbeddedFile(path);
  // An empty embedded file counts as a missing picture.
  if (bytes.empty()) throw std::runtime_error(where + ": no picture forms/" + path);
  return Bytes(bytes.begin(), bytes.end());
}

void ApplyEntry(ControlRec* r, const std::string& key, const std::string& value, const std::string& where) {
  // Form values are stored with notify false, because the view is told of the whole window only
  // after it is built.
  auto set = [&](int index, const PropertyValue& v) { SetProperty(r, index, v, false); };
  // A -1 index means the key does not apply to this kind. Calls with 0 are only this check; their
  // value is not used.
  auto need = [&](int index) {
    if (index < 0) throw std::runtime_error(where + ": '" + key + "' does not apply to this kind");
    return index;
  };
  const ControlKind k = r->kind;
  if (key == "id") {
    r->formId = static_cast<int>(Number(value));
  } else if (key == "parent") {
    // Resolved when the control is made.
  } else if (key == "place") {
    const auto parts = SplitList(value);
    if (parts.size() != 4) throw std::runtime_error(where + ": place is left, top, width, height");
    // Indices 0 to 3 are left, top, width and height in that order.
    for (int i = 0; i < 4; ++i) set(i, Number(parts[static_cast<size_t>(i)]));
  } else if (key == "text") {
    set(TextIndex(r), value);
  } else if (key == "title") {
    set(k == ControlKind::CommonDialog ? prop::kDialogTitle : prop::kWindowTitle, value);
  } else if (key == "visible") {
    set(prop::kVisible, Number(value));
  } else if (key == "disabled") {
    set(prop::kDisabled, Number(value));
  } else if (key == "font") {
    set(need(FontIndex(k)), ParseFont(value, where));
  } else if (key == "textcolour") {
    set(need(TextColourIndex(k)), ParseColour(value, where));
  } else if (key == "backcolour") {
    set(need(BackColourIndex(k)), ParseColour(value, where));
  } else if (key == "colour") {
    set(k == ControlKind::CommonDialog ? prop::kDialogColour : need(k == ControlKind::ColourPicker ? 8 : -1),
        ParseColour(value, where));
  } else if (key == "picture") {
    set(need(k == ControlKind::PictureButton ? -1 : PictureIndex(k)), FormPicture(value, where));
  } else if (key == "normal" || key == "hot" || key == "pressed") {
    need(k == ControlKind::PictureButton ? 0 : -1);
    set(key == "normal" ? prop::kButtonNormal : key == "hot" ? prop::kButtonHot : prop::kButtonPressed,
        FormPicture(value, where));
  } else if (key == "item") {
    need(k == ControlKind::Combo ? 0 : -1);
    r->items.push_back(value);
  } else if (key == "column") {
    need(k == ControlKind::ListView ? 0 : -1);
    const auto parts = SplitList(value);
    // SplitList always gives at least one part, so parts[0] exists; the width defaults to 80.
    r->columns.push_back({parts[0], parts.size() > 1 ? static_cast<int>(Number(parts[1])) : 80});
  } else if (key == "current") {
    set(need(k == ControlKind::Combo ? prop::kComboCurrent : -1), Number(value));
  } else if (key == "period") {
    set(need(k == ControlKind::Timer ? prop::kTimerPeriod : -1), Number(value));
  } else if (key == "minimum" || key == "maximum" || key == "position") {
    // A progress bar's minimum, maximum and position share indices 11 to 13 with the scroll bars.
    need(k == ControlKind::HScrollBar || k == ControlKind::VScrollBar || k == ControlKind::ProgressBar ? 0 : -1);
    set(key == "minimum" ? prop::kScrollMinimum : key == "maximum" ? prop::kScrollMaximum : prop::kScrollPosition,
        Number(value));
  } else if (key == "ticked") {
    set(need(k == ControlKind::CheckBox ? prop::kCheckTicked : -1), Number(value));
  } else if (key == "align") {
    const int a = value == "left" ? 0 : value == "centre" ? 1 : value == "right" ? 2 : -1;
    if (a < 0) throw std::runtime_error(where + ": align is left, centre or right");
    set(prop::kLabelAlign, a);
  } else if (key == "fit") {
    const int f = value == "natural" ? 0 : value == "stretch" ? 1 : value == "centre" ? 2 : -1;
    if (f < 0) throw std::runtime_error(where + ": fit is natural, stretch or centre");
    set(need(k == ControlKind::PictureBox ? prop::kPictureBoxFit : -1), f);
  } else if (key == "pointer") {
    set(prop::kMousePointer, Number(value));
  } else if (key == "frameless") {
    need(k == ControlKind::Window ? 0 : -1);
    r->frameless = Number(value) != 0;
  } else if (key == "shortcut") {
    r->shortcut = value;
  } else if (key == "dialog") {
    const int d = value == "open" ? kOpenFileDialog
                  : value == "save" ? kSaveFileDialog
                  : value == "font" ? kFontDialog
                  : value == "colour" ? kColourDialog
                                      : -1;
    if (d < 0 || k != ControlKind::CommonDialog) throw std::runtime_error(where + ": dialog is open, save, font or colour");
    set(prop::kDialogKind, d);
  } else if (key == "filter") {
    set(prop::kDialogFilter, value);
  } else if (key == "extension") {
    set(prop::kDialogDefaultExtension, value);
  } else if (key.size() > 1 && key[0] == 'p' && key.find_first_not_of("0123456789", 1) == std::string::npos) {
    // The value is a number only if it is made of digits and '-' alone: "p19 = -1" stores the
    // number -1, while "p8 = 12a" stores the text.
    const bool numeric = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
    set(static_cast<int>(Number(key.substr(1))), numeric ? PropertyValue(Number(value)) : PropertyValue(value));
  } else {
    throw std::runtime_error(where + ": unknown key '" + key + "'");
  }
}

ControlRec* NewRec(const FormControl& fc) {
  State& s = S();
  auto rec = std::make_unique<ControlRec>();
  // The new record is owned by the controls map; the returned pointer stays valid until DestroyRec
  // erases it.
  rec->id = s.nextId++;
  rec->name = fc.name;
  rec->kind = fc.kind;
  ControlRec* r = rec.get();
  s.controls[r->id] = std::move(rec);
  return r;
}

void DestroyRec(uint64_t id) {
  State& s = S();
  ControlRec* r = RecId(id);
  if (!r) return;
  // Children are destroyed first, depth first, then the record's cached pictures and board mark
  // are dropped. The record itself is erased last.
  for (uint64_t child : r->children) DestroyRec(child);
  s.touchedBoards.erase(id);
  for (auto it = s.decoded.begin(); it != s.decoded.end();) {
    it = it->first.first == id ? s.decoded.erase(it) : std::next(it);
  }
  s.controls.erase(id);
}

// Hidden if the control or any ancestor up to the window has visible 0. A control with no stored
// flag counts as shown.
bool EffectivelyShown(const ControlRec* r) {
  for (; r; r = RecId(r->parent)) {
    if (r->props.count(prop::kVisible) && r->props.at(prop::kVisible).AsInt() == 0) return false;
  }
  return true;
}

bool EffectivelyEnabled(const ControlRec* r) {
  for (; r; r = RecId(r->parent)) {
    if (r->props.count(prop::kDisabled) && r->props.at(prop::kDisabled).AsInt() != 0) return false;
  }
  return true;
}

// Ignored for a closing window. FirstActivated is raised only on the first activation.
void ActivateWindowNow(uint64_t id) {
  State& s = S();
  ControlRec* w = RecId(id);
  if (!w || w->closing) return;
  s.activeWindow = id;
  if (s.view) s.view->ActivateWindow(Control{id});
  if (!w->everActivated) {
    w->everActivated = true;
    Raise(w, Event::FirstActivated, {});
  }
}

// Closes windows without Closing handlers. Used by a restart, telling the view of each window
// first.
void CloseAllSilently() {
  State& s = S();
  const auto windows = s.windows;
  for (uint64_t id : windows) {
    if (s.view) s.view->WindowDestroyed(Control{id});
    DestroyRec(id);
  }
  s.windows.clear();
}

// ---- Dialog answers ------------------------------------------------------------

std::string Describe(const DialogRequest& q) {
  // Indexed by DialogType, so the names must follow the enum's order.
  static const char* kNames[] = {"message box", "open-file dialog", "save-file dialog", "font dialog",
                                 "colour dialog", "folder picker", "pop-up menu"};
  std::string d = kNames[static_cast<int>(q.type)];
  if (!q.title.empty()) d += " titled \"" + q.title + "\"";
  if (!q.text.empty()) d += " saying \"" + q.text + "\"";
  return d;
}

}  // namespace

void UpdateBusyCursor() {
  State& s = S();
  // The busy cursor shows while a guard lives and no dialog is up. The view is told only when that
  // changes.
  const bool shown = s.busyGuards > 0 && s.dialogsUp == 0;
  if (shown == s.busyShown) return;
  s.busyShown = shown;
  if (s.view) s.view->BusyCursorChanged(shown);
}

// While a dialog is up the pointer is the ordinary one.
struct DialogUp {
  // Counts the dialog for the busy cursor, and never lets the count drop below 0 when it is
  // undone.
  DialogUp() {
    ++S().dialogsUp;
    UpdateBusyCursor();
  }
  ~DialogUp() {
    State& s = S();
    if (s.dialogsUp > 0) --s.dialogsUp;
    UpdateBusyCursor();
  }
  DialogUp(const DialogUp&) = delete;
  DialogUp& operator=(const DialogUp&) = delete;
};

DialogAnswer AskDialog(const DialogRequest& request) {
  State& s = S();
  DialogUp up;
  if (s.responder) {
    // The responder is copied, so a responder that installs another one during the call keeps
    // running on its own copy.
    DialogResponder responder = s.responder;
    Busy busy;
    return responder(request);
  }
  if (s.view) {
    // A dialog belongs to the window that was active when it was asked for.
    // Closing it must give that window back its activation, or its hotkeys
    // would stay dead until the user clicks it (a desktop without a window
    // manager does not hand activation back by itself).
    const uint64_t owner = s.activeWindow;
    // A request that names no owner gets the window that was active when it was asked.
    DialogRequest q = request;
    if (!q.ownerWindow) q.ownerWindow = owner;
    DialogAnswer a;
    {
      Busy busy;
      a = s.view->ShowDialog(q);
    }
    // Activation is given back only if it was lost while the dialog was up and the owner is still
    // open.
    if (owner && s.activeWindow == 0 && RecId(owner)) ActivateWindowNow(owner);
    FlushBoards();
    return a;
  }
  throw UnansweredDialog("nobody answers the " + Describe(request) +
                         " (install a dialog responder in tests)");
}

void SetResponder(DialogResponder responder) { S().responder = std::move(responder); }
bool HaveResponder() { return static_cast<bool>(S().responder); }

// Registers the exit hooks with std::atexit once per process. Bumping generation makes the
// BusyCursor guards of an earlier start do nothing when they end. Windows from an earlier start
// are destroyed without their Closing handlers. The responder, the id counter and the names
// already warned about are kept across starts.
void StartToolkit(bool testClock, View* view) {
  State& s = S();
  static bool atexitRegistered = false;
  if (!atexitRegistered) {
    atexitRegistered = true;
    std::atexit([] { RunExitHooks(); });
  }
  // No work of an earlier start goes on: its busy cursor goes, through the
  // view that showed it.
  ++s.generation;
  s.busyGuards = 0;
  s.dialogsUp = 0;
  UpdateBusyCursor();
  if (s.started) {
    CloseAllSilently();
    if (s.view && s.view != view) s.view = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(s.taskMutex);
    s.tasks.clear();
  }
  s.started = true;
  s.windowThread = std::this_thread::get_id();
  s.view = view;
  s.controls.clear();
  s.windows.clear();
  s.activeWindow = 0;
  s.forms.clear();
  s.handlers.clear();
  s.testClock = testClock;
  s.testNow = 0;
  s.hotkeys.clear();
  s.drag = {};
  s.depth = 0;
  s.haveTestCursor = false;
  s.haveTestColour = false;
  s.exitHooks.clear();
  s.exitHooksRan = false;
  s.endRequested = false;
  s.touchedBoards.clear();
  s.decoded.clear();
  // Loaded last, so a faulty embedded form throws after the reset, leaving the toolkit started
  // with only the forms loaded before it.
  LoadEmbeddedForms();
}

void SetView(View* view) { S().view = view; }

// These lookups give empty values for a control that is closed or was never open.
ControlKind KindOf(Control c) {
  ControlRec* r = Rec(c);
  return r ? r->kind : ControlKind::Unit;
}
std::string NameOf(Control c) {
  ControlRec* r = Rec(c);
  return r ? r->name : std::string();
}
Control ParentOf(Control c) {
  ControlRec* r = Rec(c);
  return r ? Control{r->parent} : Control{};
}
Control WindowOf(Control c) {
  ControlRec* r = Rec(c);
  return r ? Control{r->window} : Control{};
}
std::vector<Control> ChildrenOf(Control c) {
  std::vector<Control> out;
  if (ControlRec* r = Rec(c)) {
    for (uint64_t id : r->children) out.push_back(Control{id});
  }
  return out;
}
std::vector<std::string> ComboItems(Control combo) {
  ControlRec* r = Rec(combo);
  return r ? r->items : std::vector<std::string>();
}
std::vector<std::vector<std::string>> ListViewRows(Control list) {
  ControlRec* r = Rec(list);
  return r ? r->rows : std::vector<std::vector<std::string>>();
}
// Decodes once per control and index until that property is written again. Empty bytes give an
// empty picture. The returned reference stays valid until its map entry is erased, since std::map
// does not move its nodes.
const Picture& DecodedPicture(Control c, int index) {
  static const Picture kNone;
  State& s = S();
  ControlRec* r = Rec(c);
  if (!r) return kNone;
  auto key = std::make_pair(c.id, index);
  auto it = s.decoded.find(key);
  if (it != s.decoded.end()) return it->second;
  const Bytes bytes = GetProperty(r, index).AsBytes();
  return s.decoded[key] = bytes.empty() ? Picture() : LoadPicture(bytes);
}
// Null for anything that is not an open board with a canvas.
const Picture* BoardImage(Control board) {
  ControlRec* r = Rec(board);
  return r && r->canvas ? &BoardPicture(*r->canvas) : nullptr;
}
bool IsFrameless(Control window) {
  ControlRec* r = Rec(window);
  return r && r->frameless;
}

void RunPostedCalls() {
  State& s = S();
  // Calls posted while a batch runs wait for the next round. After 100 rounds, whatever is still
  // queued stays for the next pass, so a call that keeps reposting itself cannot hold the thread.
  // The lock is held only for the swap, so tasks may post more.
  for (int round = 0; round < 100; ++round) {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(s.taskMutex);
      batch.swap(s.tasks);
    }
    if (batch.empty()) return;
    for (auto& task : batch) {
      try {
        {
          Busy busy;
          task();
        }
        FlushBoards();
      } catch (const std::bad_alloc&) {
        TellOutOfMemory();
      }
    }
  }
}

void FireDueTimers() {
  State& s = S();
  const int64_t now = Now();
  std::vector<uint64_t> due;
  for (auto& [id, r] : s.controls) {
    if (r->kind == ControlKind::Timer && r->nextTick >= 0 && r->nextTick <= now && !r->ticking) due.push_back(id);
  }
  // Due timers are gathered first and run in id order, which is load order. Each is checked again
  // before it runs, because an earlier handler may have closed it or changed its schedule.
  std::sort(due.begin(), due.end());
  for (uint64_t id : due) {
    ControlRec* r = RecId(id);
    if (!r || r->nextTick < 0 || r->nextTick > now) continue;
    const int64_t period = r->props[prop::kTimerPeriod].AsInt();
    const int64_t planned = now + period;
    // Set before the handler runs, so a handler that writes the period (ScheduleTimer) wins. That
    // case is seen below as nextTick != planned.
    r->nextTick = planned;
    r->ticking = true;
    {
      EntryPoint entry;
      Raise(r, Event::TimerTick, {});
    }
    if (!(r = RecId(id))) continue;
    r->ticking = false;
    // The next tick comes a whole period after this one ended, so ticks a
    // slow handler or a busy thread made late never pile up.
    if (r->nextTick == planned) r->nextTick = std::max(planned, Now() + period);
  }
  if (!due.empty()) TimersChanged();
}

// -1 when no timer runs; 0 when one is overdue.
int64_t MillisecondsToNextTimer() {
  State& s = S();
  int64_t next = -1;
  for (auto& [id, r] : s.controls) {
    if (r->kind == ControlKind::Timer && r->nextTick >= 0 && !r->ticking && (next < 0 || r->nextTick < next)) {
      next = r->nextTick;
    }
  }
  if (next < 0) return -1;
  return std::max<int64_t>(0, next - Now());
}

bool TestClockRunning() { return S().testClock; }
int BusyDepth() { return S().depth; }

}  // namespace ui

using ui::Rec;
using ui::S;

// ---- Starting -----------------------------------------------------------------

void StartModelToolkit() {
  InitGraphics();  // boards draw text even without a display
  // Starts with the test clock and no view.
  ui::StartToolkit(true, nullptr);
}

bool ToolkitStarted() { return S().started; }

bool OnWindowThread() { return S().started && std::this_thread::get_id() == S().windowThread; }

// Counts one busy guard while the object lives, taken on the window thread only.
BusyCursor::BusyCursor() {
  if (!OnWindowThread()) return;
  ui::State& s = ui::S();
  generation_ = s.generation;
  ++s.busyGuards;
  ui::UpdateBusyCursor();
}

BusyCursor::~BusyCursor() {
  if (generation_ == 0 || !OnWindowThread()) return;
  ui::State& s = ui::S();
  // A guard is undone only in the start it was taken in, and never below zero.
  if (s.generation != generation_ || s.busyGuards == 0) return;  // the toolkit started again meanwhile
  --s.busyGuards;
  ui::UpdateBusyCursor();
}

bool BusyCursorShown() { return ui::S().busyShown; }

void RegisterForm(const std::string& text) {
  ui::CheckThread("RegisterForm");
  FormDescription form;
  std::string error;
  if (!ParseForm(text, &form, &error)) throw std::runtime_error("form: " + error);
  // Replaces any form with the same window name; windows already open keep the records they were
  // built from.
  S().forms[form.windowName] = std::move(form);
}

// ---- Windows -----------------------------------------------------------------------

Control LoadFormWindow(const std::string& formName) {
  ui::CheckThread("LoadFormWindow");
  ui::State& s = S();
  auto it = s.forms.find(formName);
  if (it == s.forms.end()) throw std::runtime_error("no form for the window \"" + formName + "\"");
  // Builds from a copy of the form.
  const FormDescription form = it->second;

  ui::ControlRec* w = nullptr;
  std::vector<uint64_t> made;
  for (const FormControl& fc : form.controls) {
    const std::string where = "form \"" + formName + "\" line " + std::to_string(fc.line);
    ui::ControlRec* r = ui::NewRec(fc);
    made.push_back(r->id);
    // ParseForm makes the first section the window.
    if (!w) {
      w = r;
      w->formName = formName;
      w->window = w->id;
      // Building stops SetProperty's side effects, such as TextChanged, from raising handlers
      // while the form is applied.
      w->building = true;
    } else {
      r->window = w->id;
      r->parent = w->id;
      // A "parent" entry must name an earlier section of this form; the last such entry wins. On a
      // bad one, every record made so far is erased and the call throws.
      for (const auto& [key, value] : fc.entries) {
        if (key != "parent") continue;
        auto p = w->byName.find(value);
        if (p == w->byName.end()) {
          for (uint64_t id : made) s.controls.erase(id);
          throw std::runtime_error(where + ": parent \"" + value + "\" must come before it");
        }
        r->parent = p->second;
      }
      ui::ControlRec* parent = ui::RecId(r->parent);
      r->menuItem = r->kind == ControlKind::Menu && parent->kind == ControlKind::Menu;
      parent->children.push_back(r->id);
      w->byName[r->name] = r->id;
    }
    // Defaults come before the entries so the entries override them. A board gets its canvas
    // before its entries are written to it.
    ui::SetDefaults(r);
    if (r->kind == ControlKind::Board) r->canvas = ui::NewBoardCanvas();
    try {
      for (const auto& [key, value] : fc.entries) ui::ApplyEntry(r, key, value, where);
    } catch (...) {
      for (uint64_t id : made) s.controls.erase(id);
      throw;
    }
    // The board is cleared only after all its entries, so it starts with its final background.
    if (r->kind == ControlKind::Board && r->canvas) ui::BoardClear(*r->canvas);
  }
  // The window joins the open list only once all its controls are built.
  s.windows.push_back(w->id);
  w->building = false;
  const Control window{w->id};
  // Created runs before the view hears of the window. If the handler closes it, the view is never
  // told and no Paint or activation is posted.
  ui::Raise(w, Event::Created, {});
  if (!ui::Rec(window)) return window;  // closed by its own Created handler
  if (s.view) s.view->WindowCreated(window);
  // Boards show their image for the first time.
  for (uint64_t id : made) {
    ui::ControlRec* r = ui::RecId(id);
    if (r && r->kind == ControlKind::Board) {
      // Paint and activation are posted, so they run from the loop after the view has made the
      // window.
      PostToWindowThread([id] { ui::Raise(ui::RecId(id), Event::Paint, {}); });
    }
  }
  const uint64_t wid = w->id;
  PostToWindowThread([wid] { ui::ActivateWindowNow(wid); });
  return window;
}

void CloseFormWindow(Control window) {
  ui::CheckThread("CloseFormWindow");
  ui::State& s = S();
  ui::ControlRec* w = Rec(window);
  if (!w || w->kind != ControlKind::Window || w->closing) return;
  // Set first, so closing runs once; the Closing handler cannot stop it. After the handler, the
  // window's hotkeys, any drag of one of its controls and its activation are dropped before its
  // records go. Wake lets a waiting loop see the window list change.
  w->closing = true;
  ui::Raise(w, Event::Closing, {});
  s.hotkeys.erase(std::remove_if(s.hotkeys.begin(), s.hotkeys.end(),
                                 [&](const ui::HotKey& h) { return h.window == window.id; }),
                  s.hotkeys.end());
  if (s.drag.control && ui::RecId(s.drag.control) && ui::RecId(s.drag.control)->window == window.id) s.drag = {};
  if (s.activeWindow == window.id) s.activeWindow = 0;
  if (s.view) s.view->WindowDestroyed(window);
  ui::DestroyRec(window.id);
  s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), window.id), s.windows.end());
  ui::TimersChanged();
  ui::Wake();
}

Control FindWindow(const std::string& formName) {
  ui::CheckThread("FindWindow");
  const auto& windows = S().windows;
  // Newest first, so the most recently loaded window of that form is found.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (ui::RecId(*it)->formName == formName) return Control{*it};
  }
  return {};
}

Control FindControl(Control window, const std::string& name) {
  ui::CheckThread("FindControl");
  ui::ControlRec* w = Rec(window);
  if (!w) return {};
  // The form's own name gives the window. An unknown name gives an empty Control and is reported
  // on stderr once per form and name.
  if (name == w->formName) return window;
  auto it = w->byName.find(name);
  if (it != w->byName.end()) return Control{it->second};
  if (S().warnedNames.insert(w->formName + "/" + name).second) {
    std::fprintf(stderr, "tuvexa window toolkit: window \"%s\" has no control \"%s\"\n", w->formName.c_str(),
                 name.c_str());
  }
  return {};
}

Control FindControl(const std::string& formName, const std::string& name) {
  return FindControl(FindWindow(formName), name);
}

std::vector<Control> OpenWindows() {
  ui::CheckThread("OpenWindows");
  std::vector<Control> out;
  for (uint64_t id : S().windows) out.push_back(Control{id});
  return out;
}

Control ActiveWindow() { return Control{S().activeWindow}; }

// False off the window thread.
bool IsOpen(Control c) { return OnWindowThread() && Rec(c) != nullptr; }

// ---- Properties -------------------------------------------------------------------

PropertyValue ReadControlProperty(Control c, int index) {
  ui::CheckThread("ReadControlProperty");
  ui::ControlRec* r = Rec(c);
  return r ? ui::GetProperty(r, index) : PropertyValue();
}

void WriteControlProperty(Control c, int index, const PropertyValue& value) {
  ui::CheckThread("WriteControlProperty");
  ui::ControlRec* r = Rec(c);
  if (!r) return;
  // Whether a board was shown is taken before the write. A write of visible that makes it shown
  // posts a Paint. The record is looked up again because SetProperty may have run a handler that
  // closed it.
  const bool wasShown = r->kind == ControlKind::Board && ui::EffectivelyShown(r);
  ui::SetProperty(r, index, value);
  ui::FlushBoards();
  if ((r = Rec(c)) && r->kind == ControlKind::Board && index == prop::kVisible && !wasShown &&
      ui::EffectivelyShown(r)) {
    const uint64_t id = c.id;
    PostToWindowThread([id] { ui::Raise(ui::RecId(id), Event::Paint, {}); });
  }
}

int Left(Control c) { return static_cast<int>(ReadControlProperty(c, prop::kLeft).AsInt()); }
int Top(Control c) { return static_cast<int>(ReadControlProperty(c, prop::kTop).AsInt()); }
int Width(Control c) { return static_cast<int>(ReadControlProperty(c, prop::kWidth).AsInt()); }
int Height(Control c) { return static_cast<int>(ReadControlProperty(c, prop::kHeight).AsInt()); }
void SetLeft(Control c, int v) { WriteControlProperty(c, prop::kLeft, v); }
void SetTop(Control c, int v) { WriteControlProperty(c, prop::kTop, v); }
void SetWidth(Control c, int v) { WriteControlProperty(c, prop::kWidth, v); }
void SetHeight(Control c, int v) { WriteControlProperty(c, prop::kHeight, v); }
bool Visible(Control c) { return ReadControlProperty(c, prop::kVisible).AsInt() != 0; }
void SetVisible(Control c, bool v) { WriteControlProperty(c, prop::kVisible, v ? 1 : 0); }
bool Enabled(Control c) {
  ui::CheckThread("Enabled");
  ui::ControlRec* r = Rec(c);
  if (!r) return false;
  // A menu item's enabled state is read from index 2.
  return ui::GetProperty(r, r->menuItem ? prop::kMenuItemDisabled : prop::kDisabled).AsInt() == 0;
}
void SetEnabled(Control c, bool v) { WriteControlProperty(c, prop::kDisabled, v ? 0 : 1); }
std::string Text(Control c) {
  ui::CheckThread("Text");
  ui::ControlRec* r = Rec(c);
  return r ? ui::GetProperty(r, ui::TextIndex(r)).AsText() : std::string();
}
void SetText(Control c, const std::string& text) {
  ui::CheckThread("SetText");
  ui::ControlRec* r = Rec(c);
  if (r) WriteControlProperty(c, ui::TextIndex(r), text);
}
Bytes PictureBytes(Control c, int index) { return ReadControlProperty(c, index).AsBytes(); }
int TimerPeriod(Control c) { return static_cast<int>(ReadControlProperty(c, prop::kTimerPeriod).AsInt()); }
void SetTimerPeriod(Control c, int milliseconds) { WriteControlProperty(c, prop::kTimerPeriod, milliseconds); }

// ---- Events ------------------------------------------------------------------------

void RegisterHandler(const std::string& formName, const std::string& controlName, Event event,
                     Handler handler) {
  // A control name equal to the form name binds the window's own events. A later binding replaces
  // an earlier one.
  const std::string name = controlName == formName ? std::string() : controlName;
  S().handlers[{formName, name, event}] = std::move(handler);
}

void ClearHandlers() { S().handlers.clear(); }

void RaiseEvent(Control c, Event event, EventArgs args) {
  ui::CheckThread("RaiseEvent");
  // Not an entry point, so a handler's bad_alloc reaches the caller.
  ui::Raise(Rec(c), event, args);
}

// ---- Focus, messages, tips, menus ------------------------------------------------------

void FocusControl(Control c) {
  ui::CheckThread("FocusControl");
  ui::ControlRec* r = Rec(c);
  if (!r) return;
  ui::ControlRec* w = ui::RecId(r->window);
  // Focusing what already has focus does nothing. Otherwise the view is told before LostFocus goes
  // to the old control, unless the window itself held focus. GotFocus goes to the new one, which
  // is looked up again in case LostFocus closed it, and never to a window.
  if (w->focus == c.id) return;
  const uint64_t old = w->focus;
  w->focus = c.id;
  if (S().view) S().view->FocusChanged(Control{w->id});
  if (old != w->id) ui::Raise(ui::RecId(old), Event::LostFocus, {});
  if ((r = Rec(c)) && r->kind != ControlKind::Window) ui::Raise(r, Event::GotFocus, {});
}

Control FocusedControl(Control window) {
  ui::CheckThread("FocusedControl");
  ui::ControlRec* w = Rec(window);
  return w && ui::RecId(w->focus) ? Control{w->focus} : Control{};
}

int64_t SendControlMessage(Control c, int message, int64_t wparam, int64_t) {
  ui::CheckThread("SendControlMessage");
  ui::ControlRec* r = Rec(c);
  // Only a caption press (WM_NCLBUTTONDOWN with HTCAPTION) does anything: it starts a drag from
  // the current pointer and place. Any other message returns 0.
  if (!r || message != kWmNcLButtonDown || wparam != kHtCaption) return 0;
  r->pressed = false;  // the release ends the move, it reaches no handler
  ui::State& s = S();
  s.drag = {c.id, GetMouseX(), GetMouseY(), Left(c), Top(c)};
  return 0;
}

void SendFeedback(Control label, int64_t value1, int64_t value2) {
  ui::CheckThread("SendFeedback");
  EventArgs args;
  args.value1 = value1;
  args.value2 = value2;
  ui::Raise(Rec(label), Event::Feedback, args);
}

// Only the target and the text are used.
void BalloonAddTip(Control, Control target, const std::string& text, int, int, int, int, int) {
  ui::CheckThread("BalloonAddTip");
  ui::ControlRec* r = Rec(target);
  if (!r) return;
  r->tip = text;
  if (S().view) S().view->TipChanged(target);
}

std::string BalloonTipText(Control target) {
  ui::CheckThread("BalloonTipText");
  ui::ControlRec* r = Rec(target);
  return r ? r->tip : std::string();
}

std::vector<Control> MenuItems(Control menu) {
  ui::CheckThread("MenuItems");
  std::vector<Control> out;
  if (ui::ControlRec* r = Rec(menu)) {
    for (uint64_t id : r->children) {
      // Only children that are menu items are listed.
      if (ui::RecId(id)->menuItem) out.push_back(Control{id});
    }
  }
  return out;
}

std::string MenuShortcutText(Control item) {
  ui::ControlRec* r = Rec(item);
  return r ? r->shortcut : std::string();
}

void PopupMenu(Control window, Control menu, int screenX, int screenY) {
  ui::CheckThread("PopupMenu");
  if (!Rec(window) || !Rec(menu)) return;
  DialogRequest q;
  q.type = DialogType::PopupMenu;
  q.title = ControlName(menu);
  q.x = screenX;
  q.y = screenY;
  q.ownerWindow = window.id;
  // The request carries a snapshot of each item's name, enabled state, caption and shortcut.
  for (Control item : MenuItems(menu)) {
    q.menuItems.push_back(ControlName(item));
    q.menuItemEnabled.push_back(Enabled(item));
    q.menuItemCaptions.push_back(Text(item));
    q.menuItemShortcuts.push_back(MenuShortcutText(item));
  }
  const DialogAnswer a = ui::AskDialog(q);
  if (a.menuItem.empty()) return;
  // The answer is matched by name against the items as they are after the dialog, and only an
  // enabled item is selected. Names are unique within a form, so at most one item matches.
  for (Control item : MenuItems(menu)) {
    if (ControlName(item) == a.menuItem && Enabled(item)) ui::Raise(Rec(item), Event::Selected, {});
  }
}

// A control's handle is its id; a closed control gives 0.
int64_t GetWindowHandle(Control c) { return Rec(c) ? static_cast<int64_t>(c.id) : 0; }

// Unchecked; a handle that names no open control gives a Control that every lookup ignores.
Control ControlFromHandle(int64_t handle) { return Control{static_cast<uint64_t>(handle)}; }

std::string ControlName(Control c) { return ui::NameOf(c); }

Control ParentControl(Control c) { return ui::ParentOf(c); }

// ---- Combo boxes and lists -----------------------------------------------------------

namespace {

// Null for a closed control or a control of another kind; the callers then do nothing.
ui::ControlRec* RecOfKind(Control c, ControlKind kind, const char* op) {
  ui::CheckThread(op);
  ui::ControlRec* r = Rec(c);
  return r && r->kind == kind ? r : nullptr;
}

}  // namespace

int ComboAddItem(Control combo, const std::string& text) {
  ui::ControlRec* r = RecOfKind(combo, ControlKind::Combo, "ComboAddItem");
  if (!r) return -1;
  r->items.push_back(text);
  ui::NotifyContent(r);
  // The new item's index, or -1 for anything but an open combo box.
  return static_cast<int>(r->items.size()) - 1;
}

int ComboItemCount(Control combo) {
  ui::ControlRec* r = RecOfKind(combo, ControlKind::Combo, "ComboItemCount");
  return r ? static_cast<int>(r->items.size()) : 0;
}

void ComboDeleteItem(Control combo, int index) {
  ui::ControlRec* r = RecOfKind(combo, ControlKind::Combo, "ComboDeleteItem");
  if (!r || index < 0 || index >= static_cast<int>(r->items.size())) return;
  r->items.erase(r->items.begin() + index);
  // The current item follows the deletion: with current 2, deleting item 0 makes it 1, and
  // deleting the current item makes it -1. It is stored directly, so the view hears only
  // ContentChanged.
  int64_t cur = r->props[prop::kComboCurrent].AsInt();
  if (cur == index) {
    cur = -1;
  } else if (cur > index) {
    --cur;
  }
  r->props[prop::kComboCurrent] = cur;
  ui::NotifyContent(r);
}

void ComboClear(Control combo) {
  ui::ControlRec* r = RecOfKind(combo, ControlKind::Combo, "ComboClear");
  if (!r) return;
  r->items.clear();
  r->props[prop::kComboCurrent] = -1;
  ui::NotifyContent(r);
}

std::string ComboItemText(Control combo, int index) {
  ui::ControlRec* r = RecOfKind(combo, ControlKind::Combo, "ComboItemText");
  if (!r || index < 0 || index >= static_cast<int>(r->items.size())) return {};
  return r->items[static_cast<size_t>(index)];
}

int ListViewInsertColumn(Control list, const std::string& title, int width) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewInsertColumn");
  if (!r) return -1;
  r->columns.push_back({title, width});
  // Existing rows grow to the new column count.
  for (auto& row : r->rows) row.resize(r->columns.size());
  ui::NotifyContent(r);
  return static_cast<int>(r->columns.size()) - 1;
}

int ListViewInsertItem(Control list, const std::string& firstText) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewInsertItem");
  if (!r) return -1;
  // One cell per column, and at least one even with no columns.
  std::vector<std::string> row(std::max<size_t>(1, r->columns.size()));
  row[0] = firstText;
  r->rows.push_back(std::move(row));
  ui::NotifyContent(r);
  return static_cast<int>(r->rows.size()) - 1;
}

void ListViewSetItemText(Control list, int item, int column, const std::string& text) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewSetItemText");
  // The column must be below the column count, or 0 when there are no columns; a short row grows
  // to reach it.
  if (!r || item < 0 || item >= static_cast<int>(r->rows.size()) || column < 0 ||
      column >= std::max<int>(1, static_cast<int>(r->columns.size()))) {
    return;
  }
  auto& row = r->rows[static_cast<size_t>(item)];
  if (row.size() <= static_cast<size_t>(column)) row.resize(static_cast<size_t>(column) + 1);
  row[static_cast<size_t>(column)] = text;
  ui::NotifyContent(r);
}

std::string ListViewGetItemText(Control list, int item, int column) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewGetItemText");
  if (!r || item < 0 || item >= static_cast<int>(r->rows.size()) || column < 0) return {};
  const auto& row = r->rows[static_cast<size_t>(item)];
  // A cell beyond the row's length reads as empty.
  return static_cast<size_t>(column) < row.size() ? row[static_cast<size_t>(column)] : std::string();
}

int ListViewColumnCount(Control list) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewColumnCount");
  return r ? static_cast<int>(r->columns.size()) : 0;
}

std::string ListViewColumnTitle(Control list, int column) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewColumnTitle");
  if (!r || column < 0 || column >= static_cast<int>(r->columns.size())) return {};
  return r->columns[static_cast<size_t>(column)].title;
}

int ListViewColumnWidth(Control list, int column) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewColumnWidth");
  if (!r || column < 0 || column >= static_cast<int>(r->columns.size())) return 0;
  return r->columns[static_cast<size_t>(column)].width;
}

int ListViewItemCount(Control list) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewItemCount");
  return r ? static_cast<int>(r->rows.size()) : 0;
}

void ListViewDeleteAllItems(Control list) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewDeleteAllItems");
  if (!r) return;
  r->rows.clear();
  ui::NotifyContent(r);
}

void ListViewClear(Control list) {
  ui::ControlRec* r = RecOfKind(list, ControlKind::ListView, "ListViewClear");
  if (!r) return;
  r->rows.clear();
  // Removes the columns as well as the rows, unlike ListViewDeleteAllItems.
  r->columns.clear();
  ui::NotifyContent(r);
}

// ---- Boards ------------------------------------------------------------------------------

Canvas* ui::BoardCanvasOf(Control board) {
  ui::ControlRec* r = RecOfKind(board, ControlKind::Board, "BoardCanvas");
  if (!r || !r->canvas) return nullptr;
  // The board is marked touched on the assumption that the caller draws on it; the view hears of
  // it at the next FlushBoards.
  S().touchedBoards.insert(r->id);
  return r->canvas.get();
}

// ---- Hotkeys ----------------------------------------------------------------------------------

int RegisterGlobalHotKey(Control window, Control target, int modifiers, int key) {
  ui::CheckThread("RegisterGlobalHotKey");
  ui::State& s = S();
  ui::ControlRec* w = Rec(window);
  ui::ControlRec* t = Rec(target);
  if (!w || w->kind != ControlKind::Window || !t || key <= 0) return 0;
  // Only Ctrl, Shift and Alt count: Ctrl+Shift+F1 is modifiers 3 and key 112. 0 is returned for an
  // invalid window or target, a key of 0 or less, or a combination already registered by any
  // window.
  modifiers &= kModCtrl | kModShift | kModAlt;
  for (const ui::HotKey& h : s.hotkeys) {
    if (h.modifiers == modifiers && h.key == key) return 0;
  }
  const int id = s.nextHotkeyId++;
  s.hotkeys.push_back({id, window.id, target.id, modifiers, key});
  return id;
}

int RegisterGlobalHotKey(int64_t windowHandle, int64_t targetHandle, int modifiers, int key) {
  return RegisterGlobalHotKey(ControlFromHandle(windowHandle), ControlFromHandle(targetHandle), modifiers, key);
}

// ---- Loop and threads -------------------------------------------------------------------------

namespace {

void ProcessOnce() {
  ui::State& s = S();
  // The order is native events, posted calls, due timers, then a flush of boards touched outside
  // any handler.
  if (s.view) s.view->ProcessNativeEvents(false, 0);
  ui::RunPostedCalls();
  ui::FireDueTimers();
  ui::FlushBoards();
}

bool TasksPending() {
  ui::State& s = S();
  std::lock_guard<std::mutex> lock(s.taskMutex);
  return !s.tasks.empty();
}

// Waits for posted calls, window-system events or the timeout (< 0: none).
void WaitForWork(int64_t timeoutMs) {
  ui::State& s = S();
  if (s.view) {
    // With a view, the view does the waiting, its timeout clipped to INT32_MAX; -1 passes through
    // as no timeout. Without one, only a posted call or the timeout ends the wait.
    s.view->ProcessNativeEvents(true, static_cast<int>(std::min<int64_t>(timeoutMs, INT32_MAX)));
    return;
  }
  std::unique_lock<std::mutex> lock(s.taskMutex);
  auto ready = [&] { return !s.tasks.empty(); };
  if (timeoutMs < 0) {
    s.taskCv.wait(lock, ready);
  } else {
    s.taskCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  }
}

// Closes every open window as the user would, the newest first, with its
// Closing handler; a window that handlers open meanwhile is closed in turn.
void CloseEveryWindow() {
  ui::State& s = S();
  // Each window is tried once. A window whose close returns at once because its Closing handler is
  // already running is therefore not retried forever.
  std::set<uint64_t> tried;
  for (;;) {
    uint64_t next = 0;
    for (auto it = s.windows.rbegin(); it != s.windows.rend(); ++it) {
      if (!tried.count(*it)) {
        next = *it;
        break;
      }
    }
    if (next == 0) return;
    tried.insert(next);
    CloseFormWindow(Control{next});
  }
}

}  // namespace

void RequestProgramEnd() {
  // Posted, so it may be called from any thread and runs on the window thread.
  PostToWindowThread([] {
    ui::State& s = S();
    s.endRequested = true;
    if (s.dialogsUp == 0) return;  // the message loop closes the windows once no handler runs
    // A message box or dialog is up, waiting for an answer nobody will give,
    // and the handler that asked for it must not go on with an answer it
    // was not given: the program ends here, its windows closed and its exit
    // hooks run as at a normal end.
    CloseEveryWindow();
    RunExitHooks();
    std::fflush(nullptr);
    // std::_Exit skips std::atexit handlers and static destructors, so the exit hooks are run and
    // the streams flushed by hand first.
    std::_Exit(0);
  });
}

bool ProgramEndRequested() { return S().endRequested; }

int RunMessageLoop() {
  ui::CheckThread("RunMessageLoop");
  ui::State& s = S();
  // Returns 0 once no window is open, after running the exit hooks.
  while (!s.windows.empty()) {
    ProcessOnce();
    // Here no handler is running: closing the windows ends no work half-way.
    if (s.endRequested) CloseEveryWindow();
    if (s.windows.empty() || TasksPending()) continue;
    if (s.testClock && !s.view) {
      // Only other threads can bring work now; never wait forever in a test.
      WaitForWork(2000);
      if (!TasksPending()) {
        throw std::logic_error("message loop: windows are open but nothing happens (test clock)");
      }
      continue;
    }
    // With the test clock and a view, the wait has no timeout; otherwise it lasts until the next
    // timer is due.
    WaitForWork(s.testClock ? -1 : ui::MillisecondsToNextTimer());
  }
  RunExitHooks();
  return 0;
}

void ProcessPendingEvents() {
  ui::CheckThread("ProcessPendingEvents");
  // Holding Busy makes depth nonzero, so hotkeys do not act while this runs.
  ui::Busy busy;
  ProcessOnce();
}

void PauseProcessingEvents(int milliseconds) {
  // Off the window thread it only sleeps, and not at all under the test clock. On the thread, the
  // test clock is advanced instead. Otherwise events are processed until the deadline, waking
  // early for timers.
  if (!OnWindowThread()) {
    if (!S().testClock) std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, milliseconds)));
    return;
  }
  ui::Busy busy;
  if (S().testClock) {
    AdvanceTestClock(milliseconds);
    return;
  }
  const int64_t deadline = ClockMilliseconds() + std::max(0, milliseconds);
  while (true) {
    ProcessOnce();
    const int64_t now = ClockMilliseconds();
    if (now >= deadline) break;
    int64_t wait = deadline - now;
    const int64_t timer = ui::MillisecondsToNextTimer();
    if (timer >= 0) wait = std::min(wait, timer);
    if (!TasksPending()) WaitForWork(wait);
  }
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
  ui::CheckThread("ProcessEventsUntil");
  ui::Busy busy;
  // Real steady-clock time is measured even under the test clock. done is polled at least every 50
  // ms, and a timeout below 0 means none; at the timeout the result is whatever done() says then.
  const int64_t start = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  while (true) {
    ProcessOnce();
    if (done()) return true;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (timeoutMs >= 0 && now - start >= timeoutMs) return done();
    int64_t wait = timeoutMs >= 0 ? timeoutMs - (now - start) : 50;
    wait = std::min<int64_t>(wait, 50);  // done() may turn true without an event
    if (!S().testClock) {
      const int64_t timer = ui::MillisecondsToNextTimer();
      if (timer >= 0) wait = std::min(wait, timer);
    }
    if (!TasksPending()) WaitForWork(wait);
  }
}

void PostToWindowThread(std::function<void()> fn) {
  ui::State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.taskMutex);
    // The queue is guarded by the mutex, so any thread may post; Wake ends whichever wait the
    // window thread is in.
    s.tasks.push_back(std::move(fn));
  }
  ui::Wake();
}

void RegisterExitHook(std::function<void()> hook) { S().exitHooks.push_back(std::move(hook)); }

void RunExitHooks() {
  ui::State& s = S();
  if (s.exitHooksRan) return;
  s.exitHooksRan = true;
  // The hooks are moved out before they run, so hooks registered while they run are kept but never
  // run in this start.
  auto hooks = std::move(s.exitHooks);
  s.exitHooks.clear();
  for (auto& hook : hooks) hook();
}

// ---- Clock ---------------------------------------------------------------------------------------

int64_t ClockMilliseconds() { return ui::Now(); }

void AdvanceTestClock(int milliseconds) {
  ui::CheckThread("AdvanceTestClock");
  ui::State& s = S();
  if (!s.testClock) throw std::logic_error("AdvanceTestClock needs the test clock");
  // Jumps the clock to each timer due by the target, running posted calls before each and firing
  // the timer there. From 0 with target 1000 and a 300 ms timer, it fires at 300, 600 and 900,
  // then the clock is set to 1000. A timer due exactly at the target fires.
  const int64_t target = s.testNow + std::max(0, milliseconds);
  while (true) {
    ui::RunPostedCalls();
    const int64_t next = ui::MillisecondsToNextTimer();
    if (next < 0 || s.testNow + next > target) break;
    s.testNow += next;
    ui::FireDueTimers();
  }
  s.testNow = std::max(s.testNow, target);
  ProcessOnce();
}

void AdvanceTestClockWhileBusy(int milliseconds) {
  ui::CheckThread("AdvanceTestClockWhileBusy");
  ui::State& s = S();
  if (!s.testClock) throw std::logic_error("AdvanceTestClockWhileBusy needs the test clock");
  // Moves the clock without firing anything, as if the thread were busy; overdue timers fire at
  // the next processing, each once.
  s.testNow += std::max(0, milliseconds);
}

// ---- Mouse and screen ------------------------------------------------------------------------------

int GetMouseX() {
  ui::State& s = S();
  if (s.haveTestCursor) return s.testCursorX;
  int x = 0, y = 0;
  // 0 without a view or a test point; the view is asked for both coordinates on each call.
  if (s.view) s.view->CursorPosition(&x, &y);
  return x;
}

int GetMouseY() {
  ui::State& s = S();
  if (s.haveTestCursor) return s.testCursorY;
  int x = 0, y = 0;
  if (s.view) s.view->CursorPosition(&x, &y);
  return y;
}

std::optional<ScreenColour> GetScreenColourUnderMouse() {
  ui::State& s = S();
  // Nothing without a test colour or a view, meaning there is no display.
  if (s.haveTestColour) return s.testColour;
  if (s.view) return s.view->ScreenColourAt(GetMouseX(), GetMouseY());
  return std::nullopt;  // no display at all
}

void SetTestCursorPosition(int x, int y) {
  ui::State& s = S();
  s.haveTestCursor = true;
  s.testCursorX = x;
  s.testCursorY = y;
}

void SetTestScreenColour(int red, int green, int blue) {
  ui::State& s = S();
  s.haveTestColour = true;
  s.testColour = ScreenColour{red, green, blue};
}

void SetTestScreenUnreadable() {
  ui::State& s = S();
  s.haveTestColour = true;
  s.testColour = std::nullopt;
}

// ---- Input ----------------------------------------------------------------------------------------------

void InputMouse(Control c, Event event, int x, int y, int modifiers) {
  ui::CheckThread("InputMouse");
  ui::EntryPoint entry;
  ui::ControlRec* r = Rec(c);
  // Ignored for controls that are hidden or disabled, themselves or through an ancestor.
  if (!r || !ui::EffectivelyShown(r) || !ui::EffectivelyEnabled(r)) return;
  EventArgs args;
  args.x = x;
  args.y = y;
  args.modifiers = modifiers;
  switch (event) {
    case Event::LeftMousePressed:
      // Focus comes before the press handler, and focus handlers may close the control, hence the
      // second lookup.
      if (ui::TakesFocus(r->kind)) FocusControl(c);
      if (!(r = Rec(c))) return;
      r->pressed = true;
      ui::Raise(r, event, args);
      return;
    case Event::LeftMouseReleased: {
      // A click needs a press on this control first and a release inside it in its own
      // coordinates; a release after a caption drag has pressed cleared. A check box is flipped
      // before Clicked. A colour picker raises Clicked, then asks the colour dialog; it stores the
      // colour masked to 24 bits and raises ColourChanged only when confirmed.
      const bool wasPressed = r->pressed;
      r->pressed = false;
      ui::Raise(r, event, args);
      if (!(r = Rec(c)) || !wasPressed) return;
      // The right and bottom edges are outside: with width 80, x = 80 is not a click.
      const bool inside = x >= 0 && y >= 0 && x < Width(c) && y < Height(c);
      if (!inside) return;
      if (r->kind == ControlKind::CheckBox) {
        ui::SetProperty(r, prop::kCheckTicked, r->props[prop::kCheckTicked].AsInt() == 0 ? 1 : 0);
        ui::Raise(r, Event::Clicked, {});
      } else if (r->kind == ControlKind::PictureButton) {
        ui::Raise(r, Event::Clicked, {});
      } else if (r->kind == ControlKind::ColourPicker) {
        ui::Raise(r, Event::Clicked, {});
        if (!(r = Rec(c))) return;
        DialogRequest q;
        q.type = DialogType::Colour;
        q.colour = static_cast<Colour>(r->props[prop::kPickerColour].AsInt());
        const DialogAnswer a = ui::AskDialog(q);
        if (a.confirmed && (r = Rec(c))) {
          ui::SetProperty(r, prop::kPickerColour, static_cast<int64_t>(a.colour & 0xFFFFFF));
          ui::Raise(r, Event::ColourChanged, {});
        }
      }
      return;
    }
    default:
      ui::Raise(r, event, args);
  }
}

void InputClick(Control c) {
  // At the centre: an 80 by 24 control is clicked at (40, 12).
  const int x = Width(c) / 2, y = Height(c) / 2;
  InputMouse(c, Event::LeftMousePressed, x, y);
  InputMouse(c, Event::LeftMouseReleased, x, y);
}

bool InputKey(Control window, int key, int modifiers, bool autoRepeat) {
  ui::CheckThread("InputKey");
  ui::EntryPoint entry;
  ui::State& s = S();
  ui::ControlRec* w = Rec(window);
  if (!w || w->kind != ControlKind::Window) return false;
  // Returns true when the combination belongs to a hotkey of this window, even if it does not act.
  // Otherwise KeyPressed goes to the focused control, or to the window when none has focus, and
  // false is returned.
  const int mods = modifiers & (kModCtrl | kModShift | kModAlt);
  for (const ui::HotKey& h : s.hotkeys) {
    if (h.window != window.id || h.modifiers != mods || h.key != key) continue;
    // The combination belongs to the hotkey; it acts only on a fresh press in
    // the active window while nothing else runs.
    if (!autoRepeat && s.depth == 0 && s.activeWindow == window.id) {
      // The hotkey arrives as Feedback on its target, with the hotkey's id as value1.
      SendFeedback(Control{h.target}, h.id, 0);
    }
    return true;
  }
  ui::ControlRec* target = ui::RecId(w->focus);
  if (!target) target = w;
  EventArgs args;
  args.key = key;
  args.modifiers = mods;
  ui::Raise(target, Event::KeyPressed, args);
  return false;
}

namespace {

ui::ControlRec* FocusedEdit(Control window) {
  ui::ControlRec* w = Rec(window);
  if (!w) return nullptr;
  ui::ControlRec* r = ui::RecId(w->focus);
  // Only an enabled edit box with focus takes typed text.
  return r && r->kind == ControlKind::Edit && ui::EffectivelyEnabled(r) ? r : nullptr;
}

}  // namespace

void InputText(Control window, const std::string& text) {
  ui::CheckThread("InputText");
  ui::EntryPoint entry;
  ui::ControlRec* r = FocusedEdit(window);
  if (!r || text.empty()) return;
  // Appends to the text; SetProperty raises TextChanged.
  ui::SetProperty(r, prop::kEditText, r->props[prop::kEditText].AsText() + text);
  ui::FlushBoards();
}

void InputBackspace(Control window) {
  ui::CheckThread("InputBackspace");
  ui::EntryPoint entry;
  ui::ControlRec* r = FocusedEdit(window);
  if (!r) return;
  std::string text = r->props[prop::kEditText].AsText();
  if (text.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove one whole character: "a中" (1 + 3
  // bytes) is cut at index 1, leaving "a".
  size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.erase(cut);
  ui::SetProperty(r, prop::kEditText, text);
  ui::FlushBoards();
}

void InputEditText(Control edit, const std::string& text) {
  ui::CheckThread("InputEditText");
  ui::EntryPoint entry;
  ui::ControlRec* r = Rec(edit);
  if (!r || r->kind != ControlKind::Edit) return;
  // Replaces the whole text without telling the view, which reported it; TextChanged is still
  // raised.
  ui::SetProperty(r, prop::kEditText, text, false);
  ui::FlushBoards();
}

void InputSelectComboItem(Control combo, int index) {
  ui::CheckThread("InputSelectComboItem");
  ui::EntryPoint entry;
  ui::ControlRec* r = Rec(combo);
  if (!r || r->kind != ControlKind::Combo || !ui::EffectivelyEnabled(r)) return;
  // An index outside the items is ignored; ListItemSelected follows the store.
  if (index < 0 || index >= static_cast<int>(r->items.size())) return;
  ui::SetProperty(r, prop::kComboCurrent, index);
  ui::Raise(r, Event::ListItemSelected, {});
}

void InputScroll(Control bar, int position) {
  ui::CheckThread("InputScroll");
  ui::EntryPoint entry;
  ui::ControlRec* r = Rec(bar);
  if (!r || (r->kind != ControlKind::HScrollBar && r->kind != ControlKind::VScrollBar) ||
      !ui::EffectivelyEnabled(r)) {
    return;
  }
  // SetProperty clamps the position, and PositionChanged is raised even when the value did not
  // change.
  ui::SetProperty(r, prop::kScrollPosition, position);
  ui::Raise(r, Event::PositionChanged, {});
}

void InputCloseWindow(Control window) {
  ui::EntryPoint entry;
  // The thread is checked inside CloseFormWindow.
  CloseFormWindow(window);
}

void ActivateWindow(Control window) {
  ui::CheckThread("ActivateWindow");
  const ui::ControlRec* r = Rec(window);
  if (r && r->kind == ControlKind::Window) ui::ActivateWindowNow(window.id);
}

void InputWindowActivated(Control window, bool active) {
  ui::CheckThread("InputWindowActivated");
  ui::EntryPoint entry;
  ui::State& s = S();
  if (!Rec(window)) return;
  // Deactivating a window that is not the active one changes nothing.
  if (active) {
    ui::ActivateWindowNow(window.id);
  } else if (s.activeWindow == window.id) {
    s.activeWindow = 0;
  }
}

void InputWindowGeometry(Control window, int left, int top, int width, int height) {
  ui::CheckThread("InputWindowGeometry");
  ui::ControlRec* r = Rec(window);
  if (!r) return;
  // Stored directly: neither the view nor any handler hears of it.
  r->props[prop::kLeft] = left;
  r->props[prop::kTop] = top;
  r->props[prop::kWidth] = width;
  r->props[prop::kHeight] = height;
}

// False once the dragged control has closed.
bool IsDragging() { return S().drag.control != 0 && Rec(Control{S().drag.control}); }

Control DraggedControl() { return IsDragging() ? Control{S().drag.control} : Control{}; }

void InputDragMove(int screenX, int screenY) {
  ui::CheckThread("InputDragMove");
  ui::EntryPoint entry;
  ui::State& s = S();
  ui::ControlRec* r = ui::RecId(s.drag.control);
  if (!r) return;
  // The control is looked up again between the two writes, in case the first one closed it.
  ui::SetProperty(r, prop::kLeft, s.drag.startLeft + (screenX - s.drag.startX));
  if ((r = ui::RecId(s.drag.control))) ui::SetProperty(r, prop::kTop, s.drag.startTop + (screenY - s.drag.startY));
}

// Ends any drag; a drag of a control that has since closed ends by itself.
void InputDragEnd() { S().drag = {}; }

}  // namespace tuvexa
