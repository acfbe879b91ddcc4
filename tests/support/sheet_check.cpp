/*
 * Opens the file with FreeXL when the build has it, reads row 0 of sheet 0 cell by cell up to the
 * reported column count, and closes the handle; without FreeXL it returns nothing.
 */
#include "tests/support/sheet_check.h"

#ifdef TUVEXA_HAVE_FREEXL
#include <freexl.h>
#endif

namespace tuvexa::test {

std::optional<std::vector<std::string>> FirstRowByFreeXl(const std::string& path) {
#ifdef TUVEXA_HAVE_FREEXL
  const void* handle = nullptr;
  // A refused file gives a one-item list rather than nullopt, which keeps it apart from "FreeXL
  // not installed".
  if (freexl_open(path.c_str(), &handle) != FREEXL_OK) return std::vector<std::string>{"(not opened)"};
  std::vector<std::string> titles;
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
      freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
    for (unsigned short col = 0; col < columns; ++col) {
      FreeXL_CellValue value;
      // Stops at the first cell FreeXL cannot read and keeps the titles read so far.
      if (freexl_get_cell_value(handle, 0, col, &value) != FREEXL_OK) break;
      // Only shared-string text counts; any other cell type, inline text included, reads "(not
      // text)".
      titles.push_back(value.type == FREEXL_CELL_SST_TEXT ? value.value.text_value : "(not text)");
    }
  }
  freexl_close(handle);
  return titles;
#else
  (void)path;
  return std::nullopt;
#endif
}

}  // namespace tuvexa::test
