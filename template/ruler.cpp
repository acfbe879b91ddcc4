/*
 * Plans a millimetre ruler and draws it on a canvas. PlanRuler lays out ticks and labels in tenths
 * of a millimetre, measured against the board's far side. DrawRuler first sets the colours and
 * resizes and clears the board, so the plan sees the new size. It then turns each mark into pixels
 * through RulerTenthsToPixels and draws a line, or a label that starts on the board.
 */
#include "template/ruler.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tuvexa {

namespace {
constexpr int kDefaultLength = 250;
constexpr int kHorizontalEscapement = 0;
constexpr int kVerticalEscapement = -4500;
}  // namespace

// Rounds to the nearest pixel, so 100 tenths becomes 100 / 3.5250987 ≈ 28.37, which is 28.
int RulerTenthsToPixels(int tenths) { return static_cast<int>(std::lround(tenths / kRulerTenthsPerPixel)); }

std::vector<RulerMark> PlanRuler(int orientation, int length, int firstLabel, int boardWidth,
                                 int boardHeight) {
  std::vector<RulerMark> marks;
  if (orientation != 0 && orientation != 1) return marks;
  if (length == 0) length = kDefaultLength;
  // With the default length of 250, last is 2500, which gives 251 short ticks and 26 labels.
  const long long last = static_cast<long long>(length) * 10;
  const bool horizontal = orientation == 0;
  // The board's far side across the ruler, in tenths of a millimetre.
  const double across = (horizontal ? boardHeight : boardWidth) * kRulerTenthsPerPixel;
  // On a horizontal board 100 pixels high, across is about 352.51 and edge is 352. A short tick
  // (reach 20) then runs from 332 to 352.
  const int edge = static_cast<int>(across);
  const auto tick = [&](int t, int reach) {
    const int from = static_cast<int>(across - reach);
    return horizontal ? RulerMark{t, edge, t, from, std::nullopt} : RulerMark{from, t, edge, t, std::nullopt};
  };
  long long label = firstLabel;
  for (long long tt = 0; tt <= last; tt += 10) {
    const int t = static_cast<int>(tt);
    marks.push_back(tick(t, 20));
    // A multiple of 100 passes both tests, so it gets all three ticks plus a label.
    if (t % 50 != 0) continue;
    marks.push_back(tick(t, 35));
    if (t % 100 != 0) continue;
    marks.push_back(tick(t, 50));
    RulerMark text = horizontal ? RulerMark{t + 11, static_cast<int>(across - 65), 0, 0, std::nullopt}
                                : RulerMark{static_cast<int>(across - 35), t + 11, 0, 0, std::nullopt};
    text.label = static_cast<int>(label);
    marks.push_back(text);
    label += 10;
  }
  return marks;
}

void DrawRuler(Canvas& board, int orientation, int length, int firstLabel, Colour background,
               Colour lineColour, Colour textColour) {
  if (length == 0) length = kDefaultLength;
  if (background != 0) board.SetBackgroundColour(background);
  if (lineColour != 0) board.SetPenColour(lineColour);
  if (textColour != 0) board.SetTextColour(textColour);
  // The board is resized before it is cleared and planned. A negative length gives a size of 0.
  if (orientation == 0) board.Resize(std::max(length, 0), board.Height());
  if (orientation == 1) board.Resize(board.Width(), std::max(length, 0));
  board.Clear();
  // An invalid orientation still gets its colours set and the board cleared, but draws nothing.
  if (orientation != 0 && orientation != 1) return;
  board.SetFontEscapement(orientation == 0 ? kHorizontalEscapement : kVerticalEscapement);
  for (const RulerMark& m : PlanRuler(orientation, length, firstLabel, board.Width(), board.Height())) {
    const int x = RulerTenthsToPixels(m.x1), y = RulerTenthsToPixels(m.y1);
    if (!m.label) {
      board.DrawLine(x, y, RulerTenthsToPixels(m.x2), RulerTenthsToPixels(m.y2));
    } else if (orientation == 0 ? x < board.Width() : y < board.Height()) {
      // A label that begins past the board's end cannot show.
      board.DrawText(x, y, std::to_string(*m.label));
    }
  }
}

}  // namespace tuvexa
