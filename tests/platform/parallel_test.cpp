#include "platform/sys/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tuvexa {
namespace {

TEST(ParallelFor, EveryIndexRunsOnce) {
  for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{10000}}) {
    std::vector<std::atomic<int>> runs(count);
    ParallelFor(count, [&](size_t i) { ++runs[i]; });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << count << " " << i;
  }
}

TEST(ParallelFor, TheLowestFailingIndexIsThrownOnTheCaller) {
  // Every call fails from 100 on; whichever thread fails first, the caller
  // gets the failure of the lowest index that ran and failed.
  for (int round = 0; round < 20; ++round) {
    try {
      ParallelFor(2000, [](size_t i) {
        if (i >= 100) throw std::runtime_error(std::to_string(i));
      });
      FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_GE(std::stoul(e.what()), 100u);
    }
  }
  // Only one fails: that one is told.
  std::atomic<int> ran{0};
  EXPECT_THROW(ParallelFor(1, [&](size_t) { throw std::bad_alloc(); }), std::bad_alloc);
  try {
    ParallelFor(64, [&](size_t i) {
      ++ran;
      if (i == 0) throw std::bad_alloc();
    });
    FAIL() << "nothing thrown";
  } catch (const std::bad_alloc&) {
  }
  EXPECT_GE(ran, 1);
  // The helpers are not left busy by a failure.
  std::atomic<int> after{0};
  ParallelFor(1000, [&](size_t) { ++after; });
  EXPECT_EQ(after, 1000);
}

TEST(ParallelFor, CallsFromInsideAndFromOtherThreadsAllFinish) {
  // A call from inside a call, and calls from several threads at once: the
  // helpers serve one; the others do their work themselves.
  std::atomic<int> inner{0};
  ParallelFor(16, [&](size_t) { ParallelFor(50, [&](size_t) { ++inner; }); });
  EXPECT_EQ(inner, 16 * 50);

  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int k = 0; k < 50; ++k) ParallelFor(100, [&](size_t) { ++total; });
    });
  }
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(total, 4 * 50 * 100);
}

}  // namespace
}  // namespace tuvexa
