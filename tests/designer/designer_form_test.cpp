// The designer window "开发者界面" as its form builds it: every control in its
// place with its initial text, visibility and enabled state, the hidden menus,
// timers and dialogs, the pictures that carry the buttons' states, the
// widgets of the Qt view, and the frames that close and drag the window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "app/follow_box.h"
#include "app/start.h"
#include "app/windows.h"
#include "designer/designer_window.h"
#include "platform/qt/qt_view.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/view.h"
#include "tests/support/form_check.h"
#include "tests/support/qr_decode.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using K = ControlKind;
using test::Blanks;
using test::EmbeddedBytes;
using test::ExpectControl;
using test::kAnySide;
using test::kDisabled;
using test::kEnabled;
using test::kHidden;
using test::kShown;
using test::kUnplaced;
using test::ParentName;
using Expected = test::ExpectedControl;
// A side given as kAny is not compared by ExpectControl.
constexpr int kAny = kAnySide;

class DesignerForm : public ::testing::Test {
 protected:
  // The window's handlers run as in the program: with the program-wide state
  // and a run directory of the test's own (no working template in it).
  void SetUp() override {
    // The run directory is set before the toolkit and the globals start, and the handlers are
    // registered before the window opens, so its events reach them from the first one.
    SetRunDirectory(run_.str());
    StartModelToolkit();
    InitProgramGlobals();
    RegisterWindowHandlers();
    window_ = OpenDesignerWindow();
  }
  // Undoes SetUp in reverse, so each test starts from the same program-wide state; the run
  // directory is cleared last.
  void TearDown() override {
    ClearHandlers();
    StartModelToolkit();
    FreeProgramGlobals();
    SetRunDirectory("");
  }
  // Looks a control up by its name within the designer window.
  Control C(const char* name) { return FindControl(window_, name); }
  test::TempDir run_;
  Control window_;
};

TEST_F(DesignerForm, WindowIsBorderless1321By920At50) {
  ASSERT_TRUE(window_);
  EXPECT_EQ(ControlName(window_), kDesignerWindow);
  EXPECT_EQ(Text(window_), "开发者界面");
  EXPECT_TRUE(ui::IsFrameless(window_));
  EXPECT_EQ(Left(window_), 50);
  EXPECT_EQ(Top(window_), 50);
  EXPECT_EQ(Width(window_), 1321);
  EXPECT_EQ(Height(window_), 920);
}

