#include "platform/sheet/xls_writer.h"

#include <algorithm>
#include <map>

#include "platform/sheet/biff.h"
#include "platform/sheet/compound_file.h"
#include "platform/sheet/xls_text.h"
#include "platform/sys/files.h"

namespace tuvexa {

namespace biff = xls::biff;

namespace {

constexpr uint16_t kDefaultCellXf = 15;
constexpr uint16_t kTextCellXf = 16;
constexpr uint32_t kNoText = UINT32_MAX;
constexpr size_t kSmallestBigStream = 4096;  // smaller streams would go to the mini stream

class Bytes {
 public:
  std::vector<uint8_t>& data() { return data_; }
  size_t size() const { return data_.size(); }
  void U8(uint8_t v) { data_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Raw(std::initializer_list<uint8_t> bytes) { data_.insert(data_.end(), bytes); }
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // A record whose body the callback writes.
  template <typename Body>
  void Record(uint16_t type, Body body) {
    U16(type);
    const size_t length_at = size();
    U16(0);
    body(*this);
    const size_t length = size() - length_at - 2;
    data_[length_at] = static_cast<uint8_t>(length);
    data_[length_at + 1] = static_cast<uint8_t>(length >> 8);
  }
  void Record(uint16_t type, std::initializer_list<uint8_t> body) {
    Record(type, [&](Bytes& b) { b.Raw(body); });
  }

 private:
  std::vector<uint8_t> data_;
};

bool IsNarrow(const std::u16string& s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x100; });
}

// A string with an 8-bit (short) or 16-bit count, flags and characters.
void WriteString(Bytes& b, const std::u16string& s, bool short_count) {
  if (short_count) {
    b.U8(static_cast<uint8_t>(s.size()));
  } else {
    b.U16(static_cast<uint16_t>(s.size()));
  }
  const bool narrow = IsNarrow(s);
  b.U8(narrow ? 0 : 1);
  for (char16_t c : s) {
    if (narrow) {
      b.U8(static_cast<uint8_t>(c));
    } else {
      b.U16(c);
    }
  }
}

void WriteFont(Bytes& b) {
  b.Record(0x0031, [](Bytes& r) {
    r.U16(220);     // 11 points, in twentieths
    r.U16(0);       // no italic, strike-out, ...
    r.U16(0x7FFF);  // automatic colour
    r.U16(400);     // normal weight
    r.U16(0);       // no super- or subscript
    r.U8(0);        // no underline
    r.U8(0);        // family
    r.U8(134);      // GB2312 character set
    r.U8(0);
    WriteString(r, u"宋体", true);
  });
}

void WriteXf(Bytes& b, uint16_t font, uint16_t format, bool style, uint8_t used_attributes) {
  b.Record(biff::kXf, [&](Bytes& r) {
    r.U16(font);
    r.U16(format);
    r.U16(style ? 0xFFF5 : 0x0001);  // locked; a style has no parent, a cell the Normal style
    r.U8(0x20);                      // bottom aligned
    r.U8(0);
    r.U8(0);
    r.U8(used_attributes);
    r.U32(0);
    r.U32(0);
    r.U16(0x20C0);  // automatic pattern colours
  });
}

// The shared string table: SST, CONTINUE records where it grows past one
// record, and the EXTSST index. `stream_offset` is where the SST record starts.
void WriteSharedStrings(Bytes& out, const std::vector<std::u16string>& strings, uint32_t total) {
  struct Bucket {
    uint32_t position;
    uint16_t offset;
  };
  const size_t per_bucket = std::max<size_t>(8, strings.size() / 128 + 1);
  std::vector<Bucket> buckets;

  std::vector<Bytes> records(1);  // bodies: SST, then CONTINUEs
  records[0].U32(total);
  records[0].U32(static_cast<uint32_t>(strings.size()));
  size_t body_start = out.size() + 4;  // stream position of the current body
  auto new_record = [&] {
    body_start += records.back().size() + 4;
    records.emplace_back();
  };
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::u16string& s = strings[i];
    const bool narrow = IsNarrow(s);
    const size_t unit = narrow ? 1 : 2;
    // The count and flags never stand alone at the end of a record.
    if (records.back().size() + 3 + (s.empty() ? 0 : unit) > biff::kMaxRecordData) new_record();
    if (i % per_bucket == 0) {
      buckets.push_back({static_cast<uint32_t>(body_start + records.back().size()),
                         static_cast<uint16_t>(records.back().size() + 4)});
    }
    Bytes& first = records.back();
    first.U16(static_cast<uint16_t>(s.size()));
    first.U8(narrow ? 0 : 1);
    size_t done = 0;
    while (done < s.size()) {
      size_t room = (biff::kMaxRecordData - records.back().size()) / unit;
      if (room == 0) {
        new_record();
        records.back().U8(narrow ? 0 : 1);  // the characters go on after a new flag byte
        room = (biff::kMaxRecordData - 1) / unit;
      }
      const size_t take = std::min(room, s.size() - done);
      for (size_t k = 0; k < take; ++k) {
        if (narrow) {
          records.back().U8(static_cast<uint8_t>(s[done + k]));
        } else {
          records.back().U16(s[done + k]);
        }
      }
      done += take;
    }
  }
  for (size_t i = 0; i < records.size(); ++i) {
    out.Record(i == 0 ? biff::kSst : biff::kContinue, [&](Bytes& r) {
      r.data().insert(r.data().end(), records[i].data().begin(), records[i].data().end());
    });
  }
  out.Record(biff::kExtSst, [&](Bytes& r) {
    r.U16(static_cast<uint16_t>(per_bucket));
    for (const Bucket& bucket : buckets) {
      r.U32(bucket.position);
      r.U16(bucket.offset);
      r.U16(0);
    }
  });
}

}  // namespace

