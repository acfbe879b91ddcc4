// What naming a batch's output files costs per row as the run grows: the
// used-names list gets longer with every row, and a row's name must not cost
// more for that. Prints the cost a row in each stretch of 10,000 rows, for
// names that never repeat and for one name on every row (as copies give).
//
//   bench_output_names [ROWS]   60,000 rows by default

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/output_name.h"

namespace {

using Clock = std::chrono::steady_clock;

void Run(const char* what, int rows, bool repeated) {
  std::printf("%s:\n", what);
  tuvexa::OutputNamer namer("", ".jpg");
  Clock::time_point last = Clock::now();
  for (int r = 0; r < rows; ++r) {
    const std::string base = repeated ? std::string("Certificate") : "张三" + std::to_string(100000 + r);
    namer.FinishCopy(namer.BeginCopy(base, "", {""}));
    if ((r + 1) % 10000 == 0) {
      const Clock::time_point now = Clock::now();
      std::printf("  rows %6d: %.4f ms a row\n", r + 1,
                  std::chrono::duration<double, std::milli>(now - last).count() / 10000);
      last = now;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60000;
  Run("names that never repeat", rows, false);
  Run("one name on every row", rows, true);
  return 0;
}
