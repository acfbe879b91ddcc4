#pragma once
// Checks of a window as its form builds it: a table of expected controls
// (written from the window's description, not from the form), and the Qt
// view's widgets against the model.

#include <climits>
#include <string>

#include "platform/ui/toolkit.h"

namespace tuvexa::test {

inline constexpr int kAnySide = INT_MIN;  // a side of a place that is not checked

struct FormPlace {
  int left = kAnySide, top = kAnySide, width = kAnySide, height = kAnySide;
};
inline constexpr FormPlace kUnplaced{};

enum FormShown { kHidden, kShown };
enum FormAble { kDisabled, kEnabled };

struct ExpectedControl {
  const char* name;
  ControlKind kind;
  const char* parent;  // "" = the window
  FormPlace place;
  const char* text;  // nullptr: not checked
  FormShown shown;
  FormAble able;
};

// Expects the control of the open window to be as described.
void ExpectControl(Control window, const ExpectedControl& e);

// The name of the control's container ("" for the window).
std::string ParentName(Control c);

// n blanks, for captions spaced out with blanks.
std::string Blanks(int n);

// The bytes of a file embedded from forms/.
Bytes EmbeddedBytes(const char* file);

// With the Qt view running: expects every control of the window that is seen
// to have a widget where the model puts it, hidden or shown as the model says,
// and the others none. Returns the number of widgets.
int ExpectWidgetsMatchModel(Control window);

}  // namespace tuvexa::test
