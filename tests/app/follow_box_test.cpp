// Input boxes that follow the mouse: the arithmetic, the axis locks and the
// ruler pointers, on the designer's and the layout window's own forms (loaded
// without handlers, driven through the toolkit's model with a test cursor).

#include <gtest/gtest.h>

#include <string>

#include "app/follow_box.h"
#include "app/picture_buttons.h"
#include "app/windows.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

constexpr FollowAxes kQrAxes = {"横坐标2", "纵坐标2", "图形按钮7", "图形按钮9"};

class FollowBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHandlers();
    StartModelToolkit();
    window_ = LoadFormWindow(kDesignerWindow);  // at 50, 50; "图片框3" at 70, 99; "画板1" at 128, 24 in it
    box_ = C("二维码输入框");                     // 150 x 150
  }
  void TearDown() override { StartModelToolkit(); }

  Control C(const char* name) const { return FindControl(window_, name); }
  void Lock(const char* button, bool locked) const {
    SetButtonPicture(C(button), prop::kButtonNormal, locked ? kAxisLockedImage : kAxisFollowImage);
  }
  bool Tick(int mx, int my, int bottomMargin = 0) const {
    SetTestCursorPosition(mx, my);
    return FollowMouseTick(window_, kFollowPage, kQrAxes, box_, FollowPlace::kRightOfPointer, true, bottomMargin);
  }
  struct Place {
    int left, top;
    bool operator==(const Place&) const = default;
  };
  Place At(Control c) const { return {Left(c), Top(c)}; }

  Control window_;
  Control box_;
};

TEST_F(FollowBox, EachPlaceAgainstThePointer) {
  // Mouse at 600, 500: on the page px = 600 - 50 - 70 - 128 = 352, py = 500 - 50 - 99 - 24 = 327.
  SetTestCursorPosition(600, 500);
  struct Case {
    FollowPlace place;
    int width, height;
    double left, top;
  } cases[] = {
      {FollowPlace::kRightOfPointer, 150, 150, 287, 252},  // 352 + 10 - 75
      {FollowPlace::kRightOfPointer, 151, 151, 286.5, 251.5},
      {FollowPlace::kAbovePointer, 200, 24, 252, 283},  // bottom edge 20 above the pointer
      {FollowPlace::kOnPointer, 216, 64, 244, 295},
  };
  for (const Case& c : cases) {
    SetWidth(box_, c.width);
    SetHeight(box_, c.height);
    const FollowPoint p = FollowPosition(window_, kFollowPage, box_, c.place);
    EXPECT_DOUBLE_EQ(p.left, c.left) << c.width;
    EXPECT_DOUBLE_EQ(p.top, c.top) << c.width;
  }
  // Written positions truncate toward zero.
  SetWidth(box_, 151);
  SetTestCursorPosition(50 + 70 + 128 + 100, 500);  // px = 100
  MoveBox(window_, kFollowPage, kQrAxes, box_, FollowPlace::kRightOfPointer);
  EXPECT_EQ(Left(box_), 34);  // trunc(100 + 10 - 75.5)
  SetTestCursorPosition(50 + 70 + 128 + 62, 500);  // follow left -3.5
  MoveBox(window_, kFollowPage, kQrAxes, box_, FollowPlace::kRightOfPointer);
  EXPECT_EQ(Left(box_), -3);
  EXPECT_EQ(Text(C("横坐标2")), "-3");
}

