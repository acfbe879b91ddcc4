#pragma once
// RS编码器类: the Reed-Solomon error-correction codewords of one block as
// ISO/IEC 18004 defines them: (data polynomial * x^n) mod g_n(x), where
// g_n(x) = (x - 2^0)(x - 2^1)...(x - 2^(n-1)) over the QR field. Generators
// are kept by degree once built, so one encoder serves many blocks.

#include <cstdint>
#include <vector>

#include "qr/polynomial.h"

namespace tuvexa::qr {

class RS编码器类 {
 public:
  // Only the QR field is accepted; any other fails ("RS编码器", "GF标识不相同").
  explicit RS编码器类(const GF256& field);

  // The generator polynomial of the given degree (>= 0).
  多项式基类 BuildGenerator(int32_t degree);
  // block holds the data codewords followed by ecCount places; those places
  // receive the error-correction codewords, highest degree first. ecCount 0 (or
  // below) or
  // a block of no more than ecCount elements fails.
  void 编码(std::vector<int32_t>& block, int32_t ecCount);

  std::size_t CachedGeneratorCount() const { return generators_.size(); }

 private:
  const 多项式基类& Generator(int32_t degree);

  const GF256* field_;
  std::vector<多项式基类> generators_;  // element d: the generator of degree d
};

}  // namespace tuvexa::qr
