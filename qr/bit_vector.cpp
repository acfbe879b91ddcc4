/*
 * Keeps bits packed most significant first in bytes_, with size_ counting bits. 追加位 pushes a fresh
 * zero byte at each byte boundary, which keeps the bits past the end at 0 and lets AppendBitVector
 * copy whole bytes.
 */
#include "qr/bit_vector.h"

#include "qr/qr_error.h"

namespace tuvexa::qr {

namespace {
constexpr const char* kClassName = "位向量类";
}  // namespace

int32_t 位向量类::取位值(int32_t i) const {
  if (i < 0 || i >= size_) RaiseQrError(kClassName, "取位值", "索引超限");
  // Bit 10, for instance, is bit 2 of byte 1 counted from the top, reached by shifting right by 5.
  return (bytes_[static_cast<uint32_t>(i) >> 3] >> (7 - (i & 7))) & 1;
}

void 位向量类::追加位(int32_t bit) {
  if (bit != 0 && bit != 1) RaiseQrError(kClassName, "追加位", "位数据只能是0或1");
  const int32_t r = size_ & 7;
  if (r == 0) bytes_.push_back(0);
  bytes_.back() = static_cast<uint8_t>(bytes_.back() | (bit << (7 - r)));
  ++size_;
}

void 位向量类::AppendBits(uint32_t value, int32_t n) {
  if (n < 0 || n > 32) return;
  while (n > 0) {
    // For value 0xABC and n 12 on a boundary, 0xAB goes in as one byte, then the low four bits go
    // in one at a time.
    if ((size_ & 7) == 0 && n >= 8) {
      // On a byte boundary whole bytes go in at once.
      bytes_.push_back(static_cast<uint8_t>(value >> (n - 8)));
      size_ += 8;
      n -= 8;
    } else {
      追加位(static_cast<int32_t>((value >> (n - 1)) & 1u));
      --n;
    }
  }
}

void 位向量类::AppendBitVector(const 位向量类& other) {
  if ((size_ & 7) == 0) {
    // Both vectors keep the bits past their end at 0, so whole bytes can be copied.
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    size_ += other.size_;
    return;
  }
  for (int32_t i = 0; i < other.size_; ++i) 追加位(other.取位值(i));
}

void 位向量类::异或(const 位向量类& other) {
  if (size_ != other.size_) RaiseQrError(kClassName, "异或", "两个位向量长度不同，不能做异或运算。");
  // Equal bit counts mean equal byte counts, so the loop stays inside other.
  for (std::size_t k = 0; k < bytes_.size(); ++k) bytes_[k] ^= other.bytes_[k];
}

void 位向量类::ClearBitVector() {
  bytes_.clear();
  size_ = 0;
}

}  // namespace tuvexa::qr
