// The designer's tools as a person uses them, through the toolkit's model with
// the test cursor and the test clock: selecting and deselecting the five
// tools, the page canvas's keys, the panes handing the focus back, the input
// boxes that follow the mouse, scrolling, the blank canvas's size, the tool
// hotkeys; and one run of the Qt view with real key and mouse input.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/follow_box.h"
#include "app/picture_buttons.h"
#include "designer/designer_menus.h"
#include "designer/designer_tools.h"
#include "platform/qt/qt_view.h"
#include "template/page_drawing.h"
#include "tests/designer/layer_pane_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

// What the tools show, in one comparable value.
struct ToolState {
  std::vector<bool> selected;  // page, text, picture, QR, shape
  std::vector<bool> panes;     // text, picture, QR, shape
  std::vector<bool> boxes;     // text edit, text preview, picture, QR, shape
  std::vector<int> timers;     // "时钟1" to "时钟5"
  bool operator==(const ToolState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ToolState& s) {
  auto put = [&](const char* name, const auto& v) {
    out << name << "{";
    for (auto x : v) out << x << " ";
    out << "} ";
  };
  put("selected", s.selected);
  put("panes", s.panes);
  put("boxes", s.boxes);
  put("timers", s.timers);
  return out;
}

class DesignerTools : public test::LayerPaneTest {
 protected:
  ToolState State() const {
    ToolState s;
    s.selected.push_back(PageToolSelected(window_));
    for (LayerKind k : kKinds) s.selected.push_back(ToolSelected(window_, *LayerToolOf(k)));
    for (const char* pane : {d::kTextPane, d::kPicturePane, d::kQrPane, d::kShapePane})
      s.panes.push_back(Visible(C(pane)));
    for (const char* box : {d::kTextInputBox, d::kTextPreview, d::kPictureInputBox, d::kQrInputBox, d::kShapeInputBox})
      s.boxes.push_back(Visible(C(box)));
    for (const char* timer : {d::kTextFollowTimer, d::kPictureFollowTimer, d::kQrFollowTimer, d::kShapeFollowTimer,
                              d::kEyedropperTimer})
      s.timers.push_back(TimerPeriod(C(timer)));
    return s;
  }
  void Click(const char* name) const { InputClick(C(name)); }
  void CanvasKey(int key) const { KeyIn(d::kPageCanvas, key); }

