#pragma once
// The shape pane "形状图片框": filled shapes put on the page and taken off
// again, and the preview of the shape being prepared.
//
// The input box "形状输入图片框" on the page canvas is at once the preview
// and the shape's box: it shows the chosen kind in the chosen colours over
// its whole area, and its left, top, width and height are where the insert
// draws the shape. The kind is the position of the current item of
// "形状组合框": 0 "圆形", 1 "矩形", 2 "圆角矩形", 3 "渐变矩形"; item k of
// "渐变方向组合框" is the gradient direction k + 1.

#include <array>
#include <string_view>

#include "platform/ui/toolkit.h"
#include "template/working_template.h"

namespace tuvexa {

// The shape names by the position of their item in "形状组合框".
inline constexpr std::array<std::string_view, 4> kShapeKindNames = {kEllipseShape, kRectangleShape,
                                                                    kRoundRectangleShape, kGradientRectangleShape};

// KeyPressed of "形状宽度", "形状高度", "横坐标3", "纵坐标3" and
// "形状输入图片框". Enter inserts a layer "形状" + N of the current kind in
// the box and draws it; F1 switches following the mouse, F3 shows or hides
// the box, F2 starts the placement rectangle. Nothing without a current kind,
// for other keys, or while a template command runs. A failed write is
// reported in an "错误" box.
void InsertShapeLayer(const EventArgs& e);

// KeyPressed of "圆角宽度" and "圆角高度": F1, F2 and F3 as in the other
// edit boxes, but the focus stays; Enter does nothing.
void HandleShapeCornerKey(const EventArgs& e);

// Clicked of "图形按钮16": deletes the layer chosen in "形状组合框1".
void DeleteShapeLayer(const EventArgs& e);

// ListItemSelected of "形状组合框": the sub-pane and caption of the kind, the
// preview drawn afresh, the focus on the box. (The tool selection draws the
// preview through DrawShapePreview(Control) of designer/tool_hooks.h, which
// leaves the focus where it is.)
void DrawShapePreview(const EventArgs& e);

// ColourChanged of "形状颜色1" and "形状颜色2" (the preview is drawn afresh and
// the box gets the focus) and TextChanged of "圆角宽度" and "圆角高度" (drawn
// afresh; the focus stays in the edit box being typed in).
void RefreshShapePreview(const EventArgs& e);

// TextChanged of "形状宽度" and "形状高度": the box takes the size typed
// (bounded to 0..16384); the preview is not drawn again.
void ResizeShapeBoxWidth(const EventArgs& e);
void ResizeShapeBoxHeight(const EventArgs& e);

void RegisterShapeLayerHandlers();

}  // namespace tuvexa
