#pragma once
// 位向量类: a growing sequence of bits, packed most significant bit first.
// Bit i lies in byte i / 8 at weight 2^(7 - i % 8); bits past the end are 0.

#include <cstdint>
#include <vector>

namespace tuvexa::qr {

class 位向量类 {
 public:
  位向量类() = default;

  int32_t GetSizeInBits() const { return size_; }
  int32_t GetSizeInBytes() const { return static_cast<int32_t>((static_cast<uint32_t>(size_) + 7u) >> 3); }
  // The packed bytes in use: GetSizeInBytes() of them.
  const std::vector<uint8_t>& GetBitVectorRecord() const { return bytes_; }

  // Bit i, 0 or 1; fails ("取位值", "索引超限") outside 0 .. size - 1.
  int32_t 取位值(int32_t i) const;
  // Appends one bit; fails ("追加位", "位数据只能是0或1") for anything but 0 or 1.
  void 追加位(int32_t bit);
  // Appends the low n bits of value, most significant first; n outside 0..32
  // appends nothing.
  void AppendBits(uint32_t value, int32_t n);
  // Appends every bit of other, in order.
  void AppendBitVector(const 位向量类& other);
  // Exclusive or of other into this vector; fails ("异或") when the sizes differ.
  void 异或(const 位向量类& other);
  void ClearBitVector();

  bool operator==(const 位向量类&) const = default;

 private:
  std::vector<uint8_t> bytes_;
  int32_t size_ = 0;
};

}  // namespace tuvexa::qr
