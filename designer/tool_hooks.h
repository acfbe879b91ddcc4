#pragma once
// What the tool selection hands over to the shape pane: the shape tool draws
// its preview when it is selected. The body is the shape pane's
// (designer/shape_preview.cpp).

#include "platform/ui/toolkit.h"

namespace tuvexa {

// Draws the current shape kind of the shape pane into "形状输入图片框" and
// shows the kind's sub-pane and caption; the shape tool's selection calls it
// last, and a placed rectangle calls it at the box's new size. The focus stays
// where it is.
void DrawShapePreview(Control designerWindow);

}  // namespace tuvexa
