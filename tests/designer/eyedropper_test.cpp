// The eyedropper and the focus look of the panes' edit boxes, through the
// toolkit's model with the test cursor, the test screen colour and the test
// clock: the buttons and their siblings, the sampler following the pointer,
// a click on it putting the colour into the picker of the pane on show, the
// pickers that start and stop it, and a screen that cannot be read.

#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "app/picture_buttons.h"
#include "designer/qr_layers.h"
#include "designer/shape_layers.h"
#include "designer/text_layers.h"
#include "platform/qt/qt_view.h"
#include "tests/designer/layer_pane_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

constexpr const char* kButtons[] = {d::kShapeEyedropper1, d::kShapeEyedropper2, d::kQrForegroundEyedropper,
                                    d::kQrBackgroundEyedropper, d::kTextEyedropper};
constexpr const char* kPickers[] = {d::kShapeColourPicker1, d::kShapeColourPicker2, d::kQrForegroundPicker,
                                    d::kQrBackgroundPicker, d::kTextColourPicker};

// What each button serves.
struct Dropper {
  const char* button;
  const char* picker;
  LayerKind kind;
  const char* sibling;
  const char* timer;
  const char* box;
};
constexpr Dropper kDroppers[] = {
    {d::kShapeEyedropper1, d::kShapeColourPicker1, LayerKind::kShape, d::kShapeEyedropper2, d::kShapeFollowTimer,
     d::kShapeInputBox},
    {d::kShapeEyedropper2, d::kShapeColourPicker2, LayerKind::kShape, d::kShapeEyedropper1, d::kShapeFollowTimer,
     d::kShapeInputBox},
    {d::kQrForegroundEyedropper, d::kQrForegroundPicker, LayerKind::kQr, d::kQrBackgroundEyedropper,
     d::kQrFollowTimer, d::kQrInputBox},
    {d::kQrBackgroundEyedropper, d::kQrBackgroundPicker, LayerKind::kQr, d::kQrForegroundEyedropper,
     d::kQrFollowTimer, d::kQrInputBox},
    {d::kTextEyedropper, d::kTextColourPicker, LayerKind::kText, nullptr, d::kTextFollowTimer, d::kTextInputBox},
};

class Eyedropper : public test::LayerPaneTest {
 protected:
  void SetUp() override {
    LayerPaneTest::SetUp();
    Start(test::StartFile::kOnePage);
  }
  bool Active(const char* button) const {
    return ShowsPicture(C(button), prop::kButtonNormal, d::kEyedropperActiveImage);
  }
  bool Idle(const char* button) const {
    return ShowsPicture(C(button), prop::kButtonNormal, d::kEyedropperIdleImage);
  }
  void SetActive(const char* button) const {
    SetButtonPicture(C(button), prop::kButtonNormal, d::kEyedropperActiveImage);
  }
  // The kind's pane on show; for shapes the gradient, whose sub-pane holds
  // the second colour and its button.
  void ShowPane(LayerKind kind) const {
    SelectTool(kind);
    if (kind == LayerKind::kShape) InputSelectComboItem(C(d::kShapeKindList), 3);
  }
  int64_t ColourOf(const char* picker) const { return ReadControlProperty(C(picker), prop::kPickerColour).AsInt(); }
  int64_t Swatch() const { return ReadControlProperty(C(d::kEyedropperSwatch), prop::kPictureBoxBackColour).AsInt(); }
  void PickerColours(int64_t colour) const {
    for (const char* picker : kPickers) WriteControlProperty(C(picker), prop::kPickerColour, colour);
  }
  // Counts the ColourChanged of each picker; the panes' own handlers still run.
  void CountColourChanges() {
    const std::map<std::string, void (*)(const EventArgs&)> own = {
        {d::kShapeColourPicker1, RefreshShapePreview},
        {d::kShapeColourPicker2, RefreshShapePreview},
        {d::kQrForegroundPicker, static_cast<void (*)(const EventArgs&)>(RefreshQrPreview)},
        {d::kQrBackgroundPicker, static_cast<void (*)(const EventArgs&)>(RefreshQrPreview)},
        {d::kTextColourPicker, static_cast<void (*)(const EventArgs&)>(ApplyTextColour)}};
    for (const auto& [picker, handler] : own) {
      RegisterHandler(kDesignerWindow, picker, Event::ColourChanged, [this, picker, handler](const EventArgs& e) {
        ++changes_[picker];
        handler(e);
      });
    }
  }
  std::map<std::string, int> changes_;
};

