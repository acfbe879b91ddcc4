// The toolkit's model, driven without a display.

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>

#include "platform/image/image.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

// The form text has one section per control, headed by its kind and name. The "key = value" lines
// under a section set its place, texts, items and flags, and "parent" nests one control or menu
// item in another. Each fixture test loads the window described here.
const char* kForm = R"([窗口 测试窗口]
place = 100, 80, 400, 300
frameless = 1

[编辑框 编辑框1]
place = 10, 10, 100, 24
text = 起始

[编辑框 隐藏框]
place = 10, 40, 100, 24
visible = 0

[组合框 组合框1]
place = 10, 70, 100, 24
item = 甲
item = 乙
current = 0

[图形按钮 按钮1]
place = 200, 10, 40, 20

[图形按钮 按钮2]
place = 200, 40, 40, 20
disabled = 1

[选择框 选择框1]
place = 200, 70, 80, 20
text = 透明

[颜色选择器 颜色1]
place = 200, 100, 40, 20

[横向滚动条 滚动条1]
place = 10, 100, 150, 18
maximum = 500

[时钟 时钟1]

[标签 标签1]
place = 0, 0, 10, 10
visible = 0

[图片框 面板]
place = 10, 150, 200, 120

[图片框 面板内]
parent = 面板
place = 5, 5, 50, 50

[画板 画板1]
place = 300, 200, 60, 40

[超级列表框 列表1]
place = 220, 150, 150, 100

[通用对话框 对话框1]
dialog = save
filter = *.xls|*.xls
extension = xls

[菜单 文件]
visible = 0

[菜单 新建]
parent = 文件
text = 新建
shortcut = Ctrl+N

[菜单 保存]
parent = 文件
text = 保存
disabled = 1
)";

// SetUp starts the display-free model toolkit and registers the form before each test. Tests then
// open a window through Open.
class UiModel : public ::testing::Test {
 protected:
  void SetUp() override {
    StartModelToolkit();
    RegisterForm(kForm);
  }
  // Loads a window, keeps it in window_ and flushes pending events, so every check runs after the
  // window is active.
  Control Open() {
    window_ = LoadFormWindow("测试窗口");
    ProcessPendingEvents();  // activation
    return window_;
  }
  // Names are looked up in window_, so this is only meaningful after Open.
  Control C(const std::string& name) { return FindControl(window_, name); }
  // Records every event raised on the named controls.
  void Record(std::initializer_list<std::string> controls, std::initializer_list<Event> events) {
    for (const std::string& c : controls) {
      for (Event e : events) {
        // Each lambda captures its own copy of the control name, so every log line says which
        // control raised the event. The log keeps the order in which events were raised.
        RegisterHandler("测试窗口", c, e, [this, c](const EventArgs& a) {
          log_.push_back(c + ":" + std::string(EventName(a.event)));
        });
      }
    }
  }
  Control window_;
  std::vector<std::string> log_;
};

TEST_F(UiModel, PropertiesReadBackWhatWasWritten) {
  Open();
  // The bytes include 0 and 0xFF, so reading back proves that picture properties keep raw bytes
  // rather than text.
  const Bytes picture = {0x89, 'P', 'N', 'G', 0, 1, 2, 0xFF};
  WriteControlProperty(C("按钮1"), prop::kButtonNormal, picture);
  WriteControlProperty(C("面板"), prop::kPictureBoxPicture, picture);
  EXPECT_EQ(ReadControlProperty(C("按钮1"), prop::kButtonNormal).AsBytes(), picture);
  EXPECT_EQ(PictureBytes(C("面板"), prop::kPictureBoxPicture), picture);

  // Each value is read back as text, and numbers are formatted like ToText: 0x282828 reads as
  // "2631720" and 2.5 as "2.5".
  struct Case {
    const char* control;
    int index;
    PropertyValue value;
    std::string text;
  } cases[] = {
      {"编辑框1", prop::kEditText, "文字 text", "文字 text"},
      {"编辑框1", prop::kEditTextColour, 0x282828, "2631720"},
      {"标签1", prop::kTag, 2.5, "2.5"},
      {"面板", prop::kLeft, -30, "-30"},
      {"滚动条1", prop::kScrollPosition, 250, "250"},
      {"时钟1", prop::kTimerPeriod, 100, "100"},
  };
  for (const Case& c : cases) {
    WriteControlProperty(C(c.control), c.index, c.value);
    EXPECT_EQ(ReadControlProperty(C(c.control), c.index).AsText(), c.text) << c.control << " " << c.index;
  }
  EXPECT_EQ(Left(C("面板")), -30);
  EXPECT_EQ(Text(C("组合框1")), "甲");  // shown text follows the current item

  // A text read as a number is read as every number of the program is.
  WriteControlProperty(C("编辑框1"), prop::kEditText, " １２.５元");
  // Reading as a number skips the leading space, takes the full-width digits and the point, and
  // stops at the last character. That gives 12.5, which truncates to 12 as an integer.
  EXPECT_EQ(ReadControlProperty(C("编辑框1"), prop::kEditText).AsInt(), 12);
  EXPECT_DOUBLE_EQ(ReadControlProperty(C("编辑框1"), prop::kEditText).AsReal(), 12.5);
  // A text with no number gives integer 0, and so does an overflowing one.
  for (const char* none : {"abc", "", "1e999", "inf"}) {
    EXPECT_EQ(PropertyValue(none).AsInt(), 0) << none;
  }
}

// After the window closes, its control handles still exist but report not open. Writes through
// them do nothing, and reads give empty values or a zero count.
TEST_F(UiModel, ClosedControlsReadEmptyAndIgnoreWrites) {
  Open();
  const Control edit = C("编辑框1");
  CloseFormWindow(window_);
  EXPECT_FALSE(IsOpen(edit));
  WriteControlProperty(edit, prop::kEditText, "x");
  EXPECT_TRUE(ReadControlProperty(edit, prop::kEditText).IsEmpty());
  EXPECT_EQ(ComboItemCount(C("组合框1")), 0);
}

