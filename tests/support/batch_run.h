#pragma once
// Running a saved template's table through the batch window, as a user does
// after designing: the window's own import, settings and worker thread.

#include <string>

#include "platform/ui/toolkit.h"

namespace tuvexa::test {

// Opens the batch window, imports `table` (its template of the same name lies
// beside it), makes the folder `out`, and runs the table into it as BMP
// files. Returns the batch window, left open; a failure is a test failure.
Control RunTableInBatchWindow(const std::string& table, const std::string& out);

}  // namespace tuvexa::test
