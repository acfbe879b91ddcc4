// The Qt view, offscreen: widgets for controls, model writes shown, real
// mouse clicks and keys reaching the handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QInputMethodEvent>
#include <QLocale>
#include <QTreeView>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <new>

#include "platform/qt/qt_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// The window is frameless at 60,40. The board is a child of the panel and reaches past its right
// and bottom edges, for the clipping check. The clock has no place and gets no widget. The hidden
// edit box takes typed keys through the window.
const char* kForm = R"([窗口 视图窗口]
place = 60, 40, 420, 300
frameless = 1

[编辑框 编辑框1]
place = 10, 10, 120, 24

[编辑框 隐藏框]
place = 10, 40, 120, 24
visible = 0

[组合框 组合框1]
place = 10, 70, 120, 24
item = 甲
item = 乙

[图形按钮 按钮1]
place = 200, 10, 40, 20

[图片框 面板]
place = 150, 100, 100, 80
backcolour = 255, 0, 0

[画板 画板1]
parent = 面板
place = 60, 50, 90, 70

[标签 标签1]
place = 0, 0, 10, 10
visible = 0

[时钟 时钟1]

[进度条 进度条1]
place = 10, 200, 120, 16

[通用对话框 文件对话框]
dialog = open
filter = 表格(*.xls)|*.xls
)";

// Each test loads a fresh window from kForm; TearDown restarts the toolkit so handlers and windows
// do not leak into later tests.
class QtView : public ::testing::Test {
 protected:
  void SetUp() override {
    StartQtTestToolkit();
    RegisterForm(kForm);
    window_ = LoadFormWindow("视图窗口");
    ProcessPendingEvents();
  }
  void TearDown() override { StartQtTestToolkit(); }
  Control C(const char* name) { return FindControl(window_, name); }
  Control window_;
};

TEST_F(QtView, EveryShownKindHasAWidgetAndNonVisualOnesHaveNone) {
  // Hidden controls still get widgets; only non-visual kinds such as the clock have none.
  for (const char* name : {"编辑框1", "隐藏框", "组合框1", "按钮1", "面板", "画板1", "标签1"}) {
    EXPECT_NE(PeerWidget(C(name)), nullptr) << name;
  }
  EXPECT_EQ(PeerWidget(C("时钟1")), nullptr);
  QWidget* w = PeerWidget(window_);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  // The window's geometry equals the form's place line.
  EXPECT_EQ(w->geometry(), QRect(60, 40, 420, 300));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(PeerWidget(C("编辑框1"))));
  EXPECT_FALSE(PeerWidget(C("隐藏框"))->isVisible());
}

TEST_F(QtView, ModelWritesShowInTheWidgets) {
  SetText(C("编辑框1"), "你好");
  // The model's UTF-8 text reaches the widget as the same characters.
  EXPECT_EQ(static_cast<QLineEdit*>(PeerWidget(C("编辑框1")))->text(), QString::fromUtf8("你好"));
  SetLeft(C("按钮1"), 250);
  SetVisible(C("按钮1"), false);
  EXPECT_EQ(PeerWidget(C("按钮1"))->x(), 250);
  EXPECT_FALSE(PeerWidget(C("按钮1"))->isVisible());
  SetEnabled(C("组合框1"), false);
  EXPECT_FALSE(PeerWidget(C("组合框1"))->isEnabled());
  ComboAddItem(C("组合框1"), "丙");
  // Index 2 is the third item, the one just added after the form's two.
  WriteControlProperty(C("组合框1"), prop::kComboCurrent, 2);
  auto* combo = static_cast<QComboBox*>(PeerWidget(C("组合框1")));
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText(), QString::fromUtf8("丙"));
  // The board's size is its canvas's, and a resize shows.
  BoardCanvas(C("画板1")).Resize(30, 20);
  ProcessPendingEvents();
  EXPECT_EQ(PeerWidget(C("画板1"))->size(), QSize(30, 20));
}

