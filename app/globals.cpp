/*
 * Owns the single ProgramGlobals instance, created by InitGlobals and destroyed by FreeGlobals.
 * Globals hands out a reference to it and aborts when there is none.
 */
#include "app/globals.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/settings.h"

namespace tuvexa {

namespace {

std::unique_ptr<ProgramGlobals> g_globals;

}  // namespace

void InitGlobals() {
  if (g_globals) return;
  g_globals = std::make_unique<ProgramGlobals>();
  const TutorialAddresses addresses = LoadTutorialAddresses();
  g_globals->DeveloperTutorialAddress = addresses.developer;
  g_globals->UserTutorialAddress = addresses.user;
}

void FreeGlobals() {
  if (!g_globals) return;
  if (g_globals->BatchThread.joinable()) {
    // The stop request is raised before join, which then waits until the worker returns.
    g_globals->BatchStopRequested = true;
    g_globals->BatchThread.join();
  }
  // The state is destroyed only after the worker has ended.
  g_globals.reset();
}

bool GlobalsExist() { return g_globals != nullptr; }

ProgramGlobals& Globals() {
  if (!g_globals) {
    std::fprintf(stderr, "tuvexa: the program-wide state is used before InitGlobals or after FreeGlobals\n");
    std::abort();
  }
  return *g_globals;
}

}  // namespace tuvexa
