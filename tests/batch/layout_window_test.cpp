// The layout window "设置排版" at work, through the toolkit's model: a
// two-page template imported into the batch window, the window opened from
// its layout button, the sheet sized by typing, the pages placed with the
// mouse and the keys, the layout saved and restored, and a batch run that
// composes every copy's two pages onto one sheet.

#include "batch/layout_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/follow_box.h"
#include "app/picture_buttons.h"
#include "batch/batch_session.h"
#include "batch/batch_window.h"
#include "batch/layout_settings.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"
#include "tests/support/allocation_hooks.h"

namespace tuvexa {
namespace {

using test::AllocationCeiling;
using test::kBlack;
using test::kBlue;
using test::kRed;
using test::kWhite;
using Names = std::vector<std::string>;

constexpr int kEnter = 13, kF1 = 112, kF3 = 114;

// The pages of the template: a red front page and a blue back page.
constexpr int kFrontWidth = 400, kFrontHeight = 300;
constexpr int kBackWidth = 300, kBackHeight = 200;

class LayoutWindow : public test::BatchWindowTest {
 protected:
  void SetUp() override {
    BatchWindowTest::SetUp();
    RegisterLayoutWindowHandlers();
    MakeDirectory(folder_);
    test::TemplateMaker t(work_.file("design"));
    t.Front(kFrontWidth, kFrontHeight, kRed).Text("姓名", 10, 10, kBlack, 40);
    t.Back(kBackWidth, kBackHeight, kBlue).Text("电话", 10, 10, kWhite, 40);
    t.Pack(folder_ + "/名片.vqd");
    test::WriteTable(table_, {{"姓名", "电话"}, {"张三", "110"}, {"李四", "120"}});
    Import(table_);
    ASSERT_TRUE(Enabled(C("图形按钮10")));
    InputClick(C("图形按钮8"));  // the settings panel
    OpenLayout();
  }

  void OpenLayout() {
    InputClick(C("图形按钮10"));
    ProcessPendingEvents();
    layout_ = FindWindow(kLayoutWindow);
    ASSERT_TRUE(layout_);
  }
  Control L(const char* name) const { return FindControl(layout_, name); }
  Control Box() const { return L("图片输入框"); }

  // Clicks into an edit box and types the text in place of its own.
  void Type(const char* edit, const std::string& text) {
    InputMouse(L(edit), Event::LeftMousePressed, 2, 2);
    InputMouse(L(edit), Event::LeftMouseReleased, 2, 2);
    InputEditText(L(edit), text);
  }
  // The sheet used by most tests: 1000 x 600, container at 70, 99 and the
  // sheet at 8, 8 in it, so a page point (x, y) lies at screen point
  // (x + 128, y + 157) with the window at 50, 50.
  void SmallSheet() {
    Type("图片宽度", "1000");
    Type("图片高度", "600");
  }
  // The mouse moves to a screen point and the follow timer ticks once.
  void MouseAt(int x, int y) {
    SetTestCursorPosition(x, y);
    AdvanceTestClock(100);
  }
  // On the small sheet: the mouse where the box follows to a top left of (x, y).
  void MoveBoxTo(int x, int y) { MouseAt(x + 118 + Width(Box()) / 2, y + 157 + Height(Box()) / 2); }
  void Key(int key) { InputKey(layout_, key); }
  void PlaceAt(int x, int y) {
    MoveBoxTo(x, y);
    ASSERT_EQ(Left(Box()), x);
    ASSERT_EQ(Top(Box()), y);
    Key(kEnter);
  }
  // Places the carried page at typed coordinates: both axes locked, the
  // numbers typed, the mouse anywhere over the sheet.
  void PlaceTyped(int x, int y) {
    for (const char* lock : {"图形按钮17", "图形按钮18"}) {
      if (!AxisLocked(L(lock))) InputClick(L(lock));
    }
    Type("横坐标3", std::to_string(x));
    Type("纵坐标3", std::to_string(y));
    MouseAt(600, 500);
    Key(kEnter);
  }
  void Save(ScriptedResponder& responder) {
    responder.Button(kAnswerOk);
    InputClick(L("图形按钮2"));
  }

