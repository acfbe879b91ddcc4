/*
 * Decodes BIFF8 values and reads data that a record and its CONTINUE records split into several
 * byte segments. RkValue and Hex are free helpers. A Segments object is one forward cursor, a
 * segment index and a byte position. AtEnd moves that cursor over used-up segments, and Skip and
 * every Read* call go through it, so reads run on across record boundaries. ReadString is built on
 * the byte reads and also reads the extra flag byte that starts each later segment of a string's
 * characters.
 */
#include "platform/sheet/biff.h"

#include "platform/sheet/xls_text.h"

namespace tuvexa::xls::biff {

double RkValue(uint32_t rk) {
  double value;
  // Bit 1 chooses the integer form. For example, rk 10 (binary 1010) has bit 1 set and gives 10 >>
  // 2 = 2. Rk 11 also has bit 0 set and gives 0.02.
  if (rk & 2) {
    // The signed cast makes the shift arithmetic, so negative integers keep their sign.
    value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
  } else {
    // The top 30 bits become the high 32 bits of the double, with the two flag bits and the low 32
    // bits zero.
    const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 1) ? value / 100 : value;
}

std::string Hex(uint16_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  // Fills from the right, one nibble at a time, and always gives four upper-case digits: 0x1A2B
  // becomes "1A2B" and 0x00FF becomes "00FF".
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

bool Segments::Advance() {
  // Stays on the last segment when there is no next one, so segment_ stays a valid index.
  if (segment_ + 1 >= segments_.size()) return false;
  ++segment_;
  pos_ = 0;
  return true;
}

bool Segments::AtEnd() {
  // Also steps over empty segments. On the last one, the cursor stays there with pos_ at its end.
  while (segment_ < segments_.size() && pos_ == segments_[segment_].size()) {
    if (!Advance()) return true;
  }
  return segment_ >= segments_.size();
}

bool Segments::Skip(size_t count) {
  while (count > 0) {
    if (AtEnd()) return false;
    // Takes no more than is left in the current segment; the loop then moves on to the next one.
    const size_t take = std::min(count, segments_[segment_].size() - pos_);
    pos_ += take;
    count -= take;
  }
  return true;
}

bool Segments::ReadByte(uint8_t& value) {
  if (AtEnd()) return false;
  value = segments_[segment_][pos_++];
  return true;
}

bool Segments::ReadU16(uint16_t& value) {
  uint8_t lo, hi;
  if (!ReadByte(lo) || !ReadByte(hi)) return false;
  // Little-endian: the first byte is the low byte.
  value = static_cast<uint16_t>(lo | (hi << 8));
  return true;
}

bool Segments::ReadU32(uint32_t& value) {
  uint16_t lo, hi;
  if (!ReadU16(lo) || !ReadU16(hi)) return false;
  value = lo | (static_cast<uint32_t>(hi) << 16);
  return true;
}

bool Segments::ReadString(StringForm form, std::string& text) {
  uint16_t count = 0;
  if (form == StringForm::kShort) {
    uint8_t short_count;
    if (!ReadByte(short_count)) return false;
    count = short_count;
  } else if (!ReadU16(count)) {
    return false;
  }
  uint8_t flags;
  if (!ReadByte(flags)) return false;
  uint16_t runs = 0;
  uint32_t phonetic = 0;
  if (form == StringForm::kRich) {
    // These blocks come after the characters, but their sizes come before them and are kept for
    // the skips at the end.
    if ((flags & 0x08) && !ReadU16(runs)) return false;
    if ((flags & 0x04) && !ReadU32(phonetic)) return false;
  }
  bool wide = flags & 1;
  std::vector<uint16_t> units;
  units.reserve(count);
  while (units.size() < count) {
    if (segment_ >= segments_.size()) return false;
    if (pos_ == segments_[segment_].size()) {
      // The characters go on in the next record, after a new flag byte.
      if (!Advance()) return false;
      uint8_t next_flags;
      if (!ReadByte(next_flags)) return false;
      // Each segment can switch between 8-bit and 16-bit characters.
      wide = next_flags & 1;
    }
    const auto data = segments_[segment_];
    const size_t available = (data.size() - pos_) / (wide ? 2 : 1);
    // Also fails when the segment held only the new flag byte.
    if (available == 0) return false;  // half a character before the boundary
    const size_t take = std::min<size_t>(available, count - units.size());
    for (size_t k = 0; k < take; ++k) {
      units.push_back(wide ? U16(data, pos_ + 2 * k) : data[pos_ + k]);
    }
    pos_ += take * (wide ? 2 : 1);
  }
  // A cell holds at most kMaxCellTextUnits; a longer text keeps its first
  // ones, and a character is never cut in half.
  if (units.size() > kMaxCellTextUnits) {
    units.resize(kMaxCellTextUnits);
    if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
  }
  text = Utf16ToUtf8(units);
  // Each formatting run is 4 bytes, and the phonetic block is a byte count. Skipping both leaves
  // the cursor on the next string.
  return Skip(4 * static_cast<size_t>(runs)) && Skip(phonetic);
}

}  // namespace tuvexa::xls::biff