TEST_F(QtView, ChildrenClipToTheirParent) {
  // The white board reaches past the red panel's right and bottom edges, over
  // the window's blue background.
  WriteControlProperty(window_, prop::kWindowBackColour, 0x800000);
  EXPECT_EQ(PeerWidget(C("画板1"))->parentWidget(), PeerWidget(C("面板")));
  // The panel spans x 150 to 250 and y 100 to 180; the board, placed at 60,50 inside it, spans x
  // 210 to 300 and y 150 to 220 in the window, so the three sampled pixels fall inside both,
  // inside the panel only, and inside the board only.
  const QImage shot = PeerWidget(window_)->grab().toImage();
  EXPECT_EQ(shot.pixelColor(220, 160), QColor(255, 255, 255));  // board inside the panel
  EXPECT_EQ(shot.pixelColor(160, 110), QColor(255, 0, 0));      // panel
  EXPECT_EQ(shot.pixelColor(270, 200), QColor(0, 0, 128));      // board outside the panel: clipped
}

TEST_F(QtView, AProgressBarWithNoRangeIsEmptyNotBusy) {
  auto* bar = qobject_cast<QProgressBar*>(PeerWidget(C("进度条1")));
  ASSERT_NE(bar, nullptr);
  // A run with no copies: 0 of 0. Qt would animate a busy bar for good.
  WriteControlProperty(C("进度条1"), prop::kProgressMaximum, 0);
  WriteControlProperty(C("进度条1"), prop::kProgressPosition, 0);
  EXPECT_GT(bar->maximum(), bar->minimum());
  EXPECT_EQ(bar->value(), bar->minimum());
  EXPECT_EQ(ReadControlProperty(C("进度条1"), prop::kProgressMaximum).AsInt(), 0);
  // A range shows as it is again.
  WriteControlProperty(C("进度条1"), prop::kProgressMaximum, 6);
  WriteControlProperty(C("进度条1"), prop::kProgressPosition, 2);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 6);
  EXPECT_EQ(bar->value(), 2);
}

