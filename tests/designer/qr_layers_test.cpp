// QR code layers as a person inserts and deletes them in the QR pane; zbar,
// a decoder no one here wrote, reads the codes off the page and the preview.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "designer/designer_tools.h"
#include "designer/qr_layers.h"
#include "platform/image/image.h"
#include "platform/qt/qt_view.h"
#include "template/template_commands.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/qr_decode.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::StartFile;

constexpr Colour kYellow = RgbColour(255, 240, 160);
constexpr Colour kNavy = RgbColour(0, 0, 120);
constexpr Colour kWhite = 0xFFFFFF;

class QrLayers : public test::LayerPaneTest {
 protected:
  void SetTransparent(bool on) const { WriteControlProperty(C(d::kQrTransparentCheck), prop::kCheckTicked, on); }
  Bytes Preview() const { return PictureBytes(C(d::kQrPreview), prop::kPictureBoxPicture); }
  std::vector<std::string> PreviewTexts() const { return test::DecodeQrTexts(LoadPicture(Preview())); }
  // The codes zbar finds in a box of the page.
  std::vector<std::string> PageTexts(int left, int top, int side) const {
    return test::DecodeQrTexts(test::Crop(Page(), left, top, side, side));
  }
};

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

std::string QrSection(int n, const std::string& content, Colour fg, Colour bg, bool transparent,
                      const std::string& size, int x, int y) {
  return "[二维码" + std::to_string(n) + "]\r\n二维码内容=" + content + "\r\n二维码颜色=" + std::to_string(fg) +
         "\r\n二维码背景色=" + std::to_string(bg) + "\r\n二维码背景透明=" + (transparent ? "1" : "0") +
         "\r\n二维码大小=" + size + "\r\n二维码横坐标=" + std::to_string(x) + "\r\n二维码纵坐标=" +
         std::to_string(y) + "\r\n";
}

TEST_F(QrLayers, EnterInsertsTheCodeWhereTheBoxIsOnEveryKindOfPage) {
  const std::string content = "https://example.com/码?n=1";
  for (StartFile start : test::kStartFiles) {
    SCOPED_TRACE(test::StartName(start));
    Start(start);
    SelectTool(LayerKind::kQr);
    // The size is typed as "120.9" but drawn as 120, so the code fills x 30 to 149 and y 40 to
    // 159. That is why (149, 159) is still yellow and (150, 160) is not.
    SetText(C(d::kQrSizeEdit), "120.9");
    SetPicker(d::kQrBackgroundPicker, kYellow);
    SetTransparent(false);
    SetText(C(d::kQrContentEdit), content);
    Place(d::kQrInputBox, 30, 40);
    KeyIn(d::kQrContentEdit, kKeyEnter);  // no box

    EXPECT_EQ(FileText(),
              Expected(start, "插入二维码数量=1", QrSection(1, content, 0, kYellow, false, "120.9", 30, 40)));
    EXPECT_EQ(Globals().QrLayerCount, 1);
    EXPECT_EQ(Items(d::kQrLayerList), std::vector<std::string>{"二维码1"});
    EXPECT_EQ(Current(d::kQrLayerList), 0);
    EXPECT_TRUE(On(d::kQrDeleteButton));
    EXPECT_TRUE(Focused(d::kQrInputBox));
    EXPECT_EQ(Text(C(d::kQrContentEdit)), "");

    // 120 x 120 on a yellow ground at the box; the preview shows the same code.
    EXPECT_EQ(PageTexts(30, 40, 120), std::vector<std::string>{content});
    EXPECT_EQ(PixelOf(30, 40), kYellow);
    EXPECT_EQ(PixelOf(149, 159), kYellow);
    EXPECT_NE(PixelOf(150, 160), kYellow);
    EXPECT_EQ(PreviewTexts(), std::vector<std::string>{content});
    EXPECT_EQ(Width(C(d::kQrPreview)), 120);
    const Picture inserted = Page();
    // The page left by the insert must match, pixel for pixel, a page redrawn from scratch out of
    // the written file.
    EXPECT_TRUE(test::SamePixels(inserted, FreshPage()));
    // Resets the shared count so that the next start file again expects "插入二维码数量=1" and a layer
    // numbered 1.
    Globals().QrLayerCount = 0;
  }
}

