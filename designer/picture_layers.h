#pragma once
// The picture pane "图片图片框": inserted pictures put on the page and taken
// off again.
//
// The input box "图片输入框" on the page canvas marks where the next picture
// goes and how large it is ("图片宽度" x "图片高度"); its child "图片框1"
// previews the chosen picture. The chosen picture is the file name of
// "通用对话框3": chosen once, it is inserted again by every Enter until
// another file is chosen.

#include "platform/ui/toolkit.h"

namespace tuvexa {

// KeyPressed of "横坐标1", "纵坐标1", "图片宽度", "图片高度" and "图片输入框".
// Enter inserts the chosen picture as a layer "插入图片" + N at the box's left
// and top, in the box's size as typed (the dialog asks for a picture when none
// is chosen yet); F1 switches following the mouse, F3 shows or hides the box,
// F2 starts the placement rectangle. Other keys, and every key while a
// template command runs, do nothing.
//
// Refused with an "错误" box, nothing written: a picture that cannot be read
// or decoded, or whose path the working template cannot hold as it is (blanks
// at its ends, enclosing quotes, a line break); such a choice is dropped, so
// the next Enter asks again. Also refused: a failed write, and a 16,385th
// picture layer.
void InsertPictureLayer(const EventArgs& e);

// Clicked of "图形按钮15": a picture chosen with "通用对话框3" sets the size
// edits to its pixel size ("0" when it cannot be read) and the preview to it.
void ChooseLayerPicture(const EventArgs& e);

// TextChanged of "图片宽度" and "图片高度": the preview and the input box take
// the size typed (bounded to 0..16384; text that is no number gives 0).
void ResizePictureBoxWidth(const EventArgs& e);
void ResizePictureBoxHeight(const EventArgs& e);

// Clicked of "图形按钮14": deletes the layer chosen in "图片组合框".
void DeletePictureLayer(const EventArgs& e);

void RegisterPictureLayerHandlers();

}  // namespace tuvexa