std::vector<uint8_t> BuildXlsWorkbook(const std::vector<XlsTextCell>& input, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return std::vector<uint8_t>{};
  };
  // The cells in row order, one per place; their texts in a table of unique strings.
  std::map<std::pair<int, int>, const XlsTextCell*> cells;
  for (const XlsTextCell& cell : input) {
    if (cell.row < 0 || cell.row > 65535 || cell.col < 0 || cell.col > 255) {
      return fail("单元格超出工作表范围（最多 65536 行、256 列）");
    }
    cells[{cell.row, cell.col}] = &cell;
  }
  std::vector<std::u16string> strings;
  std::map<std::u16string, uint32_t> string_index;
  std::vector<uint32_t> cell_string;  // by cell; kNoText for an empty text
  uint32_t text_cells = 0;
  for (const auto& [place, cell] : cells) {
    std::u16string text = xls::Utf8ToUtf16(cell->text);
    if (text.size() > xls::kMaxCellTextUnits) return fail("单元格文字超过 32767 个字符");
    // An empty text leaves the cell empty, as in a spreadsheet; the cell keeps its format.
    if (text.empty()) {
      cell_string.push_back(kNoText);
      continue;
    }
    ++text_cells;
    auto [it, added] = string_index.emplace(std::move(text), static_cast<uint32_t>(strings.size()));
    if (added) strings.push_back(it->first);
    cell_string.push_back(it->second);
  }

  Bytes b;
  // Workbook globals.
  b.Record(biff::kBof, {0x00, 0x06, 0x05, 0x00, 0xBB, 0x0D, 0xCC, 0x07, 0, 0, 0, 0, 0x06, 0, 0, 0});
  b.Record(0x00E1, {0xB0, 0x04});  // INTERFACEHDR: UTF-16
  b.Record(0x00C1, {0, 0});        // MMS
  b.Record(0x00E2, {});            // INTERFACEEND
  b.Record(0x005C, [](Bytes& r) {  // WRITEACCESS: the user name, padded with spaces to 112 bytes
    const size_t start = r.size();
    WriteString(r, u"Tuvexa", false);
    while (r.size() - start < 112) r.U8(' ');
  });
  b.Record(0x0042, {0xB0, 0x04});  // CODEPAGE: UTF-16
  b.Record(0x0161, {0, 0});        // DSF
  b.Record(0x013D, {1, 0});        // TABID: one sheet
  b.Record(0x009C, {0x0E, 0});     // FNGROUPCOUNT
  b.Record(0x0019, {0, 0});        // WINDOWPROTECT
  b.Record(0x0012, {0, 0});        // PROTECT
  b.Record(0x0013, {0, 0});        // PASSWORD
  b.Record(0x01AF, {0, 0});        // PROT4REV
  b.Record(0x01BC, {0, 0});        // PROT4REVPASS
  b.Record(0x003D, {0, 0, 0, 0, 0x00, 0x40, 0x00, 0x20, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 0x02});  // WINDOW1
  b.Record(0x0040, {0, 0});                                                                       // BACKUP
  b.Record(0x008D, {0, 0});                                                                       // HIDEOBJ
  b.Record(biff::kDateMode, {0, 0});  // 1900 dates
  b.Record(0x000E, {1, 0});           // PRECISION: as displayed off
  b.Record(0x01B7, {0, 0});           // REFRESHALL
  b.Record(0x00DA, {0, 0});           // BOOKBOOL
  for (int i = 0; i < 5; ++i) WriteFont(b);
  // Style formats 0-14 (Normal and the built-in styles), the default cell
  // format 15 and the text cell format 16 (number format 49, "@").
  WriteXf(b, 0, 0, true, 0);
  for (int i = 1; i < 15; ++i) WriteXf(b, i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, true, 0xF4);
  WriteXf(b, 0, 0, false, 0);
  WriteXf(b, 0, 49, false, 0x04);
  b.Record(0x0293, {0x00, 0x80, 0x00, 0xFF});  // STYLE: Normal
  b.Record(0x0160, {1, 0});                    // USESELFS
  size_t sheet_position_at = 0;
  b.Record(biff::kBoundSheet, [&](Bytes& r) {
    sheet_position_at = r.size();
    r.U32(0);  // filled in below
    r.U8(0);   // visible
    r.U8(0);   // worksheet
    WriteString(r, u"Sheet1", true);
  });
  b.Record(0x008C, {1, 0, 86, 0});  // COUNTRY
  WriteSharedStrings(b, strings, text_cells);
  b.Record(biff::kEof, {});

  // The worksheet.
  b.PatchU32(sheet_position_at, static_cast<uint32_t>(b.size()));
  b.Record(biff::kBof, {0x00, 0x06, 0x10, 0x00, 0xBB, 0x0D, 0xCC, 0x07, 0, 0, 0, 0, 0x06, 0, 0, 0});
  b.Record(0x0225, {0, 0, 0x2C, 0x01});  // DEFAULTROWHEIGHT: 15 points
  b.Record(0x0081, {0xC1, 0x04});        // WSBOOL
  b.Record(0x0055, {8, 0});              // DEFCOLWIDTH
  int first_row = 0, last_row = -1, first_col = 256, last_col = -1;
  for (const auto& [place, cell] : cells) {
    if (last_row < 0) first_row = place.first;
    last_row = place.first;
    first_col = std::min(first_col, place.second);
    last_col = std::max(last_col, place.second);
  }
  b.Record(0x0200, [&](Bytes& r) {  // DIMENSIONS: first used, one past last used
    r.U32(last_row < 0 ? 0 : first_row);
    r.U32(static_cast<uint32_t>(last_row + 1));
    r.U16(static_cast<uint16_t>(last_col < 0 ? 0 : first_col));
    r.U16(static_cast<uint16_t>(last_col + 1));
    r.U16(0);
  });
  for (auto it = cells.begin(); it != cells.end();) {  // ROW: one per used row
    const int row = it->first.first;
    const int row_first = it->first.second;
    int row_last = row_first;
    for (; it != cells.end() && it->first.first == row; ++it) row_last = it->first.second;
    b.Record(0x0208, [&](Bytes& r) {
      r.U16(static_cast<uint16_t>(row));
      r.U16(static_cast<uint16_t>(row_first));
      r.U16(static_cast<uint16_t>(row_last + 1));
      r.U16(0x012C);  // 15 points
      r.U32(0);
      r.U32(0x000F0100);
    });
  }
  size_t i = 0;
  for (const auto& [place, cell] : cells) {
    const uint32_t string = cell_string[i++];
    // Plain copies for the lambda: C++20 lets it capture a structured binding,
    // but clang before 16 refuses to.
    const uint16_t row = static_cast<uint16_t>(place.first), col = static_cast<uint16_t>(place.second);
    const uint16_t xf = cell->text_format ? kTextCellXf : kDefaultCellXf;
    b.Record(string == kNoText ? biff::kBlank : biff::kLabelSst, [&](Bytes& r) {
      r.U16(row);
      r.U16(col);
      r.U16(xf);
      if (string != kNoText) r.U32(string);
    });
  }
  // WINDOW2: grid lines, headers, zeros, selected and shown sheet.
  b.Record(0x023E, {0xB6, 0x06, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  b.Record(biff::kEof, {});
  // Spreadsheet programs expect the workbook in normal sectors; bytes after the
  // last EOF are never read.
  if (b.size() < kSmallestBigStream) b.data().resize(kSmallestBigStream, 0);

  std::vector<uint8_t> file = xls::BuildCompoundFile("Workbook", b.data());
  if (file.empty()) return fail("无法生成复合文档");
  return file;
}

bool WriteXlsWorkbook(const std::string& path, const std::vector<XlsTextCell>& cells, std::string* error) {
  const std::vector<uint8_t> bytes = BuildXlsWorkbook(cells, error);
  if (bytes.empty()) return false;
  if (!WriteFileBytes(path, bytes)) {
    if (error) *error = "无法写入文件";
    return false;
  }
  return true;
}

namespace {

std::vector<XlsTextCell> HeaderCells(const std::vector<std::string>& titles) {
  std::vector<XlsTextCell> cells;
  cells.reserve(titles.size());
  for (size_t col = 0; col < titles.size(); ++col) {
    cells.push_back({0, static_cast<int>(col), titles[col], true});
  }
  return cells;
}

}  // namespace

std::vector<uint8_t> BuildHeaderSheet(const std::vector<std::string>& titles, std::string* error) {
  return BuildXlsWorkbook(HeaderCells(titles), error);
}

bool WriteHeaderSheet(const std::string& path, const std::vector<std::string>& titles, std::string* error) {
  return WriteXlsWorkbook(path, HeaderCells(titles), error);
}

}  // namespace tuvexa
