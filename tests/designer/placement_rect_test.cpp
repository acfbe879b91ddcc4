// The placement rectangle as a person uses it, through the toolkit's model:
// F2 from the page canvas, the input boxes and the panes' edit boxes, the
// rectangle dragged on the snapshot by its handles or spanned anew, and the
// release that puts the kind's box on it.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "designer/placement_rect.h"
#include "tests/designer/colours.h"
#include "tests/designer/layer_pane_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

using namespace test::colours;

constexpr const char* kToolButtons[] = {d::kPageTool, d::kPictureTool, d::kQrTool, d::kShapeTool, d::kTextTool};

struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

class PlacementRect : public test::LayerPaneTest {
 protected:
  void SetUp() override {
    LayerPaneTest::SetUp();
    Start(test::StartFile::kOnePage);  // a 300 x 200 grey page
  }
  Control Capture() const { return C(d::kPlacementCanvas); }
  Canvas& CaptureBoard() const { return BoardCanvas(Capture()); }
  void Mouse(Event event, int x, int y) const { InputMouse(Capture(), event, x, y); }
  void Press(int x, int y) const { Mouse(Event::LeftMousePressed, x, y); }
  void Move(int x, int y) const { Mouse(Event::MouseMoved, x, y); }
  void Release(int x = 0, int y = 0) const { Mouse(Event::LeftMouseReleased, x, y); }
  void Drag(int x1, int y1, int x2, int y2) const {
    Press(x1, y1);
    Move(x2, y2);
    Release(x2, y2);
  }
  // F2 in an edit box of the kind's pane.
  void F2InPane(LayerKind kind) const {
    SelectTool(kind);
    KeyIn(kind == LayerKind::kPicture ? d::kPictureWidthEdit
          : kind == LayerKind::kQr    ? d::kQrContentEdit
                                      : d::kShapeWidthEdit,
          kKeyF2);
  }
  Box BoxOf(const char* name) const {
    const Control c = C(name);
    return {Left(c), Top(c), Width(c), Height(c)};
  }
  std::array<int32_t, 3> Flags() const {
    const ProgramGlobals& g = Globals();
    return {g.PicturePlacementActive, g.QrPlacementActive, g.ShapePlacementActive};
  }
  std::vector<bool> ToolsEnabled() const {
    std::vector<bool> on;
    for (const char* b : kToolButtons) on.push_back(On(b));
    return on;
  }
  static std::vector<bool> AllOn() { return {true, true, true, true, true}; }
};

