// The report-view list's widget, offscreen: after any sequence of model
// changes it shows exactly what the model holds, and it is changed in place,
// not rebuilt.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/qt/qt_view.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

// The form gives the list one preset column and no rows, so every sequence starts from that state
// unless it begins with Clear, which removes the preset column as well.
const char* kForm = R"([窗口 列表窗口]
place = 40, 40, 640, 400

[超级列表框 列表1]
place = 10, 10, 560, 300
font = 微软雅黑, 9
column = 预置列, 90
)";

// The kinds of change a sequence can make to the list model; Apply turns each into exactly one
// ListView call.
enum class Op { Column, Row, Cell, DeleteRows, Clear };

// One model change; only the fields its op uses are read, and the others keep their defaults.
struct Step {
  Op op;
  int item = 0;  // Cell
  // Read only by Cell, together with item.
  int column = 0;
  std::string text;  // Column title, Row's first text, Cell text
  int width = 80;    // Column
};

// The builders fill the fields in declaration order; Row, Cell and the rest pass width 0, which
// nothing reads because only Column uses width.
Step Column(const std::string& title, int width = 80) { return {Op::Column, 0, 0, title, width}; }
// With no text the row's first cell is empty, as the imported table does before it sets each cell.
Step Row(const std::string& first = "") { return {Op::Row, 0, 0, first, 0}; }
Step Cell(int item, int column, const std::string& text) { return {Op::Cell, item, column, text, 0}; }
Step DeleteRows() { return {Op::DeleteRows, 0, 0, "", 0}; }
Step Clear() { return {Op::Clear, 0, 0, "", 0}; }

// Changes only the model; the widget is never touched here, so Difference shows whether the view
// followed the model by itself.
void Apply(Control list, const Step& s) {
  switch (s.op) {
    case Op::Column:
      ListViewInsertColumn(list, s.text, s.width);
      break;
    case Op::Row:
      ListViewInsertItem(list, s.text);
      break;
    case Op::Cell:
      ListViewSetItemText(list, s.item, s.column, s.text);
      break;
    case Op::DeleteRows:
      ListViewDeleteAllItems(list);
      break;
    case Op::Clear:
      ListViewClear(list);
      break;
  }
}

// Where the widget differs from the model, or "" when it shows it exactly.
std::string Difference(Control list, const QTreeWidget* tree) {
  // A tree widget always has at least one column, so a model with no columns must show as one
  // untitled column; for example, after Clear the model has 0 columns and the tree must have 1.
  const int columns = ListViewColumnCount(list);
  if (tree->columnCount() != std::max(1, columns)) {
    return "columns " + std::to_string(tree->columnCount()) + " for " + std::to_string(columns);
  }
  // Every tree column's title is compared, including the lone column shown when the model has
  // none.
  for (int k = 0; k < tree->columnCount(); ++k) {
    const std::string title = tree->headerItem()->text(k).toStdString();
    if (title != ListViewColumnTitle(list, k)) return "title " + std::to_string(k) + " is '" + title + "'";
    // The last column stretches to the widget's edge.
    if (k + 1 < columns && tree->columnWidth(k) != ListViewColumnWidth(list, k)) {
      return "width " + std::to_string(k) + " is " + std::to_string(tree->columnWidth(k));
    }
  }
  // Rows are counted before cells are compared, so the cell loop below never reads a row the model
  // lacks.
  if (tree->topLevelItemCount() != ListViewItemCount(list)) {
    return "rows " + std::to_string(tree->topLevelItemCount()) + " for " +
           std::to_string(ListViewItemCount(list));
  }
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree->topLevelItem(i);
    // Walks the wider of the header's and the item's column counts, so text left in an item beyond
    // the current columns is also caught.
    for (int k = 0; k < std::max(tree->columnCount(), item->columnCount()); ++k) {
      const std::string shown = item->text(k).toStdString();
      if (shown != ListViewGetItemText(list, i, k)) {
        return "cell " + std::to_string(i) + "," + std::to_string(k) + " is '" + shown + "'";
      }
    }
  }
  // The empty result is what callers compare with "" or test with empty().
  return {};
}

