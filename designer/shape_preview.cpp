// The shape pane's preview: the input box "形状输入图片框" drawn with the
// chosen kind, the sub-pane and caption of that kind, and the box's size.

#include "app/designer_names.h"
#include "designer/layer_panes.h"
#include "designer/shape_layers.h"
#include "designer/tool_hooks.h"

namespace tuvexa {

namespace {

namespace d = designer;

Control C(Control window, const char* name) { return FindControl(window, name); }

// How each kind looks in the pane, indexed by the kind's position in "形状组合框": whether the
// round-rectangle and gradient sub-panes show, and the colour caption's text.
struct KindLook {
  bool roundRectPane;
  bool gradientPane;
  const char* colourCaption;
};
// The rows follow the kind order 0 to 3; only row 2 shows the round-rectangle pane, and only row 3
// shows the gradient pane and its own caption.
constexpr KindLook kKindLooks[] = {
    {false, false, "颜色："},
    {false, false, "颜色："},
    {true, false, "颜色："},
    {false, true, "颜色一："},
};

}  // namespace

void DrawShapePreview(Control window) {
  const Control box = C(window, d::kShapeInputBox);
  const Colour colour = PickerColour(C(window, d::kShapeColourPicker1));
  WriteControlProperty(box, prop::kBoardBrushColour, static_cast<int64_t>(colour));
  WriteControlProperty(box, prop::kBoardPenColour, static_cast<int64_t>(colour));
  Canvas& canvas = BoardCanvas(box);
  // The box is cleared before the kind is checked, so with no current item (-1) it stays blank and
  // the sub-panes and caption keep their last state.
  canvas.Clear();

  const int kind = CurrentItem(C(window, d::kShapeKindList));
  if (kind < 0 || kind >= static_cast<int>(std::size(kKindLooks))) return;
  const KindLook& look = kKindLooks[kind];
  SetVisible(C(window, d::kRoundRectPane), look.roundRectPane);
  SetVisible(C(window, d::kGradientPane), look.gradientPane);
  SetText(C(window, d::kShapeColourCaption), look.colourCaption);

  // Each shape spans the whole box from 0,0, so the box's size set by the width and height edits
  // is the shape's size.
  const int w = Width(box), h = Height(box);
  switch (kind) {
    case 0:
      canvas.DrawEllipse(0, 0, w, h);
      break;
    case 1:
      canvas.DrawRect(0, 0, w, h);
      break;
    case 2:
      canvas.DrawRoundRect(0, 0, w, h, TypedSide(C(window, d::kCornerWidthEdit)),
                           TypedSide(C(window, d::kCornerHeightEdit)));
      break;
    default:
      // Item k of the direction list gives direction k + 1 (item 0 gives 1); the gradient runs
      // from picker 1's colour to picker 2's.
      canvas.FillGradient(0, 0, w, h, CurrentItem(C(window, d::kGradientDirectionList)) + 1, colour,
                          PickerColour(C(window, d::kShapeColourPicker2)));
      break;
  }
}

void DrawShapePreview(const EventArgs& e) {
  DrawShapePreview(e.window);
  FocusControl(C(e.window, d::kShapeInputBox));
}

void RefreshShapePreview(const EventArgs& e) {
  DrawShapePreview(e.window);
  // A colour chosen hands the keys back to the box; typing a corner size
  // goes on in its edit box.
  if (e.event == Event::ColourChanged) FocusControl(C(e.window, d::kShapeInputBox));
}

// Only the size changes; the drawing stays until the next DrawShapePreview.
void ResizeShapeBoxWidth(const EventArgs& e) {
  SetWidth(C(e.window, d::kShapeInputBox), TypedSide(C(e.window, d::kShapeWidthEdit)));
}

void ResizeShapeBoxHeight(const EventArgs& e) {
  SetHeight(C(e.window, d::kShapeInputBox), TypedSide(C(e.window, d::kShapeHeightEdit)));
}

}  // namespace tuvexa
