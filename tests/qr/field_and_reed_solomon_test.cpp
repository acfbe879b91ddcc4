/*
 * Tests the GF(256) field built from 285, the polynomials over it and the Reed–Solomon encoder.
 * Each part is checked against fixed values and against brute-force or randomized cross-checks. F,
 * P and C wrap the shared QR field, so a polynomial is built from, and compared as, a coefficient
 * vector with the highest power first. Failure tests hand ExpectQrError the source, method and
 * message the thrown error must carry.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "qr/gf256.h"
#include "qr/polynomial.h"
#include "qr/qr_tables.h"
#include "qr/rs_encoder.h"
#include "tests/qr/qr_test_util.h"

namespace tuvexa::qr {
namespace {

const GF256& F() { return QrGf256Field(); }
// Coefficients run from the highest power down, so {5, 0} is 5x.
多项式基类 P(std::vector<int32_t> c) { return 多项式基类(F(), std::move(c)); }
std::vector<int32_t> C(const 多项式基类& p) { return p.GetPolyCoefficients(); }

TEST(GF256, QrFieldValues) {
  EXPECT_EQ(F().GetFieldId(), "GF256:285");
  EXPECT_EQ(F().GetGfExp(0), 1);
  // 2^8 no longer fits a byte, so it is reduced by 285: 256 ^ 285 = 29.
  EXPECT_EQ(F().GetGfExp(8), 29);
  // The nonzero elements form a group of 255, so 2^255 wraps back to 2^0 = 1.
  EXPECT_EQ(F().GetGfExp(255), 1);
  EXPECT_EQ(F().GetGfLog(1), 0);
  EXPECT_EQ(F().GetGfLog(2), 1);
  EXPECT_EQ(F().GetGfLog(29), 8);
  // 2 * 128 is 2^1 * 2^7 = 2^8, which is 29 as above.
  EXPECT_EQ(F().MultiplyGf(2, 128), 29);
  EXPECT_EQ(F().MultiplyGf(0, 7), 0);
  EXPECT_EQ(F().MultiplyGf(1, 200), 200);
  // 2 * 142 = 284, and 284 ^ 285 = 1, so 142 is the inverse of 2.
  EXPECT_EQ(F().InvertGf(2), 142);
  const std::vector<int32_t> firstPowers(F().GetExpTable().begin(), F().GetExpTable().begin() + 11);
  EXPECT_EQ(firstPowers, (std::vector<int32_t>{1, 2, 4, 8, 16, 32, 64, 128, 29, 58, 116}));
}

TEST(GF256, ProductsAgreeWithCarrylessMultiplication) {
  // Shift-and-add multiplication reduced by x^8 + x^4 + x^3 + x^2 + 1.
  auto slow = [](int32_t a, int32_t b) {
    int32_t r = 0;
    // Each round doubles a in the field by shifting left, and xors with 0x11D when bit 7 was set,
    // which clears bit 8. b is consumed from its lowest bit, and the xor of the doubled a's is the
    // product.
    for (; b; b >>= 1, a = (a << 1) ^ ((a & 0x80) ? 0x11D : 0)) {
      if (b & 1) r ^= a;
    }
    return r & 0xFF;
  };
  for (int32_t a = 0; a < 256; ++a) {
    if (a != 0) {
      EXPECT_EQ(F().MultiplyGf(a, F().InvertGf(a)), 1) << a;
    }
    // All 65536 pairs are compared, and ASSERT stops at the first mismatch.
    for (int32_t b = 0; b < 256; ++b) ASSERT_EQ(F().MultiplyGf(a, b), slow(a, b)) << a << " * " << b;
  }
}

TEST(GF256, OtherFieldsAndFailures) {
  const GF256 f301(301);
  EXPECT_EQ(f301.GetFieldId(), "GF256:301");
  // With 301, 2^8 = 256 ^ 301 = 45, so the field id and the tables follow the constructor
  // argument.
  EXPECT_EQ(f301.GetGfExp(8), 45);
  EXPECT_TRUE(GF256(285).IsSameField(F()));
  EXPECT_FALSE(f301.IsSameField(F()));
  EXPECT_EQ(GF256().GetFieldId(), "");
  EXPECT_FALSE(GF256().IsSameField(F()));
  // 0 has no logarithm and no inverse, so both calls throw.
  ExpectQrError([] { F().GetGfLog(0); }, {"无", "无", "无"});
  ExpectQrError([] { F().InvertGf(0); }, {"无", "无", "无"});
}

TEST(Polynomial, NormalForm) {
  // Leading zeros are dropped and trailing ones kept: {0, 0, 5, 0} is 5x, of degree 1.
  EXPECT_EQ(C(P({0, 0, 5, 0})), (std::vector<int32_t>{5, 0}));
  EXPECT_EQ(P({0, 0, 5, 0}).GetPolyDegree(), 1);
  // An all-zero list collapses to the single coefficient 0, the zero polynomial.
  EXPECT_EQ(C(P({0, 0, 0})), (std::vector<int32_t>{0}));
  EXPECT_TRUE(P({0, 0, 0}).IsZeroPoly());
  EXPECT_EQ(C(P({7})), (std::vector<int32_t>{7}));
  EXPECT_EQ(P({5, 0}).GetPolyCoefficient(0), 0);
  EXPECT_EQ(P({5, 0}).GetPolyCoefficient(1), 5);
  // An empty coefficient list throws rather than giving a zero polynomial.
  ExpectQrError([] { P({}); }, {"无", "无", "无"});
}

TEST(Polynomial, Arithmetic) {
  // Adding and subtracting are both xor, aligned at the low end: {1, 2^1, 3^5} = {1, 3, 6}.
  EXPECT_EQ(C(P({1, 2, 3}).加或减(P({1, 5}))), (std::vector<int32_t>{1, 3, 6}));
  EXPECT_EQ(C(P({1, 2, 3}).加或减(P({1, 2, 3}))), (std::vector<int32_t>{0}));
  EXPECT_EQ(C(P({0}).加或减(P({4, 1}))), (std::vector<int32_t>{4, 1}));
  // (x + 1)^2 = x^2 + 1, since the two x terms cancel under xor.
  EXPECT_EQ(C(P({1, 1}).MultiplyPoly(P({1, 1}))), (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(C(P({1, 1}).MultiplyPoly(P({0}))), (std::vector<int32_t>{0}));
  EXPECT_EQ(C(P({1, 2}).MultiplyPolyByScalar(2)), (std::vector<int32_t>{2, 4}));
  // The polynomial is multiplied by coefficient * x^degree: (x + 2) * x^2 = x^3 + 2x^2. A zero
  // coefficient gives 0.
  EXPECT_EQ(C(P({1, 2}).叠加单项式(2, 1)), (std::vector<int32_t>{1, 2, 0, 0}));
  EXPECT_EQ(C(P({1, 2}).叠加单项式(2, 0)), (std::vector<int32_t>{0}));
  // Builds 7x^3 whatever polynomial it is called on.
  EXPECT_EQ(C(P({1}).构造单项式(3, 7)), (std::vector<int32_t>{7, 0, 0, 0}));
  EXPECT_EQ(C(P({1}).构造单项式(3, 0)), (std::vector<int32_t>{0}));
  EXPECT_EQ(P({1, 1}).EvaluatePolyAt(0), 1);
  EXPECT_EQ(P({1, 1}).EvaluatePolyAt(1), 0);
  // At 2, x + 1 is 2 ^ 1 = 3.
  EXPECT_EQ(P({1, 1}).EvaluatePolyAt(2), 3);
  EXPECT_EQ(P({1, 0, 1}).ConvertPolyToText(), "x^2 + 1");
  EXPECT_EQ(P({2, 0, 1}).ConvertPolyToText(), "ax^2 + 1");
  // Coefficient 1 is omitted, and the others are shown as powers of a: 2 is a, and 3 is a^25.
  EXPECT_EQ(P({1, 3}).ConvertPolyToText(), "x + a^25");
  EXPECT_EQ(P({0}).ConvertPolyToText(), "");
}

TEST(Polynomial, Failures) {
  const GF256 f301(301);
  const 多项式基类 other(f301, {1, 1});
  // Polynomials over different fields cannot be combined.
  ExpectQrError([&] { P({1}).加或减(other); }, {"GFP", "加或减", "GF256信息不相同"});
  ExpectQrError([&] { P({1}).MultiplyPoly(other); }, {"GFP", "MultiplyPoly", "GF256信息不相同"});
  ExpectQrError([] { P({1, 2}).叠加单项式(-1, 1); }, {"GFP", "叠加单项式", "维度小于0"});
  ExpectQrError([] { P({1}).构造单项式(-1, 1); }, {"GFP", "构造单项式", "度小于0"});
  ExpectQrError([&] { P({1, 0}).分离(other); }, {"GFPP", "分离", "GF256不同"});
  ExpectQrError([] { P({1, 0}).分离(P({0})); }, {"GFPP", "分离", "除数为0"});
}

TEST(Polynomial, DivisionCases) {
  // x^2 divided by x + 1 gives x + 1 with remainder 1, because (x + 1)^2 = x^2 + 1.
  auto [q1, r1] = P({1, 0, 0}).分离(P({1, 1}));
  EXPECT_EQ(C(q1), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(C(r1), (std::vector<int32_t>{1}));
  // A dividend of lower degree than the divisor gives quotient 0, and the dividend itself as
  // remainder.
  auto [q2, r2] = P({3, 4}).分离(P({1, 0, 1}));
  EXPECT_EQ(C(q2), (std::vector<int32_t>{0}));
  EXPECT_EQ(C(r2), (std::vector<int32_t>{3, 4}));
  auto [q3, r3] = P({0}).分离(P({5}));
  EXPECT_EQ(C(q3), (std::vector<int32_t>{0}));
  EXPECT_EQ(C(r3), (std::vector<int32_t>{0}));
}

TEST(Polynomial, DivisionReassembles) {
  // dividend = quotient * divisor + remainder, with the remainder of lower degree.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> byte(0, 255), length(1, 40);
  for (int round = 0; round < 300; ++round) {
    std::vector<int32_t> a(static_cast<std::size_t>(length(random))),
        b(static_cast<std::size_t>(length(random) % 12 + 1));
    for (int32_t& c : a) c = byte(random);
    for (int32_t& c : b) c = byte(random);
    // b[0] is the leading coefficient, so it is kept nonzero. The divisor then has degree b.size()
    // - 1 and is never zero.
    b[0] |= 1;
    const 多项式基类 dividend = P(a), divisor = P(b);
    const auto [q, r] = dividend.分离(divisor);
    EXPECT_EQ(q.MultiplyPoly(divisor).加或减(r), dividend) << round;
    EXPECT_TRUE(r.IsZeroPoly() || r.GetPolyDegree() < divisor.GetPolyDegree()) << round;
  }
}

TEST(ReedSolomon, GeneratorCache) {
  RS编码器类 rs(F());
  // The generator of degree n is the product of (x - 2^i) for i below n. Degree 2 is (x + 1)(x +
  // 2) = x^2 + 3x + 2.
  EXPECT_EQ(C(rs.BuildGenerator(0)), (std::vector<int32_t>{1}));
  EXPECT_EQ(rs.CachedGeneratorCount(), 1u);
  EXPECT_EQ(C(rs.BuildGenerator(1)), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(C(rs.BuildGenerator(2)), (std::vector<int32_t>{1, 3, 2}));
  // Building degree 10 caches every degree from 0 to 10. A later request for 7 reuses that entry
  // and adds none.
  rs.BuildGenerator(10);
  EXPECT_EQ(rs.CachedGeneratorCount(), 11u);
  EXPECT_EQ(C(rs.BuildGenerator(7)), (std::vector<int32_t>{1, 127, 122, 154, 164, 11, 68, 117}));
  EXPECT_EQ(rs.CachedGeneratorCount(), 11u);
}

TEST(ReedSolomon, CodewordsVanishAtTheGeneratorRoots) {
  // A codeword (data followed by its error-correction bytes) is a multiple of
  // the generator, so it is 0 at 2^0 .. 2^(n-1): for every block size in use.
  RS编码器类 rs(F());
  std::mt19937 random(11);
  std::uniform_int_distribution<int32_t> byte(0, 255);
  for (int32_t ec : {7, 10, 13, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30}) {
    std::vector<int32_t> block(static_cast<std::size_t>(ec) + 40);
    for (int32_t& c : block) c = byte(random);
    // The first size - ec entries are the data, and the ec error-correction bytes overwrite the
    // last ec places.
    rs.编码(block, ec);
    const 多项式基类 codeword = P(block);
    // The roots of the generator are 2^i for i below ec.
    for (int32_t i = 0; i < ec; ++i)
      EXPECT_EQ(codeword.EvaluatePolyAt(F().GetGfExp(i)), 0) << ec << " root " << i;
  }
}

TEST(ReedSolomon, LeadingAndAllZeroData) {
  RS编码器类 rs(F());
  std::vector<int32_t> zeros(26, 0);
  // All-zero data gives all-zero error-correction bytes.
  rs.编码(zeros, 10);
  EXPECT_EQ(zeros, std::vector<int32_t>(26, 0));

  std::vector<int32_t> plain = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
  // Zero data bytes in front add nothing to the polynomial, so the error-correction bytes must not
  // change.
  std::vector<int32_t> padded = {0, 0, 0};
  padded.insert(padded.end(), plain.begin(), plain.end());
  plain.resize(plain.size() + 10, 99);  // the places' old content is ignored
  padded.resize(padded.size() + 10, 0);
  rs.编码(plain, 10);
  rs.编码(padded, 10);
  // These match the 1-M codewords of "01234567" in the standard examples.
  EXPECT_EQ(std::vector<int32_t>(plain.end() - 10, plain.end()),
            (std::vector<int32_t>{165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));
  EXPECT_EQ(std::vector<int32_t>(padded.end() - 10, padded.end()),
            std::vector<int32_t>(plain.end() - 10, plain.end()));
}

TEST(ReedSolomon, Failures) {
  // Only the QR field is accepted.
  ExpectQrError([] { RS编码器类 rs(GF256(301)); }, {"RS编码器类", "RS编码器", "GF标识不相同"});
  RS编码器类 rs(F());
  std::vector<int32_t> block(10, 1);
  ExpectQrError([&] { rs.编码(block, 0); }, {"RS编码器类", "编码", "没有容错字节"});
  // When ec equals the block size, no data byte is left.
  ExpectQrError([&] { rs.编码(block, 10); }, {"RS编码器类", "编码", "未提供数据字节"});
}

}  // namespace
}  // namespace tuvexa::qr
