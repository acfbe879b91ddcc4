/*
 * Reads the first worksheet of a BIFF8 .xls workbook into an XlsWorkbook. Open reads the file
 * within a size bound, and OpenBytes takes the workbook stream out of it and runs XlsParser. The
 * parser first reads the globals (date mode, number formats, XF formats, shared strings, the first
 * worksheet's offset and name) and then the sheet's cell records into rows sorted by column. It
 * then works out the formulas, turns each formula cell into a plain cell holding its result, and
 * marks which XFs show dates. Damage travels as a thrown Failure that OpenBytes catches, and
 * Guarded turns exhaustion of memory into kOutOfMemory.
 */
#include "platform/sheet/xls_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/sheet/biff.h"
#include "platform/sheet/compound_file.h"
#include "platform/sheet/xls_formula.h"
#include "platform/sheet/xls_text.h"
#include "platform/sys/files.h"

namespace tuvexa {

using xls::XlsValue;
namespace biff = xls::biff;

namespace {

// kFormula lives only during parsing: ResolveFormulas turns every formula cell still in place into
// one of the other kinds.
enum CellKind : uint8_t { kBlank, kNumber, kSharedText, kText, kBool, kError, kFormula };

constexpr int kMaxColumns = 256;      // BIFF8 sheets end at column IV
// Each reference that is followed adds one to the depth passed to CellValue. Past this depth the
// stored result is used, which keeps the recursion between Evaluate and CellValue bounded.
constexpr int kMaxFormulaDepth = 64;  // chains of references followed while evaluating

// A type of its own so that only OpenBytes turns it into an error result, apart from the memory
// exceptions that Guarded catches.
struct Failure {
  XlsError error;
};

[[noreturn]] void Corrupt(const std::string& detail) {
  throw Failure{MakeXlsError(XlsErrorKind::kCorrupt, detail)};
}

// The records of a BIFF stream, one after another.
class RecordStream {
 public:
  // A record is a 2-byte type and a 2-byte length followed by that many bytes of data; pos_ is the
  // next record's header.
  explicit RecordStream(std::span<const uint8_t> bytes, size_t start = 0) : bytes_(bytes), pos_(start) {}

  // The next record; false at the very end of the stream.
  bool Next(biff::Record& record) {
    // Ending exactly on a record boundary is the normal end. Fewer than 4 bytes left over count as
    // damage.
    if (pos_ == bytes_.size()) return false;
    if (bytes_.size() - pos_ < 4) Corrupt("记录头不完整");
    record.type = biff::U16(bytes_, pos_);
    const size_t length = biff::U16(bytes_, pos_ + 2);
    // Cannot underflow, since at least 4 bytes remain here.
    if (bytes_.size() - pos_ - 4 < length) Corrupt("记录长度超出数据流末尾");
    record.data = bytes_.subspan(pos_ + 4, length);
    pos_ += 4 + length;
    return true;
  }
  // The record and the CONTINUE records right after it.
  std::vector<std::span<const uint8_t>> WithContinues(const biff::Record& record) {
    std::vector<std::span<const uint8_t>> segments{record.data};
    // Peeks at the next header without consuming it, and stops at the first record of another
    // type. Each segment is a span into the stream, not a copy.
    while (bytes_.size() - pos_ >= 4 && biff::U16(bytes_, pos_) == biff::kContinue) {
      biff::Record next;
      Next(next);
      segments.push_back(next.data);
    }
    return segments;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_;
};

// Guards every fixed-offset read below; the message names the record type in hex.
void Need(const biff::Record& r, size_t n) {
  if (r.data.size() < n) Corrupt("记录 0x" + biff::Hex(r.type) + " 过短");
}

// Skip and ReadString run over the joined segments, so a string split across CONTINUE records
// reads as one.
std::string ReadString(std::vector<std::span<const uint8_t>> segments, size_t skip, biff::StringForm form) {
  biff::Segments reader(std::move(segments));
  std::string text;
  if (!reader.Skip(skip) || !reader.ReadString(form, text)) Corrupt("字符串超出记录末尾");
  return text;
}

}  // namespace

class XlsParser {
 public:
  // budget_ is a value member, so a parse spends its own copy and the caller's budget stays as it
  // was.
  XlsParser(XlsWorkbook& book, std::span<const uint8_t> stream, const xls::FormulaBudget& budget)
      : book_(book), stream_(stream), budget_(budget) {}

