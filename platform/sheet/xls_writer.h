#pragma once
// Writing an Excel 97-2003 workbook (.xls: BIFF8 in an OLE2 compound file)
// with one worksheet of text cells.
//
//   std::string error;
//   if (!WriteHeaderSheet(path, {"姓名", "电话", "二维码1"}, &error)) Report(error);

#include <cstdint>
#include <string>
#include <vector>

namespace tuvexa {

struct XlsTextCell {
  int row = 0;              // from 0 (sheet row 1), below 65536
  int col = 0;              // from 0 (column a), below 256
  std::string text;         // UTF-8, at most 32767 UTF-16 units
  bool text_format = true;  // number format "@" (text); false: "General"
};

// The file's bytes; empty with *error set when a cell cannot be written (out
// of the sheet, text too long). A later cell at the same place replaces an earlier one.
std::vector<uint8_t> BuildXlsWorkbook(const std::vector<XlsTextCell>& cells, std::string* error = nullptr);

// Builds the workbook and writes it in one piece (temporary file, then rename):
// the file is either the old one or the whole new one.
bool WriteXlsWorkbook(const std::string& path, const std::vector<XlsTextCell>& cells,
                      std::string* error = nullptr);

// The header sheet of a template: row 1 holds the titles as text cells in
// columns a, b, c, ... (past z: aa, ab, ...), each with number format "@".
// Its bytes, or empty with *error set, as BuildXlsWorkbook.
std::vector<uint8_t> BuildHeaderSheet(const std::vector<std::string>& titles, std::string* error = nullptr);
bool WriteHeaderSheet(const std::string& path, const std::vector<std::string>& titles,
                      std::string* error = nullptr);

}  // namespace tuvexa
