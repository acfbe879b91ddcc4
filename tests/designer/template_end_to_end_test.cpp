// A template made the way a person makes one, through the Qt view (offscreen)
// with real mouse and key input: a new design from a photo, a text layer placed
// by following the mouse, a QR layer and a picture layer placed with the
// placement rectangle, a gradient shape at typed coordinates with both axes
// locked, the QR colour taken with the eyedropper from the photo, all saved as
// a package with its header sheet. Then the batch window imports a two-row
// table written under that sheet's titles and runs it; each picture holds the
// row's text where it was placed, a code zbar reads as the row's cell, the
// row's library picture and the gradient, in their colours.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/picture_buttons.h"
#include "app/windows.h"
#include "designer/designer_tools.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/qt/qt_view.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sheet/xls_writer.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "tests/designer/colours.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/qr_decode.h"
#include "tests/support/sheet_check.h"

namespace tuvexa {
namespace {

namespace d = designer;

using namespace test::colours;

int Luminance(Colour c) { return (299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c >> 16)) / 1000; }

struct Point {
  int x, y;
};

// The darkest pixel of a part of the picture.
Point Darkest(const Picture& p, int left, int top, int right, int bottom) {
  Point best{left, top};
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (Luminance(ColourFromArgb(p.at(x, y))) < Luminance(ColourFromArgb(p.at(best.x, best.y)))) best = {x, y};
    }
  }
  return best;
}

// The smallest box holding every pixel of a part of `out` that differs from
// `page`: left, top, right, bottom (exclusive); all 0 when none differs.
struct Bounds {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Bounds Changed(const Picture& out, const Picture& page, int left, int top, int right, int bottom) {
  Bounds b{right, bottom, left, top};
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (out.at(x, y) == page.at(x, y)) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x + 1);
      b.bottom = std::max(b.bottom, y + 1);
    }
  }
  return b.left < b.right ? b : Bounds{};
}

