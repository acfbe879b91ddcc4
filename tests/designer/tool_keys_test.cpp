// Keys after the tools change and after the panes' dialogs, through the
// toolkit's model: Enter, F1, F2 and F3 act for the tool on show or do
// nothing, whichever tool had the keys before; and every pane inserts as
// before after each of its colour, font and picture dialogs (confirmed or
// cancelled) and its eyedroppers, showing what it showed before.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "designer/layer_panes.h"
#include "platform/qt/qt_view.h"
#include "platform/ui/dialogs.h"
#include "tests/designer/layer_pane_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

// A tool as the test drives it: where the keys are while it is selected.
struct Tool {
  const char* name;
  const DesignerTool* tool;  // the page tool too
  const char* list;          // the layer list; nullptr for the page tool
  std::array<const char*, 2> keyPlaces;
};

const Tool kTools[] = {
    {"page", &kPageTool, nullptr, {d::kPageCanvas, d::kHotkeyLabel}},
    {"text", LayerToolOf(LayerKind::kText), d::kTextLayerList, {d::kTextInputBox, d::kTextTitleEdit}},
    {"picture", LayerToolOf(LayerKind::kPicture), d::kPictureLayerList, {d::kPictureInputBox, d::kPictureWidthEdit}},
    {"QR", LayerToolOf(LayerKind::kQr), d::kQrLayerList, {d::kQrInputBox, d::kQrContentEdit}},
    {"shape", LayerToolOf(LayerKind::kShape), d::kShapeLayerList, {d::kShapeInputBox, d::kShapeWidthEdit}},
};

const char* KeyName(int key) {
  switch (key) {
    case kKeyEnter:
      return "Enter";
    case kKeyF1:
      return "F1";
    case kKeyF2:
      return "F2";
    default:
      return "F3";
  }
}

class ToolKeys : public test::LayerPaneTest {
 protected:
  void SetUp() override {
    LayerPaneTest::SetUp();
    Start(test::StartFile::kOnePage);
  }

  // No placement running, every tool put away (the page tool selected), the
  // file and the page as at
  // the start, and each pane ready to insert: a title, a text, a QR content
  // and a chosen picture.
  void Reset() const {
    CancelPlacement(window_);
    if (!PageToolSelected(window_)) InputClick(C(d::kPageTool));
    ASSERT_TRUE(PageToolSelected(window_));
    WriteText(OnePageText());
    DrawFrontPageDesign();
    SetText(C(d::kTextInputBox), "样例");
    SetText(C(d::kTextTitleEdit), "新标题");
    SetText(C(d::kQrContentEdit), "示例");
    WriteControlProperty(C(d::kLayerPictureDialog), prop::kDialogFileName, Front());
    Place(d::kShapeInputBox, 20, 20);  // on the page
    FocusControl(C(d::kHotkeyLabel));
  }

  // True when the control is one of the layer tool's own: its input box, the
  // text preview, or a control inside its pane.
  bool OwnedBy(Control c, const DesignerTool& tool) const {
    if (c == C(tool.inputBox)) return true;
    if (tool.kind == LayerKind::kText && c == C(d::kTextPreview)) return true;
    for (Control in = ParentControl(c); in && in != window_; in = ParentControl(in)) {
      if (in == C(tool.pane)) return true;
    }
    return false;
  }

  struct Seen {
    std::vector<std::string> sections;
    std::map<std::string, std::vector<std::string>> lists;
    Picture page;
  };
  Seen Look() const {
    Seen s{test::SectionsOf(Config()), {}, Page()};
    for (const Tool& t : kTools) {
      if (t.list) s.lists[t.name] = Items(t.list);
    }
    return s;
  }

  static int32_t PlacementFlag(LayerKind kind) {
    const ProgramGlobals& g = Globals();
    return kind == LayerKind::kPicture ? g.PicturePlacementActive
           : kind == LayerKind::kQr    ? g.QrPlacementActive
           : kind == LayerKind::kShape ? g.ShapePlacementActive
                                       : 0;
  }
};

