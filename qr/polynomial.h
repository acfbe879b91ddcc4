#pragma once
// 多项式基类: a polynomial over a GF256 field, coefficients highest degree
// first. Normal form: never empty, and the first coefficient is non-zero
// except in the zero polynomial, which is exactly [0].
//
// The operations (sum, products, monomials, long division) are methods whose
// left operand is the object itself; they never change their operands. Their
// failures report "GFP" (and "GFPP" for the division) as their source.

#include <cstdint>
#include <string>
#include <vector>

#include "qr/gf256.h"

namespace tuvexa::qr {

class 多项式基类 {
 public:
  struct 商和余数;

  多项式基类() = default;
  // The field is referred to, not copied: it must outlive the polynomial.
  多项式基类(const GF256& field, std::vector<int32_t> coefficients) {
    InitPoly(field, std::move(coefficients));
  }

  // Sets field and coefficients, dropping leading zeros (all zeros give [0]).
  // An empty list fails with "无" in all three places.
  void InitPoly(const GF256& field, std::vector<int32_t> coefficients);

  const GF256& GetPolyField() const { return *field_; }
  const std::vector<int32_t>& GetPolyCoefficients() const { return coefficients_; }
  int32_t GetPolyDegree() const { return static_cast<int32_t>(coefficients_.size()) - 1; }
  bool IsZeroPoly() const { return coefficients_.empty() || coefficients_.front() == 0; }
  // The coefficient of x^degree, degree in 0..GetPolyDegree().
  int32_t GetPolyCoefficient(int32_t degree) const {
    return coefficients_[coefficients_.size() - 1 - static_cast<std::size_t>(degree)];
  }
  int32_t EvaluatePolyAt(int32_t a) const;
  // For example "x^2 + a^25x + 1" (a^p stands for 2^p); the zero polynomial gives "".
  std::string ConvertPolyToText() const;

  // this + other, which is also this - other.
  多项式基类 加或减(const 多项式基类& other) const;
  多项式基类 MultiplyPoly(const 多项式基类& other) const;
  多项式基类 MultiplyPolyByScalar(int32_t scalar) const;
  // this times coefficient * x^degree; a negative degree fails.
  多项式基类 叠加单项式(int32_t degree, int32_t coefficient) const;
  // coefficient * x^degree over this polynomial's field; a negative degree fails.
  多项式基类 构造单项式(int32_t degree, int32_t coefficient) const;
  // Long division of this by divisor; a zero divisor or another field fails.
  商和余数 分离(const 多项式基类& divisor) const;

  bool operator==(const 多项式基类& other) const {
    return field_->IsSameField(*other.field_) && coefficients_ == other.coefficients_;
  }

 private:
  多项式基类 Zero() const { return 多项式基类(*field_, {0}); }
  void RequireSameField(const 多项式基类& other, const char* method) const;

  static constexpr GF256 kNoField{};
  const GF256* field_ = &kNoField;
  std::vector<int32_t> coefficients_;
};

struct 多项式基类::商和余数 {
  多项式基类 quotient;
  多项式基类 remainder;
};

}  // namespace tuvexa::qr
