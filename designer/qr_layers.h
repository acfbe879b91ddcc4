#pragma once
// The QR pane "二维码图片框": QR code layers put on the page and taken off
// again, through the program's own encoder.
//
// The input box "二维码输入框" on the page canvas marks where the next code
// goes; its child "二维码" previews the code in the pane's colours. The QR
// size is the number in "二维码大小", truncated and bounded to 0..16384: the
// side of the code on the page, of the preview and of the box.

#include "platform/ui/toolkit.h"

namespace tuvexa {

// The message of an Enter with empty or blank content.
inline constexpr const char* kQrContentMissing = "请输入二维码内容！";
// The message of a content too long for any QR code.
inline constexpr const char* kQrContentTooLong = "二维码内容太长，一个二维码装不下，请减少内容。";

// KeyPressed of "二维码内容", "横坐标2", "纵坐标2", "二维码大小" and
// "二维码输入框". Enter inserts a layer "二维码" + N at the box's left and
// top, draws it, refreshes the preview, empties "二维码内容" and gives the
// focus to the box; F1 switches following the mouse, F3 shows or hides the
// box, F2 starts the placement rectangle. Other keys, and every key while a
// template command runs, do nothing.
//
// Refused, nothing written or drawn: blank content ("请输入二维码内容！",
// title "错误"), content too long for a QR code, and a failed write (both in
// an "错误" box).
void InsertQrLayer(const EventArgs& e);

// ColourChanged of "二维码颜色" and "二维码颜色1": the preview shows the
// content in the two colours (never transparent), and the box gets the focus.
// Blank content, or content too long for a code, leaves the preview as it is.
void RefreshQrPreview(const EventArgs& e);
void RefreshQrPreview(Control designerWindow);

// TextChanged of "二维码大小": the preview and the box take the QR size.
void ResizeQrBox(const EventArgs& e);

// Clicked of "图形按钮10": deletes the layer chosen in "二维码组合框".
void DeleteQrLayer(const EventArgs& e);

void RegisterQrLayerHandlers();

}  // namespace tuvexa
