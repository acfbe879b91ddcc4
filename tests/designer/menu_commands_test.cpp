// The designer's menus "文件" and "编辑" as a person reaches them: the pop-ups
// under their buttons, the items running their commands, the hotkeys; and one
// run of the Qt view, offscreen, with a real click and a real key.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "designer/designer_menus.h"
#include "platform/qt/qt_view.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/template/designer_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

class DesignerMenus : public test::DesignerTest {};

TEST_F(DesignerMenus, MenusPopUpUnderTheirButtonsWithTheItemsStates) {
  struct Case {
    const char* menu;
    bool byKey;
    int dx;
  } cases[] = {{"文件", false, 47}, {"文件", true, 47}, {"编辑", false, 104}, {"编辑", true, 104}};
  InputWindowGeometry(window_, 200, 100, 1321, 920);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + (c.byKey ? " by Alt" : " by its button"));
    ScriptedResponder answers;
    answers.MenuChoice("");  // closed without a choice
    if (c.byKey) {
      InputKey(window_, std::string(c.menu) == "文件" ? 'F' : 'E', kModAlt);
    } else {
      InputClick(C(std::string(c.menu) == "文件" ? d::kFileMenuButton : d::kEditMenuButton));
    }
    ASSERT_EQ(answers.Requests().size(), 1u);
    const DialogRequest& q = answers.Requests()[0];
    EXPECT_EQ(q.type, DialogType::PopupMenu);
    EXPECT_EQ(q.title, c.menu);
    EXPECT_EQ(q.x, 200 + c.dx);
    EXPECT_EQ(q.y, 100 + 30);
    if (std::string(c.menu) == "文件") {
      EXPECT_EQ(q.menuItems, (std::vector<std::string>{"新建图片", "新建图层", "打开模板", "保存模板"}));
      EXPECT_EQ(q.menuItemEnabled, (std::vector<bool>{true, true, true, true}));
    } else {
      EXPECT_EQ(q.menuItems,
                (std::vector<std::string>{"更换前页", "插入/更新后页", "删除后页", "设计前页", "设计后页"}));
      EXPECT_EQ(q.menuItemEnabled, (std::vector<bool>{false, false, false, false, false}));
    }
  }
}

// Each item, chosen in its pop-up or by its hotkey, runs its command: the
// first thing the command asks shows which one ran.
TEST_F(DesignerMenus, ItemsAndHotkeysRunTheirCommands) {
  struct Case {
    const char* menu;
    const char* item;
    char key;
    DialogType asks;
    const char* filter;
  } cases[] = {
      {"文件", "新建图片", 'N', DialogType::OpenFile, "所有格式(*.*)"},
      {"文件", "打开模板", 'O', DialogType::OpenFile, "*.vqd|*.vqd"},
      {"文件", "保存模板", 'S', DialogType::SaveFile, "*.xls|*.xls"},
      {"编辑", "更换前页", 'H', DialogType::OpenFile, "所有格式(*.*)"},  // the filter "新建图片" set
      {"编辑", "插入/更新后页", 'W', DialogType::OpenFile, "所有格式(*.*)"},
  };
  for (const char* item : {"更换前页", "插入/更新后页"}) SetOn(item, true);
  for (const Case& c : cases) {
    for (bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(c.item) + (byKey ? " by its hotkey" : " in its menu"));
      ScriptedResponder answers;
      if (byKey) {
        answers.Cancel();
        InputKey(window_, c.key, kModCtrl);
      } else {
        answers.MenuChoice(c.item).Cancel();
        PopupDesignerMenu(window_, c.menu);
      }
      ASSERT_EQ(answers.Pending(), 0u);
      const DialogRequest& q = answers.Requests().back();
      EXPECT_EQ(q.type, c.asks);
      EXPECT_EQ(q.filter, c.filter);
    }
  }

  // "新建图层" asks nothing without a design; "设计前页", "删除后页" and "设计后页" draw.
  ScriptedResponder answers;
  InputKey(window_, 'M', kModCtrl);
  EXPECT_TRUE(FileExists(Config()));
  Write("后页图片", {{"图片路径", test::WritePicture(files_.file("b.png"), 30, 20, 0xFF)}});
  SetOn(d::kDesignFrontPageItem, true);
  InputKey(window_, 'Z', kModCtrl);
  EXPECT_FALSE(On(d::kDesignFrontPageItem));
  EXPECT_TRUE(On(d::kDesignBackPageItem));
  InputKey(window_, 'X', kModCtrl);
  EXPECT_TRUE(On(d::kDesignFrontPageItem));
  EXPECT_FALSE(On(d::kDesignBackPageItem));
  EXPECT_EQ(Board().Width(), 30);
  SetOn(d::kDeleteBackPageItem, true);
  InputKey(window_, 'Q', kModCtrl);
  EXPECT_TRUE(Value("后页图片", "图片路径").empty());
  EXPECT_FALSE(On(d::kDeleteBackPageItem));
  EXPECT_TRUE(answers.Requests().empty());
}