  Colour SheetAt(int x, int y) const { return BoardCanvas(L("画板1")).PixelAt(x, y); }
  std::string PagePath(const char* section) const {
    return ReadIniValue(BatchTemplateConfigPath(), section, "图片路径");
  }
  // 'F' or 'B': the page the box carries, by its size and its picture.
  char Carried() const {
    const Bytes shown = PictureBytes(L("图片框1"), prop::kPictureBoxPicture);
    if (shown == ReadFileBytes(PagePath("配置")) && Width(Box()) == kFrontWidth &&
        Height(Box()) == kFrontHeight && Width(L("图片框1")) == kFrontWidth)
      return 'F';
    if (shown == ReadFileBytes(PagePath("后页图片")) && Width(Box()) == kBackWidth &&
        Height(Box()) == kBackHeight && Height(L("图片框1")) == kBackHeight)
      return 'B';
    return '?';
  }
  std::string TypeIni() const { return ReadFileBytesAsText(run_.file("type.ini")); }
  std::string RunConfig() const { return ReadFileBytesAsText(run_.file("config.ini")); }
  static std::string ReadFileBytesAsText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }

  std::string folder_ = work_.file("名片");
  std::string table_ = folder_ + "/名片.xls";
  Control layout_;
};

// ---- Opening ------------------------------------------------------------------------

TEST_F(LayoutWindow, ANewOpeningLaysOutTheFormsSheetWithNoPagePlaced) {
  EXPECT_EQ(BalloonTipText(Box()), "F1键开关跟随鼠标移动，F3切换显示隐藏");
  EXPECT_EQ(Carried(), 'F');
  EXPECT_EQ(TimerPeriod(L("时钟1")), 100);
  EXPECT_EQ(Globals().FrontPagePlacedFlag, 0);
  EXPECT_EQ(Globals().BackPagePlacedFlag, 0);
  EXPECT_FALSE(Enabled(L("图形按钮16")));
  EXPECT_FALSE(Enabled(L("图形按钮1")));
  EXPECT_EQ(Text(L("图片宽度")), "1240");
  EXPECT_EQ(Text(L("图片高度")), "1754");
  // The sheet is 1240 x 1754: its container doubles both ways.
  const Control container = L("图片框3"), sheet = L("画板1");
  EXPECT_EQ(Width(sheet), 1240);
  EXPECT_EQ(Height(sheet), 1754);
  EXPECT_EQ(Width(container), 2480);
  EXPECT_EQ(Height(container), 3508);
  // Where the bars' middle positions put it.
  EXPECT_EQ(Left(container), -559);
  EXPECT_EQ(Top(container), -1259);
  EXPECT_EQ(Left(sheet), 620);
  EXPECT_EQ(Top(sheet), 877);
  const Control across = L("横向滚动条1"), down = L("纵向滚动条1");
  EXPECT_TRUE(Visible(across));
  EXPECT_TRUE(Visible(down));
  EXPECT_EQ(ReadControlProperty(across, prop::kScrollMaximum).AsInt(), 1259);
  EXPECT_EQ(ReadControlProperty(across, prop::kScrollPosition).AsInt(), 629);
  EXPECT_EQ(ReadControlProperty(down, prop::kScrollMaximum).AsInt(), 2717);
  EXPECT_EQ(ReadControlProperty(down, prop::kScrollPosition).AsInt(), 1358);
  EXPECT_EQ(Width(L("上标尺")), 2480);
  EXPECT_EQ(Height(L("下标尺")), 3508);
  EXPECT_EQ(SheetAt(0, 0), kWhite);
}

TEST_F(LayoutWindow, ASecondClickActivatesTheOpenWindow) {
  InputWindowActivated(window_, true);
  InputClick(C("图形按钮10"));
  ProcessPendingEvents();
  int layouts = 0;
  for (Control w : OpenWindows()) layouts += ControlName(w) == kLayoutWindow ? 1 : 0;
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(ActiveWindow(), layout_);
}

// ---- Sheet size, container, rulers and scroll bars ---------------------------------------

TEST_F(LayoutWindow, TypedSizesLayOutTheSheet) {
  struct Case {
    const char* edit;
    std::string typed;
    int sheet;            // the sheet's side
    int container, place;  // the container's side and left (top); the ruler's alike
    int sheetPlace;
    int barMaximum;  // 0: the scroll bar is hidden
    int barPosition;
  } cases[] = {
      {"图片宽度", "1000", 1000, 1150, 70, 8, 0, 0},
      {"图片宽度", "2000", 2000, 4000, -1319, 1000, 2779, 1389},
      {"图片宽度", "1150", 1150, 1150, 70, 8, 0, 0},  // exactly 1150 fits the window
      {"图片宽度", "1151", 1151, 2302, -470, 575, 1081, 540},
      {"图片宽度", "0", 0, 1150, 70, 8, 0, 0},
      {"图片宽度", "99999", 16384, 32768, -15703, 8192, 31547, 15773},
      {"图片宽度", "-5", 0, 1150, 70, 8, 0, 0},
      {"图片宽度", "abc", 0, 1150, 70, 8, 0, 0},
      {"图片高度", "700", 700, 769, 99, 8, 0, 0},  // exactly 700 fits the window
      {"图片高度", "1754", 1754, 3508, -1259, 877, 2717, 1358},
      {"图片高度", "600", 600, 769, 99, 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
    const bool across = std::string(c.edit) == "图片宽度";
    const int side = across ? prop::kWidth : prop::kHeight, place = across ? prop::kLeft : prop::kTop;
    const auto get = [](Control ctl, int index) { return ReadControlProperty(ctl, index).AsInt(); };
    Type(c.edit, c.typed);
    EXPECT_EQ(Text(L(c.edit)), c.typed);  // the text stays as typed
    const Control container = L("图片框3"), sheet = L("画板1"), ruler = L(across ? "上标尺" : "下标尺");
    const Control bar = L(across ? "横向滚动条1" : "纵向滚动条1");
    EXPECT_EQ(get(sheet, side), c.sheet);
    EXPECT_EQ(get(container, side), c.container);
    EXPECT_EQ(get(container, place), c.place);
    EXPECT_EQ(get(ruler, place), c.place);
    EXPECT_EQ(get(ruler, side), c.container);  // drawn again along the container
    EXPECT_EQ(get(sheet, place), c.sheetPlace);
    EXPECT_EQ(Visible(bar), c.barMaximum != 0);
    if (c.barMaximum != 0) {
      EXPECT_EQ(get(bar, prop::kScrollMaximum), c.barMaximum);
      EXPECT_EQ(get(bar, prop::kScrollPosition), c.barPosition);
    }
  }
}

TEST_F(LayoutWindow, ScrollingMovesTheContainerAndItsRuler) {
  const struct {
    const char* bar;
    int position;
    int place;
  } cases[] = {
      {"横向滚动条1", 629, -559},    // -(2480 - 1321) / 2 - (629 - 1259 / 2) + 20: where the layout put it
      {"横向滚动条1", 0, 70},        // the thumb at the start: the left end meets the left frame
      {"横向滚动条1", 1259, -1189},  // at the end: the right end meets the right frame at 1291
      {"纵向滚动条1", 1358, -1259},  // -(3508 - 920) / 2 - (1358 - 2717 / 2) + 34.5
      {"纵向滚动条1", 0, 99},        // the top end under the top bar
      {"纵向滚动条1", 2717, -2618},
  };
  for (const auto& c : cases) {
    const bool across = std::string(c.bar) == "横向滚动条1";
    InputScroll(L(c.bar), c.position);
    const Control container = L("图片框3"), ruler = L(across ? "上标尺" : "下标尺");
    EXPECT_EQ(across ? Left(container) : Top(container), c.place) << c.bar << " " << c.position;
    EXPECT_EQ(across ? Left(ruler) : Top(ruler), c.place) << c.bar << " " << c.position;
  }
}

TEST_F(LayoutWindow, ASheetTheMemoryCannotHoldIsRefusedAndTheProgramGoesOn) {
  PlaceTyped(10, 10);
  ScriptedResponder responder;
  responder.Button(kAnswerOk);
  {
    AllocationCeiling ceiling(50u << 20);  // 16384 x 1754 pixels need 115 MB
    Type("图片宽度", "99999");
  }
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].text, "排版尺寸过大，内存不足！");
  EXPECT_EQ(responder.Requests()[0].title, "错误");
  EXPECT_EQ(Width(L("画板1")), 1240);  // as it was, and still showing the placed page
  EXPECT_EQ(Width(L("图片框3")), 2480);
  EXPECT_EQ(SheetAt(10, 10), kRed);
  EXPECT_EQ(SheetAt(1239, 1753), kWhite);
  EXPECT_EQ(Text(L("图片宽度")), "99999");
  // With the memory there, the next size is taken.
  Type("图片宽度", "2000");
  EXPECT_EQ(Width(L("画板1")), 2000);
  EXPECT_EQ(Width(L("图片框3")), 4000);
}

