// Damaged and hostile .xls files: each gives an error, never a crash or a hang.
// Built from the fixtures by cutting them short or changing a few bytes.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sheet/compound_file.h"
#include "platform/sheet/xls_reader.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// The compound file's layout, as far as these tests change it (512-byte
// sectors, the allocation table within the header's first 109 entries).
struct Layout {
  explicit Layout(const std::vector<uint8_t>& file) : file(file) {}
  const std::vector<uint8_t>& file;
  size_t Sector(uint32_t s) const { return (size_t{s} + 1) * 512; }
  // Where the allocation table entry of a sector lies.
  size_t FatEntry(uint32_t s) const { return Sector(Get32(file, 76 + 4 * (s / 128))) + 4 * (s % 128); }
  uint32_t DirectorySector() const { return Get32(file, 48); }
  uint32_t MiniFatSector() const { return Get32(file, 60); }
  // The directory entry of the "Workbook" stream (in the first directory sector).
  size_t WorkbookEntry() const {
    for (size_t i = 0; i < 4; ++i) {
      const size_t at = Sector(DirectorySector()) + 128 * i;
      if (file[at] == 'W' && file[at + 2] == 'o' && file[at + 64] == 18) return at;
    }
    throw std::runtime_error("no Workbook entry");
  }
  uint32_t WorkbookStart() const { return Get32(file, WorkbookEntry() + 116); }
};

std::vector<uint8_t> Fixture(const std::string& name) { return test::ReadAll(test::DataPath("xls/" + name)); }

XlsOpenResult OpenWritten(const std::vector<uint8_t>& bytes) {
  test::TempDir dir;
  test::WriteAll(dir.file("hostile.xls"), bytes);
  return XlsWorkbook::Open(dir.file("hostile.xls"));
}

void ExpectError(const std::vector<uint8_t>& bytes, XlsErrorKind kind, const std::string& what) {
  const XlsOpenResult opened = OpenWritten(bytes);
  ASSERT_FALSE(opened) << what;
  EXPECT_EQ(opened.error.kind, kind) << what << ": " << opened.error.message;
  EXPECT_FALSE(opened.error.message.empty()) << what;
}

TEST(SheetHostile, TruncatedFiles) {
  for (const auto& [name, cuts] :
       {std::pair<std::string, std::vector<size_t>>{
            "basic.xls", {0, 8, 100, 511, 512, 1024, 2048, 3000, 4096, 5000, 6144, 7000, 7167}},
        {"long.xls", {1000, 50000, 100000, 150000, 205000, 205311}}}) {
    const std::vector<uint8_t> whole = Fixture(name);
    for (size_t cut : cuts) {
      const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
      const XlsOpenResult opened = OpenWritten(bytes);
      EXPECT_FALSE(opened) << name << " cut at " << cut;
      EXPECT_FALSE(opened.error.message.empty()) << name << " cut at " << cut;
    }
  }
}

TEST(SheetHostile, BrokenSectorChains) {
  struct Case {
    const char* what;
    const char* fixture;
    void (*change)(std::vector<uint8_t>&);
  } cases[] = {
      {"workbook chain loops back", "long.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.FatEntry(l.WorkbookStart() + 5), l.WorkbookStart());
       }},
      {"workbook chain points at itself", "long.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.FatEntry(l.WorkbookStart()), l.WorkbookStart());
       }},
      {"workbook chain leaves the file", "long.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.FatEntry(l.WorkbookStart() + 3), 0x00FFFFFF);
       }},
      {"workbook chain ends early", "long.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.FatEntry(l.WorkbookStart() + 3), 0xFFFFFFFE);
       }},
      {"workbook larger than the file", "long.xls",
       [](std::vector<uint8_t>& b) { Put32(b, Layout(b).WorkbookEntry() + 120, 0x7FFFFFFF); }},
      {"directory chain loops", "basic.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.FatEntry(l.DirectorySector()), l.DirectorySector());
       }},
      {"mini sector table chain loops", "basic.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.FatEntry(l.MiniFatSector()), l.MiniFatSector());
       }},
      {"workbook mini chain loops", "basic.xls",
       [](std::vector<uint8_t>& b) {
         Layout l(b);
         Put32(b, l.Sector(l.MiniFatSector()) + 4 * (l.WorkbookStart() + 2), l.WorkbookStart());
       }},
      {"allocation table sector past the end", "basic.xls",
       [](std::vector<uint8_t>& b) { Put32(b, 76, 0x0FFFFFFF); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Fixture(c.fixture);
    c.change(bytes);
    ExpectError(bytes, XlsErrorKind::kCorrupt, c.what);
  }
}