  // The order matters. Sheet cells refer to shared strings by index, and the sheet's offset comes
  // from the globals. Formulas wait until every cell is known, because a reference may point at a
  // later cell.
  void Parse() {
    const uint32_t sheet_offset = ParseGlobals();
    ParseSheet(sheet_offset);
    ResolveFormulas();
    book_.xf_is_date_.resize(book_.xf_formats_.size());
    for (size_t i = 0; i < book_.xf_formats_.size(); ++i)
      book_.xf_is_date_[i] = IsDateFormat(book_.xf_formats_[i]);
  }

 private:
  // state goes kPending, then kBusy while its tokens are evaluated, then kDone. Meeting kBusy
  // again means a reference loop.
  struct FormulaCell {
    int row = 0;
    uint16_t col = 0;
    std::vector<uint8_t> tokens;
    XlsValue stored;  // the result the writer stored
    XlsValue result;
    enum State : uint8_t { kPending, kBusy, kDone } state = kPending;
  };

  static void CheckBof(const biff::Record& r, uint16_t expected_kind) {
    // These three record types are refused as an older format, as is a version word other than
    // 0x0600 below.
    if (r.type == 0x0009 || r.type == 0x0209 || r.type == 0x0409)
      throw Failure{MakeXlsError(XlsErrorKind::kOldFormat)};
    if (r.type != biff::kBof) Corrupt("缺少 BOF 记录");
    Need(r, 4);
    if (biff::U16(r.data, 0) != 0x0600) throw Failure{MakeXlsError(XlsErrorKind::kOldFormat)};
    if (biff::U16(r.data, 2) != expected_kind) Corrupt("子数据流类型不符");
  }

  // The workbook globals; returns the stream offset of the first worksheet.
  uint32_t ParseGlobals() {
    RecordStream records(stream_);
    biff::Record r;
    if (!records.Next(r)) Corrupt("Workbook 数据流为空");
    CheckBof(r, biff::kBofGlobals);
    std::optional<uint32_t> first_sheet;
    for (;;) {
      // Running out of records before EOF is damage.
      if (!records.Next(r)) Corrupt("工作簿全局数据缺少结尾");
      switch (r.type) {
        case biff::kEof:
          if (!first_sheet) throw Failure{MakeXlsError(XlsErrorKind::kNoWorksheet)};
          return *first_sheet;
        case biff::kFilePass:
          throw Failure{MakeXlsError(XlsErrorKind::kEncrypted)};
        case biff::kDateMode:
          Need(r, 2);
          book_.date1904_ = biff::U16(r.data, 0) != 0;
          break;
        case biff::kFormat: {
          Need(r, 2);
          // Kept as (format index, code) pairs in record order; lookups scan them and take the
          // first match.
          book_.format_codes_.emplace_back(biff::U16(r.data, 0),
                                           ReadString({r.data}, 2, biff::StringForm::kPlain));
          break;
        }
        case biff::kXf:
          Need(r, 4);
          // The XF's format index sits at offset 2. XFs are pushed in record order, so a cell's XF
          // index is its position here.
          book_.xf_formats_.push_back(biff::U16(r.data, 2));
          break;
        case biff::kBoundSheet: {
          Need(r, 6);
          const uint8_t sheet_type = r.data[5];
          // Only the first sheet of type 0 in BOUNDSHEET order is kept; its offset counts from the
          // start of the stream, and later sheets are ignored.
          if (sheet_type == 0 && !first_sheet) {
            first_sheet = biff::U32(r.data, 0);
            book_.sheet_name_ = ReadString({r.data}, 6, biff::StringForm::kShort);
          }
          break;
        }
        case biff::kSst:
          ParseSst(records.WithContinues(r));
          break;
        default:
          break;
      }
    }
  }

