// Shape layers as a person prepares, inserts and deletes them in the shape
// pane, and the preview in the shape's box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/shape_layers.h"
#include "designer/tool_hooks.h"
#include "tests/designer/colours.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::StartFile;

using namespace test::colours;

class ShapeLayers : public test::LayerPaneTest {
 protected:
  int Prop(const char* control, int index) const {
    return static_cast<int>(ReadControlProperty(C(control), index).AsInt());
  }
  Colour BoxPixel(int x, int y) const { return BoardCanvas(C(d::kShapeInputBox)).PixelAt(x, y); }
  // The box at (left, top), sized through its edit boxes as typed.
  void Box(int left, int top, const std::string& width, const std::string& height) const {
    SetText(C(d::kShapeWidthEdit), width);
    SetText(C(d::kShapeHeightEdit), height);
    Place(d::kShapeInputBox, left, top);
  }
};

// How far apart two colours are, the largest channel difference.
int Distance(Colour a, Colour b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d;
}

TEST_F(ShapeLayers, EnterInsertsTheShapeInItsBoxOnEveryKindOfPage) {
  for (StartFile start : test::kStartFiles) {
    SCOPED_TRACE(test::StartName(start));
    Start(start);
    SelectTool(LayerKind::kShape);
    InputSelectComboItem(C(d::kShapeKindList), 2);  // 圆角矩形
    SetPicker(d::kShapeColourPicker1, kBlue);
    SetText(C(d::kCornerWidthEdit), "12.9");
    Box(40, 50, "60.9", "30");
    KeyIn(d::kShapeHeightEdit, kKeyEnter);

    EXPECT_EQ(FileText(), Expected(start, "插入形状数量=1",
                                   "[形状1]\r\n形状=圆角矩形\r\n形状颜色=16711680\r\n形状宽度=60.9\r\n形状高度=30\r\n"
                                   "形状横坐标=40\r\n形状纵坐标=50\r\n形状圆角宽度=12.9\r\n形状圆角高度=20\r\n"));
    EXPECT_EQ(Globals().ShapeLayerCount, 1);
    EXPECT_EQ(Items(d::kShapeLayerList), std::vector<std::string>{"形状1"});
    EXPECT_EQ(Current(d::kShapeLayerList), 0);
    EXPECT_TRUE(On(d::kShapeDeleteButton));
    EXPECT_TRUE(Focused(d::kShapeInputBox));
    EXPECT_EQ(TimerPeriod(C(d::kShapeFollowTimer)), 100);  // still following
    for (const char* board : {d::kShapeInputBox, d::kPageCanvas}) {
      EXPECT_EQ(Prop(board, prop::kBoardPenColour), static_cast<int>(kBlue));
      EXPECT_EQ(Prop(board, prop::kBoardBrushColour), static_cast<int>(kBlue));
    }

    // One solid colour over the box 60 x 30, its corners rounded.
    EXPECT_EQ(PixelOf(70, 65), kBlue);
    EXPECT_EQ(PixelOf(70, 50), kBlue);
    EXPECT_EQ(PixelOf(99, 65), kBlue);
    EXPECT_NE(PixelOf(40, 50), kBlue);
    EXPECT_NE(PixelOf(100, 65), kBlue);
    EXPECT_NE(PixelOf(70, 80), kBlue);
    const Picture inserted = Page();
    EXPECT_TRUE(test::SamePixels(inserted, FreshPage()));
    Globals().ShapeLayerCount = 0;
  }
}