// From each tool, with the keys in each of its places, to each tool (the same
// one puts it away): the key acts for the tool then on show, or does nothing.
TEST_F(ToolKeys, AfterAChangeOfToolKeysActOnlyForTheToolOnShow) {
  for (const Tool& from : kTools) {
    for (const char* place : from.keyPlaces) {
      for (const Tool& to : kTools) {
        for (int key : {kKeyEnter, kKeyF1, kKeyF2, kKeyF3}) {
          SCOPED_TRACE(std::string(from.name) + " (keys in " + place + ") to " + to.name + ", " + KeyName(key));
          Reset();
          if (&from != &kTools[0]) InputClick(C(from.tool->button));
          FocusControl(C(place));
          InputClick(C(to.tool->button));
          // The tool on show: the layer tool just selected, or none.
          const DesignerTool* shown =
              to.list && ToolSelected(window_, *to.tool) ? to.tool : nullptr;
          ASSERT_EQ(shown != nullptr, to.list != nullptr && &from != &to);
          for (const Tool& t : kTools) {
            if (t.list && t.tool != shown) EXPECT_FALSE(OwnedBy(FocusedControl(window_), *t.tool)) << t.name;
          }

          const Seen before = Look();
          InputKey(window_, key);
          const Seen after = Look();

          // Enter inserts only where the tool on show holds the keys: the
          // text tool's hidden input box and the shape tool's box take them
          // as the tool is chosen; the picture and QR tools wait for a click
          // into their box.
          const bool inserts = key == kKeyEnter && shown &&
                               (shown->kind == LayerKind::kText || shown->kind == LayerKind::kShape);
          ASSERT_EQ(after.sections.size(), before.sections.size() + (inserts ? 1 : 0));
          if (inserts) {
            EXPECT_EQ(LayerKindOf(after.sections.back()), shown->kind);
            EXPECT_FALSE(test::SamePixels(after.page, before.page));
          } else {
            EXPECT_TRUE(test::SamePixels(after.page, before.page));
          }
          for (const Tool& t : kTools) {
            if (!t.list) continue;
            SCOPED_TRACE(t.name);
            const size_t added = inserts && t.tool == shown ? 1 : 0;
            EXPECT_EQ(after.lists.at(t.name).size(), before.lists.at(t.name).size() + added);
            if (t.tool == shown) continue;
            // Every other tool stays put away.
            EXPECT_FALSE(Visible(C(t.tool->pane)));
            EXPECT_FALSE(Visible(C(t.tool->inputBox)));
            EXPECT_EQ(TimerPeriod(C(t.tool->timer)), 0);
            EXPECT_EQ(PlacementFlag(t.tool->kind), 0);
          }
          if (shown && shown->kind != LayerKind::kText) EXPECT_FALSE(Visible(C(d::kTextPreview)));
          EXPECT_EQ(Visible(C(d::kPlacementCanvas)), PlacementFlag(shown ? shown->kind : LayerKind::kText) == 1);
        }
      }
    }
  }
}

// What a person does in a pane between two inserts.
enum class Act {
  kColourOk,
  kColourCancel,
  kFontOk,
  kFontCancel,
  kPictureOk,
  kPictureCancel,
  kEyedropperPick,     // the button, then a click on the sampler
  kEyedropperOff,      // the button on and off again
  kFocusThenPick,      // the picker takes the focus (Tab), then the sampler
};

const char* ActName(Act a) {
  switch (a) {
    case Act::kColourOk:
      return "colour OK";
    case Act::kColourCancel:
      return "colour cancelled";
    case Act::kFontOk:
      return "font OK";
    case Act::kFontCancel:
      return "font cancelled";
    case Act::kPictureOk:
      return "picture OK";
    case Act::kPictureCancel:
      return "picture cancelled";
    case Act::kEyedropperPick:
      return "eyedropper pick";
    case Act::kEyedropperOff:
      return "eyedropper on and off";
    default:
      return "picker focused, then a pick";
  }
}

// The boxes of a pane that may be on show, and how the pane follows the mouse.
struct PaneLook {
  bool input = false, preview = false;
  int follow = 0;
  bool operator==(const PaneLook&) const = default;
};

