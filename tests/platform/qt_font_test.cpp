// Control fonts in the Qt view, offscreen: Windows font names draw with the
// installed fonts the drawing boards use, bold with a real bold face, and the
// name the program holds never changes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/canvas/canvas.h"
#include "platform/canvas/fonts.h"
#include "platform/image/picture.h"
#include "platform/qt/qt_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

const char* kForm = R"([窗口 字体窗口]
place = 40, 40, 500, 300

[编辑框 编辑框1]
place = 10, 10, 120, 24
font = 微软雅黑, 9

[标签 标签1]
place = 10, 40, 120, 24
font = 微软雅黑, 10.5
text = 标签

[透明标签 透明标签1]
place = 10, 70, 120, 24
font = 黑体, 12
text = 透明标签

[透明标签 粗标签]
place = 10, 100, 200, 40
font = 微软雅黑, 20, bold
text = 数量

[选择框 选择框1]
place = 10, 150, 120, 24
font = 宋体, 9
text = 选择

[组合框 组合框1]
place = 150, 10, 120, 24
font = 微软雅黑, 9

[超级列表框 列表1]
place = 150, 40, 300, 120
font = 微软雅黑, 9

[通用对话框 字体对话框]
dialog = font
)";

// The family a board draws the font with.
std::string BoardFamily(const CanvasFont& font) {
  Canvas board(1, 1);
  board.SetFont(font);
  return board.FontFamily();
}

std::string WidgetFamily(Control c) { return QFontInfo(PeerWidget(c)->font()).family().toStdString(); }

class QtFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    StartQtTestToolkit();
    RegisterForm(kForm);
    window_ = LoadFormWindow("字体窗口");
    ProcessPendingEvents();
  }
  void TearDown() override { StartQtTestToolkit(); }
  Control C(const char* name) { return FindControl(window_, name); }
  Control window_;
};

TEST_F(QtFonts, ControlsDrawWindowsFontNamesWithTheBoardsFamilies) {
  struct Case {
    const char* control;
    int fontIndex;
    const char* family;
  };
  for (const Case& k : {Case{"编辑框1", prop::kEditFont, "Noto Sans CJK SC"},
                        Case{"标签1", prop::kLabelFont, "Noto Sans CJK SC"},
                        Case{"透明标签1", prop::kLabelFont, "Noto Sans CJK SC"},
                        Case{"粗标签", prop::kLabelFont, "Noto Sans CJK SC"},  // bold: a real bold face
                        Case{"选择框1", prop::kLabelFont, "Noto Serif CJK SC"},
                        Case{"组合框1", prop::kLabelFont, "Noto Sans CJK SC"},
                        Case{"列表1", prop::kLabelFont, "Noto Sans CJK SC"}}) {
    const CanvasFont font = ReadControlProperty(C(k.control), k.fontIndex).AsFont();
    EXPECT_EQ(WidgetFamily(C(k.control)), k.family) << k.control;
    EXPECT_EQ(WidgetFamily(C(k.control)), BoardFamily(font)) << k.control;
    EXPECT_EQ(PeerWidget(C(k.control))->font().pixelSize(), std::lround(font.size * 96 / 72)) << k.control;
  }
  EXPECT_TRUE(PeerWidget(C("粗标签"))->font().bold());
  EXPECT_EQ(ReadControlProperty(C("粗标签"), prop::kLabelFont).AsFont().name, "微软雅黑");
}

TEST_F(QtFonts, AFontWrittenByTheProgramShows) {
  const Control label = C("标签1");
  WriteControlProperty(label, prop::kLabelFont, CanvasFont{"微软雅黑", 14, true, 0});
  EXPECT_EQ(WidgetFamily(label), "Noto Sans CJK SC");
  WriteControlProperty(label, prop::kLabelFont, CanvasFont{"DejaVu Sans", 14, false, 0});
  EXPECT_EQ(WidgetFamily(label), "DejaVu Sans");
  EXPECT_EQ(ReadControlProperty(label, prop::kLabelFont).AsFont().name, "DejaVu Sans");
}

// Runs the font dialog on the screen; `choose` acts on it before OK.
void RunFontDialog(Control dialog, const std::function<void(QFontDialog*)>& choose) {
  QTimer::singleShot(0, [choose] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QFontDialog* fonts = modal->findChild<QFontDialog*>();
    ASSERT_NE(fonts, nullptr);
    choose(fonts);
    QMetaObject::invokeMethod(modal, "accept");
  });
  ASSERT_TRUE(ShowCommonDialog(dialog));
}

