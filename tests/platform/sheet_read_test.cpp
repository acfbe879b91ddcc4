// Reading .xls workbooks written by a real spreadsheet program.

#include <gtest/gtest.h>

#include <thread>

#include "platform/sheet/excel.h"
#include "platform/sheet/xls_reader.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// The expected cells: one line per sheet row, cells separated by tabs.
std::vector<std::vector<std::string>> ReadTsv(const std::string& path) {
  const std::vector<uint8_t> bytes = test::ReadAll(path);
  return test::SplitTsv(std::string(bytes.begin(), bytes.end()));
}

XlsWorkbook OpenFixture(const std::string& name) {
  XlsOpenResult opened = XlsWorkbook::Open(test::DataPath("xls/" + name));
  EXPECT_TRUE(opened) << name << ": " << opened.error.message;
  if (!opened) throw std::runtime_error("cannot open " + name);
  return std::move(*opened.workbook);
}

class FixtureCells : public ::testing::TestWithParam<const char*> {};

// Text, numbers as values (12.5, 1234567890123, -0.1, "000123" as 123, 50% as
// 0.5), dates with and without a time, formula results, and in long.xls
// strings that run on across the records of the shared string table.
TEST_P(FixtureCells, ReadCellForCellAsTheTsv) {
  const std::string name = GetParam();
  const XlsWorkbook book = OpenFixture(name + ".xls");
  const auto expected = ReadTsv(test::DataPath("xls/" + name + ".tsv"));
  ASSERT_EQ(book.RowCount(), static_cast<int>(expected.size()));
  for (int row = 0; row < book.RowCount(); ++row) {
    const int columns = std::max<int>(book.ColumnCount(), expected[row].size());
    for (int col = 0; col < columns; ++col) {
      const std::string want = col < static_cast<int>(expected[row].size()) ? expected[row][col] : "";
      ASSERT_EQ(book.CellText(row, col), want) << name << " row " << row << " col " << col;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sheet, FixtureCells, ::testing::Values("basic", "long"));

TEST(SheetRead, FirstWorksheetOnly) {
  const XlsWorkbook book = OpenFixture("basic.xls");
  EXPECT_EQ(book.SheetName(), "名单");  // the second sheet "第二页" is never read
  EXPECT_EQ(book.ColumnCount(), 6);
  EXPECT_FALSE(book.Uses1904Dates());
}

TEST(SheetRead, FormulaWithoutStoredTextResultIsWorkedOut) {
  // The writer of basic.xls stored 0 as the result of =A3&"-"&B3 and no text;
  // a spreadsheet recalculates it on opening and shows the joined text.
  const XlsWorkbook book = OpenFixture("basic.xls");
  EXPECT_EQ(book.CellText(2, 4), "李四-002");
  EXPECT_EQ(book.CellText(1, 4), "25");  // =C2*2, stored and worked out alike
}

TEST(SheetRead, NumberFormatsOfCells) {
  const XlsWorkbook book = OpenFixture("basic.xls");
  EXPECT_EQ(book.NumberFormat(4, 2), "000000");
  EXPECT_EQ(book.NumberFormat(4, 4), "0%");
  EXPECT_EQ(book.NumberFormat(4, 3), "yyyy/m/d\\ h:mm");
  EXPECT_EQ(book.NumberFormat(100, 100), "General");  // no cell there
}

TEST(SheetRead, OutsideTheSheetIsEmpty) {
  const XlsWorkbook book = OpenFixture("basic.xls");
  for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {7, 0}, {0, 6}, {65535, 255}, {1 << 30, 1 << 30}}) {
    EXPECT_EQ(book.CellText(row, col), "") << row << "," << col;
  }
}

TEST(SheetRead, BigWorkbookReadsEveryRow) {
  const XlsWorkbook book = OpenFixture("big.xls");
  ASSERT_EQ(book.RowCount(), 20001);
  EXPECT_EQ(book.ColumnCount(), 5);
  const std::vector<std::string> last{"员工19999", "119999", "财务部", "855.61",
                                      "https://example.com/u/19999"};
  for (int col = 0; col < 5; ++col) EXPECT_EQ(book.CellText(20000, col), last[col]);
  for (int row = 1; row < book.RowCount(); ++row) {
    ASSERT_EQ(book.CellText(row, 1), std::to_string(100000 + row - 1)) << row;
  }
}

