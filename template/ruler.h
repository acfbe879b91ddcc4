#pragma once
// The millimetre rulers drawn beside the designer's page and the layout
// sheet.

#include <optional>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {

// Rulers measure in tenths of a millimetre, a pixel counted as a point at
// 2.8368 points per millimetre.
inline constexpr double kRulerTenthsPerPixel = 3.5250987;
// Tenths of a millimetre to the nearest board pixel.
int RulerTenthsToPixels(int tenths);

// One thing a ruler draws, in tenths of a millimetre from the board's top
// left: a tick from (x1, y1) to (x2, y2), or, when `label` is set, that
// number written with its top left at (x1, y1).
struct RulerMark {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  std::optional<int> label;
};

// The ticks and labels of a ruler, in drawing order, for a board of
// boardWidth x boardHeight pixels: orientation 0 horizontal (ticks rise from
// the bottom edge), 1 vertical (ticks reach to the right edge); each tenth of
// a millimetre t from 0 to length x 10 gets a short tick when t is a multiple
// of 10, also a medium one at multiples of 50, and also a long one and the
// next label (firstLabel, firstLabel + 10, ...) at multiples of 100. A length
// of 0 means 250. Any other orientation has no marks.
std::vector<RulerMark> PlanRuler(int orientation, int length, int firstLabel, int boardWidth,
                                 int boardHeight);

// Draws a ruler on the board: sets the colours that are not 0 (background,
// pen, text), makes the board's width (horizontal) or height (vertical) the
// length (0 means 250), clears it and draws the marks of PlanRuler in the
// board's font, labels upright on a horizontal ruler and turned to read from
// top to bottom (escapement -4500) on a vertical one.
void DrawRuler(Canvas& board, int orientation, int length = 250, int firstLabel = -50, Colour background = 0,
               Colour lineColour = 0, Colour textColour = 0);

}  // namespace tuvexa
