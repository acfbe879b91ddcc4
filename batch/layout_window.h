#pragma once
// The layout window "设置排版" (forms/layout.form): the loaded two-page
// template's front and back page are placed on one sheet, the layout sheet
// "画板1", whose size the tool bar's "图片宽度" and "图片高度" set, and the
// result is saved as LayoutSettings (batch/layout_settings.h) for the batch.
//
// An input box "图片输入框" carries the page being placed and follows the
// mouse over the sheet (app/follow_box.h); Enter on it places the page
// carried: the front page first, then the back page. The placements stay in
// the window until "图形按钮2" saves them; closing the window without saving
// leaves the saved layout as it was. The sheet always shows the placed pages
// as the batch composes them: the front page, then the back page over it.
//
// A new template load closes the window (batch/batch_import.h).

#include "platform/ui/toolkit.h"

namespace tuvexa {

namespace layout {

// ---- Frame ----------------------------------------------------------------------
inline constexpr const char* kTopBar = "图片框4";  // left press drags the window
inline constexpr const char* kTitle = "透明标签5";
inline constexpr const char* kCloseButton = "图形按钮5";
inline constexpr const char* kLeftFrame = "图片框2";
inline constexpr const char* kToolStrip = "图片框6";       // in kLeftFrame; left press drags the window
inline constexpr const char* kArrowButton = "图形按钮19";  // in kToolStrip; no action
inline constexpr const char* kRightFrame = "图片框8";      // left press drags the window
inline constexpr const char* kBottomFrame = "图片框7";     // left press drags the window
inline constexpr const char* kTopRulerCorner = "图片框5";
inline constexpr const char* kTopRulerEnd = "图片框9";

// ---- Tool bar (in kTopBar) ------------------------------------------------------------
inline constexpr const char* kToolBar = "形状图片框";
inline constexpr const char* kXEdit = "横坐标3";
inline constexpr const char* kXLock = "图形按钮17";
inline constexpr const char* kYEdit = "纵坐标3";
inline constexpr const char* kYLock = "图形按钮18";
inline constexpr const char* kSheetWidthEdit = "图片宽度";
inline constexpr const char* kSheetHeightEdit = "图片高度";
inline constexpr const char* kWithdrawFrontButton = "图形按钮16";
inline constexpr const char* kWithdrawBackButton = "图形按钮1";
inline constexpr const char* kSaveButton = "图形按钮2";
inline constexpr const char* kCentreButton = "图形按钮8";

// ---- Container, sheet, rulers -------------------------------------------------------
inline constexpr const char* kContainer = "图片框3";
inline constexpr const char* kSheet = "画板1";           // left press drags it inside the container
inline constexpr const char* kInputBox = "图片输入框";   // board on kSheet
inline constexpr const char* kInputPicture = "图片框1";  // in kInputBox
inline constexpr const char* kTopRuler = "上标尺";
inline constexpr const char* kLeftRuler = "下标尺";
inline constexpr const char* kTopRulerPointer = "横指针";
inline constexpr const char* kLeftRulerPointer = "纵指针";
inline constexpr const char* kHorizontalScrollBar = "横向滚动条1";
inline constexpr const char* kVerticalScrollBar = "纵向滚动条1";

// ---- Non-visual ---------------------------------------------------------------------
inline constexpr const char* kFollowTimer = "时钟1";
inline constexpr const char* kBalloon = "气球提示框1";

inline constexpr const char* kInputBoxTip = "F1键开关跟随鼠标移动，F3切换显示隐藏";

// Messages (title "信息：", no icon, unless said).
inline constexpr const char* kPlaceBackPageFirst = "请设置后页保存位置！";
inline constexpr const char* kPlaceFrontPageFirst = "请设置前页保存位置！";
inline constexpr const char* kSetSheetSizeFirst = "请设置排版宽度和高度！";
inline constexpr const char* kLayoutSaved = "排版保存成功！";
// Title "错误": the sheet size asked for needs more memory than there is.
inline constexpr const char* kSheetTooLarge = "排版尺寸过大，内存不足！";

}  // namespace layout

// Loads a fresh layout window (not modal, no owner) and returns it.
Control OpenLayoutWindow();
// Activates the layout window when it is open, else opens it: there is never
// a second one. It is opened only when no other window holds the design
// (app/working_files.h); when refused, none is returned.
Control ShowLayoutWindow();
// Closes the layout window when it is open; nothing is saved.
void CloseOpenLayoutWindow();

// Binds the handlers below (once, at start-up).
void RegisterLayoutWindowHandlers();

// Created. The input box gets its hover tip and carries the front page, and
// the follow timer runs. With a saved layout in force, both pages lie at
// their saved places, both withdraw buttons are enabled, and the size edits
// show the saved size (1240 x 1754 when it is missing or below 1); otherwise
// no page is placed and the sheet is 1240 x 1754.
void InitLayoutWindow(const EventArgs& e);

// TextChanged of "图片宽度" / "图片高度": the sheet takes the number typed
// (truncated; above 16,384 taken as 16,384, below 0 as 0; the text stays as
// typed). A sheet wider than 1150 (higher than 700) gets a container twice
// its size with the sheet in its middle and the scroll bar shown; a smaller
// one a container 1150 wide at left 70 (769 high at top 99) with the sheet at
// 8 in it and no scroll bar. The side's ruler is drawn afresh along the
// container and the sheet redrawn. A size whose memory cannot be had is
// refused with an "错误" box; the sheet keeps its size.
void ResizeLayoutSheetWidth(const EventArgs& e);
void ResizeLayoutSheetHeight(const EventArgs& e);

// PositionChanged of "横向滚动条1" / "纵向滚动条1": the container and its ruler move.
void ScrollLayoutHorizontally(const EventArgs& e);
void ScrollLayoutVertically(const EventArgs& e);

// Clears the sheet and draws the placed pages at their places at their own
// size: the front page, then the back page, as the batch composes them.
void RedrawLayoutSheet(Control window);

// "图形按钮2". Refuses, with a message, while a page is not placed or the
// sheet has a side below 1. Else writes LayoutSettings (the positions, the
// size, then "设置排版" = "1"), says "排版保存成功！" and closes the window. A
// write that fails gets an "错误" box naming the file, and the window stays.
void SaveLayoutCommand(const EventArgs& e);

// "图形按钮5": closes the window; nothing is saved.
void CloseLayoutWindow(const EventArgs& e);
// Left press on "图片框4", "图片框6", "图片框7" or "图片框8": the window follows
// the mouse until the button is released.
void DragLayoutWindow(const EventArgs& e);
// Left press on the sheet "画板1": the sheet follows the mouse inside its
// container.
void DragLayoutSheet(const EventArgs& e);

// TimerTick of "时钟1": while the mouse is over the container between the
// window's frames, the input box follows it (the axis locks "图形按钮17" and
// "图形按钮18" hold an axis at the number in "横坐标3" or "纵坐标3"), the ruler
// pointers mark its left and top, and it takes the keyboard focus.
void FollowLayoutInputBox(const EventArgs& e);

// KeyPressed of the input box. Enter places the page carried at the box's
// place: the front page while it is not placed (then the box carries the
// back page, unless that is placed already), else the back page while it is
// not placed, else nothing; in every case the box follows the mouse again.
// F1 switches the following off and on; F3 hides and shows the box.
void PlaceLayoutPage(const EventArgs& e);
// KeyPressed of "横坐标3", "纵坐标3", "图片宽度" and "图片高度": F1 and F3 as on
// the input box.
void HandleLayoutEditKey(const EventArgs& e);
// KeyPressed of the sheet: F1 shows the box and lets it follow the mouse; F3
// shows it.
void HandleLayoutSheetKey(const EventArgs& e);

// "图形按钮8": "横坐标3" := (sheet width - box width) / 2 (a real number), the
// box's left := that, truncated, and the X lock switches state.
void CentreLayoutPageHorizontally(const EventArgs& e);

// "图形按钮16": the front page comes off the sheet and back into the box.
void PlaceFrontPageCommand(const EventArgs& e);
// "图形按钮1": the back page comes off the sheet; the box carries it unless
// the front page is still to be placed (the box then keeps the front page).
void PlaceBackPageCommand(const EventArgs& e);

}  // namespace tuvexa