// Only the edit text raises an event when code writes it, and it does so even when the text is
// unchanged. Combo, colour, scroll and check values written by code stay silent.
TEST_F(UiModel, WritingEditTextRaisesTextChangedButCodeSettingsOfOtherKindsRaiseNothing) {
  Open();
  Record({"编辑框1", "组合框1", "颜色1", "滚动条1", "选择框1"},
         {Event::TextChanged, Event::ListItemSelected, Event::ColourChanged, Event::PositionChanged, Event::Clicked});
  SetText(C("编辑框1"), "新");
  SetText(C("编辑框1"), "新");  // the same text again is a change too
  WriteControlProperty(C("组合框1"), prop::kComboCurrent, 1);
  WriteControlProperty(C("颜色1"), prop::kPickerColour, 0xFF);
  WriteControlProperty(C("滚动条1"), prop::kScrollPosition, 3);
  WriteControlProperty(C("选择框1"), prop::kCheckTicked, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"编辑框1:TextChanged", "编辑框1:TextChanged"}));

  log_.clear();
  // Input calls stand for the user, so they do raise selection and position events. Selecting item
  // 0 also resets the current index written as 1 above.
  InputSelectComboItem(C("组合框1"), 0);
  InputScroll(C("滚动条1"), 40);
  EXPECT_EQ(log_, (std::vector<std::string>{"组合框1:ListItemSelected", "滚动条1:PositionChanged"}));
  EXPECT_EQ(ReadControlProperty(C("组合框1"), prop::kComboCurrent).AsInt(), 0);
}

// An invisible control can still take the focus and receive typed keys and text. The backspace
// removes the whole three-byte "中" rather than one byte, leaving "a". The key press only raises
// KeyPressed, while the typing and the backspace each raise TextChanged.
TEST_F(UiModel, HiddenControlHoldsTheFocusAndGetsKeysAndTypedText) {
  Open();
  Record({"编辑框1", "隐藏框"}, {Event::GotFocus, Event::LostFocus, Event::KeyPressed, Event::TextChanged});
  FocusControl(C("编辑框1"));
  FocusControl(C("隐藏框"));
  ASSERT_FALSE(Visible(C("隐藏框")));
  EXPECT_EQ(FocusedControl(window_), C("隐藏框"));
  InputKey(window_, 'A');
  InputText(window_, "a中");
  InputBackspace(window_);
  EXPECT_EQ(Text(C("隐藏框")), "a");
  EXPECT_EQ(Text(C("编辑框1")), "起始");
  EXPECT_EQ(log_, (std::vector<std::string>{"编辑框1:GotFocus", "编辑框1:LostFocus", "隐藏框:GotFocus",
                                            "隐藏框:KeyPressed", "隐藏框:TextChanged", "隐藏框:TextChanged"}));
}

// Each KeyPressed event carries the numeric key code and the modifier mask: Enter arrives as 13
// and F1 to F3 as 112 to 114.
TEST_F(UiModel, KeyPressedCarriesVirtualKeyAndModifiers) {
  Open();
  std::vector<std::pair<int, int>> keys;
  RegisterHandler("测试窗口", "编辑框1", Event::KeyPressed,
                  [&](const EventArgs& a) { keys.push_back({a.key, a.modifiers}); });
  FocusControl(C("编辑框1"));
  for (int key : {kKeyEnter, kKeyF1, kKeyF2, kKeyF3}) InputKey(window_, key);
  InputKey(window_, kKeyEnter, kModShift);
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{13, 0}, {112, 0}, {113, 0}, {114, 0}, {13, kModShift}}));
}

// A click needs a press and a release inside the control's bounds. A release alone, a release
// outside the control, a disabled control and a hidden control all give nothing. The one click
// that lands ticks the check box.
TEST_F(UiModel, ClicksReachOnlyShownEnabledControlsAndNeedPressAndReleaseInside) {
  Open();
  Record({"按钮1", "按钮2", "选择框1"}, {Event::Clicked});
  InputClick(C("按钮1"));
  InputClick(C("按钮2"));  // disabled
  InputMouse(C("按钮1"), Event::LeftMousePressed, 5, 5);
  InputMouse(C("按钮1"), Event::LeftMouseReleased, 80, 5);  // released outside
  InputMouse(C("按钮1"), Event::LeftMouseReleased, 5, 5);   // no press before it
  SetVisible(C("选择框1"), false);
  InputClick(C("选择框1"));
  SetVisible(C("选择框1"), true);
  InputClick(C("选择框1"));
  EXPECT_EQ(log_, (std::vector<std::string>{"按钮1:Clicked", "选择框1:Clicked"}));
  EXPECT_EQ(ReadControlProperty(C("选择框1"), prop::kCheckTicked).AsInt(), 1);
}

// The position is the one passed with the input, here 7 and 9, and the event names both the
// control and its window. A left press moves the focus to an edit box but not to a graphic button.
TEST_F(UiModel, MouseEventsCarryPositionAndModifiersAndPressFocuses) {
  Open();
  EventArgs got;
  RegisterHandler("测试窗口", "编辑框1", Event::RightMouseReleased, [&](const EventArgs& a) { got = a; });
  InputMouse(C("编辑框1"), Event::RightMouseReleased, 7, 9, kModCtrl);
  EXPECT_EQ(got.event, Event::RightMouseReleased);
  EXPECT_EQ(got.control, C("编辑框1"));
  EXPECT_EQ(got.window, window_);
  EXPECT_EQ(got.x, 7);
  EXPECT_EQ(got.y, 9);
  EXPECT_EQ(got.modifiers, kModCtrl);
  InputMouse(C("编辑框1"), Event::LeftMousePressed, 1, 1);
  EXPECT_EQ(FocusedControl(window_), C("编辑框1"));
  InputMouse(C("按钮1"), Event::LeftMousePressed, 1, 1);  // buttons leave the focus where it is
  EXPECT_EQ(FocusedControl(window_), C("编辑框1"));
}