TEST_F(PlacementRect, F2StartsItFromEveryKeyOfTheKind) {
  // What is drawn on the page is part of the snapshot.
  Board().SetPenColour(kBlue);
  Board().SetBrushColour(kBlue);
  Board().DrawRect(200, 120, 260, 180);
  enum From { kCanvas, kInputBox, kEdit, kCorner };
  struct Case {
    LayerKind kind;
    const char* control;
    From from;
    const char* box;
    const char* timer;
    int ownTool;  // index in kToolButtons
  } cases[] = {
      {LayerKind::kPicture, d::kPageCanvas, kCanvas, d::kPictureInputBox, d::kPictureFollowTimer, 1},
      {LayerKind::kPicture, d::kPictureInputBox, kInputBox, d::kPictureInputBox, d::kPictureFollowTimer, 1},
      {LayerKind::kPicture, d::kPictureXEdit, kEdit, d::kPictureInputBox, d::kPictureFollowTimer, 1},
      {LayerKind::kPicture, d::kPictureHeightEdit, kEdit, d::kPictureInputBox, d::kPictureFollowTimer, 1},
      {LayerKind::kQr, d::kPageCanvas, kCanvas, d::kQrInputBox, d::kQrFollowTimer, 2},
      {LayerKind::kQr, d::kQrInputBox, kInputBox, d::kQrInputBox, d::kQrFollowTimer, 2},
      {LayerKind::kQr, d::kQrSizeEdit, kEdit, d::kQrInputBox, d::kQrFollowTimer, 2},
      {LayerKind::kShape, d::kPageCanvas, kCanvas, d::kShapeInputBox, d::kShapeFollowTimer, 3},
      {LayerKind::kShape, d::kShapeInputBox, kInputBox, d::kShapeInputBox, d::kShapeFollowTimer, 3},
      {LayerKind::kShape, d::kShapeYEdit, kEdit, d::kShapeInputBox, d::kShapeFollowTimer, 3},
      {LayerKind::kShape, d::kCornerHeightEdit, kCorner, d::kShapeInputBox, d::kShapeFollowTimer, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    SelectTool(c.kind);
    SetTimerPeriod(C(c.timer), 100);
    Place(c.box, 17, 23);
    const Box before = BoxOf(c.box);
    const bool shown = Visible(C(c.box));
    KeyIn(c.control, kKeyF2);

    std::vector<bool> expected(5, false);
    expected[c.ownTool] = c.from == kCanvas || c.from == kInputBox;
    EXPECT_EQ(ToolsEnabled(), expected);
    std::array<int32_t, 3> flags{};
    flags[c.ownTool - 1] = 1;
    EXPECT_EQ(Flags(), flags);
    EXPECT_EQ(TimerPeriod(C(c.timer)), 0);
    EXPECT_TRUE(Visible(Capture()));
    EXPECT_EQ(Width(Capture()), 300);
    EXPECT_EQ(Height(Capture()), 200);
    EXPECT_TRUE(test::SamePixels(CaptureBoard().Image(), Page()));
    EXPECT_EQ(BoxOf(c.box), before);
    EXPECT_EQ(Visible(C(c.box)), shown);
    EXPECT_TRUE(Focused(c.from == kEdit ? c.box : c.control));
    Release();  // ends it
    EXPECT_EQ(ToolsEnabled(), AllOn());
  }
}

TEST_F(PlacementRect, F2OnTheCanvasNeedsALayerPaneAndNoPageTool) {
  // The page tool selected: nothing starts.
  ASSERT_TRUE(PageToolSelected(window_));
  KeyIn(d::kPageCanvas, kKeyF2);
  EXPECT_FALSE(Visible(Capture()));
  EXPECT_EQ(ToolsEnabled(), AllOn());
  // The text pane's F2 swaps its boxes instead.
  SelectTool(LayerKind::kText);
  KeyIn(d::kPageCanvas, kKeyF2);
  EXPECT_FALSE(Visible(Capture()));
  EXPECT_EQ(Flags(), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(PlacementRect, HandlesAreHitWithinFourPixelsInTheirOrder) {
  struct Case {
    int x1, y1, x2, y2;  // the rectangle drawn last
    int px, py;          // the press
    int32_t mode;
  } cases[] = {
      // Handles of 100,50 - 160,90: centre 130,70; x1 100,70; x2 160,70; y1 130,50; y2 130,90.
      {100, 50, 160, 90, 104, 74, kDragFirstX},
      {100, 50, 160, 90, 96, 66, kDragFirstX},
      {100, 50, 160, 90, 105, 70, kDragNew},
      {100, 50, 160, 90, 100, 75, kDragNew},
      {100, 50, 160, 90, 95, 70, kDragNew},
      {100, 50, 160, 90, 156, 66, kDragSecondX},
      {100, 50, 160, 90, 134, 46, kDragFirstY},
      {100, 50, 160, 90, 126, 94, kDragSecondY},
      {100, 50, 160, 90, 130, 70, kDragWhole},
      {100, 50, 160, 90, 134, 74, kDragWhole},
      {100, 50, 160, 90, 135, 70, kDragNew},
      // Narrower than 10 pixels: the middle of x = x1 comes before the centre,
      // the middle of x = x2 before it too.
      {100, 50, 106, 90, 103, 70, kDragFirstX},
      {100, 50, 106, 90, 104, 70, kDragFirstX},
      {100, 50, 106, 90, 105, 70, kDragSecondX},
      // Drawn the other way round: the handles keep the order they were drawn in.
      {160, 90, 100, 50, 101, 70, kDragSecondX},
      {160, 90, 100, 50, 158, 70, kDragFirstX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py) + " on " + std::to_string(c.x1) + "," +
                 std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," + std::to_string(c.y2));
    F2InPane(LayerKind::kPicture);
    DrawPlacementRect(window_, c.x1, c.y1, c.x2, c.y2);
    Press(c.px, c.py);
    EXPECT_EQ(Globals().PlacementDragMode, c.mode);
    // A press that picks nothing up only anchors a new rectangle: nothing is drawn yet.
    if (c.mode == kDragNew) {
      const auto& r = Globals().PlacementRect;
      EXPECT_EQ(r, (std::array<int32_t, 4>{c.px, c.py, c.x2, c.y2}));
      EXPECT_EQ(Globals().PlacementHandles[0].x, c.x1 + (c.x2 - c.x1) / 2);
    }
    Release();
    EXPECT_EQ(Globals().PlacementDragMode, kNoDrag);
  }
}

TEST_F(PlacementRect, EachDragModeMovesItsPartAndTheReleasePlacesTheBox) {
  struct Case {
    const char* what;
    int px, py, mx, my;  // press and move on the rectangle 100,50 - 160,90
    std::array<int32_t, 4> rect;
    Box box;
  } cases[] = {
      {"edge x1", 100, 70, 80, 71, {80, 50, 160, 90}, {80, 50, 80, 40}},
      {"edge x2", 160, 70, 200, 75, {100, 50, 200, 90}, {100, 50, 100, 40}},
      {"edge y1", 130, 50, 131, 30, {100, 30, 160, 90}, {100, 30, 60, 60}},
      {"edge y2", 130, 90, 129, 120, {100, 50, 160, 120}, {100, 50, 60, 70}},
      {"an edge past the other", 160, 70, 40, 70, {100, 50, 40, 90}, {40, 50, 60, 40}},
      {"the whole", 130, 70, 200, 100, {170, 80, 230, 120}, {170, 80, 60, 40}},
      {"a new one", 20, 20, 60, 45, {20, 20, 60, 45}, {20, 20, 40, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    F2InPane(LayerKind::kPicture);
    DrawPlacementRect(window_, 100, 50, 160, 90);
    Press(c.px, c.py);
    Move(c.mx, c.my);
    EXPECT_EQ(Globals().PlacementRect, c.rect);
    Release(300, 300);  // where the release happens does not count
    EXPECT_EQ(BoxOf(d::kPictureInputBox), c.box);
    EXPECT_EQ(Text(C(d::kPictureWidthEdit)), std::to_string(c.box.width));
    EXPECT_EQ(Text(C(d::kPictureHeightEdit)), std::to_string(c.box.height));
    // The preview takes the size through the edit boxes.
    EXPECT_EQ(Width(C(d::kPicturePreview)), c.box.width);
    EXPECT_EQ(Height(C(d::kPicturePreview)), c.box.height);
  }
}

TEST_F(PlacementRect, MovingByTheCentreLosesAPixelOfAnOddSize) {
  F2InPane(LayerKind::kShape);
  DrawPlacementRect(window_, 0, 0, 21, 11);  // centre 10,5
  Press(10, 5);
  Move(30, 30);
  EXPECT_EQ(Globals().PlacementRect, (std::array<int32_t, 4>{20, 25, 40, 35}));
  Release();
  EXPECT_EQ(BoxOf(d::kShapeInputBox), (Box{20, 25, 20, 10}));
}

TEST_F(PlacementRect, ARectangleDrawnInAnyDirectionIsPlacedNormalised) {
  struct Case {
    int x1, y1, x2, y2;
    Box box;
  } cases[] = {
      {160, 90, 100, 50, {100, 50, 60, 40}}, {100, 90, 160, 50, {100, 50, 60, 40}},
      {160, 50, 100, 90, {100, 50, 60, 40}}, {100, 50, 160, 90, {100, 50, 60, 40}},
      {100, 90, 100, 50, {100, 50, 0, 40}},  {160, 70, 100, 70, {100, 70, 60, 0}},
      {-20, -10, 30, 40, {-20, -10, 50, 50}},  // dragged out past the page's corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    F2InPane(LayerKind::kShape);
    Press(c.x1, c.y1);
    Move(c.x2, c.y2);
    Release(c.x2, c.y2);
    EXPECT_EQ(BoxOf(d::kShapeInputBox), c.box);
    EXPECT_EQ(Text(C(d::kShapeWidthEdit)), std::to_string(c.box.width));
    EXPECT_EQ(Text(C(d::kShapeHeightEdit)), std::to_string(c.box.height));
  }
}

TEST_F(PlacementRect, AQrBoxIsMadeSquareWithItsLargerSide) {
  struct Case {
    int x2, y2;
    int side;
  } cases[] = {{210, 130, 200}, {130, 210, 200}, {60, 40, 50}, {10, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2));
    F2InPane(LayerKind::kQr);
    Press(10, 10);
    Move(c.x2, c.y2);
    Release();
    EXPECT_EQ(BoxOf(d::kQrInputBox), (Box{10, 10, c.side, c.side}));
    EXPECT_EQ(Text(C(d::kQrSizeEdit)), std::to_string(c.side));
    EXPECT_EQ(Width(C(d::kQrPreview)), c.side);
    EXPECT_EQ(Height(C(d::kQrPreview)), c.side);
  }
}

TEST_F(PlacementRect, TheRectangleIsDrawnHollowOverTheSnapshot) {
  const Colour grey = test::kFrontGrey;
  F2InPane(LayerKind::kPicture);
  Press(100, 50);
  Move(130, 70);  // a first rectangle, wiped by the next move
  Move(160, 90);
  auto at = [&](int x, int y) { return CaptureBoard().PixelAt(x, y); };
  struct Pixel {
    int x, y;
    Colour colour;
    const char* what;
  } pixels[] = {
      {100, 50, kBlack, "top left corner"},
      {159, 50, kBlack, "top edge"},
      {100, 89, kBlack, "left edge"},
      {159, 89, kBlack, "bottom right corner"},
      {160, 50, grey, "right of the box (half-open)"},
      {110, 60, grey, "inside: the page shows"},
      {120, 69, grey, "where the first rectangle's bottom edge was"},
      {95, 70, kBlack, "tick across x1, left end"},
      {104, 70, kBlack, "tick across x1, right end"},
      {94, 70, grey, "past the tick"},
      {155, 70, kBlack, "tick across x2"},
      {130, 55, kBlack, "tick across y1, lower end"},
      {130, 46, kBlack, "tick across y1, upper end"},
      {130, 45, grey, "the tick's last point is left out"},
      {130, 94, kBlack, "tick across y2"},
      {125, 70, kBlack, "the circle's left"},
      {130, 65, kBlack, "the circle's top"},
      {130, 70, grey, "the circle's centre"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(at(p.x, p.y), p.colour) << p.what;
  // The page itself is not drawn on.
  EXPECT_EQ(PixelOf(100, 50), grey);

  // A right release wipes the drawing and nothing else.
  const auto rect = Globals().PlacementRect;
  const auto handles = Globals().PlacementHandles;
  InputMouse(Capture(), Event::RightMouseReleased, 5, 5);
  EXPECT_TRUE(test::SamePixels(CaptureBoard().Image(), Page()));
  EXPECT_TRUE(Visible(Capture()));
  EXPECT_EQ(Globals().PlacementRect, rect);
  EXPECT_EQ(Globals().PlacementHandles[0].x, handles[0].x);
  EXPECT_EQ(Flags(), (std::array<int32_t, 3>{1, 0, 0}));
  // The next left release applies the rectangle as last drawn.
  Release();
  EXPECT_EQ(BoxOf(d::kPictureInputBox), (Box{100, 50, 60, 40}));
  EXPECT_FALSE(Visible(Capture()));
}

TEST_F(PlacementRect, AfterTheReleaseTheBoxIsShownFocusedAndStaysWhereItWasDrawn) {
  F2InPane(LayerKind::kShape);
  SetVisible(C(d::kShapeInputBox), false);
  Drag(30, 40, 130, 100);
  EXPECT_EQ(ToolsEnabled(), AllOn());
  EXPECT_TRUE(Visible(C(d::kShapeInputBox)));
  EXPECT_TRUE(Focused(d::kShapeInputBox));
  EXPECT_EQ(Flags(), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(TimerPeriod(C(d::kShapeFollowTimer)), 0);
  // The mouse moves over the page: the box does not follow.
  PointAtPage(250, 150);
  AdvanceTestClock(300);
  EXPECT_EQ(BoxOf(d::kShapeInputBox), (Box{30, 40, 100, 60}));
  // F1 lets it follow again.
  KeyIn(d::kShapeInputBox, kKeyF1);
  AdvanceTestClock(100);
  EXPECT_NE(Left(C(d::kShapeInputBox)), 30);
}

// After a release the X and Y edits (and the size edits) show what the next
// insert stores, not where the box last followed the mouse.
TEST_F(PlacementRect, TheEditsShowWhatTheLayerWillBeStoredWith) {
  struct Case {
    LayerKind kind;
    const char* box;
    const char* x;
    const char* y;
    const char* width;
    const char* height;  // nullptr: "二维码大小"
    const char* section;
    const char* xKey;
    const char* yKey;
  } cases[] = {
      {LayerKind::kPicture, d::kPictureInputBox, d::kPictureXEdit, d::kPictureYEdit, d::kPictureWidthEdit,
       d::kPictureHeightEdit, "插入图片1", "图片横坐标", "图片纵坐标"},
      {LayerKind::kQr, d::kQrInputBox, d::kQrXEdit, d::kQrYEdit, d::kQrSizeEdit, nullptr, "二维码1", "二维码横坐标",
       "二维码纵坐标"},
      {LayerKind::kShape, d::kShapeInputBox, d::kShapeXEdit, d::kShapeYEdit, d::kShapeWidthEdit,
       d::kShapeHeightEdit, "形状1", "形状横坐标", "形状纵坐标"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.box);
    SelectTool(k.kind);
    // The box followed the mouse to another place first.
    PointAtPage(200, 150);
    AdvanceTestClock(100);
    ASSERT_NE(Text(C(k.x)), "134");
    F2InPane(k.kind);
    Drag(180, 170, 134, 124);  // drawn from its lower right corner
    EXPECT_EQ(Text(C(k.x)), "134");
    EXPECT_EQ(Text(C(k.y)), "124");
    EXPECT_EQ(Text(C(k.width)), "46");
    if (k.height) EXPECT_EQ(Text(C(k.height)), "46");
    EXPECT_EQ(Left(C(k.box)), 134);
    EXPECT_EQ(Top(C(k.box)), 124);
    if (k.kind == LayerKind::kPicture) {
      ScriptedResponder answers;
      answers.File(test::WritePicture(files_.file("own.png"), 8, 8, kBlack));
      InputClick(C(d::kChoosePictureButton));
      // Choosing the picture keeps the box where it was drawn.
      ASSERT_EQ(Left(C(k.box)), 134);
    }
    if (k.kind == LayerKind::kQr) SetText(C(d::kQrContentEdit), "示例");
    KeyIn(k.box, kKeyEnter);
    EXPECT_EQ(ReadIniValue(WorkingTemplatePath(), k.section, k.xKey), Text(C(k.x)));
    EXPECT_EQ(ReadIniValue(WorkingTemplatePath(), k.section, k.yKey), Text(C(k.y)));
  }
}

TEST_F(PlacementRect, AFreshPlacementStartsFromTheLastRectangle) {
  F2InPane(LayerKind::kPicture);
  Drag(100, 50, 160, 90);
  // A press and release without a move apply the last rectangle again: the
  // anchor is kept, never drawn.
  F2InPane(LayerKind::kPicture);
  EXPECT_TRUE(test::SamePixels(CaptureBoard().Image(), Page()));  // nothing of it drawn
  Place(d::kPictureInputBox, 0, 0);
  Press(20, 20);
  Release(20, 20);
  EXPECT_EQ(BoxOf(d::kPictureInputBox), (Box{100, 50, 60, 40}));
  EXPECT_EQ(Globals().PlacementRect[0], 20);

  // A handle of the last rectangle picks that rectangle up, not the anchor
  // left by the press before, and the first move draws it whole.
  F2InPane(LayerKind::kPicture);
  Press(162, 72);  // the middle of x = x2
  Move(180, 72);
  EXPECT_EQ(Globals().PlacementRect, (std::array<int32_t, 4>{100, 50, 180, 90}));
  EXPECT_EQ(CaptureBoard().PixelAt(100, 50), kBlack);
  EXPECT_EQ(CaptureBoard().PixelAt(179, 89), kBlack);
  EXPECT_EQ(CaptureBoard().PixelAt(20, 20), test::kFrontGrey);
  Release();
  EXPECT_EQ(BoxOf(d::kPictureInputBox), (Box{100, 50, 80, 40}));
}

TEST_F(PlacementRect, BeforeAnyRectangleTheBoxGoesToTheCornerWithNoSize) {
  F2InPane(LayerKind::kPicture);
  Press(50, 50);
  Release(50, 50);
  EXPECT_EQ(BoxOf(d::kPictureInputBox), (Box{0, 0, 0, 0}));
  EXPECT_EQ(Text(C(d::kPictureWidthEdit)), "0");
  EXPECT_EQ(Text(C(d::kPictureHeightEdit)), "0");
}

TEST_F(PlacementRect, OneKindPlacesAtATime) {
  // F2 in the picture pane, then in an edit box of the QR pane, which is not
  // on show: only the picture's placement runs, and its box gets the
  // rectangle; the QR box stays where it was.
  F2InPane(LayerKind::kPicture);
  Place(d::kQrInputBox, 7, 8);
  KeyIn(d::kQrXEdit, kKeyF2);
  EXPECT_EQ(Flags(), (std::array<int32_t, 3>{1, 0, 0}));
  Drag(20, 30, 80, 60);
  EXPECT_EQ(BoxOf(d::kPictureInputBox), (Box{20, 30, 60, 30}));
  EXPECT_EQ(Left(C(d::kQrInputBox)), 7);
  EXPECT_EQ(Flags(), (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_FALSE(Visible(Capture()));
}

TEST_F(PlacementRect, SelectingAToolGivesThePlacementUp) {
  // The other tool buttons are disabled, and so are their hotkeys.
  F2InPane(LayerKind::kQr);
  InputKey(window_, 'T', kModAlt);
  EXPECT_EQ(Flags(), (std::array<int32_t, 3>{0, 1, 0}));
  Release();

  // From the page canvas and the input box the kind's own tool stays
  // enabled: selecting it (by its button or its hotkey) puts the tool away
  // and the placement with it.
  struct Case {
    LayerKind placing;
    const char* key;  // where F2 is pressed
    int hotkey;       // 0: a click on the tool button
  } cases[] = {{LayerKind::kPicture, d::kPageCanvas, 'P'},
               {LayerKind::kQr, d::kQrInputBox, 0},
               {LayerKind::kShape, d::kPageCanvas, 0},
               {LayerKind::kQr, d::kPageCanvas, 'M'}};
  for (const Case& c : cases) {
    const DesignerTool& tool = *LayerToolOf(c.placing);
    SCOPED_TRACE(tool.button);
    SelectTool(c.placing);
    KeyIn(c.key, kKeyF2);
    Place(tool.inputBox, 33, 44);
    Press(10, 10);  // a drag under way
    Move(50, 50);
    if (c.hotkey) {
      InputKey(window_, c.hotkey, kModAlt);
    } else {
      InputClick(C(tool.button));
    }
    EXPECT_FALSE(ToolSelected(window_, tool));
    EXPECT_EQ(Flags(), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(Globals().PlacementDragMode, kNoDrag);
    EXPECT_FALSE(Visible(Capture()));
    EXPECT_TRUE(test::SamePixels(CaptureBoard().Image(), Page()));  // the drawing wiped
    EXPECT_EQ(ToolsEnabled(), AllOn());
    EXPECT_EQ(Left(C(tool.inputBox)), 33);
  }
}

TEST_F(PlacementRect, FollowingStartedDuringThePlacementStopsAtTheRelease) {
  F2InPane(LayerKind::kQr);
  KeyIn(d::kQrContentEdit, kKeyF1);  // following on again while the snapshot is up
  EXPECT_EQ(TimerPeriod(C(d::kQrFollowTimer)), 100);
  Drag(40, 40, 100, 100);
  EXPECT_EQ(TimerPeriod(C(d::kQrFollowTimer)), 0);
  PointAtPage(250, 150);
  AdvanceTestClock(300);
  EXPECT_EQ(BoxOf(d::kQrInputBox), (Box{40, 40, 60, 60}));
}

TEST_F(PlacementRect, AnEyedropperPickDuringThePlacementLeavesTheBoxWhereItIsDrawn) {
  F2InPane(LayerKind::kQr);
  InputClick(C(d::kQrForegroundEyedropper));
  EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 100);
  SetTestScreenColour(10, 20, 30);
  PointAtPage(250, 150);
  AdvanceTestClock(100);
  InputClick(C(d::kEyedropperSampler));
  EXPECT_EQ(ReadControlProperty(C(d::kQrForegroundPicker), prop::kPickerColour).AsInt(),
            static_cast<int64_t>(RgbColour(10, 20, 30)));
  EXPECT_EQ(TimerPeriod(C(d::kQrFollowTimer)), 0);  // not started by the pick
  EXPECT_TRUE(Visible(C(d::kQrInputBox)));
  Drag(40, 40, 100, 100);
  AdvanceTestClock(300);
  EXPECT_EQ(BoxOf(d::kQrInputBox), (Box{40, 40, 60, 60}));
}

TEST_F(PlacementRect, APlacedShapeIsDrawnAtItsNewSize) {
  SelectTool(LayerKind::kShape);
  InputSelectComboItem(C(d::kShapeKindList), 1);  // 矩形
  SetPicker(d::kShapeColourPicker1, kBlue);
  RaiseEvent(C(d::kShapeColourPicker1), Event::ColourChanged);
  ASSERT_EQ(BoxOf(d::kShapeInputBox).width, 150);
  KeyIn(d::kShapeWidthEdit, kKeyF2);
  Drag(20, 20, 260, 190);
  const Canvas& preview = BoardCanvas(C(d::kShapeInputBox));
  ASSERT_EQ(preview.Width(), 240);
  ASSERT_EQ(preview.Height(), 170);
  EXPECT_EQ(preview.PixelAt(120, 85), kBlue);
  EXPECT_EQ(preview.PixelAt(239, 169), kBlue);
}

}  // namespace
}  // namespace tuvexa