// ---- Following the mouse, locks, keys, centring ------------------------------------------

TEST_F(LayoutWindow, TheBoxFollowsTheMouseOverTheSheetAndTheLocksHoldAnAxis) {
  SmallSheet();
  // The worked example: a 400 x 300 page and the mouse at 600, 500.
  MouseAt(600, 500);
  EXPECT_EQ(Left(Box()), 282);
  EXPECT_EQ(Top(Box()), 193);
  EXPECT_EQ(Text(L("横坐标3")), "282");
  EXPECT_EQ(Text(L("纵坐标3")), "193");
  EXPECT_TRUE(Visible(L("横指针")));
  EXPECT_EQ(Left(L("横指针")), 282 + 8);  // the box's left measured from the top ruler
  EXPECT_EQ(Top(L("纵指针")), 193 + 8);
  EXPECT_EQ(FocusedControl(layout_), Box());

  // Typing in the tool bar: the mouse is there, and the box leaves the focus alone.
  Type("横坐标3", "100");
  MouseAt(300, 50 + 60);
  EXPECT_EQ(FocusedControl(layout_), L("横坐标3"));
  EXPECT_EQ(Left(Box()), 282);

  const struct {
    bool lockX, lockY;  // clicks on "图形按钮17", "图形按钮18" before the tick
    int mx, my;
    int left, top;
    std::string xText, yText;
  } cases[] = {
      {true, false, 700, 400, 100, 93, "100", "93"},     // X held at 100, Y follows
      {false, true, 700, 450, 100, 93, "100", "93"},     // now Y held too (at the 93 shown)
      {true, false, 700, 450, 382, 93, "382", "93"},     // X follows again
      {false, true, 650, 500, 332, 193, "332", "193"},   // both follow
  };
  for (const auto& c : cases) {
    if (c.lockX) InputClick(L("图形按钮17"));
    if (c.lockY) InputClick(L("图形按钮18"));
    MouseAt(c.mx, c.my);
    EXPECT_EQ(Left(Box()), c.left) << c.mx << "," << c.my;
    EXPECT_EQ(Top(Box()), c.top) << c.mx << "," << c.my;
    EXPECT_EQ(Text(L("横坐标3")), c.xText);
    EXPECT_EQ(Text(L("纵坐标3")), c.yText);
  }
  EXPECT_TRUE(ShowsPicture(L("图形按钮17"), prop::kButtonNormal, kAxisFollowImage));
  EXPECT_TRUE(ShowsPicture(L("图形按钮18"), prop::kButtonNormal, kAxisFollowImage));
}

