#include "platform/qt/qt_view.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/canvas/fonts.h"
#include "platform/qt/application.h"
#include "platform/ui/internal.h"

namespace tuvexa {

namespace {

constexpr const char* kIdProperty = "tuvexa_control";

// A changed report-view list shows the model at the latest this long after
// its first change; all changes meanwhile make one update.
constexpr int kListUpdateDelayMs = 25;

QColor ToQColor(int64_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Colour FromQColor(const QColor& c) {
  return static_cast<Colour>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Controls draw their fonts as the boards do (the Windows names mapped to
// installed fonts); a control without a font name shows "微软雅黑".
QFont ToQFont(CanvasFont f) {
  if (f.name.empty()) f.name = "微软雅黑";
  return QtFontFor(f);
}

CanvasFont FromQFont(const QFont& q) {
  CanvasFont f;
  f.name = q.family().toStdString();
  f.size = q.pointSizeF() > 0 ? q.pointSizeF() : q.pixelSize() * 72.0 / 96.0;
  f.bold = q.bold();
  return f;
}

// The top left pixel of a grabbed picture; nothing for a grab that failed.
std::optional<ScreenColour> PixelOf(const QPixmap& grabbed) {
  const QImage img = grabbed.toImage();
  if (img.isNull() || img.width() < 1 || img.height() < 1) return std::nullopt;
  const QColor c = img.pixelColor(0, 0);
  return ScreenColour{c.red(), c.green(), c.blue()};
}

// A picture as a QImage over the picture's own pixels (no copy).
QImage ImageOf(const Picture& p) {
  if (p.empty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(p.pixels.data()), p.width, p.height, p.width * 4,
                QImage::Format_ARGB32);
}

Control ControlOf(const QObject* o) {
  if (!o) return {};
  const QVariant v = o->property(kIdProperty);
  return v.isValid() ? Control{v.toULongLong()} : Control{};
}

int64_t Prop(Control c, int index) { return ReadControlProperty(c, index).AsInt(); }

int Modifiers(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ControlModifier) r |= kModCtrl;
  if (m & Qt::ShiftModifier) r |= kModShift;
  if (m & Qt::AltModifier) r |= kModAlt;
  return r;
}

int VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // same codes
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kKeyF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyCtrl;
    case Qt::Key_Alt: return kKeyAlt;
    default: return 0;
  }
}

Qt::CursorShape Pointer(int64_t p) {
  switch (p) {
    case kPointerCross: return Qt::CrossCursor;
    case kPointerIBeam: return Qt::IBeamCursor;
    case kPointerHand: return Qt::PointingHandCursor;
    case kPointerSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// "description|pattern|description|pattern" -> Qt's "description (pattern);;...".
QString QtFilter(const std::string& filter) {
  QStringList parts = Q(filter).split('|');
  QStringList out;
  for (int i = 0; i < parts.size(); i += 2) {
    if (parts[i].isEmpty() && i + 1 >= parts.size()) continue;
    if (i + 1 < parts.size()) {
      QString pattern = parts[i + 1];
      pattern.replace("*.*", "*");
      pattern.replace(';', ' ');
      out << parts[i] + " (" + pattern + ")";
    } else {
      out << parts[i];
    }
  }
  return out.join(";;");
}

std::string UnixText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i]);
  }
  return out;
}

// Text typed or committed by an input method into the window's focused edit
// box while no input widget of its own shows it (the view's editing of such
// boxes, below).
void TypeIntoHiddenEdit(Control window, const std::string& text);

// ---- Widgets drawn by the toolkit ------------------------------------------------