TEST_F(DesignerMenus, AHotkeyOfADisabledItemDoesNothing) {
  Write("配置", {{"图片路径", test::WritePicture(files_.file("p.png"), 30, 20, 0xFF)}});
  Write("后页图片", {{"图片路径", test::WritePicture(files_.file("b.png"), 40, 30, 0xFF00)}});
  const std::vector<uint8_t> config = test::ReadAll(Config());
  ScriptedResponder answers;  // any dialog asked would throw
  for (char key : {'H', 'W', 'Q', 'Z', 'X'}) InputKey(window_, key, kModCtrl);
  EXPECT_TRUE(answers.Requests().empty());
  EXPECT_EQ(test::ReadAll(Config()), config);
  EXPECT_TRUE(Globals().SectionList.empty());  // no page was drawn
}

TEST_F(DesignerMenus, FourteenHotkeysAreRegisteredInOrder) {
  const auto& ids = Globals().DesignerHotkeyIds;
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(ids[i], 0) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
  }
  // A press reaches "标签1" as Feedback with the id; an unknown id does nothing.
  ScriptedResponder answers;
  answers.Cancel();
  SendFeedback(C(d::kHotkeyLabel), ids[4], 0);  // Ctrl+S
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].type, DialogType::SaveFile);
  SendFeedback(C(d::kHotkeyLabel), 9999, 0);
  EXPECT_EQ(answers.Requests().size(), 1u);
}

// The Qt view, offscreen: a real click on "文件按钮" opens a template through
// the menu, the canvas's widget shows its front page, and a real Ctrl+S
// reaches the save.
TEST(DesignerMenusOnScreen, ARealClickOpensATemplateThatTheCanvasShows) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  const Control board = FindControl(window, d::kPageCanvas);
  {
    ScriptedResponder answers;
    answers.MenuChoice("打开模板").File(test::DataPath("template/golden.vqd"));
    QTest::mouseClick(PeerWidget(FindControl(window, d::kFileMenuButton)), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, 10));
    ProcessPendingEvents();
    EXPECT_EQ(answers.Pending(), 0u);
    QWidget* canvas = PeerWidget(board);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->size(), QSize(64, 48));
    const QImage shot = canvas->grab().toImage();
    for (QPoint p : {QPoint(0, 0), QPoint(63, 47), QPoint(30, 40)}) {
      const Colour c = BoardCanvas(board).PixelAt(p.x(), p.y());
      EXPECT_EQ(shot.pixelColor(p), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
          << p.x() << "," << p.y();
    }
    EXPECT_FALSE(PeerWidget(FindControl(window, d::kCanvasWidthEdit))->isEnabled());
  }
  {
    ScriptedResponder answers;
    answers.Cancel();
    QTest::keyClick(PeerWidget(window), Qt::Key_S, Qt::ControlModifier);
    ProcessPendingEvents();
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].type, DialogType::SaveFile);
  }
}

}  // namespace
}  // namespace tuvexa