TEST_F(LayoutWindow, TheKeysOfTheBoxTheEditsAndTheSheet) {
  const Control timer = L("时钟1"), box = Box();
  const struct {
    const char* focus;  // where the key goes
    int key;
    int period;  // the follow timer afterwards
    bool shown;  // the box afterwards
  } cases[] = {
      {"图片输入框", kF1, 0, true},    {"图片输入框", kF1, 100, true}, {"图片输入框", kF3, 100, false},
      {"图片输入框", kF3, 100, true},  {"图片宽度", kF1, 0, true},     {"横坐标3", kF3, 0, false},
      {"纵坐标3", kEnter, 0, false},   {"图片高度", 65, 0, false},     {"画板1", kF3, 0, true},
      {"画板1", kF3, 0, true},         {"画板1", kF1, 100, true},      {"画板1", kF1, 100, true},
      {"图片高度", kF1, 0, true},      {"画板1", kEnter, 0, true},
  };
  for (const auto& c : cases) {
    FocusControl(L(c.focus));
    Key(c.key);
    EXPECT_EQ(TimerPeriod(timer), c.period) << c.focus << " " << c.key;
    EXPECT_EQ(Visible(box), c.shown) << c.focus << " " << c.key;
  }
  // Enter on the box lets it follow again, whatever F1 did.
  FocusControl(box);
  Key(kEnter);
  EXPECT_EQ(TimerPeriod(timer), 100);
}

