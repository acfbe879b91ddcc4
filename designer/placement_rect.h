#pragma once
// The placement rectangle: the place and size of the next picture, QR or
// shape layer drawn as a rectangle over a frozen image of the page, instead of
// moving the kind's input box with the mouse.
//
// F2 (on the page canvas, in the kind's pane or in its input box) starts it:
// the capture board "截图", which lies on the page canvas at 0, 0 and so takes
// page coordinates, shows a snapshot of the page, and the user drags a
// rectangle with five handles on it (the middles of the four edges and the
// centre). Releasing the left button puts the kind's input box and its size
// edit boxes on the rectangle and ends the mode; the next Enter inserts the
// layer there. While the mode runs the tool buttons are disabled; selecting a
// tool by its hotkey gives the placement up.
//
// The rectangle (PlacementRect: its corners in the order they were drawn),
// the handles and the drag mode are program-wide (app/globals.h) and outlive a
// placement: a new one can pick the last rectangle up by its handles.

#include "platform/ui/toolkit.h"
#include "template/working_template.h"

namespace tuvexa {

// Where the F2 that starts the placement rectangle was pressed. The pane
// keys F1 and F3 move the focus alike.
enum class KeySource {
  kPageCanvas,  // "画板1": the kind's own tool button stays enabled
  kInputBox,    // the kind's input box: likewise
  kEditBox,     // an edit box of the kind's pane: the focus then goes to the input box
  kCornerEdit,  // "圆角宽度" or "圆角高度": the focus stays
};

// Values of PlacementDragMode.
enum PlacementDrag : int32_t {
  kNoDrag = 0,
  kDragFirstX = 1,   // the edge x = x1
  kDragSecondX = 2,  // the edge x = x2
  kDragFirstY = 3,   // the edge y = y1
  kDragSecondY = 4,  // the edge y = y2
  kDragWhole = 5,    // the whole rectangle, by its centre
  kDragNew = 6,      // a new rectangle spanned from an anchor
};

// F2 of a picture, QR or shape kind: the tool buttons disabled (the kind's
// own left enabled from the page canvas and the input box), the kind placing
// (and no other kind), its follow timer stopped, "截图" sized to the page and
// shown with a snapshot of the page's current image. From a pane's edit box
// the focus then goes to the kind's input box. The box is neither moved nor
// hidden, and the last rectangle stays as it was.
void DrawPlacementMode(Control designerWindow, LayerKind kind, KeySource from);

// Gives a running placement up, as every tool selection does: no kind
// placing, no drag, "截图" wiped and hidden, the five tool buttons enabled;
// the input box stays where it is. Nothing while no placement runs.
void CancelPlacement(Control designerWindow);

// True while the placement rectangle runs for the kind.
bool PlacementRunning(LayerKind kind);

// LeftMousePressed of "截图": a press within 4 pixels (on both axes) of a
// handle picks the rectangle up by it (tested in the order: middle of x = x1,
// of x = x2, of y = y1, of y = y2, centre); elsewhere it anchors a new
// rectangle, which is drawn from the first move.
void BeginPlacementDrag(const EventArgs& e);

// MouseMoved of "截图": moves the edge or the rectangle picked up, or spans
// the new one from its anchor to the mouse, and draws it.
void DragPlacementRect(const EventArgs& e);

// Draws the rectangle (x1, y1)-(x2, y2) on the snapshot in the board's black
// pen, hollow: a tick across the middle of each edge, a circle of radius 5
// around the centre, and the outline. It becomes PlacementRect, and the
// handles are taken from it.
void DrawPlacementRect(Control designerWindow, int x1, int y1, int x2, int y2);

// LeftMouseReleased of "截图": the first placing kind (picture, QR, shape)
// gets the rectangle as last drawn, normalised: its input box takes the
// place and size (a QR box made square with the larger side), the size edit
// boxes show the size, a shape's preview is drawn at it, "截图" is wiped and
// hidden, the box is shown with the focus and stays there (its follow timer
// stopped). The five tool buttons are enabled in any case.
void ApplyPlacementRect(const EventArgs& e);

// RightMouseReleased of "截图": wipes the drawing; the placement goes on.
void ClearPlacementCanvas(const EventArgs& e);

void RegisterPlacementHandlers();

}  // namespace tuvexa