  // The count of unique strings sits at offset 4.
  void ParseSst(std::vector<std::span<const uint8_t>> segments) {
    if (segments[0].size() < 8) Corrupt("共享字符串表过短");
    const uint32_t unique = biff::U32(segments[0], 4);
    size_t total = 0;
    for (const auto& s : segments) total += s.size();
    biff::Segments reader(std::move(segments));
    reader.Skip(8);
    // Each string takes at least 3 bytes, which bounds a damaged count.
    book_.shared_strings_.reserve(std::min<size_t>(unique, total / 3));
    // Stops at the count or at the end of the data, whichever comes first, so an overstated count
    // just yields fewer strings.
    for (uint32_t i = 0; i < unique && !reader.AtEnd(); ++i) {
      std::string text;
      if (!reader.ReadString(biff::StringForm::kRich, text)) Corrupt("共享字符串表不完整");
      book_.shared_strings_.push_back(std::move(text));
    }
  }

  void ParseSheet(uint32_t offset) {
    // The offset is checked before RecordStream starts there.
    if (offset >= stream_.size()) Corrupt("工作表位置超出数据流");
    RecordStream records(stream_, offset);
    biff::Record r;
    if (!records.Next(r)) Corrupt("工作表为空");
    CheckBof(r, biff::kBofWorksheet);
    // A BOF raises the depth and an EOF lowers it. Only records at depth 1 belong to the
    // worksheet, and the sheet ends when the depth returns to 0.
    int depth = 1;                       // embedded charts bring their own BOF ... EOF
    // Set by each FORMULA and cleared by a STRING record. A STRING therefore fills the latest
    // formula that announced a text result, and a second STRING is ignored.
    size_t pending_string = kNoFormula;  // a formula whose text result follows
    for (;;) {
      if (!records.Next(r)) Corrupt("工作表缺少结尾");
      if (r.type == biff::kBof) {
        ++depth;
        continue;
      }
      if (r.type == biff::kEof) {
        if (--depth == 0) break;
        continue;
      }
      if (depth != 1) continue;
      switch (r.type) {
        case biff::kLabelSst: {
          Need(r, 10);
          const uint32_t index = biff::U32(r.data, 6);
          // Checked here because CellText and CellValue index shared_strings_ without checking.
          if (index >= book_.shared_strings_.size()) Corrupt("共享字符串索引越界");
          AddCell(r, 0, kSharedText).index = index;
          break;
        }
        case biff::kLabel:
        case biff::kRString:
          Need(r, 6);
          // The text follows 6 bytes of row, column and XF.
          AddText(r, ReadString(records.WithContinues(r), 6, biff::StringForm::kPlain));
          break;
        case biff::kNumber:
          Need(r, 14);
          AddCell(r, 0, kNumber).number = biff::F64(r.data, 6);
          break;
        case biff::kRk:
          Need(r, 10);
          AddCell(r, 0, kNumber).number = biff::RkValue(biff::U32(r.data, 6));
          break;
        case biff::kMulRk: {
          Need(r, 6);
          // After the 4 bytes of row and first column come 6-byte entries (XF, then RK value),
          // with a 2-byte last column at the end. Example: 24 bytes give (24 - 6) / 6 = 3 cells in
          // consecutive columns.
          const size_t count = (r.data.size() - 6) / 6;
          for (size_t k = 0; k < count; ++k) {
            XlsWorkbook::Cell& cell = AddCell(r, k, kNumber, biff::U16(r.data, 4 + 6 * k));
            cell.number = biff::RkValue(biff::U32(r.data, 6 + 6 * k));
          }
          break;
        }
        case biff::kBlank:
          Need(r, 6);
          AddCell(r, 0, kBlank);
          break;
        case biff::kMulBlank: {
          Need(r, 6);
          // Entries are 2-byte XFs. Example: 22 bytes give (22 - 6) / 2 = 8 blank cells.
          const size_t count = (r.data.size() - 6) / 2;
          for (size_t k = 0; k < count; ++k) AddCell(r, k, kBlank, biff::U16(r.data, 4 + 2 * k));
          break;
        }
        case biff::kBoolErr:
          Need(r, 8);
          // A nonzero byte 7 makes the cell an error. Byte 6 is kept as 1 or 0.
          AddCell(r, 0, r.data[7] ? kError : kBool).number = r.data[6] ? 1 : 0;
          break;
        case biff::kFormula:
          pending_string = AddFormula(r);
          break;
        case biff::kString:
          if (pending_string != kNoFormula) {
            formulas_[pending_string].stored =
                XlsValue::Text(ReadString(records.WithContinues(r), 0, biff::StringForm::kPlain));
          }
          pending_string = kNoFormula;
          break;
        default:
          break;
      }
    }
  }