TEST_F(LayoutWindow, CentringPutsTheBoxInTheMiddleAndSwitchesTheXLock) {
  Type("图片宽度", "1001");
  InputClick(L("图形按钮8"));
  EXPECT_EQ(Text(L("横坐标3")), "300.5");  // (1001 - 400) / 2
  EXPECT_EQ(Left(Box()), 300);
  EXPECT_TRUE(AxisLocked(L("图形按钮17")));
  MouseAt(900, 500);  // X is held at the centre
  EXPECT_EQ(Left(Box()), 300);
  InputClick(L("图形按钮8"));
  EXPECT_FALSE(AxisLocked(L("图形按钮17")));
  MouseAt(900, 500);
  EXPECT_NE(Left(Box()), 300);
}

// ---- Placing and withdrawing --------------------------------------------------------------

TEST_F(LayoutWindow, PlacingAndWithdrawingThePagesStepByStep) {
  SmallSheet();
  const std::string typeIni = TypeIni(), config = RunConfig();
  enum Action { kPlace, kWithdrawFront, kWithdrawBack };
  struct Probe {
    int x, y;
    Colour colour;
  };
  const struct Step {
    Action action;
    int x, y;  // kPlace: the box's top left
    char carried;
    int front, back;  // the placed flags
    std::vector<Probe> sheet;
  } steps[] = {
      {kPlace, 100, 50, 'B', 1, 0, {{100, 50, kRed}, {499, 349, kRed}, {500, 349, kWhite}, {99, 50, kWhite}}},
      // The back page lies over the front page, as on the batch's sheet.
      {kPlace, 300, 250, 'B', 1, 1, {{400, 300, kBlue}, {299, 250, kRed}, {599, 449, kBlue}, {100, 50, kRed}}},
      {kPlace, 0, 0, 'B', 1, 1, {{400, 300, kBlue}, {0, 0, kWhite}}},  // both placed: nothing new
      {kWithdrawBack, 0, 0, 'B', 1, 0, {{400, 300, kRed}, {599, 449, kWhite}}},
      {kPlace, 600, 100, 'B', 1, 1, {{600, 100, kBlue}, {899, 299, kBlue}, {100, 50, kRed}}},
      {kWithdrawFront, 0, 0, 'F', 0, 1, {{100, 50, kWhite}, {600, 100, kBlue}}},
      {kPlace, 50, 60, 'F', 1, 1, {{50, 60, kRed}, {600, 100, kBlue}}},  // the box keeps the front page
      {kWithdrawFront, 0, 0, 'F', 0, 1, {{50, 60, kWhite}}},
      // The front page waits first: the box keeps carrying it.
      {kWithdrawBack, 0, 0, 'F', 0, 0, {{600, 100, kWhite}}},
      {kPlace, 10, 10, 'B', 1, 0, {{409, 309, kRed}, {410, 310, kWhite}, {10, 10, kRed}}},
      {kPlace, 10, 320, 'B', 1, 1, {{309, 519, kBlue}, {310, 519, kWhite}, {409, 309, kRed}}},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    switch (s.action) {
      case kPlace:
        PlaceAt(s.x, s.y);
        break;
      case kWithdrawFront:
        InputClick(L("图形按钮16"));
        break;
      case kWithdrawBack:
        InputClick(L("图形按钮1"));
        break;
    }
    EXPECT_EQ(Carried(), s.carried);
    EXPECT_EQ(Globals().FrontPagePlacedFlag, s.front);
    EXPECT_EQ(Globals().BackPagePlacedFlag, s.back);
    EXPECT_EQ(Enabled(L("图形按钮16")), s.front == 1);
    EXPECT_EQ(Enabled(L("图形按钮1")), s.back == 1);
    EXPECT_EQ(FocusedControl(layout_), Box());
    EXPECT_EQ(TimerPeriod(L("时钟1")), 100);
    for (const Probe& p : s.sheet) EXPECT_EQ(SheetAt(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Nothing is written before a save.
    EXPECT_EQ(TypeIni(), typeIni);
    EXPECT_EQ(RunConfig(), config);
  }
  // A size change draws the placed pages again on the new sheet.
  Type("图片宽度", "2000");
  EXPECT_EQ(SheetAt(10, 10), kRed);
  EXPECT_EQ(SheetAt(1999, 599), kWhite);
}

// ---- Saving -------------------------------------------------------------------------------

TEST_F(LayoutWindow, SavingRefusesWhileAPageOrASizeIsMissing) {
  SmallSheet();
  const std::string typeIni = TypeIni(), config = RunConfig();
  const struct {
    std::vector<std::string> steps;  // "front", "back": Enter; "-front": withdraw; "W=..", "H=..": typed
    const char* message;
  } cases[] = {
      {{}, "请设置后页保存位置！"},
      {{"front"}, "请设置后页保存位置！"},
      {{"back", "-front"}, "请设置前页保存位置！"},
      {{"front", "W=0"}, "请设置排版宽度和高度！"},
      {{"W=1000", "H=-5"}, "请设置排版宽度和高度！"},
      {{"H=abc"}, "请设置排版宽度和高度！"},
  };
  for (const auto& c : cases) {
    for (const std::string& step : c.steps) {
      if (step == "front" || step == "back") PlaceAt(step == "front" ? 20 : 500, 20);
      if (step == "-front") InputClick(L("图形按钮16"));
      if (step.starts_with("W=")) Type("图片宽度", step.substr(2));
      if (step.starts_with("H=")) Type("图片高度", step.substr(2));
    }
    ScriptedResponder responder;
    Save(responder);
    ASSERT_EQ(responder.Requests().size(), 1u) << c.message;
    EXPECT_EQ(responder.Requests()[0].text, c.message);
    EXPECT_EQ(responder.Requests()[0].title, "信息：");
    EXPECT_EQ(responder.Requests()[0].flags, 0);
    EXPECT_TRUE(IsOpen(layout_));
    EXPECT_EQ(TypeIni(), typeIni);
    EXPECT_EQ(RunConfig(), config);
  }
}

TEST_F(LayoutWindow, ASavedLayoutIsRestoredAtTheNextOpening) {
  SmallSheet();
  PlaceAt(100, 50);
  PlaceAt(600, 300);
  {
    ScriptedResponder responder;
    Save(responder);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].text, "排版保存成功！");
    EXPECT_EQ(responder.Requests()[0].title, "信息：");
  }
  EXPECT_FALSE(IsOpen(layout_));
  const std::string type = run_.file("type.ini"), config = run_.file("config.ini");
  EXPECT_EQ(ReadIniValue(type, "配置", "设置排版"), "1");
  EXPECT_EQ(ReadIniValue(type, "前页图片", "图片横坐标"), "100");
  EXPECT_EQ(ReadIniValue(type, "前页图片", "图片纵坐标"), "50");
  EXPECT_EQ(ReadIniValue(type, "后页图片", "图片横坐标"), "600");
  EXPECT_EQ(ReadIniValue(type, "后页图片", "图片纵坐标"), "300");
  EXPECT_EQ(ReadIniValue(config, "配置", "排版宽度"), "1000");
  EXPECT_EQ(ReadIniValue(config, "配置", "排版高度"), "600");
  const std::string savedType = TypeIni(), savedConfig = RunConfig();

  OpenLayout();
  EXPECT_EQ(Globals().FrontPagePlacedFlag, 1);
  EXPECT_EQ(Globals().BackPagePlacedFlag, 1);
  EXPECT_TRUE(Enabled(L("图形按钮16")));
  EXPECT_TRUE(Enabled(L("图形按钮1")));
  EXPECT_EQ(Carried(), 'F');
  EXPECT_EQ(Text(L("图片宽度")), "1000");
  EXPECT_EQ(Text(L("图片高度")), "600");
  EXPECT_EQ(Width(L("画板1")), 1000);
  EXPECT_EQ(Height(L("画板1")), 600);
  EXPECT_EQ(Width(L("图片框3")), 1150);
  EXPECT_EQ(SheetAt(100, 50), kRed);
  EXPECT_EQ(SheetAt(600, 300), kBlue);
  EXPECT_EQ(SheetAt(899, 499), kBlue);
  EXPECT_EQ(SheetAt(900, 500), kWhite);

  // Withdrawn and placed elsewhere, then closed: the saved layout stays.
  InputClick(L("图形按钮16"));
  InputClick(L("图形按钮1"));
  PlaceAt(0, 0);
  InputClick(L("图形按钮5"));
  EXPECT_FALSE(IsOpen(layout_));
  EXPECT_EQ(TypeIni(), savedType);
  EXPECT_EQ(RunConfig(), savedConfig);
  OpenLayout();
  EXPECT_EQ(SheetAt(100, 50), kRed);
  EXPECT_EQ(SheetAt(0, 0), kWhite);
}

