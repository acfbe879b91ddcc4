#pragma once
// A test program runs a part of itself in a child process: a file that may
// crash, hang or take gigabytes is handed to the child, and the test looks at
// how the child ended, what it printed, how long it took and the most memory
// it held.
//
// A child is the test program itself, started as "PROGRAM --child NAME
// ARGS...": its main runs the function registered under NAME (see
// ChildRegistration) instead of the tests, and the function's result is the
// child's exit status.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/toolkit.h"

namespace tuvexa::test {

using ChildMain = int (*)(const std::vector<std::string>& args);

// Registers a child function; meant for a static object in a test file.
struct ChildRegistration {
  ChildRegistration(const char* name, ChildMain main);
};

// Called by main: true (and *status set) when this process is a child.
bool RunAsChild(int argc, char** argv, int* status);

struct ChildLimits {
  double seconds = 120;  // the hang guard: a child still running then is killed
  // A child holding more than this is killed, so that a runaway child cannot
  // take the machine down; the memory of a child is measured, not limited.
  long killAboveKiB = 3L << 20;
};

struct ChildResult {
  bool exited = false;     // it ended by itself (not by a signal)
  int status = -1;         // its exit status when it exited
  int signal = 0;          // the signal that ended it
  bool hung = false;       // killed by the hang guard
  bool tooBig = false;     // killed for holding more than ChildLimits::killAboveKiB
  std::string output;      // its standard output
  std::string errors;      // its standard error
  long peakKiB = 0;        // the largest resident set of its own memory (VmHWM)
  long rusagePeakKiB = 0;  // wait4's ru_maxrss: at least its parent's resident set
  double seconds = 0;

  bool Lived() const { return exited && status == 0; }
  // How it ended, for a failure message.
  std::string Describe() const;
};

ChildResult RunChild(const std::string& name, const std::vector<std::string>& args,
                     const ChildLimits& limits = {});

// For a child that drives a window: every file dialog is answered with path,
// every message box with OK, and each message box is printed on the standard
// output as "box TITLE: TEXT".
void AnswerDialogsWith(const std::string& path);

// For a child: the program started on the model toolkit with its run
// directory at `run`, its designer window open, and
// dialogs answered as AnswerDialogsWith(path) does. Returns the window.
Control OpenDesignerInChild(const std::string& run, const std::string& path);
// The same for the batch window, opened on its own.
Control OpenBatchWindowInChild(const std::string& run, const std::string& path);

// A field of this process's /proc/self/status in KiB ("VmRSS", "VmHWM",
// "VmSize"); 0 when it cannot be read.
long OwnStatusKiB(std::string_view field);

// Limits this process's address space to what it has now and extraMiB more,
// so that a larger allocation fails as it would on a machine without the
// memory. False when the limit cannot be set.
bool LimitAddressSpace(long extraMiB);

// True in a build with AddressSanitizer, whose shadow memory makes the
// memory a process holds no measure of what the program needs.
bool UnderSanitizer();

}  // namespace tuvexa::test