// Each test gets a fresh toolkit and the window loaded from kForm; TearDown restarts the toolkit
// so no window or handler carries over to the next test.
class QtListView : public ::testing::Test {
 protected:
  void SetUp() override {
    StartQtTestToolkit();
    RegisterForm(kForm);
    window_ = LoadFormWindow("列表窗口");
    list_ = FindControl(window_, "列表1");
    ProcessPendingEvents();
  }
  void TearDown() override { StartQtTestToolkit(); }
  // qobject_cast gives null if the list's peer is not a QTreeWidget.
  QTreeWidget* Tree() { return qobject_cast<QTreeWidget*>(PeerWidget(list_)); }
  Control window_;
  Control list_;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// Each sequence covers an edge case: cells set out of row order and to the text they already hold,
// columns added after rows have text, rows before any column exists, deletion followed by fewer
// rows, a full clear followed by the same titles at other widths, cell indices out of range, and
// text with spaces, line breaks and tabs.
std::vector<Sequence> Sequences() {
  return {
      {"a table imported cell by cell",
       {Clear(), Column("姓名", 120), Column("编号", 100), Column("二维码1", 100), Row(), Cell(0, 0, "张三"),
        Cell(0, 1, "001"), Cell(0, 2, "https://例子.cn/1"), Row(), Cell(1, 0, "李四"), Cell(1, 1, ""),
        Cell(1, 2, "x"), Row(), Cell(2, 0, ""), Cell(2, 1, "003"), Cell(2, 2, "")}},
      {"cells of earlier rows, and a cell set to the text it has",
       {Row("甲"), Row("乙"), Row("丙"), Cell(0, 0, "改甲"), Cell(2, 0, "丙"), Cell(1, 0, "改乙"),
        Cell(2, 0, "丙"), Cell(0, 0, "甲")}},
      {"a column added to rows that have text",
       {Column("第二列", 60), Row("一"), Cell(0, 1, "一二"), Row("二"), Column("第三列", 70),
        Cell(1, 2, "二三"), Cell(0, 2, "一三")}},
      {"rows before any column, then columns",
       {Clear(), Row("无列一"), Row("无列二"), Cell(0, 0, "改"), Column("标题", 150), Column("次", 50),
        Cell(1, 1, "次二")}},
      {"rows deleted, then fewer rows with other text",
       {Row("a"), Row("b"), Row("c"), Cell(2, 0, "cc"), DeleteRows(), Row("新"), Cell(0, 0, "新新")}},
      {"everything cleared, then the same titles at other widths",
       {Column("甲", 50), Column("乙", 60), Row("1"), Cell(0, 2, "3"), Clear(), Column("预置列", 200),
        Column("甲", 150), Column("乙", 60), Row("again")}},
      {"cleared to nothing", {Row("x"), Column("y"), Clear()}},
      {"cells the model ignores",
       {Row("r"), Cell(5, 0, "no row"), Cell(0, 7, "no column"), Cell(-1, 0, "none"), Cell(0, -1, "none")}},
      {"text that needs care",
       {Row("  spaces  "), Cell(0, 0, "多行\r\n文字"), Row("Tab\tseparated"), Cell(1, 0, "")}},
  };
}

TEST_F(QtListView, ShowsTheModelAfterEveryStep) {
  for (const Sequence& s : Sequences()) {
    // Restarting the toolkit and calling SetUp again gives each sequence a fresh window, so one
    // sequence's rows never reach the next.
    StartQtTestToolkit();
    SetUp();
    for (size_t i = 0; i < s.steps.size(); ++i) {
      Apply(list_, s.steps[i]);
      // Compared straight after the call, with no events processed, so the widget must already be
      // up to date.
      EXPECT_EQ(Difference(list_, Tree()), "") << s.name << ", step " << i;
    }
  }
}

TEST_F(QtListView, ShowsTheModelAfterAWholeSequenceByItself) {
  // All the steps at once, then the window's events handled until the widget
  // shows the model without being asked (the person's view).
  for (const Sequence& s : Sequences()) {
    StartQtTestToolkit();
    SetUp();
    QTreeWidget* tree = Tree();
    // All steps are applied before any event is processed; qWaitFor then processes events until
    // the widget matches or 10 seconds have passed.
    for (const Step& step : s.steps) Apply(list_, step);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Difference(list_, tree).empty(); }, 10000))
        << s.name << ": " << Difference(list_, tree);
    // The same tree pointer afterwards shows that the widget was updated, not replaced.
    EXPECT_EQ(Tree(), tree) << s.name;
  }
}

TEST_F(QtListView, ChangesItInPlace) {
  ListViewInsertColumn(list_, "第二列", 100);
  ListViewInsertItem(list_, "第一行");
  QTreeWidget* tree = Tree();
  QTreeWidgetItem* first = tree->topLevelItem(0);
  // A width the person set survives the later inserts and the new column only if the tree is
  // changed in place; a rebuilt tree would lose it.
  tree->setColumnWidth(0, 211);  // the person drags the first column wider
  for (int i = 1; i < 50; ++i) {
    const int item = ListViewInsertItem(list_, "第" + std::to_string(i + 1) + "行");
    ListViewSetItemText(list_, item, 1, std::to_string(i));
    // Events are processed between inserts so that any deferred update runs while the rows grow.
    ProcessPendingEvents();
  }
  ListViewSetItemText(list_, 0, 1, "改");
  ListViewInsertColumn(list_, "第三列", 80);
  // ASSERT rather than EXPECT, so the item and width checks below are made on the same tree.
  ASSERT_EQ(Tree(), tree);
  EXPECT_EQ(tree->topLevelItemCount(), 50);
  EXPECT_EQ(tree->topLevelItem(0), first);
  EXPECT_EQ(first->text(1).toStdString(), "改");
  EXPECT_EQ(tree->columnWidth(0), 211);
  EXPECT_EQ(tree->headerItem()->text(2).toStdString(), "第三列");
}

TEST_F(QtListView, ANewWindowShowsTheRowsItsListAlreadyHas) {
  ListViewInsertColumn(list_, "乙", 70);
  ListViewInsertItem(list_, "甲一");
  ListViewSetItemText(list_, 0, 1, "乙一");
  // Closing drops the old window along with the column and row added above.
  CloseFormWindow(window_);
  // The form's Created handler fills the list before the widgets exist.
  RegisterHandler("列表窗口", "", Event::Created, [](const EventArgs& e) {
    const Control list = FindControl(e.window, "列表1");
    ListViewInsertItem(list, "早");
  });
  window_ = LoadFormWindow("列表窗口");
  list_ = FindControl(window_, "列表1");
  // The new list holds only the handler's row, none of the closed window's.
  ASSERT_EQ(ListViewItemCount(list_), 1);
  EXPECT_EQ(Difference(list_, Tree()), "");
  // The header is back to the form's preset column, not the one added to the closed window's list.
  EXPECT_EQ(Tree()->headerItem()->text(0).toStdString(), "预置列");
}

}  // namespace
}  // namespace tuvexa