TEST_F(FollowBox, TheFourLockCases) {
  struct Case {
    bool xLocked, yLocked;
    std::string xText, yText;
    Place box;
    std::string xAfter, yAfter;
  } cases[] = {
      {false, false, "1", "2", {287, 252}, "287", "252"},
      {true, true, "abc", "", {0, 0}, "abc", ""},
      {true, true, "40.9", "-7.9", {40, -7}, "40.9", "-7.9"},
      {true, false, "100", "2", {100, 252}, "100", "252"},
      {false, true, "1", "12ab", {287, 12}, "287", "12ab"},
      // Typed positions far out stay typed; the box stops at the bound.
      {true, true, "1e10", "-1e300", {16384, -16384}, "1e10", "-1e300"},
      {false, true, "", "inf", {287, 0}, "287", "inf"},
  };
  for (const Case& c : cases) {
    Lock("图形按钮7", c.xLocked);
    Lock("图形按钮9", c.yLocked);
    SetText(C("横坐标2"), c.xText);
    SetText(C("纵坐标2"), c.yText);
    SetLeft(box_, 5);
    SetTop(box_, 5);
    ASSERT_TRUE(Tick(600, 500));
    EXPECT_EQ(At(box_), c.box) << c.xText << " " << c.yText;
    EXPECT_EQ(Text(C("横坐标2")), c.xAfter);
    EXPECT_EQ(Text(C("纵坐标2")), c.yAfter);
  }
}

TEST_F(FollowBox, ALockShowingNeitherPictureLeavesTheBoxWhereItIs) {
  WriteControlProperty(C("图形按钮9"), prop::kButtonNormal, Bytes{1, 2, 3});
  SetLeft(box_, 5);
  SetTop(box_, 6);
  Tick(600, 500);
  EXPECT_EQ(At(box_), (Place{5, 6}));
}

TEST_F(FollowBox, OnlyStrictlyInsideThePageAreaAndBetweenTheFrames) {
  const Control xPointer = C("横指针");
  // The viewport has grown for a large page and is scrolled: it reaches under
  // the top bar, the left frame, the right frame and the bottom frame.
  const Control area = C("图片框3");
  SetLeft(area, -500);
  SetTop(area, -300);
  SetWidth(area, 2442);
  SetHeight(area, 1538);
  struct Case {
    int mx, my;
    bool follows;
  } cases[] = {
      {600, 500, true},
      {50 + 70, 500, false},       // on the left frame's edge
      {50 + 71, 500, true},        // just right of it
      {50 + 30, 500, false},       // over the left frame
      {50 + 1291, 500, false},     // on the right frame
      {50 + 1290, 500, true},      //
      {600, 50 + 60, false},       // over a pane in the top bar
      {600, 50 + 98, false},       // the top bar's last row
      {600, 50 + 99, true},        //
      {600, 50 + 868, false},      // the bottom frame
      {600, 50 + 867, true},       //
      {600, 50 + 900, false},      //
  };
  for (const Case& c : cases) {
    SetLeft(box_, 5);
    SetTop(box_, 6);
    SetVisible(xPointer, false);
    FocusControl(C("标签1"));
    EXPECT_EQ(Tick(c.mx, c.my), c.follows) << c.mx << "," << c.my;
    EXPECT_EQ(At(box_) == (Place{5, 6}), !c.follows) << c.mx << "," << c.my;
    EXPECT_EQ(Visible(xPointer), c.follows);
    EXPECT_EQ(FocusedControl(window_), c.follows ? box_ : C("标签1"));
  }
}

TEST_F(FollowBox, ThePageAreasOwnEdgesCountAsOutside) {
  // The form's viewport lies exactly between the frames.
  EXPECT_FALSE(Tick(50 + 70, 500));
  EXPECT_FALSE(Tick(600, 50 + 99));
  EXPECT_TRUE(Tick(50 + 71, 50 + 100));
  EXPECT_FALSE(Tick(50 + 1291, 500));
  EXPECT_FALSE(Tick(600, 50 + 99 + 769));
  EXPECT_TRUE(Tick(50 + 1290, 50 + 99 + 768));
}

TEST_F(FollowBox, ABottomMarginStopsFollowingThatFarAboveTheBottom) {
  const int bottom = 50 + 99 + 769;
  EXPECT_TRUE(Tick(600, bottom - 1));
  EXPECT_FALSE(Tick(600, bottom - 150, 150));
  EXPECT_TRUE(Tick(600, bottom - 151, 150));
}