// A transparent code on a coloured page: only the dark modules are drawn, and
// a phone still reads it there.
TEST_F(QrLayers, ATransparentCodeShowsThePageBetweenItsModules) {
  Start(StartFile::kOnePage);
  // A 300 x 200 yellow front picture is written, then the design is drawn, so any pixel the code
  // leaves untouched reads yellow.
  test::WritePicture(Front(), 300, 200, kYellow);
  DrawFrontPageDesign();
  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrSizeEdit), "150");
  SetPicker(d::kQrForegroundPicker, kNavy);
  // The red background is still stored even though the transparent box is ticked; the check below
  // reads it back from the file.
  SetPicker(d::kQrBackgroundPicker, RgbColour(250, 0, 0));
  SetTransparent(true);
  SetText(C(d::kQrContentEdit), "透明的二维码");
  Place(d::kQrInputBox, 100, 20);
  KeyIn(d::kQrSizeEdit, kKeyEnter, kModShift);  // Shift+Enter inserts like Enter

  EXPECT_EQ(Value("二维码1", "二维码背景透明"), "1");
  EXPECT_EQ(Value("二维码1", "二维码背景色"), std::to_string(RgbColour(250, 0, 0)));
  EXPECT_EQ(PageTexts(100, 20, 150), std::vector<std::string>{"透明的二维码"});
  EXPECT_EQ(PixelOf(100, 20), kYellow);  // the margin is the page
  // Every pixel of the 150 x 150 square (22,500 in all) is counted. The dark modules must show as
  // navy. No pixel may be white, because the light modules and the red ground are not painted and
  // the page shows through.
  int navy = 0, white = 0;
  for (int y = 20; y < 170; ++y)
    for (int x = 100; x < 250; ++x) navy += PixelOf(x, y) == kNavy, white += PixelOf(x, y) == kWhite;
  EXPECT_GT(navy, 1000);
  EXPECT_EQ(white, 0);
  // The preview is the opaque code.
  EXPECT_EQ(LoadPicture(Preview()).at(0, 0), ArgbFromColour(RgbColour(250, 0, 0)));
  EXPECT_TRUE(test::SamePixels(Page(), FreshPage()));

  // White modules on a transparent ground: nothing shows.
  const Picture before = Page();
  // With white modules on a transparent ground nothing visible is drawn. The layer is still added
  // to the list, as the next check shows.
  SetPicker(d::kQrForegroundPicker, kWhite);
  SetText(C(d::kQrContentEdit), "看不见");
  KeyIn(d::kQrContentEdit, kKeyEnter);
  EXPECT_EQ(Items(d::kQrLayerList), (std::vector<std::string>{"二维码1", "二维码2"}));
  EXPECT_TRUE(test::SamePixels(Page(), before));
}

TEST_F(QrLayers, RefusedInsertsLeaveEverythingAsItWas) {
  struct Case {
    const char* name;
    std::string content;
    bool failWrite;
    std::string message;
    // The message box flags expected for the case: a plain OK box for blank content, an error icon
    // for the others.
    int flags;
  } cases[] = {
      {"empty", "", false, "请输入二维码内容！", kMessageOk},
      {"blanks", "  \xE3\x80\x80 ", false, "请输入二维码内容！", kMessageOk},
      {"too long for a code", std::string(3000, 'a'), false, kQrContentTooLong, kMessageIconError},
      {"too long in Chinese", Repeat("码", 700), false, kQrContentTooLong, kMessageIconError},
      {"failed write", "fine", true, "无法写入文件「" + Config() + "」", kMessageIconError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(StartFile::kFrontOfTwo);
    SelectTool(LayerKind::kQr);
    const std::string before = FileText();
    const Picture page = Page();
    const Bytes preview = Preview();
    SetText(C(d::kQrContentEdit), c.content);
    // The focus is put on the size edit first, to prove that a refused insert leaves it there and
    // does not move it to the input box.
    FocusControl(C(d::kQrSizeEdit));
    {
      // The responder answers the single expected message box with OK. The block ends both it and
      // the file size limit before the state checks run.
      ScriptedResponder answers;
      answers.Button(kAnswerOk);
      // A 1-byte file size limit makes writing the config fail. RLIM_INFINITY leaves writes
      // unrestricted for the content cases.
      test::FileSizeLimit limit(c.failWrite ? 1 : RLIM_INFINITY);
      InputKey(window_, kKeyEnter);
      ASSERT_EQ(answers.Requests().size(), 1u);
      EXPECT_EQ(answers.Requests()[0].title, "错误");
      EXPECT_EQ(answers.Requests()[0].flags, c.flags);
      // The message is searched for rather than compared, so extra text around it is allowed; on
      // failure the whole text is printed.
      EXPECT_NE(answers.Requests()[0].text.find(c.message), std::string::npos) << answers.Requests()[0].text;
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Globals().QrLayerCount, 0);
    EXPECT_TRUE(Items(d::kQrLayerList).empty());
    EXPECT_FALSE(On(d::kQrDeleteButton));
    EXPECT_TRUE(test::SamePixels(Page(), page));
    EXPECT_EQ(Preview(), preview);
    EXPECT_EQ(Text(C(d::kQrContentEdit)), c.content);  // not cleared
    EXPECT_TRUE(Focused(d::kQrSizeEdit));              // the focus stays
  }
}

TEST_F(QrLayers, AChosenColourRefreshesThePreviewUnlessNoCodeCanBeMade) {
  // No Start call, so the fixture's default page is used.
  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrSizeEdit), "100");
  SetText(C(d::kQrContentEdit), "预览");
  {
    ScriptedResponder answers;
    // This queues the colour the picker's dialog will return when the click opens it.
    answers.ColourChoice(kNavy);
    InputClick(C(d::kQrForegroundPicker));
  }
  EXPECT_TRUE(Focused(d::kQrInputBox));
  const Picture shown = LoadPicture(Preview());
  EXPECT_EQ(shown.width, 100);
  EXPECT_EQ(PreviewTexts(), std::vector<std::string>{"预览"});
  // The corner of the preview lies outside the modules, so it shows the background. No background
  // has been picked yet, so it is white.
  EXPECT_EQ(shown.at(0, 0), ArgbFromColour(kWhite));
  {
    ScriptedResponder answers;
    answers.ColourChoice(kYellow);
    InputClick(C(d::kQrBackgroundPicker));
  }
  EXPECT_EQ(LoadPicture(Preview()).at(0, 0), ArgbFromColour(kYellow));
  // Transparency is the layer's, not the preview's.
  SetTransparent(true);
  {
    ScriptedResponder answers;
    answers.ColourChoice(kWhite);
    InputClick(C(d::kQrBackgroundPicker));
  }
  // Ticking transparency does not change the preview, which still paints the chosen white
  // background.
  EXPECT_EQ(LoadPicture(Preview()).at(0, 0), ArgbFromColour(kWhite));

  // No code to show: the preview stays and nothing is asked.
  const Bytes kept = Preview();
  // The three contents are empty, a single blank and 4000 digits (too long for a code). None of
  // them can produce a code. The one request counted is the colour dialog itself, so no error box
  // is shown and the preview bytes stay as they were.
  for (const std::string& content : {std::string(), std::string(" "), std::string(4000, '9')}) {
    SetText(C(d::kQrContentEdit), content);
    ScriptedResponder answers;
    answers.ColourChoice(kNavy);
    InputClick(C(d::kQrForegroundPicker));
    EXPECT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(Preview(), kept);
  }
}

