/*
 * Colours edit boxes by focus state. SetLook writes both colours, the EventArgs overloads let the
 * same looks serve as event handlers, and BindEditBoxFocusStyling registers them for each listed
 * edit box.
 */
#include "app/edit_box_style.h"

namespace tuvexa {

namespace {

void SetLook(Control edit, Colour text, Colour back) {
  WriteControlProperty(edit, prop::kEditTextColour, static_cast<int64_t>(text));
  WriteControlProperty(edit, prop::kEditBackColour, static_cast<int64_t>(back));
}

}  // namespace

void HighlightEditBox(Control edit) { SetLook(edit, kFocusedEditText, kFocusedEditBack); }
void HighlightEditBox(const EventArgs& e) { HighlightEditBox(e.control); }

void RestoreEditBox(Control edit) { SetLook(edit, kUnfocusedEditText, kUnfocusedEditBack); }
void RestoreEditBox(const EventArgs& e) { RestoreEditBox(e.control); }

void RestoreEditBoxDefaultZero(Control edit) {
  // Only a text with no characters at all gets "0"; the unfocused look is restored in either case.
  if (Text(edit).empty()) SetText(edit, "0");
  RestoreEditBox(edit);
}
void RestoreEditBoxDefaultZero(const EventArgs& e) { RestoreEditBoxDefaultZero(e.control); }

void BindEditBoxFocusStyling(const std::string& formName, std::initializer_list<const char*> edits,
                             EditBoxRestore restore) {
  // The casts pick the EventArgs overload out of each overloaded name, the one a handler receives.
  const Handler highlight = static_cast<void (*)(const EventArgs&)>(HighlightEditBox);
  const Handler restoreLook = restore == EditBoxRestore::kDefaultZero
                                  ? static_cast<void (*)(const EventArgs&)>(RestoreEditBoxDefaultZero)
                                  : static_cast<void (*)(const EventArgs&)>(RestoreEditBox);
  // Each named edit box gets one GotFocus and one LostFocus registration; the LostFocus handler is
  // chosen once for the whole list.
  for (const char* edit : edits) {
    RegisterHandler(formName, edit, Event::GotFocus, highlight);
    RegisterHandler(formName, edit, Event::LostFocus, restoreLook);
  }
}

}  // namespace tuvexa
