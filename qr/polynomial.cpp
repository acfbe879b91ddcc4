/*
 * Implements the polynomial operations over GF256 with coefficients highest degree first. Every
 * result goes through the constructor, so InitPoly strips leading zeros and keeps the normal form.
 * Addition XORs coefficients aligned at the constant term, and products use the field's
 * MultiplyGf. Operations on two polynomials first check that both fields have the same primitive.
 */
#include "qr/polynomial.h"

#include <algorithm>
#include <utility>

namespace tuvexa::qr {

// [0, 0, 3, 1] becomes [3, 1] and [0, 0] becomes [0]; a single coefficient is kept even when zero.
void 多项式基类::InitPoly(const GF256& field, std::vector<int32_t> coefficients) {
  if (coefficients.empty()) RaiseQrError();
  field_ = &field;
  if (coefficients.size() > 1 && coefficients.front() == 0) {
    const auto first =
        std::find_if(coefficients.begin(), coefficients.end(), [](int32_t c) { return c != 0; });
    if (first == coefficients.end()) {
      coefficients.assign(1, 0);
    } else {
      coefficients.erase(coefficients.begin(), first);
    }
  }
  coefficients_ = std::move(coefficients);
}

void 多项式基类::RequireSameField(const 多项式基类& other, const char* method) const {
  if (!field_->IsSameField(*other.field_)) RaiseQrError("GFP", method, "GF256信息不相同");
}

// At a = 1 every power is 1, so the sum is the XOR of all coefficients; otherwise Horner's rule
// from the highest term: [1, 0, 1] at 2 gives r = 1, then 2, then 2 * 2 XOR 1 = 5.
int32_t 多项式基类::EvaluatePolyAt(int32_t a) const {
  if (a == 0) return GetPolyCoefficient(0);
  int32_t r = 0;
  if (a == 1) {
    for (int32_t c : coefficients_) r = GF256::AddOrSubtractGf(r, c);
    return r;
  }
  r = coefficients_.front();
  for (std::size_t i = 1; i < coefficients_.size(); ++i) {
    r = GF256::AddOrSubtractGf(field_->MultiplyGf(a, r), coefficients_[i]);
  }
  return r;
}

// A coefficient is written as a power of 2 from its field logarithm and left out when it is 1,
// except in the constant term: [1, 2, 1] gives "x^2 + ax + 1".
std::string 多项式基类::ConvertPolyToText() const {
  std::string text;
  for (int32_t degree = GetPolyDegree(); degree >= 0; --degree) {
    int32_t c = GetPolyCoefficient(degree);
    if (c == 0) continue;
    if (c < 0) {
      text += " - ";
      c = -c;
    } else if (!text.empty()) {
      text += " + ";
    }
    if (degree == 0 || c != 1) {
      const int32_t p = field_->GetGfLog(c);
      text += p == 0 ? "1" : p == 1 ? "a" : "a^" + std::to_string(p);
    }
    if (degree == 1) {
      text += "x";
    } else if (degree > 1) {
      text += "x^" + std::to_string(degree);
    }
  }
  return text;
}

// The shorter list is aligned at the low end: [1, 2, 3] + [5, 6] gives [1, 7, 5]; [1, 2] + [1, 3]
// cancels the lead and gives [1].
多项式基类 多项式基类::加或减(const 多项式基类& other) const {
  RequireSameField(other, "加或减");
  if (IsZeroPoly()) return other;
  if (other.IsZeroPoly()) return *this;
  const std::vector<int32_t>* shorter = &coefficients_;
  const std::vector<int32_t>* longer = &other.coefficients_;
  if (shorter->size() > longer->size()) std::swap(shorter, longer);
  std::vector<int32_t> sum = *longer;
  const std::size_t d = longer->size() - shorter->size();
  for (std::size_t i = 0; i < shorter->size(); ++i) sum[d + i] ^= (*shorter)[i];
  return 多项式基类(*field_, std::move(sum));
}

// Convolution with XOR as addition: [1, 1] * [1, 1] gives [1, 0, 1], so (x + 1)^2 = x^2 + 1.
多项式基类 多项式基类::MultiplyPoly(const 多项式基类& other) const {
  RequireSameField(other, "MultiplyPoly");
  if (IsZeroPoly() || other.IsZeroPoly()) return Zero();
  const std::vector<int32_t>& a = coefficients_;
  const std::vector<int32_t>& b = other.coefficients_;
  std::vector<int32_t> product(a.size() + b.size() - 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) product[i + j] ^= field_->MultiplyGf(a[i], b[j]);
  }
  return 多项式基类(*field_, std::move(product));
}