TEST_F(DesignerForm, FrameAndPageControlsStandWhereTheyBelong) {
  // Each row gives the name, kind, parent name (empty for the window itself), left, top, width and
  // height, the text (nullptr where the text is not checked), visibility and enabled state. The
  // frame adds up: the right bar starts at 1321 − 30 = 1291, the bottom bar at 920 − 52 = 868, and
  // the centre is 1291 − 70 = 1221 wide and 868 − 99 = 769 high. The five panes share one place
  // and only the page pane starts shown.
  const Expected table[] = {
      {"图片框4", K::PictureBox, "", {0, 0, 1321, 98}, nullptr, kShown, kEnabled},
      {"文件按钮", K::PictureButton, "图片框4", {47, 11, 56, 21}, nullptr, kShown, kEnabled},
      {"编辑按钮", K::PictureButton, "图片框4", {104, 11, 56, 21}, nullptr, kShown, kEnabled},
      {"图形按钮20", K::PictureButton, "图片框4", {1272, 8, 33, 17}, nullptr, kShown, kEnabled},
      {"标签1", K::Label, "图片框4", {464, 13, 48, 16}, nullptr, kHidden, kEnabled},
      {"字体测试", K::Board, "图片框4", {848, 8, 88, 16}, nullptr, kHidden, kEnabled},
      {"气球提示框1", K::BalloonTip, "图片框4", {616, 16, kAny, kAny}, nullptr, kShown, kEnabled},
      {"公告图片框", K::PictureBox, "图片框4", {9, 36, 1300, 45}, nullptr, kShown, kEnabled},
      {"文字图片框", K::PictureBox, "图片框4", {9, 36, 1300, 45}, nullptr, kHidden, kEnabled},
      {"图片图片框", K::PictureBox, "图片框4", {9, 36, 1300, 45}, nullptr, kHidden, kEnabled},
      {"二维码图片框", K::PictureBox, "图片框4", {9, 36, 1300, 45}, nullptr, kHidden, kEnabled},
      {"形状图片框", K::PictureBox, "图片框4", {9, 36, 1300, 45}, nullptr, kHidden, kEnabled},
      {"上标尺", K::Board, "图片框4", {70, 80, 1221, 18}, nullptr, kShown, kEnabled},
      {"横指针", K::PictureBox, "上标尺", {8, 0, 1, 15}, nullptr, kHidden, kEnabled},
      {"图片框5", K::PictureBox, "图片框4", {0, 80, 71, 18}, nullptr, kShown, kEnabled},
      {"图片框9", K::PictureBox, "图片框4", {1291, 80, 30, 18}, nullptr, kShown, kEnabled},
      {"图片框2", K::PictureBox, "", {0, 0, 70, 920}, nullptr, kShown, kEnabled},
      // 767 high in the form; drawn over the viewport's 769 when the window is created.
      {"下标尺", K::Board, "图片框2", {52, 99, 18, 769}, nullptr, kShown, kEnabled},
      {"纵指针", K::PictureBox, "下标尺", {1, 8, 15, 1}, nullptr, kShown, kEnabled},
      {"图片框6", K::PictureBox, "图片框2", {8, 99, 45, 769}, nullptr, kShown, kEnabled},
      {"图形按钮19", K::PictureButton, "图片框6", {6, 20, 33, 26}, nullptr, kShown, kEnabled},
      {"图形按钮2", K::PictureButton, "图片框6", {6, 69, 33, 26}, nullptr, kShown, kEnabled},
      {"图形按钮1", K::PictureButton, "图片框6", {6, 118, 33, 26}, nullptr, kShown, kEnabled},
      {"图形按钮11", K::PictureButton, "图片框6", {6, 167, 33, 26}, nullptr, kShown, kEnabled},
      {"图形按钮6", K::PictureButton, "图片框6", {7, 216, 33, 26}, nullptr, kShown, kEnabled},
      {"字体标签11",
       K::TransparentLabel,
       "图片框6",
       {6, 262, 32, 175},
       "更\r\n多\r\n功\r\n能\r\n敬\r\n请\r\n期\r\n待\r\n...",
       kShown,
       kEnabled},
      {"图片框8", K::PictureBox, "", {1291, 0, 30, 920}, nullptr, kShown, kEnabled},
      {"纵向滚动条1", K::VScrollBar, "图片框8", {0, 99, 18, 769}, nullptr, kHidden, kEnabled},
      {"图片框7", K::PictureBox, "", {0, 868, 1321, 52}, nullptr, kShown, kEnabled},
      {"横向滚动条1", K::HScrollBar, "图片框7", {70, 0, 1221, 18}, nullptr, kHidden, kEnabled},
      {"图片框3", K::PictureBox, "", {70, 99, 1221, 769}, nullptr, kShown, kEnabled},
      {"画板1", K::Board, "图片框3", {128, 24, 968, 688}, nullptr, kShown, kEnabled},
      {"画板宽度", K::Edit, "公告图片框", {129, 12, 29, 23}, "968", kShown, kDisabled},
      {"画板高度", K::Edit, "公告图片框", {199, 12, 29, 23}, "688", kShown, kDisabled},
  };
  for (const Expected& e : table) ExpectControl(window_, e);
}

TEST_F(DesignerForm, PagePaneCaptionsStandBesideTheSizeEdits) {
  // Collects the captions of the page pane's labels in child order.
  std::vector<std::string> captions;
  for (Control child : ui::ChildrenOf(C("公告图片框"))) {
    if (ui::KindOf(child) == K::TransparentLabel || ui::KindOf(child) == K::Label)
      captions.push_back(Text(child));
  }
  // Nine blanks push "高度：" from the width edit at 129 to stand before the height edit at 199.
  EXPECT_EQ(captions, (std::vector<std::string>{"前页图层：", "宽度：" + Blanks(9) + "高度："}));
}

