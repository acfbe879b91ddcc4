/*
 * Holds one symbol's numbers and matrix and adds checked lookups in the constant tables. Each
 * failed check raises through RaiseQrError with 二维码类 as the source and the method's name.
 */
#include "qr/qr_record.h"

#include <string>

#include "qr/qr_error.h"

namespace tuvexa::qr {

namespace {
constexpr const char* kClassName = "二维码类";
}  // namespace

bool 二维码类::IsValidQrCode() const {
  for (int32_t n : {version_, matrixWidth_, maskPattern_, totalBytes_, dataBytes_, ecBytes_, rsBlocks_}) {
    if (n == -1) return false;
  }
  return true;
}

void 二维码类::ClearQrCode() {
  version_ = matrixWidth_ = maskPattern_ = totalBytes_ = dataBytes_ = ecBytes_ = rsBlocks_ = -1;
}

int32_t 二维码类::矩阵取值(int32_t x, int32_t y) const {
  const int32_t v = matrix_.GetByteMatrixCell(x, y);
  if (v != 0 && v != 1) RaiseQrError(kClassName, "矩阵取值", "值异常，当前值为：" + std::to_string(v));
  return v;
}

const 版本类& 二维码类::取版本_通过版本号(int32_t number) {
  if (number < 1 || number > 40) {
    RaiseQrError(kClassName, "取版本_通过版本号",
                 "版本号不在0到40之间。当前版本号：" + std::to_string(number));
  }
  return QrVersionList[static_cast<std::size_t>(number - 1)];
}

const 版本类& 二维码类::取版本_通过维长度(int32_t dimension) {
  if (dimension % 4 != 1) {
    RaiseQrError(kClassName, "取版本_通过维长度",
                 "维长度不为4的位数加1。当前维数：" + std::to_string(dimension));
  }
  // Example: 21 gives (21 - 17) / 4 = 1 and 177 gives 40. 17 passes the remainder test but gives
  // 0, which the number lookup then rejects under its own method name.
  return 取版本_通过版本号((dimension - 17) / 4);
}

const 容错级别类& 二维码类::取容错级别_按索引(int32_t index) {
  if (index < 1 || index > 4) {
    RaiseQrError(kClassName, "取容错级别_按索引", "索引异常。当前索引：" + std::to_string(index));
  }
  return EcLevelSet[static_cast<std::size_t>(index - 1)];
}

模式类 二维码类::GetModeForBits(int32_t bits) {
  for (const 模式类& mode : QrModeSet) {
    if (mode.indicator == bits) return mode;
  }
  // An unknown indicator yields indicator 0 and an empty name, which compares equal to no mode in
  // QrModeSet.
  return 模式类{};
}

}  // namespace tuvexa::qr
