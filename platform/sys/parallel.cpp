#include "platform/sys/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace tuvexa {

namespace {

// Helper threads made once and kept: a burst of work (a page of 16,384
// pictures is many bursts) does not pay for making threads each time. One
// burst runs at a time; a caller that finds the helpers busy (another
// thread's burst, or a burst started from inside one) does its work alone.
class Helpers {
 public:
  // Never destroyed: the helpers sleep until the process ends (a process
  // forked from this one has none, and must not wait for them).
  static Helpers& Instance() {
    static Helpers* helpers = new Helpers;
    return *helpers;
  }

  // Runs work on the calling thread and on every helper at once, and
  // returns when all have returned; false (nothing run) when the helpers
  // are busy.
  bool Run(const std::function<void()>& work) {
    const std::unique_lock<std::mutex> burst(burstMutex_, std::try_to_lock);
    if (!burst.owns_lock()) return false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      ++generation_;
    }
    wake_.notify_all();
    work();
    std::unique_lock<std::mutex> lock(mutex_);
    work_ = nullptr;  // a helper that wakes from now on finds nothing to do
    done_.wait(lock, [&] { return running_ == 0; });
    return true;
  }

 private:
  Helpers() {
    const size_t wanted = ParallelThreadCount() - 1;
    try {
      threads_.reserve(wanted);
      for (size_t t = 0; t < wanted; ++t) threads_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      // Fewer helpers: the work is shared among those that started.
    } catch (const std::bad_alloc&) {
    }
  }

  void Serve() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      const std::function<void()>* work = work_;
      if (!work) continue;
      ++running_;
      lock.unlock();
      (*work)();
      lock.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }

  std::mutex burstMutex_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  const std::function<void()>* work_ = nullptr;
  uint64_t generation_ = 0;
  size_t running_ = 0;
};

}  // namespace

size_t ParallelThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, 16);
}

void ParallelFor(size_t count, const std::function<void(size_t)>& body) {
  if (count == 0) return;
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex failureMutex;
  std::exception_ptr failure;
  size_t failedAt = count;

  const std::function<void()> work = [&] {
    for (;;) {
      if (failed.load(std::memory_order_relaxed)) return;
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) return;
      try {
        body(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (i < failedAt) {
          failedAt = i;
          failure = std::current_exception();
        }
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  };
  if (count == 1 || !Helpers::Instance().Run(work)) work();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tuvexa