class PeerWidget : public QWidget {
 public:
  PeerWidget(Control c, QWidget* parent) : QWidget(parent), c_(c) {
    setMouseTracking(true);
    if (!parent) setAttribute(Qt::WA_InputMethodEnabled);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!IsOpen(c_)) return;
    QPainter p(this);
    switch (ui::KindOf(c_)) {
      case ControlKind::Window:
        p.fillRect(rect(), ToQColor(Prop(c_, prop::kWindowBackColour)));
        p.drawImage(0, 0, ImageOf(ui::DecodedPicture(c_, prop::kWindowPicture)));
        break;
      case ControlKind::PictureBox: {
        p.fillRect(rect(), ToQColor(Prop(c_, prop::kPictureBoxBackColour)));
        const QImage img = ImageOf(ui::DecodedPicture(c_, prop::kPictureBoxPicture));
        if (img.isNull()) break;
        const int64_t fit = Prop(c_, prop::kPictureBoxFit);
        if (fit == 1) {
          p.drawImage(rect(), img);
        } else if (fit == 2) {
          p.drawImage((width() - img.width()) / 2, (height() - img.height()) / 2, img);
        } else {
          p.drawImage(0, 0, img);
        }
        break;
      }
      case ControlKind::Board:
        // A board's pixels are opaque: shown as they are, only the part
        // that needs painting, never converted as a whole.
        if (const Picture* image = ui::BoardImage(c_); image && !image->empty()) {
          const QImage board(reinterpret_cast<const uchar*>(image->pixels.data()), image->width, image->height,
                             static_cast<qsizetype>(image->width) * 4, QImage::Format_RGB32);
          const QRect part = e->rect() & board.rect();
          if (!part.isEmpty()) p.drawImage(part.topLeft(), board, part);
        }
        break;
      case ControlKind::Label:
        p.fillRect(rect(), ToQColor(Prop(c_, prop::kLabelBackColour)));
        [[fallthrough]];
      case ControlKind::TransparentLabel: {
        // A text lying on a drawing board shows where and how the board
        // will write it: from the top left, one line unless the text breaks
        // it, never wrapped or clipped to fit.
        if (ui::KindOf(c_) == ControlKind::TransparentLabel && ui::KindOf(ParentControl(c_)) == ControlKind::Board) {
          PaintBoardText(p, font(), 0, 0, 0, Text(c_), ToQColor(Prop(c_, prop::kLabelTextColour)), std::nullopt);
          break;
        }
        p.setFont(font());
        p.setPen(ToQColor(Prop(c_, prop::kLabelTextColour)));
        const int64_t align = Prop(c_, prop::kLabelAlign);
        const int h = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(rect(), h | Qt::AlignVCenter | Qt::TextWordWrap, Q(UnixText(Text(c_))));
        break;
      }
      case ControlKind::PictureButton: {
        int which = prop::kButtonNormal;
        if (pressed_ && underMouse()) {
          which = prop::kButtonPressed;
        } else if (underMouse()) {
          which = prop::kButtonHot;
        }
        QImage img = ImageOf(ui::DecodedPicture(c_, which));
        if (img.isNull()) img = ImageOf(ui::DecodedPicture(c_, prop::kButtonNormal));
        if (!isEnabled()) p.setOpacity(0.45);
        p.drawImage(rect(), img);
        break;
      }
      case ControlKind::ColourPicker:
        p.fillRect(rect(), QColor(250, 250, 250));
        p.fillRect(rect().adjusted(3, 3, -3, -3), ToQColor(Prop(c_, prop::kPickerColour)));
        p.setPen(QColor(120, 120, 120));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
      case ControlKind::CheckBox: {
        const QRect box(1, (height() - 13) / 2, 13, 13);
        p.fillRect(box, Qt::white);
        p.setPen(QColor(90, 90, 90));
        p.drawRect(box);
        if (Prop(c_, prop::kCheckTicked)) {
          p.setPen(QPen(Qt::black, 2));
          p.drawLine(box.left() + 3, box.center().y(), box.center().x(), box.bottom() - 3);
          p.drawLine(box.center().x(), box.bottom() - 3, box.right() - 2, box.top() + 3);
        }
        p.setFont(font());
        p.setPen(ToQColor(Prop(c_, prop::kCheckTextColour)));
        p.drawText(rect().adjusted(19, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(Text(c_)));
        break;
      }
      default:
        break;
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = e->button() == Qt::LeftButton;
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    pressed_ = false;
    update();
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void inputMethodEvent(QInputMethodEvent* e) override {
    if (!e->commitString().isEmpty()) TypeIntoHiddenEdit(c_, e->commitString().toStdString());
    e->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    if (query == Qt::ImEnabled) return true;
    if (query == Qt::ImCursorRectangle) return QRect(0, 0, 1, 16);
    return QWidget::inputMethodQuery(query);
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (IsOpen(c_)) InputCloseWindow(c_);
  }
  void moveEvent(QMoveEvent*) override { ReportGeometry(); }
  void resizeEvent(QResizeEvent*) override { ReportGeometry(); }

 private:
  void ReportGeometry() {
    if (isWindow() && IsOpen(c_) && !applying) {
      const QRect g = geometry();
      InputWindowGeometry(c_, g.x(), g.y(), g.width(), g.height());
    }
  }

 public:
  bool applying = false;  // geometry set from the model

 private:
  Control c_;
  bool pressed_ = false;
};

// A font dialog that also chooses the font's colour, and bold for every
// family: a family with a bold face of its own takes it (the style list and
// the "粗体" box go together), any other is thickened by Qt, as the drawing
// boards then draw it.
class FontColourDialog : public QDialog {
 public:
  FontColourDialog(const CanvasFont& font, Colour colour, const QString& title, QWidget* parent)
      : QDialog(parent), colour_(ToQColor(colour)), name_(font.name.empty() ? "微软雅黑" : font.name) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("字体") : title);
    QFont initial = ToQFont(font);
    initial.setPointSizeF(font.size > 0 ? font.size : 12);
    shownFamily_ = QFontInfo(initial).family();
    fonts_ = new QFontDialog(initial, this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    if (auto* sample = fonts_->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
      sample->setText(QStringLiteral("中文字体 AaBbYyZz"));
    }
    bold_ = new QCheckBox(QStringLiteral("粗体"), this);
    bold_->setChecked(font.bold);
    connect(fonts_, &QFontDialog::currentFontChanged, this, [this](const QFont& f) {
      if (HasRealBold(f.family())) {
        QSignalBlocker quiet(bold_);
        bold_->setChecked(f.weight() >= QFont::DemiBold);
      }
    });
    connect(bold_, &QCheckBox::toggled, this, [this](bool on) {
      QFont f = fonts_->currentFont();
      if (!HasRealBold(f.family()) || (f.weight() >= QFont::DemiBold) == on) return;
      f.setBold(on);
      f.setStyleName(QString());
      fonts_->setCurrentFont(f);
    });
    colourButton_ = new QPushButton(QStringLiteral("颜色…"), this);
    connect(colourButton_, &QPushButton::clicked, this, [this] {
      const QColor c = QColorDialog::getColor(colour_, this, QStringLiteral("颜色"));
      if (c.isValid()) {
        colour_ = c;
        ShowColour();
      }
    });
    ShowColour();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(bold_);
    row->addWidget(colourButton_);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(row);
  }
  // A family left as the dialog showed it keeps the name it was given
  // ("微软雅黑" stays "微软雅黑", not the installed family that draws it).
  CanvasFont Font() const {
    CanvasFont f = FromQFont(fonts_->currentFont());
    if (Q(f.name) == shownFamily_) f.name = name_;
    // The style list says it for a family with a bold face, the box for one
    // without.
    const QFont shown = fonts_->currentFont();
    f.bold = HasRealBold(shown.family()) ? shown.weight() >= QFont::DemiBold : bold_->isChecked();
    return f;
  }
  Colour ChosenColour() const { return FromQColor(colour_); }

 private:
  void ShowColour() {
    colourButton_->setStyleSheet(QStringLiteral("QPushButton { border-left: 18px solid %1; padding: 4px 8px; }")
                                     .arg(colour_.name()));
  }
  QFontDialog* fonts_;
  QCheckBox* bold_;
  QPushButton* colourButton_;
  QColor colour_;
  std::string name_;
  QString shownFamily_;
};

// ---- The view ---------------------------------------------------------------------

// A yes/no question has no way out but its two buttons: Escape and the
// window's close button would otherwise count as No, and after "是否保存当前设计？"
// No discards the design.
class AnswerRequired : public QObject {
 public:
  explicit AnswerRequired(QMessageBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
    if (event->type() == QEvent::Close && box_->clickedButton() == nullptr) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  QMessageBox* box_;
};

class QtView : public QObject, public ui::View {
 public:
  QtView() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      ui::FireDueTimers();
      TimersChanged();
    });
    listTimer_.setSingleShot(true);
    QObject::connect(&listTimer_, &QTimer::timeout, this, [this] { UpdateChangedLists(); });
    qApp->installEventFilter(this);
  }

  void WindowCreated(Control window) override {
    QWidget* w = Build(window, nullptr);
    if (!w) return;
    if (Visible(window)) w->show();
  }

  void WindowDestroyed(Control window) override {
    QWidget* w = Widget(window);
    Forget(window);
    if (w) {
      w->hide();
      w->deleteLater();
    }
  }

  void PropertyChanged(Control c, int index) override {
    QWidget* w = Widget(c);
    if (!w) return;
    switch (index) {
      case prop::kLeft:
      case prop::kTop:
      case prop::kWidth:
      case prop::kHeight:
        ApplyGeometry(c, w);
        return;
      case prop::kVisible:
        w->setVisible(Visible(c));
        SyncFocus(ui::WindowOf(c));
        return;
      case prop::kDisabled:
        w->setEnabled(Enabled(c));
        SyncFocus(ui::WindowOf(c));
        return;
      case prop::kMousePointer:
        w->setCursor(Pointer(Prop(c, prop::kMousePointer)));
        return;
      default:
        break;
    }
    if (ui::KindOf(c) == ControlKind::Window && index == prop::kWindowTitle) w->setWindowTitle(Q(Text(c)));
    if (ui::KindOf(c) == ControlKind::Combo) {
      LaterList(c);
      return;
    }
    ApplyKind(c, w);
    w->update();
  }

  void ContentChanged(Control c) override {
    QWidget* w = Widget(c);
    if (!w) return;
    if (ui::KindOf(c) == ControlKind::ListView || ui::KindOf(c) == ControlKind::Combo) {
      LaterList(c);
      return;
    }
    if (ui::KindOf(c) == ControlKind::Board) ApplyGeometry(c, w);
    ApplyKind(c, w);
    w->update();
  }

  void FocusChanged(Control window) override { SyncFocus(window); }

  void ActivateWindow(Control window) override {
    if (QWidget* w = Widget(window)) {
      w->raise();
      w->activateWindow();
    }
  }

  void TipChanged(Control target) override {
    if (QWidget* w = Widget(target)) w->setToolTip(Q(BalloonTipText(target)));
  }

  DialogAnswer ShowDialog(const DialogRequest& q) override {
    QWidget* parent = Widget(Control{q.ownerWindow});
    DialogAnswer a;
    switch (q.type) {
      case DialogType::MessageBox: {
        const int icon = q.flags & 0xF0;
        QMessageBox box(icon == kMessageIconError         ? QMessageBox::Critical
                        : icon == kMessageIconQuestion    ? QMessageBox::Question
                        : icon == kMessageIconWarning     ? QMessageBox::Warning
                        : icon == kMessageIconInformation ? QMessageBox::Information
                                                          : QMessageBox::NoIcon,
                        Q(q.title), Q(q.text), QMessageBox::NoButton, parent);
        const int buttons = q.flags & 0x0F;
        // The buttons carry the program's own Chinese captions, the ones Qt's
        // Chinese translations give them, also where those translations are
        // not installed.
        if (buttons == kMessageYesNo || buttons == kMessageYesNoCancel) {
          box.addButton(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
          box.addButton(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
          if (buttons == kMessageYesNoCancel) {
            box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
          } else {
            new AnswerRequired(&box);
          }
        } else {
          box.addButton(QMessageBox::Ok)->setText(QStringLiteral("确定"));
          if (buttons == kMessageOkCancel) box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        }
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        const auto role = clicked ? box.standardButton(clicked) : QMessageBox::Cancel;
        a.button = role == QMessageBox::Yes   ? kAnswerYes
                   : role == QMessageBox::No  ? kAnswerNo
                   : role == QMessageBox::Ok  ? kAnswerOk
                                              : kAnswerCancel;
        if ((buttons == kMessageYesNo) && a.button == kAnswerCancel) a.button = kAnswerNo;
        if (buttons == kMessageOk && a.button == kAnswerCancel) a.button = kAnswerOk;
        a.confirmed = true;
        break;
      }
      case DialogType::OpenFile:
      case DialogType::SaveFile: {
        QFileDialog dialog(parent, Q(q.title), Q(q.folder), QtFilter(q.filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(q.type == DialogType::SaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(q.type == DialogType::SaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!q.defaultExtension.empty()) dialog.setDefaultSuffix(Q(q.defaultExtension));
        if (!q.fileName.empty()) dialog.selectFile(Q(q.fileName));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
          a.confirmed = true;
          a.path = dialog.selectedFiles().first().toStdString();
        }
        break;
      }
      case DialogType::Font: {
        FontColourDialog dialog(q.font, q.colour, Q(q.title), parent);
        if (dialog.exec() == QDialog::Accepted) {
          a.confirmed = true;
          a.font = dialog.Font();
          a.colour = dialog.ChosenColour();
        }
        break;
      }
      case DialogType::Colour: {
        const QColor c = QColorDialog::getColor(ToQColor(q.colour), parent, Q(q.title));
        if (c.isValid()) {
          a.confirmed = true;
          a.colour = FromQColor(c);
        }
        break;
      }
      case DialogType::Folder: {
        const QString folder = QFileDialog::getExistingDirectory(parent, Q(q.title), QString(),
                                                                 QFileDialog::DontUseNativeDialog);
        a.confirmed = !folder.isEmpty();
        a.path = folder.toStdString();
        break;
      }
      case DialogType::PopupMenu: {
        QMenu menu(parent);
        for (size_t i = 0; i < q.menuItems.size(); ++i) {
          std::string caption = i < q.menuItemCaptions.size() ? q.menuItemCaptions[i] : std::string();
          if (caption.empty()) caption = q.menuItems[i];
          const std::string shortcut = i < q.menuItemShortcuts.size() ? q.menuItemShortcuts[i] : "";
          QAction* action = menu.addAction(Q(shortcut.empty() ? caption : caption + "\t" + shortcut));
          action->setEnabled(q.menuItemEnabled[i]);
          action->setData(Q(q.menuItems[i]));
        }
        if (QAction* chosen = menu.exec(QPoint(q.x, q.y))) {
          a.confirmed = true;
          a.menuItem = chosen->data().toString().toStdString();
        }
        break;
      }
    }
    return a;
  }

  void CursorPosition(int* x, int* y) override {
    const QPoint p = QCursor::pos();
    *x = p.x();
    *y = p.y();
  }

  std::optional<ScreenColour> ScreenColourAt(int x, int y) override {
    const QPoint at(x, y);
    // X11 (XWayland too) knows which window lies on top at a point, and
    // lets a program read its screen.
    const bool x11 = QGuiApplication::platformName() == QStringLiteral("xcb");
    // Over a window of the program's own, the pixel is what the program
    // draws there.
    if (QWidget* top = x11 ? QApplication::topLevelAt(at) : OwnWindowAt(at)) {
      return PixelOf(top->grab(QRect(top->mapFromGlobal(at), QSize(1, 1))));
    }
    // Elsewhere the screen's own pixel. A Wayland desktop does not let a
    // program read it, and the platforms without a display have no screen
    // (their "grab" gives no real pixels).
    if (!x11) return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) return std::nullopt;
    const QPoint local = at - screen->geometry().topLeft();
    return PixelOf(screen->grabWindow(0, local.x(), local.y(), 1, 1));
  }

  // Where the window system cannot say which window lies on top, the
  // program's own window at a point by its place: the active one first.
  static QWidget* OwnWindowAt(const QPoint& at) {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active->geometry().contains(at)) return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->geometry().contains(at)) return w;
    }
    return nullptr;
  }

  void Wake() override {
    if (!wakePending_.exchange(true)) QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }

  void ProcessNativeEvents(bool wait, int timeoutMs) override {
    if (wait && timeoutMs != 0) {
      QTimer limit;
      limit.setSingleShot(true);
      if (timeoutMs > 0) limit.start(timeoutMs);
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Widgets of closed windows go once no event of theirs is being handled.
    if (ui::BusyDepth() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The wait cursor over every window of the program while long work runs.
  void BusyCursorChanged(bool shown) override {
    if (shown == busyCursor_) return;
    busyCursor_ = shown;
    if (shown) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
  }

  void TimersChanged() override {
    if (ui::TestClockRunning()) return;
    const int64_t next = ui::MillisecondsToNextTimer();
    if (next < 0) {
      timer_.stop();
    } else {
      timer_.start(static_cast<int>(std::min<int64_t>(next, INT32_MAX)));
    }
  }

  QWidget* Widget(Control c) const {
    auto it = widgets_.find(c.id);
    return it == widgets_.end() ? nullptr : it->second;
  }

  // The widget, showing everything the model holds now.
  QWidget* ShownWidget(Control c) {
    QWidget* w = Widget(c);
    if (w && listsChanged_.erase(c.id)) UpdateListLike(c, w);
    return w;
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      wakePending_ = false;
      ui::RunPostedCalls();
      return true;
    }
    return QObject::event(e);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        return KeyPress(o, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        return Mouse(o, static_cast<QMouseEvent*>(e));
      case QEvent::FocusIn: {
        const Control c = ControlOf(o);
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (c && IsOpen(c) && ui::KindOf(c) != ControlKind::Window &&
            (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
          if (FocusedControl(ui::WindowOf(c)) != c) FocusControl(c);
        }
        return false;
      }
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate: {
        const Control c = ControlOf(o);
        if (c && IsOpen(c) && ui::KindOf(c) == ControlKind::Window) {
          InputWindowActivated(c, e->type() == QEvent::WindowActivate);
        }
        return false;
      }
      default:
        return false;
    }
  }

 private:
  static bool NativeInput(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QScrollBar*>(w) ||
           qobject_cast<QTreeWidget*>(w);
  }

  QWidget* Build(Control c, QWidget* parent) {
    const ControlKind kind = ui::KindOf(c);
    if (IsNonVisual(kind)) return nullptr;
    QWidget* w = nullptr;
    switch (kind) {
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [c](const QString& text) { InputEditText(c, text.toStdString()); });
        w = edit;
        break;
      }
      case ControlKind::Combo: {
        auto* combo = new QComboBox(parent);
        QObject::connect(combo, &QComboBox::activated, combo, [c](int index) { InputSelectComboItem(c, index); });
        w = combo;
        break;
      }
      case ControlKind::HScrollBar:
      case ControlKind::VScrollBar: {
        auto* bar = new QScrollBar(kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, c](int value) {
          if (!applying_ && IsOpen(c) && Prop(c, prop::kScrollPosition) != value) InputScroll(c, value);
        });
        w = bar;
        break;
      }
      case ControlKind::ProgressBar:
        w = new QProgressBar(parent);
        static_cast<QProgressBar*>(w)->setTextVisible(false);
        break;
      case ControlKind::ListView: {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        w = list;
        break;
      }
      default:
        w = new PeerWidget(c, parent);
        break;
    }
    if (!parent) {
      w->setWindowFlags(ui::IsFrameless(c) ? Qt::Window | Qt::FramelessWindowHint : Qt::Window);
      w->setFocusPolicy(Qt::ClickFocus);
    }
    w->setProperty(kIdProperty, QVariant::fromValue<qulonglong>(c.id));
    w->installEventFilter(this);
    widgets_[c.id] = w;
    ApplyGeometry(c, w);
    w->setEnabled(Enabled(c));
    w->setCursor(Pointer(Prop(c, prop::kMousePointer)));
    if (!BalloonTipText(c).empty()) w->setToolTip(Q(BalloonTipText(c)));
    if (kind == ControlKind::Window) w->setWindowTitle(Q(Text(c)));
    ApplyKind(c, w);
    for (Control child : ui::ChildrenOf(c)) Build(child, w);
    if (parent) w->setVisible(Visible(c));
    return w;
  }

  void Forget(Control c) {
    for (Control child : ui::ChildrenOf(c)) Forget(child);
    widgets_.erase(c.id);
    listColumns_.erase(c.id);
    listsChanged_.erase(c.id);
    undo_.erase(c.id);
    if (selected_.first == c.id) selected_ = {};
  }

  void ApplyGeometry(Control c, QWidget* w) {
    const QRect g(Left(c), Top(c), std::max(0, Width(c)), std::max(0, Height(c)));
    auto* peer = dynamic_cast<PeerWidget*>(w);
    if (peer) peer->applying = true;
    w->setGeometry(g);
    if (peer) peer->applying = false;
  }

  void ApplyKind(Control c, QWidget* w) {
    applying_ = true;
    switch (ui::KindOf(c)) {
      case ControlKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(w);
        const QString text = Q(Text(c));
        if (edit->text() != text) edit->setText(text);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, ToQColor(Prop(c, prop::kEditTextColour)));
        pal.setColor(QPalette::Base, ToQColor(Prop(c, prop::kEditBackColour)));
        edit->setPalette(pal);
        edit->setFont(ToQFont(ReadControlProperty(c, prop::kEditFont).AsFont()));
        break;
      }
      case ControlKind::Combo:
        listsChanged_.erase(c.id);
        UpdateCombo(c, static_cast<QComboBox*>(w));
        break;
      case ControlKind::HScrollBar:
      case ControlKind::VScrollBar: {
        auto* bar = static_cast<QScrollBar*>(w);
        bar->setRange(static_cast<int>(Prop(c, prop::kScrollMinimum)), static_cast<int>(Prop(c, prop::kScrollMaximum)));
        bar->setPageStep(static_cast<int>(Prop(c, prop::kScrollPageStep)));
        bar->setValue(static_cast<int>(Prop(c, prop::kScrollPosition)));
        break;
      }
      case ControlKind::ProgressBar: {
        auto* bar = static_cast<QProgressBar*>(w);
        // Qt shows a range of no width (0..0) as an endless busy animation;
        // here it is an empty bar, as the model has it.
        const int minimum = static_cast<int>(Prop(c, prop::kProgressMinimum));
        const int maximum = static_cast<int>(Prop(c, prop::kProgressMaximum));
        if (maximum > minimum) {
          bar->setRange(minimum, maximum);
          bar->setValue(static_cast<int>(Prop(c, prop::kProgressPosition)));
        } else {
          bar->setRange(minimum, minimum + 1);
          bar->setValue(minimum);
        }
        break;
      }
      case ControlKind::Label:
      case ControlKind::TransparentLabel:
      case ControlKind::CheckBox:
        w->setFont(ToQFont(ReadControlProperty(c, prop::kLabelFont).AsFont()));
        break;
      case ControlKind::ListView: {
        auto* list = static_cast<QTreeWidget*>(w);
        list->setFont(ToQFont(ReadControlProperty(c, prop::kLabelFont).AsFont()));
        listsChanged_.erase(c.id);
        UpdateList(c, list);
        break;
      }
      default:
        break;
    }
    applying_ = false;
  }

  // ---- The report-view list and the combo boxes ----
  // The toolkit says only that a list changed. An import fills a list cell by
  // cell, handling the window's events between rows, and a page drawing fills
  // a layer list item by item; updating and painting the widget after each
  // change would cost the whole list every time. So the changes of a short
  // while make one update, which compares the widget with the model and
  // changes only what differs (rows or items added or removed, cells set,
  // rows or columns cleared), never rebuilding it. The update comes at once
  // when the widget is asked for (PeerWidget). The wait grows with the cost
  // of an update, so that huge lists stay linear.
  void LaterList(Control c) {
    listsChanged_.insert(c.id);
    if (!listTimer_.isActive()) listTimer_.start(listDelayMs_);
  }

  void UpdateListLike(Control c, QWidget* w) {
    if (auto* list = qobject_cast<QTreeWidget*>(w)) {
      UpdateList(c, list);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      UpdateCombo(c, combo);
    }
  }

  void UpdateChangedLists() {
    std::set<uint64_t> changed;
    changed.swap(listsChanged_);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (uint64_t id : changed) {
      if (QWidget* w = Widget(Control{id})) UpdateListLike(Control{id}, w);
    }
    const int64_t cost = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    listDelayMs_ = static_cast<int>(std::clamp<int64_t>(4 * cost, kListUpdateDelayMs, 250));
  }

  void UpdateList(Control c, QTreeWidget* list) {
    SyncListHeader(c, list);
    const int rows = ListViewItemCount(c);
    const int shown = list->topLevelItemCount();
    const int cells = std::max(1, ListViewColumnCount(c));
    if (rows == 0) {
      list->clear();
    } else {
      for (int i = shown - 1; i >= rows; --i) delete list->takeTopLevelItem(i);
    }
    for (int i = 0; i < std::min(rows, shown); ++i) SyncListRow(c, list->topLevelItem(i), i, cells);
    if (rows > shown) {
      QList<QTreeWidgetItem*> added;
      for (int i = shown; i < rows; ++i) {
        QStringList texts;
        for (int k = 0; k < cells; ++k) texts << Q(ListViewGetItemText(c, i, k));
        added << new QTreeWidgetItem(texts);
      }
      list->addTopLevelItems(added);
    }
  }

  // The items that differ between the widget and the model, between their
  // common first and last items, are removed and inserted; the rest stays.
  void UpdateCombo(Control c, QComboBox* combo) {
    applying_ = true;
    const std::vector<std::string> model = ui::ComboItems(c);
    const int want = static_cast<int>(model.size());
    const int have = combo->count();
    int head = 0;
    while (head < have && head < want && combo->itemText(head) == Q(model[head])) ++head;
    int tail = 0;
    while (tail < have - head && tail < want - head &&
           combo->itemText(have - 1 - tail) == Q(model[want - 1 - tail])) {
      ++tail;
    }
    if (head == 0 && tail == 0) {
      combo->clear();
    } else {
      for (int i = have - tail - 1; i >= head; --i) combo->removeItem(i);
    }
    QStringList added;
    for (int i = head; i < want - tail; ++i) added << Q(model[i]);
    if (!added.isEmpty()) combo->insertItems(head, added);
    combo->setCurrentIndex(static_cast<int>(Prop(c, prop::kComboCurrent)));
    const QFont font = ToQFont(ReadControlProperty(c, prop::kLabelFont).AsFont());
    if (combo->font() != font) combo->setFont(font);
    applying_ = false;
  }

  // Columns the model keeps keep the width the user dragged them to; new or
  // changed ones take the model's.
  void SyncListHeader(Control c, QTreeWidget* list) {
    std::vector<ListColumn> columns;
    for (int i = 0; i < ListViewColumnCount(c); ++i) {
      columns.push_back({Q(ListViewColumnTitle(c, i)), ListViewColumnWidth(c, i)});
    }
    const auto known = listColumns_.find(c.id);
    if (known != listColumns_.end() && known->second == columns) return;
    size_t kept = 0;
    if (known != listColumns_.end()) {
      const std::vector<ListColumn>& before = known->second;
      while (kept < std::min(columns.size(), before.size()) && before[kept] == columns[kept]) ++kept;
    }
    QStringList titles;
    for (const ListColumn& column : columns) titles << column.title;
    if (titles.isEmpty()) titles << QString();  // no column yet: a blank header, not Qt's "1"
    list->setColumnCount(static_cast<int>(titles.size()));
    list->setHeaderLabels(titles);
    for (size_t i = kept; i < columns.size(); ++i) {
      list->setColumnWidth(static_cast<int>(i), columns[i].width);
    }
    listColumns_[c.id] = std::move(columns);
  }

  static void SyncListRow(Control c, QTreeWidgetItem* item, int row, int cells) {
    for (int k = 0; k < std::max(cells, item->columnCount()); ++k) {
      const QString text = k < cells ? Q(ListViewGetItemText(c, row, k)) : QString();
      if (item->text(k) != text) item->setText(k, text);
    }
  }

  void SyncFocus(Control window) {
    QWidget* ww = Widget(window);
    if (!ww) return;
    const Control f = FocusedControl(window);
    QWidget* fw = f ? Widget(f) : nullptr;
    if (fw && NativeInput(fw) && fw->isVisible() && fw->isEnabled()) {
      fw->setFocus(Qt::OtherFocusReason);
    } else {
      ww->setFocus(Qt::OtherFocusReason);
    }
  }

  bool KeyPress(QObject* o, QKeyEvent* e) {
    if (forwarding_ || !o->isWidgetType()) return false;
    const Control window = ControlOf(static_cast<QWidget*>(o)->window());
    if (!window || !IsOpen(window)) return false;
    const int vk = VirtualKey(e->key());
    const int mods = Modifiers(e->modifiers());
    if (vk && InputKey(window, vk, mods, e->isAutoRepeat())) return true;
    if (!IsOpen(window)) return true;
    const Control focus = FocusedControl(window);
    QWidget* fw = focus ? Widget(focus) : nullptr;
    if (fw && fw == QApplication::focusWidget() && NativeInput(fw)) {
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                     e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count());
      forwarding_ = true;
      QCoreApplication::sendEvent(fw, &copy);
      forwarding_ = false;
      return true;
    }
    // The focused control is not a shown input widget (a hidden edit box holds
    // the focus, or a board): the view edits its text itself, with the keys
    // of a Linux edit box.
    if (focus && ui::KindOf(focus) == ControlKind::Edit) HiddenEditKey(window, focus, e, mods);
    return true;
  }

 public:
  // Typing into a hidden edit box replaces its text once Ctrl+A has selected
  // it, and adds to its end otherwise.
  void TypeIntoHidden(Control window, const std::string& text) {
    const Control edit = FocusedControl(window);
    if (!edit || ui::KindOf(edit) != ControlKind::Edit || !Enabled(edit) || text.empty()) return;
    ChangeHiddenEdit(edit, AllSelected(edit) ? text : Text(edit) + text);
  }

 private:
  // Ctrl+A selects the whole text; Ctrl+C and Ctrl+X copy it (Ctrl+X then
  // empties the box); Ctrl+V pastes the clipboard's text in its place or at
  // the end; Ctrl+Z takes back the last change; Backspace removes the
  // selection or the last character. Other keys with Ctrl or Alt type nothing.
  void HiddenEditKey(Control window, Control edit, QKeyEvent* e, int mods) {
    if (!Enabled(edit)) return;
    const bool ctrl = (mods & kModCtrl) != 0 && (mods & kModAlt) == 0;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (ctrl && e->key() == Qt::Key_A) {
      selected_ = {edit.id, Text(edit)};
    } else if (ctrl && (e->key() == Qt::Key_C || e->key() == Qt::Key_X)) {
      if (!AllSelected(edit) || Text(edit).empty()) return;
      if (clipboard) clipboard->setText(Q(Text(edit)));
      if (e->key() == Qt::Key_X) ChangeHiddenEdit(edit, std::string());
    } else if (ctrl && e->key() == Qt::Key_V) {
      QString pasted = clipboard ? clipboard->text() : QString();
      pasted.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
      pasted.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
      TypeIntoHidden(window, pasted.toStdString());
    } else if (ctrl && e->key() == Qt::Key_Z) {
      auto it = undo_.find(edit.id);
      if (it == undo_.end() || it->second.empty()) return;
      const std::string before = std::move(it->second.back());
      it->second.pop_back();
      selected_ = {};
      InputEditText(edit, before);
    } else if (e->key() == Qt::Key_Backspace) {
      const std::string text = Text(edit);
      if (AllSelected(edit)) {
        ChangeHiddenEdit(edit, std::string());
      } else if (!text.empty()) {
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        ChangeHiddenEdit(edit, text.substr(0, cut));
      }
    } else if (!(mods & (kModCtrl | kModAlt))) {
      QString text = e->text();
      text.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
      if (!text.isEmpty()) {
        TypeIntoHidden(window, text.toStdString());
      } else if (e->key() != Qt::Key_Shift) {
        selected_ = {};  // a move key ends the selection
      }
    }
  }

  // The selection stands while the box holds the text it was made on.
  bool AllSelected(Control edit) const { return selected_.first == edit.id && selected_.second == Text(edit); }

  void ChangeHiddenEdit(Control edit, const std::string& text) {
    const std::string before = Text(edit);
    selected_ = {};
    if (text == before) return;
    std::vector<std::string>& undo = undo_[edit.id];
    if (undo.size() >= kUndoSteps) undo.erase(undo.begin());
    undo.push_back(before);
    InputEditText(edit, text);
  }

  bool Mouse(QObject* o, QMouseEvent* e) {
    const Control c = ControlOf(o);
    if (!c) return false;
    if (!IsOpen(c)) return true;
    const QPoint global = e->globalPosition().toPoint();
    if (IsDragging()) {
      if (e->type() == QEvent::MouseMove) {
        InputDragMove(global.x(), global.y());
        return true;
      }
      if (e->type() == QEvent::MouseButtonRelease) {
        InputDragEnd();
        return true;
      }
    }
    const int x = static_cast<int>(e->position().x());
    const int y = static_cast<int>(e->position().y());
    const int mods = Modifiers(e->modifiers());
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton) InputMouse(c, Event::LeftMousePressed, x, y, mods);
        if (e->button() == Qt::RightButton) InputMouse(c, Event::RightMousePressed, x, y, mods);
        break;
      case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton) InputMouse(c, Event::LeftMouseReleased, x, y, mods);
        if (e->button() == Qt::RightButton) InputMouse(c, Event::RightMouseReleased, x, y, mods);
        break;
      default:
        InputMouse(c, Event::MouseMoved, x, y, mods);
        break;
    }
    // Qt's own input widgets still get their events (cursor placing,
    // drop-downs, sliders); the toolkit's widgets see presses and releases
    // (for the pressed picture) and accept them, and moves stop here, so no
    // parent hears of them.
    QWidget* w = Widget(c);
    if (w && NativeInput(w)) return false;
    return e->type() == QEvent::MouseMove;
  }

  std::unordered_map<uint64_t, QWidget*> widgets_;
  struct ListColumn {
    QString title;
    int width;
    bool operator==(const ListColumn&) const = default;
  };
  // The model's columns that a list's header shows.
  std::unordered_map<uint64_t, std::vector<ListColumn>> listColumns_;
  // Lists whose widgets wait for listTimer_ to show their changes.
  std::set<uint64_t> listsChanged_;
  QTimer listTimer_;
  int listDelayMs_ = kListUpdateDelayMs;
  QTimer timer_;
  std::atomic<bool> wakePending_{false};
  bool forwarding_ = false;
  bool applying_ = false;
  bool busyCursor_ = false;  // the wait cursor is set as the override cursor
  // The hidden edit box whose whole text Ctrl+A selected, and that text.
  std::pair<uint64_t, std::string> selected_;
  // Earlier texts of hidden edit boxes, for Ctrl+Z; the latest last.
  static constexpr size_t kUndoSteps = 100;
  std::unordered_map<uint64_t, std::vector<std::string>> undo_;
};

QtView* g_view = nullptr;

void TypeIntoHiddenEdit(Control window, const std::string& text) {
  if (g_view) g_view->TypeIntoHidden(window, text);
}

void StartWithView(bool testClock) {
  MakeQtApplication(nullptr);
  QApplication::setQuitOnLastWindowClosed(false);
  // An application made before the toolkit started (drawing boards need one
  // too) speaks Chinese as well.
  SpeakChinese();
  InitGraphics();
  if (!g_view) g_view = new QtView;
  ui::StartToolkit(testClock, g_view);
}

}  // namespace

void StartWindowToolkit() {
  if (ToolkitStarted()) return;
  StartWithView(false);
}

void StartQtTestToolkit() { StartWithView(true); }

QWidget* PeerWidget(Control c) { return g_view ? g_view->ShownWidget(c) : nullptr; }

}  // namespace tuvexa