TEST_F(FollowBox, AMovedWindowAndAScrolledPageAreFollowed) {
  SetLeft(window_, 300);
  SetTop(window_, 10);
  SetLeft(C("画板1"), 20);
  ASSERT_TRUE(Tick(600, 500));
  // px = 600 - 300 - 70 - 20 = 210, py = 500 - 10 - 99 - 24 = 367.
  EXPECT_EQ(At(box_), (Place{145, 292}));
}

TEST_F(FollowBox, ThePointersMarkTheBoxEdgesOnTheRulersWhereverTheyLie) {
  ASSERT_TRUE(Tick(600, 500));  // box at 287, 252 on the page
  // The top ruler starts at x 70 of the window, like the viewport; the left
  // ruler at y 99.
  EXPECT_EQ(Left(C("横指针")), 287 + 128);
  EXPECT_EQ(Top(C("纵指针")), 252 + 24);
  // Scrolled: the viewport and the rulers move together.
  SetLeft(C("图片框3"), -100);
  SetLeft(C("上标尺"), -100);
  SetTop(C("图片框3"), 40);
  SetTop(C("下标尺"), 40);
  ASSERT_TRUE(Tick(600, 500));
  // The box's screen place: 50 + (-100) + 128 + left.
  EXPECT_EQ(LeftInWindow(box_) - LeftInWindow(C("上标尺")), Left(C("横指针")));
  EXPECT_EQ(Left(C("横指针")), Left(box_) + 128);
  EXPECT_EQ(Top(C("纵指针")), Top(box_) + 24);
  EXPECT_TRUE(Visible(C("纵指针")));
}

TEST_F(FollowBox, ToggleAxisLockSwitchesBetweenTheTwoPictures) {
  const Control lock = C("图形按钮7");
  EXPECT_FALSE(AxisLocked(lock));
  ToggleAxisLock(lock);
  EXPECT_TRUE(AxisLocked(lock));
  EXPECT_TRUE(ShowsPicture(lock, prop::kButtonNormal, kAxisLockedImage));
  ToggleAxisLock(lock);
  EXPECT_TRUE(ShowsPicture(lock, prop::kButtonNormal, kAxisFollowImage));
  // A button showing some other picture becomes locked.
  WriteControlProperty(lock, prop::kButtonNormal, Bytes{1});
  ToggleAxisLock(lock);
  EXPECT_TRUE(AxisLocked(lock));
  // Nothing else happens: no box moves and no edit box is written.
  EXPECT_EQ(Text(C("横坐标2")), "");
}

TEST(LayoutFollowBox, ThePageBoxOfTheLayoutWindowFollowsTheSameWay) {
  ClearHandlers();
  StartModelToolkit();
  const Control window = LoadFormWindow(kLayoutWindow);  // at 50, 50; "图片框3" at 70, 99, "画板1" at 8, 8
  const Control box = FindControl(window, "图片输入框");
  SetWidth(box, 400);
  SetHeight(box, 300);
  SetTestCursorPosition(600, 500);
  const FollowAxes axes = {"横坐标3", "纵坐标3", "图形按钮17", "图形按钮18"};
  ASSERT_TRUE(FollowMouseTick(window, kFollowPage, axes, box, FollowPlace::kRightOfPointer, true));
  EXPECT_EQ(Left(box), 282);  // 600 - 50 - 8 - 70 + 10 - 200
  EXPECT_EQ(Top(box), 193);   // 500 - 50 - 8 - 99 - 150
  EXPECT_EQ(Text(FindControl(window, "横坐标3")), "282");
  EXPECT_EQ(Text(FindControl(window, "纵坐标3")), "193");
  // The rulers start at the container's left and top.
  EXPECT_EQ(Left(FindControl(window, "横指针")), 282 + 8);
  EXPECT_EQ(Top(FindControl(window, "纵指针")), 193 + 8);
  EXPECT_EQ(FocusedControl(window), box);
  StartModelToolkit();
}

}  // namespace
}  // namespace tuvexa
