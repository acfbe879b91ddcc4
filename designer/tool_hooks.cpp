#include "designer/tool_hooks.h"

namespace tuvexa {

// No placement rectangle and no shape preview yet: nothing to do.

void CancelPlacement(Control) {}

void StartPlacement(Control, LayerKind) {}

void DrawShapePreview(Control) {}

}  // namespace tuvexa