// The offset of the n-th record of a type in a BIFF stream.
size_t FindRecord(const std::vector<uint8_t>& stream, uint16_t type, int nth = 0) {
  for (size_t at = 0; at + 4 <= stream.size(); at += 4 + (stream[at + 2] | (stream[at + 3] << 8))) {
    if ((stream[at] | (stream[at + 1] << 8)) == type && nth-- == 0) return at;
  }
  throw std::runtime_error("record not found");
}

std::vector<uint8_t> BasicWorkbookStream() {
  const std::vector<uint8_t> file = Fixture("basic.xls");
  xls::WorkbookStream stream = xls::ReadWorkbookStream(file);
  if (stream.error) throw std::runtime_error(stream.error.message);
  return stream.bytes;
}

std::vector<uint8_t> Wrap(const std::vector<uint8_t>& stream, const std::string& name = "Workbook") {
  return xls::BuildCompoundFile(name, stream);
}

TEST(SheetHostile, WorkbookStreamCutAnywhere) {
  const std::vector<uint8_t> stream = BasicWorkbookStream();
  // The first worksheet ends with the second EOF; what follows is never read.
  const size_t first_sheet_end = FindRecord(stream, 0x000A, 1) + 4;
  const XlsOpenResult whole = OpenWritten(Wrap(stream));
  ASSERT_TRUE(whole);
  for (size_t cut = 0; cut < stream.size(); cut += 3) {
    const std::vector<uint8_t> part(stream.begin(), stream.begin() + cut);
    const XlsOpenResult opened = XlsWorkbook::OpenBytes(Wrap(part));
    if (cut < first_sheet_end) {
      ASSERT_FALSE(opened) << "cut at " << cut;
      EXPECT_EQ(opened.error.kind, XlsErrorKind::kCorrupt) << "cut at " << cut;
    } else {
      ASSERT_TRUE(opened) << "cut at " << cut;
      EXPECT_EQ(opened.workbook->CellText(2, 4), whole.workbook->CellText(2, 4));
    }
  }
}

TEST(SheetHostile, DamagedRecords) {
  struct Case {
    const char* what;
    XlsErrorKind kind;
    void (*change)(std::vector<uint8_t>&);
  } cases[] = {
      {"record length past the end", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put16(s, FindRecord(s, 0x00FC) + 2, 0xFFFF); }},
      {"sheet position past the end", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put32(s, FindRecord(s, 0x0085) + 4, 0xFFFFFF00); }},
      {"sheet position not at a sheet", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put32(s, FindRecord(s, 0x0085) + 4, 0); }},
      {"shared string index past the table", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put32(s, FindRecord(s, 0x00FD) + 4 + 6, 0xFFFF); }},
      {"shared string longer than the table", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put16(s, FindRecord(s, 0x00FC) + 4 + 8, 0xFFFF); }},
      {"shared string count past the table", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) {
         // A count above the strings the table holds reserves nothing; a cell
         // pointing past the strings held is refused.
         Put32(s, FindRecord(s, 0x00FC) + 4 + 4, 0xFFFFFFFF);
         Put32(s, FindRecord(s, 0x00FD) + 4 + 6, 1000);
       }},
      {"column past the last", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put16(s, FindRecord(s, 0x00FD) + 4 + 2, 300); }},
      {"cell record too short", XlsErrorKind::kCorrupt,
       [](std::vector<uint8_t>& s) { Put16(s, FindRecord(s, 0x00FD) + 2, 4); }},
      {"password protected", XlsErrorKind::kEncrypted,
       [](std::vector<uint8_t>& s) { Put16(s, FindRecord(s, 0x0040), 0x002F); }},
      {"Excel 95 workbook", XlsErrorKind::kOldFormat, [](std::vector<uint8_t>& s) { Put16(s, 4, 0x0500); }},
      {"no worksheet", XlsErrorKind::kNoWorksheet,
       [](std::vector<uint8_t>& s) {
         s[FindRecord(s, 0x0085) + 4 + 5] = 2;  // a chart
         s[FindRecord(s, 0x0085, 1) + 4 + 5] = 2;
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> stream = BasicWorkbookStream();
    c.change(stream);
    ExpectError(Wrap(stream), c.kind, c.what);
  }
}

