// Contents outside ASCII: the symbol says its bytes are UTF-8, so a phone
// reads them as the text they are; ASCII contents keep the symbols they
// always had.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "qr/encoder.h"
#include "qr/qr_picture.h"
#include "tests/support/qr_decode.h"

namespace tuvexa {
namespace {

constexpr const char* kLevels[] = {"L", "M", "Q", "H"};

std::string Repeat(std::string_view unit, std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += unit;
  s.resize(bytes);
  return s;
}

// FNV-1a over the version, the mask and every module, row by row.
uint64_t SymbolHash(const qr::二维码类& symbol) {
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  add(static_cast<uint8_t>(symbol.GetQrVersion()));
  add(static_cast<uint8_t>(symbol.GetMaskPattern()));
  const qr::字节矩阵类& m = symbol.GetMatrix();
  for (int32_t y = 0; y < m.GetByteMatrixHeight(); ++y) {
    for (int32_t x = 0; x < m.GetByteMatrixWidth(); ++x) add(m.GetByteMatrixCell(x, y));
  }
  return h;
}

std::vector<std::string> AsciiContents() {
  return {
      "0",
      "01234567",
      "AC-42",
      "HELLO WORLD",
      "a",
      "\t",
      "Tuvexa",
      "NO.20240115-0001",
      "https://www.example.com/product?id=20240115&lang=zh-CN",
      "~{}|\\^`\x7F\x01 end",
      Repeat("a", 16),
      Repeat("a", 17),
      Repeat("0123456789", 300),
      Repeat("THE QUICK BROWN FOX $%*+-./: 42 ", 400),
      Repeat("https://example.com/a?b=c&d=e#f ~", 120),
      Repeat("Lorem ipsum dolor sit amet, 0123. ", 700),
      Repeat("z", 1273),
  };
}

// A content of exactly n bytes with Chinese and accented letters in it,
// never cut inside a character.
std::string MixedText(std::size_t n) {
  std::string s = Repeat("徐杰 Müller café 欧阳娜：https://example.org/?n=李四 ", n);
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
  s.resize(n, '.');
  return s;
}

int32_t DataBytes(int version, const char* level) {
  return qr::QrVersionList[static_cast<std::size_t>(version - 1)].GetDataCodewords(*qr::FindEcLevel(level));
}

// zbar's reading of the symbol, as a phone reads it.
std::vector<std::string> ReadBack(const std::string& content, const char* level, int expectedVersion = 0) {
  const auto symbol = EncodeQrSymbol(content, level);
  if (!symbol.ok()) {
    ADD_FAILURE() << symbol.error().method;
    return {};
  }
  if (expectedVersion != 0) {
    EXPECT_EQ(symbol.value().GetQrVersion(), expectedVersion) << level;
  }
  const int modules = symbol.value().GetMatrixWidth();
  const int side = (modules + 4) * (modules < 60 ? 4 : 3);
  return test::DecodeQrTexts(RenderQrPicture(symbol.value(), side, side, 0xFFFFFF, 0).value());
}

TEST(CharacterSet, AsciiSymbolsAreUnchanged) {
  // The symbols these contents had before texts outside ASCII were declared
  // UTF-8, level by level (L, M, Q, H): no ECI, the same version, mask and modules.
  const uint64_t expected[][4] = {
      {0x1bb06f89d3dedb93ull, 0xabb801558b1d6140ull, 0xf2b74a6f8ac7bd64ull, 0x1e1ceddec46a4f32ull},
      {0xbfeb96dd87004153ull, 0xfe648b9caa2ff774ull, 0x0c542bd7b7b3116eull, 0x8baec3da15b762d2ull},
      {0x53b78731e3bf5353ull, 0x9773d46c17c2432eull, 0x83584328f2d1a9f9ull, 0x5278d2af1502f769ull},
      {0xc9bd631b04978d45ull, 0xcb8a1bec8734ea36ull, 0xbf68e55b8506c5ecull, 0xf883e775d45c8e4bull},
      {0x074562ef8980fdf7ull, 0xd94848c6740354c3ull, 0xbf15696125e6f0eeull, 0xa0d37d29938fd378ull},
      {0xcc8ea5d6904f3836ull, 0xea55f3164b73b9f3ull, 0x589f747eaa10db1aull, 0x62c95010a2ee50eaull},
      {0x041ae91a9e477cc5ull, 0x14e27a09d779e1e6ull, 0xf4c19ccdb88ccc21ull, 0xfe11931f5ef650a0ull},
      {0xa6b7179bc4b23d9eull, 0xe1e51a8dd7cb04e4ull, 0xc7720e145d1c0c0dull, 0x9970d299829b99ceull},
      {0x1870aebb5dd73cdbull, 0x4e8a2af717cca66cull, 0x524ba2f8697aff1bull, 0xc917a6b273b38c04ull},
      {0xaabe221bd36e147full, 0xa90ef322f02e013cull, 0xd0068cec461eecb7ull, 0x6012bf9f62e5a8d4ull},
      {0x61524a798ab9f05eull, 0x83048f0ab7bdb1f9ull, 0xc11ea515992a501aull, 0x879fd609354c76a9ull},
      {0xc176bd7dc64f88e4ull, 0xcbf574aa2c4483f2ull, 0x9cc37bdfc7b973b5ull, 0xa817814d750c4ef1ull},
      {0x5270ceaad2261bd9ull, 0xf0ebf016b5707db1ull, 0xeed4d07e1ffa019cull, 0xb13b496d2953b0e5ull},
      {0xfe6beacdb06ce6c4ull, 0x952453535cb62523ull, 0x813b061f97cef700ull, 0x667f0b5308e61d55ull},
      {0xd6002c6b5e2998c6ull, 0xc4ce997e31b06952ull, 0xba52403334918840ull, 0x817a241620d93d80ull},
      {0xf7e6eb86df6ab961ull, 0x2c983a7db2de140eull, 0xc202fc6bad0a168cull, 0xee05d6bebf9f8661ull},
      {0xf88d170e716f093cull, 0xfe395a85c824376dull, 0x8568110a588bb1deull, 0xee384e971826ec05ull},
  };
  const std::vector<std::string> contents = AsciiContents();
  ASSERT_EQ(contents.size(), std::size(expected));
  for (std::size_t i = 0; i < contents.size(); ++i) {
    for (int l = 0; l < 4; ++l) {
      const auto symbol = EncodeQrSymbol(contents[i], kLevels[l]);
      ASSERT_TRUE(symbol.ok());
      EXPECT_EQ(SymbolHash(symbol.value()), expected[i][l])
          << contents[i].substr(0, 30) << " at " << kLevels[l];
    }
  }
}

TEST(CharacterSet, Utf8IsDeclaredBeforeTheByteSegment) {
  // "é" at L: ECI 0111 00011010, byte mode 0100, count 2, C3 A9, terminator,
  // then the pad bytes.
  qr::二维码类 symbol;
  const qr::位向量类 bits = qr::编码类::BuildDataCodewords("é", qr::EcLevelSet[0], symbol);
  EXPECT_EQ(symbol.GetQrVersion(), 1);
  const std::vector<uint8_t> head(bits.GetBitVectorRecord().begin(), bits.GetBitVectorRecord().begin() + 8);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x71, 0xA4, 0x02, 0xC3, 0xA9, 0x00, 0xEC, 0x11}));
  // From version 10 the count takes 16 bits.
  const std::string longer = "é" + std::string(300, 'x');
  const qr::位向量类 v10 = qr::编码类::BuildDataCodewords(longer, qr::EcLevelSet[0], symbol);
  EXPECT_GE(symbol.GetQrVersion(), 10);
  const std::vector<uint8_t> head10(v10.GetBitVectorRecord().begin(), v10.GetBitVectorRecord().begin() + 6);
  EXPECT_EQ(head10, (std::vector<uint8_t>{0x71, 0xA4, 0x01, 0x2E, 0xC3, 0xA9}));
  // ASCII starts with its mode indicator, as it always did.
  const qr::位向量类 ascii = qr::编码类::BuildDataCodewords("e", qr::EcLevelSet[0], symbol);
  EXPECT_EQ(ascii.GetBitVectorRecord()[0], 0x40);
}

