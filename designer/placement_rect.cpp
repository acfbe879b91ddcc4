#include "designer/placement_rect.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "app/designer_names.h"
#include "app/globals.h"
#include "app/windows.h"
#include "designer/tool_hooks.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

namespace d = designer;

// What the rectangle does for one kind.
struct PlacementKind {
  LayerKind kind;
  int32_t ProgramGlobals::*flag;  // PicturePlacementActive, ...
  const char* inputBox;
  const char* followTimer;
  const char* tool;
  const char* widthEdit;   // the size edit boxes written on release;
  const char* heightEdit;  // nullptr for QR: "二维码大小" alone
  const char* xEdit;       // the position edit boxes, written on release
  const char* yEdit;
};

// In the order a release serves them.
constexpr PlacementKind kPlacementKinds[] = {
    {LayerKind::kPicture, &ProgramGlobals::PicturePlacementActive, d::kPictureInputBox,
     d::kPictureFollowTimer, d::kPictureTool, d::kPictureWidthEdit, d::kPictureHeightEdit, d::kPictureXEdit, d::kPictureYEdit},
    {LayerKind::kQr, &ProgramGlobals::QrPlacementActive, d::kQrInputBox, d::kQrFollowTimer, d::kQrTool,
     d::kQrSizeEdit, nullptr, d::kQrXEdit, d::kQrYEdit},
    {LayerKind::kShape, &ProgramGlobals::ShapePlacementActive, d::kShapeInputBox, d::kShapeFollowTimer,
     d::kShapeTool, d::kShapeWidthEdit, d::kShapeHeightEdit, d::kShapeXEdit, d::kShapeYEdit},
};

// In the order they are disabled and enabled.
constexpr const char* kToolButtons[] = {d::kPageTool, d::kPictureTool, d::kQrTool, d::kShapeTool,
                                        d::kTextTool};

// The handles' places in PlacementHandles.
enum Handle { kCentre = 0, kFirstXMiddle = 1, kSecondXMiddle = 2, kFirstYMiddle = 3, kSecondYMiddle = 4 };

// A handle is hit by a press less than this many pixels from it on both axes.
constexpr int64_t kHandleReach = 5;
// Half the length of an edge's tick, and the radius of the centre's circle.
constexpr int kTickHalf = 5;

Control C(Control window, const char* name) { return FindControl(window, name); }

const PlacementKind* KindOf(LayerKind kind) {
  for (const PlacementKind& k : kPlacementKinds) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

// Coordinates are 32-bit; sums and differences are worked out wider and
// held at the 32-bit bounds.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void EnableToolButtons(Control window) {
  for (const char* button : kToolButtons) SetEnabled(C(window, button), true);
}

// "截图" wiped and hidden.
void HideCapture(Control capture) {
  BoardCanvas(capture).Clear();
  SetVisible(capture, false);
}

bool AnyPlacing() {
  const ProgramGlobals& g = Globals();
  return g.PicturePlacementActive != 0 || g.QrPlacementActive != 0 || g.ShapePlacementActive != 0;
}

// The rectangle as last drawn, read from its handles.
struct Corners {
  int32_t x1, y1, x2, y2;
};
Corners DrawnCorners() {
  const auto& h = Globals().PlacementHandles;
  return {h[kFirstXMiddle].x, h[kFirstYMiddle].y, h[kSecondXMiddle].x, h[kSecondYMiddle].y};
}

}  // namespace

bool PlacementRunning(LayerKind kind) {
  const PlacementKind* k = KindOf(kind);
  return k && Globals().*(k->flag) != 0;
}

