// The layout window "设置排版" as its form builds it: every control in its
// place with its initial text, visibility and enabled state, the axis locks'
// pictures, the widgets of the Qt view, and the frames and the sheet that
// follow the mouse.

#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "app/start.h"
#include "app/event_handlers.h"
#include "app/follow_box.h"
#include "app/windows.h"
#include "batch/layout_window.h"
#include "platform/qt/qt_view.h"
#include "platform/image/image.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/view.h"
#include "tests/support/form_check.h"

namespace tuvexa {
namespace {

using K = ControlKind;
using test::Blanks;
using test::EmbeddedBytes;
using test::ExpectControl;
using test::kDisabled;
using test::kEnabled;
using test::kHidden;
using test::kShown;
using test::kUnplaced;
using Expected = test::ExpectedControl;

// Opens the layout window on the model toolkit with the window handlers registered, except that
// its Created event is ignored, so the window is checked as its form alone builds it.
class LayoutForm : public ::testing::Test {
 protected:
  void SetUp() override {
    StartModelToolkit();
    RegisterWindowHandlers();
    // The window as its form builds it: the start that lays out the sheet and
    // its pages is left out here (layout_window_test.cpp).
    RegisterHandler(kLayoutWindow, "", Event::Created, IgnoreEvent);
    window_ = OpenLayoutWindow();
  }
  // Clears the handlers and starts the model toolkit afresh, so the next test begins with no
  // handlers and no window.
  void TearDown() override {
    ClearHandlers();
    StartModelToolkit();
  }
  // Looks a control up by name within window_.
  Control C(const char* name) { return FindControl(window_, name); }
  Control window_;
};

TEST_F(LayoutForm, EveryControlStandsWhereItBelongs) {
  ASSERT_TRUE(window_);
  EXPECT_EQ(ControlName(window_), kLayoutWindow);
  EXPECT_EQ(Text(window_), "设置排版");
  EXPECT_TRUE(ui::IsFrameless(window_));
  EXPECT_EQ(Left(window_), 50);
  EXPECT_EQ(Top(window_), 50);
  EXPECT_EQ(Width(window_), 1321);
  EXPECT_EQ(Height(window_), 920);

  // Each row gives name, kind, parent ("" for the window itself), place {left, top, width,
  // height}, text, visibility and enabled state. The outer boxes tile the window: 70 + 1221 + 30 =
  // 1321 across, 99 + 769 + 52 = 920 down; 画板1 is 1240 by 1754, the same as the 图片宽度 and 图片高度
  // edits.
  const Expected table[] = {
      {"图片框4", K::PictureBox, "", {0, 0, 1321, 98}, nullptr, kShown, kEnabled},
      {"透明标签5", K::TransparentLabel, "图片框4", {628, 8, 64, 24}, "设置排版", kShown, kEnabled},
      {"图形按钮5", K::PictureButton, "图片框4", {1270, 8, 33, 17}, nullptr, kShown, kEnabled},
      {"形状图片框", K::PictureBox, "图片框4", {9, 36, 1300, 45}, nullptr, kShown, kEnabled},
      {"字体标签13", K::TransparentLabel, "形状图片框", {22, 7, 256, 32}, nullptr, kShown, kEnabled},
      {"横坐标3", K::Edit, "形状图片框", {42, 11, 29, 23}, "", kShown, kEnabled},
      {"图形按钮17", K::PictureButton, "形状图片框", {75, 10, 26, 26}, nullptr, kShown, kEnabled},
      {"纵坐标3", K::Edit, "形状图片框", {125, 11, 29, 23}, "", kShown, kEnabled},
      {"图形按钮18", K::PictureButton, "形状图片框", {158, 10, 26, 26}, nullptr, kShown, kEnabled},
      {"字体标签12", K::TransparentLabel, "形状图片框", {204, 6, 211, 32}, nullptr, kShown, kEnabled},
      {"图片宽度", K::Edit, "形状图片框", {239, 10, 37, 23}, "1240", kShown, kEnabled},
      {"图片高度", K::Edit, "形状图片框", {314, 10, 37, 23}, "1754", kShown, kEnabled},
      {"图形按钮16", K::PictureButton, "形状图片框", {376, 11, 62, 21}, nullptr, kShown, kDisabled},
      {"图形按钮1", K::PictureButton, "形状图片框", {456, 11, 62, 21}, nullptr, kShown, kDisabled},
      {"图形按钮2", K::PictureButton, "形状图片框", {536, 11, 62, 21}, nullptr, kShown, kEnabled},
      {"图形按钮8", K::PictureButton, "形状图片框", {624, 12, 62, 21}, nullptr, kShown, kEnabled},
      {"图片框5", K::PictureBox, "图片框4", {0, 80, 71, 18}, nullptr, kShown, kEnabled},
      {"图片框9", K::PictureBox, "图片框4", {1291, 80, 30, 18}, nullptr, kShown, kEnabled},
      {"上标尺", K::Board, "图片框4", {70, 80, 1221, 18}, nullptr, kShown, kEnabled},
      {"横指针", K::PictureBox, "上标尺", {8, 0, 1, 15}, nullptr, kHidden, kEnabled},
      {"图片框2", K::PictureBox, "", {0, 0, 70, 920}, nullptr, kShown, kEnabled},
      {"下标尺", K::Board, "图片框2", {52, 99, 18, 767}, nullptr, kShown, kEnabled},
      {"纵指针", K::PictureBox, "下标尺", {1, 8, 15, 1}, nullptr, kShown, kEnabled},
      {"图片框6", K::PictureBox, "图片框2", {8, 99, 45, 769}, nullptr, kShown, kEnabled},
      {"图形按钮19", K::PictureButton, "图片框6", {6, 20, 33, 26}, nullptr, kShown, kEnabled},
      {"图片框8", K::PictureBox, "", {1291, 0, 30, 920}, nullptr, kShown, kEnabled},
      {"纵向滚动条1", K::VScrollBar, "图片框8", {0, 99, 18, 769}, nullptr, kHidden, kEnabled},
      {"图片框7", K::PictureBox, "", {0, 868, 1321, 52}, nullptr, kShown, kEnabled},
      {"横向滚动条1", K::HScrollBar, "图片框7", {70, 0, 1221, 18}, nullptr, kHidden, kEnabled},
      {"图片框3", K::PictureBox, "", {70, 99, 1221, 769}, nullptr, kShown, kEnabled},
      {"画板1", K::Board, "图片框3", {8, 8, 1240, 1754}, nullptr, kShown, kEnabled},
      {"图片输入框", K::Board, "画板1", {0, 0, 200, 200}, nullptr, kShown, kEnabled},
      {"图片框1", K::PictureBox, "图片输入框", {0, 0, 200, 200}, nullptr, kShown, kEnabled},
      {"时钟1", K::Timer, "", kUnplaced, nullptr, kShown, kEnabled},
      {"气球提示框1", K::BalloonTip, "", kUnplaced, nullptr, kShown, kEnabled},
  };
  for (const Expected& e : table) ExpectControl(window_, e);
  // The spaced captions, blanks counted.
  EXPECT_EQ(Text(C("字体标签13")), "X：" + Blanks(16) + "Y：");
  EXPECT_EQ(Text(C("字体标签12")), "宽度：" + Blanks(10) + "高度：" + Blanks(8));
  // The form gives 时钟1 a 100 ms period.
  EXPECT_EQ(TimerPeriod(C("时钟1")), 100);
}

// The four edits start with white text on a dark grey background.
TEST_F(LayoutForm, SizeAndCoordinateEditsStartWithTheUnfocusedLook) {
  for (const char* name : {"横坐标3", "纵坐标3", "图片宽度", "图片高度"}) {
    EXPECT_EQ(ReadControlProperty(C(name), prop::kEditTextColour).AsInt(), 0xFFFFFF) << name;
    EXPECT_EQ(ReadControlProperty(C(name), prop::kEditBackColour).AsInt(), 0x282828)
        << name;  // RGB(40,40,40)
  }
}

// Both lock buttons start with the follow picture and no hot picture, and both 26 by 26 pictures
// match the lock buttons' size; every other picture button's normal picture has exactly its
// button's size.
TEST_F(LayoutForm, AxisLocksStartFollowingAndButtonsCarryPictures) {
  const Bytes follow = EmbeddedBytes(kAxisFollowImage),
              locked = EmbeddedBytes(kAxisLockedImage);
  // The two pictures must differ, or the state of a lock could not be seen.
  EXPECT_NE(follow, locked);
  for (const Bytes* picture : {&follow, &locked}) {
    const Picture p = LoadPicture(*picture);
    EXPECT_EQ(p.width, 26);
    EXPECT_EQ(p.height, 26);
  }
  for (const char* lock : {"图形按钮17", "图形按钮18"}) {
    EXPECT_EQ(PictureBytes(C(lock), prop::kButtonNormal), follow) << lock;
    EXPECT_TRUE(PictureBytes(C(lock), prop::kButtonHot).empty()) << lock;
  }
  for (const char* button :
       {"图形按钮5", "图形按钮16", "图形按钮1", "图形按钮2", "图形按钮8", "图形按钮19"}) {
    const Picture p = LoadPicture(PictureBytes(C(button), prop::kButtonNormal));
    EXPECT_EQ(p.width, Width(C(button))) << button;
    EXPECT_EQ(p.height, Height(C(button))) << button;
  }
}

// Pressing one of the four frames drags the control named 设置排版, pressing 画板1 drags the sheet
// itself, and the other three presses start no drag; moving from (400, 300) to (390, 325) must
// shift the dragged control by −10 across and +25 down.
TEST_F(LayoutForm, CloseButtonClosesTheWindowAndFramesAndSheetFollowTheMouse) {
  struct Press {
    const char* control;
    const char* dragged;  // nullptr: nothing follows the mouse
  } presses[] = {
      {"图片框4", "设置排版"}, {"图片框6", "设置排版"}, {"图片框7", "设置排版"}, {"图片框8", "设置排版"},
      {"画板1", "画板1"},      {"形状图片框", nullptr}, {"图片框2", nullptr},    {"图片输入框", nullptr},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.control);
    SetTestCursorPosition(400, 300);
    InputMouse(C(p.control), Event::LeftMousePressed, 3, 3);
    if (!p.dragged) {
      EXPECT_FALSE(IsDragging());
      continue;
    }
    ASSERT_TRUE(IsDragging());
    const Control dragged = DraggedControl();
    EXPECT_EQ(ControlName(dragged), p.dragged);
    const int left = Left(dragged), top = Top(dragged);
    InputDragMove(390, 325);
    EXPECT_EQ(Left(dragged), left - 10);
    EXPECT_EQ(Top(dragged), top + 25);
    InputDragEnd();
  }
  // 图形按钮5 closes the window, and afterwards no window is open at all.
  InputClick(C("图形按钮5"));
  EXPECT_FALSE(IsOpen(window_));
  EXPECT_TRUE(OpenWindows().empty());
}

// The Qt view, offscreen: a widget for every control that is seen, where the
// model puts it, shown or hidden as the model says.
TEST(LayoutWidgets, EveryShownKindGetsAWidgetInItsPlace) {
  // Opens the same window on the Qt toolkit, offscreen, and compares each widget with the model.
  StartQtTestToolkit();
  const Control window = OpenLayoutWindow();
  ProcessPendingEvents();
  QWidget* top = PeerWidget(window);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(top->geometry(), QRect(50, 50, 1321, 920));
  // 33 equals the form table's 35 rows less the two unplaced ones, 时钟1 and 气球提示框1.
  const int widgets = test::ExpectWidgetsMatchModel(window);
  EXPECT_EQ(widgets, 33);
  CloseFormWindow(window);
  ProcessPendingEvents();
  // The window is closed and its events processed before the toolkit is started afresh.
  StartQtTestToolkit();
}

}  // namespace
}  // namespace tuvexa
