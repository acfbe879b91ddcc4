/*
 * Lays out a symbol in a square byte matrix whose unset cells hold kEmptyCell (255). Each builder
 * clears the matrix to 255, writes the function patterns and the format and version information,
 * and only then the data, because data placement fills exactly the cells still empty. The finder,
 * separator and alignment writers raise a QR error when a target cell is already set.
 * BuildUnmaskedMatrix records the data cells once so ApplyDataMask can mask the symbol without
 * laying it out again.
 */
#include "qr/matrix_builder.h"

#include <string>

#include "qr/mask.h"
#include "qr/qr_error.h"
#include "qr/qr_record.h"

namespace tuvexa::qr {

namespace {

constexpr const char* kClassName = "矩阵应用类";

constexpr uint8_t kFinderPatternTable[7][7] = {
    {1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 1}, {1, 0, 1, 1, 1, 0, 1}, {1, 0, 1, 1, 1, 0, 1},
    {1, 0, 1, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1},
};
constexpr uint8_t kAlignmentPatternTable[5][5] = {
    {1, 1, 1, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1},
};
// A horizontal separator spans 8 cells, covering the corner cell diagonal to its finder; the
// vertical one spans only the 7 cells beside the finder, so the two never overlap.
constexpr int32_t kHorizontalSeparatorLength = 8;
constexpr int32_t kVerticalSeparatorLength = 7;
// (x, y) of format-information bit i (bit 0 the least significant) in the
// copy around the top-left finder pattern.
constexpr int32_t kFormatInfoCoordinateTable[15][2] = {
    {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
    {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8},
};
// The generators have 11 and 13 significant bits, giving 10 check bits for format information and
// 12 for version information.
constexpr uint32_t kFormatInfoGenerator = 0x537;
constexpr uint32_t kFormatInfoMask = 0x5412;
constexpr uint32_t kVersionInfoGenerator = 0x1F25;

// The finder and alignment writers call this for every cell, so overlapping patterns fail instead
// of overwriting.
void RequireEmpty(const 字节矩阵类& matrix, int32_t x, int32_t y, const char* method) {
  if (!矩阵应用类::IsEmptyCell(matrix.GetByteMatrixCell(x, y))) {
    RaiseQrError(kClassName, method,
                 "矩阵当前操作位数据不为空。x：" + std::to_string(x) + "；y：" + std::to_string(y));
  }
}

}  // namespace

// The order is required: 插入数据信息位 fills only cells still at 255, so every function pattern and both
// information areas must be written first.
void 矩阵应用类::BuildMatrix(const 位向量类& dataBits, const 容错级别类& level, int32_t version, int32_t mask,
                             字节矩阵类& matrix) const {
  ClearMatrix(matrix);
  EmbedBasicPatterns(version, matrix);
  EmbedTypeInfo(level, mask, matrix);
  EmbedVersionInfo(version, matrix);
  插入数据信息位(dataBits, mask, matrix);
}

void 矩阵应用类::BuildUnmaskedMatrix(const 位向量类& dataBits, const 容错级别类& level, int32_t version,
                                     字节矩阵类& matrix, std::vector<uint8_t>& isDataCell) const {
  ClearMatrix(matrix);
  EmbedBasicPatterns(version, matrix);
  // Format information for mask 0 is written only to occupy its cells, so they are neither marked
  // nor filled as data; ApplyDataMask overwrites it.
  EmbedTypeInfo(level, 0, matrix);
  EmbedVersionInfo(version, matrix);
  // Read after all non-data cells are set and before the data goes in, so the cells still at 255
  // are exactly the data cells.
  const std::vector<uint8_t>& cells = matrix.GetByteMatrixArray();
  isDataCell.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) isDataCell[i] = IsEmptyCell(cells[i]) ? 1 : 0;
  插入数据信息位(dataBits, -1, matrix);
}

namespace {

// isDataCell holds 0 or 1 per cell in row-major order, so non-data cells are XORed with 0 and keep
// their value; the width is used as the side, so the matrix must be square.
template <int32_t Mask>
void FlipDataCells(const std::vector<uint8_t>& isDataCell, 字节矩阵类& matrix) {
  const int32_t side = matrix.GetByteMatrixWidth();
  uint8_t* row = matrix.MutableCells().data();
  const uint8_t* data = isDataCell.data();
  for (int32_t y = 0; y < side; ++y, row += side, data += side) {
    for (int32_t x = 0; x < side; ++x) {
      row[x] ^= static_cast<uint8_t>(data[x] & static_cast<uint8_t>(掩码辅助类::取数据掩码位(Mask, x, y)));
    }
  }
}

}  // namespace

// The flips are XOR, so the matrix must hold the unmasked layout: a second mask on a masked matrix
// combines both, and the same mask twice restores it.
void 矩阵应用类::ApplyDataMask(const 容错级别类& level, int32_t mask, const std::vector<uint8_t>& isDataCell,
                               字节矩阵类& matrix) const {
  // One loop per mask, so that each has its condition compiled in.
  constexpr void (*kFlip[8])(const std::vector<uint8_t>&, 字节矩阵类&) = {
      FlipDataCells<0>, FlipDataCells<1>, FlipDataCells<2>, FlipDataCells<3>,
      FlipDataCells<4>, FlipDataCells<5>, FlipDataCells<6>, FlipDataCells<7>,
  };
  EmbedTypeInfo(level, mask, matrix);  // fails for a mask outside 0..7
  kFlip[mask](isDataCell, matrix);
}

// Finders come first so alignment centres inside them are found set and skipped; alignment comes
// before timing so the timing writer, filling only empty cells, leaves its modules alone.
void 矩阵应用类::EmbedBasicPatterns(int32_t version, 字节矩阵类& matrix) const {
  EmbedFinderPatternsAndSeparators(matrix);
  左下角插入黑点(matrix);
  EmbedAlignmentPatterns(version, matrix);
  插入定位基线(matrix);
}

// For s = 21 the top-right finder takes columns 14..20, its horizontal separator row 7, columns
// 13..20, and its vertical one column 13, rows 0..6.
void 矩阵应用类::EmbedFinderPatternsAndSeparators(字节矩阵类& matrix) const {
  const int32_t s = matrix.GetByteMatrixWidth();
  constexpr int32_t f = 7;
  constexpr int32_t h = kHorizontalSeparatorLength;
  constexpr int32_t v = kVerticalSeparatorLength;
  插入位置探测图(0, 0, matrix);
  插入位置探测图(s - f, 0, matrix);
  插入位置探测图(0, s - f, matrix);
  插入水平分割图(0, h - 1, matrix);
  插入水平分割图(s - h, h - 1, matrix);
  插入水平分割图(0, s - h, matrix);
  插入垂直分割图(v, 0, matrix);
  插入垂直分割图(s - v - 1, 0, matrix);
  插入垂直分割图(v, s - v, matrix);
}

void 矩阵应用类::插入位置探测图(int32_t x0, int32_t y0, 字节矩阵类& matrix) const {
  for (int32_t r = 0; r < 7; ++r) {
    for (int32_t c = 0; c < 7; ++c) {
      RequireEmpty(matrix, x0 + c, y0 + r, "插入位置探测图");
      matrix.SetByteMatrixCell(x0 + c, y0 + r, kFinderPatternTable[r][c]);
    }
  }
}

void 矩阵应用类::插入水平分割图(int32_t x0, int32_t y0, 字节矩阵类& matrix) const {
  for (int32_t i = 1; i <= kHorizontalSeparatorLength; ++i) {
    if (!IsEmptyCell(matrix.GetByteMatrixCell(x0 + i - 1, y0))) {
      RaiseQrError(kClassName, "插入水平分割图",
                   "矩阵当前操作位数据不为空。i：" + std::to_string(i) + "；x：" + std::to_string(x0) +
                       "；y：" + std::to_string(y0));
    }
    matrix.SetByteMatrixCell(x0 + i - 1, y0, 0);
  }
}

void 矩阵应用类::插入垂直分割图(int32_t x0, int32_t y0, 字节矩阵类& matrix) const {
  for (int32_t i = 1; i <= kVerticalSeparatorLength; ++i) {
    if (!IsEmptyCell(matrix.GetByteMatrixCell(x0, y0 + i - 1))) {
      RaiseQrError(kClassName, "插入垂直分割图",
                   "矩阵当前操作位数据不为空。i：" + std::to_string(i) + "；x：" + std::to_string(x0) +
                       "；y：" + std::to_string(y0));
    }
    matrix.SetByteMatrixCell(x0, y0 + i - 1, 0);
  }
}

// For s = 21 the dark module is (8, 13); this fails only when the cell already holds 0.
void 矩阵应用类::左下角插入黑点(字节矩阵类& matrix) const {
  const int32_t s = matrix.GetByteMatrixWidth();
  if (matrix.GetByteMatrixCell(8, s - 8) == 0) RaiseQrError(kClassName, "左下角插入黑点", "空值");
  matrix.SetByteMatrixCell(8, s - 8, 1);
}

// Every pair of entries from table row version - 1, as x and y, is a centre; entries of -1 are
// skipped.
void 矩阵应用类::EmbedAlignmentPatterns(int32_t version, 字节矩阵类& matrix) const {
  if (version < 2) return;
  const auto& centres = AlignmentCentreTable[static_cast<std::size_t>(version - 1)];
  for (int32_t y : centres) {
    for (int32_t x : centres) {
      if (x == -1 || y == -1) continue;
      // Centres inside a finder pattern find their cell set and are passed over.
      if (IsEmptyCell(matrix.GetByteMatrixCell(x, y))) 插入方位调整标识(x - 2, y - 2, matrix);
    }
  }
}

void 矩阵应用类::插入方位调整标识(int32_t x0, int32_t y0, 字节矩阵类& matrix) const {
  for (int32_t r = 0; r < 5; ++r) {
    for (int32_t c = 0; c < 5; ++c) {
      RequireEmpty(matrix, x0 + c, y0 + r, "插入方位调整标识");
      matrix.SetByteMatrixCell(x0 + c, y0 + r, kAlignmentPatternTable[r][c]);
    }
  }
}

// p runs 8..s - 9 along row 6 and column 6: for s = 21, p = 8 is dark, 9 light, up to 12 dark.
void 矩阵应用类::插入定位基线(字节矩阵类& matrix) const {
  const int32_t s = matrix.GetByteMatrixWidth();
  for (int32_t p = 8; p < s - 8; ++p) {
    const int32_t bit = (p + 1) % 2;  // dark at even positions
    for (const auto& [x, y] : {std::pair{p, 6}, std::pair{6, p}}) {
      const int32_t value = matrix.GetByteMatrixCell(x, y);
      if (!IsValidCellValue(value)) RaiseQrError(kClassName, "插入定位基线", "无效值");
      // Alignment patterns across the timing lines keep their own modules.
      if (IsEmptyCell(value)) matrix.SetByteMatrixCell(x, y, bit);
    }
  }
}

int32_t 矩阵应用类::FindMsbSet(uint32_t value) {
  int32_t bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// The value is shifted by the generator's degree, then the generator, aligned to the top bit, is
// XORed in until fewer than g bits remain: value 1, generator 0x537 (g = 11) gives 0x400, then
// 0x137 with 9 bits, returned.
uint32_t 矩阵应用类::CalculateBchCode(uint32_t value, uint32_t generator) {
  const int32_t g = FindMsbSet(generator);
  value <<= g - 1;
  while (FindMsbSet(value) >= g) value ^= generator << (FindMsbSet(value) - g);
  return value;
}

// The level's bits sit above the 3 mask bits; 10 check bits follow, then the word is combined with
// kFormatInfoMask through 异或.
void 矩阵应用类::标记类型信息位(const 容错级别类& level, int32_t mask, 位向量类& bits) const {
  if (!二维码类::IsValidMaskPattern(mask)) RaiseQrError(kClassName, "标记类型信息位", "掩图无效");
  const uint32_t t = (static_cast<uint32_t>(level.GetEcLevelBits()) << 3) | static_cast<uint32_t>(mask);
  bits.AppendBits(t, 5);
  bits.AppendBits(CalculateBchCode(t, kFormatInfoGenerator), 10);
  位向量类 maskBits;
  maskBits.AppendBits(kFormatInfoMask, 15);
  bits.异或(maskBits);
  if (bits.GetSizeInBits() != 15) RaiseQrError(kClassName, "标记类型信息位", "位向量长度不对。");
}

// Cells are written without an emptiness check, so a later call replaces earlier format
// information.
void 矩阵应用类::EmbedTypeInfo(const 容错级别类& level, int32_t mask, 字节矩阵类& matrix) const {
  const int32_t s = matrix.GetByteMatrixWidth();
  位向量类 bits;
  标记类型信息位(level, mask, bits);
  const int32_t n = bits.GetSizeInBits();
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t bit = bits.取位值(n - i);  // i = 1 takes bit 0, the least significant
    matrix.SetByteMatrixCell(kFormatInfoCoordinateTable[i - 1][0], kFormatInfoCoordinateTable[i - 1][1], bit);
    // The second copy: along row 8 from the right edge, then down column 8.
    if (i <= 8) {
      matrix.SetByteMatrixCell(s - i, 8, bit);
    } else {
      // i = 9 gives row s - 7, just below the dark module at (8, s - 8), and i = 15 row s - 1.
      matrix.SetByteMatrixCell(8, s - 16 + i, bit);
    }
  }
}

void 矩阵应用类::标记版本信息位(int32_t version, 位向量类& bits) const {
  bits.AppendBits(static_cast<uint32_t>(version), 6);
  bits.AppendBits(CalculateBchCode(static_cast<uint32_t>(version), kVersionInfoGenerator), 12);
  if (bits.GetSizeInBits() != 18) RaiseQrError(kClassName, "标记版本信息位", "版本信息不为18位");
}

void 矩阵应用类::EmbedVersionInfo(int32_t version, 字节矩阵类& matrix) const {
  if (version < 7) return;
  const int32_t s = matrix.GetByteMatrixWidth();
  位向量类 bits;
  标记版本信息位(version, bits);
  // Word bit b (0 the least significant) goes to (b / 3, s - 11 + b % 3) above
  // the lower-left finder pattern and to the mirrored cell left of the upper-right one.
  int32_t k = 17;
  // k walks down from index 17, word bit 0, so bit b = 17 - k lands at i - 1 = b / 3, j - 1 = b %
  // 3: b = 4 gives (1, s - 10) and (s - 10, 1).
  for (int32_t i = 1; i <= 6; ++i) {
    for (int32_t j = 1; j <= 3; ++j) {
      const int32_t bit = bits.取位值(k--);
      matrix.SetByteMatrixCell(i - 1, s - 12 + j, bit);
      matrix.SetByteMatrixCell(s - 12 + j, i - 1, bit);
    }
  }
}

// Two-column strips run from the right edge, cell x before x - 1 in each row, upward first and
// then alternating; for s = 21 they start at x = 20, 18, ..., 8, then 5, 3 and 1, the last taking
// columns 1 and 0.
void 矩阵应用类::插入数据信息位(const 位向量类& dataBits, int32_t mask, 字节矩阵类& matrix) const {
  const int32_t s = matrix.GetByteMatrixWidth();
  const int32_t size = dataBits.GetSizeInBits();
  int32_t n = 0;
  int32_t direction = -1;  // upwards first
  int32_t x = s - 1;
  int32_t y = s - 1;
  while (x > 0) {
    if (x == 6) x = 5;  // the vertical timing pattern's column is passed over
    while (y >= 0 && y < s) {
      for (int32_t xx : {x, x - 1}) {
        if (!IsEmptyCell(matrix.GetByteMatrixCell(xx, y))) continue;
        // Cells after the last data bit (the remainder bits) take 0.
        int32_t bit = n < size ? dataBits.取位值(n++) : 0;
        // Remainder bits are masked too; a mask other than -1 and 0..7 fails at the first data
        // cell.
        if (mask != -1 && 掩码辅助类::取数据掩码位(mask, xx, y)) bit ^= 1;
        matrix.SetByteMatrixCell(xx, y, bit);
      }
      y += direction;
    }
    // The inner loop leaves y one step outside the matrix; reversing and stepping once puts it
    // back on the edge row.
    direction = -direction;
    y += direction;
    x -= 2;
  }
  // Fails when there are more bits than free cells; fewer bits are padded with 0 and pass.
  if (n != size) {
    RaiseQrError(kClassName, "插入数据信息位",
                 "数据位未被全部填充，n：" + std::to_string(n) + "；位向量大小：" + std::to_string(size));
  }
}

}  // namespace tuvexa::qr
