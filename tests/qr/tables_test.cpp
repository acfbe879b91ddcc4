/*
 * Checks the QR version tables against the standard's totals and against what 编码类 and 矩阵应用类 derive
 * from them, then the mode, level and dimension lookups and the errors raised by 二维码类. Each row's
 * block groups are checked twice: once by adding them up against the total, and once by splitting
 * the row block by block through the encoder. A count of data cells ties the totals to the
 * symbol's layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qr/encoder.h"
#include "qr/matrix_builder.h"
#include "qr/qr_picture.h"
#include "qr/qr_record.h"
#include "qr/qr_tables.h"
#include "tests/qr/qr_test_util.h"

namespace tuvexa::qr {
namespace {

// ISO/IEC 18004, Table 1: total codewords and remainder bits of versions 1 to 40.
constexpr int32_t kTotalCodewords[40] = {
    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,  581,
    655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828, 1921,
    2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706,
};
// The conditions are tried top down, so each bound covers only the versions the earlier ones left:
// version 1 gives 0, 2 to 6 give 7, 7 to 13 give 0, 14 to 20 give 3, 21 to 27 give 4, 28 to 34
// give 3 and 35 to 40 give 0.
constexpr int32_t RemainderBits(int32_t version) {
  return version == 1    ? 0
         : version <= 6  ? 7
         : version <= 13 ? 0
         : version <= 20 ? 3
         : version <= 27 ? 4
         : version <= 34 ? 3
                         : 0;
}

TEST(VersionTable, EveryLevelAddsUpToTheStandardTotal) {
  for (const 版本类& v : QrVersionList) {
    const int32_t n = v.GetVersionNumber();
    EXPECT_EQ(v.GetTotalCodewords(), kTotalCodewords[n - 1]) << n;
    EXPECT_EQ(v.GetDimensionForVersion(), 17 + 4 * n);
    for (const 容错级别类& level : EcLevelSet) {
      const 容错块组类& set = v.GetEcBlocksForLevel(level);
      int32_t sum = 0;
      for (const 容错块类& g : set.GetEcBlockGroups()) {
        // Each block holds its own data codewords plus the set's shared EC count; version 5 at
        // EcLevelSet[3] gives 2 × (11 + 22) + 2 × (12 + 22) = 134, the table's total.
        sum += g.GetEcBlockCount() * (g.GetEcBlockDataCodewords() + set.GetEcCodewordsPerBlock());
      }
      EXPECT_EQ(sum, v.GetTotalCodewords()) << n << level.name;
    }
  }
}

TEST(VersionTable, BlockGroupsAreWhatTheInterleaverDerives) {
  // The encoder splits the data by total, data and block count alone: the
  // second group has one data codeword more and as many blocks as total mod
  // blocks. Every row of the table must agree with that split.
  for (const 版本类& v : QrVersionList) {
    for (const 容错级别类& level : EcLevelSet) {
      const 容错块组类& set = v.GetEcBlocksForLevel(level);
      const auto groups = set.GetEcBlockGroups();
      // id runs on across both groups in table order; for version 5 at EcLevelSet[3], 134 mod 4 =
      // 2, so ids 0 and 1 must get 11 data codewords and ids 2 and 3 must get 12.
      int32_t id = 0;
      for (const 容错块类& g : groups) {
        for (int32_t k = 0; k < g.GetEcBlockCount(); ++k, ++id) {
          int32_t data = 0, ec = 0;
          编码类::根据块ID取数据字节数和容错字节数(v.GetTotalCodewords(), v.GetDataCodewords(level),
                                                   set.GetNumBlocks(), id, data, ec);
          ASSERT_EQ(data, g.GetEcBlockDataCodewords())
              << v.GetVersionNumber() << level.name << " block " << id;
          ASSERT_EQ(ec, set.GetEcCodewordsPerBlock())
              << v.GetVersionNumber() << level.name << " block " << id;
        }
      }
      // A single group has nothing to compare; with two, the data counts must differ by exactly
      // one.
      if (groups.size() == 2) {
        EXPECT_EQ(groups[1].GetEcBlockDataCodewords(), groups[0].GetEcBlockDataCodewords() + 1);
      }
    }
  }
}

TEST(VersionTable, TellingRows) {
  const 版本类& v5 = QrVersionList[4];
  const 容错块组类& h5 = v5.GetEcBlocksForLevel(EcLevelSet[3]);
  EXPECT_EQ(h5.GetEcCodewordsPerBlock(), 22);
  EXPECT_EQ(h5.GetNumBlocks(), 4);
  EXPECT_EQ(h5.GetTotalEcCodewords(), 88);
  EXPECT_EQ(v5.GetDataCodewords(EcLevelSet[3]), 46);
  // At version 40, 2430 EC codewords over 81 blocks is 30 per block, leaving 3706 − 2430 = 1276
  // data codewords.
  const 容错块组类& h40 = QrVersionList[39].GetEcBlocksForLevel(EcLevelSet[3]);
  EXPECT_EQ(h40.GetNumBlocks(), 81);
  EXPECT_EQ(h40.GetTotalEcCodewords(), 2430);
}

TEST(VersionTable, LargestByteContentOfVersion40IsTheStandards) {
  // Table 7, byte mode, version 40.
  for (const auto& [level, capacity] :
       {std::pair{"L", 2953}, std::pair{"M", 2331}, std::pair{"Q", 1663}, std::pair{"H", 1273}}) {
    // CheckQrContent gives a false result for content that fits and a true one for content that
    // does not, so at L 2953 bytes of 'a' must fit and 2954 must not.
    EXPECT_FALSE(CheckQrContent(std::string(static_cast<std::size_t>(capacity), 'a'), level)) << level;
    EXPECT_TRUE(CheckQrContent(std::string(static_cast<std::size_t>(capacity) + 1, 'a'), level)) << level;
  }
}

TEST(VersionTable, DataCellsHoldEveryCodewordAndTheRemainderBits) {
  const 矩阵应用类 builder;
  for (const 版本类& v : QrVersionList) {
    const int32_t n = v.GetVersionNumber();
    位向量类 bits;
    for (int32_t i = 0; i < v.GetTotalCodewords(); ++i) bits.AppendBits(0xA5, 8);
    字节矩阵类 m(v.GetDimensionForVersion(), v.GetDimensionForVersion());
    std::vector<uint8_t> isDataCell;
    builder.BuildUnmaskedMatrix(bits, EcLevelSet[0], n, m, isDataCell);
    // Cells marked 1 in isDataCell are the data region; for version 2 that is 8 × 44 + 7 = 359
    // cells.
    EXPECT_EQ(std::count(isDataCell.begin(), isDataCell.end(), 1),
              8 * kTotalCodewords[n - 1] + RemainderBits(n))
        << n;
  }
}

TEST(VersionTable, AlignmentCentres) {
  EXPECT_TRUE(QrVersionList[0].GetAlignmentCenters().empty());
  const auto v23 = QrVersionList[22].GetAlignmentCenters();
  EXPECT_EQ(std::vector<int32_t>(v23.begin(), v23.end()), (std::vector<int32_t>{6, 30, 54, 78, 102}));
  for (const 版本类& v : QrVersionList) {
    const auto c = v.GetAlignmentCenters();
    const int32_t n = v.GetVersionNumber();
    if (n == 1) continue;
    // From 6 to the last row but 6, 2 + n / 7 of them, evenly spaced but for the first gap.
    EXPECT_EQ(c.front(), 6) << n;
    EXPECT_EQ(c.back(), v.GetDimensionForVersion() - 7) << n;
    // For version 23 this is 2 + 23 / 7 = 5 centres, the last at 109 − 7 = 102, with equal gaps of
    // 24 after the first.
    ASSERT_EQ(static_cast<int32_t>(c.size()), 2 + n / 7) << n;
    for (std::size_t i = 2; i < c.size(); ++i) EXPECT_EQ(c[i] - c[i - 1], c.back() - c[c.size() - 2]) << n;
    for (std::size_t i = 1; i < c.size(); ++i) EXPECT_EQ(c[i] % 2, 0) << n;
  }
}

TEST(ModesAndLevels, CountWidthsAndIndicators) {
  EXPECT_EQ(kByteMode.GetCharacterCountBits(9), 8);
  EXPECT_EQ(kByteMode.GetCharacterCountBits(10), 16);
  EXPECT_EQ(kNumericMode.GetCharacterCountBits(26), 12);
  EXPECT_EQ(kNumericMode.GetCharacterCountBits(27), 14);
  EXPECT_EQ(kAlphanumericMode.GetCharacterCountBits(QrVersionList[39]), 13);
  EXPECT_EQ(二维码类::GetModeForBits(4).GetModeName(), "字节");
  // Mode bits with no mode behind them give a mode with bits 0 and an empty name, not an error.
  EXPECT_EQ(二维码类::GetModeForBits(8).GetModeBits(), 0);
  EXPECT_EQ(二维码类::GetModeForBits(8).GetModeName(), "");
  EXPECT_EQ(二维码类::取容错级别_按索引(4).GetEcLevelName(), "H");
  // Q's block set is the third of a version, whatever its format bits (3).
  EXPECT_EQ(&QrVersionList[6].GetEcBlocksForLevel(EcLevelSet[2]),
            &QrVersionList[6].GetEcBlocksForLevel(二维码类::取容错级别_按索引(3)));
}

TEST(ModesAndLevels, LookupsAndTheRecord) {
  EXPECT_EQ(二维码类::取版本_通过维长度(21).GetVersionNumber(), 1);
  EXPECT_EQ(二维码类::取版本_通过维长度(177).GetVersionNumber(), 40);
  // 22 − 17 is not a multiple of 4, so the dimension check fails; 17 passes it but yields version
  // 0, so that error names the version-number lookup.
  ExpectQrError([] { 二维码类::取版本_通过维长度(22); },
                {"二维码类", "取版本_通过维长度", "维长度不为4的位数加1。当前维数：22"});
  ExpectQrError([] { 二维码类::取版本_通过维长度(17); },
                {"二维码类", "取版本_通过版本号", "版本号不在0到40之间。当前版本号：0"});
  ExpectQrError([] { 二维码类::取容错级别_按索引(0); },
                {"二维码类", "取容错级别_按索引", "索引异常。当前索引：0"});

  二维码类 record;
  record.ClearQrCode();
  EXPECT_FALSE(record.IsValidQrCode());
  字节矩阵类 m(21, 21);
  m.SetByteMatrixCell(3, 4, 255);
  record.SetMatrix(m);
  // An untouched cell reads as 0, while the 255 set at (3, 4) is refused with an error that names
  // it.
  EXPECT_EQ(record.矩阵取值(0, 0), 0);
  ExpectQrError([&] { record.矩阵取值(3, 4); }, {"二维码类", "矩阵取值", "值异常，当前值为：255"});
}

}  // namespace
}  // namespace tuvexa::qr
