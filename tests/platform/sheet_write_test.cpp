// Writing .xls workbooks, read back by our reader and by FreeXL, an
// independent .xls reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/sheet/biff.h"
#include "platform/sheet/cell_address.h"
#include "platform/sheet/compound_file.h"
#include "platform/sheet/excel.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sheet/xls_writer.h"
#include "tests/support/test_support.h"

#ifdef TUVEXA_HAVE_FREEXL
#include <freexl.h>
#endif

namespace tuvexa {
namespace {

// Titles that exercise the string table: Chinese and Latin text, characters
// past U+FFFF, an empty title, and one long enough to span records.
std::vector<std::string> MixedTitles() {
  std::string long_title;
  for (int i = 0; i < 3000; ++i) long_title += (i % 3 == 0) ? "长" : "x";
  return {"姓名", "电话", "二维码1", "Mixed 中文 text", "é ü ß", "😀 emoji", "", long_title};
}

// Many titles, 8-bit and 16-bit: the shared string table runs over many
// records and strings of both kinds are cut at record boundaries.
std::vector<std::string> ManyTitles() {
  std::vector<std::string> titles;
  for (int i = 0; i < 256; ++i) {
    std::string title = (i % 2 ? "列" : "col") + std::to_string(i) + ":";
    for (int k = 0; k < 37 * (i % 11); ++k) title += (i % 2) ? "汉" : "a";
    titles.push_back(title);
  }
  return titles;
}

void ExpectOurReaderReadsHeader(const std::string& path, const std::vector<std::string>& titles) {
  const XlsOpenResult opened = XlsWorkbook::Open(path);
  ASSERT_TRUE(opened) << opened.error.message;
  const XlsWorkbook& book = *opened.workbook;
  EXPECT_EQ(book.RowCount(), titles.empty() ? 0 : 1);
  EXPECT_EQ(book.ColumnCount(), static_cast<int>(titles.size()));
  for (size_t col = 0; col < titles.size(); ++col) {
    EXPECT_EQ(book.CellText(0, static_cast<int>(col)), titles[col]) << "column " << col;
    EXPECT_EQ(book.NumberFormat(0, static_cast<int>(col)), "@") << "column " << col;
  }
}

void ExpectFreeXlReadsHeader(const std::string& path, const std::vector<std::string>& titles) {
#ifdef TUVEXA_HAVE_FREEXL
  const void* handle = nullptr;
  ASSERT_EQ(freexl_open(path.c_str(), &handle), FREEXL_OK);
  unsigned int info = 0;
  ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_VERSION, &info), FREEXL_OK);
  EXPECT_EQ(info, 8u);
  ASSERT_EQ(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info), FREEXL_OK);
  EXPECT_EQ(info, 1u);
  ASSERT_EQ(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
  unsigned int rows = 0;
  unsigned short columns = 0;
  ASSERT_EQ(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(columns, titles.size());
  for (size_t col = 0; col < titles.size(); ++col) {
    FreeXL_CellValue value;
    ASSERT_EQ(freexl_get_cell_value(handle, 0, static_cast<unsigned short>(col), &value), FREEXL_OK);
    if (titles[col].empty()) {
      EXPECT_EQ(value.type, FREEXL_CELL_NULL) << "column " << col;  // an empty cell
      continue;
    }
    ASSERT_EQ(value.type, FREEXL_CELL_SST_TEXT) << "column " << col;
    EXPECT_EQ(std::string(value.value.text_value), titles[col]) << "column " << col;
  }
  freexl_close(handle);
#else
  (void)path;
  (void)titles;
  GTEST_SKIP() << "FreeXL is not installed";
#endif
}

std::vector<std::string> TitlesNamed(const std::string& name) {
  if (name == "mixed") return MixedTitles();
  if (name == "many") return ManyTitles();
  return {"姓名"};
}

class HeaderSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(HeaderSheet, ReadBackByOurReaderAndFreeXl) {
  test::TempDir dir;
  const std::string path = dir.file("模板.xls");
  const std::vector<std::string> titles = TitlesNamed(GetParam());
  std::string error;
  ASSERT_TRUE(WriteHeaderSheet(path, titles, &error)) << error;
  ExpectOurReaderReadsHeader(path, titles);
  ExpectFreeXlReadsHeader(path, titles);
}

INSTANTIATE_TEST_SUITE_P(Sheet, HeaderSheet, ::testing::Values("one", "mixed", "many"));

// What no reader here checks but a spreadsheet program may: records of a fixed
// size have it, and the index of the shared string table points at its strings.
TEST(SheetWrite, RecordsAreWellFormed) {
  std::string error;
  const std::vector<std::string> titles = ManyTitles();
  const std::vector<uint8_t> file = BuildXlsWorkbook(
      [&] {
        std::vector<XlsTextCell> cells;
        for (size_t i = 0; i < titles.size(); ++i) cells.push_back({0, static_cast<int>(i), titles[i], true});
        return cells;
      }(),
      &error);
  ASSERT_FALSE(file.empty()) << error;
  const xls::WorkbookStream stream = xls::ReadWorkbookStream(file);
  ASSERT_FALSE(stream.error) << stream.error.message;
  const std::span<const uint8_t> s(stream.bytes);
  const std::map<uint16_t, size_t> fixed = {{0x0809, 16}, {0x005C, 112}, {0x003D, 18}, {0x00E0, 20},
                                            {0x0200, 14}, {0x0208, 16},  {0x00FD, 10}, {0x023E, 18}};
  std::map<uint16_t, int> seen;
  std::vector<std::pair<uint32_t, uint16_t>> buckets;  // from EXTSST
  uint16_t per_bucket = 0;
  size_t pos = 0, sst = 0;
  for (; pos + 4 <= s.size();) {
    const uint16_t type = xls::biff::U16(s, pos), length = xls::biff::U16(s, pos + 2);
    ASSERT_LE(pos + 4 + length, s.size());
    ASSERT_LE(length, xls::biff::kMaxRecordData);
    if (auto it = fixed.find(type); it != fixed.end()) {
      EXPECT_EQ(length, it->second) << "record " << std::hex << type;
    }
    ++seen[type];
    if (type == 0x00FC) sst = pos;
    if (type == 0x00FF) {
      per_bucket = xls::biff::U16(s, pos + 4);
      for (size_t at = pos + 6; at + 8 <= pos + 4 + length; at += 8) {
        buckets.emplace_back(xls::biff::U32(s, at), xls::biff::U16(s, at + 4));
      }
    }
    pos += 4 + length;
    if (type == 0x000A && seen[0x000A] == 2) break;
  }
  EXPECT_EQ(seen[0x000A], 2);
  EXPECT_GT(seen[0x003C], 5);  // the table runs on over CONTINUE records
  // Each bucket points at the string with index bucket * per_bucket; read it
  // with the record it starts in and the ones after it.
  ASSERT_EQ(buckets.size(), (titles.size() + per_bucket - 1) / per_bucket);
  for (size_t b = 0; b < buckets.size(); ++b) {
    const auto [position, offset] = buckets[b];
    const size_t record = position - offset;
    ASSERT_GE(record, sst);
    const uint16_t type = xls::biff::U16(s, record);
    ASSERT_TRUE(type == 0x00FC || type == 0x003C) << b;
    std::vector<std::span<const uint8_t>> segments{
        s.subspan(position, record + 4 + xls::biff::U16(s, record + 2) - position)};
    for (size_t next = record + 4 + xls::biff::U16(s, record + 2); xls::biff::U16(s, next) == 0x003C;
         next += 4 + xls::biff::U16(s, next + 2)) {
      segments.push_back(s.subspan(next + 4, xls::biff::U16(s, next + 2)));
    }
    xls::biff::Segments reader(segments);
    std::string text;
    ASSERT_TRUE(reader.ReadString(xls::biff::StringForm::kRich, text));
    EXPECT_EQ(text, titles[b * per_bucket]) << "bucket " << b;
  }
}

TEST(SheetWrite, NoTitlesGiveAnEmptySheet) {
  test::TempDir dir;
  ASSERT_TRUE(WriteHeaderSheet(dir.file("empty.xls"), {}));
  ExpectOurReaderReadsHeader(dir.file("empty.xls"), {});
}

TEST(SheetWrite, CellsThatCannotBeWrittenAreRefused) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteHeaderSheet(dir.file("a.xls"), std::vector<std::string>(257, "x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteHeaderSheet(dir.file("b.xls"), {std::string(32768, 'x')}, &error));
  EXPECT_FALSE(WriteXlsWorkbook(dir.file("c.xls"), {{65536, 0, "x", true}}, &error));
  EXPECT_FALSE(WriteHeaderSheet(dir.file("no/such/folder.xls"), {"x"}, &error));
  EXPECT_EQ(error, "无法写入文件");
  for (const char* name : {"a.xls", "b.xls", "c.xls"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
  }
}

TEST(SheetWrite, CellsAnywhereAndInAnyOrder) {
  test::TempDir dir;
  const std::string path = dir.file("cells.xls");
  ASSERT_TRUE(WriteXlsWorkbook(path, {{5, 3, "later", false},
                                      {0, 0, "first", true},
                                      {5, 3, "replaced", false},
                                      {65535, 255, "corner", true}}));
  const XlsOpenResult opened = XlsWorkbook::Open(path);
  ASSERT_TRUE(opened) << opened.error.message;
  EXPECT_EQ(opened.workbook->CellText(0, 0), "first");
  EXPECT_EQ(opened.workbook->CellText(5, 3), "replaced");
  EXPECT_EQ(opened.workbook->NumberFormat(5, 3), "General");
  EXPECT_EQ(opened.workbook->CellText(65535, 255), "corner");
  EXPECT_EQ(opened.workbook->RowCount(), 65536);
}

// The header sheet as the template save writes it through the automation
// face: per layer the cell's range, number format "@" and value, then save.
TEST(SheetExcelFace, HeaderSheetSavedThroughTheFace) {
  test::TempDir dir;
  const std::string path = dir.file("客户.xls");
  std::vector<std::string> titles;
  for (int j = 1; j <= 28; ++j) titles.push_back("层" + std::to_string(j));
  ExcelApplication excel;
  ExcelWorkbook book;
  ASSERT_TRUE(excel.ExcelStart());
  ASSERT_TRUE(book.ExcelNewWorkbook(excel));
  ASSERT_TRUE(book.ExcelActivateWorkbook());
  ASSERT_TRUE(book.WriteProperty(kExcelSheetNumber, 1));
  for (size_t j = 0; j < titles.size(); ++j) {
    const std::string cell = ColumnLetters(static_cast<int>(j)) + "1";
    ASSERT_TRUE(book.WriteProperty(kExcelStartCell, cell));
    ASSERT_TRUE(book.WriteProperty(kExcelEndCell, cell));
    ASSERT_TRUE(book.SetNumberFormat("@"));
    ASSERT_TRUE(book.WriteProperty(kExcelRangeValue, titles[j]));
    EXPECT_EQ(book.ReadProperty(kExcelRangeValue), titles[j]);
  }
  ASSERT_TRUE(book.ExcelSaveWorksheet(path)) << book.LastError();
  book.ExcelCloseWorkbooks();
  book.ExcelReleaseWorkbook();
  excel.ExcelQuit();
  excel.ExcelRelease();
  ExpectOurReaderReadsHeader(path, titles);
  ExpectFreeXlReadsHeader(path, titles);
}

TEST(SheetExcelFace, ValueOfARangeFillsEveryCell) {
  test::TempDir dir;
  ExcelApplication excel;
  ExcelWorkbook book;
  excel.ExcelStart();
  book.ExcelNewWorkbook(excel);
  book.WriteProperty(kExcelStartCell, "b3");
  book.WriteProperty(kExcelEndCell, "a2");
  ASSERT_TRUE(book.WriteProperty(kExcelRangeValue, "x"));
  ASSERT_TRUE(book.ExcelSaveWorksheet(dir.file("r.xls")));
  const XlsOpenResult opened = XlsWorkbook::Open(dir.file("r.xls"));
  ASSERT_TRUE(opened);
  for (int row : {1, 2}) {
    for (int col : {0, 1}) EXPECT_EQ(opened.workbook->CellText(row, col), "x");
  }
  EXPECT_EQ(opened.workbook->NumberFormat(1, 0), "General");
}

}  // namespace
}  // namespace tuvexa