TEST_F(QtFonts, TheFontDialogKeepsTheNameItWasGiven) {
  const Control dialog = C("字体对话框");
  for (bool bold : {false, true}) {
    WriteControlProperty(dialog, prop::kDialogFontName, "微软雅黑");
    WriteControlProperty(dialog, prop::kDialogFontSize, 16);
    WriteControlProperty(dialog, prop::kDialogBold, bold ? 1 : 0);
    RunFontDialog(dialog, [](QFontDialog*) {});
    EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogFontName).AsText(), "微软雅黑") << bold;
    EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogFontSize).AsInt(), 16) << bold;
    EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogBold).AsInt() != 0, bold);
  }
  // Another family chosen is taken as it is.
  WriteControlProperty(dialog, prop::kDialogFontName, "微软雅黑");
  RunFontDialog(dialog,
                [](QFontDialog* fonts) { fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 12)); });
  EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogFontName).AsText(), "DejaVu Sans");
}

// The style list of the font dialog (family, style, size are its lists in
// this order).
QStringList StyleList(QFontDialog* fonts) {
  const QList<QListView*> lists = fonts->findChildren<QListView*>();
  if (lists.size() < 3) return {};
  return qobject_cast<QStringListModel*>(lists[1]->model())->stringList();
}

QCheckBox* BoldBox(QWidget* dialog) {
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
    if (box->text() == QStringLiteral("粗体")) return box;
  }
  return nullptr;
}

// The real dialog, as a person sees it: the four names templates carry are
// shown with families that list a bold style, and ticking "粗体" chooses it,
// while the name kept is the one given.
TEST_F(QtFonts, TheFontDialogOffersBoldForTheWindowsNames) {
  const Control dialog = C("字体对话框");
  for (const char* name : {"微软雅黑", "黑体", "宋体", "楷体"}) {
    WriteControlProperty(dialog, prop::kDialogFontName, name);
    WriteControlProperty(dialog, prop::kDialogFontSize, 12);
    WriteControlProperty(dialog, prop::kDialogBold, 0);
    QStringList styles;
    QString chosenStyle;
    RunFontDialog(dialog, [&](QFontDialog* fonts) {
      styles = StyleList(fonts);
      QCheckBox* bold = BoldBox(fonts->parentWidget());
      ASSERT_NE(bold, nullptr);
      EXPECT_FALSE(bold->isChecked());
      bold->click();
      chosenStyle = fonts->currentFont().styleName();
      EXPECT_GE(fonts->currentFont().weight(), QFont::DemiBold);
    });
    EXPECT_TRUE(styles.contains(QStringLiteral("Bold"))) << name << ": " << styles.join(",").toStdString();
    EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogFontName).AsText(), name);
    EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogBold).AsInt(), 1) << name;
  }
  // Choosing the bold style in the list ticks the box.
  WriteControlProperty(dialog, prop::kDialogFontName, "宋体");
  WriteControlProperty(dialog, prop::kDialogBold, 0);
  RunFontDialog(dialog, [](QFontDialog* fonts) {
    QListView* styles = fonts->findChildren<QListView*>()[1];
    const int row = static_cast<int>(StyleList(fonts).indexOf(QStringLiteral("Bold")));
    ASSERT_GE(row, 0);
    styles->setCurrentIndex(styles->model()->index(row, 0));
    EXPECT_TRUE(BoldBox(fonts->parentWidget())->isChecked());
  });
  EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogBold).AsInt(), 1);
}

// A family with no bold face of its own is offered bold too, and the board
// draws it as Qt thickens it: wider ink than regular, in the same family.
TEST_F(QtFonts, AFamilyWithoutABoldFaceIsOfferedBoldAndDrawnSo) {
  const QString plain = QStringLiteral("WenQuanYi Micro Hei");
  ASSERT_FALSE(HasRealBold(plain));
  const Control dialog = C("字体对话框");
  WriteControlProperty(dialog, prop::kDialogFontName, plain.toStdString());
  WriteControlProperty(dialog, prop::kDialogBold, 0);
  RunFontDialog(dialog, [](QFontDialog* fonts) { BoldBox(fonts->parentWidget())->click(); });
  EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogFontName).AsText(), plain.toStdString());
  EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogBold).AsInt(), 1);
  auto ink = [](bool bold) {
    Canvas board(120, 60, 0xFFFFFF);
    board.SetFont({"WenQuanYi Micro Hei", 20, bold, 0});
    board.DrawText(4, 4, "中文");
    int dark = 0;
    for (Argb p : board.Image().pixels) dark += (ColourFromArgb(p) & 0xFF) < 128;
    return dark;
  };
  EXPECT_GT(ink(true), ink(false) * 11 / 10);
}

// The dialog's texts are Chinese where Qt's translations have them.
TEST_F(QtFonts, TheFontDialogSpeaksChinese) {
  QStringList texts;
  RunFontDialog(C("字体对话框"), [&](QFontDialog* fonts) {
    for (QLabel* label : fonts->findChildren<QLabel*>()) texts << label->text();
    for (QComboBox* combo : fonts->findChildren<QComboBox*>()) texts << combo->currentText();
    for (QLineEdit* edit : fonts->findChildren<QLineEdit*>()) texts << edit->text();
  });
  const QString all = texts.join("|");
  EXPECT_TRUE(all.contains(QStringLiteral("字体(&F)"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("任意"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("中文"))) << all.toStdString();
}

}  // namespace
}  // namespace tuvexa
