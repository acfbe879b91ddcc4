// The combo box's widget, offscreen: after any sequence of model changes it
// shows exactly the model's items in order and its current item, and items
// added one by one are added to it, never by rebuilding it.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/qt_view.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

// Drives the form's one combo box through scripted add, delete, clear and current-index steps, and
// checks after them that the Qt widget matches the model. SetUp loads a window from kForm, whose
// combo starts with one preset item. Apply sends each Step to its toolkit call, and Difference
// reports the first mismatch in item count, item text or current index. The last test counts the
// widget model's row-removal and reset signals to show that appending items adds rows and never
// rebuilds the list.
const char* kForm = R"([窗口 组合窗口]
place = 40, 40, 400, 200

[组合框 组合框1]
place = 10, 10, 200, 24
item = 预置
)";

enum class Op { Add, Delete, Clear, Current };

struct Step {
  Op op;
  std::string text;  // Add
  int index = 0;     // Delete, Current
};

// Each factory fills only the field its op reads and leaves the other empty or zero.
Step Add(const std::string& text) { return {Op::Add, text, 0}; }
Step Delete(int index) { return {Op::Delete, "", index}; }
Step Clear() { return {Op::Clear, "", 0}; }
Step Current(int index) { return {Op::Current, "", index}; }

void Apply(Control combo, const Step& s) {
  switch (s.op) {
    case Op::Add: ComboAddItem(combo, s.text); break;
    case Op::Delete: ComboDeleteItem(combo, s.index); break;
    case Op::Clear: ComboClear(combo); break;
    // The current index is written through the same property that Difference reads back.
    case Op::Current: WriteControlProperty(combo, prop::kComboCurrent, s.index); break;
  }
}

// Where the widget differs from the model, or "" when it shows it exactly.
std::string Difference(Control combo, const QComboBox* widget) {
  // The count is compared first, so every index the text loop uses exists in both the widget and
  // the model.
  if (widget->count() != ComboItemCount(combo)) {
    return "items " + std::to_string(widget->count()) + " for " + std::to_string(ComboItemCount(combo));
  }
  for (int i = 0; i < widget->count(); ++i) {
    const std::string shown = widget->itemText(i).toStdString();
    if (shown != ComboItemText(combo, i)) return "item " + std::to_string(i) + " is '" + shown + "'";
  }
  const int current = static_cast<int>(ReadControlProperty(combo, prop::kComboCurrent).AsInt());
  if (widget->currentIndex() != current) {
    return "current " + std::to_string(widget->currentIndex()) + " for " + std::to_string(current);
  }
  return {};
}

class QtCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    StartQtTestToolkit();
    RegisterForm(kForm);
    window_ = LoadFormWindow("组合窗口");
    combo_ = FindControl(window_, "组合框1");
    ProcessPendingEvents();
  }
  void TearDown() override { StartQtTestToolkit(); }
  QComboBox* Widget() { return qobject_cast<QComboBox*>(PeerWidget(combo_)); }
  Control window_;
  Control combo_;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// Each list starts after the preset item. For example, the third sequence adds four items to get
// [预置,一,二,三,四], and its four deletes leave [一,三,四], then [一,四], then [四]. The seventh sequence
// uses indices the model is expected to ignore, and the widget must still match.
std::vector<Sequence> Sequences() {
  return {
      {"a layer list refilled by a page drawing",
       {Clear(), Add("标题：你好"), Add("副标题：世界"), Add("落款："), Current(0)}},
      {"the same text twice, and an item equal to its neighbours",
       {Add("甲"), Add("甲"), Add("乙"), Add("甲"), Current(3), Delete(1), Delete(0)}},
      {"deleted at the front, in the middle and at the end",
       {Add("一"), Add("二"), Add("三"), Add("四"), Current(2), Delete(0), Delete(1), Delete(1), Delete(0)}},
      {"cleared, then other items", {Add("旧一"), Add("旧二"), Clear(), Add("新一"), Current(0), Add("旧二")}},
      {"the current item deleted, then one after it set", {Add("a"), Add("b"), Current(1), Delete(1), Current(0)}},
      {"an item deleted and another added in its place", {Add("x"), Add("y"), Delete(1), Add("z"), Current(1)}},
      {"deletes and currents the model ignores", {Delete(5), Delete(-1), Current(9), Current(-1), Add("只")}},
      {"text that needs care", {Add("  空格  "), Add(""), Add("Tab\t分隔"), Add("插入图片12"), Current(1)}},
  };
}

TEST_F(QtCombo, ShowsTheModelAfterEveryStep) {
  for (const Sequence& s : Sequences()) {
    // Restarting the toolkit and calling SetUp again makes each sequence start from the freshly
    // loaded form rather than where the previous sequence ended.
    StartQtTestToolkit();
    SetUp();
    for (size_t i = 0; i < s.steps.size(); ++i) {
      Apply(combo_, s.steps[i]);
      EXPECT_EQ(Difference(combo_, Widget()), "") << s.name << ", step " << i;
    }
  }
}

TEST_F(QtCombo, ShowsTheModelAfterAWholeSequenceByItself) {
  // All the steps at once, then the window's events handled until the widget
  // shows the model without being asked (the person's view).
  for (const Sequence& s : Sequences()) {
    StartQtTestToolkit();
    SetUp();
    QComboBox* widget = Widget();
    for (const Step& step : s.steps) Apply(combo_, step);
    // qWaitFor handles events and polls for up to 10000 ms. On a timeout, the message shows the
    // difference that remains.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Difference(combo_, widget).empty(); }, 10000))
        << s.name << ": " << Difference(combo_, widget);
  }
}

TEST_F(QtCombo, ItemsAddedOneByOneAreAddedNotRebuilt) {
  QComboBox* widget = Widget();
  int removed = 0, resets = 0;
  // These counters must stay zero while items are appended. Any removal or reset would mean the
  // list was rebuilt.
  QObject::connect(widget->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
  QObject::connect(widget->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  std::vector<std::string> texts;
  for (int i = 1; i <= 300; ++i) {
    texts.push_back("插入图片" + std::to_string(i));
    ComboAddItem(combo_, texts.back());
    // Events are handled only after every seventh add. At i = 50 the last pass ran at 49, so the
    // check also covers an add that has not been through an event pass.
    if (i % 7 == 0) ProcessPendingEvents();
    if (i % 50 == 0) {
      ASSERT_EQ(Difference(combo_, Widget()), "") << i << " items";
    }
  }
  WriteControlProperty(combo_, prop::kComboCurrent, 0);
  ASSERT_EQ(Difference(combo_, Widget()), "");
  // 301 is the preset item plus the 300 added ones, so texts[i] sits at widget index i + 1.
  ASSERT_EQ(widget->count(), 301);
  EXPECT_EQ(widget->itemText(0).toStdString(), "预置");
  for (int i = 0; i < 300; ++i) EXPECT_EQ(widget->itemText(i + 1).toStdString(), texts[i]);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(resets, 0);

  // A delete removes that one item; a clear leaves nothing.
  ComboDeleteItem(combo_, 150);
  // Index 150 held texts[149]. After the delete, texts[150] moves up into that slot, and exactly
  // one row-removal signal has fired.
  EXPECT_EQ(Difference(combo_, Widget()), "");
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(widget->itemText(150).toStdString(), texts[150]);
  ComboClear(combo_);
  EXPECT_EQ(Difference(combo_, Widget()), "");
  EXPECT_EQ(widget->count(), 0);
}

}  // namespace
}  // namespace tuvexa