TEST_F(Eyedropper, AButtonSwitchesTheModeOnAndOffAndItsSiblingOff) {
  for (const Dropper& dr : kDroppers) {
    SCOPED_TRACE(dr.button);
    ShowPane(dr.kind);
    if (dr.sibling) SetActive(dr.sibling);
    SetTimerPeriod(C(dr.timer), 100);
    SetVisible(C(dr.box), true);
    InputClick(C(dr.button));
    EXPECT_TRUE(Active(dr.button));
    if (dr.sibling) {
      EXPECT_TRUE(Idle(dr.sibling));
    }
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 100);
    EXPECT_EQ(TimerPeriod(C(dr.timer)), 0);
    EXPECT_FALSE(Visible(C(dr.box)));

    PointAtPage(100, 100);
    Tick();
    ASSERT_TRUE(Visible(C(d::kEyedropperSampler)));
    SetTimerPeriod(C(dr.timer), 0);  // following was off before: it comes back on
    InputClick(C(dr.button));
    EXPECT_TRUE(Idle(dr.button));
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_EQ(TimerPeriod(C(dr.timer)), 100);
    EXPECT_TRUE(Visible(C(dr.box)));
    EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
    EXPECT_FALSE(Visible(C(d::kEyedropperSwatch)));
  }
}

TEST_F(Eyedropper, ASiblingTakesOverAndOtherPanesAreLeftAlone) {
  ShowPane(LayerKind::kShape);
  SetActive(d::kQrForegroundEyedropper);  // a QR button left on
  InputClick(C(d::kShapeEyedropper1));
  InputClick(C(d::kShapeEyedropper2));
  EXPECT_TRUE(Idle(d::kShapeEyedropper1));
  EXPECT_TRUE(Active(d::kShapeEyedropper2));
  EXPECT_TRUE(Active(d::kQrForegroundEyedropper));
  // The next pick writes the second colour.
  PickerColours(0);
  SetTestScreenColour(1, 2, 3);
  PointAtPage(100, 100);
  Tick();
  InputClick(C(d::kEyedropperSampler));
  EXPECT_EQ(ColourOf(d::kShapeColourPicker2), RgbColour(1, 2, 3));
  EXPECT_EQ(ColourOf(d::kShapeColourPicker1), 0);
}

TEST_F(Eyedropper, TheSamplerFollowsThePointerAndShowsTheColourUnderIt) {
  SelectTool(LayerKind::kQr);
  InputClick(C(d::kQrForegroundEyedropper));
  EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));  // from the first tick on
  struct Case {
    int px, py;
    int r, g, b;
  } cases[] = {{300, 200, 12, 34, 56}, {0, 0, 255, 255, 255}, {-50, -31, 0, 0, 0}, {1000, 900, 200, 0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
    PointAtPage(c.px, c.py);
    SetTestScreenColour(c.r, c.g, c.b);
    Tick();
    const Control label = C(d::kEyedropperSampler), swatch = C(d::kEyedropperSwatch);
    // The 48 x 56 label centred 10 pixels right of the pointer; the swatch's
    // corner at its centre, also off the page.
    EXPECT_EQ(Left(label), c.px + 10 - 24);
    EXPECT_EQ(Top(label), c.py - 28);
    EXPECT_EQ(Left(swatch), c.px + 10);
    EXPECT_EQ(Top(swatch), c.py);
    EXPECT_TRUE(Visible(label));
    EXPECT_TRUE(Visible(swatch));
    EXPECT_EQ(Swatch(), RgbColour(c.r, c.g, c.b));
  }
}

