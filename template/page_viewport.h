#pragma once
// The page viewport of the designer and of the layout window, whose forms
// name its controls alike: the page area "图片框3" holding the page canvas
// "画板1" (the designer's page, the layout sheet), the rulers "上标尺" along the
// area's top and "下标尺" down its left side, and the scroll bars "横向滚动条1"
// and "纵向滚动条1".
//
// Along an axis where the page is larger than the window shows (wider than
// 1150 pixels, higher than 700), the area becomes twice the page's side,
// centred on the window, with the page in its middle, its ruler along it and
// the axis's scroll bar shown at its middle position; the bar then moves the
// area and its ruler together. Every value is computed in double and
// truncated toward zero when it is set.

#include "platform/ui/toolkit.h"

namespace tuvexa {

enum class PageAxis { kAcross, kDown };

// The page side above which the area grows: 1150 across, 700 down.
int PageViewportLimit(PageAxis axis);

// Grows the area along the axis when the canvas's side is above the limit;
// false, changing nothing, when it is not.
bool GrowPageViewport(Control window, PageAxis axis);

// PositionChanged of the axis's scroll bar: the area's left (top) :=
// -(area side - window side) / 2 - (position - maximum / 2) + 20 (34.5 down),
// and its ruler's likewise. The bar's middle shows the area centred, its
// start the area's left (top) end and its end the right (bottom) end, as
// the bar's thumb stands.
void ScrollPageViewport(Control window, PageAxis axis);

// Draws the axis's ruler over the area's side, labels from 0, on
// RGB(48, 48, 48) with lines and labels in RGB(105, 105, 105).
void DrawPageRuler(Control window, PageAxis axis);

}  // namespace tuvexa