  XlsWorkbook::Cell& AddCell(const biff::Record& r, size_t offset, uint8_t kind,
                             std::optional<uint16_t> xf = {}) {
    // The row is 16 bits, so rows_ grows to at most 65,536 entries; the column is checked against
    // 256.
    const int row = biff::U16(r.data, 0);
    const int col = biff::U16(r.data, 2) + static_cast<int>(offset);
    if (col >= kMaxColumns) Corrupt("列号超出范围");
    if (row >= static_cast<int>(book_.rows_.size())) book_.rows_.resize(row + 1);
    book_.column_count_ = std::max(book_.column_count_, col + 1);
    auto& cells = book_.rows_[row];
    XlsWorkbook::Cell cell;
    cell.col = static_cast<uint16_t>(col);
    // The XF comes from offset 4 unless a MULRK or MULBLANK entry gives its own.
    cell.xf = xf ? *xf : biff::U16(r.data, 4);
    cell.kind = kind;
    // Records usually come left to right, so appending is the common path. Otherwise a binary
    // search keeps the row sorted, which FindCell relies on.
    if (cells.empty() || cells.back().col < col) {
      cells.push_back(cell);
      return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const XlsWorkbook::Cell& c, int value) { return c.col < value; });
    if (it != cells.end() && it->col == col) {
      *it = cell;  // a later record for the same cell wins
      return *it;
    }
    return *cells.insert(it, cell);
  }

  void AddText(const biff::Record& r, std::string text) {
    // texts_ holds shared pointers so a formula value can refer to the same string without copying
    // it.
    AddCell(r, 0, kText).index = static_cast<uint32_t>(book_.texts_.size());
    book_.texts_.push_back(std::make_shared<const std::string>(std::move(text)));
  }

  // Returns the formula's index when a STRING record with its text result
  // follows, else kNoFormula.
  size_t AddFormula(const biff::Record& r) {
    // Row, column, XF, the 8-byte result at 6 and the token length at 20.
    Need(r, 20);
    FormulaCell formula;
    formula.row = biff::U16(r.data, 0);
    formula.col = biff::U16(r.data, 2);
    const auto value = r.data.subspan(6, 8);
    bool text_follows = false;
    // Bytes 6 and 7 both 0xFF mark a result that is not a number, and byte 0 then tells its kind.
    // A text result stays empty until its STRING record arrives; an unknown kind also reads as
    // empty text.
    if (value[6] == 0xFF && value[7] == 0xFF) {
      switch (value[0]) {
        case 0:
          text_follows = true;
          formula.stored = XlsValue::Text("");
          break;
        case 1:
          formula.stored = XlsValue::Bool(value[2] != 0);
          break;
        case 2:
          formula.stored = XlsValue::Error();
          break;
        default:
          formula.stored = XlsValue::Text("");
          break;
      }
    } else {
      formula.stored = XlsValue::Number(biff::F64(r.data, 6));
    }
    if (r.data.size() >= 22) {
      // The length is clamped to the bytes the record holds, so a damaged length reads only what
      // is there.
      const size_t length = std::min<size_t>(biff::U16(r.data, 20), r.data.size() - 22);
      formula.tokens.assign(r.data.begin() + 22, r.data.begin() + 22 + length);
    }
    // The cell's index is the formula's position in formulas_.
    AddCell(r, 0, kFormula).index = static_cast<uint32_t>(formulas_.size());
    formulas_.push_back(std::move(formula));
    return text_follows ? formulas_.size() - 1 : kNoFormula;
  }

  XlsValue CellValue(int row, int col, int depth) {
    const XlsWorkbook::Cell* cell = book_.FindCell(row, col);
    // A missing or blank cell gives an empty value, which EvaluateFormula shows as 0 when it is
    // the whole result.
    if (!cell) return {};
    switch (cell->kind) {
      case kNumber:
        return XlsValue::Number(cell->number);
      case kSharedText: {
        // Made once, on the first reference, and shared by every later one.
        if (shared_string_values_.empty()) shared_string_values_.resize(book_.shared_strings_.size());
        auto& value = shared_string_values_[cell->index];
        if (!value) value = std::make_shared<const std::string>(book_.shared_strings_[cell->index]);
        return XlsValue::Text(value);
      }
      case kText:
        return XlsValue::Text(book_.texts_[cell->index]);
      case kBool:
        return XlsValue::Bool(cell->number != 0);
      case kError:
        return XlsValue::Error();
      case kFormula:
        return Evaluate(cell->index, depth);
      default:
        return {};
    }
  }