TEST_F(Eyedropper, APickGoesToThePickerOfThePaneOnShowAndRunsItsHandlerOnce) {
  CountColourChanges();
  struct Case {
    LayerKind pane;
    const char* on;  // the button switched on, or nullptr: the mode runs with none on
    const char* picker;
    const char* off;  // the button switched off by the pick
  } cases[] = {
      {LayerKind::kShape, d::kShapeEyedropper1, d::kShapeColourPicker1, d::kShapeEyedropper1},
      {LayerKind::kShape, d::kShapeEyedropper2, d::kShapeColourPicker2, d::kShapeEyedropper2},
      {LayerKind::kShape, nullptr, d::kShapeColourPicker2, d::kShapeEyedropper2},
      {LayerKind::kQr, d::kQrForegroundEyedropper, d::kQrForegroundPicker, d::kQrForegroundEyedropper},
      {LayerKind::kQr, d::kQrBackgroundEyedropper, d::kQrBackgroundPicker, d::kQrBackgroundEyedropper},
      {LayerKind::kQr, nullptr, d::kQrBackgroundPicker, d::kQrBackgroundEyedropper},
      {LayerKind::kText, d::kTextEyedropper, d::kTextColourPicker, d::kTextEyedropper},
      {LayerKind::kText, nullptr, d::kTextColourPicker, d::kTextEyedropper},
  };
  const Colour sampled = RgbColour(200, 100, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picker) + (c.on ? " with its button on" : " with no button on"));
    ShowPane(c.pane);
    SetText(C(d::kQrContentEdit), "示例");
    if (c.on) {
      InputClick(C(c.on));
    } else {
      SetTimerPeriod(C(d::kEyedropperTimer), 100);
    }
    PickerColours(0);
    changes_.clear();
    SetTestScreenColour(200, 100, 50);
    PointAtPage(150, 80);
    Tick();
    InputClick(C(d::kEyedropperSampler));

    for (const char* picker : kPickers) {
      EXPECT_EQ(ColourOf(picker), picker == std::string(c.picker) ? sampled : 0) << picker;
    }
    EXPECT_EQ(changes_, (std::map<std::string, int>{{c.picker, 1}}));
    EXPECT_TRUE(Idle(c.off));
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
    EXPECT_FALSE(Visible(C(d::kEyedropperSwatch)));
    // What the pane's handler did with the colour.
    switch (c.pane) {
      case LayerKind::kShape:
        // The gradient runs from the first colour at the top to the second
        // at the bottom.
        EXPECT_EQ(BoardCanvas(C(d::kShapeInputBox)).PixelAt(75, 0),
                  c.picker == std::string(d::kShapeColourPicker1) ? sampled : 0u);
        EXPECT_EQ(BoardCanvas(C(d::kShapeInputBox)).PixelAt(75, 149),
                  c.picker == std::string(d::kShapeColourPicker2) ? sampled : 0u);
        EXPECT_TRUE(Focused(d::kShapeInputBox));
        break;
      case LayerKind::kQr: {
        const Picture preview = LoadPicture(PictureBytes(C(d::kQrPreview), prop::kPictureBoxPicture));
        ASSERT_FALSE(preview.empty());
        // The background colour fills the code's margin, the foreground its modules.
        const Colour corner = ColourFromArgb(preview.at(0, 0));
        EXPECT_EQ(corner, c.picker == std::string(d::kQrBackgroundPicker) ? sampled : 0u);
        EXPECT_TRUE(Focused(d::kQrInputBox));
        break;
      }
      default:
        EXPECT_EQ(ReadControlProperty(C(d::kTextInputBox), prop::kEditTextColour).AsInt(), sampled);
        EXPECT_EQ(ReadControlProperty(C(d::kTextPreview), prop::kLabelTextColour).AsInt(), sampled);
        EXPECT_TRUE(Focused(d::kTextInputBox));
        break;
    }
  }
}

