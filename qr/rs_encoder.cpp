/*
 * Computes a block's error-correction codewords as the remainder of the shifted data polynomial
 * divided by a generator. Generator grows its cache one degree at a time from the polynomial 1
 * that the constructor seeds, and 编码 writes the remainder into the block's tail.
 */
#include "qr/rs_encoder.h"

#include <algorithm>

namespace tuvexa::qr {

namespace {
constexpr const char* kClassName = "RS编码器类";
}  // namespace

RS编码器类::RS编码器类(const GF256& field) : field_(&field) {
  if (!field.IsSameField(QrGf256Field())) RaiseQrError(kClassName, "RS编码器", "GF标识不相同");
  generators_.emplace_back(field, std::vector<int32_t>{1});
}

const 多项式基类& RS编码器类::Generator(int32_t degree) {
  for (int32_t d = static_cast<int32_t>(generators_.size()); d <= degree; ++d) {
    // Degree d multiplies degree d - 1 by (x + 2^(d-1)), since addition and subtraction are equal
    // in this field; for example, degree 2 is (x + 1)(x + 2).
    const 多项式基类 factor(*field_, {1, field_->GetGfExp(d - 1)});
    generators_.push_back(generators_.back().MultiplyPoly(factor));
  }
  return generators_[static_cast<std::size_t>(degree)];
}

多项式基类 RS编码器类::BuildGenerator(int32_t degree) { return Generator(degree); }

void RS编码器类::编码(std::vector<int32_t>& block, int32_t ecCount) {
  if (ecCount <= 0) RaiseQrError(kClassName, "编码", "没有容错字节");
  const int32_t dataCount = static_cast<int32_t>(block.size()) - ecCount;
  if (dataCount <= 0) RaiseQrError(kClassName, "编码", "未提供数据字节");
  const 多项式基类& generator = Generator(ecCount);
  const 多项式基类 info(*field_, std::vector<int32_t>(block.begin(), block.begin() + dataCount));
  const 多项式基类 remainder = info.叠加单项式(ecCount, 1).分离(generator).remainder;
  // The remainder has at most ecCount coefficients; leading zero codewords stay.
  const std::vector<int32_t>& r = remainder.GetPolyCoefficients();
  const auto ecStart = block.begin() + dataCount;
  // Example: a 26-codeword block with ecCount 7 has 19 data codewords. A remainder of 6
  // coefficients leaves block[19] at 0 and fills places 20 to 25.
  const auto rStart = block.end() - static_cast<std::ptrdiff_t>(r.size());
  std::fill(ecStart, rStart, 0);
  std::copy(r.begin(), r.end(), rStart);
}

}  // namespace tuvexa::qr