TEST_F(ToolKeys, EveryPaneInsertsAfterItsDialogsAndEyedroppers) {
  struct Case {
    LayerKind kind;
    Act act;
    const char* control;  // the picker, the font or picture button
    const char* button;   // the eyedropper button
  } cases[] = {
      {LayerKind::kText, Act::kColourOk, d::kTextColourPicker, nullptr},
      {LayerKind::kText, Act::kColourCancel, d::kTextColourPicker, nullptr},
      {LayerKind::kText, Act::kFontOk, d::kTextFontButton, nullptr},
      {LayerKind::kText, Act::kFontCancel, d::kTextFontButton, nullptr},
      {LayerKind::kText, Act::kEyedropperPick, d::kTextColourPicker, d::kTextEyedropper},
      {LayerKind::kText, Act::kEyedropperOff, d::kTextColourPicker, d::kTextEyedropper},
      {LayerKind::kPicture, Act::kPictureOk, d::kChoosePictureButton, nullptr},
      {LayerKind::kPicture, Act::kPictureCancel, d::kChoosePictureButton, nullptr},
      {LayerKind::kQr, Act::kColourOk, d::kQrForegroundPicker, nullptr},
      {LayerKind::kQr, Act::kColourCancel, d::kQrForegroundPicker, nullptr},
      {LayerKind::kQr, Act::kColourOk, d::kQrBackgroundPicker, nullptr},
      {LayerKind::kQr, Act::kColourCancel, d::kQrBackgroundPicker, nullptr},
      {LayerKind::kQr, Act::kEyedropperPick, d::kQrForegroundPicker, d::kQrForegroundEyedropper},
      {LayerKind::kQr, Act::kEyedropperPick, d::kQrBackgroundPicker, d::kQrBackgroundEyedropper},
      {LayerKind::kQr, Act::kEyedropperOff, d::kQrForegroundPicker, d::kQrForegroundEyedropper},
      {LayerKind::kQr, Act::kFocusThenPick, d::kQrBackgroundPicker, d::kQrBackgroundEyedropper},
      {LayerKind::kShape, Act::kColourOk, d::kShapeColourPicker1, nullptr},
      {LayerKind::kShape, Act::kColourCancel, d::kShapeColourPicker1, nullptr},
      {LayerKind::kShape, Act::kColourOk, d::kShapeColourPicker2, nullptr},
      {LayerKind::kShape, Act::kColourCancel, d::kShapeColourPicker2, nullptr},
      {LayerKind::kShape, Act::kEyedropperPick, d::kShapeColourPicker1, d::kShapeEyedropper1},
      {LayerKind::kShape, Act::kEyedropperPick, d::kShapeColourPicker2, d::kShapeEyedropper2},
      {LayerKind::kShape, Act::kEyedropperOff, d::kShapeColourPicker2, d::kShapeEyedropper2},
      {LayerKind::kShape, Act::kFocusThenPick, d::kShapeColourPicker1, d::kShapeEyedropper1},
  };
  const std::string other = test::WritePicture(files_.file("other.png"), 40, 30, 0x0000FF);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + ": " + ActName(c.act));
    Reset();
    const DesignerTool& tool = *LayerToolOf(c.kind);
    const bool text = c.kind == LayerKind::kText;
    SetText(C(d::kTextInputBox), "");
    SetText(C(d::kTextTitleEdit), "");
    InputClick(C(tool.button));
    if (c.kind == LayerKind::kShape) InputSelectComboItem(C(d::kShapeKindList), 3);  // the gradient: two colours
    if (c.kind == LayerKind::kPicture || c.kind == LayerKind::kQr) InputClick(C(tool.inputBox));
    PointAtPage(120, 90);
    Tick();

    // A first layer, as a person inserts it.
    auto insert = [&](const char* title, const std::string& typed) {
      if (text) {
        InputText(window_, typed);  // over the page, into the hidden input box
        InputClick(C(d::kTextTitleEdit));
        InputText(window_, title);
      }
      ScriptedResponder answers;  // nothing is asked
      InputKey(window_, kKeyEnter);
      EXPECT_TRUE(answers.Requests().empty());
    };
    const size_t sections = test::SectionsOf(Config()).size();
    insert("t1", "甲");
    ASSERT_EQ(test::SectionsOf(Config()).size(), sections + 1);
    if (text) {
      // The keys go back to the page, as the pointer does.
      FocusControl(C(d::kTextInputBox));
    }
    if (c.kind == LayerKind::kQr) {
      // The insert empties the content: the next one is typed, and the box
      // clicked again.
      InputClick(C(d::kQrContentEdit));
      InputText(window_, "示例二");
      InputClick(C(d::kQrInputBox));
    }
    const Control focus = FocusedControl(window_);
    auto look = [&] {
      return PaneLook{Visible(C(tool.inputBox)), text && Visible(C(d::kTextPreview)),
                      TimerPeriod(C(tool.timer))};
    };
    const PaneLook shown = look();

    {
      ScriptedResponder answers;
      switch (c.act) {
        case Act::kColourOk:
          answers.ColourChoice(0x3366CC);
          InputClick(C(c.control));
          break;
        case Act::kColourCancel:
        case Act::kFontCancel:
        case Act::kPictureCancel:
          answers.Cancel();
          InputClick(C(c.control));
          break;
        case Act::kFontOk:
          answers.FontChoice(CanvasFont{"宋体", 16, false, 0}, 0x3366CC);
          InputClick(C(c.control));
          break;
        case Act::kPictureOk:
          answers.File(other);
          InputClick(C(c.control));
          break;
        case Act::kEyedropperPick:
        case Act::kFocusThenPick:
          if (c.act == Act::kFocusThenPick) {
            FocusControl(C(c.control));
          } else {
            InputClick(C(c.button));
          }
          ASSERT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 100);
          SetTestScreenColour(200, 30, 60);
          PointAtPage(150, 110);
          Tick();
          InputClick(C(d::kEyedropperSampler));
          EXPECT_EQ(ReadControlProperty(C(c.control), prop::kPickerColour).AsInt(),
                    static_cast<int64_t>(RgbColour(200, 30, 60)));
          break;
        case Act::kEyedropperOff:
          InputClick(C(c.button));
          ASSERT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 100);
          InputClick(C(c.button));
          break;
      }
      EXPECT_EQ(answers.Pending(), 0u);
    }
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_FALSE(Visible(C(d::kEyedropperSampler)));
    EXPECT_EQ(look(), shown);
    EXPECT_EQ(FocusedControl(window_), focus);

    // The next layer goes in as the first did, with what is typed now.
    PointAtPage(300, 200);
    Tick();
    insert("t2", "乙");
    const std::vector<std::string> now = test::SectionsOf(Config());
    ASSERT_EQ(now.size(), sections + 2);
    EXPECT_EQ(LayerKindOf(now.back()), c.kind);
    if (text) EXPECT_EQ(Value("t2", "文字内容"), "甲乙");
  }
}

