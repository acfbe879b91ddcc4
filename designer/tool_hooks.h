#pragma once
// What the tool selection and the page canvas's keys hand over to the
// placement rectangle and the shape preview. Until those are built the
// bodies (designer/tool_hooks.cpp) do nothing; the placement rectangle and the
// shape pane fill them in, and the callers stay as they are.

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

// Draws the current shape kind of the shape pane into "形状输入图片框"; the
// shape tool's selection calls it last.
void DrawShapePreview(Control designerWindow);

}  // namespace tuvexa
