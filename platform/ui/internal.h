#pragma once
// Pieces of the toolkit shared between its own files.

#include "platform/ui/dialogs.h"
#include "platform/ui/view.h"

namespace tuvexa::ui {

// Starts (or restarts) the toolkit on the calling thread.
void StartToolkit(bool testClock, View* view);
// Answers a dialog request: the responder, else the view, else UnansweredDialog.
DialogAnswer AskDialog(const DialogRequest& request);
void SetResponder(DialogResponder responder);
bool HaveResponder();

}  // namespace tuvexa::ui
