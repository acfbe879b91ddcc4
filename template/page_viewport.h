#pragma once
// The page viewport of the designer and of the layout window, whose forms
// name its controls alike: the page area "图片框3" holding the page canvas
// "画板1" (the designer's page, the layout sheet), the rulers "上标尺" along the
// area's top and "下标尺" down its left side, and the scroll bars "横向滚动条1"
// and "纵向滚动条1".
//
// Along an axis where the page is larger than the window shows (wider than
// 1150 pixels, higher than 700), the area becomes twice the page's side with
// the page in its middle, its ruler along it and the axis's scroll bar shown
// at its middle position; the bar then moves the area and its ruler
// together. One rule places the area for a position of the bar, both when
// the area is laid out and when the bar moves, so the first step of the bar
// moves the page by that step and no more. Every value is computed in double
// and truncated toward zero when it is set.

#include "platform/ui/toolkit.h"

namespace tuvexa {

enum class PageAxis { kAcross, kDown };

// The page side above which the area grows: 1150 across, 700 down.
int PageViewportLimit(PageAxis axis);

// Grows the area along the axis when the canvas's side is above the limit;
// false, changing nothing, when it is not. The bar's maximum is the area's
// side + 70 - window width + 30 across (+ 99 - window height + 30 down), its
// position the maximum / 2 and its page step the bar's own length (what the
// window shows of the area), so its thumb tells how much of the area is seen.
bool GrowPageViewport(Control window, PageAxis axis);

// PositionChanged of the axis's scroll bar: the area's left (top) :=
// -(area side - window side) / 2 - (position - maximum / 2) + 20 (34.5 down),
// and its ruler's likewise. The bar's middle shows the area centred, its
// start the area's left (top) end and its end the right (bottom) end, as
// the bar's thumb stands. A bar with nothing to scroll (maximum 0) leaves
// the area where its layout put it.
void ScrollPageViewport(Control window, PageAxis axis);

// The designer's page along an axis on which it is not larger than the window
// shows: the area and its ruler go back to the form's place and side (70 and
// 1221 across, 99 and 769 down), a scroll bar shown for an earlier large page
// stays shown with nothing to scroll (maximum and position 0), and the page
// keeps its place when it lies wholly inside the area, else it goes to its
// form place (128 across, 24 down), or nearer the area's start when it does
// not fit there.
void FitSmallPage(Control window, PageAxis axis);

// Lays out one axis of the designer's viewport for the page's side (grown or
// fitted) and draws its ruler.
void LayOutPageAxis(Control window, PageAxis axis);
// Both axes: what every change of the designer's page ends with.
void LayOutPageViewport(Control window);

// Draws the axis's ruler over the area's side, labels from 0, on
// RGB(48, 48, 48) with lines and labels in RGB(105, 105, 105).
void DrawPageRuler(Control window, PageAxis axis);

}  // namespace tuvexa
