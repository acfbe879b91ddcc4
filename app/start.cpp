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
#include "designer/picture_layers.h"
#include "designer/qr_layers.h"
#include "designer/shape_layers.h"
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
  RegisterBatchWindowHandlers();
  RegisterLayoutWindowHandlers();
}

int StartProgram() {
  StartWindowToolkit();  // keeps a toolkit a test has started
  InitProgramGlobals();
  RegisterExitHook(FreeProgramGlobals);
  RegisterWindowHandlers();
  LoadFormWindow(kLauncherWindow);
  return RunMessageLoop();  // runs the exit hook when the last window has closed
}

}  // namespace tuvexa