TEST_F(DesignerForm, TextPaneAndTextBoxes) {
  // kUnplaced leaves the position unchecked. The two boxes on 画板1 are placed, and only the
  // caret-less transparent one starts shown.
  const Expected table[] = {
      {"文字标题", K::Edit, "文字图片框", kUnplaced, "", kShown, kEnabled},
      {"横向居中", K::CheckBox, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"旋转角度", K::Edit, "文字图片框", kUnplaced, "0", kShown, kEnabled},
      {"换行字数", K::Edit, "文字图片框", kUnplaced, "0", kShown, kEnabled},
      {"换行字号", K::Edit, "文字图片框", kUnplaced, "0", kShown, kEnabled},
      {"横坐标", K::Edit, "文字图片框", kUnplaced, "", kShown, kEnabled},
      {"纵坐标", K::Edit, "文字图片框", kUnplaced, "", kShown, kEnabled},
      {"图形按钮5", K::PictureButton, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮4", K::PictureButton, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮8", K::PictureButton, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"颜色选择器1", K::ColourPicker, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮25", K::PictureButton, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"文本组合框", K::Combo, "文字图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮3", K::PictureButton, "文字图片框", kUnplaced, nullptr, kShown, kDisabled},
      {"文本内容输入框", K::Edit, "画板1", {373, 208, 200, 24}, "", kHidden, kEnabled},
      {"透明输入框", K::TransparentLabel, "画板1", {0, 0, 216, 64}, "", kShown, kEnabled},
  };
  for (const Expected& e : table) ExpectControl(window_, e);
  // The centring box starts unticked and the text list starts empty.
  EXPECT_EQ(ReadControlProperty(C("横向居中"), prop::kCheckTicked).AsInt(), 0);
  EXPECT_EQ(ComboItemCount(C("文本组合框")), 0);
}

TEST_F(DesignerForm, PicturePaneAndPictureBox) {
  const Expected table[] = {
      {"图形按钮15", K::PictureButton, "图片图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图片宽度", K::Edit, "图片图片框", kUnplaced, "150", kShown, kEnabled},
      {"图片高度", K::Edit, "图片图片框", kUnplaced, "118", kShown, kEnabled},
      {"横坐标1", K::Edit, "图片图片框", kUnplaced, "", kShown, kEnabled},
      {"纵坐标1", K::Edit, "图片图片框", kUnplaced, "", kShown, kEnabled},
      {"图形按钮12", K::PictureButton, "图片图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮13", K::PictureButton, "图片图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图片组合框", K::Combo, "图片图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮14", K::PictureButton, "图片图片框", kUnplaced, nullptr, kShown, kDisabled},
      {"图片输入框", K::Board, "画板1", {434, 270, 150, 118}, nullptr, kHidden, kEnabled},
      {"图片框1", K::PictureBox, "图片输入框", {0, 0, 150, 118}, nullptr, kShown, kEnabled},
      {"截图", K::Board, "画板1", {0, 0, kAny, kAny}, nullptr, kHidden, kEnabled},
  };
  for (const Expected& e : table) ExpectControl(window_, e);
  EXPECT_EQ(ComboItemCount(C("图片组合框")), 0);
  // A placeholder picture until one is chosen.
  const Picture placeholder = LoadPicture(PictureBytes(C("图片框1"), prop::kPictureBoxPicture));
  // Only the size is checked, since the placeholder's pixels are not fixed here.
  EXPECT_GT(placeholder.width, 0);
  EXPECT_GT(placeholder.height, 0);
}

TEST_F(DesignerForm, QrPaneFromLeftToRightAndItsBox) {
  const Expected table[] = {
      {"横坐标2", K::Edit, "二维码图片框", kUnplaced, "", kShown, kEnabled},
      {"图形按钮7", K::PictureButton, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"纵坐标2", K::Edit, "二维码图片框", kUnplaced, "", kShown, kEnabled},
      {"图形按钮9", K::PictureButton, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"二维码大小", K::Edit, "二维码图片框", kUnplaced, "150", kShown, kEnabled},
      {"二维码颜色", K::ColourPicker, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮23", K::PictureButton, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"二维码颜色1", K::ColourPicker, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮24", K::PictureButton, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"二维码透明", K::CheckBox, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"二维码内容", K::Edit, "二维码图片框", kUnplaced, "", kShown, kEnabled},
      {"二维码组合框", K::Combo, "二维码图片框", kUnplaced, nullptr, kShown, kEnabled},
      {"图形按钮10", K::PictureButton, "二维码图片框", kUnplaced, nullptr, kShown, kDisabled},
      {"二维码输入框", K::Board, "画板1", {8, 8, 150, 150}, nullptr, kHidden, kEnabled},
      {"二维码", K::PictureBox, "二维码输入框", {0, 0, 150, 150}, nullptr, kShown, kEnabled},
  };
  // INT_MIN lets the first pane control pass. Controls that live on 画板1 are skipped, so only the
  // pane's row is held to the table's left-to-right order.
  int previousLeft = INT_MIN;
  for (const Expected& e : table) {
    ExpectControl(window_, e);
    if (ParentName(C(e.name)) != "二维码图片框") continue;
    EXPECT_GT(Left(C(e.name)), previousLeft) << e.name << " stands left of the control before it";
    previousLeft = Left(C(e.name));
  }
  // Picker values are Windows RGB: the code starts black on white and not transparent.
  EXPECT_EQ(ReadControlProperty(C("二维码颜色"), prop::kPickerColour).AsInt(), 0x000000);
  EXPECT_EQ(ReadControlProperty(C("二维码颜色1"), prop::kPickerColour).AsInt(), 0xFFFFFF);
  EXPECT_EQ(ReadControlProperty(C("二维码透明"), prop::kCheckTicked).AsInt(), 0);
  EXPECT_EQ(ComboItemCount(C("二维码组合框")), 0);
}

TEST_F(DesignerForm, QrBoxStartsWithASampleCodeThatAnIndependentDecoderReads) {
  // The decoder is the test's own, so the sample is read without the program's QR code.
  const Picture sample = LoadPicture(PictureBytes(C("二维码"), prop::kPictureBoxPicture));
  EXPECT_EQ(sample.width, 150);
  EXPECT_EQ(sample.height, 150);
  EXPECT_EQ(test::DecodeQrCodes(sample), (std::vector<std::string>{"Tuvexa"}));
}

TEST_F(DesignerForm, ShapePaneAndItsSubPanes) {
  // The gradient and rounded-corner sub-panes share {646, 4, 360, 32} and both start hidden; the
  // shape list picks which one is shown.
  const Expected table[] = {
      {"字体标签13", K::TransparentLabel, "形状图片框", {22, 7, 256, 32}, nullptr, kShown, kEnabled},
      {"横坐标3", K::Edit, "形状图片框", {42, 11, 29, 23}, "", kShown, kEnabled},
      {"纵坐标3", K::Edit, "形状图片框", {125, 11, 29, 23}, "", kShown, kEnabled},
      {"图形按钮17", K::PictureButton, "形状图片框", {75, 10, 26, 26}, nullptr, kShown, kEnabled},
      {"图形按钮18", K::PictureButton, "形状图片框", {158, 10, 26, 26}, nullptr, kShown, kEnabled},
      {"字体标签12", K::TransparentLabel, "形状图片框", {204, 6, 484, 32}, nullptr, kShown, kEnabled},
      {"形状宽度", K::Edit, "形状图片框", {239, 10, 29, 23}, "150", kShown, kEnabled},
      {"形状高度", K::Edit, "形状图片框", {314, 10, 29, 23}, "150", kShown, kEnabled},
      {"形状组合框", K::Combo, "形状图片框", {392, 9, 95, 25}, nullptr, kShown, kEnabled},
      {"字体标签16", K::TransparentLabel, "形状图片框", {504, 6, 60, 32}, nullptr, kShown, kEnabled},
      {"形状颜色1", K::ColourPicker, "形状图片框", {548, 10, 59, 24}, nullptr, kShown, kEnabled},
      {"图形按钮21", K::PictureButton, "形状图片框", {615, 9, 26, 26}, nullptr, kShown, kEnabled},
      {"渐变图片框", K::PictureBox, "形状图片框", {646, 4, 360, 32}, nullptr, kHidden, kEnabled},
      {"字体标签18", K::TransparentLabel, "渐变图片框", {8, 3, 227, 32}, nullptr, kShown, kEnabled},
      {"形状颜色2", K::ColourPicker, "渐变图片框", {58, 7, 59, 24}, nullptr, kShown, kEnabled},
      {"图形按钮22", K::PictureButton, "渐变图片框", {124, 5, 26, 26}, nullptr, kShown, kEnabled},
      {"渐变方向组合框", K::Combo, "渐变图片框", {228, 6, 95, 25}, nullptr, kShown, kEnabled},
      {"圆角矩形图片框", K::PictureBox, "形状图片框", {646, 4, 360, 32}, nullptr, kHidden, kEnabled},
      {"字体标签19", K::TransparentLabel, "圆角矩形图片框", {8, 2, 227, 32}, nullptr, kShown, kEnabled},
      {"圆角宽度", K::Edit, "圆角矩形图片框", {68, 7, 29, 23}, "20", kShown, kEnabled},
      {"圆角高度", K::Edit, "圆角矩形图片框", {164, 7, 29, 23}, "20", kShown, kEnabled},
      {"形状组合框1", K::Combo, "形状图片框", {1040, 8, 191, 25}, nullptr, kShown, kEnabled},
      {"图形按钮16", K::PictureButton, "形状图片框", {1245, 11, 42, 21}, nullptr, kShown, kDisabled},
      {"形状输入图片框", K::Board, "画板1", {82, 278, 150, 150}, nullptr, kHidden, kEnabled},
  };
  for (const Expected& e : table) ExpectControl(window_, e);
  // The spaced captions, blanks counted.
  EXPECT_EQ(Text(C("字体标签13")), "X：" + Blanks(16) + "Y：");
  EXPECT_EQ(Text(C("字体标签12")), "宽度：" + Blanks(9) + "高度：" + Blanks(11) + "形状：");
  EXPECT_EQ(Text(C("字体标签18")), "颜色二：" + Blanks(27) + "渐变方向：");
  EXPECT_EQ(Text(C("字体标签19")), "圆角宽度：" + Blanks(9) + "圆角高度：");
  const Control kinds = C("形状组合框");
  ASSERT_EQ(ComboItemCount(kinds), 4);
  const char* names[] = {"圆形", "矩形", "圆角矩形", "渐变矩形"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ComboItemText(kinds, i), names[i]);
  // 0x0000FF in the 0x00BBGGRR order is red.
  EXPECT_EQ(ReadControlProperty(C("形状颜色1"), prop::kPickerColour).AsInt(), 0x0000FF);  // red
  EXPECT_EQ(ReadControlProperty(C("形状颜色2"), prop::kPickerColour).AsInt(), 0xFFFFFF);
  EXPECT_EQ(ComboItemCount(C("形状组合框1")), 0);
}

TEST_F(DesignerForm, GradientDirectionListOffersTheEightDirectionsInOrder) {
  // Item k stands for direction k + 1 of the gradient fill.
  const char* directions[] = {"从上到下", "从左到右", "左上到右下", "右上到左下",
                              "从下到上", "从右到左", "右下到左上", "左下到右上"};
  const Control list = C("渐变方向组合框");
  ASSERT_EQ(ComboItemCount(list), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ComboItemText(list, i), directions[i]);
}

TEST_F(DesignerForm, EyedropperSamplerStartsHidden) {
  const Expected table[] = {
      {"透明标签1", K::TransparentLabel, "画板1", {kAny, kAny, 48, 56}, nullptr, kHidden, kEnabled},
      {"图片框10", K::PictureBox, "画板1", {kAny, kAny, 32, 24}, nullptr, kHidden, kEnabled},
  };
  for (const Expected& e : table) ExpectControl(window_, e);
}

// Leaving the captions aside (they lie under the controls they name), every
// control of a pane stands inside the pane and clear of its neighbours; the
// two sub-panes of the shape pane share one place and are never shown together.
TEST_F(DesignerForm, PaneControlsStayInsideTheirPaneAndClearOfEachOther) {
  // For each pane, every child other than a transparent caption must lie within the pane's own
  // width and height.
  for (const char* pane : {"公告图片框", "文字图片框", "图片图片框", "二维码图片框", "形状图片框",
                           "渐变图片框", "圆角矩形图片框"}) {
    SCOPED_TRACE(pane);
    const Control p = C(pane);
    std::vector<Control> solid;
    for (Control c : ui::ChildrenOf(p)) {
      if (ui::KindOf(c) == K::TransparentLabel) continue;
      EXPECT_GE(Left(c), 0) << ui::NameOf(c);
      EXPECT_GE(Top(c), 0) << ui::NameOf(c);
      EXPECT_LE(Left(c) + Width(c), Width(p)) << ui::NameOf(c);
      EXPECT_LE(Top(c) + Height(c), Height(p)) << ui::NameOf(c);
      // The rounded-corner pane is left out of the overlap check because it shares its place with
      // the gradient pane, which is checked for both.
      if (ui::NameOf(c) != "圆角矩形图片框") solid.push_back(c);
    }
    for (size_t i = 0; i < solid.size(); ++i) {
      for (size_t j = i + 1; j < solid.size(); ++j) {
        const Control a = solid[i], b = solid[j];
        // Two controls are apart when they are separated on either axis; edges that only touch
        // count as apart.
        const bool apart = Left(a) + Width(a) <= Left(b) || Left(b) + Width(b) <= Left(a) ||
                           Top(a) + Height(a) <= Top(b) || Top(b) + Height(b) <= Top(a);
        EXPECT_TRUE(apart) << ui::NameOf(a) << " overlaps " << ui::NameOf(b);
      }
    }
  }
}

TEST_F(DesignerForm, HiddenMenusHoldTheirItemsShortcutsAndStates) {
  // One menu item: the menu that holds it, its own name (which is also its text), its shortcut
  // text and whether it starts enabled.
  struct Item {
    const char* menu;
    const char* item;
    const char* shortcut;
    test::FormAble able;
  } items[] = {
      {"文件", "新建图片", "Ctrl+N", kEnabled},  {"文件", "新建图层", "Ctrl+M", kEnabled},
      {"文件", "打开模板", "Ctrl+O", kEnabled},  {"文件", "保存模板", "Ctrl+S", kEnabled},
      {"编辑", "更换前页", "Ctrl+H", kDisabled}, {"编辑", "插入/更新后页", "Ctrl+W", kDisabled},
      {"编辑", "删除后页", "Ctrl+Q", kDisabled}, {"编辑", "设计前页", "Ctrl+Z", kDisabled},
      {"编辑", "设计后页", "Ctrl+X", kDisabled},
  };
  // A std::map sorts the menus by name, but each menu's items keep the table's order, which
  // MenuItems must match.
  std::map<std::string, std::vector<std::string>> order;
  for (const Item& i : items) {
    SCOPED_TRACE(i.item);
    const Control item = C(i.item);
    ASSERT_TRUE(item);
    EXPECT_EQ(ui::KindOf(item), K::Menu);
    EXPECT_EQ(ui::NameOf(ui::ParentOf(item)), i.menu);
    EXPECT_EQ(Text(item), i.item);
    EXPECT_EQ(MenuShortcutText(item), i.shortcut);
    EXPECT_EQ(Enabled(item), i.able == kEnabled);
    order[i.menu].push_back(i.item);
  }
  for (const auto& [menu, names] : order) {
    const Control m = C(menu.c_str());
    EXPECT_EQ(ui::KindOf(m), K::Menu);
    // Both menus are direct, hidden children of the window, so they show only when opened from
    // their buttons.
    EXPECT_EQ(ui::ParentOf(m), window_);
    EXPECT_FALSE(Visible(m)) << menu;
    std::vector<std::string> listed;
    for (Control item : MenuItems(m)) listed.push_back(ui::NameOf(item));
    EXPECT_EQ(listed, names) << menu;
  }
}

TEST_F(DesignerForm, TimersDialogsAndSpreadsheetUnits) {
  // Every timer starts with period 0.
  for (const char* timer : {"时钟1", "时钟2", "时钟3", "时钟4", "时钟5", "时钟6"}) {
    ASSERT_EQ(ui::KindOf(C(timer)), K::Timer) << timer;
    EXPECT_EQ(TimerPeriod(C(timer)), 0) << timer;
  }
  struct Dialog {
    const char* name;
    int kind;  // -1: not fixed by the form
    const char* filter;
    const char* extension;
  } dialogs[] = {
      {"通用对话框1", kOpenFileDialog, "", ""},
      {"通用对话框2", kFontDialog, "", ""},
      {"通用对话框3", kOpenFileDialog, "所有格式(*.*)", ""},
      {"通用对话框4", kOpenFileDialog, "*.vqd|*.vqd", ""},
      {"通用对话框5", kOpenFileDialog, "所有格式(*.*)", ""},
      {"通用对话框_公用", -1, "*.xls|*.xls", "xls"},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    const Control c = C(d.name);
    ASSERT_EQ(ui::KindOf(c), K::CommonDialog);
    // A kind of -1 skips the kind check; the filter, the default extension and an empty file name
    // are checked for every dialog.
    if (d.kind >= 0) {
      EXPECT_EQ(ReadControlProperty(c, prop::kDialogKind).AsInt(), d.kind);
    }
    EXPECT_EQ(ReadControlProperty(c, prop::kDialogFilter).AsText(), d.filter);
    EXPECT_EQ(ReadControlProperty(c, prop::kDialogDefaultExtension).AsText(), d.extension);
    EXPECT_EQ(ReadControlProperty(c, prop::kDialogFileName).AsText(), "");
  }
  // The spreadsheet objects are present as units, not as visible controls.
  EXPECT_EQ(ui::KindOf(C("Excel程序1")), K::Unit);
  EXPECT_EQ(ui::KindOf(C("Excel工作簿1")), K::Unit);
}

TEST_F(DesignerForm, PaneEditBoxesStartWithTheUnfocusedLook) {
  for (const char* name :
       {"文字标题", "旋转角度", "换行字数", "换行字号",   "横坐标",     "纵坐标",  "图片宽度",
        "图片高度", "横坐标1",  "纵坐标1",  "二维码内容", "二维码大小", "横坐标2", "纵坐标2",
        "形状宽度", "形状高度", "横坐标3",  "纵坐标3",    "圆角宽度",   "圆角高度"}) {
    // White text on a 0x282828 background is the look of an edit box without focus.
    EXPECT_EQ(ReadControlProperty(C(name), prop::kEditTextColour).AsInt(), 0xFFFFFF) << name;
    EXPECT_EQ(ReadControlProperty(C(name), prop::kEditBackColour).AsInt(), 0x282828)
        << name;  // RGB(40,40,40)
  }
}

TEST_F(DesignerForm, PageToolStartsSelectedAndTheLayerToolsDoNot) {
  struct Tool {
    const char* button;
    // The embedded normal, hot and selected pictures of one tool button.
    designer::ToolPictures pictures;
    bool selected;
  } tools[] = {
      {"图形按钮19", designer::kPageToolPictures, true},    {"图形按钮2", designer::kTextToolPictures, false},
      {"图形按钮1", designer::kPictureToolPictures, false}, {"图形按钮11", designer::kQrToolPictures, false},
      {"图形按钮6", designer::kShapeToolPictures, false},
  };
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.button);
    const Bytes normal = EmbeddedBytes(t.pictures.normal), hot = EmbeddedBytes(t.pictures.hot),
                selected = EmbeddedBytes(t.pictures.selected);
    ASSERT_FALSE(normal.empty());
    ASSERT_FALSE(hot.empty());
    ASSERT_FALSE(selected.empty());
    // Three different pictures, so the state can be told from the button.
    EXPECT_NE(normal, selected);
    EXPECT_NE(hot, selected);
    EXPECT_NE(normal, hot);
    const Control b = C(t.button);
    EXPECT_EQ(PictureBytes(b, prop::kButtonPressed), selected);
    // The selected tool shows its selected picture in all three states; the others show normal and
    // hot.
    EXPECT_EQ(PictureBytes(b, prop::kButtonNormal), t.selected ? selected : normal);
    EXPECT_EQ(PictureBytes(b, prop::kButtonHot), t.selected ? selected : hot);
  }
}