// A FORMULA record of the worksheet: cell (row, col), stored result 0, its tokens.
std::vector<uint8_t> FormulaRecord(uint16_t row, uint16_t col, const std::vector<uint8_t>& tokens) {
  std::vector<uint8_t> r(4 + 22 + tokens.size(), 0);
  Put16(r, 0, 0x0006);
  Put16(r, 2, static_cast<uint16_t>(22 + tokens.size()));
  Put16(r, 4, row);
  Put16(r, 6, col);
  Put16(r, 8, 15);
  Put16(r, 24, static_cast<uint16_t>(tokens.size()));
  std::copy(tokens.begin(), tokens.end(), r.begin() + 26);
  return r;
}

TEST(SheetHostile, JoinedTextsStopAtTheCellLimit) {
  // h1 = "ab", h2 = h1&h1, h3 = h2&h2, ...: each cell doubles the text. A
  // spreadsheet's text holds at most 32,767 characters; a longer join is an
  // error value (an empty cell here), so a short table cannot ask for
  // gigabytes.
  constexpr uint16_t kColumn = 7;
  constexpr int kRows = 24;
  std::vector<uint8_t> records = FormulaRecord(0, kColumn, {0x17, 2, 0, 'a', 'b'});
  for (uint16_t row = 1; row < kRows; ++row) {
    const uint8_t above[] = {0x44, static_cast<uint8_t>(row - 1), 0, kColumn, 0xC0};
    std::vector<uint8_t> tokens(above, above + 5);
    tokens.insert(tokens.end(), above, above + 5);
    tokens.push_back(0x08);
    const std::vector<uint8_t> r = FormulaRecord(row, kColumn, tokens);
    records.insert(records.end(), r.begin(), r.end());
  }
  std::vector<uint8_t> stream = BasicWorkbookStream();
  const size_t sheetEof = FindRecord(stream, 0x000A, 1);
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(sheetEof), records.begin(), records.end());
  const XlsOpenResult opened = OpenWritten(Wrap(stream));
  ASSERT_TRUE(opened) << opened.error.message;
  std::string expected = "ab";
  for (int row = 1; row <= 13; ++row) expected += expected;
  EXPECT_EQ(opened.workbook->CellText(13, kColumn), expected);  // 16,384 characters
  for (int row = 14; row < kRows; ++row) EXPECT_EQ(opened.workbook->CellText(row, kColumn).size(), 0u) << row;
}

TEST(SheetHostile, CompoundFileWithoutWorkbook) {
  const std::vector<uint8_t> stream = BasicWorkbookStream();
  ExpectError(Wrap(stream, "Book"), XlsErrorKind::kOldFormat, "Excel 95 stream name");
  ExpectError(Wrap(stream, "WordDocument"), XlsErrorKind::kNotWorkbook, "another kind of document");
  const XlsOpenResult upper = XlsWorkbook::OpenBytes(Wrap(stream, "WORKBOOK"));
  EXPECT_TRUE(upper) << upper.error.message;
}

}  // namespace
}  // namespace tuvexa
