// How long the report-view list takes to show an imported table, the way the
// batch window's import fills "超级列表框_导入预览": the columns, then one row
// at a time (its cells set one by one), the window's events handled before
// each row. The window is shown (offscreen unless QT_QPA_PLATFORM says
// otherwise), so painting counts too. Full tables, and sparse ones whose
// every other cell is empty (setting an empty cell changes nothing the list
// shows, which the list cannot tell from a change elsewhere).
//
//   bench_qt_list_view [ROWS...]   tables of 4 columns and 500, 1,000 and
//                                  2,000 rows (or the ROWS given)

#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/qt_view.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

using Clock = std::chrono::steady_clock;

const char* kForm = R"([窗口 列表窗口]
place = 40, 40, 700, 420

[超级列表框 超级列表框_导入预览]
place = 10, 10, 568, 296
font = 微软雅黑, 9
)";

constexpr int kColumns = 4;

std::string Cell(int row, int column, bool sparse) {
  if (sparse && (row + column) % 2 == 1) return {};
  return "第" + std::to_string(row + 1) + "行内容" + std::to_string(column);
}

bool ShowsTable(const QTreeWidget* tree, int rows, bool sparse) {
  return tree->topLevelItemCount() == rows && tree->columnCount() == kColumns &&
         tree->topLevelItem(rows - 1)->text(kColumns - 1).toStdString() ==
             Cell(rows - 1, kColumns - 1, sparse) &&
         tree->topLevelItem(0)->text(0).toStdString() == Cell(0, 0, sparse);
}

// Seconds from the start of filling the list with `rows` rows until its
// widget shows them all and has been painted (or false in *shown after 60 s).
double FillOnce(Control list, int rows, bool sparse, bool* shown) {
  auto* tree = qobject_cast<QTreeWidget*>(PeerWidget(list));
  const auto start = Clock::now();
  ListViewClear(list);
  for (int k = 0; k < kColumns; ++k) ListViewInsertColumn(list, "列" + std::to_string(k + 1), 120);
  for (int r = 0; r < rows; ++r) {
    ProcessPendingEvents();
    const int item = ListViewInsertItem(list);
    for (int k = 0; k < kColumns; ++k) {
      ListViewSetItemText(list, item, k, Cell(r, k, sparse));
    }
  }
  // The widget is looked at directly: asking PeerWidget would bring the
  // update forward.
  const auto limit = Clock::now() + std::chrono::seconds(60);
  while (!(*shown = tree && ShowsTable(tree, rows, sparse)) && Clock::now() < limit) ProcessPendingEvents();
  ProcessPendingEvents();  // paints
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace
}  // namespace tuvexa

int main(int argc, char** argv) {
  using namespace tuvexa;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  if (sizes.empty()) sizes = {500, 1000, 2000};

  StartWindowToolkit();
  RegisterForm(kForm);
  const Control window = LoadFormWindow("列表窗口");
  const Control list = FindControl(window, "超级列表框_导入预览");
  ProcessPendingEvents();

  std::printf("rows x %d columns: seconds to show, rows per second\n", kColumns);
  for (bool sparse : {false, true}) {
    for (int rows : sizes) {
      bool shown = false;
      const double seconds = FillOnce(list, rows, sparse, &shown);
      std::printf("%-6s %6d rows: %8.3f s  %10.0f rows/s%s\n", sparse ? "sparse" : "full", rows, seconds,
                  rows / seconds, shown ? "" : "  (the widget does not show the table!)");
    }
  }
  return 0;
}
