#include "batch/layout_window.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "app/edit_box_style.h"
#include "app/follow_box.h"
#include "app/globals.h"
#include "app/working_files.h"
#include "app/windows.h"
#include "batch/batch_session.h"
#include "batch/batch_window.h"
#include "batch/layout_settings.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/page_viewport.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

namespace l = layout;

constexpr FollowAxes kPageAxes = {l::kXEdit, l::kYEdit, l::kXLock, l::kYLock};

// Where the container, its ruler and the sheet stand along an axis on which
// the whole sheet fits in the window.
struct SmallSheetPlace {
  int containerSide;  // width across, height down
  int containerPlace;  // left across, top down; the ruler's too
  int sheetPlace;
};
constexpr SmallSheetPlace kNarrowSheet = {1150, 70, 8};
constexpr SmallSheetPlace kLowSheet = {769, 99, 8};

// One page of the loaded template, read once when the window opens: the
// template cannot change under an open window, since a load closes it.
struct LayoutPage {
  Bytes file;       // what the box's picture shows
  Picture picture;  // what the sheet shows; empty when unreadable (0 x 0)
};

// What the open window holds beside its controls. The placed flags are the
// program's FrontPagePlacedFlag and BackPagePlacedFlag.
struct LayoutWindowState {
  LayoutPage front;
  LayoutPage back;
  PointInt32 frontAt;  // where the placed pages lie on the sheet, until a save
  PointInt32 backAt;
};

LayoutWindowState& State() {
  static LayoutWindowState state;
  return state;
}

Control C(Control window, const char* name) { return FindControl(window, name); }

LayoutPage ReadPage(const IniDocument& config, std::string_view section) {
  const std::string& path = config.Value(section, kPicturePathKey);
  LayoutPage page;
  if (path.empty()) return page;
  page.file = ReadPictureFile(path);
  page.picture = LoadPicture(page.file);
  return page;
}

// The box and its picture take the page's size, and the picture shows it.
void CarryPage(Control window, const LayoutPage& page) {
  const Control box = C(window, l::kInputBox), shown = C(window, l::kInputPicture);
  for (Control c : {box, shown}) {
    SetWidth(c, page.picture.width);
    SetHeight(c, page.picture.height);
  }
  WriteControlProperty(shown, prop::kPictureBoxPicture, page.file);
}

PointInt32 BoxPlace(Control window) {
  const Control box = C(window, l::kInputBox);
  return {Left(box), Top(box)};
}

void SwitchBoxShown(Control window) {
  const Control box = C(window, l::kInputBox);
  SetVisible(box, !Visible(box));
}

// F1 and F3 as the input box and the edits take them.
void HandleFollowKeys(const EventArgs& e) {
  if (e.key == kKeyF1) ToggleFollowTimer(C(e.window, l::kFollowTimer));
  if (e.key == kKeyF3) SwitchBoxShown(e.window);
}

// The small-sheet place along an axis: the container keeps the window's own
// size there and no scroll bar is needed.
void PlaceSmallSheet(Control window, PageAxis axis) {
  const bool across = axis == PageAxis::kAcross;
  const SmallSheetPlace& place = across ? kNarrowSheet : kLowSheet;
  const int sideIndex = across ? prop::kWidth : prop::kHeight;
  const int placeIndex = across ? prop::kLeft : prop::kTop;
  const Control container = C(window, l::kContainer);
  WriteControlProperty(container, sideIndex, place.containerSide);
  WriteControlProperty(container, placeIndex, place.containerPlace);
  WriteControlProperty(C(window, across ? l::kTopRuler : l::kLeftRuler), placeIndex, place.containerPlace);
  WriteControlProperty(C(window, l::kSheet), placeIndex, place.sheetPlace);
  SetVisible(C(window, across ? l::kHorizontalScrollBar : l::kVerticalScrollBar), false);
}

// The sheet takes the size typed along one axis; see ResizeLayoutSheetWidth.
void ResizeSheet(Control window, PageAxis axis, const std::string& typed) {
  const int side = std::max(0, LayoutSide(ToNumber(typed)));
  const Control sheet = C(window, l::kSheet);
  try {
    WriteControlProperty(sheet, axis == PageAxis::kAcross ? prop::kWidth : prop::kHeight, side);
  } catch (const std::bad_alloc&) {
    ShowMessageBox(l::kSheetTooLarge, kMessageOk, kBatchErrorTitle);
    return;
  }
  // Exactly 1150 (700) fits the window: such a sheet is laid out as a smaller one.
  if (!GrowPageViewport(window, axis)) PlaceSmallSheet(window, axis);
  DrawPageRuler(window, axis);
  RedrawLayoutSheet(window);
}

}  // namespace

Control OpenLayoutWindow() { return LoadFormWindow(kLayoutWindow); }

Control ShowLayoutWindow() {
  if (const Control open = FindWindow(kLayoutWindow)) {
    ActivateWindow(open);
    return open;
  }
  return OpenWorkingFilesWindow(kLayoutWindow);
}

