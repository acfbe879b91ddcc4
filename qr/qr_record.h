#pragma once
// 二维码类: one encoded QR Code symbol: mode, level, version, codeword counts,
// mask and module matrix (0 light, 1 dark). A number of -1 marks the record
// as not filled.

#include <cstdint>
#include <utility>

#include "qr/byte_matrix.h"
#include "qr/qr_tables.h"

namespace tuvexa::qr {

class 二维码类 {
 public:
  const 模式类& GetMode() const { return mode_; }
  void SetMode(const 模式类& mode) { mode_ = mode; }
  const 容错级别类& GetEcLevel() const { return level_; }
  void SetEcLevel(const 容错级别类& level) { level_ = level; }
  int32_t GetQrVersion() const { return version_; }
  void SetQrVersion(int32_t v) { version_ = v; }
  int32_t GetMatrixWidth() const { return matrixWidth_; }
  void SetMatrixWidth(int32_t w) { matrixWidth_ = w; }
  int32_t GetMaskPattern() const { return maskPattern_; }
  void SetMaskPattern(int32_t m) { maskPattern_ = m; }
  const 字节矩阵类& GetMatrix() const { return matrix_; }
  void SetMatrix(字节矩阵类 matrix) { matrix_ = std::move(matrix); }
  int32_t GetNumTotalBytes() const { return totalBytes_; }
  void SetNumTotalBytes(int32_t n) { totalBytes_ = n; }
  int32_t GetNumDataBytes() const { return dataBytes_; }
  void SetNumDataBytes(int32_t n) { dataBytes_ = n; }
  int32_t GetNumEcBytes() const { return ecBytes_; }
  void SetNumEcBytes(int32_t n) { ecBytes_ = n; }
  int32_t GetNumRsBlocks() const { return rsBlocks_; }
  void SetNumRsBlocks(int32_t n) { rsBlocks_ = n; }

  // True when none of the seven numbers is -1.
  bool IsValidQrCode() const;
  // The seven numbers := -1; mode, level and matrix stay.
  void ClearQrCode();
  // The module at column x, row y: 0 or 1; any other cell value fails.
  int32_t 矩阵取值(int32_t x, int32_t y) const;

  static bool IsValidMaskPattern(int32_t mask) { return mask >= 0 && mask <= 7; }
  // Lookups in the constant tables; out-of-range arguments fail.
  static const 版本类& 取版本_通过版本号(int32_t number);
  static const 版本类& 取版本_通过维长度(int32_t dimension);
  static const 容错级别类& 取容错级别_按索引(int32_t index);
  // The mode with indicator 1, 2 or 4; any other gives an empty mode, without failing.
  static 模式类 GetModeForBits(int32_t bits);

 private:
  模式类 mode_;
  容错级别类 level_;
  int32_t version_ = 0;
  int32_t matrixWidth_ = 0;
  int32_t maskPattern_ = 0;
  int32_t totalBytes_ = 0;
  int32_t dataBytes_ = 0;
  int32_t ecBytes_ = 0;
  int32_t rsBlocks_ = 0;
  字节矩阵类 matrix_;
};

}  // namespace tuvexa::qr
