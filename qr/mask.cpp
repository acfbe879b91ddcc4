#include "qr/mask.h"

#include <cmath>
#include <cstdlib>

#include "qr/qr_error.h"

namespace tuvexa::qr {

bool 掩码辅助类::取数据掩码位(int32_t pattern, int32_t x, int32_t y) {
  // ISO/IEC 18004 writes i for the row (y) and j for the column (x).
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

int32_t 掩码辅助类::ApplyPenaltyRule1Line(const 字节矩阵类& matrix, bool horizontal) {
  const int32_t lines = horizontal ? matrix.GetByteMatrixHeight() : matrix.GetByteMatrixWidth();
  const int32_t length = horizontal ? matrix.GetByteMatrixWidth() : matrix.GetByteMatrixHeight();
  const uint8_t* cells = matrix.GetByteMatrixArray().data();
  // Step between neighbours along a line, and between the starts of two lines.
  const std::ptrdiff_t along = horizontal ? 1 : matrix.GetByteMatrixWidth();
  const std::ptrdiff_t across = horizontal ? matrix.GetByteMatrixWidth() : 1;
  int32_t penalty = 0;
  for (int32_t line = 0; line < lines; ++line) {
    const uint8_t* p = cells + line * across;
    uint8_t previous = p[0];
    int32_t run = 1;
    for (int32_t i = 1; i < length; ++i) {
      const uint8_t b = p[i * along];
      if (b == previous) {
        ++run;
        if (run == 5) {
          penalty += 3;
        } else if (run > 5) {
          penalty += 1;
        }
      } else {
        run = 1;
        previous = b;
      }
    }
  }
  return penalty;
}

int32_t 掩码辅助类::ApplyPenaltyRule1(const 字节矩阵类& matrix) {
  return ApplyPenaltyRule1Line(matrix, true) + ApplyPenaltyRule1Line(matrix, false);
}

int32_t 掩码辅助类::ApplyPenaltyRule2(const 字节矩阵类& matrix) {
  const int32_t width = matrix.GetByteMatrixWidth();
  const int32_t height = matrix.GetByteMatrixHeight();
  const uint8_t* cells = matrix.GetByteMatrixArray().data();
  int32_t penalty = 0;
  for (int32_t y = 0; y + 1 < height; ++y) {
    const uint8_t* row = cells + y * width;
    const uint8_t* next = row + width;
    for (int32_t x = 0; x + 1 < width; ++x) {
      const uint8_t v = row[x];
      if (v == row[x + 1] && v == next[x] && v == next[x + 1]) penalty += 3;
    }
  }
  return penalty;
}

namespace {

// Whether the seven cells from p on, step apart, read 1 0 1 1 1 0 1.
bool IsFinderLike(const uint8_t* p, std::ptrdiff_t step) {
  return p[0] == 1 && p[step] == 0 && p[2 * step] == 1 && p[3 * step] == 1 && p[4 * step] == 1 &&
         p[5 * step] == 0 && p[6 * step] == 1;
}

// Whether the four cells from p on, step apart (negative steps go backwards), are light.
bool IsLightRun(const uint8_t* p, std::ptrdiff_t step) {
  return p[0] == 0 && p[step] == 0 && p[2 * step] == 0 && p[3 * step] == 0;
}

// The finder-like test from position i of a line of the given length.
bool FinderLikeAt(const uint8_t* p, int32_t i, int32_t length, std::ptrdiff_t step) {
  if (i + 6 >= length || !IsFinderLike(p, step)) return false;
  return (i + 10 < length && IsLightRun(p + 7 * step, step)) || (i >= 4 && IsLightRun(p - step, -step));
}

}  // namespace

int32_t 掩码辅助类::ApplyPenaltyRule3(const 字节矩阵类& matrix) {
  const int32_t width = matrix.GetByteMatrixWidth();
  const int32_t height = matrix.GetByteMatrixHeight();
  const uint8_t* cells = matrix.GetByteMatrixArray().data();
  int32_t penalty = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = cells + y * width + x;
      if (*p != 1) continue;
      if (FinderLikeAt(p, x, width, 1)) penalty += 40;
      if (FinderLikeAt(p, y, height, width)) penalty += 40;
    }
  }
  return penalty;
}

int32_t 掩码辅助类::ApplyPenaltyRule4(const 字节矩阵类& matrix) {
  int32_t dark = 0;
  for (uint8_t v : matrix.GetByteMatrixArray()) dark += v == 1;
  const int32_t total = matrix.GetByteMatrixWidth() * matrix.GetByteMatrixHeight();
  // The share is rounded to single precision on purpose: at exactly 40 % or
  // 60 % that puts it a hair inside the band, which decides the score.
  const float share = static_cast<float>(static_cast<double>(dark) / static_cast<double>(total));
  const double d = static_cast<double>(share) * 100.0 - 50.0;
  const int32_t k = static_cast<int32_t>(std::fabs(d));
  return (k / 5) * 10;
}

}  // namespace tuvexa::qr
