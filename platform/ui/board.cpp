#include "platform/ui/board.h"

#include <algorithm>

#include "platform/ui/decode.h"
#include "platform/ui/kinds.h"
#include "platform/ui/toolkit.h"

// TODO(lead): the drawing board's implementation lands from another branch;
// until it is on main, boards keep their properties without a canvas.
#if __has_include("platform/canvas/canvas.cpp")
#define TUVEXA_BOARD_CANVAS 1
#endif

namespace tuvexa::ui {

#ifdef TUVEXA_BOARD_CANVAS

namespace {
int Side(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxPictureSide)); }
}  // namespace

std::shared_ptr<Canvas> NewBoardCanvas() { return std::make_shared<Canvas>(0, 0, 0xFFFFFF); }

void BoardWrite(Canvas& c, int index, PropertyValue* v) {
  switch (index) {
    case prop::kWidth:
      c.Resize(Side(v->AsInt()), c.Height());
      *v = c.Width();
      break;
    case prop::kHeight:
      c.Resize(c.Width(), Side(v->AsInt()));
      *v = c.Height();
      break;
    case prop::kBoardBackColour: c.SetBackgroundColour(static_cast<Colour>(v->AsInt())); break;
    case prop::kBoardPenColour: c.SetPenColour(static_cast<Colour>(v->AsInt())); break;
    case prop::kBoardBrushColour: c.SetBrushColour(static_cast<Colour>(v->AsInt())); break;
    case prop::kBoardTextColour: c.SetTextColour(static_cast<Colour>(v->AsInt())); break;
    case prop::kBoardTextBackColour: {
      const int64_t colour = v->AsInt();
      c.SetTextBackground(colour < 0 ? std::nullopt : std::optional<Colour>(static_cast<Colour>(colour)));
      break;
    }
    case prop::kBoardFont: c.SetFont(v->AsFont()); break;
    default: break;
  }
}

bool BoardRead(const Canvas& c, int index, PropertyValue* out) {
  switch (index) {
    case prop::kWidth: *out = c.Width(); return true;
    case prop::kHeight: *out = c.Height(); return true;
    case prop::kBoardBackColour: *out = static_cast<int64_t>(c.BackgroundColour()); return true;
    case prop::kBoardPenColour: *out = static_cast<int64_t>(c.PenColour()); return true;
    case prop::kBoardBrushColour: *out = static_cast<int64_t>(c.BrushColour()); return true;
    case prop::kBoardTextColour: *out = static_cast<int64_t>(c.TextColour()); return true;
    case prop::kBoardFont: *out = c.Font(); return true;
    default: return false;
  }
}

void BoardSetPicture(Canvas& c, const Bytes& bytes) {
  c.SetBackgroundPicture(bytes.empty() ? Picture() : DecodePicture(bytes));
  c.Clear();
}

void BoardClear(Canvas& c) { c.Clear(); }

const Picture& BoardPicture(const Canvas& c) { return c.Image(); }

#else

std::shared_ptr<Canvas> NewBoardCanvas() { return nullptr; }
void BoardWrite(Canvas&, int, PropertyValue*) {}
bool BoardRead(const Canvas&, int, PropertyValue*) { return false; }
void BoardSetPicture(Canvas&, const Bytes&) {}
void BoardClear(Canvas&) {}
const Picture& BoardPicture(const Canvas&) {
  static const Picture kNone;
  return kNone;
}

#endif

}  // namespace tuvexa::ui

#ifdef TUVEXA_BOARD_CANVAS
namespace tuvexa {

Canvas& BoardCanvas(Control board) {
  if (Canvas* c = ui::BoardCanvasOf(board)) return *c;
  static Canvas* scrap = new Canvas(0, 0);  // drawing on a closed board goes nowhere
  return *scrap;
}

}  // namespace tuvexa
#endif
