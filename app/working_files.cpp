#include "app/working_files.h"

#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "platform/sys/files.h"
#include "platform/sys/locks.h"
#include "platform/ui/dialogs.h"

namespace tuvexa {

namespace {

// The lock each open window holds, by its id.
std::map<uint64_t, FileLock>& Claims() {
  static auto* claims = new std::map<uint64_t, FileLock>;
  return *claims;
}

// A window closed without its Closing (the toolkit started again) leaves its lock.
void DropClaimsOfClosedWindows() {
  auto& claims = Claims();
  for (auto it = claims.begin(); it != claims.end();) {
    it = IsOpen(Control{it->first}) ? std::next(it) : claims.erase(it);
  }
}

}  // namespace

Control OpenWorkingFilesWindow(const std::string& formName) {
  DropClaimsOfClosedWindows();
  bool refused = false;
  std::optional<FileLock> lock = FileLock::TryTake(JoinPath(GetRunDirectory(), kWorkingFilesLockName), &refused);
  if (!lock && refused) {
    ShowErrorBox(kDesignOpenElsewhere);
    return {};
  }
  const Control window = LoadFormWindow(formName);
  if (lock && IsOpen(window)) Claims().emplace(window.id, std::move(*lock));
  return window;
}

void ReleaseWorkingFiles(const EventArgs& e) { Claims().erase(e.window.id); }

bool WorkingFilesHeld() {
  DropClaimsOfClosedWindows();
  return !Claims().empty();
}

}  // namespace tuvexa