TEST_F(DesignerForm, AxisLocksFollowAndEyedroppersAreIdleAtStart) {
  const Bytes follow = EmbeddedBytes(kAxisFollowImage),
              locked = EmbeddedBytes(kAxisLockedImage);
  const Bytes idle = EmbeddedBytes(designer::kEyedropperIdleImage),
              active = EmbeddedBytes(designer::kEyedropperActiveImage);
  // All four pictures are 26 by 26, the size of the lock and eyedropper buttons.
  for (const Bytes* picture : {&follow, &locked, &idle, &active}) {
    const Picture p = LoadPicture(*picture);
    EXPECT_EQ(p.width, 26);
    EXPECT_EQ(p.height, 26);
  }
  EXPECT_NE(follow, locked);
  EXPECT_NE(idle, active);
  for (const char* lock : {"图形按钮5", "图形按钮4", "图形按钮12", "图形按钮13", "图形按钮7", "图形按钮9",
                           "图形按钮17", "图形按钮18"}) {
    // Every axis lock starts in the follow state.
    EXPECT_EQ(PictureBytes(C(lock), prop::kButtonNormal), follow) << lock;
    // No hot or pressed picture of its own: the button always shows its state.
    EXPECT_TRUE(PictureBytes(C(lock), prop::kButtonHot).empty()) << lock;
  }
  for (const char* dropper : {"图形按钮21", "图形按钮22", "图形按钮23", "图形按钮24", "图形按钮25"}) {
    EXPECT_EQ(PictureBytes(C(dropper), prop::kButtonNormal), idle) << dropper;
    EXPECT_TRUE(PictureBytes(C(dropper), prop::kButtonHot).empty()) << dropper;
  }
}

