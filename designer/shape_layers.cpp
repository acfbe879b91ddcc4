/*
 * Handles the shape pane. An Enter, passed through HandlePaneKey, reads the kind chosen in the
 * kind list, builds that kind's keys from the pane's pickers and edit boxes, and inserts them as a
 * numbered shape layer in the working template. Only after a successful write is the layer listed
 * and counted, drawn on the page canvas from the section just written, and given its colour as pen
 * and brush. The corner edits pass their keys to HandlePaneFunctionKey as kCornerEdit, so the
 * focus stays in them.
 */
#include "designer/shape_layers.h"

#include <string>

#include "app/designer_names.h"
#include "app/windows.h"
#include "designer/layer_panes.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/layer_drawing.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"

namespace tuvexa {

namespace {

namespace d = designer;

Control C(Control window, const char* name) { return FindControl(window, name); }

// The keys of a shape of the kind at position `kind`, in the order they are
// written.
LayerKeys ShapeKeys(Control window, int kind) {
  const Control box = C(window, d::kShapeInputBox);
  const std::string first = ToText(PickerColour(C(window, d::kShapeColourPicker1)));
  auto key = [](std::string_view k, std::string v) { return std::pair(std::string(k), std::move(v)); };
  // The kind's name comes first. A gradient rectangle then writes a first colour, a last colour
  // and a direction; every other kind writes one colour. A round rectangle also adds its two
  // corner sizes after the position.
  LayerKeys keys = {key(kShapeKindKey, std::string(kShapeKindNames[kind]))};
  if (kShapeKindNames[kind] == kGradientRectangleShape) {
    keys.push_back(key(kShapeFirstColourKey, first));
    keys.push_back(key(kShapeLastColourKey, ToText(PickerColour(C(window, d::kShapeColourPicker2)))));
    // The list position is written one higher, so the first direction in the list is stored as
    // "1".
    keys.push_back(key(kShapeDirectionKey, ToText(CurrentItem(C(window, d::kGradientDirectionList)) + 1)));
  } else {
    keys.push_back(key(kShapeColourKey, first));
  }
  keys.push_back(key(kShapeWidthKey, Text(C(window, d::kShapeWidthEdit))));
  keys.push_back(key(kShapeHeightKey, Text(C(window, d::kShapeHeightEdit))));
  keys.push_back(key(kShapeXKey, ToText(Left(box))));
  keys.push_back(key(kShapeYKey, ToText(Top(box))));
  if (kShapeKindNames[kind] == kRoundRectangleShape) {
    keys.push_back(key(kShapeCornerWidthKey, Text(C(window, d::kCornerWidthEdit))));
    keys.push_back(key(kShapeCornerHeightKey, Text(C(window, d::kCornerHeightEdit))));
  }
  return keys;
}

void InsertShape(Control window) {
  const int kind = CurrentItem(C(window, d::kShapeKindList));
  // A kind outside the list, such as -1 when no item is chosen, inserts nothing. This check also
  // keeps ShapeKeys from indexing kShapeKindNames out of range.
  if (kind < 0 || kind >= static_cast<int>(kShapeKindNames.size())) return;
  const std::string path = WorkingTemplatePath();
  const LayerEdit edit = InsertNumberedLayer(path, LayerKind::kShape, ShapeKeys(window, kind), InsertPlaceFor(window));
  if (!edit.ok) {
    ShowErrorBox(edit.error);
    return;
  }
  // Listed and counted before the drawing, which may run out of memory.
  ListInsertedLayer(window, kShapeLayerPane, edit);
  SetEnabled(C(window, d::kShapeDeleteButton), true);

  // Drawn as every later drawing of the page draws it: from its section.
  const Control board = C(window, d::kPageCanvas);
  DrawShapeLayer(BoardCanvas(board), ReadShapeLayer(IniDocument::Load(path), edit.section));
  // The box and the page keep the shape's colour as pen and brush (a
  // gradient's section holds no "形状颜色" for the drawing to leave there).
  const Colour colour = PickerColour(C(window, d::kShapeColourPicker1));
  const Control box = C(window, d::kShapeInputBox);
  for (const Control c : {box, board}) {
    WriteControlProperty(c, prop::kBoardBrushColour, static_cast<int64_t>(colour));
    WriteControlProperty(c, prop::kBoardPenColour, static_cast<int64_t>(colour));
  }

  // The input box is itself registered for InsertShapeLayer, so with the focus here the next Enter
  // inserts another shape at the box.
  FocusControl(box);
}

}  // namespace

void InsertShapeLayer(const EventArgs& e) { HandlePaneKey(e, kShapeLayerPane, InsertShape); }

void HandleShapeCornerKey(const EventArgs& e) {
  // Keys are ignored while a template command runs or while the shape pane is not on show, as
  // HandlePaneKey does for the other edits.
  if (TemplateCommandRunning() || !PaneOnShow(e.window, kShapeLayerPane)) return;
  HandlePaneFunctionKey(e.window, kShapeLayerPane, e.key, KeySource::kCornerEdit);
}

void DeleteShapeLayer(const EventArgs& e) { DeleteListedLayer(e.window, kShapeLayerPane); }

void RegisterShapeLayerHandlers() {
  const char* w = kDesignerWindow;
  for (const char* control : {d::kShapeWidthEdit, d::kShapeHeightEdit, d::kShapeXEdit, d::kShapeYEdit,
                              d::kShapeInputBox}) {
    RegisterHandler(w, control, Event::KeyPressed, InsertShapeLayer);
  }
  for (const char* edit : {d::kCornerWidthEdit, d::kCornerHeightEdit}) {
    RegisterHandler(w, edit, Event::KeyPressed, HandleShapeCornerKey);
    RegisterHandler(w, edit, Event::TextChanged, RefreshShapePreview);
  }
  RegisterHandler(w, d::kShapeDeleteButton, Event::Clicked, DeleteShapeLayer);
  // The cast picks the EventArgs overload of DrawShapePreview, which is also called with a window
  // after a placement.
  RegisterHandler(w, d::kShapeKindList, Event::ListItemSelected,
                  static_cast<void (*)(const EventArgs&)>(DrawShapePreview));
  for (const char* picker : {d::kShapeColourPicker1, d::kShapeColourPicker2}) {
    RegisterHandler(w, picker, Event::ColourChanged, RefreshShapePreview);
  }
  RegisterHandler(w, d::kShapeWidthEdit, Event::TextChanged, ResizeShapeBoxWidth);
  RegisterHandler(w, d::kShapeHeightEdit, Event::TextChanged, ResizeShapeBoxHeight);
}

}  // namespace tuvexa
