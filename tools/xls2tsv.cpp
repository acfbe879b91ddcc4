// xls2tsv FILE.xls: prints the first worksheet of a workbook as the program
// reads it, one row a line, cells separated by tabs. A tab, line break or
// backslash inside a cell is written as \t, \n, \r or \\. A file that cannot be
// read gives its error on stderr and exit status 1.

#include <cstdio>
#include <string>

#include "platform/sheet/xls_reader.h"

namespace {

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xls2tsv FILE.xls\n");
    return 2;
  }
  const tuvexa::XlsOpenResult opened = tuvexa::XlsWorkbook::Open(argv[1]);
  if (!opened) {
    std::fprintf(stderr, "%s: %s\n", argv[1], opened.error.message.c_str());
    return 1;
  }
  const tuvexa::XlsWorkbook& book = *opened.workbook;
  std::string line;
  for (int row = 0; row < book.RowCount(); ++row) {
    line.clear();
    for (int col = 0; col < book.ColumnCount(); ++col) {
      if (col > 0) line += '\t';
      line += Escape(book.CellText(row, col));
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
