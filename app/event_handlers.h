#pragma once
// Handlers that more than one window binds.

#include "platform/ui/toolkit.h"

namespace tuvexa {

// Does nothing: bound to events that need nothing at once (a combo box whose
// choice is read later, edit boxes read only by a key or a timer, presses that
// must not fall through to a handler of the control below).
void IgnoreEvent(const EventArgs& e);

}  // namespace tuvexa
