#pragma once
// Form descriptions: one UTF-8 text file per window under forms/, compiled
// into the program. A form is a list of sections, the window first:
//
//   # comment
//   [窗口 Tuvexa]             <- "[" kind name "]"; the window's name is its form name
//   place = 50, 50, 750, 455  <- left, top, width, height
//   title = Tuvexa
//
//   [透明标签 透明标签5]
//   parent = 图片框4          <- default: the window
//   place = 104, 49, 542, 88
//   text = "Tuvexa"           <- quotes keep blanks; \r \n \t \\ \" are escapes
//
// Keys (each optional):
//   id            the control's fixed id (a number)
//   parent        name of the containing control
//   place         left, top, width, height (non-visual controls need none)
//   text          text of an edit box, label, check box, window title, menu caption
//   visible       1 or 0          disabled   1 or 0
//   font          name, size[, bold][, escapement]
//   textcolour    r, g, b         backcolour r, g, b      colour   r, g, b
//   picture       a file under forms/ (picture box, board background, window background)
//   normal, hot, pressed          the three pictures of a picture button
//   item          one item of a combo box (repeat the key for more)
//   column        title, width    one column of a report-view list (repeatable)
//   current       current item of a combo box
//   period        timer period in milliseconds
//   minimum, maximum, position    scroll and progress bars
//   ticked        check box
//   align         left, centre or right (labels)
//   fit           natural, stretch or centre (picture boxes)
//   pointer       mouse pointer number
//   frameless     1: a window without border or title bar
//   shortcut      the shortcut text shown beside a menu item
//   dialog        open, save, font or colour (common dialog)
//   filter, extension, title      common dialog
//   pN            property N written as it stands (a number, or a text)
// Later sections lie above earlier ones where controls overlap.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/kinds.h"

namespace tuvexa {

struct FormControl {
  std::string kindName;
  ControlKind kind = ControlKind::Unit;
  std::string name;
  int line = 0;  // where its section starts
  std::vector<std::pair<std::string, std::string>> entries;  // key, value (unquoted, unescaped)
};

struct FormDescription {
  std::string windowName;      // the first section's name
  std::vector<FormControl> controls;  // the window first
};

// Parses a form. On a fault, returns false and describes it in *error
// (with the line number).
bool ParseForm(std::string_view text, FormDescription* form, std::string* error);

}  // namespace tuvexa
