#include "template/page_viewport.h"

#include "app/designer_names.h"
#include "platform/text/text.h"
#include "template/ruler.h"

namespace tuvexa {

namespace {

namespace d = designer;

constexpr int kWidePage = 1150;
constexpr int kTallPage = 700;
// Added to the centred area's left and top, and to the vertical scroll
// maximum; added to the horizontal scroll maximum; added to both maxima.
constexpr double kViewportOffset = 99;
constexpr double kHorizontalScrollExtra = 70;
constexpr double kScrollMargin = 30;
// Added to the scrolled area's left and top.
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
};
constexpr Axis kAcross{prop::kLeft,          prop::kWidth, kWidePage,    kHorizontalScrollExtra,
                       kScrolledLeftOffset,  0,            d::kTopRuler, d::kHorizontalScrollBar};
constexpr Axis kDown{prop::kTop,         prop::kHeight, kTallPage,     kViewportOffset,
                     kScrolledTopOffset, 1,             d::kLeftRuler, d::kVerticalScrollBar};

const Axis& AxisOf(PageAxis axis) { return axis == PageAxis::kAcross ? kAcross : kDown; }

int Trunc(double v) { return TruncToInt32(v); }
double Get(Control c, int index) { return static_cast<double>(ReadControlProperty(c, index).AsInt()); }

void ShowScrollBar(Control bar, double maximum) {
  SetVisible(bar, true);
  WriteControlProperty(bar, prop::kScrollMaximum, Trunc(maximum));
  WriteControlProperty(bar, prop::kScrollPosition, Trunc(Get(bar, prop::kScrollMaximum) / 2));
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
  WriteControlProperty(area, axis.place, Trunc((windowSide - side) / 2 + kViewportOffset));
  const Control ruler = FindControl(window, axis.ruler);
  WriteControlProperty(ruler, axis.place, ReadControlProperty(area, axis.place));
  WriteControlProperty(ruler, axis.side, ReadControlProperty(area, axis.side));
  WriteControlProperty(page, axis.place, Trunc((side - pageSide) / 2));
  ShowScrollBar(FindControl(window, axis.bar), side + axis.scrollExtra - windowSide + kScrollMargin);
  return true;
}

void ScrollPageViewport(Control window, PageAxis which) {
  const Axis& axis = AxisOf(which);
  const Control area = FindControl(window, d::kViewport);
  const Control bar = FindControl(window, axis.bar);
  // The bar's middle shows the area centred; its start shows the area's
  // start (left, top) and its end the area's end.
  const double fromMiddle = Get(bar, prop::kScrollPosition) - Get(bar, prop::kScrollMaximum) / 2;
  const double place = -(Get(area, axis.side) - Get(window, axis.side)) / 2 - fromMiddle + axis.scrolledOffset;
  WriteControlProperty(area, axis.place, Trunc(place));
  WriteControlProperty(FindControl(window, axis.ruler), axis.place, ReadControlProperty(area, axis.place));
}

void DrawPageRuler(Control window, PageAxis which) {
  const Axis& axis = AxisOf(which);
  const int length = static_cast<int>(ReadControlProperty(FindControl(window, d::kViewport), axis.side).AsInt());
  DrawRuler(BoardCanvas(FindControl(window, axis.ruler)), axis.rulerOrientation, length, 0, kRulerBackground,
            kRulerInk, kRulerInk);
}

}  // namespace tuvexa
