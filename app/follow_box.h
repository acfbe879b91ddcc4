#pragma once
// Input boxes that follow the mouse over a page, with axis locks and ruler
// pointers: the designer's four layer boxes ("时钟1" to "时钟4") and the layout
// window's page box ("时钟1" there) work alike, and both call these helpers.
//
// The windows look the same: a page area (a picture box on the window) holds
// the page canvas, the input boxes lie on the canvas (so their left and top are
// page coordinates), four frames border the area (left, right, top bar,
// bottom), and two rulers carry a pointer each. Every place is read afresh at
// each use, so the helpers follow a window, an area or a canvas that has been
// dragged or scrolled.
//
// Each axis has an edit box and an axis lock button. The lock's state is the
// picture it shows: kAxisFollowImage (an open padlock) = the axis follows the
// mouse, kAxisLockedImage (a closed padlock) = the axis is held at the number in
// its edit box. Positions are summed in double and truncated toward zero;
// positions written into controls are bounded to -kMaxBoxPosition ..
// kMaxBoxPosition, while an edit box's typed text stays as it was typed.

#include <string>

#include "platform/ui/toolkit.h"

namespace tuvexa {

// The axis lock pictures (files under forms/).
inline constexpr const char* kAxisFollowImage = "pictures/axis_follow.png";  // open padlock
inline constexpr const char* kAxisLockedImage = "pictures/axis_locked.png";  // closed padlock

// A box's left or top is kept within this many pixels of the page's corner.
inline constexpr int kMaxBoxPosition = 16384;

// A box follows the mouse while its timer runs with this period; a stopped
// timer (period 0) leaves it where it is.
inline constexpr int kFollowPeriodMs = 100;

// The controls of one window that every box of that window shares.
struct FollowPage {
  const char* area;         // the page area, a control on the window ("图片框3")
  const char* canvas;       // the page canvas in the area ("画板1"); the boxes lie on it
  const char* leftFrame;    // the frames around the area: the mouse must lie
  const char* rightFrame;   //   right of the left frame, left of the right frame,
  const char* topFrame;     //   below the top bar and above the bottom frame
  const char* bottomFrame;  //   ("图片框2", "图片框8", "图片框4", "图片框7")
  const char* xPointer;     // "横指针", a child of the top ruler
  const char* yPointer;     // "纵指针", a child of the left ruler
};

// The edit boxes and locks of one box's two axes.
struct FollowAxes {
  const char* xEdit;  // e.g. "横坐标2"
  const char* yEdit;  // e.g. "纵坐标2"
  const char* xLock;  // e.g. "图形按钮7"
  const char* yLock;  // e.g. "图形按钮9"
};

// Where a following box stands against the mouse pointer (px, py on the page).
enum class FollowPlace {
  kRightOfPointer,  // left px + 10 - width / 2, top py - height / 2: picture, QR, shape, layout page
  kAbovePointer,    // left px - width / 2, top py - height - 20: the text edit box
  kOnPointer,       // left px - width / 2, top py - height / 2: the text preview
};

// The names both the designer ("开发者界面") and the layout window ("设置排版")
// give these controls.
inline constexpr FollowPage kFollowPage = {"图片框3", "画板1", "图片框2", "图片框8",
                                                   "图片框4", "图片框7", "横指针",  "纵指针"};

// The control's left and top in its window's client area (its own place plus
// the places of the containers it lies in).
int LeftInWindow(Control c);
int TopInWindow(Control c);

// True when the mouse cursor lies strictly inside the page area and strictly
// between the four frames. bottomMargin shortens the bottom bound by that many
// pixels (the shape box stops following within its own height of the bottom).
bool MouseOverPage(Control window, const FollowPage& page, int bottomMargin = 0);

// Where the box would stand if both axes followed the mouse, before truncation.
struct FollowPoint {
  double left = 0;
  double top = 0;
};
FollowPoint FollowPosition(Control window, const FollowPage& page, Control box, FollowPlace place);

// A number typed into an axis's edit box as a box position: ToNumber of its
// text, truncated, bounded to +-kMaxBoxPosition.
int TypedBoxPosition(Control edit);
// A computed position as a box position: truncated, bounded to +-kMaxBoxPosition.
int BoxPosition(double value);

// Moves the box by its two locks: a following axis takes the follow position
// and its edit box then shows the box's new left or top; a locked axis takes
// the number in its edit box, whose text is left as it is.
void MoveBox(Control window, const FollowPage& page, const FollowAxes& axes, Control box, FollowPlace place);

// Shows both ruler pointers.
void ShowRulerPointers(Control window, const FollowPage& page);

// Puts the pointers at the box's left (top ruler) and top (left ruler),
// measured from where each ruler now lies.
void MarkBoxOnRulers(Control window, const FollowPage& page, Control box);

// One tick of a box that follows alone (picture, QR, shape, layout page): when
// the mouse is over the page, shows the pointers, moves the box, marks it on
// the rulers and, when focusBox, gives it the keyboard focus. bottomMargin as
// for MouseOverPage. False when the mouse was elsewhere and nothing changed.
bool FollowMouseTick(Control window, const FollowPage& page, const FollowAxes& axes, Control box,
                     FollowPlace place, bool focusBox, int bottomMargin = 0);

// F1 of a box: a stopped follow timer starts (kFollowPeriodMs), a running one stops.
void ToggleFollowTimer(Control timer);

// True when the lock button shows kAxisLockedImage.
bool AxisLocked(Control lockButton);

// Clicked of an axis lock button: locked becomes following, anything else
// becomes locked. Nothing moves until the next tick.
void ToggleAxisLock(const EventArgs& e);
void ToggleAxisLock(Control lockButton);

}  // namespace tuvexa