// Each kind writes its own keys in its order and draws as a redraw of the
// page does; the stored name is the kind of the item's position.
TEST_F(ShapeLayers, EachKindWritesItsKeysAndDrawsItsShape) {
  Start(StartFile::kOnePage);
  SelectTool(LayerKind::kShape);
  SetPicker(d::kShapeColourPicker1, kRed);
  SetPicker(d::kShapeColourPicker2, kYellow);
  InputSelectComboItem(C(d::kGradientDirectionList), 1);  // 从左到右
  struct Case {
    int item;
    std::string keys;  // after "形状=" and the kind's name
    std::vector<std::pair<int, int>> on, off;  // pixels in and out of colour 1, from the box's corner
  } cases[] = {
      {0, "形状颜色=255\r\n", {{25, 20}, {1, 20}}, {{0, 0}, {49, 39}, {50, 20}}},
      {1, "形状颜色=255\r\n", {{0, 0}, {49, 39}}, {{50, 20}, {20, 40}}},
      {2, "形状颜色=255\r\n", {{25, 0}, {49, 20}}, {{0, 0}, {49, 39}}},
      {3, "形状首渐变颜色=255\r\n形状尾渐变颜色=65535\r\n形状渐变方向=2\r\n", {{0, 0}, {0, 39}}, {{49, 20}, {50, 0}}},
  };
  // The kind list as the person sees it: the item texts are only shown.
  for (int i = 0; i < 4; ++i) {
    ComboDeleteItem(C(d::kShapeKindList), i);
    ComboAddItem(C(d::kShapeKindList), "第" + std::to_string(i) + "种");
  }
  for (const Case& c : cases) {
    const std::string kind(kShapeKindNames[c.item]);
    SCOPED_TRACE(kind);
    WriteControlProperty(C(d::kShapeKindList), prop::kComboCurrent, c.item);
    const int left = 10 + 60 * c.item, top = 120;
    Box(left, top, "50", "40");
    KeyIn(d::kShapeXEdit, kKeyEnter);
    const std::string n = std::to_string(c.item + 1);
    std::string section = "[形状" + n + "]\r\n形状=" + kind + "\r\n" + c.keys +
                          "形状宽度=50\r\n形状高度=40\r\n形状横坐标=" + std::to_string(left) + "\r\n形状纵坐标=120\r\n";
    if (c.item == 2) section += "形状圆角宽度=20\r\n形状圆角高度=20\r\n";
    const std::string text = FileText();
    EXPECT_EQ(text.substr(text.find("[形状" + n + "]")), section);
    for (auto [x, y] : c.on) EXPECT_EQ(PixelOf(left + x, top + y), kRed) << x << "," << y;
    for (auto [x, y] : c.off) EXPECT_NE(PixelOf(left + x, top + y), kRed) << x << "," << y;
  }
  // The gradient runs left to right, from red to yellow.
  EXPECT_EQ(PixelOf(190 + 49, 140), kYellow);
  const Picture inserted = Page();
  EXPECT_TRUE(test::SamePixels(inserted, FreshPage()));

  // Deleting them one by one; the last delete disables the button.
  for (int left = 4; left > 0; --left) {
    InputSelectComboItem(C(d::kShapeLayerList), 0);
    InputClick(C(d::kShapeDeleteButton));
    EXPECT_EQ(Globals().ShapeLayerCount, left - 1);
    EXPECT_EQ(On(d::kShapeDeleteButton), left > 1);
  }
  EXPECT_EQ(FileText(), "[配置]\r\n图片路径=" + Front() + "\r\n插入形状数量=0\r\n[标题]\r\n文字内容=你好\r\n");
  EXPECT_TRUE(Items(d::kShapeLayerList).empty());
}

