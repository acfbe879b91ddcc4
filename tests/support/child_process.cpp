/*
 * Runs a registered function in a child copy of the test program and watches it from the parent.
 * RunChild respawns /proc/self/exe with the child flag and a name, piping its standard output and
 * error back. In the child, RunAsChild runs the function from the registry that ChildRegistration
 * objects fill, then ends its error output with its own VmHWM. The parent polls the pipes, the
 * child's /proc status and its exit together, kills it past the time or memory limit, and takes
 * the peak from that last line when present. Helpers open windows in a child and cap its address
 * space.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>

#include "app/globals.h"
#include "app/start.h"
#include "app/windows.h"
#include "batch/batch_window.h"
#include "designer/designer_window.h"
#include "platform/canvas/canvas.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"

extern char** environ;

namespace tuvexa::test {

namespace {

constexpr std::string_view kChildFlag = "--child";

std::map<std::string, ChildMain>& Registry() {
  // A function-local static exists before any ChildRegistration in another file uses it, whatever
  // order the files' static objects are built in.
  static std::map<std::string, ChildMain> registry;
  return registry;
}

// The line a child writes last on its standard error: the most memory it held.
constexpr std::string_view kPeakLine = "\n[child peak KiB] ";

// A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKiB(const std::string& pid, std::string_view field) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The field must be followed by ':', so a longer field that only begins with it does not
    // match; strtol skips the blanks and stops at the unit, so "VmRSS:   1234 kB" gives 1234.
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return 0;
}

// Reads what is there of fd into out; false at its end.
bool Drain(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The descriptor is non-blocking: EAGAIN means still open with nothing to read, 0 bytes means
    // the writer closed it, and any other error also counts as closed.
    return n < 0 && errno == EAGAIN;  // 0: the end
  }
}

}  // namespace

ChildRegistration::ChildRegistration(const char* name, ChildMain main) { Registry()[name] = main; }

bool RunAsChild(int argc, char** argv, int* status) {
  if (argc < 3 || argv[1] != kChildFlag) return false;
  const auto it = Registry().find(argv[2]);
  if (it == Registry().end()) {
    std::fprintf(stderr, "no child function \"%s\"\n", argv[2]);
    *status = 127;
    return true;
  }
  *status = it->second(std::vector<std::string>(argv + 3, argv + argc));
  std::fflush(stdout);
  // Written after the function and after stdout is flushed, so the peak line comes last on
  // standard error, where RunChild looks for it.
  std::fprintf(stderr, "%s%ld\n", kPeakLine.data(), OwnStatusKiB("VmHWM"));
  return true;
}

std::string ChildResult::Describe() const {
  std::string text;
  if (hung) {
    text = "killed by the hang guard";
  } else if (tooBig) {
    text = "killed for holding too much memory";
  } else if (exited) {
    text = "exited with " + std::to_string(status);
  } else {
    text = std::string("ended by signal ") + strsignal(signal);
  }
  text += " after " + std::to_string(seconds) + " s, peak " + std::to_string(peakKiB) + " KiB";
  if (!output.empty()) text += "\n--- output:\n" + output;
  if (!errors.empty()) text += "\n--- errors:\n" + errors.substr(0, 4000);
  return text;
}

ChildResult RunChild(const std::string& name, const std::vector<std::string>& args,
                     const ChildLimits& limits) {
  int out[2], err[2];
  // O_CLOEXEC keeps these ends out of the child; the file actions' dup2 makes new standard
  // descriptors without that flag, so only those two survive the exec.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // argv points into these strings, so argvText must outlive posix_spawn.
  std::vector<std::string> argvText = {"/proc/self/exe", std::string(kChildFlag), name};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    throw std::runtime_error("posix_spawn failed");
  }
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  ::fcntl(err[0], F_SETFL, O_NONBLOCK);

  ChildResult result;
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bool outOpen = true, errOpen = true;
  int status = 0;
  struct rusage usage {};
  long watchedPeakKiB = 0;  // the child's own high-water mark, as last seen while it ran
  const std::string pidText = std::to_string(pid);
  for (;;) {
    // A closed pipe gets -1, which poll skips; the 20 ms wait paces the loop when nothing arrives.
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    ::poll(fds, 2, 20);
    // Draining before each wait4 keeps a full pipe from stalling a child that is still writing.
    if (outOpen) outOpen = Drain(out[0], result.output);
    if (errOpen) errOpen = Drain(err[0], result.errors);
    if (::wait4(pid, &status, WNOHANG, &usage) == pid) break;
    // Sampled while the child runs, since its /proc entry is gone once it is reaped.
    watchedPeakKiB = std::max(watchedPeakKiB, StatusKiB(pidText, "VmHWM"));
    // Time is checked before memory, so a child over both limits is reported as hung.
    if (elapsed() > limits.seconds) {
      result.hung = true;
    } else if (StatusKiB(pidText, "VmRSS") > limits.killAboveKiB) {
      result.tooBig = true;
    } else {
      continue;
    }
    ::kill(pid, SIGKILL);
    ::wait4(pid, &status, 0, &usage);
    break;
  }
  // What the child wrote last; a process it left behind holding the pipes
  // open is not waited for.
  const double ended = elapsed();
  // Up to two more seconds of draining collect output still in the pipes.
  while ((outOpen || errOpen) && elapsed() < ended + 2) {
    if (outOpen) outOpen = Drain(out[0], result.output);
    if (errOpen) errOpen = Drain(err[0], result.errors);
    if (outOpen || errOpen) ::usleep(1000);
  }
  ::close(out[0]);
  ::close(err[0]);
  result.seconds = ended;
  result.exited = WIFEXITED(status);
  if (result.exited) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  // A spawned child's ru_maxrss starts from its parent's mark (at exec the
  // kernel carries the mark of the memory the child had until then over), so
  // it only bounds the child's peak from above. The child's own mark, which
  // it writes as it ends, is the figure; for a child that could not write it,
  // the most it was seen holding.
  result.rusagePeakKiB = usage.ru_maxrss;
  result.peakKiB = watchedPeakKiB;
  // The last peak line is parsed and cut off with everything after it, so errors keep only what
  // the function wrote.
  if (const size_t at = result.errors.rfind(kPeakLine); at != std::string::npos) {
    result.peakKiB = std::strtol(result.errors.c_str() + at + kPeakLine.size(), nullptr, 10);
    result.errors.erase(at);
  }
  return result;
}

void AnswerDialogsWith(const std::string& path) {
  SetDialogResponder([path](const DialogRequest& request) {
    DialogAnswer answer;
    // Message boxes are printed and given a default answer; every other dialog is confirmed with
    // path.
    if (request.type == DialogType::MessageBox) {
      std::printf("box %s: %s\n", request.title.c_str(), request.text.c_str());
    } else {
      answer.confirmed = true;
      answer.path = path;
    }
    return answer;
  });
}

Control OpenDesignerInChild(const std::string& run, const std::string& path) {
  SetRunDirectory(run);
  StartModelToolkit();
  InitProgramGlobals();
  RegisterWindowHandlers();
  const Control window = OpenDesignerWindow();
  ProcessPendingEvents();
  // Set after the window opens and its events run, so dialogs shown while opening are not answered
  // with path.
  AnswerDialogsWith(path);
  return window;
}

Control OpenBatchWindowInChild(const std::string& run, const std::string& path) {
  InitGraphics();
  SetRunDirectory(run);
  StartModelToolkit();
  InitGlobals();
  RegisterBatchWindowHandlers();
  const Control window = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  AnswerDialogsWith(path);
  return window;
}

long OwnStatusKiB(std::string_view field) { return StatusKiB("self", field); }

bool LimitAddressSpace(long extraMiB) {
  const long now = OwnStatusKiB("VmSize");
  if (now <= 0) return false;
  // VmSize is in KiB, so the extra MiB are scaled to KiB before the whole is scaled to bytes:
  // 200000 KiB plus 100 MiB gives (200000 + 102400) × 1024 = 309657600 bytes.
  const rlim_t bytes = (static_cast<rlim_t>(now) + static_cast<rlim_t>(extraMiB) * 1024) * 1024;
  // Soft and hard limits are both set, so an unprivileged process cannot raise the limit again.
  const struct rlimit limit = {bytes, bytes};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

}  // namespace tuvexa::test