void CloseOpenLayoutWindow() {
  if (const Control open = FindWindow(kLayoutWindow)) CloseFormWindow(open);
}

void InitLayoutWindow(const EventArgs& e) {
  const Control window = e.window;
  const Control box = C(window, l::kInputBox);
  BalloonAddTip(C(window, l::kBalloon), box, l::kInputBoxTip, 0, 0, 0, Width(box), Height(box));

  LayoutWindowState& state = State();
  const IniDocument config = IniDocument::Load(BatchTemplateConfigPath());
  state.front = ReadPage(config, kConfigSection);
  state.back = ReadPage(config, kBackPageSection);

  ProgramGlobals& g = Globals();
  int width = kDefaultLayoutWidth, height = kDefaultLayoutHeight;
  if (const std::optional<LayoutSettings> saved = ReadLayoutInForce(GetRunDirectory())) {
    // A saved layout: both pages at their places, ready to be withdrawn.
    state.frontAt = saved->front;
    state.backAt = saved->back;
    g.FrontPagePlacedFlag = 1;
    g.BackPagePlacedFlag = 1;
    SetEnabled(C(window, l::kWithdrawFrontButton), true);
    SetEnabled(C(window, l::kWithdrawBackButton), true);
    if (LayoutSizeUsable(*saved)) {
      width = saved->width;
      height = saved->height;
    }
  } else {
    state.frontAt = {};
    state.backAt = {};
    g.FrontPagePlacedFlag = 0;
    g.BackPagePlacedFlag = 0;
  }

  CarryPage(window, state.front);
  SetTimerPeriod(C(window, l::kFollowTimer), kFollowPeriodMs);
  // The size edits show the size the sheet starts from; writing them lays
  // out the sheet, its container, rulers and scroll bars, and draws it.
  SetText(C(window, l::kSheetHeightEdit), ToText(height));
  SetText(C(window, l::kSheetWidthEdit), ToText(width));
}

void ResizeLayoutSheetWidth(const EventArgs& e) { ResizeSheet(e.window, PageAxis::kAcross, Text(e.control)); }

void ResizeLayoutSheetHeight(const EventArgs& e) { ResizeSheet(e.window, PageAxis::kDown, Text(e.control)); }

void ScrollLayoutHorizontally(const EventArgs& e) { ScrollPageViewport(e.window, PageAxis::kAcross); }

void ScrollLayoutVertically(const EventArgs& e) { ScrollPageViewport(e.window, PageAxis::kDown); }

void RedrawLayoutSheet(Control window) {
  const ProgramGlobals& g = Globals();
  const LayoutWindowState& state = State();
  Canvas& sheet = BoardCanvas(C(window, l::kSheet));
  sheet.Clear();
  if (g.FrontPagePlacedFlag == 1) sheet.DrawPicture(state.front.picture, state.frontAt.x, state.frontAt.y);
  if (g.BackPagePlacedFlag == 1) sheet.DrawPicture(state.back.picture, state.backAt.x, state.backAt.y);
}

void SaveLayoutCommand(const EventArgs& e) {
  const ProgramGlobals& g = Globals();
  if (g.FrontPagePlacedFlag != 1 || g.BackPagePlacedFlag != 1) {
    ShowMessageBox(g.BackPagePlacedFlag != 1 ? l::kPlaceBackPageFirst : l::kPlaceFrontPageFirst);
    return;
  }
  const Control sheet = C(e.window, l::kSheet);
  LayoutSettings layout;
  layout.width = Width(sheet);
  layout.height = Height(sheet);
  layout.front = State().frontAt;
  layout.back = State().backAt;
  if (!LayoutSizeUsable(layout)) {
    ShowMessageBox(l::kSetSheetSizeFirst);
    return;
  }
  if (const auto failed = SaveLayoutSettings(GetRunDirectory(), layout)) {
    ShowMessageBox("无法写入文件「" + *failed + "」，排版没有保存。", kMessageOk, kBatchErrorTitle);
    return;
  }
  ShowMessageBox(l::kLayoutSaved);
  CloseFormWindow(e.window);
}

void CloseLayoutWindow(const EventArgs& e) { CloseFormWindow(e.window); }

void DragLayoutWindow(const EventArgs& e) { SendControlMessage(e.window, kWmNcLButtonDown, kHtCaption, 0); }

void DragLayoutSheet(const EventArgs& e) { SendControlMessage(e.control, kWmNcLButtonDown, kHtCaption, 0); }

void FollowLayoutInputBox(const EventArgs& e) {
  FollowMouseTick(e.window, kFollowPage, kPageAxes, C(e.window, l::kInputBox), FollowPlace::kRightOfPointer,
                  /*focusBox=*/true);
}

