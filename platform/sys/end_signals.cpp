/*
 * Turns end signals into calls made outside the signal handler: OnSignal writes the signal number
 * as one byte into a pipe, and the detached Watch thread reads each byte and calls a copy of onEnd
 * taken under the lock, so onEnd runs unlocked. The pipe and thread are made on the first call
 * only; after a stop, bytes still waiting are read and dropped.
 */
#include "platform/sys/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

namespace tuvexa {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler only writes a byte into the pipe; the watcher thread
// reads it and calls the program back.
int g_pipe[2] = {-1, -1};
std::mutex g_mutex;
std::function<void()> g_onEnd;
bool g_stopped = false;

void OnSignal(int signal) {
  // errno is kept because write may change it under the code the signal interrupted.
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);  // a full pipe has a call waiting
  errno = saved;
}

void Watch() {
  for (;;) {
    char byte;
    const ssize_t n = ::read(g_pipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::function<void()> onEnd;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (g_stopped) continue;
      onEnd = g_onEnd;
    }
    if (onEnd) onEnd();
  }
}

}  // namespace

void CatchEndSignals(std::function<void()> onEnd) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_onEnd = std::move(onEnd);
  g_stopped = false;
  if (g_pipe[0] < 0) {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    std::thread(Watch).detach();
  }
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (const int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
}

void StopCatchingEndSignals() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_pipe[0] < 0 || g_stopped) return;
  g_stopped = true;
  g_onEnd = nullptr;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace tuvexa
