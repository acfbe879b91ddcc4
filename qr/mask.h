#pragma once
// 掩码辅助类: the eight data mask conditions of ISO/IEC 18004 and the four
// penalty rules by which a mask is chosen (N1 = 3, N2 = 3, N3 = 40, N4 = 10).
// The rules read a complete square symbol whose cells are all 0 or 1.

#include <cstdint>

#include "qr/byte_matrix.h"

namespace tuvexa::qr {

class 掩码辅助类 {
 public:
  // True when mask pattern 0..7 inverts the module at column x, row y; any
  // other pattern fails ("取数据掩码位", "掩图无效。").
  static bool 取数据掩码位(int32_t pattern, int32_t x, int32_t y);

  // Runs of five or more equal modules in a row or column: 3 + (length - 5) each.
  static int32_t ApplyPenaltyRule1(const 字节矩阵类& matrix);
  static int32_t ApplyPenaltyRule1Line(const 字节矩阵类& matrix, bool horizontal);
  // 3 for every 2 x 2 block of one colour.
  static int32_t ApplyPenaltyRule2(const 字节矩阵类& matrix);
  // 40 for every 1 0 1 1 1 0 1 run, per direction, with four light modules
  // inside the matrix after it or before it.
  static int32_t ApplyPenaltyRule3(const 字节矩阵类& matrix);
  // 10 for every full 5 % by which the share of dark modules differs from 50 %.
  static int32_t ApplyPenaltyRule4(const 字节矩阵类& matrix);
};

}  // namespace tuvexa::qr
