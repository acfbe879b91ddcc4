#pragma once
// GF256: the finite field GF(2^8) over a primitive polynomial of degree 8,
// with exponent and logarithm tables of the generator 2. QR Code (ISO/IEC
// 18004) uses 285 = x^8 + x^4 + x^3 + x^2 + 1.

#include <array>
#include <cstdint>
#include <string>

#include "qr/qr_error.h"

namespace tuvexa::qr {

class GF256 {
 public:
  // A field never initialised: its id is empty and it is no field at all.
  constexpr GF256() = default;
  constexpr explicit GF256(int32_t primitive) { InitGf256(primitive); }

  constexpr void InitGf256(int32_t primitive) {
    primitive_ = primitive;
    int32_t x = 1;
    for (int32_t k = 0; k < 256; ++k) {
      exp_[k] = x;
      x <<= 1;
      if (x >= 256) x ^= primitive;
    }
    log_ = {};
    // exp[255] = 1 is left out, so log(1) = 0; log(0) stays 0 and is never asked for.
    for (int32_t k = 0; k < 255; ++k) log_[exp_[k]] = k;
  }

  // "GF256:" and the primitive in decimal; empty for a field never initialised.
  // Two fields are the same field exactly when their ids are equal.
  std::string GetFieldId() const {
    return primitive_ == 0 ? std::string() : "GF256:" + std::to_string(primitive_);
  }
  bool IsSameField(const GF256& other) const { return primitive_ == other.primitive_; }

  static constexpr int32_t AddOrSubtractGf(int32_t a, int32_t b) { return a ^ b; }
  // 2^k for k in 0..255.
  constexpr int32_t GetGfExp(int32_t k) const { return exp_[k]; }
  // log2(a) for a in 1..255; a = 0 fails.
  int32_t GetGfLog(int32_t a) const {
    if (a == 0) RaiseQrError();
    return log_[a];
  }
  // The multiplicative inverse of a in 1..255; a = 0 fails.
  int32_t InvertGf(int32_t a) const {
    if (a == 0) RaiseQrError();
    return exp_[255 - log_[a]];
  }
  constexpr int32_t MultiplyGf(int32_t a, int32_t b) const {
    if (a == 0 || b == 0) return 0;
    if (a == 1) return b;
    if (b == 1) return a;
    return exp_[(log_[a] + log_[b]) % 255];
  }
  const std::array<int32_t, 256>& GetExpTable() const { return exp_; }
  const std::array<int32_t, 256>& GetLogTable() const { return log_; }

 private:
  int32_t primitive_ = 0;
  std::array<int32_t, 256> exp_{};
  std::array<int32_t, 256> log_{};
};

// The QR field, primitive 285; built at compile time, shared read-only.
const GF256& QrGf256Field();

}  // namespace tuvexa::qr
