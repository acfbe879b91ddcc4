#pragma once
// The batch window's import: a filled-in table (*.xls) and the template
// package of the same name beside it. The template is unpacked into the
// process's private temporary folder (BatchTemplateCopy), its variable layers
// fill the naming combo boxes and become the columns of the import list, and
// the table's rows fill that list.
//
// Nothing changes until both files have been read: an unreadable table or a
// same-named file that is no template package gets an "错误" box and the
// earlier import stays as it was.

#include <string>
#include <vector>

#include "batch/batch_job.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

// Clicked of "图形按钮3".
void ImportTableCommand(const EventArgs& e);

// Unpacks the template of tablePath into a new folder of the temporary
// folder and loads it into the window: the layout button, the two naming
// combo boxes, TemplateLoadedFlag, and page layout switched off in "type.ini".
// False, after an "错误" box, when the template cannot be read or unpacked;
// nothing has changed then.
bool LoadTemplateForBatch(Control window, const std::string& tablePath);

}  // namespace tuvexa
