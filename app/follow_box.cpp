/*
 * Moves an input box after the mouse over a page and keeps the ruler pointers on it. Places are
 * found by adding up each control's parents and then the window's own place, in double, so every
 * tick reads the layout as it is now. FollowMouseTick runs the steps in order: the mouse must lie
 * inside the page area and its frames, then the pointers are shown, the box moves by its axis
 * locks, and the pointers are set at its new left and top. A lock's state lives only in the
 * picture it shows.
 */
#include "app/follow_box.h"

#include <algorithm>

#include "app/picture_buttons.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

enum class AxisState { kFollows, kLocked, kNeither };

AxisState StateOf(Control lock) {
  if (ShowsPicture(lock, prop::kButtonNormal, kAxisFollowImage)) return AxisState::kFollows;
  if (ShowsPicture(lock, prop::kButtonNormal, kAxisLockedImage)) return AxisState::kLocked;
  return AxisState::kNeither;
}

// The place (Left or Top) of the control plus those of the containers it
// lies in, summed in double.
int SumInWindow(Control c, int (*place)(Control)) {
  // The loop adds a control's place only while it has a parent, so the topmost control, the
  // window, is left out; a null control gives 0.
  double sum = 0;
  for (Control p = c; p && ParentControl(p); p = ParentControl(p)) sum += place(p);
  return TruncToInt32(sum);
}

// Sums places in double: a window or a control placed far out never overflows.
double LeftOnScreen(Control window, Control c) {
  return static_cast<double>(Left(window)) + LeftInWindow(c);
}
double TopOnScreen(Control window, Control c) { return static_cast<double>(Top(window)) + TopInWindow(c); }

}  // namespace

int LeftInWindow(Control c) { return SumInWindow(c, Left); }

int TopInWindow(Control c) { return SumInWindow(c, Top); }

bool MouseOverPage(Control window, const FollowPage& page, int bottomMargin) {
  const double mx = GetMouseX(), my = GetMouseY();
  const Control area = FindControl(window, page.area);
  const Control left = FindControl(window, page.leftFrame), right = FindControl(window, page.rightFrame);
  const Control top = FindControl(window, page.topFrame), bottom = FindControl(window, page.bottomFrame);
  if (!area || !left || !right || !top || !bottom) return false;

  const double areaLeft = LeftOnScreen(window, area), areaTop = TopOnScreen(window, area);
  // Each bound is the tighter of the area's edge and the frame's inner edge: with the area's left
  // at 200 on screen and the left frame ending at 250, x must exceed 250.
  const double minX = std::max(areaLeft, LeftOnScreen(window, left) + Width(left));
  const double maxX = std::min(areaLeft + Width(area), LeftOnScreen(window, right));
  const double minY = std::max(areaTop, TopOnScreen(window, top) + Height(top));
  // The margin comes off after the tighter bottom edge is chosen.
  const double maxY = std::min(areaTop + Height(area), TopOnScreen(window, bottom)) - bottomMargin;
  return minX < mx && mx < maxX && minY < my && my < maxY;
}

FollowPoint FollowPosition(Control window, const FollowPage& page, Control box, FollowPlace place) {
  const Control canvas = FindControl(window, page.canvas);
  // The mouse position relative to the canvas, that is, in page coordinates.
  const double px = GetMouseX() - LeftOnScreen(window, canvas);
  const double py = GetMouseY() - TopOnScreen(window, canvas);
  const double w = Width(box), h = Height(box);
  switch (place) {
    case FollowPlace::kRightOfPointer:
      // Example: with the mouse at page x 200 and a box 40 wide, left = 200 + 10 - 20 = 190.
      return {px + 10 - w / 2, py - h / 2};
    case FollowPlace::kAbovePointer:
      return {px - w / 2, py - h - 20};
    case FollowPlace::kOnPointer:
      break;
  }
  // kOnPointer reaches this line and centres the box on the pointer.
  return {px - w / 2, py - h / 2};
}

// Truncates first, then clamps: -20000.7 gives -20000 and then -16384.
int BoxPosition(double value) { return std::clamp(TruncToInt32(value), -kMaxBoxPosition, kMaxBoxPosition); }

int TypedBoxPosition(Control edit) { return BoxPosition(ToNumber(Text(edit))); }

void MoveBox(Control window, const FollowPage& page, const FollowAxes& axes, Control box, FollowPlace place) {
  const Control xEdit = FindControl(window, axes.xEdit), yEdit = FindControl(window, axes.yEdit);
  const AxisState x = StateOf(FindControl(window, axes.xLock));
  const AxisState y = StateOf(FindControl(window, axes.yLock));
  // A lock showing neither picture leaves the box and both edit boxes untouched.
  if (x == AxisState::kNeither || y == AxisState::kNeither) return;

  const FollowPoint follow = FollowPosition(window, page, box, place);
  if (x == AxisState::kFollows) {
    SetLeft(box, BoxPosition(follow.left));
  } else {
    SetLeft(box, TypedBoxPosition(xEdit));
  }
  if (y == AxisState::kFollows) {
    SetTop(box, BoxPosition(follow.top));
  } else {
    SetTop(box, TypedBoxPosition(yEdit));
  }
  // The edit boxes of following axes show where the box now stands.
  if (x == AxisState::kFollows) SetText(xEdit, ToText(Left(box)));
  if (y == AxisState::kFollows) SetText(yEdit, ToText(Top(box)));
}

void ShowRulerPointers(Control window, const FollowPage& page) {
  SetVisible(FindControl(window, page.xPointer), true);
  SetVisible(FindControl(window, page.yPointer), true);
}

void MarkBoxOnRulers(Control window, const FollowPage& page, Control box) {
  const Control xPointer = FindControl(window, page.xPointer);
  const Control yPointer = FindControl(window, page.yPointer);
  // The pointer is a child of its ruler, so the box's place in the window minus the ruler's place
  // in the window gives the pointer's left within the ruler.
  SetLeft(xPointer, TruncToInt32(static_cast<double>(LeftInWindow(box)) - LeftInWindow(ParentControl(xPointer))));
  SetTop(yPointer, TruncToInt32(static_cast<double>(TopInWindow(box)) - TopInWindow(ParentControl(yPointer))));
}

bool FollowMouseTick(Control window, const FollowPage& page, const FollowAxes& axes, Control box,
                     FollowPlace place, bool focusBox, int bottomMargin) {
  // Nothing is shown or moved while the mouse is off the page, so the box stays where the last
  // tick left it.
  if (!MouseOverPage(window, page, bottomMargin)) return false;
  ShowRulerPointers(window, page);
  MoveBox(window, page, axes, box, place);
  MarkBoxOnRulers(window, page, box);
  if (focusBox) FocusControl(box);
  return true;
}

// Any nonzero period counts as running and stops the timer.
void ToggleFollowTimer(Control timer) { SetTimerPeriod(timer, TimerPeriod(timer) == 0 ? kFollowPeriodMs : 0); }

bool AxisLocked(Control lockButton) { return StateOf(lockButton) == AxisState::kLocked; }

void ToggleAxisLock(Control lockButton) {
  // Only a locked button unlocks; a following button, or one showing neither picture, becomes
  // locked.
  SetButtonPicture(lockButton, prop::kButtonNormal, AxisLocked(lockButton) ? kAxisFollowImage : kAxisLockedImage);
}

void ToggleAxisLock(const EventArgs& e) { ToggleAxisLock(e.control); }

}  // namespace tuvexa
