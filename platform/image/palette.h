#pragma once
// Reduces a picture to at most 256 colours for indexed formats.

#include <cstdint>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa::image {

// Alpha is ignored throughout: only red, green and blue count.
class PaletteMapper {
 public:
  // Holds every colour of the picture when there are 256 or fewer (each maps
  // to itself exactly); otherwise 256 colours found by median cut over a
  // 5-bit-per-channel histogram, each pixel mapped to the nearest of them.
  explicit PaletteMapper(const Picture& picture);

  // 0x00RRGGBB values, at least one.
  const std::vector<uint32_t>& Colours() const { return colours_; }
  bool Exact() const { return exact_; }
  // Palette indices of a row of pixels.
  void MapRow(const Argb* row, int width, uint8_t* out) const;

 private:
  bool CollectExact(const Picture& picture);
  void MedianCut(const Picture& picture);

  std::vector<uint32_t> colours_;
  bool exact_ = false;
  // Exact: open-addressed table of colour + 1 (0 = free) and its index.
  std::vector<uint32_t> keys_;
  std::vector<uint8_t> values_;
  // Median cut: palette index of each 15-bit colour.
  std::vector<uint8_t> nearest_;
};

}  // namespace tuvexa::image
