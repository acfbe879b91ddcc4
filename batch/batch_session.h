#pragma once
// What the batch window keeps beside the program-wide state: the imported
// table as the import list shows it, where the import found its picture
// library and unpacked its template, and the control of the run under way.
// Used on the window thread only (the worker gets its own copies).

#include <memory>
#include <string>

#include "batch/batch_job.h"

namespace tuvexa {

struct BatchSession {
  std::shared_ptr<const ImportedTable> table;  // the rows of "超级列表框_导入预览"
  std::string libraryFolder;                   // "图片库" beside the imported table
  std::string templateFolder;                  // the folder of BatchTemplateCopy; "" before a load
  bool importing = false;                      // an import is reading rows
  bool closing = false;                        // the window waits for its run to end
  std::shared_ptr<BatchRunControl> run;        // of the last start
};

BatchSession& Session();

// "config.ini" of BatchTemplateCopy.
std::string BatchTemplateConfigPath();

}  // namespace tuvexa