TEST(SheetRead, FilesThatAreNoWorkbookGiveAClearError) {
  test::TempDir dir;
  test::WriteAll(dir.file("empty.xls"), std::string());
  struct Case {
    std::string path;
    XlsErrorKind kind;
  } cases[] = {
      {test::DataPath("xls/not-a-workbook.xls"), XlsErrorKind::kNotWorkbook},
      {test::DataPath("xls/xlsx-named.xls"), XlsErrorKind::kXlsxWorkbook},
      {dir.file("empty.xls"), XlsErrorKind::kNotWorkbook},
      {dir.file("missing.xls"), XlsErrorKind::kCannotRead},
      {dir.str(), XlsErrorKind::kCannotRead},
  };
  for (const Case& c : cases) {
    const XlsOpenResult opened = XlsWorkbook::Open(c.path);
    EXPECT_FALSE(opened) << c.path;
    EXPECT_EQ(opened.error.kind, c.kind) << c.path;
    EXPECT_FALSE(opened.error.message.empty()) << c.path;
  }
}

TEST(SheetRead, WorkbooksOpenOnSeveralThreadsAtOnce) {
  const std::vector<uint8_t> file = test::ReadAll(test::DataPath("xls/long.xls"));
  std::vector<std::string> first(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      const XlsOpenResult opened = XlsWorkbook::OpenBytes(file);
      if (opened) first[i] = opened.workbook->CellText(400, 1);
    });
  }
  for (auto& t : threads) t.join();
  const std::string want = OpenFixture("long.xls").CellText(400, 1);
  ASSERT_FALSE(want.empty());
  for (const auto& text : first) EXPECT_EQ(text, want);
}

// The import reads a table through the automation face: first worksheet,
// data from row 2, each cell addressed by its column letter and row number.
TEST(SheetExcelFace, ImportReadsCellsByAddress) {
  const auto expected = ReadTsv(test::DataPath("xls/basic.tsv"));
  ExcelApplication excel;
  ExcelWorkbook book;
  ASSERT_TRUE(excel.ExcelStart());
  ASSERT_TRUE(book.ExcelNewWorkbook(excel));
  ASSERT_TRUE(book.ExcelActivateWorkbook());
  ASSERT_TRUE(book.ExcelOpenWorkbook(test::DataPath("xls/basic.xls"))) << book.LastError();
  ASSERT_TRUE(book.WriteProperty(kExcelSheetNumber, 1));
  for (int r = 2; r <= 7; ++r) {
    for (int k = 0; k < 6; ++k) {
      const std::string address = std::string(1, static_cast<char>(97 + k)) + std::to_string(r);
      ASSERT_TRUE(book.WriteProperty(kExcelStartCell, address));
      ASSERT_TRUE(book.WriteProperty(kExcelEndCell, address));
      EXPECT_EQ(book.ReadProperty(kExcelRangeValue), expected[r - 1][k]) << address;
    }
  }
  EXPECT_EQ(book.ReadProperty(kExcelStartCell), "f7");
  EXPECT_EQ(book.ReadProperty(kExcelSheetNumber), "1");
  EXPECT_TRUE(book.LastError().empty());
  book.ExcelCloseWorkbooks();
  book.ExcelReleaseWorkbook();
  excel.ExcelQuit();
  excel.ExcelRelease();
  EXPECT_EQ(book.ReadProperty(kExcelRangeValue), "");
}

TEST(SheetExcelFace, UnreadableTableIsReportedAndReadsEmpty) {
  ExcelApplication excel;
  ExcelWorkbook book;
  excel.ExcelStart();
  book.ExcelNewWorkbook(excel);
  book.ExcelActivateWorkbook();
  EXPECT_FALSE(book.ExcelOpenWorkbook(test::DataPath("xls/xlsx-named.xls")));
  EXPECT_NE(book.LastError().find("xlsx"), std::string::npos) << book.LastError();
  book.WriteProperty(kExcelSheetNumber, 1);
  book.WriteProperty(kExcelStartCell, "a2");
  book.WriteProperty(kExcelEndCell, "a2");
  EXPECT_EQ(book.ReadProperty(kExcelRangeValue), "");
  EXPECT_FALSE(book.LastError().empty());  // still there for the caller to report
}

TEST(SheetExcelFace, RefusalsAreReported) {
  ExcelApplication excel;
  ExcelWorkbook book;
  EXPECT_FALSE(book.ExcelNewWorkbook(excel));  // not started
  EXPECT_FALSE(book.LastError().empty());
  excel.ExcelStart();
  ASSERT_TRUE(book.ExcelNewWorkbook(excel));
  EXPECT_FALSE(book.WriteProperty(kExcelSheetNumber, 2));  // only the first worksheet is read
  EXPECT_FALSE(book.WriteProperty(kExcelStartCell, "1a"));
  EXPECT_FALSE(book.WriteProperty(kExcelRangeValue, "x"));  // no range set yet
  EXPECT_FALSE(book.SetNumberFormat("0.00"));
  ASSERT_TRUE(book.ExcelOpenWorkbook(test::DataPath("xls/basic.xls")));
  EXPECT_FALSE(book.ExcelSaveWorksheet(test::TempDir().file("x.xls")));  // an opened file is not saved
}

}  // namespace
}  // namespace tuvexa
