#pragma once
// The Qt view of the window toolkit: one widget per control, showing the
// model and turning real input into the toolkit's Input* calls.

#include "platform/ui/toolkit.h"

class QWidget;

namespace tuvexa {

// Starts the toolkit with the Qt view and the test clock (tests run it with
// QT_QPA_PLATFORM=offscreen). Restarts a toolkit started before.
void StartQtTestToolkit();

// The widget that shows a control (the window's own widget for a window), or
// nullptr for controls without one (timers, dialogs, menus, tips).
QWidget* PeerWidget(Control c);

}  // namespace tuvexa