TEST(CharacterSet, VersionLeavesRoomForTheDeclaration) {
  // Data codewords: 1-H 9, 2-H 16, 9-M 182, 10-M 216; a text with the ECI
  // needs its bytes + 3 at versions 1 to 9 and + 4 from version 10, ASCII
  // its bytes + 3.
  struct Case {
    std::string content;
    const char* level;
    int version;
  };
  const Case cases[] = {
      {"镕堃", "H", 1},   // 6 bytes
      {"镕堃x", "H", 2},  // 7 bytes
      {MixedText(179), "M", 9},
      {MixedText(180), "M", 10},
      {MixedText(212), "M", 10},
      {MixedText(213), "M", 11},
      {Repeat("x", 213), "M", 10},  // ASCII keeps its old rule
      {MixedText(DataBytes(40, "M") - 4), "M", 40},
  };
  for (const Case& c : cases) {
    const auto symbol = EncodeQrSymbol(c.content, c.level);
    ASSERT_TRUE(symbol.ok()) << c.content.size();
    EXPECT_EQ(symbol.value().GetQrVersion(), c.version) << c.content.size() << " bytes at " << c.level;
  }
}

TEST(CharacterSet, TooLongForVersion40IsRefusedNeverCut) {
  const QrError tooLong{"编码类", "初始化二维码", ""};
  for (const char* level : kLevels) {
    const int32_t limit = DataBytes(40, level) - 4;
    EXPECT_FALSE(CheckQrContent(MixedText(static_cast<std::size_t>(limit)), level)) << level;
    const std::string over = MixedText(static_cast<std::size_t>(limit + 1));
    EXPECT_EQ(CheckQrContent(over, level), tooLong) << level;
    const auto bmp = 创建二维码(over, level, 200, 200, 0xFFFFFF, 0);
    ASSERT_FALSE(bmp.ok()) << level;
    EXPECT_EQ(bmp.error(), tooLong);
    // An ASCII text of that length still fits, as it always did.
    EXPECT_FALSE(CheckQrContent(Repeat("x", over.size()), level)) << level;
  }
}

