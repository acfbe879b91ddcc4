/*
 * Checks the QR bit vector and byte matrix: bits packed most significant first into bytes, appends
 * that cross a byte boundary or carry out-of-range counts, XOR of equal lengths, and the error
 * triples of class, method and message raised on bad input.
 */
#include "qr/bit_vector.h"

#include <gtest/gtest.h>

#include "qr/byte_matrix.h"
#include "tests/qr/qr_test_util.h"

namespace tuvexa::qr {
namespace {

TEST(BitVector, AppendBitsPacksMostSignificantFirst) {
  位向量类 v;
  // The low 15 bits of 0x5412 are 101010000010010. The first eight make 0xA8, and the last seven
  // padded with a zero make 0x24.
  v.AppendBits(0x5412, 15);
  EXPECT_EQ(v.GetSizeInBits(), 15);
  EXPECT_EQ(v.GetBitVectorRecord(), (std::vector<uint8_t>{0xA8, 0x24}));
  EXPECT_EQ(v.取位值(0), 1);
  EXPECT_EQ(v.取位值(14), 0);

  位向量类 all;
  all.AppendBits(0xFFFFFFFFu, 32);
  EXPECT_EQ(all.GetBitVectorRecord(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(BitVector, AppendBitsAcrossAByteBoundaryAndOutOfRangeCounts) {
  位向量类 v;
  v.AppendBits(0b1010101, 7);
  v.AppendBits(5, 3);  // bits 7, 8 and 9
  EXPECT_EQ(BitString(v), "1010101101");
  // Counts of 0, 33 and -1 append nothing.
  for (int32_t n : {0, 33, -1}) v.AppendBits(0xFFFFFFFFu, n);
  EXPECT_EQ(BitString(v), "1010101101");
  EXPECT_EQ(v.GetSizeInBytes(), 2);
}

TEST(BitVector, AppendBitVectorOnAndOffAByteBoundary) {
  位向量类 tail;
  tail.AppendBits(0b10110, 5);
  // Heads of 0, 3, 8 and 13 bits put the tail at the start, inside a byte, on a byte boundary and
  // past one.
  for (int32_t head : {0, 3, 8, 13}) {
    位向量类 v;
    for (int32_t i = 0; i < head; ++i) v.追加位(i % 2);
    std::string expected = BitString(v) + "10110";
    v.AppendBitVector(tail);
    EXPECT_EQ(BitString(v), expected) << head;
    // The bits past the end stay 0, so a further append lands right.
    v.AppendBits(1, 1);
    EXPECT_EQ(BitString(v), expected + "1") << head;
  }
}

TEST(BitVector, XorNeedsEqualSizes) {
  位向量类 a, b, c;
  a.AppendBits(0x5412, 15);
  b.AppendBits(0x7FFF, 15);
  c.AppendBits(0, 14);
  a.异或(b);
  位向量类 expected;
  expected.AppendBits(0x5412 ^ 0x7FFF, 15);
  EXPECT_EQ(BitString(a), BitString(expected));
  ExpectQrError([&] { a.异或(c); }, {"位向量类", "异或", "两个位向量长度不同，不能做异或运算。"});
}

TEST(BitVector, BadIndexAndBadBitFail) {
  位向量类 v;
  v.AppendBits(5, 3);
  // Index 3 is one past the last of three bits.
  ExpectQrError([&] { v.取位值(3); }, {"位向量类", "取位值", "索引超限"});
  ExpectQrError([&] { v.取位值(-1); }, {"位向量类", "取位值", "索引超限"});
  ExpectQrError([&] { v.追加位(2); }, {"位向量类", "追加位", "位数据只能是0或1"});
}

TEST(ByteMatrix, CellsAreColumnThenRow) {
  字节矩阵类 m(3, 2);
  // Cell (2, 1) of a 3-wide matrix lands at 1 * 3 + 2 = 5 in the flat array.
  m.SetByteMatrixCell(2, 1, 7);
  EXPECT_EQ(m.GetByteMatrixArray(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 7}));
  m.ClearByteMatrix(511);  // the low 8 bits
  EXPECT_EQ(m.GetByteMatrixCell(0, 0), 255);
}

}  // namespace
}  // namespace tuvexa::qr