TEST_F(QtView, ARealClickWhoseHandlerRunsOutOfMemoryIsToldAndTheViewGoesOn) {
  int clicks = 0;
  RegisterHandler("视图窗口", "按钮1", Event::Clicked, [&](const EventArgs&) {
    // Only the first click throws; the second shows that the view still delivers clicks
    // afterwards.
    if (++clicks == 1) throw std::bad_alloc();
  });
  // The responder answers the out-of-memory box with OK and records what was asked, which
  // Requests() returns.
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  QTest::mouseClick(PeerWidget(C("按钮1")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // Exactly one box was asked for, because only the first click failed.
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, "内存不足，操作没有完成。");
  QTest::mouseClick(PeerWidget(C("按钮1")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicks, 2);
}

TEST_F(QtView, RealClickAndKeysReachTheModelHandlers) {
  int clicks = 0;
  std::vector<int> keys;
  RegisterHandler("视图窗口", "按钮1", Event::Clicked, [&](const EventArgs&) { ++clicks; });
  RegisterHandler("视图窗口", "编辑框1", Event::KeyPressed, [&](const EventArgs& a) { keys.push_back(a.key); });
  QTest::mouseClick(PeerWidget(C("按钮1")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);

  // A real click on the edit box is what gives it the focus.
  QTest::mouseClick(PeerWidget(C("编辑框1")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(FocusedControl(window_), C("编辑框1"));
  QTest::keyClicks(PeerWidget(C("编辑框1")), "ab");
  QTest::keyClick(PeerWidget(C("编辑框1")), Qt::Key_F2);
  QTest::keyClick(PeerWidget(C("编辑框1")), Qt::Key_Return);
  EXPECT_EQ(Text(C("编辑框1")), "ab");
  // Letters arrive as their upper-case codes, and F2 and Return map to the toolkit's key
  // constants; Return adds nothing to the text.
  EXPECT_EQ(keys, (std::vector<int>{'A', 'B', kKeyF2, kKeyEnter}));
}

TEST_F(QtView, TypingReachesAHiddenFocusedEditBox) {
  std::vector<std::string> texts;
  RegisterHandler("视图窗口", "隐藏框", Event::TextChanged,
                  [&](const EventArgs& a) { texts.push_back(Text(a.control)); });
  // The hidden box has no visible widget to type into, so keys go to the window's widget and the
  // view routes them to the focused control.
  FocusControl(C("隐藏框"));
  QWidget* w = PeerWidget(window_);
  QTest::keyClicks(w, "x1");
  QTest::keyClick(w, Qt::Key_Backspace);
  EXPECT_EQ(Text(C("隐藏框")), "x");
  // One TextChanged per keystroke, Backspace included, and each handler sees the text after that
  // key.
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "x1", "x"}));
  EXPECT_EQ(Text(C("编辑框1")), "");
}

// The standard editing keys of a Linux edit box, in a shown edit box (Qt's
// own) and in a hidden one that holds the focus (the view's): Ctrl+A then
// typing replaces, Ctrl+X and Ctrl+V move the text, Ctrl+Z takes a change back.
TEST_F(QtView, EditBoxesTakeTheStandardEditingKeys) {
  for (const char* name : {"编辑框1", "隐藏框"}) {
    const Control edit = C(name);
    QWidget* target = PeerWidget(window_);
    // The shown box takes the focus by a real click and gets the keys on its own widget; the
    // hidden box is focused through the model and gets them through the window.
    if (std::string(name) == "编辑框1") {
      QTest::mouseClick(PeerWidget(edit), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
      target = PeerWidget(edit);
    } else {
      FocusControl(edit);
    }
    ASSERT_EQ(FocusedControl(window_), edit) << name;
    QTest::keyClicks(target, "old");
    ASSERT_EQ(Text(edit), "old") << name;
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, "new");
    EXPECT_EQ(Text(edit), "new") << name;
    // Ctrl+A, Backspace empties the box.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backspace);
    EXPECT_EQ(Text(edit), "") << name;
    // Ctrl+Z takes back the Backspace that emptied the box, bringing back the "new" typed over the
    // selection.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(edit), "new") << name;
    // Cut and paste twice.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Text(edit), "") << name;
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    // The cut left the box empty with nothing selected, so the two pastes of "new" give "newnew".
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(edit), "newnew") << name;
    // Ctrl+C copies and leaves the text; a paste over the selection replaces it.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("newnew")) << name;
    QGuiApplication::clipboard()->setText(QStringLiteral("中文"));
    // The Ctrl+A selection is still in place, so this paste replaces all of "newnew".
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(edit), "中文") << name;
    // Without Ctrl+A typing adds to the end.
    QTest::keyClicks(target, "x");
    EXPECT_EQ(Text(edit), "中文x") << name;
  }
}

TEST_F(QtView, AnInputMethodReplacesTheTextCtrlASelectedInAHiddenBox) {
  FocusControl(C("隐藏框"));
  QWidget* w = PeerWidget(window_);
  QTest::keyClicks(w, "abc");
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QInputMethodEvent typed;
  // The committed text replaces the Ctrl+A selection as typed keys would.
  typed.setCommitString(QStringLiteral("张三"));
  QApplication::sendEvent(w, &typed);
  EXPECT_EQ(Text(C("隐藏框")), "张三");
  // A selection made on a text that has changed since selects nothing.
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  // The model write after Ctrl+A changes the text, so the typed "x" is added to the end instead of
  // replacing anything.
  WriteControlProperty(C("隐藏框"), prop::kEditText, "李四");
  QTest::keyClicks(w, "x");
  EXPECT_EQ(Text(C("隐藏框")), "李四x");
}

