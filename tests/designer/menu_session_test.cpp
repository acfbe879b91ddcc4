// The designer's start: the counters and hints when the window is created,
// and, when it is first activated, the question whether to resume the last
// design with the menu states and size edits that follow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/designer_menus.h"
#include "template/template_commands.h"
#include "tests/template/designer_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

class DesignerSession : public test::DesignerTest {
 protected:
  // Opens the designer again over the working template now in the run
  // directory, with answers queued for what its start asks.
  void Reopen(ScriptedResponder& answers, int answer) {
    CloseFormWindow(window_);
    answers.Button(answer);
    window_ = OpenDesignerWindow();
    ProcessPendingEvents();
  }
  std::vector<bool> EditItems() const {
    std::vector<bool> on;
    for (const char* item : {d::kReplaceFrontPageItem, d::kInsertBackPageItem, d::kDeleteBackPageItem,
                             d::kDesignFrontPageItem, d::kDesignBackPageItem})
      on.push_back(On(item));
    return on;
  }
  bool SizeEditsOn() const { return On(d::kCanvasWidthEdit) && On(d::kCanvasHeightEdit); }
  std::vector<int32_t> Counters() const {
    return {Globals().PictureLayerCount, Globals().QrLayerCount, Globals().ShapeLayerCount};
  }
  // A picture design; with a back page when asked.
  void WriteDesign(bool backPage) const {
    Write("配置", {{"图片路径", test::WritePicture(files_.file("p.png"), 60, 40, 0xC0C0C0)},
                   {"插入二维码数量", "2.9"},
                   {"插入形状数量", "abc"},
                   {"插入图片数量", "1"}});
    Write("标题", test::TextKeys("你好", 1, 1));
    if (backPage) Write("后页图片", {{"图片路径", test::WritePicture(files_.file("b.png"), 30, 20, 0xFF)}});
  }
};

TEST_F(DesignerSession, AFirstStartAsksNothing) {
  // The fixture opened the window without a working template.
  EXPECT_EQ(EditItems(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_TRUE(SizeEditsOn());
  EXPECT_EQ(Counters(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(FocusedControl(window_), C(d::kHotkeyLabel));
  EXPECT_FALSE(FileExists(Config()));
  const CanvasFont font = ReadControlProperty(C(d::kTextInputBox), prop::kEditFont).AsFont();
  EXPECT_EQ(font.name, "微软雅黑");
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(ReadControlProperty(C(d::kTextFontDialog), prop::kDialogFontName).AsText(), "微软雅黑");
}

TEST_F(DesignerSession, ResumingDrawsTheLastDesignWithItsCounters) {
  WriteDesign(/*backPage=*/false);
  ScriptedResponder answers;
  Reopen(answers, kAnswerYes);
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, "是否继续编辑上次设计？");
  EXPECT_EQ(answers.Requests()[0].title, "信息：");
  EXPECT_EQ(answers.Requests()[0].flags, kMessageYesNo);
  EXPECT_EQ(Globals().SectionList, (std::vector<std::string>{"配置", "标题"}));
  EXPECT_EQ(Board().Width(), 60);
  EXPECT_EQ(EditItems(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_FALSE(SizeEditsOn());
  EXPECT_EQ(Counters(), (std::vector<int32_t>{1, 2, 0}));  // a stored 2.9 loads as 2, abc as 0
  EXPECT_EQ(Current(d::kTextLayerList), 0);
  EXPECT_EQ(FocusedControl(window_), C(d::kHotkeyLabel));
}

TEST_F(DesignerSession, ResumingATwoPageDesignShowsItsFrontPage) {
  WriteDesign(/*backPage=*/true);
  ScriptedResponder answers;
  Reopen(answers, kAnswerYes);
  // "删除后页" is usable at once: the design has a back page.
  EXPECT_EQ(EditItems(), (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(DesignerSession, DiscardingRemovesTheLastDesign) {
  WriteDesign(/*backPage=*/true);
  ScriptedResponder answers;
  Reopen(answers, kAnswerNo);
  EXPECT_FALSE(FileExists(Config()));
  EXPECT_EQ(EditItems(), (std::vector<bool>{false, true, false, false, false}));
  EXPECT_TRUE(SizeEditsOn());
  EXPECT_EQ(Counters(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(DesignerSession, AResumedBlankCanvasHasItsSizeEdits) {
  Write("配置", {{"图片路径", ""}, {"插入形状数量", "3"}});
  ScriptedResponder answers;
  Reopen(answers, kAnswerYes);
  EXPECT_TRUE(SizeEditsOn());
  EXPECT_EQ(Counters(), (std::vector<int32_t>{0, 0, 3}));
}

TEST_F(DesignerSession, HintsCoverTheToolButtonsAndInputBoxes) {
  const std::pair<const char*, const char*> hints[] = {
      {"图形按钮2", "横排文字工具（Alt+T）"},
      {"图形按钮1", "图片工具（Alt+P）"},
      {"图形按钮11", "二维码工具（Alt+M）"},
      {"文本内容输入框", "F1键开关跟随鼠标移动，F2呼出透明框，F3切换显示隐藏，回车键输入文字"},
      {"透明输入框", "F1键开关跟随鼠标移动，F2呼出输入框，F3切换显示隐藏,回车键输入文字"},
      {"图片输入框", "F1键开关跟随鼠标移动，F2定点画出输出位置，F3切换显示隐藏，回车键插入图片"},
      {"二维码输入框", "F1键开关跟随鼠标移动，F2定点画出输出位置，F3切换显示隐藏，回车键插入二维码"},
      {"形状输入图片框", "F1键开关跟随鼠标移动，F2定点画出输出位置，F3切换显示隐藏，回车键插入形状"},
  };
  for (const auto& [control, text] : hints) EXPECT_EQ(BalloonTipText(C(control)), text) << control;
}

}  // namespace
}  // namespace tuvexa
