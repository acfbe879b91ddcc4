#include "template/page_viewport.h"

#include <algorithm>

#include "app/designer_names.h"
#include "platform/text/text.h"
#include "template/ruler.h"

namespace tuvexa {

namespace {

namespace d = designer;

constexpr int kWidePage = 1150;
constexpr int kTallPage = 700;
// Added to the area's side in the horizontal and the vertical scroll maximum;
// added to both maxima.
constexpr double kHorizontalScrollExtra = 70;
constexpr double kVerticalScrollExtra = 99;
constexpr double kScrollMargin = 30;
// Added to the area's left and top for a position of the bar.
constexpr double kScrolledLeftOffset = 20;
constexpr double kScrolledTopOffset = 34.5;

constexpr Colour kRulerBackground = RgbColour(48, 48, 48);
constexpr Colour kRulerInk = RgbColour(105, 105, 105);

// One direction of the viewport: across (left, width) or down (top, height).
struct Axis {
  int place;           // prop::kLeft or prop::kTop
  int side;            // prop::kWidth or prop::kHeight
  int limit;           // the page side above which the area doubles
  double scrollExtra;  // added to the area's side in the scroll maximum
  double scrolledOffset;
  int rulerOrientation;
  const char* ruler;
  const char* bar;
  // The designer's area as its form has it, and the page's place in it.
  int formAreaPlace;
  int formAreaSide;
  int formPagePlace;
};
constexpr Axis kAcross{prop::kLeft, prop::kWidth, kWidePage,  kHorizontalScrollExtra, kScrolledLeftOffset, 0,
                       d::kTopRuler, d::kHorizontalScrollBar, 70, 1221, 128};
constexpr Axis kDown{prop::kTop,   prop::kHeight,        kTallPage, kVerticalScrollExtra, kScrolledTopOffset, 1,
                     d::kLeftRuler, d::kVerticalScrollBar, 99,        769,             24};

const Axis& AxisOf(PageAxis axis) { return axis == PageAxis::kAcross ? kAcross : kDown; }

int Trunc(double v) { return TruncToInt32(v); }
double Get(Control c, int index) { return static_cast<double>(ReadControlProperty(c, index).AsInt()); }

// The area's place for the bar's position: its middle shows the area
// centred; its start shows the area's start (left, top) and its end the
// area's end. The ruler goes along.
void PlaceArea(Control window, const Axis& axis) {
  const Control area = FindControl(window, d::kViewport);
  const Control bar = FindControl(window, axis.bar);
  const double fromMiddle = Get(bar, prop::kScrollPosition) - Get(bar, prop::kScrollMaximum) / 2;
  const double place = -(Get(area, axis.side) - Get(window, axis.side)) / 2 - fromMiddle + axis.scrolledOffset;
  WriteControlProperty(area, axis.place, Trunc(place));
  WriteControlProperty(FindControl(window, axis.ruler), axis.place, ReadControlProperty(area, axis.place));
}

// The bar shown with its range; its page step is what the window shows of
// the area, the bar's own length.
void ShowScrollBar(Control bar, const Axis& axis, double maximum, bool middle) {
  SetVisible(bar, true);
  WriteControlProperty(bar, prop::kScrollMaximum, Trunc(maximum));
  WriteControlProperty(bar, prop::kScrollPageStep, ReadControlProperty(bar, axis.side));
  WriteControlProperty(bar, prop::kScrollPosition, middle ? Trunc(Get(bar, prop::kScrollMaximum) / 2) : 0);
}

}  // namespace

int PageViewportLimit(PageAxis axis) { return AxisOf(axis).limit; }

bool GrowPageViewport(Control window, PageAxis which) {
  const Axis& axis = AxisOf(which);
  const Control page = FindControl(window, d::kPageCanvas);
  const double pageSide = Get(page, axis.side);
  if (pageSide <= axis.limit) return false;
  const Control area = FindControl(window, d::kViewport);
  WriteControlProperty(area, axis.side, Trunc(2 * pageSide));
  const double side = Get(area, axis.side);
  const double windowSide = Get(window, axis.side);
  WriteControlProperty(FindControl(window, axis.ruler), axis.side, ReadControlProperty(area, axis.side));
  WriteControlProperty(page, axis.place, Trunc((side - pageSide) / 2));
  const Control bar = FindControl(window, axis.bar);
  ShowScrollBar(bar, axis, side + axis.scrollExtra - windowSide + kScrollMargin, /*middle=*/true);
  // The area stands where the bar's position puts it.
  PlaceArea(window, axis);
  return true;
}

void ScrollPageViewport(Control window, PageAxis which) {
  const Axis& axis = AxisOf(which);
  if (Get(FindControl(window, axis.bar), prop::kScrollMaximum) <= 0) return;
  PlaceArea(window, axis);
}

void FitSmallPage(Control window, PageAxis which) {
  const Axis& axis = AxisOf(which);
  const Control area = FindControl(window, d::kViewport);
  WriteControlProperty(area, axis.side, axis.formAreaSide);
  WriteControlProperty(area, axis.place, axis.formAreaPlace);
  const Control ruler = FindControl(window, axis.ruler);
  WriteControlProperty(ruler, axis.side, axis.formAreaSide);
  WriteControlProperty(ruler, axis.place, axis.formAreaPlace);
  const Control bar = FindControl(window, axis.bar);
  if (Visible(bar)) ShowScrollBar(bar, axis, 0, /*middle=*/false);
  // A page left where an earlier, larger page stood (or dragged away) comes
  // back to where the form puts it.
  const Control page = FindControl(window, d::kPageCanvas);
  const int pageSide = static_cast<int>(Get(page, axis.side));
  const int place = static_cast<int>(Get(page, axis.place));
  if (place >= 0 && place + pageSide <= axis.formAreaSide) return;
  WriteControlProperty(page, axis.place, std::max(0, std::min(axis.formPagePlace, axis.formAreaSide - pageSide)));
}

void LayOutPageAxis(Control window, PageAxis axis) {
  if (!GrowPageViewport(window, axis)) FitSmallPage(window, axis);
  DrawPageRuler(window, axis);
}

void LayOutPageViewport(Control window) {
  LayOutPageAxis(window, PageAxis::kDown);
  LayOutPageAxis(window, PageAxis::kAcross);
}

void DrawPageRuler(Control window, PageAxis which) {
  const Axis& axis = AxisOf(which);
  const int length = static_cast<int>(ReadControlProperty(FindControl(window, d::kViewport), axis.side).AsInt());
  DrawRuler(BoardCanvas(FindControl(window, axis.ruler)), axis.rulerOrientation, length, 0, kRulerBackground,
            kRulerInk, kRulerInk);
}

}  // namespace tuvexa