TEST(CharacterSet, ChineseAndAccentedTextsScanAsThemselves) {
  const std::string contents[] = {
      "徐",     "李四",
      "欧阳娜", "Müller",
      "café",   "https://example.org/cert?n=徐杰",
      "镕堃喆", "Ünïcødé ÀÉÎÕÜ ñ ß",
  };
  for (const std::string& content : contents) {
    for (const char* level : kLevels)
      EXPECT_EQ(ReadBack(content, level), std::vector<std::string>{content}) << level;
  }
}

TEST(CharacterSet, StreamsThatFillTheirVersionScan) {
  // No room is left for the terminator: versions 1 to 9 take 3 bytes beside
  // the text, versions 10 and up 4; version 40 holds the longest text.
  for (const char* level : kLevels) {
    for (const auto& [version, spare] :
         {std::pair{1, 3}, std::pair{9, 3}, std::pair{10, 4}, std::pair{27, 4}, std::pair{40, 4}}) {
      const std::string content = MixedText(static_cast<std::size_t>(DataBytes(version, level) - spare));
      const std::vector<std::string> read = ReadBack(content, level, version);
      EXPECT_TRUE(read == std::vector<std::string>{content})
          << "version " << version << " level " << level << " read "
          << (read.empty() ? "nothing" : "other text");
    }
  }
}

}  // namespace
}  // namespace tuvexa