// ScriptedResponder answers dialogs from a queue, one answer per dialog. The first click takes the
// colour and raises ColourChanged. The second click takes the Cancel and raises only Clicked.
// GotFocus comes once, because the picker keeps the focus.
TEST_F(UiModel, ColourPickerClickAsksForAColourAndReportsTheChange) {
  Open();
  ScriptedResponder answers;
  Record({"颜色1"}, {Event::GotFocus, Event::Clicked, Event::ColourChanged});
  answers.ColourChoice(0x00FF00).Cancel();
  InputClick(C("颜色1"));
  EXPECT_EQ(ReadControlProperty(C("颜色1"), prop::kPickerColour).AsInt(), 0x00FF00);
  InputClick(C("颜色1"));  // cancelled: no change
  EXPECT_EQ(ReadControlProperty(C("颜色1"), prop::kPickerColour).AsInt(), 0x00FF00);
  EXPECT_EQ(log_, (std::vector<std::string>{"颜色1:GotFocus", "颜色1:Clicked", "颜色1:ColourChanged",
                                            "颜色1:Clicked"}));
}

// The test clock moves only when advanced. From 0 to 99 nothing is due. Advancing 251 more reaches
// 350, crossing 100, 200 and 300, so there are three ticks. A period of 0 or less stops the timer.
TEST_F(UiModel, TimerTicksOncePerPeriodOnTheWindowThread) {
  Open();
  int ticks = 0;
  RegisterHandler("测试窗口", "时钟1", Event::TimerTick, [&](const EventArgs&) {
    EXPECT_TRUE(OnWindowThread());
    ++ticks;
  });
  SetTimerPeriod(C("时钟1"), 100);
  AdvanceTestClock(99);
  EXPECT_EQ(ticks, 0);
  AdvanceTestClock(251);  // 100, 200, 300
  EXPECT_EQ(ticks, 3);
  SetTimerPeriod(C("时钟1"), 0);
  AdvanceTestClock(1000);
  EXPECT_EQ(ticks, 3);
  SetTimerPeriod(C("时钟1"), -5);
  AdvanceTestClock(1000);
  EXPECT_EQ(ticks, 3);
}

// The first tick at 100 keeps the thread busy until 1100, and the busy wait then reaches 1550. The
// many missed periods collapse into one tick, and the next one is due 100 after it, which is why
// 99 more give nothing and one more gives the third tick.
TEST_F(UiModel, LateTimerTicksDoNotPileUp) {
  Open();
  int ticks = 0;
  RegisterHandler("测试窗口", "时钟1", Event::TimerTick, [&](const EventArgs&) {
    if (++ticks == 1) AdvanceTestClockWhileBusy(1000);  // a slow handler
  });
  SetTimerPeriod(C("时钟1"), 100);
  AdvanceTestClock(100);
  EXPECT_EQ(ticks, 1);
  AdvanceTestClockWhileBusy(450);  // the thread was busy elsewhere for 4.5 periods
  ProcessPendingEvents();
  EXPECT_EQ(ticks, 2);
  AdvanceTestClock(99);
  EXPECT_EQ(ticks, 2);
  AdvanceTestClock(1);
  EXPECT_EQ(ticks, 3);
}

// While the first tick's handler pauses for 500 ms, the timer is due again several times, yet the
// counter is still 1 when nested reads it. No tick re-entered the running handler.
TEST_F(UiModel, TimerDoesNotTickInsideItsOwnHandler) {
  Open();
  int ticks = 0, nested = 0;
  RegisterHandler("测试窗口", "时钟1", Event::TimerTick, [&](const EventArgs&) {
    ++ticks;
    if (ticks == 1) {
      PauseProcessingEvents(500);  // keeps handling events, but not this timer again
      nested = ticks;
    }
  });
  SetTimerPeriod(C("时钟1"), 100);
  AdvanceTestClock(100);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(ticks, 1);
}

// Three failures are queued three OK answers, and each gets one identical error box.
// std::bad_array_new_length derives from std::bad_alloc, so it is reported the same way.
TEST_F(UiModel, AHandlerThatRunsOutOfMemoryIsToldOnceAndTheProgramGoesOn) {
  Open();
  // Input, a timer tick and a posted call each reach a handler that runs
  // out of memory: each is told once, in an "错误" box, and the toolkit goes on.
  bool fail = true;
  int clicks = 0, ticks = 0;
  RegisterHandler("测试窗口", "按钮1", Event::Clicked, [&](const EventArgs&) {
    ++clicks;
    if (fail) throw std::bad_alloc();
  });
  RegisterHandler("测试窗口", "时钟1", Event::TimerTick, [&](const EventArgs&) {
    ++ticks;
    if (fail) throw std::bad_array_new_length();
  });
  ScriptedResponder answers;
  answers.Button(kAnswerOk).Button(kAnswerOk).Button(kAnswerOk);
  InputClick(C("按钮1"));
  SetTimerPeriod(C("时钟1"), 100);
  AdvanceTestClock(100);
  // Stopping the timer here keeps later event processing from adding ticks, so ticks stays 1.
  SetTimerPeriod(C("时钟1"), 0);
  PostToWindowThread([] { throw std::bad_alloc(); });
  ProcessPendingEvents();
  ASSERT_EQ(answers.Requests().size(), 3u);
  for (const DialogRequest& box : answers.Requests()) {
    EXPECT_EQ(box.text, "内存不足，操作没有完成。");
    EXPECT_EQ(box.title, "错误");
    EXPECT_EQ(box.flags, kMessageIconError);
  }
  fail = false;
  InputClick(C("按钮1"));
  // With failing off, the click gets no box. The hotkey check below shows that the failed handlers
  // no longer count as running, because hotkeys are held back while a handler runs.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(answers.Requests().size(), 3u);
  // Hotkeys act again: no handler is left counted as running.
  const int hotkey = RegisterGlobalHotKey(window_, C("标签1"), kModCtrl, 'K');
  int fed = 0;
  RegisterHandler("测试窗口", "标签1", Event::Feedback, [&](const EventArgs&) { ++fed; });
  ASSERT_NE(hotkey, 0);
  InputKey(window_, 'K', kModCtrl);
  EXPECT_EQ(fed, 1);
}

