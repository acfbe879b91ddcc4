#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qr/encoder.h"
#include "qr/mask.h"
#include "qr/matrix_builder.h"
#include "qr/qr_picture.h"
#include "tests/qr/qr_test_util.h"

namespace tuvexa::qr {
namespace {

using M = 掩码辅助类;

TEST(DataMask, ConditionsOfTheStandard) {
  // ISO/IEC 18004, Table 10, with i the row and j the column.
  auto standard = [](int mask, int i, int j) {
    switch (mask) {
      case 0:
        return (i + j) % 2 == 0;
      case 1:
        return i % 2 == 0;
      case 2:
        return j % 3 == 0;
      case 3:
        return (i + j) % 3 == 0;
      case 4:
        return (i / 2 + j / 3) % 2 == 0;
      case 5:
        return (i * j) % 2 + (i * j) % 3 == 0;
      case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
      default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
  };
  for (int mask = 0; mask < 8; ++mask) {
    for (int row = 0; row < 177; ++row) {
      for (int column = 0; column < 177; ++column) {
        ASSERT_EQ(M::取数据掩码位(mask, column, row), standard(mask, row, column))
            << "mask " << mask << " column " << column << " row " << row;
      }
    }
  }
  ExpectQrError([] { M::取数据掩码位(8, 0, 0); }, {"掩码辅助类", "取数据掩码位", "掩图无效。"});
  ExpectQrError([] { M::取数据掩码位(-1, 0, 0); }, {"掩码辅助类", "取数据掩码位", "掩图无效。"});
}

// A side x side matrix, light but for the given dark cells (column, row).
字节矩阵类 Light(int side, std::initializer_list<std::pair<int, int>> dark = {}) {
  字节矩阵类 m(side, side);
  for (const auto& [x, y] : dark) m.SetByteMatrixCell(x, y, 1);
  return m;
}

TEST(Penalty, AllLightSymbol) {
  const 字节矩阵类 m = Light(21);
  EXPECT_EQ(M::ApplyPenaltyRule1(m), 21 * 19 * 2);
  EXPECT_EQ(M::ApplyPenaltyRule2(m), 20 * 20 * 3);
  EXPECT_EQ(M::ApplyPenaltyRule3(m), 0);
  EXPECT_EQ(M::ApplyPenaltyRule4(m), 100);
  EXPECT_EQ(编码类::CalculateMaskPenalty(m), 798 + 1200 + 0 + 100);
}

TEST(Penalty, RunsAndBlocks) {
  // A checkerboard has no run and no block; a dark run of n in one row scores
  // 3 + (n - 5) there, and a dark 3 x 4 block 3 * 2 * 3 more in rule 2.
  字节矩阵类 board(21, 21);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) board.SetByteMatrixCell(x, y, (x + y) % 2);
  }
  EXPECT_EQ(M::ApplyPenaltyRule1(board), 0);
  EXPECT_EQ(M::ApplyPenaltyRule2(board), 0);
  for (int n : {5, 6, 9}) {
    字节矩阵类 m = board;
    for (int x = 0; x < n; ++x) m.SetByteMatrixCell(5 + x, 4, 1);
    m.SetByteMatrixCell(4, 4, 0);
    m.SetByteMatrixCell(5 + n, 4, 0);
    EXPECT_EQ(M::ApplyPenaltyRule1Line(m, true), 3 + (n - 5)) << n;
  }
  字节矩阵类 block = board;
  for (int y = 10; y < 14; ++y) {
    for (int x = 10; x < 13; ++x) block.SetByteMatrixCell(x, y, 1);
  }
  EXPECT_EQ(M::ApplyPenaltyRule2(block), 3 * (3 - 1) * (4 - 1));
}

TEST(Penalty, FinderLikePatternsNeedFourLightModulesInside) {
  const 字节矩阵类 left = Light(21, {{0, 5}, {2, 5}, {3, 5}, {4, 5}, {6, 5}});
  EXPECT_EQ(M::ApplyPenaltyRule3(left), 40);
  // At the right edge with three light modules before it and a dark one before
  // those: the area outside the symbol is not light.
  const 字节矩阵类 edge = Light(21, {{10, 5}, {14, 5}, {16, 5}, {17, 5}, {18, 5}, {20, 5}});
  EXPECT_EQ(M::ApplyPenaltyRule3(edge), 0);
  // Down a column, light on both sides: once for the column.
  const 字节矩阵类 column = Light(21, {{3, 7}, {3, 9}, {3, 10}, {3, 11}, {3, 13}});
  EXPECT_EQ(M::ApplyPenaltyRule3(column), 40);
}

TEST(Penalty, DarkShare) {
  auto withDark = [](int side, int dark) {
    字节矩阵类 m(side, side);
    for (int i = 0; i < dark; ++i) m.SetByteMatrixCell(i % side, i / side, 1);
    return M::ApplyPenaltyRule4(m);
  };
  EXPECT_EQ(withDark(21, 220), 0);
  EXPECT_EQ(withDark(21, 199), 0);   // 45.1 %
  EXPECT_EQ(withDark(21, 198), 10);  // 44.9 %
  // Exactly 40 %: the single-precision share lies a hair above, so 9 % counts.
  EXPECT_EQ(withDark(25, 250), 10);
  EXPECT_EQ(withDark(25, 0), 100);
}

// The rules word for word, one cell at a time, to check the bit-parallel ones.
struct PlainPenalties {
  const 字节矩阵类& m;
  int n() const { return m.GetByteMatrixWidth(); }
  int at(int x, int y, bool horizontal) const {
    return horizontal ? m.GetByteMatrixCell(x, y) : m.GetByteMatrixCell(y, x);
  }