TEST_F(QrLayers, TheSizeTextSizesTheBoxAndThePreview) {
  SelectTool(LayerKind::kQr);
  const Bytes preview = Preview();
  struct Case {
    const char* text;
    int side;
  } cases[] = {{"150.9", 150}, {"abc", 0}, {"64px", 64}, {"-3", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetText(C(d::kQrSizeEdit), c.text);
    for (const char* box : {d::kQrInputBox, d::kQrPreview}) {
      EXPECT_EQ(Width(C(box)), c.side);
      EXPECT_EQ(Height(C(box)), c.side);
    }
  }
  // Resizing the box and the preview never regenerates the preview picture.
  EXPECT_EQ(Preview(), preview);  // not made again

  // A size without a number still inserts the layer, drawn 0 x 0.
  SetText(C(d::kQrContentEdit), "零");
  const Picture page = Page();
  SetText(C(d::kQrSizeEdit), "abc");
  // Enter in the Y edit also inserts. The size is stored exactly as typed, even though it is drawn
  // at 0 x 0 and leaves the page unchanged.
  KeyIn(d::kQrYEdit, kKeyEnter);
  EXPECT_EQ(Value("二维码1", "二维码大小"), "abc");
  EXPECT_TRUE(test::SamePixels(Page(), page));
}

TEST_F(QrLayers, DeletingRemovesTheLayerWhateverItsContentHolds) {
  Start(StartFile::kOnePage);
  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrSizeEdit), "60");
  // The first content looks like a section header. Deleting its layer must still remove just that
  // layer's section.
  for (const char* content : {"[后页图片]x", "second"}) {
    SetText(C(d::kQrContentEdit), content);
    Place(d::kQrInputBox, 10, 100);
    KeyIn(d::kQrContentEdit, kKeyEnter);
  }
  ASSERT_EQ(Items(d::kQrLayerList), (std::vector<std::string>{"二维码1", "二维码2"}));
  InputSelectComboItem(C(d::kQrLayerList), 0);
  InputClick(C(d::kQrDeleteButton));
  // The remaining layer keeps its number 2 rather than being renumbered. The count drops to 1, and
  // the title section stays in place.
  EXPECT_EQ(FileText(), "[配置]\r\n图片路径=" + Front() + "\r\n插入二维码数量=1\r\n[标题]\r\n文字内容=你好\r\n" +
                            QrSection(2, "second", 0, kWhite, false, "60", 10, 100));
  EXPECT_EQ(Items(d::kQrLayerList), std::vector<std::string>{"二维码2"});
  EXPECT_TRUE(On(d::kQrDeleteButton));
  EXPECT_EQ(PageTexts(10, 100, 60), std::vector<std::string>{"second"});
  // The second click deletes "二维码2", the only layer left. That writes a count of 0, disables the
  // button and removes the code from the page.
  InputClick(C(d::kQrDeleteButton));
  EXPECT_EQ(Value("配置", "插入二维码数量"), "0");
  EXPECT_EQ(Globals().QrLayerCount, 0);
  EXPECT_FALSE(On(d::kQrDeleteButton));
  EXPECT_TRUE(PageTexts(10, 100, 60).empty());
}