// The TextChanged handler runs inside the SetText call, so its exception leaves through the click
// handler, and "after" is never reached. Only one box appears for both handlers.
TEST_F(UiModel, RunningOutOfMemoryStopsTheOutermostHandlerWhereItWas) {
  Open();
  // A handler raised from inside another (a text written from code) hands
  // the failure on: the outer handler stops there, and the box comes once.
  std::vector<std::string> steps;
  RegisterHandler("测试窗口", "编辑框1", Event::TextChanged, [&](const EventArgs&) {
    steps.push_back("text");
    throw std::bad_alloc();
  });
  RegisterHandler("测试窗口", "按钮1", Event::Clicked, [&](const EventArgs&) {
    steps.push_back("before");
    SetText(C("编辑框1"), "新");
    steps.push_back("after");
  });
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  InputClick(C("按钮1"));
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "text"}));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, "内存不足，操作没有完成。");
}

// Sending the caption hit code with the non-client press starts a drag that follows the cursor.
// The window at (100, 80) moves as the cursor goes from (300, 200) to (350, 180), a change of +50
// and -20, ending at (150, 60). Moves after the drag ends are ignored.
TEST_F(UiModel, WindowAndChildControlFollowTheMouseAfterNcLButtonDown) {
  Open();
  RegisterHandler("测试窗口", "", Event::LeftMousePressed,
                  [](const EventArgs& a) { SendControlMessage(a.window, kWmNcLButtonDown, kHtCaption, 0); });
  RegisterHandler("测试窗口", "面板", Event::LeftMousePressed,
                  [](const EventArgs& a) { SendControlMessage(a.control, kWmNcLButtonDown, kHtCaption, 0); });
  SetTestCursorPosition(300, 200);
  InputMouse(window_, Event::LeftMousePressed, 200, 120);
  ASSERT_TRUE(IsDragging());
  InputDragMove(350, 180);
  EXPECT_EQ(Left(window_), 150);
  EXPECT_EQ(Top(window_), 60);
  InputDragEnd();
  InputDragMove(0, 0);
  EXPECT_EQ(Left(window_), 150);

  SetTestCursorPosition(500, 500);
  // The panel at (10, 150) moves with the cursor from (500, 500) to (480, 520), a change of -20
  // and +20, ending at (-10, 170). Its child keeps its own position relative to the panel.
  InputMouse(C("面板"), Event::LeftMousePressed, 3, 3);
  InputDragMove(480, 520);
  InputDragEnd();
  EXPECT_EQ(Left(C("面板")), -10);
  EXPECT_EQ(Top(C("面板")), 170);
  EXPECT_EQ(Left(C("面板内")), 5);  // children move with their parent
  // A message number with no handling returns 0 and moves nothing.
  EXPECT_EQ(SendControlMessage(C("面板"), 16, 0, 0), 0);  // other messages do nothing
  EXPECT_FALSE(IsDragging());
}

// Registering a hotkey returns a distinct nonzero id. The owner may be given as a control or as
// its handle. A combination already taken, or an owner that is not a window, gives 0.
TEST_F(UiModel, HotkeyReachesItsTargetOnlyInTheActiveWindowOnFreshPresses) {
  Open();
  std::vector<int64_t> feedback;
  int keys = 0;
  RegisterHandler("测试窗口", "标签1", Event::Feedback, [&](const EventArgs& a) {
    feedback.push_back(a.value1);
    EXPECT_EQ(a.value2, 0);
  });
  RegisterHandler("测试窗口", "编辑框1", Event::KeyPressed, [&](const EventArgs&) { ++keys; });
  FocusControl(C("编辑框1"));
  const int save = RegisterGlobalHotKey(GetWindowHandle(window_), GetWindowHandle(C("标签1")), kModCtrl, 'S');
  const int file = RegisterGlobalHotKey(window_, C("标签1"), kModAlt, 'F');
  ASSERT_GT(save, 0);
  ASSERT_GT(file, 0);
  EXPECT_NE(save, file);
  EXPECT_EQ(RegisterGlobalHotKey(window_, C("标签1"), kModCtrl, 'S'), 0);  // taken
  EXPECT_EQ(RegisterGlobalHotKey(C("编辑框1"), C("标签1"), kModCtrl, 'Q'), 0);  // not a window

  // InputKey returns true when a hotkey takes the key, so the edit box never sees it. Only the
  // fresh press in the active window raises Feedback, carrying the id in value1. Auto-repeats and
  // presses while inactive are still taken, but raise nothing. The plain S and Ctrl+Shift+S reach
  // the edit box, which is why keys is 2.
  EXPECT_TRUE(InputKey(window_, 'S', kModCtrl));
  EXPECT_TRUE(InputKey(window_, 'S', kModCtrl, /*autoRepeat=*/true));
  EXPECT_TRUE(InputKey(window_, 'F', kModAlt));
  EXPECT_FALSE(InputKey(window_, 'S'));                    // without Ctrl: an ordinary key
  EXPECT_FALSE(InputKey(window_, 'S', kModCtrl | kModShift));
  InputWindowActivated(window_, false);                    // another program is active
  EXPECT_TRUE(InputKey(window_, 'S', kModCtrl));
  EXPECT_EQ(feedback, (std::vector<int64_t>{save, file}));
  EXPECT_EQ(keys, 2);
}

