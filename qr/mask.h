#pragma once
// 掩码辅助类: the eight data mask conditions of ISO/IEC 18004 and the four
// penalty rules by which a mask is chosen (N1 = 3, N2 = 3, N3 = 40, N4 = 10).
// The rules read a complete square symbol whose cells are all 0 or 1.

#include <array>
#include <cstdint>
#include <vector>

#include "qr/byte_matrix.h"
#include "qr/qr_error.h"

namespace tuvexa::qr {

// The modules of a symbol (up to 192 a side) as bits, row by row and column
// by column, bit i of a line standing for its cell i; 1 is dark. The penalty
// rules work on them a word at a time.
class PackedModules {
 public:
  using Line = std::array<uint64_t, 3>;
  static constexpr int32_t kMaxSide = 192;

  explicit PackedModules(const 字节矩阵类& matrix);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  const std::vector<Line>& rows() const { return rows_; }
  const std::vector<Line>& columns() const { return columns_; }

 private:
  int32_t width_;
  int32_t height_;
  std::vector<Line> rows_;
  std::vector<Line> columns_;
};

class 掩码辅助类 {
 public:
  // True when mask pattern 0..7 inverts the module at column x, row y; any
  // other pattern fails ("取数据掩码位", "掩图无效。"). ISO/IEC 18004 writes i
  // for the row (y) and j for the column (x).
  static bool 取数据掩码位(int32_t pattern, int32_t x, int32_t y) {
    switch (pattern) {
      case 0:
        return ((x + y) & 1) == 0;
      case 1:
        return (y & 1) == 0;
      case 2:
        return x % 3 == 0;
      case 3:
        return (x + y) % 3 == 0;
      case 4:
        return (((y / 2) + (x / 3)) & 1) == 0;
      case 5:
        return ((x * y) & 1) + ((x * y) % 3) == 0;
      case 6:
        return ((((x * y) & 1) + ((x * y) % 3)) & 1) == 0;
      case 7:
        return ((((x * y) % 3) + ((x + y) & 1)) & 1) == 0;
      default:
        RaiseQrError("掩码辅助类", "取数据掩码位", "掩图无效。");
    }
  }

  // The rules read the modules packed into bits (PackedModules); the
  // overloads that take the matrix pack it first.
  // Runs of five or more equal modules in a row or column: 3 + (length - 5) each.
  static int32_t ApplyPenaltyRule1(const PackedModules& modules);
  static int32_t ApplyPenaltyRule1Line(const PackedModules& modules, bool horizontal);
  // 3 for every 2 x 2 block of one colour.
  static int32_t ApplyPenaltyRule2(const PackedModules& modules);
  // 40 for every 1 0 1 1 1 0 1 run, per direction, with four light modules
  // inside the matrix after it or before it.
  static int32_t ApplyPenaltyRule3(const PackedModules& modules);
  // 10 for every full 5 % by which the share of dark modules differs from 50 %.
  static int32_t ApplyPenaltyRule4(const PackedModules& modules);

  static int32_t ApplyPenaltyRule1(const 字节矩阵类& m) { return ApplyPenaltyRule1(PackedModules(m)); }
  static int32_t ApplyPenaltyRule1Line(const 字节矩阵类& m, bool horizontal) {
    return ApplyPenaltyRule1Line(PackedModules(m), horizontal);
  }
  static int32_t ApplyPenaltyRule2(const 字节矩阵类& m) { return ApplyPenaltyRule2(PackedModules(m)); }
  static int32_t ApplyPenaltyRule3(const 字节矩阵类& m) { return ApplyPenaltyRule3(PackedModules(m)); }
  static int32_t ApplyPenaltyRule4(const 字节矩阵类& m) { return ApplyPenaltyRule4(PackedModules(m)); }
};

}  // namespace tuvexa::qr