TEST_F(DesignerForm, CaptionButtonsCarryPictures) {
  // Each caption button's picture is exactly the button's size, so it is drawn without scaling.
  for (const char* button : {"文件按钮", "编辑按钮", "图形按钮20", "图形按钮8", "图形按钮3", "图形按钮15",
                             "图形按钮14", "图形按钮10", "图形按钮16"}) {
    const Picture p = LoadPicture(PictureBytes(C(button), prop::kButtonNormal));
    EXPECT_EQ(p.width, Width(C(button))) << button;
    EXPECT_EQ(p.height, Height(C(button))) << button;
  }
}

TEST_F(DesignerForm, CloseButtonClosesTheWindowAndFramesDragIt) {
  struct Press {
    const char* control;
    const char* dragged;  // nullptr: nothing follows the mouse
  } presses[] = {
      {"图片框4", "开发者界面"}, {"图片框6", "开发者界面"}, {"图片框7", "开发者界面"},
      {"图片框8", "开发者界面"}, {"画板1", "画板1"},        {"公告图片框", nullptr},
      {"图片框2", nullptr},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.control);
    // The cursor starts at (300, 300), so the move to (340, 280) must shift the dragged control by
    // +40 across and −20 down.
    SetTestCursorPosition(300, 300);
    const Control c = C(p.control);
    // Pressing at (5, 5) inside the control; the frames drag the whole window, the board drags
    // itself, and the page pane and left frame start no drag.
    InputMouse(c, Event::LeftMousePressed, 5, 5);
    if (!p.dragged) {
      EXPECT_FALSE(IsDragging());
      continue;
    }
    ASSERT_TRUE(IsDragging());
    const Control dragged = DraggedControl();
    EXPECT_EQ(ControlName(dragged), p.dragged);
    const int left = Left(dragged), top = Top(dragged);
    InputDragMove(340, 280);
    EXPECT_EQ(Left(dragged), left + 40);
    EXPECT_EQ(Top(dragged), top - 20);
    // Each drag is ended before the next press, so IsDragging starts false again.
    InputDragEnd();
  }
  // 图形按钮20 is the button at the right end of the top bar; clicking it must close the window and
  // leave no window open.
  InputClick(C("图形按钮20"));
  EXPECT_FALSE(IsOpen(window_));
  EXPECT_TRUE(OpenWindows().empty());
}

