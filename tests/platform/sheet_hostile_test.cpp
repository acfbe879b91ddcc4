// Damaged and hostile .xls files: each gives an error or a sound table, never
// a crash, a hang or memory far beyond its size. Built from the fixtures by
// cutting them short or changing a few bytes, or by hand.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sheet/compound_file.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sheet/xls_text.h"
#include "tests/support/child_process.h"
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

// A FORMULA record of the worksheet: cell (row, col), its stored result, its tokens.
std::vector<uint8_t> FormulaRecord(uint16_t row, uint16_t col, const std::vector<uint8_t>& tokens,
                                   double stored = 0) {
  std::vector<uint8_t> r(4 + 22 + tokens.size(), 0);
  Put16(r, 0, 0x0006);
  Put16(r, 2, static_cast<uint16_t>(22 + tokens.size()));
  Put16(r, 4, row);
  Put16(r, 6, col);
  Put16(r, 8, 15);
  std::memcpy(r.data() + 10, &stored, 8);
  Put16(r, 24, static_cast<uint16_t>(tokens.size()));
  std::copy(tokens.begin(), tokens.end(), r.begin() + 26);
  return r;
}

// basic.xls's workbook stream without the formulas of its first worksheet
// (FORMULA records and the STRING records of their text results).
std::vector<uint8_t> BasicWorkbookStreamWithoutFormulas() {
  const std::vector<uint8_t> stream = BasicWorkbookStream();
  const size_t sheet = FindRecord(stream, 0x0809, 1), sheetEof = FindRecord(stream, 0x000A, 1);
  std::vector<uint8_t> bare(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(sheet));
  for (size_t at = sheet; at < stream.size();) {
    const uint16_t type = static_cast<uint16_t>(stream[at] | (stream[at + 1] << 8));
    const size_t next = at + 4 + (stream[at + 2] | (stream[at + 3] << 8));
    if (at > sheetEof || (type != 0x0006 && type != 0x0207)) bare.insert(bare.end(), stream.begin() + at, stream.begin() + next);
    at = next;
  }
  return bare;
}

// A workbook stream (basic.xls's by default) with `records` added to its first
// worksheet, as a compound file.
std::vector<uint8_t> WithSheetRecords(const std::vector<uint8_t>& records,
                                      std::vector<uint8_t> stream = BasicWorkbookStream()) {
  const size_t sheetEof = FindRecord(stream, 0x000A, 1);
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(sheetEof), records.begin(), records.end());
  return Wrap(stream);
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
  const XlsOpenResult opened = OpenWritten(WithSheetRecords(records));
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


TEST(SheetHostile, TheWorkbookEntryCheckedIsTheOneRead) {
  // libgsf cuts an entry's name at the length the entry states or at a NUL,
  // so each of these names reads as "Workbook"; a check that looked for the
  // name as written let the looping chain through.
  const struct {
    const char* what;
    void (*rename)(std::vector<uint8_t>&, size_t entry);
  } names[] = {
      {"as written", [](std::vector<uint8_t>&, size_t) {}},
      {"length without its NUL", [](std::vector<uint8_t>& b, size_t e) { Put16(b, e + 64, 16); }},
      {"length past its NUL", [](std::vector<uint8_t>& b, size_t e) { Put16(b, e + 64, 20); }},
      {"length of the whole field", [](std::vector<uint8_t>& b, size_t e) { Put16(b, e + 64, 64); }},
      {"upper case",
       [](std::vector<uint8_t>& b, size_t e) {
         for (size_t k = 0; k < 8; ++k) b[e + 2 * k] = static_cast<uint8_t>(std::toupper(b[e + 2 * k]));
       }},
  };
  for (const auto& n : names) {
    std::vector<uint8_t> sound = Fixture("basic.xls");
    const Layout layout(sound);
    const size_t entry = layout.WorkbookEntry();
    const uint32_t start = layout.WorkbookStart();
    const size_t mini_table = layout.Sector(layout.MiniFatSector());
    n.rename(sound, entry);
    const XlsOpenResult opened = XlsWorkbook::OpenBytes(sound);
    ASSERT_TRUE(opened) << n.what << ": " << opened.error.message;
    EXPECT_EQ(opened.workbook->CellText(2, 4), "李四-002") << n.what;

    // The chain's end leads back to its start: libgsf reads the stream's size
    // from it as if it were whole, and only the check refuses it.
    std::vector<uint8_t> looping = sound;
    uint32_t last = start;
    while (Get32(looping, mini_table + 4 * last) != 0xFFFFFFFE) last = Get32(looping, mini_table + 4 * last);
    Put32(looping, mini_table + 4 * last, start);
    ExpectError(looping, XlsErrorKind::kCorrupt, n.what);
  }
  // An entry named "Workbook" that is a storage gives libgsf no stream the
  // check has seen.
  std::vector<uint8_t> storage = Fixture("basic.xls");
  storage[Layout(storage).WorkbookEntry() + 66] = 1;
  ExpectError(storage, XlsErrorKind::kCorrupt, "storage named Workbook");
}