TEST_F(Eyedropper, AfterAPickTheBoxFollowsTheMouseAgain) {
  SelectTool(LayerKind::kQr);
  KeyIn(d::kQrInputBox, kKeyF1);  // following off
  ASSERT_EQ(TimerPeriod(C(d::kQrFollowTimer)), 0);
  InputClick(C(d::kQrBackgroundEyedropper));
  PointAtPage(200, 150);
  Tick();
  InputClick(C(d::kEyedropperSampler));
  EXPECT_EQ(TimerPeriod(C(d::kQrFollowTimer)), 100);
  EXPECT_TRUE(Visible(C(d::kQrInputBox)));
  PointAtPage(220, 160);
  Tick();
  EXPECT_EQ(Left(C(d::kQrInputBox)), 220 + 10 - Width(C(d::kQrInputBox)) / 2);
}

TEST_F(Eyedropper, APickerTakingTheFocusStartsOrStopsIt) {
  struct Case {
    LayerKind pane;
    const char* picker;
    const char* button;
    const char* box;
  } cases[] = {{LayerKind::kShape, d::kShapeColourPicker1, d::kShapeEyedropper1, d::kShapeInputBox},
               {LayerKind::kShape, d::kShapeColourPicker2, d::kShapeEyedropper2, d::kShapeInputBox},
               {LayerKind::kQr, d::kQrForegroundPicker, d::kQrForegroundEyedropper, d::kQrInputBox},
               {LayerKind::kQr, d::kQrBackgroundPicker, d::kQrBackgroundEyedropper, d::kQrInputBox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picker);
    ShowPane(c.pane);
    SetText(C(d::kQrContentEdit), "示例");
    FocusControl(C(d::kHotkeyLabel));
    // The focus alone (the Tab key) starts it.
    FocusControl(C(c.picker));
    EXPECT_TRUE(Active(c.button));
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 100);
    EXPECT_FALSE(Visible(C(c.box)));
    // A click on the sampler then takes the colour into that picker.
    SetTestScreenColour(9, 99, 199);
    PointAtPage(150, 80);
    Tick();
    InputClick(C(d::kEyedropperSampler));
    EXPECT_EQ(ColourOf(c.picker), RgbColour(9, 99, 199));
    EXPECT_TRUE(Idle(c.button));

    // A click opens the colour dialog instead: the eyedropper its focus
    // started ends, and the pane is as before, its box holding the focus.
    for (bool following : {true, false}) {
      SCOPED_TRACE(following ? "following" : "not following");
      FocusControl(C(d::kHotkeyLabel));
      SetTimerPeriod(C(LayerToolOf(c.pane)->timer), following ? 100 : 0);
      SetVisible(C(c.box), true);
      ScriptedResponder answers;
      answers.Cancel();
      InputClick(C(c.picker));
      EXPECT_EQ(answers.Pending(), 0u);
      EXPECT_TRUE(Idle(c.button));
      EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
      EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
      EXPECT_TRUE(Visible(C(c.box)));
      EXPECT_EQ(TimerPeriod(C(LayerToolOf(c.pane)->timer)), following ? 100 : 0);
      EXPECT_TRUE(Focused(c.box));
    }
  }

  // The text colour picker stops a running eyedropper and gives back what the
  // pane showed; when none runs it changes nothing: the preview stays the box
  // on show, the edit box hidden.
  SelectTool(LayerKind::kText);
  for (bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "not running");
    FocusControl(C(d::kTextTitleEdit));
    SetTimerPeriod(C(d::kTextFollowTimer), running ? 100 : 0);
    SetVisible(C(d::kTextInputBox), false);
    if (running) InputClick(C(d::kTextEyedropper));
    ScriptedResponder answers;
    answers.Cancel();
    InputClick(C(d::kTextColourPicker));
    EXPECT_TRUE(Idle(d::kTextEyedropper));
    EXPECT_EQ(TimerPeriod(C(d::kTextFollowTimer)), running ? 100 : 0);
    EXPECT_FALSE(Visible(C(d::kTextInputBox)));
    EXPECT_TRUE(Visible(C(d::kTextPreview)));
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_TRUE(Focused(d::kTextInputBox));
  }
}