TEST(TemplateEndToEnd, ATemplateMadeWithMouseAndKeysRunsForEachRow) {
  test::TempDir work;
  const std::string folder = work.str();
  const std::string photo = folder + "/照片.png";
  test::WriteAll(photo, test::ReadAll(test::DataPath("images/photo.png")));
  const Picture page = LoadPicture(ReadFileBytes(photo));
  ASSERT_EQ(page.width, 968);
  // The QR colour: the darkest spot of the photo's upper right, where no
  // layer goes, so that the code reads dark on white.
  const Point dark = Darkest(page, 620, 20, 960, 180);
  const Colour darkColour = ColourFromArgb(page.at(dark.x, dark.y));
  ASSERT_LT(Luminance(darkColour), 70);

  test::DesignerOnScreen designer;
  const Control window = designer.window();
  InputWindowActivated(window, true);
  auto C = [&](const char* name) { return FindControl(window, name); };
  auto W = [&](const char* name) {
    QWidget* w = PeerWidget(C(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  };
  QWidget* const windowWidget = PeerWidget(window);
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(windowWidget, k, mods);
    ProcessPendingEvents();
  };
  auto click = [&](const char* name, QPoint at = QPoint(8, 8)) {
    QTest::mouseClick(W(name), Qt::LeftButton, Qt::NoModifier, at);
    ProcessPendingEvents();
  };
  // Types into a shown edit box, replacing what it holds.
  auto type = [&](const char* name, const char* text) {
    click(name, QPoint(4, 4));
    QTest::keyClick(W(name), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(W(name), text);
    ProcessPendingEvents();
    EXPECT_EQ(Text(C(name)), text);
  };
  auto tick = [&] {
    AdvanceTestClock(100);
    ProcessPendingEvents();
  };
  auto canvas = [&] { return W(d::kPageCanvas); };
  auto pointAt = [&](int px, int py) {
    const QPoint at = canvas()->mapToGlobal(QPoint(px, py));
    SetTestCursorPosition(at.x(), at.y());
    QTest::mouseMove(canvas(), QPoint(px, py));
    ProcessPendingEvents();
  };
  // A placement rectangle dragged on the snapshot from one corner to the other.
  auto drag = [&](QPoint from, QPoint to) {
    QWidget* capture = W(d::kPlacementCanvas);
    ASSERT_TRUE(capture->isVisible());
    QTest::mousePress(capture, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(capture, (from + to) / 2);
    QTest::mouseMove(capture, to);
    QTest::mouseRelease(capture, Qt::LeftButton, Qt::NoModifier, to);
    ProcessPendingEvents();
    EXPECT_FALSE(capture->isVisible());
  };
  // A combo box's item chosen from its drop-down list with the keys.
  auto chooseItem = [&](QWidget* widget, int item) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    ASSERT_NE(combo, nullptr);
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ProcessPendingEvents();
    ASSERT_TRUE(combo->view()->isVisible());
    for (int i = combo->currentIndex(); i < item; ++i) QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    ProcessPendingEvents();
  };
  const std::string config = WorkingTemplatePath();

  // A new design from the photo (Ctrl+N).
  {
    ScriptedResponder answers;
    answers.File(photo);
    key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(answers.Pending(), 0u);
  }
  ASSERT_EQ(ReadIniValue(config, "配置", "图片路径"), photo);
  ASSERT_EQ(canvas()->size(), QSize(968, 688));

  // The text layer: typed, led by the mouse, stopped with F1, titled, Enter.
  click(d::kTextTool);
  ASSERT_EQ(FocusedControl(window), C(d::kTextInputBox));
  QTest::keyClicks(windowWidget, "Sample");
  ProcessPendingEvents();
  ASSERT_EQ(Text(C(d::kTextPreview)), "Sample");
  pointAt(140, 70);
  tick();
  key(Qt::Key_F1);
  const int textX = Left(C(d::kTextPreview)), textY = Top(C(d::kTextPreview));
  EXPECT_EQ(textX, static_cast<int>(140 - Width(C(d::kTextPreview)) / 2.0));
  pointAt(600, 500);
  tick();
  EXPECT_EQ(Left(C(d::kTextPreview)), textX);  // following is off
  auto* title = qobject_cast<QLineEdit*>(W(d::kTextTitleEdit));
  ASSERT_NE(title, nullptr);
  click(d::kTextTitleEdit, QPoint(5, 5));
  QInputMethodEvent titleTyped;
  titleTyped.setCommitString(QStringLiteral("姓名"));
  QApplication::sendEvent(title, &titleTyped);
  QTest::keyClick(title, Qt::Key_Return);
  ProcessPendingEvents();
  ASSERT_EQ(ReadIniValue(config, "姓名", "文字内容"), "Sample");
  EXPECT_EQ(ReadIniValue(config, "姓名", "文字横坐标"), ToText(textX));
  EXPECT_EQ(ReadIniValue(config, "姓名", "文字纵坐标"), ToText(textY));

  // The QR layer: its colour taken with the eyedropper from the photo, its
  // place drawn with the placement rectangle (F2 in the content box).
  key(Qt::Key_M, Qt::AltModifier);
  ASSERT_TRUE(ToolSelected(window, *LayerToolOf(LayerKind::kQr)));
  type(d::kQrContentEdit, "TVX-0000");
  click(d::kQrForegroundEyedropper);
  ASSERT_TRUE(ShowsPicture(C(d::kQrForegroundEyedropper), prop::kButtonNormal, d::kEyedropperActiveImage));
  pointAt(dark.x, dark.y);
  tick();
  QWidget* sampler = W(d::kEyedropperSampler);
  ASSERT_TRUE(sampler->isVisible());
  QTest::mouseClick(sampler, Qt::LeftButton, Qt::NoModifier,
                    sampler->mapFromGlobal(canvas()->mapToGlobal(QPoint(dark.x, dark.y))));
  ProcessPendingEvents();
  ASSERT_EQ(ReadControlProperty(C(d::kQrForegroundPicker), prop::kPickerColour).AsInt(),
            static_cast<int64_t>(darkColour));
  click(d::kQrContentEdit, QPoint(4, 4));
  key(Qt::Key_F2);
  EXPECT_FALSE(W(d::kTextTool)->isEnabled());
  drag(QPoint(60, 200), QPoint(200, 330));  // 140 x 130: a square of 140
  EXPECT_EQ(Text(C(d::kQrSizeEdit)), "140");
  EXPECT_TRUE(W(d::kTextTool)->isEnabled());
  ASSERT_EQ(FocusedControl(window), C(d::kQrInputBox));
  key(Qt::Key_Return);
  ASSERT_EQ(ReadIniValue(config, "二维码1", "二维码横坐标"), "60");
  EXPECT_EQ(ReadIniValue(config, "二维码1", "二维码纵坐标"), "200");
  EXPECT_EQ(ReadIniValue(config, "二维码1", "二维码大小"), "140");
  EXPECT_EQ(ReadIniValue(config, "二维码1", "二维码颜色"), ToText(darkColour));

  // The picture layer: a picture chosen, its place drawn from a size edit's F2.
  key(Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(ToolSelected(window, *LayerToolOf(LayerKind::kPicture)));
  {
    ScriptedResponder answers;
    answers.File(test::WritePicture(folder + "/自己的.png", 10, 10, kYellow));
    click(d::kChoosePictureButton);
    ASSERT_EQ(answers.Pending(), 0u);
  }
  click(d::kPictureWidthEdit, QPoint(4, 4));
  key(Qt::Key_F2);
  drag(QPoint(380, 290), QPoint(260, 200));  // from the lower right corner
  EXPECT_EQ(Text(C(d::kPictureWidthEdit)), "120");
  EXPECT_EQ(Text(C(d::kPictureHeightEdit)), "90");
  key(Qt::Key_Return);
  ASSERT_EQ(ReadIniValue(config, "插入图片1", "图片横坐标"), "260");
  EXPECT_EQ(ReadIniValue(config, "插入图片1", "图片纵坐标"), "200");

  // The gradient: kind and colours chosen, both axes locked at typed
  // coordinates, the size typed, Enter.
  click(d::kShapeTool);
  chooseItem(W(d::kShapeKindList), 3);  // "渐变矩形"
  ASSERT_EQ(ReadControlProperty(C(d::kShapeKindList), prop::kComboCurrent).AsInt(), 3);
  for (const auto& [picker, button, colour] : {std::tuple(d::kShapeColourPicker1, d::kShapeEyedropper1, kRed),
                                               std::tuple(d::kShapeColourPicker2, d::kShapeEyedropper2, kBlue)}) {
    ScriptedResponder answers;
    answers.ColourChoice(colour);
    click(picker);  // the eyedropper its focus starts ends as the dialog opens
    ASSERT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(TimerPeriod(C(d::kEyedropperTimer)), 0);
    EXPECT_TRUE(ShowsPicture(C(button), prop::kButtonNormal, d::kEyedropperIdleImage));
    EXPECT_TRUE(Visible(C(d::kShapeInputBox)));
  }
  click(d::kShapeXLock);
  click(d::kShapeYLock);
  type(d::kShapeWidthEdit, "120");
  type(d::kShapeHeightEdit, "80");
  type(d::kShapeXEdit, "420");
  type(d::kShapeYEdit, "200");
  pointAt(700, 500);
  tick();
  EXPECT_EQ(Left(C(d::kShapeInputBox)), 420);
  EXPECT_EQ(Top(C(d::kShapeInputBox)), 200);
  click(d::kShapeWidthEdit, QPoint(4, 4));
  key(Qt::Key_Return);
  ASSERT_EQ(ReadIniValue(config, "形状1", "形状"), "渐变矩形");
  EXPECT_EQ(ReadIniValue(config, "形状1", "形状横坐标"), "420");

  // Saved as a package with its header sheet (Ctrl+S).
  const std::string sheet = folder + "/名单.xls";
  {
    ScriptedResponder answers;
    answers.File(sheet).Button(kAnswerOk);
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(answers.Requests().back().text, "导出成功!");
  }
  ASSERT_TRUE(FileExists(folder + "/名单.vqd"));
  const std::vector<std::string> titles = {"姓名", "二维码1"};
  if (auto byFreeXl = test::FirstRowByFreeXl(sheet)) {
    EXPECT_EQ(*byFreeXl, titles);
  }

  // The table filled in under the sheet's own titles, and the library.
  std::vector<XlsTextCell> cells;
  {
    const XlsOpenResult opened = XlsWorkbook::Open(sheet);
    ASSERT_TRUE(opened) << opened.error.message;
    ASSERT_EQ(opened.workbook->ColumnCount(), 2);
    for (int col = 0; col < 2; ++col) cells.push_back({0, col, opened.workbook->CellText(0, col)});
  }
  const struct Row {
    std::string name, code;
    Colour picture;
  } rows[] = {{"张三", "TVX-1001", kRed}, {"欧阳娜娜", "TVX-2002", kGreen}};
  for (int r = 0; r < 2; ++r) {
    for (int col = 0; col < 2; ++col) {
      const std::string& title = cells[col].text;
      cells.push_back({r + 1, col, title == "姓名" ? rows[r].name : rows[r].code});
    }
    test::WritePicture(folder + "/图片库/" + rows[r].name + "1.png", 12, 9, rows[r].picture);
  }
  std::string error;
  ASSERT_TRUE(WriteXlsWorkbook(sheet, cells, &error)) << error;

  // The batch window: import, output folder, PNG, start.
  CloseFormWindow(window);
  ProcessPendingEvents();
  const Control batch = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  auto B = [&](const char* name) { return PeerWidget(FindControl(batch, name)); };
  const std::string out = folder + "/输出";
  MakeDirectory(out);
  {
    ScriptedResponder answers;
    answers.File(sheet).Folder(out);
    QTest::mouseClick(B("图形按钮3"), Qt::LeftButton);
    QTest::mouseClick(B("图形按钮1"), Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_EQ(answers.Pending(), 0u);
  }
  chooseItem(B("组合框2"), 1);  // "透明格式（*.png）"
  ASSERT_EQ(ReadControlProperty(FindControl(batch, "组合框2"), prop::kComboCurrent).AsInt(), 1);
  QTest::mouseClick(B("图形按钮4"), Qt::LeftButton);
  ASSERT_TRUE(ProcessEventsUntil([] { return !Globals().BatchRunActive; }, 120000));
  ProcessPendingEvents();

  int firstTextWidth = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Picture pic = LoadPicture(ReadFileBytes(out + "/" + row.name + ".png"));
    ASSERT_EQ(pic.width, 968);
    ASSERT_EQ(pic.height, 688);
    auto at = [&](int x, int y) { return ColourFromArgb(pic.at(x, y)); };
    auto photoAt = [&](int x, int y) { return ColourFromArgb(page.at(x, y)); };

    // The row's text, black, from where the preview stood.
    const Bounds text = Changed(pic, page, std::max(0, textX - 20), std::max(0, textY - 20), textX + 300, textY + 60);
    EXPECT_GE(text.left, textX);
    EXPECT_LE(text.left, textX + 4);
    EXPECT_GE(text.top, textY);
    EXPECT_LE(text.top, textY + 16);
    Colour darkest = kWhite;
    for (int y = text.top; y < text.bottom; ++y) {
      for (int x = text.left; x < text.right; ++x) {
        if (Luminance(at(x, y)) < Luminance(darkest)) darkest = at(x, y);
      }
    }
    EXPECT_EQ(darkest, 0u);
    if (firstTextWidth == 0) {
      firstTextWidth = text.right - text.left;
    } else {
      EXPECT_GT(text.right - text.left, firstTextWidth * 3 / 2);  // four characters against two
    }

    // The code: the row's cell, in the colour taken from the photo on white.
    const Picture code = test::Crop(pic, 60, 200, 140, 140);
    EXPECT_EQ(test::DecodeQrTexts(code), std::vector<std::string>{row.code});
    bool onlyTwoColours = true;
    for (Argb p : code.pixels) onlyTwoColours &= ColourFromArgb(p) == kWhite || ColourFromArgb(p) == darkColour;
    EXPECT_TRUE(onlyTwoColours);
    EXPECT_EQ(at(59, 200), photoAt(59, 200));
    EXPECT_EQ(at(200, 339), photoAt(200, 339));

    // The row's picture from the library, stretched over its box.
    EXPECT_EQ(at(260, 200), row.picture);
    EXPECT_EQ(at(379, 289), row.picture);
    EXPECT_EQ(at(380, 289), photoAt(380, 289));
    EXPECT_EQ(at(379, 290), photoAt(379, 290));

    // The gradient, red at the top and blue at the bottom, at the typed place.
    EXPECT_EQ(at(420, 200), kRed);
    EXPECT_EQ(at(539, 200), kRed);
    EXPECT_EQ(at(420, 279), kBlue);
    EXPECT_EQ(at(419, 240), photoAt(419, 240));
    EXPECT_EQ(at(540, 240), photoAt(540, 240));
    EXPECT_EQ(at(480, 280), photoAt(480, 280));

    // Nothing else of the photo changed: where the eyedropper sampled.
    EXPECT_EQ(at(dark.x, dark.y), darkColour);
  }
  CloseFormWindow(batch);
  ProcessPendingEvents();
}

}  // namespace
}  // namespace tuvexa
