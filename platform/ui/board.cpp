/*
 * Adapts a Canvas to the board control's property model. Properties are read and written by index,
 * a negative colour stands for a hollow brush or for no text background, sizes are bounded, and
 * picture bytes become the background. BoardCanvas hands drawing code a canvas even for a board
 * that is not open, by falling back to one shared scrap canvas.
 */
#include "platform/ui/board.h"

#include <algorithm>

#include "platform/image/image.h"
#include "platform/ui/kinds.h"
#include "platform/ui/toolkit.h"

namespace tuvexa::ui {

namespace {
// Bounds a requested side to 0..kMaxPictureSide, so -5 gives 0 and any value above the limit gives
// kMaxPictureSide.
int Side(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxPictureSide)); }
}  // namespace

std::shared_ptr<Canvas> NewBoardCanvas() { return std::make_shared<Canvas>(0, 0, 0xFFFFFF); }

void BoardResize(Canvas& c, int64_t width, int64_t height) { c.Resize(Side(width), Side(height)); }

void BoardWrite(Canvas& c, int index, PropertyValue* v) {
  switch (index) {
    case prop::kBoardBackColour: c.SetBackgroundColour(static_cast<Colour>(v->AsInt())); break;
    case prop::kBoardPenColour: c.SetPenColour(static_cast<Colour>(v->AsInt())); break;
    case prop::kBoardBrushColour: {
      const int64_t colour = v->AsInt();
      // A negative colour means a hollow brush, and BoardRead reports a hollow brush as -1, so the
      // value survives a write followed by a read.
      if (colour < 0) {
        c.SetHollowBrush();
      } else {
        c.SetBrushColour(static_cast<Colour>(colour));
      }
      break;
    }
    case prop::kBoardTextColour: c.SetTextColour(static_cast<Colour>(v->AsInt())); break;
    // BoardRead has no case for this index, so reading the text background always returns false.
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
    // An empty canvas keeps no size of its own: the properties hold what was asked.
    case prop::kWidth:
      if (c.Width() == 0) return false;
      *out = c.Width();
      return true;
    case prop::kHeight:
      if (c.Height() == 0) return false;
      *out = c.Height();
      return true;
    case prop::kBoardBackColour: *out = static_cast<int64_t>(c.BackgroundColour()); return true;
    case prop::kBoardPenColour: *out = static_cast<int64_t>(c.PenColour()); return true;
    case prop::kBoardBrushColour:
      *out = c.BrushHollow() ? int64_t{-1} : static_cast<int64_t>(c.BrushColour());
      return true;
    case prop::kBoardTextColour: *out = static_cast<int64_t>(c.TextColour()); return true;
    case prop::kBoardFont: *out = c.Font(); return true;
    default: return false;
  }
}

void BoardSetPicture(Canvas& c, const Bytes& bytes) {
  // Empty bytes give an empty background picture, and Clear then repaints the board with it.
  c.SetBackgroundPicture(bytes.empty() ? Picture() : LoadPicture(bytes));
  c.Clear();
}

void BoardClear(Canvas& c) { c.Clear(); }

const Picture& BoardPicture(const Canvas& c) { return c.Image(); }

}  // namespace tuvexa::ui

namespace tuvexa {

Canvas& BoardCanvas(Control board) {
  if (Canvas* c = ui::BoardCanvasOf(board)) return *c;
  // It is allocated once and never freed, so the reference stays valid until exit. Every closed
  // board shares it, so pen, colour and size settings made there carry over between callers.
  static Canvas* scrap = new Canvas(0, 0);  // drawing on a closed board goes nowhere
  return *scrap;
}

}  // namespace tuvexa