void PlaceLayoutPage(const EventArgs& e) {
  if (e.key != kKeyEnter) {
    HandleFollowKeys(e);
    return;
  }
  const Control window = e.window;
  ProgramGlobals& g = Globals();
  LayoutWindowState& state = State();
  if (g.FrontPagePlacedFlag != 1) {
    state.frontAt = BoxPlace(window);
    g.FrontPagePlacedFlag = 1;
    if (g.BackPagePlacedFlag != 1) CarryPage(window, state.back);
    SetEnabled(C(window, l::kWithdrawFrontButton), true);
    RedrawLayoutSheet(window);
  } else if (g.BackPagePlacedFlag != 1) {
    state.backAt = BoxPlace(window);
    g.BackPagePlacedFlag = 1;
    SetEnabled(C(window, l::kWithdrawBackButton), true);
    RedrawLayoutSheet(window);
  }
  FocusControl(e.control);
  SetTimerPeriod(C(window, l::kFollowTimer), kFollowPeriodMs);
}

void HandleLayoutEditKey(const EventArgs& e) { HandleFollowKeys(e); }

void HandleLayoutSheetKey(const EventArgs& e) {
  if (e.key != kKeyF1 && e.key != kKeyF3) return;
  SetVisible(C(e.window, l::kInputBox), true);
  if (e.key == kKeyF1) SetTimerPeriod(C(e.window, l::kFollowTimer), kFollowPeriodMs);
}

void CentreLayoutPageHorizontally(const EventArgs& e) {
  const Control box = C(e.window, l::kInputBox);
  const double centre = (static_cast<double>(Width(C(e.window, l::kSheet))) - Width(box)) / 2;
  SetText(C(e.window, l::kXEdit), ToText(centre));
  SetLeft(box, BoxPosition(centre));
  ToggleAxisLock(C(e.window, l::kXLock));
}

void PlaceFrontPageCommand(const EventArgs& e) {
  const Control window = e.window;
  Globals().FrontPagePlacedFlag = 0;
  FocusControl(C(window, l::kInputBox));
  SetEnabled(C(window, l::kWithdrawFrontButton), false);
  CarryPage(window, State().front);
  RedrawLayoutSheet(window);
}

void PlaceBackPageCommand(const EventArgs& e) {
  const Control window = e.window;
  ProgramGlobals& g = Globals();
  g.BackPagePlacedFlag = 0;
  FocusControl(C(window, l::kInputBox));
  SetEnabled(C(window, l::kWithdrawBackButton), false);
  // The front page is placed first: while it waits, the box keeps it.
  if (g.FrontPagePlacedFlag == 1) CarryPage(window, State().back);
  RedrawLayoutSheet(window);
}

void RegisterLayoutWindowHandlers() {
  const char* w = kLayoutWindow;
  RegisterHandler(w, "", Event::Created, InitLayoutWindow);
  RegisterHandler(w, "", Event::Closing, ReleaseWorkingFiles);
  RegisterHandler(w, l::kSheetWidthEdit, Event::TextChanged, ResizeLayoutSheetWidth);
  RegisterHandler(w, l::kSheetHeightEdit, Event::TextChanged, ResizeLayoutSheetHeight);
  RegisterHandler(w, l::kHorizontalScrollBar, Event::PositionChanged, ScrollLayoutHorizontally);
  RegisterHandler(w, l::kVerticalScrollBar, Event::PositionChanged, ScrollLayoutVertically);
  RegisterHandler(w, l::kSaveButton, Event::Clicked, SaveLayoutCommand);
  RegisterHandler(w, l::kCloseButton, Event::Clicked, CloseLayoutWindow);
  for (const char* frame : {l::kTopBar, l::kToolStrip, l::kBottomFrame, l::kRightFrame}) {
    RegisterHandler(w, frame, Event::LeftMousePressed, DragLayoutWindow);
  }
  RegisterHandler(w, l::kSheet, Event::LeftMousePressed, DragLayoutSheet);
  BindEditBoxFocusStyling(w, {l::kXEdit, l::kYEdit, l::kSheetWidthEdit, l::kSheetHeightEdit});

  RegisterHandler(w, l::kFollowTimer, Event::TimerTick, FollowLayoutInputBox);
  RegisterHandler(w, l::kInputBox, Event::KeyPressed, PlaceLayoutPage);
  RegisterHandler(w, l::kSheet, Event::KeyPressed, HandleLayoutSheetKey);
  for (const char* edit : {l::kXEdit, l::kYEdit, l::kSheetWidthEdit, l::kSheetHeightEdit}) {
    RegisterHandler(w, edit, Event::KeyPressed, HandleLayoutEditKey);
  }
  for (const char* lock : {l::kXLock, l::kYLock}) {
    RegisterHandler(w, lock, Event::Clicked, static_cast<void (*)(const EventArgs&)>(ToggleAxisLock));
  }
  RegisterHandler(w, l::kCentreButton, Event::Clicked, CentreLayoutPageHorizontally);
  RegisterHandler(w, l::kWithdrawFrontButton, Event::Clicked, PlaceFrontPageCommand);
  RegisterHandler(w, l::kWithdrawBackButton, Event::Clicked, PlaceBackPageCommand);
}

}  // namespace tuvexa
