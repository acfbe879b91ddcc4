/*
 * Builds a complete symbol for a version from all-zero codewords at the first level of EcLevelSet.
 */
#include "tests/qr/qr_test_util.h"

#include "qr/matrix_builder.h"
#include "qr/qr_tables.h"

namespace tuvexa::qr {

字节矩阵类 BuildSymbolOfVersion(int32_t version, int32_t mask) {
  // Versions count from 1, and the list counts from 0.
  const 版本类& v = QrVersionList[static_cast<std::size_t>(version - 1)];
  位向量类 bits;
  for (int32_t i = 0; i < v.GetTotalCodewords(); ++i) bits.AppendBits(0, 8);
  字节矩阵类 matrix(v.GetDimensionForVersion(), v.GetDimensionForVersion());
  矩阵应用类().BuildMatrix(bits, EcLevelSet[0], version, mask, matrix);
  return matrix;
}

}  // namespace tuvexa::qr
