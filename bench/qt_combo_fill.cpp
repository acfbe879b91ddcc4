// How long a combo box's widget takes to show a list filled item by item, the
// way a page drawing fills the designer's layer lists ("图片组合框" and the
// others): cleared, then one ComboAddItem per layer, the current item set at
// the end. Filled within one handler, and with the window's events handled
// after every item. The window is shown (offscreen unless QT_QPA_PLATFORM
// says otherwise), so painting counts too. The time per item stays about the
// same as the list grows: filling is linear.
//
//   bench_qt_combo_fill [ITEMS...]   1,024 and 16,384 items (or the ITEMS given)

#include <QComboBox>
#include <algorithm>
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

const char* kForm = R"([窗口 组合窗口]
place = 40, 40, 400, 200

[组合框 组合框1]
place = 10, 10, 200, 24
font = 微软雅黑, 9
)";

std::string Item(int i) { return "插入图片" + std::to_string(i + 1); }

// Seconds from the start of filling until the widget shows every item (or
// false in *shown after 120 s).
double FillOnce(Control combo, int items, bool eventsBetween, bool* shown) {
  auto* widget = qobject_cast<QComboBox*>(PeerWidget(combo));
  ComboClear(combo);
  PeerWidget(combo);  // the widget empty too before the clock starts
  ProcessPendingEvents();
  const auto start = Clock::now();
  for (int i = 0; i < items; ++i) {
    ComboAddItem(combo, Item(i));
    if (eventsBetween) ProcessPendingEvents();
  }
  WriteControlProperty(combo, prop::kComboCurrent, 0);
  // The widget is looked at directly: asking PeerWidget would bring the
  // update forward.
  const auto limit = Clock::now() + std::chrono::seconds(120);
  const auto done = [&] {
    return widget && widget->count() == items && widget->itemText(items - 1).toStdString() == Item(items - 1) &&
           widget->currentIndex() == 0;
  };
  while (!(*shown = done()) && Clock::now() < limit) ProcessPendingEvents();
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
  if (sizes.empty()) sizes = {1024, 16384};

  StartWindowToolkit();
  RegisterForm(kForm);
  const Control window = LoadFormWindow("组合窗口");
  const Control combo = FindControl(window, "组合框1");
  ProcessPendingEvents();

  bool warm = false;
  FillOnce(combo, 256, true, &warm);  // the widget's first showing of many items is not counted

  std::printf("combo box filled item by item: seconds until shown (best of 3), microseconds per item\n");
  for (bool eventsBetween : {false, true}) {
    for (int items : sizes) {
      bool shown = true;
      double seconds = 1e9;
      for (int run = 0; run < 3; ++run) {
        bool ok = false;
        seconds = std::min(seconds, FillOnce(combo, items, eventsBetween, &ok));
        shown = shown && ok;
      }
      std::printf("%-22s %6d items: %8.3f s  %8.2f us per item%s\n",
                  eventsBetween ? "events after each item" : "in one handler", items, seconds,
                  seconds * 1e6 / items, shown ? "" : "  (the widget does not show the list!)");
    }
  }
  return 0;
}