void DrawPlacementMode(Control window, LayerKind kind, KeySource from) {
  const PlacementKind* placing = KindOf(kind);
  if (!placing) return;
  const bool keepOwnTool = from == KeySource::kPageCanvas || from == KeySource::kInputBox;
  for (const char* button : kToolButtons) {
    if (keepOwnTool && std::string_view(button) == placing->tool) continue;
    SetEnabled(C(window, button), false);
  }
  // One kind places at a time: a flag left over from another kind's F2 would
  // take the next release for that kind.
  ProgramGlobals& g = Globals();
  for (const PlacementKind& k : kPlacementKinds) g.*(k.flag) = &k == placing ? 1 : 0;

  const Control page = C(window, d::kPageCanvas), capture = C(window, d::kPlacementCanvas);
  SetTimerPeriod(C(window, placing->followTimer), 0);
  SetWidth(capture, Width(page));
  SetHeight(capture, Height(page));
  WriteControlProperty(capture, prop::kBoardPicture, BoardCanvas(page).GetPictureBytes());
  SetVisible(capture, true);
  if (from == KeySource::kEditBox) FocusControl(C(window, placing->inputBox));
}

void CancelPlacement(Control window) {
  ProgramGlobals& g = Globals();
  const Control capture = C(window, d::kPlacementCanvas);
  if (!AnyPlacing() && g.PlacementDragMode == kNoDrag && !Visible(capture)) return;
  for (const PlacementKind& k : kPlacementKinds) g.*(k.flag) = 0;
  g.PlacementDragMode = kNoDrag;
  HideCapture(capture);
  EnableToolButtons(window);
}

void BeginPlacementDrag(const EventArgs& e) {
  ProgramGlobals& g = Globals();
  struct Pick {
    Handle handle;
    PlacementDrag mode;
  };
  static constexpr Pick kPicks[] = {{kFirstXMiddle, kDragFirstX},
                                    {kSecondXMiddle, kDragSecondX},
                                    {kFirstYMiddle, kDragFirstY},
                                    {kSecondYMiddle, kDragSecondY},
                                    {kCentre, kDragWhole}};
  for (const Pick& p : kPicks) {
    const PointInt32 h = g.PlacementHandles[p.handle];
    if (std::llabs(int64_t{e.x} - h.x) < kHandleReach && std::llabs(int64_t{e.y} - h.y) < kHandleReach) {
      // The rectangle picked up is the one drawn, even when a press that
      // moved nothing has since left a new anchor in PlacementRect.
      const Corners drawn = DrawnCorners();
      g.PlacementRect = {drawn.x1, drawn.y1, drawn.x2, drawn.y2};
      g.PlacementDragMode = p.mode;
      return;
    }
  }
  g.PlacementDragMode = kDragNew;
  g.PlacementRect[0] = e.x;
  g.PlacementRect[1] = e.y;
}

void DragPlacementRect(const EventArgs& e) {
  ProgramGlobals& g = Globals();
  auto& [x1, y1, x2, y2] = g.PlacementRect;
  switch (g.PlacementDragMode) {
    case kDragFirstX:
      x1 = e.x;
      break;
    case kDragSecondX:
      x2 = e.x;
      break;
    case kDragFirstY:
      y1 = e.y;
      break;
    case kDragSecondY:
      y2 = e.y;
      break;
    case kDragWhole: {
      // Centred on the mouse with the half extents of the centre handle.
      const PointInt32 centre = g.PlacementHandles[kCentre];
      const int64_t dx = int64_t{centre.x} - x1, dy = int64_t{centre.y} - y1;
      x1 = Clamp32(e.x - dx);
      y1 = Clamp32(e.y - dy);
      x2 = Clamp32(e.x + dx);
      y2 = Clamp32(e.y + dy);
      break;
    }
    case kDragNew:
      DrawPlacementRect(e.window, x1, y1, e.x, e.y);
      return;
    default:
      return;
  }
  DrawPlacementRect(e.window, x1, y1, x2, y2);
}

