#pragma once
// Reads the first row of a workbook's first sheet with FreeXL, a reader no
// one here wrote, to check the spreadsheets the program writes.

#include <optional>
#include <string>
#include <vector>

namespace tuvexa::test {

// The texts of row 1, column by column ("(not text)" for a cell that holds
// no text, "(not opened)" for a file FreeXL refuses); nothing when FreeXL is
// not installed.
std::optional<std::vector<std::string>> FirstRowByFreeXl(const std::string& path);

}  // namespace tuvexa::test