TEST_F(QtView, HotkeyFromARealKeyPress) {
  std::vector<int64_t> got;
  RegisterHandler("视图窗口", "标签1", Event::Feedback, [&](const EventArgs& a) { got.push_back(a.value1); });
  // The Feedback handler receives the id returned here as value1, and the window must be marked
  // active for the key to count.
  const int id = RegisterGlobalHotKey(window_, C("标签1"), kModCtrl, 'S');
  InputWindowActivated(window_, true);
  QTest::keyClick(PeerWidget(window_), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(got, (std::vector<int64_t>{id}));
}

TEST_F(QtView, HotkeysStillWorkAfterAMessageBoxCloses) {
  std::vector<int64_t> got;
  RegisterHandler("视图窗口", "标签1", Event::Feedback, [&](const EventArgs& a) { got.push_back(a.value1); });
  const int id = RegisterGlobalHotKey(window_, C("标签1"), kModCtrl, 'S');
  InputWindowActivated(window_, true);
  // Answer the real box from inside its own event loop, as a person would;
  // while it is up the window is not the active one.
  bool sawBox = false;
  // The timer fires inside the box's own modal loop and marks the window inactive, as the system
  // would while the box is up.
  QTimer::singleShot(50, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      sawBox = true;
      InputWindowActivated(window_, false);
      box->close();
    }
  });
  ShowMessageBox("已完成", 64, "信息：");
  EXPECT_TRUE(sawBox);
  // After the box returns, the window is active again without being marked so by the test, so the
  // hotkey fires exactly once.
  EXPECT_EQ(ActiveWindow().id, window_.id);
  QTest::keyClick(PeerWidget(window_), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(got, (std::vector<int64_t>{id}));
}

TEST_F(QtView, AYesNoBoxAndTheStandardDialogsSpeakChinese) {
  // Whatever the system's locale: the test runs in the C locale.
  QStringList buttons;
  // Clicks No from inside the box's loop and records every button caption first.
  QTimer::singleShot(50, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      for (QPushButton* b : box->findChildren<QPushButton*>()) buttons << b->text();
      if (auto* m = qobject_cast<QMessageBox*>(box)) m->button(QMessageBox::No)->click();
    }
  });
  EXPECT_EQ(ShowMessageBox("是否继续编辑上次设计？", kMessageYesNo), kAnswerNo);
  // Sorting makes the check independent of the order findChildren returns.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"否(&N)", "是(&Y)"})) << buttons.join(",").toStdString();
  // The other boxes, whether Qt's translations are installed or not.
  const struct {
    int flags;
    QStringList captions;
  } boxes[] = {{kMessageOk, {"确定"}},
               {kMessageOkCancel, {"取消", "确定"}},
               {kMessageYesNoCancel, {"取消", "否(&N)", "是(&Y)"}}};
  for (const auto& b : boxes) {
    QStringList shown;
    QTimer::singleShot(50, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        for (QPushButton* button : box->findChildren<QPushButton*>()) shown << button->text();
        // Closing is enough here; the returned answer is not checked for these boxes.
        box->close();
      }
    });
    ShowMessageBox("消息", b.flags);
    shown.sort();
    EXPECT_EQ(shown, b.captions) << shown.join(",").toStdString();
  }
  // These strings come from Qt's own translation contexts, so they show that the Chinese
  // translations are loaded.
  EXPECT_EQ(QFileDialog::tr("&Open"), QString("打开(&O)"));
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Red:"), QString("红(&R)："));
  EXPECT_EQ(QCoreApplication::translate("QFontDatabase", "Any"), QString("任意"));
  // Style names stay the fonts' own, which the font dialog matches.
  EXPECT_EQ(QCoreApplication::translate("QFontDatabase", "Bold"), QString("Bold"));
  // Both the default locale and the system locale report Chinese even though the process runs in
  // the C locale.
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
  EXPECT_EQ(QLocale::system().language(), QLocale::Chinese);
}

