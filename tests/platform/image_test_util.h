#pragma once
// Comparisons of decoded pictures shared by the picture tests.

#include <cstdlib>

#include "platform/image/picture.h"

namespace tuvexa::test {

// Mean absolute difference per colour channel of two pictures of one size.
inline double MeanDifference(const Picture& a, const Picture& b) {
  double total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      total += std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                        static_cast<int>((b.pixels[i] >> shift) & 0xFF));
    }
  }
  return total / (3.0 * a.pixels.size());
}

}  // namespace tuvexa::test