TEST_F(LayoutWindow, ASizeAboveTheBoundIsSavedAtTheBound) {
  Type("图片宽度", "99999");
  Type("图片高度", "600");
  PlaceTyped(-200, 10);  // a page may lie partly off the sheet
  PlaceTyped(16000, 10);
  ScriptedResponder responder;
  Save(responder);
  EXPECT_EQ(ReadIniValue(run_.file("config.ini"), "配置", "排版宽度"), "16384");
  EXPECT_EQ(ReadIniValue(run_.file("type.ini"), "前页图片", "图片横坐标"), "-200");
  EXPECT_EQ(ReadIniValue(run_.file("type.ini"), "后页图片", "图片横坐标"), "16000");
}

TEST_F(LayoutWindow, AFailedWriteIsReportedAndTheWindowStaysOpen) {
  SmallSheet();
  PlaceAt(100, 50);
  PlaceAt(600, 300);
  for (const char* file : {"config.ini", "type.ini"}) {
    SCOPED_TRACE(file);
    // Something that is no file stands where the file belongs.
    test::TempDir moved;
    const std::string path = run_.file(file);
    if (FileExists(path)) std::filesystem::rename(path, moved.file(file));
    MakeDirectory(path);
    ScriptedResponder responder;
    Save(responder);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].title, "错误");
    EXPECT_NE(responder.Requests()[0].text.find("「" + path + "」"), std::string::npos)
        << responder.Requests()[0].text;
    EXPECT_TRUE(IsOpen(layout_));
    EXPECT_FALSE(LayoutSwitchedOn(run_.str()));  // no layout in force
    std::filesystem::remove(path);
    if (FileExists(moved.file(file))) std::filesystem::rename(moved.file(file), path);
  }
  // With the files writable again, the same placements are saved.
  ScriptedResponder responder;
  Save(responder);
  EXPECT_FALSE(IsOpen(layout_));
  EXPECT_TRUE(LayoutSwitchedOn(run_.str()));
}