// While a template command runs (here a dialog of "更换前页" is open), the
// pane keys do nothing.
TEST_F(QrLayers, PaneKeysDoNothingWhileATemplateCommandRuns) {
  Start(StartFile::kOnePage);
  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrContentEdit), "等一下");
  // The follow timer is stopped here so the later check can show that the ignored keys did not
  // start it again.
  SetTimerPeriod(C(d::kQrFollowTimer), 0);
  const std::string before = FileText();
  int asked = 0;
  // The keys are sent from inside the dialog, while the template command is still running.
  // Returning an empty answer cancels the command, so the file stays as it was.
  SetDialogResponder([&](const DialogRequest&) {
    ++asked;
    KeyIn(d::kQrContentEdit, kKeyEnter);
    KeyIn(d::kQrContentEdit, kKeyF1);
    KeyIn(d::kShapeWidthEdit, kKeyEnter);
    return DialogAnswer{};  // cancelled
  });
  ReplaceFrontPageCommand();
  // The responder is cleared so that later dialogs are not answered by this lambda.
  SetDialogResponder({});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(TimerPeriod(C(d::kQrFollowTimer)), 0);
  EXPECT_EQ(Text(C(d::kQrContentEdit)), "等一下");
  // Once it is over, Enter inserts.
  KeyIn(d::kQrContentEdit, kKeyEnter);
  EXPECT_EQ(Items(d::kQrLayerList), std::vector<std::string>{"二维码1"});
}

// The Qt view, offscreen: the QR tool by its hotkey, the content typed with
// real keys into the pane's edit box, and a real Enter inserts the layer.
TEST(QrLayersOnScreen, RealKeysInsertAQrLayer) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  InputWindowActivated(window, true);
  auto C = [&](const char* name) { return FindControl(window, name); };

  // Alt+M is the QR tool's hotkey; pending events are processed so that the tool switch takes
  // effect before the check.
  QTest::keyClick(PeerWidget(window), Qt::Key_M, Qt::AltModifier);
  ProcessPendingEvents();
  ASSERT_TRUE(ToolSelected(window, *LayerToolOf(LayerKind::kQr)));
  // With the follow timer at period 0, the box is placed at (200, 100), the position that the
  // written "二维码横坐标" is checked against.
  SetTimerPeriod(C(d::kQrFollowTimer), 0);
  SetLeft(C(d::kQrInputBox), 200);
  SetTop(C(d::kQrInputBox), 100);
  ProcessPendingEvents();

  QWidget* edit = PeerWidget(C(d::kQrContentEdit));
  ASSERT_NE(edit, nullptr);
  // Clicking inside the edit gives it the keyboard focus, so the typed keys land there.
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::keyClicks(edit, "Tuvexa-42");
  ProcessPendingEvents();
  EXPECT_EQ(Text(C(d::kQrContentEdit)), "Tuvexa-42");
  QTest::keyClick(edit, Qt::Key_Return);
  ProcessPendingEvents();

  const std::string config = JoinPath(GetRunDirectory(), "config.ini");
  EXPECT_EQ(ReadIniValue(config, "二维码1", "二维码内容"), "Tuvexa-42");
  EXPECT_EQ(ReadIniValue(config, "二维码1", "二维码横坐标"), "200");
  EXPECT_EQ(ReadIniValue(config, "配置", "插入二维码数量"), "1");
  EXPECT_EQ(Text(C(d::kQrContentEdit)), "");
  EXPECT_EQ(FocusedControl(window), C(d::kQrInputBox));
  // A 150-pixel square is cut from the board canvas at the box's position, and zbar must read the
  // typed text from it.
  EXPECT_EQ(test::DecodeQrTexts(test::Crop(BoardCanvas(C(d::kPageCanvas)).Image(), 200, 100, 150, 150)),
            std::vector<std::string>{"Tuvexa-42"});
}

}  // namespace
}  // namespace tuvexa
