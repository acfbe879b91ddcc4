#pragma once
// What the tool selection and the page canvas's keys hand over to the
// placement rectangle and the shape preview. Until the placement rectangle is
// built its bodies (designer/tool_hooks.cpp) do nothing; the shape preview is
// the shape pane's (designer/shape_preview.cpp).

#include "platform/ui/toolkit.h"
#include "template/working_template.h"

namespace tuvexa {

// Ends a running placement rectangle as if it had been given up: its snapshot
// canvas hidden, its flag cleared, the tool buttons enabled again. Nothing
// while none runs. Every tool selection calls it first.
void CancelPlacement(Control designerWindow);

// F2 on the page canvas while the picture, QR or shape pane is shown: starts
// the placement rectangle of that kind.
void StartPlacement(Control designerWindow, LayerKind kind);

// Draws the current shape kind of the shape pane into "形状输入图片框" and
// shows the kind's sub-pane and caption; the shape tool's selection calls it
// last. The focus stays where it is.
void DrawShapePreview(Control designerWindow);

}  // namespace tuvexa