TEST_F(ShapeLayers, RefusedInsertsLeaveEverythingAsItWas) {
  struct Case {
    const char* name;
    int kind;
    bool failWrite;
  } cases[] = {{"no current kind", -1, false}, {"failed write", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(StartFile::kBackShown);
    SelectTool(LayerKind::kShape);
    WriteControlProperty(C(d::kShapeKindList), prop::kComboCurrent, c.kind);
    Box(10, 10, "50", "50");
    const std::string before = FileText();
    const Picture page = Page();
    FocusControl(C(d::kShapeWidthEdit));
    {
      ScriptedResponder answers;
      if (c.failWrite) answers.Button(kAnswerOk);
      test::FileSizeLimit limit(c.failWrite ? 1 : RLIM_INFINITY);
      InputKey(window_, kKeyEnter);
      ASSERT_EQ(answers.Requests().size(), c.failWrite ? 1u : 0u);
      if (c.failWrite) {
        EXPECT_EQ(answers.Requests()[0].title, "错误");
        EXPECT_NE(answers.Requests()[0].text.find(Config()), std::string::npos);
      }
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Globals().ShapeLayerCount, 0);
    EXPECT_TRUE(Items(d::kShapeLayerList).empty());
    EXPECT_FALSE(On(d::kShapeDeleteButton));
    EXPECT_TRUE(test::SamePixels(Page(), page));
    EXPECT_TRUE(Focused(d::kShapeWidthEdit));
  }
}

TEST_F(ShapeLayers, ThePreviewShowsTheChosenKindInItsBox) {
  // The shape tool starts both lists at their first item, draws that kind
  // and gives the focus to the box.
  WriteControlProperty(C(d::kShapeKindList), prop::kComboCurrent, 3);
  SetVisible(C(d::kGradientPane), true);
  SetText(C(d::kShapeColourCaption), "颜色一：");
  FocusControl(C(d::kHotkeyLabel));
  SelectTool(LayerKind::kShape);
  EXPECT_EQ(Current(d::kShapeKindList), 0);
  EXPECT_FALSE(Visible(C(d::kGradientPane)));
  EXPECT_EQ(Text(C(d::kShapeColourCaption)), "颜色：");
  EXPECT_EQ(BoxPixel(75, 75), kRed);
  EXPECT_EQ(BoxPixel(0, 0), kWhite);
  EXPECT_TRUE(Focused(d::kShapeInputBox));
  ASSERT_EQ(Width(C(d::kShapeInputBox)), 150);
  struct Case {
    int item;
    bool roundPane, gradientPane;
    const char* caption;
    std::vector<std::pair<int, int>> red, notRed;
  } cases[] = {
      {0, false, false, "颜色：", {{75, 75}, {75, 0}}, {{0, 0}, {149, 149}, {3, 3}}},
      {1, false, false, "颜色：", {{0, 0}, {149, 149}, {75, 75}}, {}},
      {2, true, false, "颜色：", {{75, 0}, {75, 75}, {0, 75}}, {{0, 0}, {149, 149}}},
      {3, false, true, "颜色一：", {{0, 0}, {149, 0}}, {{75, 149}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    FocusControl(C(d::kHotkeyLabel));
    InputSelectComboItem(C(d::kShapeKindList), c.item);
    EXPECT_EQ(Visible(C(d::kRoundRectPane)), c.roundPane);
    EXPECT_EQ(Visible(C(d::kGradientPane)), c.gradientPane);
    EXPECT_EQ(Text(C(d::kShapeColourCaption)), c.caption);
    EXPECT_TRUE(Focused(d::kShapeInputBox));
    for (auto [x, y] : c.red) EXPECT_EQ(BoxPixel(x, y), kRed) << x << "," << y;
    for (auto [x, y] : c.notRed) EXPECT_EQ(BoxPixel(x, y), kWhite) << x << "," << y;
  }
  // The gradient runs from "形状颜色1" at the top to "形状颜色2" at the bottom.
  EXPECT_LE(Distance(BoxPixel(75, 149), kWhite), 4);

  // No current kind: the box is only cleared; the sub-panes and the caption stay.
  WriteControlProperty(C(d::kShapeKindList), prop::kComboCurrent, -1);
  DrawShapePreview(window_);
  EXPECT_EQ(BoxPixel(0, 0), kWhite);
  EXPECT_TRUE(Visible(C(d::kGradientPane)));
  EXPECT_EQ(Text(C(d::kShapeColourCaption)), "颜色一：");
}

TEST_F(ShapeLayers, CornerSizesAndColoursRedrawThePreviewAtOnce) {
  SelectTool(LayerKind::kShape);
  InputSelectComboItem(C(d::kShapeKindList), 2);
  ASSERT_EQ(BoxPixel(2, 2), kWhite);  // corners of 20
  // Typed into the corner edit: each key redraws, and the typing goes on.
  FocusControl(C(d::kCornerWidthEdit));
  SetText(C(d::kCornerWidthEdit), "");
  EXPECT_EQ(BoxPixel(0, 2), kRed);  // corner width 0: square
  InputText(window_, "4");
  InputText(window_, "0");
  EXPECT_EQ(Text(C(d::kCornerWidthEdit)), "40");
  EXPECT_TRUE(Focused(d::kCornerWidthEdit));
  EXPECT_EQ(BoxPixel(4, 1), kWhite);
  EXPECT_EQ(BoxPixel(25, 0), kRed);

  // A colour put into either picker redraws whatever the kind, and hands the
  // keys to the box: the second picker, hidden with its sub-pane, as the
  // eyedropper puts a colour there; the first as the person chooses one.
  InputSelectComboItem(C(d::kShapeKindList), 0);
  BoardCanvas(C(d::kShapeInputBox)).Clear();
  FocusControl(C(d::kHotkeyLabel));
  SetPicker(d::kShapeColourPicker2, kYellow);
  RaiseEvent(C(d::kShapeColourPicker2), Event::ColourChanged);
  EXPECT_TRUE(Focused(d::kShapeInputBox));
  EXPECT_EQ(BoxPixel(75, 75), kRed);
  FocusControl(C(d::kHotkeyLabel));
  ScriptedResponder answers;
  answers.ColourChoice(kBlue);
  InputClick(C(d::kShapeColourPicker1));
  EXPECT_TRUE(Focused(d::kShapeInputBox));
  EXPECT_EQ(BoxPixel(75, 75), kBlue);
}

TEST_F(ShapeLayers, SizeTextsSizeTheBoxWithoutRedrawing) {
  SelectTool(LayerKind::kShape);
  InputSelectComboItem(C(d::kShapeKindList), 1);
  SetText(C(d::kShapeWidthEdit), "200");
  SetText(C(d::kShapeHeightEdit), "80.9");
  EXPECT_EQ(Width(C(d::kShapeInputBox)), 200);
  EXPECT_EQ(Height(C(d::kShapeInputBox)), 80);
  EXPECT_EQ(BoxPixel(149, 10), kRed);
  EXPECT_EQ(BoxPixel(175, 10), kWhite);  // not drawn again
  for (const char* text : {"abc", "-20", ""}) {
    SetText(C(d::kShapeWidthEdit), text);
    EXPECT_EQ(Width(C(d::kShapeInputBox)), 0) << text;
  }
  SetText(C(d::kShapeWidthEdit), "10");
  SetText(C(d::kShapeHeightEdit), "1e9");
  EXPECT_EQ(Height(C(d::kShapeInputBox)), 16384);
}

}  // namespace
}  // namespace tuvexa