  XlsValue Evaluate(size_t index, int depth) {
    FormulaCell& f = formulas_[index];
    if (f.state == FormulaCell::kDone) return f.result;
    // A reference loop, a chain too long to follow or a spent budget: the
    // stored result stands.
    if (f.state == FormulaCell::kBusy || depth > kMaxFormulaDepth) return f.stored;
    // Once spent, the budget stays spent, so the stored result is recorded as final.
    if (budget_.spent) {
      f.result = f.stored;
      f.state = FormulaCell::kDone;
      return f.result;
    }
    f.state = FormulaCell::kBusy;
    auto value = xls::EvaluateFormula(
        f.tokens, [&](int row, int col) { return CellValue(row, col, depth + 1); }, budget_);
    FormulaCell& done = formulas_[index];
    done.result = value ? std::move(*value) : done.stored;
    done.state = FormulaCell::kDone;
    return done.result;
  }

  // Every formula cell becomes a plain cell holding its result.
  void ResolveFormulas() {
    // The first loop evaluates everything, memoized so that each formula runs once. Results are
    // written only afterwards, because moving a text out of f.result would empty it for any later
    // reference that returns it.
    for (size_t i = 0; i < formulas_.size(); ++i) Evaluate(i, 0);
    for (size_t i = 0; i < formulas_.size(); ++i) {
      FormulaCell& f = formulas_[i];
      auto& cells = book_.rows_[f.row];
      auto it = std::lower_bound(cells.begin(), cells.end(), f.col,
                                 [](const XlsWorkbook::Cell& c, int value) { return c.col < value; });
      XlsWorkbook::Cell& cell = *it;
      // A later record for the same cell put another kind or another formula there.
      if (cell.kind != kFormula || cell.index != i) continue;  // replaced by a later record
      switch (f.result.kind) {
        case XlsValue::Kind::kNumber:
          cell.kind = kNumber;
          cell.number = f.result.number;
          break;
        case XlsValue::Kind::kText:
          cell.kind = kText;
          cell.index = static_cast<uint32_t>(book_.texts_.size());
          // texts_ now owns the text, and f.result no longer holds it.
          book_.texts_.push_back(std::move(f.result.shared_text));
          break;
        case XlsValue::Kind::kBool:
          cell.kind = kBool;
          cell.number = f.result.number;
          break;
        case XlsValue::Kind::kError:
          cell.kind = kError;
          break;
        case XlsValue::Kind::kEmpty:
          cell.kind = kBlank;
          break;
      }
    }
  }

  bool IsDateFormat(uint16_t format) const {
    // Built-in date formats are checked first, so a custom FORMAT record that reuses a built-in
    // date index is still taken as a date.
    if (xls::IsBuiltInDateFormat(format)) return true;
    for (const auto& [index, code] : book_.format_codes_) {
      if (index == format) return xls::IsDateFormatCode(code);
    }
    return false;
  }

  // Marks that no formula is waiting for a STRING record.
  static constexpr size_t kNoFormula = SIZE_MAX;