// A hotkey pressed while a message box is up, or during a pause inside a handler, raises no
// Feedback and is not held back for later. Once nothing is running, the next press raises
// Feedback.
TEST_F(UiModel, HotkeysWaitWhileADialogOrAWaitRuns) {
  Open();
  int feedback = 0;
  RegisterHandler("测试窗口", "标签1", Event::Feedback, [&](const EventArgs&) { ++feedback; });
  RegisterGlobalHotKey(window_, C("标签1"), kModCtrl, 'O');
  SetDialogResponder([&](const DialogRequest&) {
    InputKey(window_, 'O', kModCtrl);  // pressed while the message box is up
    return DialogAnswer{};
  });
  ShowMessageBox("等一下");
  RegisterHandler("测试窗口", "按钮1", Event::Clicked, [&](const EventArgs&) {
    PostToWindowThread([&] { InputKey(window_, 'O', kModCtrl); });  // arrives during the pause
    PauseProcessingEvents(300);
  });
  InputClick(C("按钮1"));
  EXPECT_EQ(feedback, 0);
  InputKey(window_, 'O', kModCtrl);
  EXPECT_EQ(feedback, 1);
}

// Handlers registered under the form's name serve every window loaded from it. Created comes
// during the load, with the controls already there. FirstActivated comes when pending events run,
// and only once per window even after reactivation. Each load gives a new window.
TEST_F(UiModel, CreatedThenFirstActivatedOnceAndHandlersServeEveryLoad) {
  std::vector<std::string> events;
  for (Event e : {Event::Created, Event::FirstActivated, Event::Closing}) {
    RegisterHandler("测试窗口", "测试窗口", e, [&](const EventArgs& a) {
      events.push_back(std::string(EventName(a.event)));
      if (a.event == Event::Created) {
        EXPECT_TRUE(FindControl(a.window, "编辑框1"));
      }
    });
  }
  const Control first = LoadFormWindow("测试窗口");
  EXPECT_EQ(events, (std::vector<std::string>{"Created"}));
  ProcessPendingEvents();
  EXPECT_EQ(ActiveWindow(), first);
  InputWindowActivated(first, false);
  InputWindowActivated(first, true);
  CloseFormWindow(first);
  const Control second = LoadFormWindow("测试窗口");
  ProcessPendingEvents();
  EXPECT_NE(first, second);
  EXPECT_EQ(events, (std::vector<std::string>{"Created", "FirstActivated", "Closing", "Created", "FirstActivated"}));
}

// The edit box's starting text in the form raises no TextChanged during loading, so the log holds
// only Created. Writes made afterward do raise it.
TEST_F(UiModel, TheFormsOwnTextsRaiseNothingBeforeCreated) {
  // A handler of an edit box's text may read any control of the window.
  Record({"测试窗口", "编辑框1"}, {Event::Created, Event::TextChanged});
  Open();
  EXPECT_EQ(log_, (std::vector<std::string>{"测试窗口:Created"}));
  SetText(C("编辑框1"), "改");
  EXPECT_EQ(log_.back(), "编辑框1:TextChanged");
}

// Loading the form again activates the new window. ActivateWindow brings the first one back, and
// ignores a control that is not a window.
TEST_F(UiModel, ActivateWindowBringsAnOpenWindowBack) {
  const Control first = Open();
  const Control other = LoadFormWindow("测试窗口");
  ProcessPendingEvents();
  EXPECT_EQ(ActiveWindow(), other);
  ActivateWindow(first);
  EXPECT_EQ(ActiveWindow(), first);
  ActivateWindow(C("编辑框1"));  // not a window: nothing changes
  EXPECT_EQ(ActiveWindow(), first);
  CloseFormWindow(other);
}

// Once the window is closed, the lookup through it and the write go nowhere. The call returns
// normally, and no window is left open.
TEST_F(UiModel, HandlerClosingItsOwnWindowIsSafe) {
  Open();
  RegisterHandler("测试窗口", "按钮1", Event::Clicked, [](const EventArgs& a) {
    CloseFormWindow(a.window);
    SetText(FindControl(a.window, "编辑框1"), "gone");  // the window is gone: nothing happens
  });
  InputClick(C("按钮1"));
  EXPECT_TRUE(OpenWindows().empty());
}

// The posted calls run in order once the loop starts, so the click handler registered afterward is
// in place when they run. The loop returns 0 when the second window closes and runs the exit hooks
// once. Calling RunExitHooks again does not repeat them.
TEST_F(UiModel, MessageLoopEndsWithTheLastWindowAndRunsExitHooksOnce) {
  int hookRuns = 0;
  RegisterExitHook([&] { ++hookRuns; });
  Open();
  const Control second = LoadFormWindow("测试窗口");
  PostToWindowThread([&] { CloseFormWindow(window_); });
  PostToWindowThread([&] { InputClick(FindControl(second, "按钮1")); });
  RegisterHandler("测试窗口", "按钮1", Event::Clicked, [](const EventArgs& a) { CloseFormWindow(a.window); });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(hookRuns, 1);
  RunExitHooks();
  EXPECT_EQ(hookRuns, 1);
}

