#include "qr/mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace tuvexa::qr {

namespace {

using Line = PackedModules::Line;

// Bit i of the result is bit i + k of a (0 past the end): the cell k further on.
Line Ahead(const Line& a, int k) {
  Line r{};
  for (std::size_t i = 0; i < a.size(); ++i) {
    r[i] = a[i] >> k;
    if (i + 1 < a.size()) r[i] |= a[i + 1] << (64 - k);
  }
  return r;
}

// Bit i of the result is bit i - k of a (0 before the start): the cell k back.
Line Behind(const Line& a, int k) {
  Line r{};
  for (std::size_t i = 0; i < a.size(); ++i) {
    r[i] = a[i] << k;
    if (i > 0) r[i] |= a[i - 1] >> (64 - k);
  }
  return r;
}

Line operator&(const Line& a, const Line& b) {
  Line r;
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] & b[i];
  return r;
}
Line operator|(const Line& a, const Line& b) {
  Line r;
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] | b[i];
  return r;
}
// Bits where a and b hold the same cell value.
Line Same(const Line& a, const Line& b) {
  Line r;
  for (std::size_t i = 0; i < a.size(); ++i) r[i] = ~(a[i] ^ b[i]);
  return r;
}
// Bits 0 .. n - 1 of a, the rest cleared.
Line First(const Line& a, int n) {
  Line r{};
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int bits = n - static_cast<int>(i) * 64;
    r[i] = bits >= 64 ? a[i] : bits > 0 ? a[i] & ((uint64_t{1} << bits) - 1) : 0;
  }
  return r;
}
int32_t Count(const Line& a) {
  int32_t n = 0;
  for (uint64_t w : a) n += std::popcount(w);
  return n;
}

// Rule 1 for one line: a run of n >= 5 scores n - 2, which is one for each of
// its n - 4 starts of five equal cells plus two for the run.
int32_t RunPenalty(const Line& dark, int n) {
  const Line equalNext = First(Same(dark, Ahead(dark, 1)), n - 1);
  const Line five = equalNext & Ahead(equalNext, 1) & Ahead(equalNext, 2) & Ahead(equalNext, 3);
  const Line runStart = five & First(Same(Behind(five, 1), Line{}), n);
  return Count(five) + 2 * Count(runStart);
}

// Rule 3 for one line: starts of 1 0 1 1 1 0 1 with four light cells inside
// the line after it or before it, each start once.
int32_t FinderLikeStarts(const Line& dark, int n) {
  const Line light = First(Same(dark, Line{}), n);
  const Line pattern = dark & Ahead(light, 1) & Ahead(dark, 2) & Ahead(dark, 3) & Ahead(dark, 4) &
                       Ahead(light, 5) & Ahead(dark, 6);
  const Line after = Ahead(light, 7) & Ahead(light, 8) & Ahead(light, 9) & Ahead(light, 10);
  const Line before = Behind(light, 1) & Behind(light, 2) & Behind(light, 3) & Behind(light, 4);
  return Count(pattern & (after | before));
}

}  // namespace

// Cells 0 .. n - 1, step apart, as the bits of a line.
static Line PackCells(const uint8_t* cell, int32_t n, std::ptrdiff_t step) {
  Line bits{};
  for (int32_t w = 0; w * 64 < n; ++w) {
    uint64_t word = 0;
    const int32_t count = std::min(64, n - w * 64);
    for (int32_t b = 0; b < count; ++b, cell += step) word |= uint64_t{*cell == 1} << b;
    bits[static_cast<std::size_t>(w)] = word;
  }
  return bits;
}

PackedModules::PackedModules(const 字节矩阵类& matrix)
    : width_(matrix.GetByteMatrixWidth()), height_(matrix.GetByteMatrixHeight()) {
  const uint8_t* cells = matrix.GetByteMatrixArray().data();
  rows_.reserve(static_cast<std::size_t>(height_));
  columns_.reserve(static_cast<std::size_t>(width_));
  for (int32_t y = 0; y < height_; ++y)
    rows_.push_back(PackCells(cells + static_cast<std::ptrdiff_t>(y) * width_, width_, 1));
  for (int32_t x = 0; x < width_; ++x) columns_.push_back(PackCells(cells + x, height_, width_));
}

int32_t 掩码辅助类::ApplyPenaltyRule1Line(const PackedModules& modules, bool horizontal) {
  const auto& lines = horizontal ? modules.rows() : modules.columns();
  const int n = horizontal ? modules.width() : modules.height();
  int32_t penalty = 0;
  for (const Line& line : lines) penalty += RunPenalty(line, n);
  return penalty;
}

int32_t 掩码辅助类::ApplyPenaltyRule1(const PackedModules& modules) {
  return ApplyPenaltyRule1Line(modules, true) + ApplyPenaltyRule1Line(modules, false);
}

int32_t 掩码辅助类::ApplyPenaltyRule2(const PackedModules& modules) {
  const auto& rows = modules.rows();
  int32_t blocks = 0;
  for (std::size_t y = 0; y + 1 < rows.size(); ++y) {
    const Line& row = rows[y];
    const Line& next = rows[y + 1];
    blocks += Count(
        First(Same(row, Ahead(row, 1)) & Same(row, next) & Same(next, Ahead(next, 1)), modules.width() - 1));
  }
  return 3 * blocks;
}

int32_t 掩码辅助类::ApplyPenaltyRule3(const PackedModules& modules) {
  int32_t starts = 0;
  for (const Line& row : modules.rows()) starts += FinderLikeStarts(row, modules.width());
  for (const Line& column : modules.columns()) starts += FinderLikeStarts(column, modules.height());
  return 40 * starts;
}

int32_t 掩码辅助类::ApplyPenaltyRule4(const PackedModules& modules) {
  int32_t dark = 0;
  for (const Line& row : modules.rows()) dark += Count(row);
  const int32_t total = modules.width() * modules.height();
  // The share is rounded to single precision on purpose: at exactly 40 % or
  // 60 % that puts it a hair inside the band, which decides the score.
  const float share = static_cast<float>(static_cast<double>(dark) / static_cast<double>(total));
  const double d = static_cast<double>(share) * 100.0 - 50.0;
  const int32_t k = static_cast<int32_t>(std::fabs(d));
  return (k / 5) * 10;
}

}  // namespace tuvexa::qr