多项式基类 多项式基类::MultiplyPolyByScalar(int32_t scalar) const {
  if (scalar == 0) return Zero();
  if (scalar == 1) return *this;
  std::vector<int32_t> product(coefficients_.size());
  for (std::size_t i = 0; i < product.size(); ++i) product[i] = field_->MultiplyGf(coefficients_[i], scalar);
  return 多项式基类(*field_, std::move(product));
}

// Each coefficient is scaled and degree zeros follow at the low end: [a, b] with degree 2 gives
// [a*c, b*c, 0, 0].
多项式基类 多项式基类::叠加单项式(int32_t degree, int32_t coefficient) const {
  if (degree < 0) RaiseQrError("GFP", "叠加单项式", "维度小于0");
  if (coefficient == 0) return Zero();
  std::vector<int32_t> product(coefficients_.size() + static_cast<std::size_t>(degree), 0);
  for (std::size_t i = 0; i < coefficients_.size(); ++i) {
    product[i] = field_->MultiplyGf(coefficients_[i], coefficient);
  }
  return 多项式基类(*field_, std::move(product));
}

多项式基类 多项式基类::构造单项式(int32_t degree, int32_t coefficient) const {
  if (degree < 0) RaiseQrError("GFP", "构造单项式", "度小于0");
  if (coefficient == 0) return Zero();
  std::vector<int32_t> monomial(static_cast<std::size_t>(degree) + 1, 0);
  monomial[0] = coefficient;
  return 多项式基类(*field_, std::move(monomial));
}

多项式基类::商和余数 多项式基类::分离(const 多项式基类& divisor) const {
  if (!field_->IsSameField(*divisor.field_)) RaiseQrError("GFPP", "分离", "GF256不同");
  if (divisor.IsZeroPoly()) RaiseQrError("GFPP", "分离", "除数为0");
  const std::size_t divisorLength = divisor.coefficients_.size();
  // A dividend of lower degree, or zero, is its own remainder.
  if (coefficients_.size() < divisorLength || IsZeroPoly()) return {Zero(), *this};

  // Synthetic division in place: each step cancels the leading term of what is
  // left, so the remainder ends in the last divisorLength - 1 places.
  const int32_t inverse = field_->InvertGf(divisor.coefficients_.front());
  std::vector<int32_t> rest = coefficients_;
  std::vector<int32_t> quotient(rest.size() - divisorLength + 1, 0);
  // (x + 1)^2 by x + 1: quotient length 2; step 0 leaves [0, 1, 1], step 1 [0, 0, 0], so the
  // quotient is [1, 1] and the remainder [0].
  for (std::size_t i = 0; i < quotient.size(); ++i) {
    if (rest[i] == 0) continue;
    const int32_t scale = field_->MultiplyGf(rest[i], inverse);
    quotient[i] = scale;
    for (std::size_t j = 0; j < divisorLength; ++j) {
      rest[i + j] ^= field_->MultiplyGf(divisor.coefficients_[j], scale);
    }
  }
  // The first quotient.size() places of rest are zero, and the constructor strips them.
  return {多项式基类(*field_, std::move(quotient)), 多项式基类(*field_, std::move(rest))};
}

}  // namespace tuvexa::qr