// The file dialog's list, as a person sees it: dates and sizes in the Chinese
// form, whatever the system's locale (the test runs in the C locale).
TEST_F(QtView, TheFileDialogShowsDatesAndSizesTheChineseWay) {
  test::TempDir dir;
  const std::string folder = dir.str();
  // A 10-byte file whose size is checked below as shown in the Chinese form.
  test::WriteAll(folder + "/名单.xls", std::string(10, 'x'));
  QDateTime when(QDate(2026, 3, 5), QTime(9, 7));
  {
    QFile f(QString::fromStdString(folder + "/名单.xls"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The modification time is set so that the date shown can be checked exactly.
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  std::filesystem::create_directory(dir.path() / "资料");
  QStringList row;
  QString folderType;
  // A zero timer runs once the dialog's modal loop has started; it polls up to 200 times with 20
  // ms waits for the file's row to appear, then collects every column of that row and column 2 of
  // the folder's row.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int i = 0; model && i < 200 && row.isEmpty(); ++i) {
      QTest::qWait(20);
      const QModelIndexList found = model->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                                 QStringLiteral("名单.xls"), 1, Qt::MatchExactly);
      if (found.isEmpty()) continue;
      for (int column = 0; column < model->columnCount(found[0].parent()); ++column) {
        row << model->index(found[0].row(), column, found[0].parent()).data().toString();
      }
      const QModelIndexList folder = model->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                                  QStringLiteral("资料"), 1, Qt::MatchExactly);
      if (!folder.isEmpty()) folderType = model->index(folder[0].row(), 2, folder[0].parent()).data().toString();
    }
    // Rejecting ends the dialog so that ShowCommonDialog returns.
    dialog->reject();
  });
  const Control dialog = C("文件对话框");
  WriteControlProperty(dialog, prop::kDialogFolder, folder);
  ShowCommonDialog(dialog);
  // Columns 1 and 3 of the row hold the size and the modification time.
  ASSERT_EQ(row.size(), 4) << row.join("|").toStdString();
  EXPECT_EQ(row[1], QString("10 字节"));
  EXPECT_EQ(folderType, QString("文件夹"));
  EXPECT_EQ(row[3], QString("2026/3/5 09:07")) << row[3].toStdString();
}

TEST_F(QtView, AYesNoBoxIsAnsweredOnlyByItsButtons) {
  // Escape or closing the box must not count as No: after "是否保存当前设计？"
  // No discards the design.
  bool stillUp = false;
  QTimer::singleShot(50, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      QTest::keyClick(box, Qt::Key_Escape);
      if (QWidget* focused = box->focusWidget()) QTest::keyClick(focused, Qt::Key_Escape);
      box->close();
      QCoreApplication::processEvents();
      stillUp = box->isVisible() && QApplication::activeModalWidget() == box;
      // Only this button click ends the box, and its answer is Yes.
      box->button(QMessageBox::Yes)->click();
    }
  });
  EXPECT_EQ(ShowMessageBox("是否保存当前设计？", kMessageYesNo), kAnswerYes);
  EXPECT_TRUE(stillUp);
}

TEST_F(QtView, DraggingAChildControlWithTheMouse) {
  RegisterHandler("视图窗口", "面板", Event::LeftMousePressed,
                  [](const EventArgs& a) { SendControlMessage(a.control, kWmNcLButtonDown, kHtCaption, 0); });
  QWidget* panel = PeerWidget(C("面板"));
  // The test cursor is put at the press point so that the drag measures its movement from there.
  SetTestCursorPosition(panel->mapToGlobal(QPoint(10, 10)).x(), panel->mapToGlobal(QPoint(10, 10)).y());
  QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(panel, QPoint(30, 15));
  // The mouse moves from 10,10 to 30,15, so the panel goes from 150,100 to 170,105, and the
  // release ends the drag.
  QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(30, 15));
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(Left(C("面板")), 170);
  EXPECT_EQ(Top(C("面板")), 105);
  EXPECT_EQ(panel->pos(), QPoint(170, 105));
}

}  // namespace
}  // namespace tuvexa
