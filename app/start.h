#pragma once
// The program's entry and exit.

namespace tuvexa {

// Starts the window toolkit, removes the temporary folders of programs that no
// longer run, builds the program-wide state, registers its release and the
// removal of the temporary folder as exit hooks, lets SIGTERM, SIGINT and
// SIGHUP close the windows, binds the windows' handlers, shows the launcher
// and runs the message loop until the last window has closed. Returns 0.
int StartProgram();

// InitGlobals (the QR encoder needs no statics of its own).
void InitProgramGlobals();
// FreeGlobals; the exit hook, run once when the program ends.
void FreeProgramGlobals();

// Binds the handlers of every window of the program.
void RegisterWindowHandlers();

}  // namespace tuvexa