  int Rule1(bool horizontal) const {
    int penalty = 0;
    for (int line = 0; line < n(); ++line) {
      int run = 0, previous = -1;
      for (int i = 0; i < n(); ++i) {
        const int b = at(i, line, horizontal);
        if (b == previous) {
          ++run;
          if (run == 5) penalty += 3;
          if (run > 5) penalty += 1;
        } else {
          run = 1;
          previous = b;
        }
      }
    }
    return penalty;
  }
  int Rule2() const {
    int penalty = 0;
    for (int y = 0; y + 1 < n(); ++y) {
      for (int x = 0; x + 1 < n(); ++x) {
        const int v = m.GetByteMatrixCell(x, y);
        if (v == m.GetByteMatrixCell(x + 1, y) && v == m.GetByteMatrixCell(x, y + 1) &&
            v == m.GetByteMatrixCell(x + 1, y + 1))
          penalty += 3;
      }
    }
    return penalty;
  }
  bool FinderLike(int x, int y, bool horizontal) const {
    static const int kPattern[7] = {1, 0, 1, 1, 1, 0, 1};
    if (x + 6 >= n()) return false;
    for (int k = 0; k < 7; ++k) {
      if (at(x + k, y, horizontal) != kPattern[k]) return false;
    }
    auto light = [&](int from, int step) {
      for (int k = 0; k < 4; ++k) {
        if (at(from + k * step, y, horizontal) != 0) return false;
      }
      return true;
    };
    return (x + 10 < n() && light(x + 7, 1)) || (x >= 4 && light(x - 1, -1));
  }
  int Rule3() const {
    int penalty = 0;
    for (int y = 0; y < n(); ++y) {
      for (int x = 0; x < n(); ++x) penalty += 40 * (FinderLike(x, y, true) + FinderLike(y, x, false));
    }
    return penalty;
  }
};

TEST(Penalty, BitParallelRulesAgreeWithThePlainRules) {
  std::mt19937 random(2024);
  for (int side : {21, 25, 45, 63, 64, 65, 101, 127, 128, 129, 177}) {
    for (int density : {20, 50, 80}) {
      std::bernoulli_distribution dark(density / 100.0);
      字节矩阵类 m(side, side);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) m.SetByteMatrixCell(x, y, dark(random));
      }
      // Finder-like runs at both ends of row 3 and at the end of column 3,
      // light on their inner side.
      constexpr int kRun[11] = {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
      for (int k = 0; k < 11; ++k) {
        m.SetByteMatrixCell(k, 3, kRun[k]);
        m.SetByteMatrixCell(side - 1 - k, 3, kRun[k]);
        m.SetByteMatrixCell(3, side - 1 - k, kRun[k]);
      }
      const PlainPenalties plain{m};
      SCOPED_TRACE("side " + std::to_string(side) + " density " + std::to_string(density));
      EXPECT_EQ(M::ApplyPenaltyRule1Line(m, true), plain.Rule1(true));
      EXPECT_EQ(M::ApplyPenaltyRule1Line(m, false), plain.Rule1(false));
      EXPECT_EQ(M::ApplyPenaltyRule2(m), plain.Rule2());
      const int rule3 = plain.Rule3();
      EXPECT_GE(rule3, 3 * 40);
      EXPECT_EQ(M::ApplyPenaltyRule3(m), rule3);
    }
  }
}

TEST(MatrixBuilder, Version1And2Layout) {
  const 字节矩阵类 v1 = BuildSymbolOfVersion(1);
  // Timing pattern: dark at even positions 8..12 of row 6 and column 6.
  for (int p = 8; p <= 12; ++p) {
    EXPECT_EQ(v1.GetByteMatrixCell(p, 6), (p + 1) % 2) << p;
    EXPECT_EQ(v1.GetByteMatrixCell(6, p), (p + 1) % 2) << p;
  }
  const 字节矩阵类 v2 = BuildSymbolOfVersion(2);
  // One alignment pattern centred on (18, 18): dark centre, light ring, dark edge.
  EXPECT_EQ(v2.GetByteMatrixCell(18, 18), 1);
  EXPECT_EQ(v2.GetByteMatrixCell(17, 18), 0);
  EXPECT_EQ(v2.GetByteMatrixCell(16, 16), 1);
  EXPECT_EQ(v2.GetByteMatrixCell(20, 20), 1);
}

