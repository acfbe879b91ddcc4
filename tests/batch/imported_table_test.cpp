// Reading the rows of an imported table: where the table ends, which cells a
// row keeps, columns by position.

#include "batch/imported_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sheet/xls_writer.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> Titles(int n) {
  std::vector<std::string> titles;
  for (int i = 1; i <= n; ++i) titles.push_back("列" + std::to_string(i));
  return titles;
}

// The table's rows, cell by cell.
Rows RowsOf(const ImportedTable& table) {
  Rows rows(table.RowCount());
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t k = 0; k < table.titles.size(); ++k) rows[r].push_back(table.Cell(r, static_cast<int>(k)));
  }
  return rows;
}

// A workbook of text cells by sheet row (from 1) and column (from 0).
XlsWorkbook Book(const std::vector<XlsTextCell>& cells) {
  auto opened = XlsWorkbook::OpenBytes(BuildXlsWorkbook(cells));
  EXPECT_TRUE(opened) << opened.error.message;
  return std::move(*opened.workbook);
}

TEST(ReadImportTable, ReadsATableWrittenByASpreadsheetProgram) {
  auto opened = XlsWorkbook::Open(test::DataPath("batch/basic.xls"));
  ASSERT_TRUE(opened) << opened.error.message;
  const ImportedTable table = ReadImportTable(*opened.workbook, Titles(6));
  // Sheet row 6 holds only blanks: the table ends there, row 7 is not read.
  EXPECT_EQ(RowsOf(table), (Rows{{"张三", "001", "12.5", "2024/1/15", "25", "https://example.com/?id=001&x=1"},
                              {"李四", "002", "3", "2024/2/29", "李四-002", ""},
                              {"王五 Wang", "1234567890123", "-0.1", "", "", "镕堃喆"},
                              {"", "004", "123", "2023/12/31 8:30:00", "0.5", "前面为空"}}));
  EXPECT_EQ(table.sheetRows, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(table.Cell(3, 1), "004");
  EXPECT_EQ(table.Cell(3, 6), "");
  EXPECT_EQ(table.Cell(4, 0), "");
}

TEST(ReadImportTable, EndsAtTheFirstBlankRow) {
  struct Case {
    const char* what;
    std::vector<XlsTextCell> cells;
    int columns;
    Rows rows;
  } cases[] = {
      {"rows 2 to 5, row 6 empty, row 7 filled",
       {{0, 0, "标题"}, {1, 0, "a"}, {2, 0, "b"}, {3, 0, "c"}, {4, 0, "d"}, {6, 0, "不读"}},
       1,
       {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"blanks only end the table", {{1, 0, "a"}, {2, 0, "  "}, {2, 1, "　"}, {3, 0, "b"}}, 2, {{"a", ""}}},
      {"empty sheet row 2", {{2, 0, "a"}}, 1, {}},
      {"no columns", {{1, 0, "a"}}, 0, {}},
      // Cells before a row's first non-blank cell are left empty; the row
      // before keeps its own cells.
      {"first cell blank", {{1, 0, "a"}, {1, 1, "b"}, {2, 0, " "}, {2, 1, "x"}}, 2, {{"a", "b"}, {"", "x"}}},
      {"cells past the titles are not read", {{1, 0, "a"}, {1, 1, "b"}, {2, 1, "c"}}, 1, {{"a"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsOf(ReadImportTable(Book(c.cells), Titles(c.columns))), c.rows) << c.what;
  }
}

TEST(ReadImportTable, ReadsColumnsPastZ) {
  std::vector<XlsTextCell> cells;
  for (int k = 0; k < 28; ++k) cells.push_back({1, k, "c" + std::to_string(k)});
  const ImportedTable table = ReadImportTable(Book(cells), Titles(28));
  ASSERT_EQ(table.RowCount(), 1u);
  EXPECT_EQ(table.Cell(0, 26), "c26");  // sheet column aa
  EXPECT_EQ(table.Cell(0, 27), "c27");
}

}  // namespace
}  // namespace tuvexa