// The Qt view, offscreen: a widget for every control that is seen, where the
// model puts it, shown or hidden as the model says.
TEST(DesignerWidgets, EveryShownKindGetsAWidgetInItsPlace) {
  // This test does not use the fixture: it starts the offscreen Qt toolkit itself and starts it
  // again at the end for the tests that follow.
  StartQtTestToolkit();
  const Control window = OpenDesignerWindow();
  // Pending events are processed so the widgets exist and carry their geometry before they are
  // compared.
  ProcessPendingEvents();
  QWidget* top = PeerWidget(window);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(top->geometry(), QRect(50, 50, 1321, 920));
  // Returns how many widgets were matched against the model; more than 100 shows the whole form
  // was built, not just the frame.
  const int widgets = test::ExpectWidgetsMatchModel(window);
  EXPECT_GT(widgets, 100);
  // The shape list's widget must be a real combo box holding the same four kinds.
  auto* kinds = qobject_cast<QComboBox*>(PeerWidget(FindControl(window, "形状组合框")));
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds->count(), 4);
  EXPECT_EQ(kinds->itemText(3), QString::fromUtf8("渐变矩形"));
  // Closing and processing the events lets the widgets go before the toolkit is started again.
  CloseFormWindow(window);
  ProcessPendingEvents();
  StartQtTestToolkit();
}

}  // namespace
}  // namespace tuvexa