  static constexpr LayerKind kKinds[] = {LayerKind::kText, LayerKind::kPicture, LayerKind::kQr, LayerKind::kShape};
};

TEST_F(DesignerTools, SelectingAndDeselectingEachTool) {
  using V = std::vector<bool>;
  using T = std::vector<int>;
  EXPECT_EQ(State(), (ToolState{V{1, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 1, 0, 0, 0}, T{0, 0, 0, 0, 0}}));
  struct Step {
    const char* click;
    ToolState after;
  } steps[] = {
      {d::kTextTool, {V{0, 1, 0, 0, 0}, V{1, 0, 0, 0}, V{0, 1, 0, 0, 0}, T{100, 0, 0, 0, 0}}},
      {d::kPictureTool, {V{0, 0, 1, 0, 0}, V{0, 1, 0, 0}, V{0, 0, 1, 0, 0}, T{0, 100, 0, 0, 0}}},
      {d::kQrTool, {V{0, 0, 0, 1, 0}, V{0, 0, 1, 0}, V{0, 0, 0, 1, 0}, T{0, 0, 100, 0, 0}}},
      {d::kShapeTool, {V{0, 0, 0, 0, 1}, V{0, 0, 0, 1}, V{0, 0, 0, 0, 1}, T{0, 0, 0, 100, 0}}},
      {d::kShapeTool, {V{0, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 0, 0, 0, 0}, T{0, 0, 0, 0, 0}}},
      {d::kQrTool, {V{0, 0, 0, 1, 0}, V{0, 0, 1, 0}, V{0, 0, 0, 1, 0}, T{0, 0, 100, 0, 0}}},
      {d::kQrTool, {V{0, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 0, 0, 0, 0}, T{0, 0, 0, 0, 0}}},
      // The text tool put away leaves its preview where it was.
      {d::kTextTool, {V{0, 1, 0, 0, 0}, V{1, 0, 0, 0}, V{0, 1, 0, 0, 0}, T{100, 0, 0, 0, 0}}},
      {d::kTextTool, {V{0, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 1, 0, 0, 0}, T{0, 0, 0, 0, 0}}},
      {d::kTextTool, {V{0, 1, 0, 0, 0}, V{1, 0, 0, 0}, V{0, 1, 0, 0, 0}, T{100, 0, 0, 0, 0}}},
      // The page tool after the text tool: the preview stays, its timer stops.
      {d::kPageTool, {V{1, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 1, 0, 0, 0}, T{0, 0, 0, 0, 0}}},
      {d::kPageTool, {V{0, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 0, 0, 0, 0}, T{0, 0, 0, 0, 0}}},
      {d::kPictureTool, {V{0, 0, 1, 0, 0}, V{0, 1, 0, 0}, V{0, 0, 1, 0, 0}, T{0, 100, 0, 0, 0}}},
      {d::kPageTool, {V{1, 0, 0, 0, 0}, V{0, 0, 0, 0}, V{0, 0, 0, 0, 0}, T{0, 0, 0, 0, 0}}},
  };
  for (const Step& step : steps) {
    Click(step.click);
    EXPECT_EQ(State(), step.after) << step.click;
  }
}

TEST_F(DesignerTools, ASelectionResetsThePointersTheEyedropperAndTheShapeLists) {
  for (LayerKind kind : kKinds) {
    const DesignerTool& tool = *LayerToolOf(kind);
    SCOPED_TRACE(tool.button);
    SetVisible(C(d::kTopRulerPointer), true);
    SetVisible(C(d::kLeftRulerPointer), true);
    SetVisible(C(d::kEyedropperSampler), true);
    SetVisible(C(d::kEyedropperSwatch), true);
    SetTimerPeriod(C(d::kEyedropperTimer), 100);
    SetButtonPicture(C(d::kQrForegroundEyedropper), prop::kButtonNormal, d::kEyedropperActiveImage);
    ComboAddItem(C(d::kShapeKindList), "x");
    WriteControlProperty(C(d::kShapeKindList), prop::kComboCurrent, 2);
    FocusControl(C(d::kHotkeyLabel));
    if (ToolSelected(window_, tool)) Click(tool.button);  // so that this click selects
    Click(tool.button);
    ASSERT_TRUE(ToolSelected(window_, tool));
    EXPECT_FALSE(Visible(C(d::kTopRulerPointer)));
    EXPECT_FALSE(Visible(C(d::kLeftRulerPointer)));
    EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
    EXPECT_FALSE(Visible(C(d::kEyedropperSwatch)));
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_TRUE(ShowsPicture(C(d::kQrForegroundEyedropper), prop::kButtonNormal, d::kEyedropperIdleImage));
    EXPECT_EQ(Current(d::kShapeKindList), kind == LayerKind::kShape ? 0 : 2);
    // The text tool gives the focus to its hidden edit box, the shape tool to
    // its box; the others leave it where it was.
    EXPECT_EQ(FocusedControl(window_), C(kind == LayerKind::kText    ? d::kTextInputBox
                                         : kind == LayerKind::kShape ? d::kShapeInputBox
                                                                     : d::kHotkeyLabel));
    // The selected tool looks selected under the mouse too; the others do not.
    EXPECT_TRUE(ShowsPicture(C(tool.button), prop::kButtonHot, tool.pictures.selected));
    EXPECT_TRUE(ShowsPicture(C(d::kPageTool), prop::kButtonHot, d::kPageToolPictures.hot));
  }
}

// Right after the shape tool is chosen, the keys a person presses act on the
// shape's box, with no click into the pane first.
TEST_F(DesignerTools, AfterChoosingTheShapeToolItsKeysActAtOnce) {
  Start(test::StartFile::kOnePage);
  FocusControl(C(d::kHotkeyLabel));
  Click(d::kShapeTool);
  ASSERT_EQ(FocusedControl(window_), C(d::kShapeInputBox));
  ASSERT_EQ(TimerPeriod(C(d::kShapeFollowTimer)), 100);
  InputKey(window_, kKeyF1);
  EXPECT_EQ(TimerPeriod(C(d::kShapeFollowTimer)), 0);
  InputKey(window_, kKeyF3);
  EXPECT_FALSE(Visible(C(d::kShapeInputBox)));
  InputKey(window_, kKeyF3);
  EXPECT_TRUE(Visible(C(d::kShapeInputBox)));
  Place(d::kShapeInputBox, 40, 30);
  InputKey(window_, kKeyEnter);
  EXPECT_EQ(ReadIniValue(WorkingTemplatePath(), "形状1", "形状横坐标"), "40");
  EXPECT_EQ(ReadIniValue(WorkingTemplatePath(), "形状1", "形状纵坐标"), "30");
}

// Typing a corner size keeps the focus in its edit box, character after
// character, and loses nothing.
TEST_F(DesignerTools, CornerSizeEditsKeepTheirFocusWhileTyping) {
  Click(d::kShapeTool);
  InputSelectComboItem(C(d::kShapeKindList), 2);  // 圆角矩形
  for (const char* edit : {d::kCornerWidthEdit, d::kCornerHeightEdit}) {
    FocusControl(C(edit));
    SetText(C(edit), "");
    for (const char* typed : {"3", "5"}) InputText(window_, typed);
    EXPECT_EQ(FocusedControl(window_), C(edit)) << edit;
    EXPECT_EQ(Text(C(edit)), "35") << edit;
  }
}

TEST_F(DesignerTools, DeselectingThePageToolSetsTheSizeEdits) {
  struct Case {
    bool picture;
    bool backPageItem;
    bool editsOn;
  } cases[] = {{false, false, false}, {false, true, true}, {true, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    Write("配置", {{"图片路径", c.picture ? test::WritePicture(files_.file("p.png"), 30, 20, 0xFF) : ""}});
    SetOn(d::kDesignBackPageItem, c.backPageItem);
    SetOn(d::kCanvasWidthEdit, !c.editsOn);
    SetOn(d::kCanvasHeightEdit, !c.editsOn);
    if (!PageToolSelected(window_)) Click(d::kPageTool);
    Click(d::kPageTool);
    EXPECT_FALSE(PageToolSelected(window_));
    EXPECT_EQ(On(d::kCanvasWidthEdit), c.editsOn) << c.picture << c.backPageItem;
    EXPECT_EQ(On(d::kCanvasHeightEdit), c.editsOn) << c.picture << c.backPageItem;
  }
  // Selecting it leaves them as they are.
  Click(d::kPageTool);
  EXPECT_FALSE(On(d::kCanvasWidthEdit));
}

TEST_F(DesignerTools, KeysOnThePageCanvas) {
  // Text pane: F3 hides both boxes or shows the preview, F1 toggles following,
  // F2 swaps the two boxes without copying anything between them.
  Click(d::kTextTool);
  SetText(C(d::kTextInputBox), "甲");
  // Typing shows the text in the preview too; here the two differ, so that a
  // copy would show.
  SetText(C(d::kTextPreview), "");
  CanvasKey(kKeyF2);
  EXPECT_TRUE(Visible(C(d::kTextInputBox)));
  EXPECT_FALSE(Visible(C(d::kTextPreview)));
  CanvasKey(kKeyF2);
  EXPECT_FALSE(Visible(C(d::kTextInputBox)));
  EXPECT_TRUE(Visible(C(d::kTextPreview)));
  EXPECT_EQ(Text(C(d::kTextPreview)), "");
  CanvasKey(kKeyF3);
  EXPECT_FALSE(Visible(C(d::kTextPreview)));
  CanvasKey(kKeyF3);
  EXPECT_TRUE(Visible(C(d::kTextPreview)));
  CanvasKey(kKeyF1);
  EXPECT_EQ(TimerPeriod(C(d::kTextFollowTimer)), 0);
  CanvasKey(kKeyF1);
  EXPECT_EQ(TimerPeriod(C(d::kTextFollowTimer)), 100);
  EXPECT_EQ(FocusedControl(window_), C(d::kPageCanvas));  // the keys never move the focus

  // Picture, QR and shape panes: F1 and F3 only show and start.
  struct Case {
    const char* tool;
    const char* box;
    const char* timer;
  } cases[] = {{d::kPictureTool, d::kPictureInputBox, d::kPictureFollowTimer},
               {d::kQrTool, d::kQrInputBox, d::kQrFollowTimer},
               {d::kShapeTool, d::kShapeInputBox, d::kShapeFollowTimer}};
  for (const Case& c : cases) {
    Click(c.tool);
    SetVisible(C(c.box), false);
    SetTimerPeriod(C(c.timer), 0);
    CanvasKey(kKeyF3);
    EXPECT_TRUE(Visible(C(c.box))) << c.tool;
    CanvasKey(kKeyF3);
    EXPECT_TRUE(Visible(C(c.box))) << c.tool;
    SetVisible(C(c.box), false);
    CanvasKey(kKeyF1);
    CanvasKey(kKeyF1);
    EXPECT_TRUE(Visible(C(c.box))) << c.tool;
    EXPECT_EQ(TimerPeriod(C(c.timer)), 100) << c.tool;
  }
}

TEST_F(DesignerTools, KeysOnThePageCanvasWhileThePageToolIsSelectedDoNothing) {
  // No layer pane shown.
  const ToolState before = State();
  for (int key : {kKeyF1, kKeyF2, kKeyF3}) CanvasKey(key);
  EXPECT_EQ(State(), before);
  // A layer pane shown while the page tool shows selected: F2 does nothing.
  Click(d::kTextTool);
  SetButtonPicture(C(d::kPageTool), prop::kButtonNormal, d::kPageToolPictures.selected);
  CanvasKey(kKeyF2);
  EXPECT_FALSE(Visible(C(d::kTextInputBox)));
  EXPECT_TRUE(Visible(C(d::kTextPreview)));
}

TEST_F(DesignerTools, PaneListsAndChecksGiveTheFocusToTheirInputBox) {
  struct Case {
    const char* tool;
    const char* control;
    bool combo;
    const char* input;
  } cases[] = {
      {d::kTextTool, d::kTextLayerList, true, d::kTextInputBox},
      {d::kTextTool, d::kTextCentreCheck, false, d::kTextInputBox},
      {d::kPictureTool, d::kPictureLayerList, true, d::kPictureInputBox},
      {d::kQrTool, d::kQrLayerList, true, d::kQrInputBox},
      {d::kQrTool, d::kQrTransparentCheck, false, d::kQrInputBox},
      {d::kShapeTool, d::kShapeLayerList, true, d::kShapeInputBox},
      {d::kShapeTool, d::kGradientDirectionList, true, d::kShapeInputBox},
  };
  for (const Case& c : cases) {
    if (!ToolSelected(window_, *LayerToolByButton(c.tool))) Click(c.tool);
    SetVisible(C(d::kGradientPane), true);
    FocusControl(C(d::kHotkeyLabel));
    if (c.combo) {
      if (ComboItemCount(C(c.control)) < 2) {
        ComboAddItem(C(c.control), "一");
        ComboAddItem(C(c.control), "二");
      }
      InputSelectComboItem(C(c.control), 1);
    } else {
      InputClick(C(c.control));
    }
    EXPECT_EQ(FocusedControl(window_), C(c.input)) << c.control;
  }
}

TEST_F(DesignerTools, EachBoxFollowsTheMouseOnItsTimer) {
  struct Case {
    const char* tool;
    const char* box;
    const char* xEdit;
    const char* yEdit;
    int width, height;
    int left, top;  // for the pointer at page point 300, 200
    bool focus;
  } cases[] = {
      {d::kTextTool, d::kTextPreview, d::kTextXEdit, d::kTextYEdit, 216, 64, 192, 168, false},
      {d::kPictureTool, d::kPictureInputBox, d::kPictureXEdit, d::kPictureYEdit, 150, 118, 235, 141, true},
      {d::kQrTool, d::kQrInputBox, d::kQrXEdit, d::kQrYEdit, 151, 151, 234, 124, true},
      {d::kShapeTool, d::kShapeInputBox, d::kShapeXEdit, d::kShapeYEdit, 150, 150, 235, 125, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Click(c.tool);
    const Control box = C(c.box);
    SetWidth(box, c.width);
    SetHeight(box, c.height);
    FocusControl(C(d::kHotkeyLabel));
    PointAtPage(300, 200);
    Tick();
    EXPECT_EQ(Left(box), c.left);
    EXPECT_EQ(Top(box), c.top);
    EXPECT_EQ(Text(C(c.xEdit)), std::to_string(c.left));
    EXPECT_EQ(Text(C(c.yEdit)), std::to_string(c.top));
    EXPECT_TRUE(Visible(C(d::kTopRulerPointer)));
    // Each pointer marks the box's edge on its ruler.
    EXPECT_EQ(LeftInWindow(C(d::kTopRulerPointer)), LeftInWindow(box));
    EXPECT_EQ(TopInWindow(C(d::kLeftRulerPointer)), TopInWindow(box));
    EXPECT_EQ(FocusedControl(window_) == box, c.focus);
  }
}

TEST_F(DesignerTools, TheTextBoxesFollowByWhichIsShown) {
  Click(d::kTextTool);
  const Control edit = C(d::kTextInputBox), preview = C(d::kTextPreview);
  // Typing into the hidden edit box: both move, the edits end at the preview.
  PointAtPage(300, 200);
  Tick();
  EXPECT_EQ(Left(edit), 300 - 100);
  EXPECT_EQ(Top(edit), 200 - 24 - 20);
  EXPECT_EQ(Left(preview), 300 - 108);
  EXPECT_EQ(Text(C(d::kTextYEdit)), std::to_string(200 - 32));
  // The edit box shown (F2), the preview hidden: a tick only shows the pointers.
  CanvasKey(kKeyF2);
  SetVisible(C(d::kTopRulerPointer), false);
  PointAtPage(400, 300);
  Tick();
  EXPECT_EQ(Left(edit), 200);
  EXPECT_EQ(Left(preview), 192);
  EXPECT_TRUE(Visible(C(d::kTopRulerPointer)));
  EXPECT_EQ(FocusedControl(window_), C(d::kPageCanvas));  // the text timer takes no focus
}

TEST_F(DesignerTools, LocksPinAnAxisToItsEditBox) {
  Click(d::kQrTool);
  const Control box = C(d::kQrInputBox);
  Click(d::kQrXLock);
  EXPECT_TRUE(AxisLocked(C(d::kQrXLock)));
  InputEditText(C(d::kQrXEdit), "100");
  PointAtPage(300, 200);
  Tick();
  EXPECT_EQ(Left(box), 100);
  EXPECT_EQ(Top(box), 125);
  EXPECT_EQ(Text(C(d::kQrXEdit)), "100");
  EXPECT_EQ(Text(C(d::kQrYEdit)), "125");
  // An overflowing number on a locked axis: the box stops at the bound, the text stays.
  Click(d::kQrYLock);
  InputEditText(C(d::kQrYEdit), "1e10");
  Tick();
  EXPECT_EQ(Top(box), 16384);
  EXPECT_EQ(Text(C(d::kQrYEdit)), "1e10");
  // Unlocked again, the axis follows at the next tick.
  Click(d::kQrXLock);
  Click(d::kQrYLock);
  EXPECT_EQ(Left(box), 100);
  Tick();
  EXPECT_EQ(Left(box), 235);
  EXPECT_EQ(Top(box), 125);
}

TEST_F(DesignerTools, NothingFollowsOutsideThePageOrOverTheFramesOfAGrownViewport) {
  // A large page grows the viewport past the frames.
  Write("配置", {{"图片路径", test::WritePicture(files_.file("big.png"), 1600, 1000, 0xFFFFFF)}});
  DrawFrontPageDesign();
  const Control viewport = C(d::kViewport);
  ASSERT_LT(Top(viewport), 99);
  ASSERT_GT(Top(viewport) + Height(viewport), 868);
  Click(d::kQrTool);
  const Control box = C(d::kQrInputBox);
  PointAtPage(300, 200);
  Tick();
  const int left = Left(box), top = Top(box);
  FocusControl(C(d::kQrXEdit));  // the user types in the pane
  struct Point {
    int x, y;
  } outside[] = {
      {Left(window_) + 600, Top(window_) + 60},    // over the QR pane in the top bar
      {Left(window_) + 20, Top(window_) + 400},    // over the tool bar
      {Left(window_) + 1300, Top(window_) + 400},  // over the right frame
      {Left(window_) + 600, Top(window_) + 880},   // over the bottom frame
      {Left(window_) - 5, Top(window_) + 400},     // off the window
  };
  for (const Point& p : outside) {
    SetTestCursorPosition(p.x, p.y);
    Tick();
    EXPECT_EQ(Left(box), left) << p.x << "," << p.y;
    EXPECT_EQ(Top(box), top) << p.x << "," << p.y;
    EXPECT_EQ(FocusedControl(window_), C(d::kQrXEdit)) << p.x << "," << p.y;
  }
}

TEST_F(DesignerTools, AMovedWindowIsFollowed) {
  Click(d::kPictureTool);
  InputWindowGeometry(window_, 300, 20, 1321, 920);
  SetTestCursorPosition(300 + 70 + 128 + 50, 20 + 99 + 24 + 60);
  Tick();
  EXPECT_EQ(Left(C(d::kPictureInputBox)), 50 + 10 - 75);
  EXPECT_EQ(Top(C(d::kPictureInputBox)), 60 - 59);
}

TEST_F(DesignerTools, TheShapeBoxStopsWithinItsHeightOfTheBottom) {
  Click(d::kShapeTool);
  const Control box = C(d::kShapeInputBox);
  const int bottom = Top(window_) + 99 + 769;
  SetTestCursorPosition(Left(window_) + 600, bottom - 151);
  Tick();
  const int top = Top(box);
  SetTestCursorPosition(Left(window_) + 600, bottom - 150);
  Tick();
  EXPECT_EQ(Top(box), top);
  // The QR box follows down to the edge.
  Click(d::kQrTool);
  SetTestCursorPosition(Left(window_) + 600, bottom - 1);
  Tick();
  EXPECT_EQ(Top(C(d::kQrInputBox)), bottom - 1 - Top(window_) - 99 - 24 - 75);
}

TEST_F(DesignerTools, ScrollBarsMoveTheViewportAndItsRuler) {
  const Control viewport = C(d::kViewport);
  const Control hbar = C(d::kHorizontalScrollBar), vbar = C(d::kVerticalScrollBar);
  SetVisible(hbar, true);
  SetVisible(vbar, true);
  SetWidth(viewport, 2400);
  SetHeight(viewport, 1400);
  WriteControlProperty(hbar, prop::kScrollMaximum, 1179);
  WriteControlProperty(vbar, prop::kScrollMaximum, 649);
  InputScroll(hbar, 589);
  EXPECT_EQ(Left(viewport), -519);  // trunc(-539.5 - (589 - 589.5) + 20)
  EXPECT_EQ(Left(C(d::kTopRuler)), -519);
  InputScroll(vbar, 100);
  EXPECT_EQ(Top(viewport), 19);  // trunc(-240 - (100 - 324.5) + 34.5)
  EXPECT_EQ(Top(C(d::kLeftRuler)), 19);
  // The thumb at the start shows the viewport's left end beside the left
  // frame, at the end its right end beside the right frame.
  InputScroll(hbar, 0);
  EXPECT_EQ(Left(viewport), 70);  // trunc(-539.5 - (0 - 589.5) + 20)
  InputScroll(hbar, 1179);
  EXPECT_EQ(Left(viewport) + 2400, 1291);
}

TEST_F(DesignerTools, TheSizeEditsSizeTheCanvas) {
  ASSERT_TRUE(On(d::kCanvasWidthEdit));
  struct Case {
    const char* text;
    int size;
  } cases[] = {{"1000.7", 1000}, {"abc", 0}, {"12ab", 12}, {"99999", 16384}, {"-5", 0}, {"", 0}, {"８００", 800}};
  // One side at a time, the other kept small (a page of 16384 x 16384 would
  // take a gigabyte).
  for (const Case& c : cases) {
    InputEditText(C(d::kCanvasHeightEdit), "10");
    InputEditText(C(d::kCanvasWidthEdit), c.text);
    EXPECT_EQ(Width(C(d::kPageCanvas)), c.size) << c.text;
    EXPECT_EQ(Height(C(d::kPageCanvas)), 10);
    InputEditText(C(d::kCanvasWidthEdit), "10");
    InputEditText(C(d::kCanvasHeightEdit), c.text);
    EXPECT_EQ(Height(C(d::kPageCanvas)), c.size) << c.text;
  }
}

TEST_F(DesignerTools, ToolHotkeysClickTheirButtonsUnlessDisabled) {
  InputKey(window_, 'T', kModAlt);
  EXPECT_TRUE(ToolSelected(window_, *LayerToolOf(LayerKind::kText)));
  InputKey(window_, 'P', kModAlt);
  EXPECT_TRUE(ToolSelected(window_, *LayerToolOf(LayerKind::kPicture)));
  InputKey(window_, 'M', kModAlt);
  EXPECT_TRUE(ToolSelected(window_, *LayerToolOf(LayerKind::kQr)));
  InputKey(window_, 'M', kModAlt);
  EXPECT_FALSE(ToolSelected(window_, *LayerToolOf(LayerKind::kQr)));
  // While a placement is up the other tool buttons are disabled: their hotkeys do nothing.
  SetOn(d::kTextTool, false);
  const ToolState before = State();
  InputKey(window_, 'T', kModAlt);
  EXPECT_EQ(State(), before);
  // Auto-repeat of a held key does not toggle the tool back and forth.
  InputKey(window_, 'P', kModAlt);
  InputKey(window_, 'P', kModAlt, /*autoRepeat=*/true);
  EXPECT_TRUE(ToolSelected(window_, *LayerToolOf(LayerKind::kPicture)));
}

// "是否继续编辑上次设计？" answered No while "config.ini" cannot be removed: the
// failure is reported and the design is resumed, so the screen shows what the
// file holds.
TEST_F(DesignerTools, ADesignThatCannotBeDiscardedIsReportedAndResumed) {
  Write("配置", {{"图片路径", test::WritePicture(files_.file("p.png"), 60, 40, 0xC0C0C0)}});
  Write("标题", test::TextKeys("你好", 1, 1));
  const std::string lock = "chattr +i '" + Config() + "' 2>/dev/null";
  if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "no immutable files here";
  struct Unlock {
    std::string file;
    ~Unlock() { std::system(("chattr -i '" + file + "' 2>/dev/null").c_str()); }
  } unlock{Config()};
  CloseFormWindow(window_);
  ScriptedResponder answers;
  answers.Button(kAnswerNo).Button(kAnswerOk);
  window_ = OpenDesignerWindow();
  ProcessPendingEvents();
  ASSERT_EQ(answers.Requests().size(), 2u);
  const DialogRequest& error = answers.Requests()[1];
  EXPECT_EQ(error.title, "错误");
  EXPECT_NE(error.text.find(Config()), std::string::npos) << error.text;
  EXPECT_TRUE(FileExists(Config()));
  EXPECT_EQ(Globals().SectionList, (std::vector<std::string>{"配置", "标题"}));
  EXPECT_EQ(Width(C(d::kPageCanvas)), 60);
  EXPECT_TRUE(On(d::kReplaceFrontPageItem));
  EXPECT_TRUE(On(d::kInsertBackPageItem));
}

// The Qt view, offscreen: a real Alt+M selects the QR tool, a real click on
// the picture tool switches to it, and its box follows the cursor over the page.
TEST(DesignerToolsOnScreen, RealKeysAndClicksSelectAToolWhoseBoxFollows) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  InputWindowActivated(window, true);
  auto C = [&](const char* name) { return FindControl(window, name); };

  QTest::keyClick(PeerWidget(window), Qt::Key_M, Qt::AltModifier);
  ProcessPendingEvents();
  EXPECT_TRUE(ToolSelected(window, *LayerToolOf(LayerKind::kQr)));
  ASSERT_NE(PeerWidget(C(d::kQrPane)), nullptr);
  EXPECT_TRUE(PeerWidget(C(d::kQrPane))->isVisible());

  QTest::mouseClick(PeerWidget(C(d::kPictureTool)), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ProcessPendingEvents();
  EXPECT_TRUE(ToolSelected(window, *LayerToolOf(LayerKind::kPicture)));
  QWidget* box = PeerWidget(C(d::kPictureInputBox));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());

  QWidget* canvas = PeerWidget(C(d::kPageCanvas));
  const QPoint at = canvas->mapToGlobal(QPoint(300, 200));
  SetTestCursorPosition(at.x(), at.y());
  QTest::mouseMove(canvas, QPoint(300, 200));
  AdvanceTestClock(100);
  ProcessPendingEvents();
  EXPECT_EQ(Left(C(d::kPictureInputBox)), 300 + 10 - 75);
  EXPECT_EQ(box->pos(), QPoint(235, 200 - 59));
  EXPECT_EQ(Text(C(d::kPictureXEdit)), "235");
}

}  // namespace
}  // namespace tuvexa
