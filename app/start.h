#pragma once

namespace tuvexa {

// The program's entry: starts the window toolkit, builds the program-wide
// state, shows the launcher and runs the message loop until the last window
// has closed. Returns 0.
int StartProgram();

}  // namespace tuvexa