// The program's answer to SIGTERM: every window closed through its Closing,
// but only once no handler runs, so that a handler waiting in a pause ends
// its work first; a window opened meanwhile is closed too.
TEST_F(UiModel, AnEndRequestClosesEveryWindowOnceNoHandlerRuns) {
  std::vector<std::string> log;
  RegisterHandler("测试窗口", "", Event::Closing, [&](const EventArgs&) { log.push_back("closing"); });
  int hookRuns = 0;
  RegisterExitHook([&] { ++hookRuns; });
  Open();
  RegisterHandler("测试窗口", "按钮1", Event::Clicked, [&](const EventArgs& a) {
    // The end request is taken during the pause, but windows close only after the handler returns.
    // The window loaded inside the handler is closed too, which is why "closing" appears twice
    // after "handler done".
    RequestProgramEnd();
    PauseProcessingEvents(300);  // the request is taken here ...
    EXPECT_TRUE(ProgramEndRequested());
    EXPECT_TRUE(IsOpen(a.window));  // ... and the window stays while the handler works
    SetText(FindControl(a.window, "编辑框1"), "done");
    log.push_back("handler done");
    LoadFormWindow("测试窗口");
  });
  PostToWindowThread([&] { InputClick(C("按钮1")); });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"handler done", "closing", "closing"}));
  EXPECT_TRUE(OpenWindows().empty());
  EXPECT_EQ(hookRuns, 1);
}

// In the model toolkit, an idle loop with windows still open throws std::logic_error instead of
// waiting forever.
TEST_F(UiModel, MessageLoopWithNothingToDoInATestFailsInsteadOfHanging) {
  Open();  // no window will ever close
  EXPECT_THROW(RunMessageLoop(), std::logic_error);
}

// InvokeOnWindowThread blocks the worker until the call has run on the window thread, and returns
// its result: the combo's two items. The worker's calls are served inside the click handler, while
// ProcessEventsUntil keeps handling events until done is set or 10000 ms pass.
TEST_F(UiModel, WorkerCallsAreServedOnTheWindowThreadAlsoDuringAWait) {
  Open();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_FALSE(OnWindowThread());
    const int items = InvokeOnWindowThread([&] { return ComboItemCount(C("组合框1")); });
    InvokeOnWindowThread([&] { SetText(C("编辑框1"), "worker " + std::to_string(items)); });
    PostToWindowThread([&] { done = true; });
  });
  // The window thread waits inside a handler, still handling events.
  RegisterHandler("测试窗口", "按钮1", Event::Clicked,
                  [&](const EventArgs&) { EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }, 10000)); });
  InputClick(C("按钮1"));
  worker.join();
  EXPECT_EQ(Text(C("编辑框1")), "worker 2");
}

TEST_F(UiModel, WorkerCallsAreServedWhileAModalDialogIsUp) {
  Open();
  std::atomic<bool> served{false};
  std::thread worker;
  // The responder spins events the way a modal dialog would, so the worker it starts gets its call
  // served before the answer is returned.
  SetDialogResponder([&](const DialogRequest&) {
    // A modal dialog keeps handling the window thread's events until closed.
    worker = std::thread([&] { InvokeOnWindowThread([&] { served = true; }); });
    EXPECT_TRUE(ProcessEventsUntil([&] { return served.load(); }, 10000));
    DialogAnswer a;
    a.button = kAnswerYes;
    return a;
  });
  EXPECT_EQ(ShowMessageBox("继续？", kMessageYesNo), kAnswerYes);
  worker.join();
  // Removes the custom responder, so later dialogs in this process do not reach it.
  SetDialogResponder(nullptr);
  EXPECT_TRUE(served);
}

TEST_F(UiModel, MessageBoxesAndDialogsGoToTheResponder) {
  Open();
  ScriptedResponder answers;
  // The answers are used in order: Yes and OK by the two boxes, the file by the first save dialog,
  // Cancel by the second, and the folder by the browse.
  answers.Button(kAnswerYes).Button(kAnswerOk).File("/tmp/out/名单").Cancel().Folder("/data/输出");
  EXPECT_EQ(ShowMessageBox("是否保存当前设计？", kMessageYesNo), kAnswerYes);
  EXPECT_EQ(ShowMessageBox("请导入表格！", kMessageIconError, "错误"), kAnswerOk);
  WriteControlProperty(C("对话框1"), prop::kDialogFileName, "old.xls");
  EXPECT_TRUE(ShowCommonDialog(C("对话框1")));
  // The chosen name lacks the control's extension, so ".xls" is added. The request above carried
  // the old name and the filter from the form.
  EXPECT_EQ(ReadControlProperty(C("对话框1"), prop::kDialogFileName).AsText(), "/tmp/out/名单.xls");
  EXPECT_FALSE(ShowCommonDialog(C("对话框1")));  // cancelled: the name stays
  EXPECT_EQ(ReadControlProperty(C("对话框1"), prop::kDialogFileName).AsText(), "/tmp/out/名单.xls");
  EXPECT_EQ(BrowseForFolder("选择要保存的目录"), "/data/输出");

  // Requests records every dialog asked for, including the cancelled one at index 3. A box given
  // no title gets the default title checked at index 0. The error icon flag equals 16.
  const auto& q = answers.Requests();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0].title, "信息：");
  EXPECT_EQ(q[0].flags, kMessageYesNo);
  EXPECT_EQ(q[1].text, "请导入表格！");
  EXPECT_EQ(q[1].title, "错误");
  EXPECT_EQ(q[1].flags, 16);
  EXPECT_EQ(q[2].type, DialogType::SaveFile);
  EXPECT_EQ(q[2].filter, "*.xls|*.xls");
  EXPECT_EQ(q[2].fileName, "old.xls");
  EXPECT_EQ(q[4].title, "选择要保存的目录");
  EXPECT_EQ(kAnswerYes, 5);
}