TEST_F(LayoutWindow, ALostSheetSizeStartsFromTheFormsSizeAndStopsTheBatch) {
  SmallSheet();
  PlaceAt(100, 50);
  PlaceAt(600, 300);
  {
    ScriptedResponder responder;
    Save(responder);
  }
  // The designer's new design deletes the run directory's "config.ini".
  ASSERT_TRUE(RemoveFile(run_.file("config.ini")));
  SetOutputFolder(out_);
  {
    ScriptedResponder responder;
    responder.Button(kAnswerOk);
    InputClick(C("图形按钮4"));
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].text, "排版尺寸无效，请重新设置排版！");
    EXPECT_EQ(responder.Requests()[0].title, "错误");
  }
  EXPECT_FALSE(Globals().BatchRunActive);
  EXPECT_TRUE(test::FilesIn(out_).empty());

  OpenLayout();
  EXPECT_EQ(Text(L("图片宽度")), "1240");
  EXPECT_EQ(Text(L("图片高度")), "1754");
  EXPECT_EQ(Width(L("画板1")), 1240);
  EXPECT_EQ(Height(L("画板1")), 1754);
  EXPECT_EQ(SheetAt(600, 300), kBlue);  // the pages keep their places
  ScriptedResponder responder;
  Save(responder);
  EXPECT_EQ(ReadIniValue(run_.file("config.ini"), "配置", "排版宽度"), "1240");
}

// ---- The template behind the window ---------------------------------------------------------

TEST_F(LayoutWindow, ANewImportClosesTheWindowAndSavesNothing) {
  SmallSheet();
  PlaceAt(100, 50);
  PlaceAt(600, 300);
  Import(table_);
  EXPECT_FALSE(IsOpen(layout_));
  EXPECT_FALSE(FindWindow(kLayoutWindow));
  EXPECT_FALSE(LayoutSwitchedOn(run_.str()));
  EXPECT_EQ(ReadIniValue(run_.file("type.ini"), "前页图片", "图片横坐标"), "");
  EXPECT_EQ(ReadIniValue(run_.file("config.ini"), "配置", "排版宽度"), "");
  // Opened again, it starts a new layout.
  OpenLayout();
  EXPECT_EQ(Globals().FrontPagePlacedFlag, 0);
  EXPECT_EQ(SheetAt(100, 50), kWhite);
}

