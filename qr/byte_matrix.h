#pragma once
// 字节矩阵类: a grid of bytes. Cell (x, y) is column x, row y, both from 0 at
// the top-left corner. A symbol's matrix holds 0 (light), 1 (dark) and, while
// it is being built, 255 (not yet set).

#include <cstdint>
#include <vector>

namespace tuvexa::qr {

class 字节矩阵类 {
 public:
  字节矩阵类() = default;
  字节矩阵类(int32_t width, int32_t height) { InitByteMatrix(width, height); }

  // height rows of width cells, all 0. Sizes below 1 give an empty matrix.
  void InitByteMatrix(int32_t width, int32_t height) {
    width_ = width > 0 && height > 0 ? width : 0;
    height_ = width > 0 && height > 0 ? height : 0;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  }
  int32_t GetByteMatrixWidth() const { return width_; }
  int32_t GetByteMatrixHeight() const { return height_; }
  // Cells must lie inside the matrix.
  uint8_t GetByteMatrixCell(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
  void SetByteMatrixCell(int32_t x, int32_t y, int32_t value) {
    cells_[Index(x, y)] = static_cast<uint8_t>(value);
  }
  // Every cell := the low 8 bits of value.
  void ClearByteMatrix(int32_t value = 0) { cells_.assign(cells_.size(), static_cast<uint8_t>(value)); }
  // The cells row by row, width per row: what GetByteMatrixArray hands over.
  const std::vector<uint8_t>& GetByteMatrixArray() const { return cells_; }
  std::vector<uint8_t>& MutableCells() { return cells_; }

  bool operator==(const 字节矩阵类&) const = default;

 private:
  std::size_t Index(int32_t x, int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint8_t> cells_;
};

}  // namespace tuvexa::qr
