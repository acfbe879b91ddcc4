// The worked examples of ISO/IEC 18004 and the values of its annexes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr/encoder.h"
#include "qr/matrix_builder.h"
#include "qr/qr_picture.h"
#include "qr/rs_encoder.h"
#include "tests/qr/qr_test_util.h"

namespace tuvexa::qr {
namespace {

// Mode indicator, character count and data bits, as 编码 puts them in front
// of the terminator.
std::string HeaderAndData(std::string_view content, int32_t version) {
  const 模式类 mode = 编码类::ChooseMode(content);
  位向量类 bits;
  编码类::AppendModeInfo(mode, bits);
  编码类::追加长度信息(static_cast<int32_t>(content.size()), version, mode, bits);
  编码类::AppendBytes(content, mode, bits);
  return BitString(bits);
}

TEST(StandardExamples, NumericZeroToSeven) {
  EXPECT_EQ(HeaderAndData("01234567", 1),
            "0001"
            "0000001000"
            "0000001100"
            "0101011001"
            "1000011");
}

TEST(StandardExamples, AlphanumericAC42) {
  EXPECT_EQ(HeaderAndData("AC-42", 1),
            "0010"
            "000000101"
            "00111001110"
            "11100111001"
            "000010");
}

TEST(StandardExamples, Version1MCodewordsOf01234567) {
  二维码类 symbol;
  位向量类 data;
  编码类::PlanSymbol("01234567", EcLevelSet[1], symbol, data);
  ASSERT_EQ(symbol.GetQrVersion(), 1);
  位向量类 bits;
  编码类::AppendModeInfo(symbol.GetMode(), bits);
  编码类::追加长度信息(8, 1, symbol.GetMode(), bits);
  bits.AppendBitVector(data);
  编码类::结束数据位(symbol.GetNumDataBytes(), bits);
  EXPECT_EQ(bits.GetBitVectorRecord(),
            (std::vector<uint8_t>{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11,
                                  0xEC, 0x11, 0xEC, 0x11}));
  编码类 encoder;
  const 位向量类 final = encoder.交错容错字节(bits, symbol.GetNumTotalBytes(), symbol.GetNumDataBytes(),
                                              symbol.GetNumRsBlocks());
  const std::vector<uint8_t>& codewords = final.GetBitVectorRecord();
  ASSERT_EQ(codewords.size(), 26u);
  EXPECT_EQ(std::vector<uint8_t>(codewords.begin() + 16, codewords.end()),
            (std::vector<uint8_t>{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
}

TEST(StandardExamples, GeneratorPolynomials) {
  RS编码器类 rs(QrGf256Field());
  // Annex A, as powers of alpha: 0 87 229 146 149 238 102 21 and 0 251 67 46 61 118 70 64 94 32 45.
  EXPECT_EQ(rs.BuildGenerator(7).GetPolyCoefficients(),
            (std::vector<int32_t>{1, 127, 122, 154, 164, 11, 68, 117}));
  EXPECT_EQ(rs.BuildGenerator(10).GetPolyCoefficients(),
            (std::vector<int32_t>{1, 216, 194, 159, 111, 199, 94, 95, 113, 157, 193}));
}

TEST(StandardExamples, FormatInformation) {
  // Annex C: every level and mask; M with mask 101 is 100000011001110.
  constexpr uint32_t kWords[4][8] = {
      {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976},  // L
      {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0},  // M
      {0x355F, 0x3068, 0x3F31, 0x3A06, 0x24B4, 0x2183, 0x2EDA, 0x2BED},  // Q
      {0x1689, 0x13BE, 0x1CE7, 0x19D0, 0x0762, 0x0255, 0x0D0C, 0x083B},  // H
  };
  ASSERT_EQ(kWords[1][5], 0b100000011001110u);
  const 矩阵应用类 builder;
  for (int level = 0; level < 4; ++level) {
    for (int mask = 0; mask < 8; ++mask) {
      位向量类 bits;
      builder.标记类型信息位(EcLevelSet[level], mask, bits);
      位向量类 expected;
      expected.AppendBits(kWords[level][mask], 15);
      EXPECT_EQ(BitString(bits), BitString(expected)) << EcLevelSet[level].name << " mask " << mask;
    }
  }
}

TEST(StandardExamples, VersionInformation) {
  // Annex D, Table D.1: versions 7 to 40.
  constexpr uint32_t kWords[34] = {
      0x07C94, 0x085BC, 0x09A99, 0x0A4D3, 0x0BBF6, 0x0C762, 0x0D847, 0x0E60D, 0x0F928,
      0x10B78, 0x1145D, 0x12A17, 0x13532, 0x149A6, 0x15683, 0x168C9, 0x177EC, 0x18EC4,
      0x191E1, 0x1AFAB, 0x1B08E, 0x1CC1A, 0x1D33F, 0x1ED75, 0x1F250, 0x209D5, 0x216F0,
      0x228BA, 0x2379F, 0x24B0B, 0x2542E, 0x26A64, 0x27541, 0x28C69,
  };
  const 矩阵应用类 builder;
  for (int version = 7; version <= 40; ++version) {
    位向量类 bits;
    builder.标记版本信息位(version, bits);
    位向量类 expected;
    expected.AppendBits(kWords[version - 7], 18);
    EXPECT_EQ(BitString(bits), BitString(expected)) << "version " << version;
  }
}

// Cells whose place ISO/IEC 18004 fixes, checked in "AC-42" at 1-M with
// mask 010 (no data module in the corner is inverted): the dark module at
// row 4V + 9, column 8; format bit 14 (the first) at row 8, column 0 and bit
// 0 at row 0, column 8; the first codeword 0x20 placed from the lower-right
// corner upwards, two modules a row, the right one first.
::testing::AssertionResult HasStandardOrientation(const 字节矩阵类& m) {
  constexpr int s = 21;
  constexpr uint32_t kFormatM2 = 0x5E7C;
  struct Cell {
    int x, y, value;
    const char* what;
  };
  const Cell cells[] = {
      {8, 13, 1, "dark module"},
      {0, 8, (kFormatM2 >> 14) & 1, "format bit 14"},
      {8, 0, kFormatM2 & 1, "format bit 0"},
      {8, s - 1, (kFormatM2 >> 14) & 1, "format bit 14, second copy"},
      {s - 1, 8, kFormatM2 & 1, "format bit 0, second copy"},
      {s - 1, s - 1, 0, "codeword 1 bit 7"},
      {s - 2, s - 1, 0, "codeword 1 bit 6"},
      {s - 1, s - 2, 1, "codeword 1 bit 5"},
      {s - 2, s - 2, 0, "codeword 1 bit 4"},
  };
  for (const Cell& c : cells) {
    if (m.GetByteMatrixCell(c.x, c.y) != c.value) {
      return ::testing::AssertionFailure() << c.what << " at column " << c.x << ", row " << c.y;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(StandardExamples, OrientationOfTheSymbol) {
  const auto symbol = EncodeQrSymbol("AC-42", "M", 2);
  ASSERT_TRUE(symbol.ok());
  ASSERT_EQ(symbol.value().GetQrVersion(), 1);
  const 字节矩阵类& m = symbol.value().GetMatrix();
  EXPECT_TRUE(HasStandardOrientation(m));
  // zbar reads mirrored symbols too, so the round trips cannot tell; this does.
  字节矩阵类 transposed(21, 21);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) transposed.SetByteMatrixCell(y, x, m.GetByteMatrixCell(x, y));
  }
  EXPECT_FALSE(HasStandardOrientation(transposed));
}

}  // namespace
}  // namespace tuvexa::qr