void DrawPlacementRect(Control window, int x1, int y1, int x2, int y2) {
  ProgramGlobals& g = Globals();
  Canvas& board = BoardCanvas(C(window, d::kPlacementCanvas));
  board.Clear();
  g.PlacementRect = {x1, y1, x2, y2};
  const int32_t xm = Clamp32(x1 + (int64_t{x2} - x1) / 2);
  const int32_t ym = Clamp32(y1 + (int64_t{y2} - y1) / 2);
  auto& h = g.PlacementHandles;
  h[kCentre] = {xm, ym};
  h[kFirstXMiddle] = {x1, ym};
  h[kSecondXMiddle] = {x2, ym};
  h[kFirstYMiddle] = {xm, y1};
  h[kSecondYMiddle] = {xm, y2};

  const auto near = [](int32_t v, int by) { return Clamp32(int64_t{v} + by); };
  for (Handle side : {kFirstXMiddle, kSecondXMiddle}) {
    board.DrawLine(near(h[side].x, -kTickHalf), h[side].y, near(h[side].x, kTickHalf), h[side].y);
  }
  for (Handle side : {kFirstYMiddle, kSecondYMiddle}) {
    board.DrawLine(h[side].x, near(h[side].y, kTickHalf), h[side].x, near(h[side].y, -kTickHalf));
  }
  board.DrawEllipse(near(xm, -kTickHalf), near(ym, -kTickHalf), near(xm, kTickHalf), near(ym, kTickHalf));
  board.DrawRect(x1, y1, x2, y2);
}

void ApplyPlacementRect(const EventArgs& e) {
  const Control window = e.window;
  ProgramGlobals& g = Globals();
  g.PlacementDragMode = kNoDrag;
  const PlacementKind* placing = nullptr;
  for (const PlacementKind& k : kPlacementKinds) {
    if (g.*(k.flag) == 1) {
      placing = &k;
      break;
    }
  }
  if (placing) {
    const Corners r = DrawnCorners();
    const Control box = C(window, placing->inputBox);
    SetLeft(box, std::min(r.x1, r.x2));
    SetTop(box, std::min(r.y1, r.y2));
    SetWidth(box, Clamp32(std::llabs(int64_t{r.x2} - r.x1)));
    SetHeight(box, Clamp32(std::llabs(int64_t{r.y2} - r.y1)));
    // The size edit boxes show the box's size as it took it; their
    // TextChanged handlers size the box and its preview from the same numbers.
    if (placing->heightEdit) {
      SetText(C(window, placing->widthEdit), ToText(Width(box)));
      SetText(C(window, placing->heightEdit), ToText(Height(box)));
    } else {
      // A QR code is square: its larger side.
      if (Width(box) > Height(box)) {
        SetHeight(box, Width(box));
      } else {
        SetWidth(box, Height(box));
      }
      SetText(C(window, placing->widthEdit), ToText(Width(box)));
    }
    // The shape's preview is drawn again at its new size.
    if (placing->kind == LayerKind::kShape) DrawShapePreview(window);
    // The X and Y edit boxes show where the next insert stores the layer,
    // as a follow tick would have left them.
    SetText(C(window, placing->xEdit), ToText(Left(box)));
    SetText(C(window, placing->yEdit), ToText(Top(box)));

    HideCapture(C(window, d::kPlacementCanvas));
    SetVisible(box, true);
    FocusControl(box);
    g.*(placing->flag) = 0;
    // The box stays where it was drawn, also when F1 or an eyedropper pick
    // started its timer during the placement.
    SetTimerPeriod(C(window, placing->followTimer), 0);
  }
  EnableToolButtons(window);
}

void ClearPlacementCanvas(const EventArgs& e) { BoardCanvas(C(e.window, d::kPlacementCanvas)).Clear(); }

void RegisterPlacementHandlers() {
  const char* w = kDesignerWindow;
  RegisterHandler(w, d::kPlacementCanvas, Event::LeftMousePressed, BeginPlacementDrag);
  RegisterHandler(w, d::kPlacementCanvas, Event::MouseMoved, DragPlacementRect);
  RegisterHandler(w, d::kPlacementCanvas, Event::LeftMouseReleased, ApplyPlacementRect);
  RegisterHandler(w, d::kPlacementCanvas, Event::RightMouseReleased, ClearPlacementCanvas);
}

}  // namespace tuvexa