// Switching the dialog control to the font kind makes the answer fill its font name, size, bold
// flag and colour. The request starts from the font the control already holds.
TEST_F(UiModel, FontAndColourDialogsWriteTheirChoiceIntoTheDialogControl) {
  Open();
  ScriptedResponder answers;
  answers.FontChoice(CanvasFont{"黑体", 20, true, 0}, 0x0000FF);
  WriteControlProperty(C("对话框1"), prop::kDialogKind, kFontDialog);
  ASSERT_TRUE(ShowCommonDialog(C("对话框1")));
  EXPECT_EQ(ReadControlProperty(C("对话框1"), prop::kDialogFontName).AsText(), "黑体");
  EXPECT_EQ(ReadControlProperty(C("对话框1"), prop::kDialogFontSize).AsInt(), 20);
  EXPECT_EQ(ReadControlProperty(C("对话框1"), prop::kDialogBold).AsInt(), 1);
  EXPECT_EQ(ReadControlProperty(C("对话框1"), prop::kDialogColour).AsInt(), 0x0000FF);
  EXPECT_EQ(answers.Requests()[0].font.name, "微软雅黑");  // the dialog starts from the control's font
  answers.ColourChoice(0x123456);
  // A queued answer of the wrong kind is not taken for the dialog, which throws UnansweredDialog.
  EXPECT_THROW(ShowCommonDialog(C("对话框1")), UnansweredDialog);  // a colour answer for a font dialog
}

// With no responder at all, or with a scripted responder whose queue is empty, a dialog throws
// UnansweredDialog.
TEST_F(UiModel, DialogWithNobodyToAnswerFailsLoudly) {
  Open();
  EXPECT_THROW(ShowMessageBox("没人回答"), UnansweredDialog);
  ScriptedResponder answers;
  EXPECT_THROW(BrowseForFolder("x"), UnansweredDialog);  // nothing queued
}

TEST_F(UiModel, PopupMenuRaisesSelectedForAnEnabledChoice) {
  Open();
  ScriptedResponder answers;
  Record({"新建", "保存"}, {Event::Selected});
  answers.MenuChoice("新建").MenuChoice("保存").MenuChoice("");
  // Each of the three popups takes one queued choice. Only the enabled item raises Selected.
  // Choosing the disabled item, or the empty choice, raises nothing.
  for (int i = 0; i < 3; ++i) PopupMenu(window_, C("文件"), 147, 110);
  EXPECT_EQ(log_, (std::vector<std::string>{"新建:Selected"}));
  const DialogRequest& q = answers.Requests()[0];
  // The request lists the menu's child items with their enabled flags and the position given.
  EXPECT_EQ(q.menuItems, (std::vector<std::string>{"新建", "保存"}));
  EXPECT_EQ(q.menuItemEnabled, (std::vector<bool>{true, false}));
  EXPECT_EQ(q.x, 147);
  EXPECT_EQ(MenuShortcutText(C("新建")), "Ctrl+N");
  // A menu item's index 2 is its disabled flag.
  WriteControlProperty(C("保存"), prop::kMenuItemDisabled, 0);
  EXPECT_TRUE(Enabled(C("保存")));
  SetEnabled(C("新建"), false);
  EXPECT_EQ(ReadControlProperty(C("新建"), prop::kMenuItemDisabled).AsInt(), 1);
}

// Adding returns the new item's index, here 2. Deleting an item below the current one shifts the
// current index down from 2 to 1. Deleting the current item, or writing an index that has no item,
// leaves -1. A cleared combo reads "" for any item.
TEST_F(UiModel, ComboItemsAndCurrentItem) {
  Open();
  const Control combo = C("组合框1");
  EXPECT_EQ(ComboAddItem(combo, "丙"), 2);
  WriteControlProperty(combo, prop::kComboCurrent, 2);
  ComboDeleteItem(combo, 0);
  EXPECT_EQ(ReadControlProperty(combo, prop::kComboCurrent).AsInt(), 1);  // follows its item
  EXPECT_EQ(Text(combo), "丙");
  ComboDeleteItem(combo, 1);
  EXPECT_EQ(ReadControlProperty(combo, prop::kComboCurrent).AsInt(), -1);
  WriteControlProperty(combo, prop::kComboCurrent, 5);  // no such item
  EXPECT_EQ(ReadControlProperty(combo, prop::kComboCurrent).AsInt(), -1);
  ComboClear(combo);
  EXPECT_EQ(ComboItemCount(combo), 0);
  EXPECT_EQ(ComboItemText(combo, 0), "");
}

// Inserting returns the new column or item index. Item text written outside the existing rows or
// columns is dropped. Clearing removes columns as well as items.
TEST_F(UiModel, ReportListColumnsAndItems) {
  Open();
  const Control list = C("列表1");
  EXPECT_EQ(ListViewInsertColumn(list, "姓名", 80), 0);
  EXPECT_EQ(ListViewInsertColumn(list, "二维码1", 80), 1);
  EXPECT_EQ(ListViewInsertItem(list), 0);
  ListViewSetItemText(list, 0, 1, "https://a");
  ListViewSetItemText(list, 0, 5, "ignored");
  ListViewSetItemText(list, 3, 0, "ignored");
  EXPECT_EQ(ListViewGetItemText(list, 0, 0), "");
  EXPECT_EQ(ListViewGetItemText(list, 0, 1), "https://a");
  EXPECT_EQ(ListViewColumnCount(list), 2);
  EXPECT_EQ(ListViewColumnTitle(list, 1), "二维码1");
  EXPECT_EQ(ListViewItemCount(list), 1);
  ListViewClear(list);
  EXPECT_EQ(ListViewColumnCount(list), 0);
  EXPECT_EQ(ListViewItemCount(list), 0);
}