TEST_F(Eyedropper, WhatCannotBeReadIsNeitherShownNorPicked) {
  CountColourChanges();
  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrContentEdit), "示例");
  PickerColours(0x123456);
  const Bytes preview = PictureBytes(C(d::kQrPreview), prop::kPictureBoxPicture);
  for (bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "readable, then not" : "never readable");
    InputClick(C(d::kQrForegroundEyedropper));
    PointAtPage(100, 100);
    if (readFirst) {
      SetTestScreenColour(50, 60, 70);
      Tick();
      EXPECT_EQ(Swatch(), RgbColour(50, 60, 70));
    }
    const int64_t swatch = Swatch();
    SetTestScreenUnreadable();
    PointAtPage(140, 120);
    Tick();
    EXPECT_EQ(Swatch(), swatch);  // not black: it keeps its colour
    EXPECT_EQ(Left(C(d::kEyedropperSampler)), 140 + 10 - 24);
    InputClick(C(d::kEyedropperSampler));
    EXPECT_EQ(ColourOf(d::kQrForegroundPicker), 0x123456);
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(PictureBytes(C(d::kQrPreview), prop::kPictureBoxPicture), preview);
    // The click still ends the mode.
    EXPECT_TRUE(Idle(d::kQrForegroundEyedropper));
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
    EXPECT_TRUE(Visible(C(d::kQrInputBox)));
  }
}

TEST_F(Eyedropper, APickWithNoPaneOnShowOnlyPutsTheSamplerAway) {
  CountColourChanges();
  ShowPane(LayerKind::kShape);
  InputClick(C(d::kShapeEyedropper2));
  ASSERT_TRUE(Active(d::kShapeEyedropper2));
  SetActive(d::kQrForegroundEyedropper);
  PointAtPage(100, 100);
  SetTestScreenColour(1, 1, 1);
  Tick();
  // The pane goes while the sampler is up (nothing of the designer does
  // that; the sampler must not stay stuck over the page when it happens).
  SetVisible(C(d::kShapePane), false);
  PickerColours(0);
  const std::vector<int> timers = {TimerPeriod(C(d::kShapeFollowTimer)), TimerPeriod(C(d::kQrFollowTimer))};
  const bool boxShown = Visible(C(d::kShapeInputBox));
  InputClick(C(d::kEyedropperSampler));
  EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
  EXPECT_FALSE(Visible(C(d::kEyedropperSwatch)));
  EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
  for (const char* button : kButtons) EXPECT_TRUE(Idle(button)) << button;
  for (const char* picker : kPickers) EXPECT_EQ(ColourOf(picker), 0) << picker;
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(timers, (std::vector<int>{TimerPeriod(C(d::kShapeFollowTimer)), TimerPeriod(C(d::kQrFollowTimer))}));
  EXPECT_EQ(Visible(C(d::kShapeInputBox)), boxShown);
}

// The 20 edit boxes of the panes: black on white with the focus, white on
// RGB(40, 40, 40) without it; three of them get "0" back when left empty.
TEST_F(Eyedropper, TheFocusLookOfEveryPaneEditBox) {
  struct Case {
    const char* edit;
    bool zero;
  } cases[] = {
      {d::kTextTitleEdit, false},    {d::kTextRotationEdit, true},  {d::kTextWrapWidthEdit, true},
      {d::kTextWrapSizeEdit, true},  {d::kTextXEdit, false},        {d::kTextYEdit, false},
      {d::kPictureWidthEdit, false}, {d::kPictureHeightEdit, false}, {d::kPictureXEdit, false},
      {d::kPictureYEdit, false},     {d::kQrContentEdit, false},    {d::kQrSizeEdit, false},
      {d::kQrXEdit, false},          {d::kQrYEdit, false},          {d::kShapeWidthEdit, false},
      {d::kShapeHeightEdit, false},  {d::kShapeXEdit, false},       {d::kShapeYEdit, false},
      {d::kCornerWidthEdit, false},  {d::kCornerHeightEdit, false},
  };
  auto look = [&](const char* edit) {
    return std::pair(ReadControlProperty(C(edit), prop::kEditTextColour).AsInt(),
                     ReadControlProperty(C(edit), prop::kEditBackColour).AsInt());
  };
  const std::pair<int64_t, int64_t> focused{0x000000, 0xFFFFFF}, unfocused{0xFFFFFF, 0x282828};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    EXPECT_EQ(look(c.edit), unfocused);  // as the window opens
    WriteControlProperty(C(c.edit), prop::kEditTextColour, 0x0000FF);
    FocusControl(C(c.edit));
    EXPECT_EQ(look(c.edit), focused);
    InputEditText(C(c.edit), "");
    FocusControl(C(d::kHotkeyLabel));
    EXPECT_EQ(look(c.edit), unfocused);
    EXPECT_EQ(Text(C(c.edit)), c.zero ? "0" : "");
    // A blank is text: it stays.
    FocusControl(C(c.edit));
    InputEditText(C(c.edit), " ");
    FocusControl(C(d::kHotkeyLabel));
    EXPECT_EQ(Text(C(c.edit)), " ");
  }
  // The text input box and the blank canvas's size edits keep their look.
  for (const char* edit : {d::kTextInputBox, d::kCanvasWidthEdit, d::kCanvasHeightEdit}) {
    SCOPED_TRACE(edit);
    const auto before = look(edit);
    FocusControl(C(edit));
    EXPECT_EQ(look(edit), before);
    FocusControl(C(d::kHotkeyLabel));
    EXPECT_EQ(look(edit), before);
  }
}