TEST_F(LayoutWindow, ALoadThatCannotSwitchTheLayoutOffIsRefused) {
  SmallSheet();
  PlaceAt(100, 50);
  PlaceAt(600, 300);
  {
    ScriptedResponder responder;
    Save(responder);
  }
  const std::string config = BatchTemplateConfigPath();
  const std::string type = run_.file("type.ini");
  ASSERT_TRUE(RemoveFile(type));
  MakeDirectory(type);
  // Another template, one page, beside another table.
  test::TemplateMaker other(work_.file("other"));
  other.Front(50, 50, kBlack).Text("编号", 1, 1);
  other.Pack(folder_ + "/编号.vqd");
  test::WriteTable(folder_ + "/编号.xls", {{"编号"}, {"1"}});
  ScriptedResponder responder;
  responder.File(folder_ + "/编号.xls").Button(kAnswerOk);
  InputClick(C("图形按钮3"));
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_EQ(responder.Requests()[1].title, "错误");
  EXPECT_NE(responder.Requests()[1].text.find(type), std::string::npos);
  // Nothing has changed.
  EXPECT_EQ(BatchTemplateConfigPath(), config);
  EXPECT_TRUE(Enabled(C("图形按钮10")));
  EXPECT_EQ(ListViewColumnTitle(C("超级列表框_导入预览"), 0), "姓名");
  EXPECT_EQ(Text(C("组合框3")), "姓名");
}

// ---- End to end ---------------------------------------------------------------------------

Picture Decoded(const std::string& path) { return LoadPicture(ReadFileBytes(path)); }

bool BoxHolds(const Picture& p, int x, int y, int w, int h, Colour colour) {
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) {
      if (ColourFromArgb(p.at(xx, yy)) == colour) return true;
    }
  }
  return false;
}

TEST_F(LayoutWindow, EveryCopyComesOutAsOneSheetWithBothPagesWhereTheyWerePlaced) {
  SmallSheet();
  MouseAt(400, 400);  // the front page's middle, 10 pixels left of it
  Key(kEnter);
  MouseAt(900, 400);
  Key(kEnter);
  {
    ScriptedResponder responder;
    Save(responder);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].text, "排版保存成功！");
  }
  SetOutputFolder(out_);
  SetFormatItem(1);  // png: pixels as drawn
  SetCopies("2");
  RunBatch();
  EXPECT_EQ(Status(), "任务已完成！");
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三1第2张.png", "张三第1张.png", "李四1第2张.png", "李四第1张.png"}));
  // Front page at 400 - 118 - 200, 400 - 157 - 150; back page at 900 - 118 - 150, 400 - 157 - 100.
  const int fx = 82, fy = 93, bx = 632, by = 143;
  for (const std::string& name : test::FilesIn(out_)) {
    SCOPED_TRACE(name);
    const Picture sheet = Decoded(out_ + "/" + name);
    ASSERT_EQ(sheet.width, 1000);
    ASSERT_EQ(sheet.height, 600);
    const struct {
      int x, y;
      Colour colour;
    } probes[] = {
        {fx, fy + 299, kRed},  {fx + 399, fy + 299, kRed}, {fx - 1, fy, kWhite}, {fx + 400, fy, kWhite},
        {bx, by + 199, kBlue}, {bx + 299, by + 199, kBlue}, {bx - 1, by, kWhite}, {bx, by + 200, kWhite},
        {0, 0, kWhite},        {999, 599, kWhite},
    };
    for (const auto& p : probes) EXPECT_EQ(ColourFromArgb(sheet.at(p.x, p.y)), p.colour) << p.x << "," << p.y;
    // Each page carries its row's layer: black text on the front, white on the back.
    EXPECT_TRUE(BoxHolds(sheet, fx + 10, fy + 10, 150, 60, kBlack));
    EXPECT_TRUE(BoxHolds(sheet, bx + 10, by + 10, 150, 60, kWhite));
  }
  // The two rows differ where their cells are drawn.
  EXPECT_NE(Decoded(out_ + "/张三第1张.png").pixels, Decoded(out_ + "/李四第1张.png").pixels);
  EXPECT_EQ(Decoded(out_ + "/张三第1张.png").pixels, Decoded(out_ + "/张三1第2张.png").pixels);
}

}  // namespace
}  // namespace tuvexa