// The board's size properties and its canvas size are one value, whichever side changes it, and
// widths are clamped to kMaxPictureSide. Pen, brush and font properties are written into the
// canvas: DrawRect outlines in the pen colour and fills with the brush. After the window closes,
// BoardCanvas still returns a canvas to draw on.
TEST_F(UiModel, BoardPropertiesAreItsCanvas) {
  Open();
  const Control board = C("画板1");
  Canvas& canvas = BoardCanvas(board);
  EXPECT_EQ(canvas.Width(), 60);
  EXPECT_EQ(canvas.Height(), 40);
  canvas.Resize(30, 20);  // drawn from handler code: the properties follow
  EXPECT_EQ(Width(board), 30);
  SetHeight(board, 25);
  EXPECT_EQ(canvas.Width(), 30);
  EXPECT_EQ(canvas.Height(), 25);
  SetWidth(board, 99999);  // bounded like every size
  EXPECT_EQ(Width(board), kMaxPictureSide);
  SetWidth(board, 30);
  WriteControlProperty(board, prop::kBoardPenColour, 0x0000FF);
  WriteControlProperty(board, prop::kBoardBrushColour, 0x00FF00);
  WriteControlProperty(board, prop::kBoardFont, CanvasFont{"宋体", 14, true, 900});
  EXPECT_EQ(canvas.PenColour(), 0x0000FFu);
  EXPECT_EQ(ReadControlProperty(board, prop::kBoardBrushColour).AsInt(), 0x00FF00);
  EXPECT_EQ(canvas.Font().escapement, 900);
  canvas.DrawRect(2, 2, 10, 10);
  EXPECT_EQ(canvas.PixelAt(2, 2), 0x0000FFu);  // the outline in the pen colour
  EXPECT_EQ(canvas.PixelAt(5, 5), 0x00FF00u);  // the fill in the brush colour
  CloseFormWindow(window_);
  BoardCanvas(board).DrawLine(0, 0, 5, 5);  // a closed board: nowhere, no crash
}

TEST_F(UiModel, ABoardPictureReadsBackItsBytesAndShowsTheLastPictureWritten) {
  Open();
  const Control board = C("画板1");
  // Argb 0xFFFF0000 is opaque red. On the canvas, red reads as 0x0000FF, in the blue-green-red
  // packing used by RgbColour.
  const auto png = [](Argb colour) { return EncodePicture(Picture(3, 2, colour), ImageFileType::kPng); };
  const std::vector<uint8_t> red = png(0xFFFF0000u), blue = png(0xFF0000FFu);
  // True only when every pixel has the given colour and the canvas is 3 by 2, the size of the
  // encoded pictures.
  const auto shows = [&](Colour colour) {
    const Canvas& c = BoardCanvas(board);
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        if (c.PixelAt(x, y) != colour) return false;
      }
    }
    return c.Width() == 3 && c.Height() == 2;
  };
  WriteControlProperty(board, prop::kBoardPicture, red);
  // Sizes the board to the picture, so shows can compare every pixel.
  SetWidth(board, 3);
  SetHeight(board, 2);
  EXPECT_EQ(PictureBytes(board, prop::kBoardPicture), red);
  EXPECT_TRUE(shows(0x0000FF));
  // The same bytes again clear what was drawn.
  BoardCanvas(board).SetPenColour(0x00FF00);
  BoardCanvas(board).DrawLine(0, 0, 3, 0);
  // Writing the same bytes again redraws the picture over the green line.
  WriteControlProperty(board, prop::kBoardPicture, red);
  EXPECT_TRUE(shows(0x0000FF));
  // Another picture set on the canvas itself, then the old bytes written
  // again: the board shows the bytes written.
  BoardCanvas(board).SetBackgroundPicture(Picture(3, 2, 0xFF00FF00u));
  BoardCanvas(board).Clear();
  EXPECT_TRUE(shows(0x00FF00));
  WriteControlProperty(board, prop::kBoardPicture, red);
  EXPECT_TRUE(shows(0x0000FF));
  WriteControlProperty(board, prop::kBoardPicture, blue);
  EXPECT_EQ(PictureBytes(board, prop::kBoardPicture), blue);
  EXPECT_TRUE(shows(0xFF0000));
  // Empty bytes clear both the stored bytes and the canvas background.
  WriteControlProperty(board, prop::kBoardPicture, std::vector<uint8_t>{});
  EXPECT_TRUE(PictureBytes(board, prop::kBoardPicture).empty());
  EXPECT_TRUE(BoardCanvas(board).BackgroundPicture().empty());
}

TEST_F(UiModel, BalloonTipsAndHandles) {
  Open();
  // The tip is stored for the target control and read back through it.
  BalloonAddTip(Control{}, C("面板"), "右键按住移动位置");
  EXPECT_EQ(BalloonTipText(C("面板")), "右键按住移动位置");
  // A control's handle maps back to the control, and a window can be found by form name and its
  // own name. An unknown name gives a control that tests false.
  EXPECT_EQ(ControlFromHandle(GetWindowHandle(C("面板"))), C("面板"));
  EXPECT_EQ(ControlName(C("面板")), "面板");
  EXPECT_EQ(FindControl("测试窗口", "测试窗口"), window_);
  EXPECT_FALSE(FindControl(window_, "没有这个"));
}

// Tests set the cursor position and the screen colour under it. After SetTestScreenUnreadable, the
// colour reads as empty.
TEST_F(UiModel, MousePositionAndScreenColourCanBeSetByTests) {
  SetTestCursorPosition(500, 400);
  SetTestScreenColour(12, 34, 56);
  EXPECT_EQ(GetMouseX(), 500);
  EXPECT_EQ(GetMouseY(), 400);
  EXPECT_EQ(GetScreenColourUnderMouse(), (ScreenColour{12, 34, 56}));
  SetTestScreenUnreadable();
  EXPECT_EQ(GetScreenColourUnderMouse(), std::nullopt);
}

// Nothing was set by this test, so with no display the read gives no value.
TEST_F(UiModel, WithoutADisplayNoScreenColourCanBeRead) {
  // Never black: the caller is told that there is nothing to read.
  EXPECT_EQ(GetScreenColourUnderMouse(), std::nullopt);
}

}  // namespace
}  // namespace tuvexa