// The Qt view, offscreen: what the page shows under the cursor is read back
// from the program's own drawing, with no screen to read; off the program's
// windows nothing can be read, and nothing is made up.
TEST(EyedropperOnScreen, AColourPaintedOnThePageIsReadBackUnderTheCursor) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  auto C = [&](const char* name) { return FindControl(window, name); };
  Canvas& page = BoardCanvas(C(d::kPageCanvas));
  page.SetPenColour(RgbColour(20, 140, 220));
  page.SetBrushColour(RgbColour(20, 140, 220));
  page.DrawRect(100, 100, 200, 160);
  ProcessPendingEvents();

  QWidget* canvas = PeerWidget(C(d::kPageCanvas));
  ASSERT_NE(canvas, nullptr);
  const QPoint on = canvas->mapToGlobal(QPoint(150, 130));
  SetTestCursorPosition(on.x(), on.y());
  EXPECT_EQ(GetScreenColourUnderMouse(), (ScreenColour{20, 140, 220}));
  const QPoint beside = canvas->mapToGlobal(QPoint(250, 130));
  SetTestCursorPosition(beside.x(), beside.y());
  EXPECT_EQ(GetScreenColourUnderMouse(), (ScreenColour{255, 255, 255}));
  // Off every window of the program, and off every screen.
  const QPoint outside = PeerWidget(window)->mapToGlobal(QPoint(-20, -20));
  SetTestCursorPosition(outside.x(), outside.y());
  EXPECT_EQ(GetScreenColourUnderMouse(), std::nullopt);
  SetTestCursorPosition(-100000, -100000);
  EXPECT_EQ(GetScreenColourUnderMouse(), std::nullopt);

  // The eyedropper takes it with a real click on its sampler, which lies
  // under the pointer.
  QTest::mouseClick(PeerWidget(C(d::kQrTool)), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ProcessPendingEvents();
  QTest::mouseClick(PeerWidget(C(d::kQrForegroundEyedropper)), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ProcessPendingEvents();
  ASSERT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 100);
  SetTestCursorPosition(on.x(), on.y());
  AdvanceTestClock(100);
  ProcessPendingEvents();
  EXPECT_EQ(ReadControlProperty(C(d::kEyedropperSwatch), prop::kPictureBoxBackColour).AsInt(),
            static_cast<int64_t>(RgbColour(20, 140, 220)));
  QWidget* sampler = PeerWidget(C(d::kEyedropperSampler));
  ASSERT_NE(sampler, nullptr);
  ASSERT_TRUE(sampler->isVisible());
  QTest::mouseClick(sampler, Qt::LeftButton, Qt::NoModifier, sampler->mapFromGlobal(on));
  ProcessPendingEvents();
  EXPECT_EQ(ReadControlProperty(C(d::kQrForegroundPicker), prop::kPickerColour).AsInt(),
            static_cast<int64_t>(RgbColour(20, 140, 220)));
  EXPECT_FALSE(sampler->isVisible());
}

}  // namespace
}  // namespace tuvexa
