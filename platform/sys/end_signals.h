#pragma once
// The signals that ask a program to end (SIGTERM at log-out, shut-down or a
// kill; SIGINT from the terminal; SIGHUP when the terminal or session goes),
// turned into a call the program can answer by ending as it ends by itself.

#include <functional>

namespace tuvexa {

// From now on SIGTERM, SIGINT and SIGHUP no longer end the process at once:
// each calls onEnd on a thread of its own (not in the signal handler, so
// onEnd may take locks and post work). Called again, it only replaces onEnd.
// Programs started later get the signals' default actions back.
void CatchEndSignals(std::function<void()> onEnd);
// Stops answering: the signals get their default actions back (the program is
// ending; a signal now ends it at once). A signal caught before and not yet
// answered is dropped.
void StopCatchingEndSignals();

}  // namespace tuvexa