// The same through the Qt view, offscreen, with real clicks and keys: Return
// with the pointer on the tool bar after the shape and then the QR tool
// writes nothing; a text typed after the colour dialog, OK or cancelled, goes
// in with the next Return.
TEST(ToolKeysOnScreen, ReturnActsForTheToolOnShowAndAfterTheColourDialog) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  InputWindowActivated(window, true);
  auto C = [&](const char* name) { return FindControl(window, name); };
  QWidget* const windowWidget = PeerWidget(window);
  auto click = [&](const char* name, QPoint at = QPoint(8, 8)) {
    QTest::mouseClick(PeerWidget(C(name)), Qt::LeftButton, Qt::NoModifier, at);
    ProcessPendingEvents();
  };
  auto keys = [&](const char* text) {
    QTest::keyClicks(windowWidget, text);
    ProcessPendingEvents();
  };
  auto enter = [&] {
    QTest::keyClick(windowWidget, Qt::Key_Return);
    ProcessPendingEvents();
  };
  const std::string config = GetRunDirectory() + "/config.ini";

  click(d::kShapeTool);
  click(d::kQrTool);
  enter();
  click(d::kShapeTool);
  click(d::kPictureTool);
  QTest::keyClick(windowWidget, Qt::Key_F2);
  ProcessPendingEvents();
  EXPECT_FALSE(FileExists(config));
  EXPECT_FALSE(Visible(C(d::kPlacementCanvas)));
  EXPECT_TRUE(Enabled(C(d::kTextTool)));

  click(d::kTextTool);
  keys("Hello");
  click(d::kTextTitleEdit, QPoint(4, 4));
  keys("t1");
  enter();
  ASSERT_EQ(ReadIniValue(config, "t1", "文字内容"), "Hello");
  for (bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed ? "OK" : "cancelled");
    {
      ScriptedResponder answers;
      if (confirmed) {
        answers.ColourChoice(0x3366CC);
      } else {
        answers.Cancel();
      }
      click(d::kTextColourPicker);
      EXPECT_EQ(answers.Pending(), 0u);
    }
    EXPECT_FALSE(PeerWidget(C(d::kTextInputBox))->isVisible());
    EXPECT_TRUE(PeerWidget(C(d::kTextPreview))->isVisible());
    keys("X");
    click(d::kTextTitleEdit, QPoint(4, 4));
    const std::string title = confirmed ? "t2" : "t3";
    keys(title.c_str());
    enter();
    EXPECT_EQ(ReadIniValue(config, title, "文字内容"), confirmed ? "HelloX" : "HelloXX");
  }
  EXPECT_EQ(ReadIniValue(config, "t2", "文字字体颜色"), ToText(int64_t{0x3366CC}));
}

}  // namespace
}  // namespace tuvexa
