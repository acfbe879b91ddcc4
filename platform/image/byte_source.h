#pragma once
// Random access to the bytes of a picture, from memory or from a file, so
// that a picture's size can be read from its header without reading the
// whole file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/image/picture.h"

namespace tuvexa::image {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies up to n bytes found at offset; returns how many were copied.
  virtual size_t ReadAt(uint64_t offset, uint8_t* out, size_t n) const = 0;
  // True only when all n bytes were there.
  bool Read(uint64_t offset, uint8_t* out, size_t n) const { return ReadAt(offset, out, n) == n; }
};

// Part of another source, from `start` to its end.
class OffsetSource final : public ByteSource {
 public:
  OffsetSource(const ByteSource& base, uint64_t start) : base_(base), start_(start) {}
  uint64_t Size() const override { return base_.Size() > start_ ? base_.Size() - start_ : 0; }
  size_t ReadAt(uint64_t offset, uint8_t* out, size_t n) const override {
    return base_.ReadAt(start_ + offset, out, n);
  }

 private:
  const ByteSource& base_;
  uint64_t start_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, uint8_t* out, size_t n) const override {
    if (offset >= bytes_.size()) return 0;
    const size_t available = bytes_.size() - static_cast<size_t>(offset);
    if (n > available) n = available;
    std::memcpy(out, bytes_.data() + offset, n);
    return n;
  }

 private:
  std::span<const uint8_t> bytes_;
};

// Little- and big-endian integers out of a byte buffer.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

}  // namespace tuvexa::image