// A record whose body is `head` and then a string of `units` (16-bit count,
// flags, characters), cut into CONTINUE records as a spreadsheet cuts it: each
// continuation starts with the flags byte again.
std::vector<uint8_t> StringRecord(uint16_t type, std::vector<uint8_t> head, const std::vector<uint16_t>& units,
                                  bool wide) {
  constexpr size_t kMaxBody = 8224;
  std::vector<uint8_t> out;
  std::vector<uint8_t> body = std::move(head);
  body.push_back(static_cast<uint8_t>(units.size()));
  body.push_back(static_cast<uint8_t>(units.size() >> 8));
  body.push_back(wide ? 1 : 0);
  auto flush = [&](uint16_t record_type) {
    const size_t at = out.size();
    out.resize(at + 4);
    Put16(out, at, record_type);
    Put16(out, at + 2, static_cast<uint16_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    body.clear();
  };
  uint16_t record_type = type;
  for (const uint16_t u : units) {
    if (body.size() + (wide ? 2 : 1) > kMaxBody) {
      flush(record_type);
      record_type = 0x003C;
      body.push_back(wide ? 1 : 0);
    }
    body.push_back(static_cast<uint8_t>(u));
    if (wide) body.push_back(static_cast<uint8_t>(u >> 8));
  }
  flush(record_type);
  return out;
}

TEST(SheetHostile, TextCellsKeepACellsCharacters) {
  // A cell holds at most 32,767 characters: a longer text in the file keeps
  // its first ones, and a character of two UTF-16 units is never cut in half.
  const std::vector<uint8_t> cell_h1 = {0, 0, 7, 0, 15, 0};  // row 0, column h, XF 15
  std::vector<uint16_t> pair_at_the_cut(32766, 'y');
  pair_at_the_cut.insert(pair_at_the_cut.end(), {0xD83D, 0xDE00, 'z'});
  // A formula result: tokens no evaluator works out (a function), a stored
  // text that follows in a STRING record.
  std::vector<uint8_t> text_formula = FormulaRecord(0, 7, {0x1E, 1, 0, 0x21, 0x18, 0x00});
  text_formula[10] = 0;
  text_formula[16] = text_formula[17] = 0xFF;
  const struct {
    const char* what;
    std::vector<uint8_t> records;
    std::string text;
  } cases[] = {
      {"LABEL of 40,000 characters", StringRecord(0x0204, cell_h1, std::vector<uint16_t>(40000, 'x'), false),
       std::string(32767, 'x')},
      {"LABEL of 32,767 characters", StringRecord(0x0204, cell_h1, std::vector<uint16_t>(32767, 'x'), true),
       std::string(32767, 'x')},
      {"LABEL whose last kept character is a pair", StringRecord(0x0204, cell_h1, pair_at_the_cut, true),
       std::string(32766, 'y')},
      {"formula text result of 40,000 characters", [&] {
         std::vector<uint8_t> r = text_formula;
         const std::vector<uint8_t> string = StringRecord(0x0207, {}, std::vector<uint16_t>(40000, 's'), false);
         r.insert(r.end(), string.begin(), string.end());
         return r;
       }(),
       std::string(32767, 's')},
  };
  for (const auto& c : cases) {
    const XlsOpenResult opened = OpenWritten(WithSheetRecords(c.records));
    ASSERT_TRUE(opened) << c.what << ": " << opened.error.message;
    EXPECT_EQ(opened.workbook->CellText(0, 7), c.text) << c.what;
  }
}

TEST(SheetHostile, FormulasPastTheBudgetShowTheirStoredResults) {
  // Column h, rows 0 to 9, each stored result 100 + row.
  constexpr uint16_t kColumn = 7;
  constexpr uint16_t kRows = 10;
  const std::vector<uint8_t> join = {0x17, 4, 0, 'a', 'b', 'c', 'd', 0x17, 4, 0, 'e', 'f', 'g', 'h', 0x08};
  // ="abcd"&"efgh" in every row: 3 steps and 8 text bytes each.
  std::vector<uint8_t> joins;
  for (uint16_t row = 0; row < kRows; ++row) {
    const auto r = FormulaRecord(row, kColumn, join, 100 + row);
    joins.insert(joins.end(), r.begin(), r.end());
  }
  // h1 = "ab", h(k+1) = hk & "x", written last row first, so that working out
  // the first record follows the chain down to h1: row k costs k + 2 text bytes.
  std::vector<uint8_t> chain;
  for (int row = kRows - 1; row >= 0; --row) {
    std::vector<uint8_t> tokens = {0x17, 2, 0, 'a', 'b'};
    if (row > 0) tokens = {0x44, static_cast<uint8_t>(row - 1), 0, kColumn, 0xC0, 0x17, 1, 0, 'x', 0x08};
    const auto r = FormulaRecord(static_cast<uint16_t>(row), kColumn, tokens, 100 + row);
    chain.insert(chain.end(), r.begin(), r.end());
  }
  auto chained = [](int row) { return "ab" + std::string(row, 'x'); };
  const struct {
    const char* what;
    const std::vector<uint8_t>& records;
    xls::FormulaBudget budget;
    int worked_out;  // rows from 0 worked out; the rest show their stored results
    std::function<std::string(int)> result;
  } cases[] = {
      {"joins, whole budget", joins, {}, kRows, [](int) { return "abcdefgh"; }},
      {"joins, steps for four", joins, {.steps = 12}, 4, [](int) { return "abcdefgh"; }},
      {"joins, steps for four and a bit", joins, {.steps = 14}, 4, [](int) { return "abcdefgh"; }},
      {"joins, text for three", joins, {.text_bytes = 24}, 3, [](int) { return "abcdefgh"; }},
      {"joins, text for two and a bit", joins, {.text_bytes = 23}, 2, [](int) { return "abcdefgh"; }},
      {"chain, whole budget", chain, {}, kRows, chained},
      // Rows 1 and 2 cost 3 and 4 bytes; row 3 finds the budget spent, and
      // every row above it, waiting on it, keeps its stored result too.
      {"chain, text for three rows", chain, {.text_bytes = 7}, 3, chained},
      {"chain, no steps", chain, {.steps = 0}, 0, chained},
  };
  for (const auto& c : cases) {
    const XlsOpenResult opened =
        XlsWorkbook::OpenBytes(WithSheetRecords(c.records, BasicWorkbookStreamWithoutFormulas()), c.budget);
    ASSERT_TRUE(opened) << c.what << ": " << opened.error.message;
    for (int row = 0; row < kRows; ++row) {
      const std::string want = row < c.worked_out ? c.result(row) : std::to_string(100 + row);
      EXPECT_EQ(opened.workbook->CellText(row, kColumn), want) << c.what << ", row " << row;
    }
  }
}

// A read workbook as text: "错误 " and the message, or one line per row with
// its cells separated by tabs.
std::string Describe(const XlsOpenResult& opened) {
  if (!opened) return "错误 " + opened.error.message;
  std::string text;
  const XlsWorkbook& book = *opened.workbook;
  for (int row = 0; row < book.RowCount(); ++row) {
    for (int col = 0; col < book.ColumnCount(); ++col) text += (col ? "\t" : "") + book.CellText(row, col);
    text += "\n";
  }
  return text;
}

// table PATH: the workbook read as the batch import reads a table, described
// after a first line that tells how far the child's peak resident memory rose
// over what it held before (KiB).
int ReadTableChild(const std::vector<std::string>& args) {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
  const long base = test::OwnStatusKiB("VmRSS");
  const std::string report = Describe(XlsWorkbook::Open(args.at(0)));
  std::printf("%ld\n%s", test::OwnStatusKiB("VmHWM") - base, report.c_str());
  return 0;
}

const test::ChildRegistration kReadTableChild("table", ReadTableChild);

// The 65,535-character text cell b1 keeps a cell's 32,767 characters; every
// formula of column a (stored result 0; its parsed form, values with no
// operator between them, no formula a spreadsheet can work out) shows its
// stored result.
void ExpectFormulaStack(const std::string& report, int formulas) {
  const auto rows = test::SplitTsv(report);
  ASSERT_EQ(rows.size(), static_cast<size_t>(formulas + 1)) << report.substr(0, 200);
  ASSERT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(rows[0][0], "");
  std::string kept;
  for (size_t i = 0; i < xls::kMaxCellTextUnits; ++i) kept += "値";
  EXPECT_EQ(rows[0][1], kept);
  for (int row = 1; row <= formulas; ++row) EXPECT_EQ(rows[row], (std::vector<std::string>{"0", ""})) << row;
}

TEST(SheetHostile, HandMadeFilesGiveAnErrorOrASoundTableInBoundedTimeAndMemory) {
  const struct {
    const char* file;
    std::function<void(const std::string&)> check;
  } cases[] = {
      // A sound "Workbook" entry that no directory links, and the linked one
      // with a looping chain: the linked one is checked and refused.
      {"xls-check-bypass-second-workbook-entry.xls",
       [](const std::string& report) {
         EXPECT_EQ(report, "错误 工作簿已损坏或不完整（Workbook 扇区链循环）");
       }},
      // 64 chained formulas, each naming the long text about 1,600 times
      // before the next formula (once 20 GB to read), and the same with two.
      {"xls-formula-stack-memory-bomb.xls", [](const std::string& report) { ExpectFormulaStack(report, 64); }},
      {"xls-formula-stack-2-levels-650MB.xls", [](const std::string& report) { ExpectFormulaStack(report, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = test::DataPath(std::string("hostile/") + c.file);
    // As the batch import reads a table.
    const test::ChildResult run = test::RunChild("table", {path}, {.seconds = 60});
    ASSERT_TRUE(run.exited) << "killed by the hang guard, or ended abnormally: " << run.Describe();
    EXPECT_EQ(run.status, 0);
    const size_t line = run.output.find('\n');
    ASSERT_NE(line, std::string::npos) << run.Describe();
    const long peak_growth_kb = std::stol(run.output.substr(0, line));
    c.check(run.output.substr(line + 1));
    if (!test::UnderSanitizer()) {
      // A small multiple of the file's size: the file, its workbook stream and
      // the cells read from it.
      const long file_kb = static_cast<long>(test::ReadAll(path).size() / 1024);
      std::printf("%s: %.2f s, peak memory +%ld kB\n", c.file, run.seconds, peak_growth_kb);
      EXPECT_GE(peak_growth_kb, 0);
      EXPECT_LT(peak_growth_kb, 8 * file_kb + 32 * 1024);
    }
  }
}

// A death test runs in a fresh process, whose heap holds no memory that the
// tests before freed and that the limit below would not count.
TEST(SheetHostileDeathTest, RunningOutOfMemoryIsAnErrorResult) {
  if (test::UnderSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit here leaves";
  // h1 holds 16,383 characters and 1,300 formulas each join it to itself:
  // within the formula budget, the results take about 43 MB.
  std::vector<uint8_t> records = StringRecord(0x0204, {0, 0, 7, 0, 15, 0}, std::vector<uint16_t>(16383, 'm'), false);
  for (uint16_t row = 1; row <= 1300; ++row) {
    const auto r = FormulaRecord(row, 0, {0x44, 0, 0, 7, 0xC0, 0x44, 0, 0, 7, 0xC0, 0x08});
    records.insert(records.end(), r.begin(), r.end());
  }
  const std::vector<uint8_t> file = WithSheetRecords(records);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // 16 MB more address space than the process has now.
        if (!test::LimitAddressSpace(16)) std::_Exit(2);
        const XlsOpenResult opened = XlsWorkbook::OpenBytes(file);
        std::fprintf(stderr, "%s\n", opened ? "读取成功" : opened.error.message.c_str());
        std::_Exit(!opened && opened.error.kind == XlsErrorKind::kOutOfMemory ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "内存不足，无法读取工作簿");

  // With memory enough, the same workbook is read whole.
  const XlsOpenResult whole = XlsWorkbook::OpenBytes(file);
  ASSERT_TRUE(whole) << whole.error.message;
  EXPECT_EQ(whole.workbook->CellText(1300, 0), std::string(32766, 'm'));
}

}  // namespace
}  // namespace tuvexa
