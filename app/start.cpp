#include "app/start.h"

#include "app/globals.h"
#include "app/launcher.h"
#include "app/tutorials.h"
#include "app/windows.h"
#include "batch/batch_window.h"
#include "batch/layout_window.h"
#include "designer/designer_menus.h"
#include "designer/designer_tools.h"
#include "designer/text_layers.h"
#include "designer/designer_window.h"
#include "designer/eyedropper.h"
#include "designer/placement_rect.h"
#include "designer/picture_layers.h"
#include "designer/qr_layers.h"
#include "designer/shape_layers.h"
#include "platform/sys/end_signals.h"
#include "platform/sys/files.h"
#include "platform/sys/temp_folders.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

void InitProgramGlobals() { InitGlobals(); }

void FreeProgramGlobals() { FreeGlobals(); }

void RegisterWindowHandlers() {
  RegisterLauncherHandlers();
  RegisterTutorialsHandlers();
  RegisterDesignerWindowHandlers();
  RegisterDesignerMenuHandlers();
  RegisterDesignerToolHandlers();
  RegisterTextLayerHandlers();
  RegisterPictureLayerHandlers();
  RegisterQrLayerHandlers();
  RegisterShapeLayerHandlers();
  RegisterPlacementHandlers();
  RegisterEyedropperHandlers();
  RegisterBatchWindowHandlers();
  RegisterLayoutWindowHandlers();
}

int StartProgram() {
  StartWindowToolkit();  // keeps a toolkit a test has started
  // What programs that were killed, or whose computer stopped, left behind.
  RemoveStaleTemporaryFolders(SystemTemporaryBase());
  InitProgramGlobals();
  // SIGTERM (log-out, shut-down, kill), SIGINT and SIGHUP end the program as
  // closing its windows does: the batch window stops its run, the exit hooks
  // run and the temporary folder goes.
  CatchEndSignals(RequestProgramEnd);
  RegisterExitHook(StopCatchingEndSignals);
  RegisterExitHook(FreeProgramGlobals);
  RegisterExitHook(RemoveTemporaryDirectory);
  RegisterWindowHandlers();
  LoadFormWindow(kLauncherWindow);
  return RunMessageLoop();  // runs the exit hook when the last window has closed
}

}  // namespace tuvexa
