/*
 * Holds the program's one BatchSession, built on first use, and derives the working template's
 * config path from its template folder.
 */
#include "batch/batch_session.h"

#include "platform/sys/files.h"
#include "template/working_template.h"

namespace tuvexa {

BatchSession& Session() {
  static BatchSession session;
  return session;
}

std::string BatchTemplateConfigPath() {
  const std::string& folder = Session().templateFolder;
  return folder.empty() ? std::string() : JoinPath(folder, kWorkingTemplateFileName);
}

}  // namespace tuvexa
