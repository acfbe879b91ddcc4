#include "designer/tool_hooks.h"

namespace tuvexa {

// No placement rectangle yet: nothing to do. DrawShapePreview is the shape
// pane's (designer/shape_preview.cpp).

void CancelPlacement(Control) {}

void StartPlacement(Control, LayerKind) {}

}  // namespace tuvexa
