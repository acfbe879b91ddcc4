#pragma once
// The text pane "文字图片框": text layers put on the page and taken off again,
// the input box "文本内容输入框" that takes what is typed (hidden on the page
// canvas while it holds the focus), its preview "透明输入框" that shows the
// text where the layer will go, the font chosen with "通用对话框2" and the text
// colour of "颜色选择器1".
//
// A text layer is a section of the working template named by its title
// ("文字标题"); the title heads the layer's column in the header sheet, and a
// batch draws the row's cell in place of the sample text. Every insert and
// delete goes through the layer-editing core (template/layer_editing.h), and
// the new layer is drawn by the shared text rule from the section as the file
// now holds it, so the page shows what a redraw and a batch show.
//
// Nothing here inserts, deletes or opens the font dialog while a template
// command runs (its questions, dialogs and waits handle events): the design
// must not change under a save or an open.

#include "app/designer_names.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

// KeyPressed of "文本内容输入框", "文字标题", "旋转角度", "换行字数", "换行字号",
// "横坐标" and "纵坐标". F1 starts or stops the preview following the mouse
// ("时钟1"); F2 swaps the input box and the preview, the preview taking over
// the input box's font, text, size and colour when it is shown; F3 hides both
// or shows the preview; each gives the focus to the input box. Enter, while
// the input box is hidden, inserts a text layer at the preview's place under
// the title typed; a title the check refuses gets its "错误" box. Other keys,
// and modifiers, are not looked at.
void InsertTextLayer(const EventArgs& e);
void InsertTextLayer(Control designerWindow, int key);

// Clicked of "图形按钮3": removes the layer of the current item of "文本组合框"
// (by the section name kept beside the items, never by the item's text), then
// redraws the page shown. With no current item the file is left as it is and
// the page is redrawn.
void DeleteTextLayer(const EventArgs& e);

// TextChanged of "文本内容输入框": the input box and the preview are sized to
// the text in the chosen font (measured on "字体测试"), the input box never
// narrower than a 13-letter sample; the preview shows the text.
void FitTextInputToContent(const EventArgs& e);

// Clicked of "图形按钮8": the font dialog; a confirmed font and colour go to
// the colour picker (and from it to both boxes, as ApplyTextColour), to
// "配置" "字体名称" and "字体大小" of the working template, and to both boxes
// and "字体测试", which are sized to the text again. A write that fails is
// reported. Cancel changes nothing.
void ChooseTextFont(const EventArgs& e);

// ColourChanged of "颜色选择器1" (and the eyedropper after it has set the
// picker): the font dialog, the input box and the preview take the picker's
// colour; the input box's background turns black for white text, else white;
// the focus goes to the input box.
void ApplyTextColour(const EventArgs& e);
void ApplyTextColour(Control designerWindow);

// Binds the handlers above.
void RegisterTextLayerHandlers();

}  // namespace tuvexa
