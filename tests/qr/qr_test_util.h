#pragma once
// Small helpers of the QR encoder's tests.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "qr/bit_vector.h"
#include "qr/byte_matrix.h"
#include "qr/qr_error.h"

namespace tuvexa::qr {

// The bits as "0" and "1".
inline std::string BitString(const 位向量类& bits) {
  std::string s;
  for (int32_t i = 0; i < bits.GetSizeInBits(); ++i) s += bits.取位值(i) ? '1' : '0';
  return s;
}

// f fails with exactly these three texts.
template <typename F>
void ExpectQrError(F&& f, const QrError& expected) {
  try {
    f();
    ADD_FAILURE() << "no failure, expected " << expected.method << ": " << expected.message;
  } catch (const QrException& e) {
    EXPECT_EQ(e.error(), expected);
  }
}

// A complete symbol of the given version at level L, mask 0, with all-zero codewords.
字节矩阵类 BuildSymbolOfVersion(int32_t version, int32_t mask = 0);

}  // namespace tuvexa::qr

namespace tuvexa {
inline void PrintTo(const QrError& e, std::ostream* os) {
  *os << "{" << e.source << ", " << e.method << ", " << e.message << "}";
}
}  // namespace tuvexa
