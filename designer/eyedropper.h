#pragma once
// The eyedropper, and the focus look of the tool panes' edit boxes.
//
// Beside each of the five colour pickers lies an eyedropper button: "图形按钮21"
// ("形状颜色1"), "图形按钮22" ("形状颜色2"), "图形按钮23" ("二维码颜色"),
// "图形按钮24" ("二维码颜色1") and "图形按钮25" ("颜色选择器1"). A button keeps
// no flag: it is on while it shows kEyedropperActiveImage. While one is on,
// the timer "时钟5" runs, the sampler (the label "透明标签1" with the swatch
// "图片框10" at its centre) follows the mouse and the swatch shows the colour
// under the pointer; the kind's input box is hidden and stops following the
// mouse, so that it does not cover the page. A click on the sampler puts the
// colour into the picker of the pane on show and raises the picker's
// ColourChanged, as a colour chosen by hand does. The box comes back shown and
// following the mouse; the text pane's edit box only when it was shown before,
// so the preview stays on show and Enter inserts.
//
// Where no colour can be read under the pointer (a desktop that does not let
// a program read its screen), the swatch keeps the colour it shows and a click
// writes no colour.

#include "platform/ui/toolkit.h"

namespace tuvexa {

// Clicked of the five eyedropper buttons: switches the button off when it is
// on, otherwise on (and its sibling in the same pane off).
void ToggleEyedropper(const EventArgs& e);

// GotFocus of "形状颜色1", "形状颜色2", "二维码颜色" and "二维码颜色1": the
// picker's own button is switched on, whatever it showed before.
void StartEyedropperOnFocus(const EventArgs& e);

// GotFocus of "颜色选择器1": a running text eyedropper ("图形按钮25" on) is
// switched off and the text pane shows its boxes as before it started; when
// it is not running nothing changes, so the preview stays the box on show.
void StopTextEyedropperOnFocus(const EventArgs& e);

// Clicked of the five colour pickers, just before their colour dialog opens:
// an eyedropper the picker's focus started is switched off, the pane showing
// its input box and following the mouse as before, and the focus goes back
// to the kind's input box ("文本内容输入框" for text), so that after the dialog,
// confirmed or cancelled, what is typed and Enter reach the pane as before.
void ReturnPickerToPane(const EventArgs& e);

// TimerTick of "时钟5": the swatch takes the colour under the mouse, and the
// sampler moves to the pointer and is shown.
void TrackEyedropper(const EventArgs& e);

// LeftMousePressed of "透明标签1": the sampled colour goes to the picker of
// the pane on show (the shape pane's first colour while "图形按钮21" is on,
// else its second; the QR colour while "图形按钮23" is on, else the
// background; the text colour), that picker's button is switched off, and the
// picker's ColourChanged is raised. With no pane on show the eyedropper is
// put away and nothing else changes.
void PickEyedropperColour(const EventArgs& e);

// What every tool selection does: the sampler hidden, "时钟5" stopped, all
// five buttons idle. Follow timers and input boxes are left to the caller.
void PutEyedropperAway(Control designerWindow);

// Binds the handlers above, and the focus look (app/edit_box_style.h) of the
// 20 edit boxes of the tool panes: "旋转角度", "换行字数" and "换行字号" get
// "0" back when they are left empty. "文本内容输入框", "画板宽度" and "画板高度"
// keep their own look.
void RegisterEyedropperHandlers();

}  // namespace tuvexa
