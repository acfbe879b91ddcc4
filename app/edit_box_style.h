#pragma once
// Edit boxes that show where the keyboard is: black text on white while they
// have the focus, white text on RGB(40, 40, 40) without it, the look their
// forms give them. The designer's pane edit boxes and the layout window's
// size and coordinate edits bind these to GotFocus and LostFocus; the look
// follows the focus and keeps no state of its own.

#include <initializer_list>
#include <string>

#include "platform/text/text.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

inline constexpr Colour kFocusedEditText = RgbColour(0, 0, 0);
inline constexpr Colour kFocusedEditBack = RgbColour(255, 255, 255);
inline constexpr Colour kUnfocusedEditText = RgbColour(255, 255, 255);
inline constexpr Colour kUnfocusedEditBack = RgbColour(40, 40, 40);

// The focused look.
void HighlightEditBox(Control edit);
void HighlightEditBox(const EventArgs& e);
// The unfocused look.
void RestoreEditBox(Control edit);
void RestoreEditBox(const EventArgs& e);
// The unfocused look, after putting "0" into an edit box left without any
// character (a text of blanks stays as it is), for numbers that must not be
// left empty.
void RestoreEditBoxDefaultZero(Control edit);
void RestoreEditBoxDefaultZero(const EventArgs& e);

// What an edit box gets back when it loses the focus.
enum class EditBoxRestore { kAsTyped, kDefaultZero };

// Binds HighlightEditBox to GotFocus and RestoreEditBox (or, with
// kDefaultZero, RestoreEditBoxDefaultZero) to LostFocus of each named edit box
// of the form.
void BindEditBoxFocusStyling(const std::string& formName, std::initializer_list<const char*> edits,
                             EditBoxRestore restore = EditBoxRestore::kAsTyped);

}  // namespace tuvexa
