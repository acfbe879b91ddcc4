#pragma once
// 矩阵应用类: lays one QR Code symbol out in a 字节矩阵类 as ISO/IEC 18004
// prescribes: finder patterns with separators, the dark module, alignment
// patterns, timing patterns, format and version information, then the data
// bits in two-module columns, masked. Cells not yet set hold 255.

#include <cstdint>
#include <vector>

#include "qr/bit_vector.h"
#include "qr/byte_matrix.h"
#include "qr/qr_tables.h"

namespace tuvexa::qr {

class 矩阵应用类 {
 public:
  static constexpr uint8_t kEmptyCell = 255;
  static bool IsEmptyCell(int32_t value) { return value == kEmptyCell; }
  static bool IsValidCellValue(int32_t value) { return value == 0 || value == 1 || value == kEmptyCell; }

  // The whole symbol for the given mask into matrix, which must be square with
  // side 17 + 4 * version; dataBits are the final codewords.
  void BuildMatrix(const 位向量类& dataBits, const 容错级别类& level, int32_t version, int32_t mask,
                   字节矩阵类& matrix) const;
  // The same symbol without a mask and with format information for mask 0,
  // and which cells hold data (1, row by row like the matrix): ApplyDataMask
  // then turns it into the symbol of any mask without laying it out again.
  void BuildUnmaskedMatrix(const 位向量类& dataBits, const 容错级别类& level, int32_t version,
                           字节矩阵类& matrix, std::vector<uint8_t>& isDataCell) const;
  void ApplyDataMask(const 容错级别类& level, int32_t mask, const std::vector<uint8_t>& isDataCell,
                     字节矩阵类& matrix) const;

  void ClearMatrix(字节矩阵类& matrix) const { matrix.ClearByteMatrix(kEmptyCell); }
  void EmbedBasicPatterns(int32_t version, 字节矩阵类& matrix) const;
  void EmbedFinderPatternsAndSeparators(字节矩阵类& matrix) const;
  void 插入位置探测图(int32_t x0, int32_t y0, 字节矩阵类& matrix) const;
  void 插入水平分割图(int32_t x0, int32_t y0, 字节矩阵类& matrix) const;
  void 插入垂直分割图(int32_t x0, int32_t y0, 字节矩阵类& matrix) const;
  void 左下角插入黑点(字节矩阵类& matrix) const;
  void EmbedAlignmentPatterns(int32_t version, 字节矩阵类& matrix) const;
  void 插入方位调整标识(int32_t x0, int32_t y0, 字节矩阵类& matrix) const;
  void 插入定位基线(字节矩阵类& matrix) const;

  // Number of significant bits: 0 for 0, 11 for 0x537.
  static int32_t FindMsbSet(uint32_t value);
  // The remainder of value * x^(degree of generator) divided by generator over GF(2).
  static uint32_t CalculateBchCode(uint32_t value, uint32_t generator);
  // The 15-bit format information for level and mask into an empty vector.
  void 标记类型信息位(const 容错级别类& level, int32_t mask, 位向量类& bits) const;
  void EmbedTypeInfo(const 容错级别类& level, int32_t mask, 字节矩阵类& matrix) const;
  // The 18-bit version information into an empty vector.
  void 标记版本信息位(int32_t version, 位向量类& bits) const;
  void EmbedVersionInfo(int32_t version, 字节矩阵类& matrix) const;
  // The data bits into the empty cells; mask -1 places them unmasked.
  void 插入数据信息位(const 位向量类& dataBits, int32_t mask, 字节矩阵类& matrix) const;
};

}  // namespace tuvexa::qr
