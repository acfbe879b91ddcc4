#pragma once
// Pieces of the BIFF8 record format shared by the workbook reader and writer.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tuvexa::xls::biff {

// Record types.
inline constexpr uint16_t kFormula = 0x0006;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kDateMode = 0x0022;
inline constexpr uint16_t kFilePass = 0x002F;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kMulRk = 0x00BD;
inline constexpr uint16_t kMulBlank = 0x00BE;
inline constexpr uint16_t kRString = 0x00D6;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kExtSst = 0x00FF;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kBlank = 0x0201;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kLabel = 0x0204;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kString = 0x0207;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kBof = 0x0809;

// BOF kinds.
inline constexpr uint16_t kBofGlobals = 0x0005;
inline constexpr uint16_t kBofWorksheet = 0x0010;

// The longest record body a spreadsheet program accepts.
inline constexpr size_t kMaxRecordData = 8224;

struct Record {
  uint16_t type = 0;
  std::span<const uint8_t> data;
};

inline uint16_t U16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline double F64(std::span<const uint8_t> b, size_t at) {
  uint64_t bits = 0;
  for (int k = 7; k >= 0; --k) bits = (bits << 8) | b[at + k];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, optionally / 100.
double RkValue(uint32_t rk);

std::string Hex(uint16_t value);

enum class StringForm {
  kShort,  // 8-bit count, flags, characters
  kPlain,  // 16-bit count, flags, characters
  kRich,   // 16-bit count, flags, optional run and phonetic blocks (shared strings)
};

// Reads across a record and its CONTINUE records. Plain bytes run on from one
// record into the next; a string's characters, when cut by a record boundary,
// go on after a new flag byte that tells 8-bit or 16-bit characters.
class Segments {
 public:
  explicit Segments(std::vector<std::span<const uint8_t>> segments) : segments_(std::move(segments)) {}

  bool AtEnd();
  bool Skip(size_t count);
  bool ReadByte(uint8_t& value);
  bool ReadU16(uint16_t& value);
  bool ReadU32(uint32_t& value);
  // One string in UTF-8, at most kMaxCellTextUnits UTF-16 units of it.
  bool ReadString(StringForm form, std::string& text);

 private:
  bool Advance();  // to the next segment; false at the end

  std::vector<std::span<const uint8_t>> segments_;
  size_t segment_ = 0;
  size_t pos_ = 0;
};

}  // namespace tuvexa::xls::biff
