#pragma once
// The layout window "设置排版" (forms/layout.form): the names of its controls
// and pictures, opening it, and the handlers that close and drag it. Placing
// the pages, the sheet size, scrolling and saving bind their own handlers.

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

// The axis locks' pictures (files under forms/, read with EmbeddedFile from
// platform/sys/embedded.h): the lock's state is the normal picture shown.
inline constexpr const char* kAxisFollowImage = "pictures/axis_follow.png";  // open padlock
inline constexpr const char* kAxisLockedImage = "pictures/axis_locked.png";  // closed padlock

}  // namespace layout

// Loads a fresh layout window (not modal, no owner) and returns it.
Control OpenLayoutWindow();

// Binds the handlers below (once, at start-up).
void RegisterLayoutWindowHandlers();

// "图形按钮5": closes the window; nothing is saved.
void CloseLayoutWindow(const EventArgs& e);
// Left press on "图片框4", "图片框6", "图片框7" or "图片框8": the window follows
// the mouse until the button is released.
void DragLayoutWindow(const EventArgs& e);
// Left press on the sheet "画板1": the sheet follows the mouse inside its
// container.
void DragLayoutSheet(const EventArgs& e);

}  // namespace tuvexa
