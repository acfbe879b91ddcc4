#pragma once
// Control kinds, the property indices the handlers read and write, and the
// events handlers are bound to.

#include <optional>
#include <string_view>

namespace tuvexa {

enum class ControlKind {
  Window,            // "窗口"
  Menu,              // "菜单": a menu of a window, or an item of a menu
  Edit,              // "编辑框"
  PictureBox,        // "图片框"
  Board,             // "画板"
  Label,             // "标签"
  CheckBox,          // "选择框"
  Combo,             // "组合框"
  HScrollBar,        // "横向滚动条"
  VScrollBar,        // "纵向滚动条"
  ProgressBar,       // "进度条"
  ColourPicker,      // "颜色选择器"
  CommonDialog,      // "通用对话框"
  Timer,             // "时钟"
  PictureButton,     // "图形按钮"
  ListView,          // "超级列表框": report view
  TransparentLabel,  // "透明标签"
  BalloonTip,        // "气球提示框"
  Unit,              // any other kind name: a non-visual unit that only keeps its properties
};

// The form's kind name -> the kind; names not listed above give Unit.
ControlKind KindFromName(std::string_view name);
std::string_view KindName(ControlKind kind);
// True for kinds that have no place on the screen.
bool IsNonVisual(ControlKind kind);

// Property indices. 0 to 7 hold for every control and window.
namespace prop {
inline constexpr int kLeft = 0;
inline constexpr int kTop = 1;
inline constexpr int kWidth = 2;
inline constexpr int kHeight = 3;
inline constexpr int kTag = 4;
inline constexpr int kVisible = 5;
inline constexpr int kDisabled = 6;
inline constexpr int kMousePointer = 7;  // values below

// Window.
inline constexpr int kWindowTitle = 8;
inline constexpr int kWindowBackColour = 9;
inline constexpr int kWindowPicture = 10;

// Menu item ("菜单" inside a menu): 2 is its disabled flag.
inline constexpr int kMenuItemDisabled = 2;
inline constexpr int kMenuCaption = 8;

// Edit box.
inline constexpr int kEditText = 8;
inline constexpr int kEditTextColour = 10;
inline constexpr int kEditBackColour = 11;
inline constexpr int kEditFont = 12;

// Picture box.
inline constexpr int kPictureBoxBackColour = 9;
inline constexpr int kPictureBoxPicture = 10;
inline constexpr int kPictureBoxFit = 11;  // 0 natural size at the top left, 1 stretched, 2 centred

// Drawing board.
inline constexpr int kBoardBackColour = 9;
inline constexpr int kBoardPicture = 10;  // background picture (file bytes); writing it clears the board
inline constexpr int kBoardPenColour = 17;
inline constexpr int kBoardBrushColour = 19;     // -1: hollow (nothing is filled)
inline constexpr int kBoardTextColour = 20;
inline constexpr int kBoardTextBackColour = 21;  // -1: none
inline constexpr int kBoardFont = 22;

// Label and transparent label.
inline constexpr int kLabelText = 8;
inline constexpr int kLabelAlign = 9;  // 0 left, 1 centred, 2 right
inline constexpr int kLabelFont = 10;
inline constexpr int kLabelTextColour = 11;
inline constexpr int kLabelBackColour = 12;  // label only; a transparent label has none

// Check box.
inline constexpr int kCheckText = 8;
inline constexpr int kCheckTextColour = 10;
inline constexpr int kCheckTicked = 18;

// Combo box.
inline constexpr int kComboShownText = 9;
inline constexpr int kComboCurrent = 19;  // from 0, -1 for none

// Scroll bars.
inline constexpr int kScrollMinimum = 11;
inline constexpr int kScrollMaximum = 12;
inline constexpr int kScrollPosition = 13;
inline constexpr int kScrollPageStep = 14;

// Progress bar.
inline constexpr int kProgressMinimum = 11;
inline constexpr int kProgressMaximum = 12;
inline constexpr int kProgressPosition = 13;

// Colour picker.
inline constexpr int kPickerColour = 8;

// Timer.
inline constexpr int kTimerPeriod = 8;  // milliseconds; 0 stops it

// Picture button.
inline constexpr int kButtonNormal = 10;
inline constexpr int kButtonHot = 11;
inline constexpr int kButtonPressed = 12;

// Common dialog.
inline constexpr int kDialogKind = 8;  // values below
inline constexpr int kDialogTitle = 9;
inline constexpr int kDialogFileName = 10;
inline constexpr int kDialogFilter = 11;  // "description|pattern|description|pattern..."
inline constexpr int kDialogDefaultExtension = 12;
inline constexpr int kDialogFolder = 13;
inline constexpr int kDialogColour = 20;  // the font's colour, or the colour dialog's colour
inline constexpr int kDialogBold = 21;
inline constexpr int kDialogFontName = 25;
inline constexpr int kDialogFontSize = 26;
}  // namespace prop

// Values of prop::kDialogKind.
inline constexpr int kOpenFileDialog = 0;
inline constexpr int kSaveFileDialog = 1;
inline constexpr int kFontDialog = 2;
inline constexpr int kColourDialog = 3;

// Values of prop::kMousePointer.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerArrow = 1;
inline constexpr int kPointerCross = 2;
inline constexpr int kPointerIBeam = 3;
inline constexpr int kPointerHand = 4;
inline constexpr int kPointerSizeAll = 8;  // four-way arrow

// Modifier-key state of mouse and key events, and hotkey modifiers.
inline constexpr int kModCtrl = 1;
inline constexpr int kModShift = 2;
inline constexpr int kModAlt = 4;

// Virtual-key codes (Windows numbering).
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyCtrl = 17;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF2 = 113;
inline constexpr int kKeyF3 = 114;

// Messages for SendControlMessage.
inline constexpr int kWmNcLButtonDown = 161;
inline constexpr int kHtCaption = 2;

enum class Event {
  Created,         // a window was built from its form
  FirstActivated,  // a window became active for the first time
  Closing,         // a window is about to be destroyed (however it is closed)
  Clicked,         // picture button, check box, colour picker
  Selected,        // menu item
  TextChanged,     // edit box
  ListItemSelected,  // combo box, by the user
  TimerTick,
  PositionChanged,  // scroll bar, by the user
  ColourChanged,    // colour picker, by the user
  Feedback,         // label: a message sent to it (value1, value2)
  Paint,            // drawing board
  LeftMousePressed,
  LeftMouseReleased,
  RightMousePressed,
  RightMouseReleased,
  MouseMoved,
  GotFocus,
  LostFocus,
  KeyPressed,  // key: virtual-key code
};

std::string_view EventName(Event e);
std::optional<Event> EventFromName(std::string_view name);

}  // namespace tuvexa