  XlsWorkbook& book_;
  std::span<const uint8_t> stream_;
  std::vector<FormulaCell> formulas_;
  xls::FormulaBudget budget_;
  // Null until a formula first references that string.
  std::vector<std::shared_ptr<const std::string>> shared_string_values_;  // by shared string
};

namespace {

// Runs one way of opening a workbook; running out of memory on the way is an
// error result, never an exception that leaves the reader.
template <typename Read>
XlsOpenResult Guarded(Read read) {
  // std::length_error from growing a container past its limit also counts as running out of
  // memory. A Failure is caught inside OpenBytes, not here.
  try {
    return read();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  XlsOpenResult result;
  result.error = MakeXlsError(XlsErrorKind::kOutOfMemory);
  return result;
}

}  // namespace

XlsOpenResult XlsWorkbook::Open(const std::string& path, const xls::FormulaBudget& budget) {
  return Guarded([&] {
    // A file that does not start as a workbook does is refused from its
    // first bytes; nothing past the bound is read.
    const FileReadResult file =
        ReadFileWithin(path, kMaxWorkbookFileBytes, xls::kWorkbookSignatureBytes,
                       [](std::span<const uint8_t> head) { return !xls::CheckWorkbookStart(head); });
    XlsOpenResult result;
    switch (file.status) {
      case FileRead::kRead:
        return OpenBytes(file.bytes, budget);
      case FileRead::kCannotRead:
        result.error = MakeXlsError(XlsErrorKind::kCannotRead);
        break;
      case FileRead::kWrongStart:
        // The same check is run again on the returned bytes to give its reason, such as an .xlsx
        // file.
        result.error = xls::CheckWorkbookStart(file.bytes);
        break;
      case FileRead::kTooLarge:
        result.error = MakeXlsError(XlsErrorKind::kTooLarge);
        break;
    }
    return result;
  });
}

XlsOpenResult XlsWorkbook::OpenBytes(std::span<const uint8_t> file, const xls::FormulaBudget& budget) {
  return Guarded([&] {
    XlsOpenResult result;
    // The bound is repeated for callers that pass bytes directly.
    if (file.size() > kMaxWorkbookFileBytes) {
      result.error = MakeXlsError(XlsErrorKind::kTooLarge);
      return result;
    }
    xls::WorkbookStream stream = xls::ReadWorkbookStream(file);
    if (stream.error) {
      result.error = std::move(stream.error);
      return result;
    }
    // Built locally and moved into the result only on success, so a failure never returns a
    // half-filled workbook.
    XlsWorkbook book;
    try {
      XlsParser(book, stream.bytes, budget).Parse();
    } catch (const Failure& failure) {
      result.error = failure.error;
      return result;
    }
    result.workbook = std::move(book);
    return result;
  });
}

const XlsWorkbook::Cell* XlsWorkbook::FindCell(int row, int col) const {
  // A negative or past-the-end row and a negative column give null without searching.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || col < 0) return nullptr;
  const auto& cells = rows_[row];
  auto it = std::lower_bound(cells.begin(), cells.end(), col,
                             [](const Cell& c, int value) { return c.col < value; });
  return it != cells.end() && it->col == col ? &*it : nullptr;
}

std::string XlsWorkbook::NumberText(double value, uint16_t xf) const {
  // An XF outside the table, or a date that DateSerialToText cannot write, falls back to plain
  // number text. date1904_ chooses the date system.
  if (xf < xf_is_date_.size() && xf_is_date_[xf]) {
    if (auto date = xls::DateSerialToText(value, date1904_)) return *date;
  }
  return xls::NumberToText(value);
}

std::string XlsWorkbook::CellText(int row, int col) const {
  const Cell* cell = FindCell(row, col);
  if (!cell) return "";
  // Formula cells were resolved while parsing, so blank and error cells are the ones that read as
  // empty text.
  switch (cell->kind) {
    case kNumber:
      return NumberText(cell->number, cell->xf);
    case kSharedText:
      return shared_strings_[cell->index];
    case kText:
      return *texts_[cell->index];
    case kBool:
      return cell->number != 0 ? "TRUE" : "FALSE";
    default:
      return "";
  }
}

// Points into the workbook's own storage, and is null for anything but a text cell.
const std::string* XlsWorkbook::StoredCellText(int row, int col) const {
  const Cell* cell = FindCell(row, col);
  if (!cell) return nullptr;
  if (cell->kind == kSharedText) return &shared_strings_[cell->index];
  if (cell->kind == kText) return texts_[cell->index].get();
  return nullptr;
}

std::string XlsWorkbook::NumberFormat(int row, int col) const {
  const Cell* cell = FindCell(row, col);
  const uint16_t xf = cell ? cell->xf : 15;  // 15: the default cell format
  // An XF outside the table gives "General". Custom codes are looked up before built-in ones, and
  // an unknown built-in index also gives "General".
  if (xf >= xf_formats_.size()) return "General";
  const uint16_t format = xf_formats_[xf];
  for (const auto& [index, code] : format_codes_) {
    if (index == format) return code;
  }
  const std::string_view code = xls::BuiltInFormatCode(format);
  return code.empty() ? "General" : std::string(code);
}

}  // namespace tuvexa