TEST(MatrixBuilder, FormatInformationPlaces) {
  // Level M, mask 0: the word 0x5412; bit 0 (0) at (8, 0) and (S - 1, 8), bit 14 (1) at (0, 8) and (8, S -
  // 1).
  for (int version : {1, 10}) {
    const int s = 17 + 4 * version;
    字节矩阵类 m(s, s);
    矩阵应用类().ClearMatrix(m);
    矩阵应用类().EmbedTypeInfo(EcLevelSet[1], 0, m);
    EXPECT_EQ(m.GetByteMatrixCell(8, 0), 0);
    EXPECT_EQ(m.GetByteMatrixCell(s - 1, 8), 0);
    EXPECT_EQ(m.GetByteMatrixCell(0, 8), 1);
    EXPECT_EQ(m.GetByteMatrixCell(8, s - 1), 1);
  }
}

TEST(MatrixBuilder, EveryVersionAndMaskGivesAWholeSymbol) {
  for (int version = 1; version <= 40; ++version) {
    const 字节矩阵类 m = BuildSymbolOfVersion(version, version % 8);
    int outside = 0;
    for (uint8_t v : m.GetByteMatrixArray()) outside += v > 1;
    EXPECT_EQ(outside, 0) << version;
    EXPECT_EQ(m.GetByteMatrixCell(8, m.GetByteMatrixWidth() - 8), 1) << version;
  }
}

TEST(MatrixBuilder, Failures) {
  const 矩阵应用类 builder;
  位向量类 tooMany;
  for (int i = 0; i < 27; ++i) tooMany.AppendBits(0, 8);
  字节矩阵类 m(21, 21);
  ExpectQrError([&] { builder.BuildMatrix(tooMany, EcLevelSet[0], 1, 0, m); },
                {"矩阵应用类", "插入数据信息位", "数据位未被全部填充，n：208；位向量大小：216"});
  位向量类 bits;
  ExpectQrError([&] { builder.标记类型信息位(EcLevelSet[0], 8, bits); },
                {"矩阵应用类", "标记类型信息位", "掩图无效"});
  // A pattern over cells already set.
  ExpectQrError([&] { builder.插入方位调整标识(0, 0, m); },
                {"矩阵应用类", "插入方位调整标识", "矩阵当前操作位数据不为空。x：0；y：0"});
  EXPECT_EQ(矩阵应用类::FindMsbSet(0), 0);
  EXPECT_EQ(矩阵应用类::FindMsbSet(0x537), 11);
  EXPECT_EQ(矩阵应用类::FindMsbSet(0x80000000u), 32);
  EXPECT_EQ(矩阵应用类::CalculateBchCode(0, 0x537), 0u);
}

// The encoder lays the symbol out once and only re-masks it per candidate;
// that must give what a full build gives, and the mask with the lowest penalty
// of full builds, the lowest number on a tie.
TEST(MaskChoice, AgreesWithFullBuildsOfEveryMask) {
  const 矩阵应用类 builder;
  for (const char* content :
       {"01234567", "HELLO WORLD", "https://example.com/?q=tuvexa", "镕堃喆",
        "A somewhat longer text that needs version seven or more at level H, 1234567890"}) {
    for (const 容错级别类& level : EcLevelSet) {
      二维码类 symbol;
      const 位向量类 bits = 编码类::BuildDataCodewords(content, level, symbol);
      编码类 encoder;
      const 位向量类 final = encoder.交错容错字节(bits, symbol.GetNumTotalBytes(), symbol.GetNumDataBytes(),
                                                  symbol.GetNumRsBlocks());
      const int side = symbol.GetMatrixWidth();
      int bestMask = -1, bestPenalty = INT32_MAX;
      std::vector<字节矩阵类> full(8, 字节矩阵类(side, side));
      for (int mask = 0; mask < 8; ++mask) {
        builder.BuildMatrix(final, level, symbol.GetQrVersion(), mask, full[mask]);
        const int penalty = 编码类::CalculateMaskPenalty(full[mask]);
        if (penalty < bestPenalty) bestPenalty = penalty, bestMask = mask;
      }
      字节矩阵类 chosen(side, side);
      EXPECT_EQ(编码类::ChooseMaskPattern(final, level, symbol.GetQrVersion(), chosen), bestMask)
          << content << level.name;
      EXPECT_EQ(chosen, full[bestMask]) << content << level.name;
      for (int mask = 0; mask < 8; ++mask) {
        const auto forced = EncodeQrSymbol(content, level.name, mask);
        ASSERT_TRUE(forced.ok());
        EXPECT_EQ(forced.value().GetMatrix(), full[mask]) << content << level.name << mask;
      }
    }
  }
}

}  // namespace
}  // namespace tuvexa::qr
