/*
 * Exercises the encoder step by step. It covers mode choice from the content, version planning
 * from the UTF-8 byte count, terminator and pad bytes, and the split of codewords into
 * Reed-Solomon blocks and their interleaving. It ends with a whole encode that fills the symbol
 * record. Failures are checked through ExpectQrError against their class, method and message
 * texts.
 */
#include "qr/encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "qr/qr_picture.h"
#include "tests/qr/qr_test_util.h"

namespace tuvexa::qr {
namespace {

TEST(Encoder, ModeChoice) {
  struct Case {
    const char* content;
    const 模式类& mode;
  };
  for (const Case& c :
       {Case{"0123456789", kNumericMode}, Case{"HELLO WORLD 42", kAlphanumericMode},
        Case{"A$%*+-./:", kAlphanumericMode}, Case{"HELLo", kByteMode}, Case{"镕堃喆", kByteMode},
        Case{"{1", kByteMode}, Case{"12\t3", kByteMode}, Case{"", kByteMode}}) {
    // Modes are compared by name; the empty content and any character outside the digit or
    // alphanumeric sets fall to byte mode.
    EXPECT_EQ(编码类::ChooseMode(c.content).GetModeName(), c.mode.GetModeName()) << c.content;
  }
  // ':' has the last alphanumeric code, 44; values outside the table, high or negative, give -1.
  EXPECT_EQ(编码类::GetAlphanumericCode(':'), 44);
  EXPECT_EQ(编码类::GetAlphanumericCode(96), -1);
  EXPECT_EQ(编码类::GetAlphanumericCode(-16), -1);
  // Lower-case letters have no alphanumeric code, so appending them fails.
  ExpectQrError(
      [] {
        位向量类 bits;
        编码类::追加字母数字字节("ab", bits);
      },
      {"编码类", "追加字母数字字节", "无效值"});
}

TEST(Encoder, ChineseCountsItsUtf8Bytes) {
  // Names that GB2312 lacks encode like any other text.
  二维码类 symbol;
  位向量类 data;
  编码类::PlanSymbol("镕堃", EcLevelSet[3], symbol, data);
  EXPECT_EQ(symbol.GetMode().GetModeName(), "字节");
  // Each of the two characters takes three UTF-8 bytes.
  EXPECT_EQ(data.GetSizeInBytes(), 6);
  EXPECT_EQ(data.GetBitVectorRecord(), (std::vector<uint8_t>{0xE9, 0x95, 0x95, 0xE5, 0xA0, 0x83}));
}

TEST(Encoder, VersionIsTheFirstThatHoldsTheDataAndThreeBytes) {
  struct Case {
    std::string content;
    int level;
    int version;
  };
  // Level 3 holds 9 data bytes at version 1, so 6 bytes + 3 fit and 7 need version 2. Level 0
  // holds 19, so 16 bytes fit and 17 don't. 1273 + 3 fills version 40 at level 3, and 1274 is
  // refused below.
  for (const Case& c : {Case{"abcdef", 3, 1}, Case{"abcdefg", 3, 2}, Case{std::string(16, 'a'), 0, 1},
                        Case{std::string(17, 'a'), 0, 2}, Case{std::string(1273, 'a'), 3, 40}}) {
    二维码类 symbol;
    位向量类 data;
    编码类::PlanSymbol(c.content, EcLevelSet[c.level], symbol, data);
    EXPECT_EQ(symbol.GetQrVersion(), c.version) << c.content.size();
    // The side grows by four modules per version, 21 at version 1.
    EXPECT_EQ(symbol.GetMatrixWidth(), 17 + 4 * c.version);
  }
  ExpectQrError(
      [] {
        二维码类 symbol;
        位向量类 data;
        编码类::PlanSymbol(std::string(1274, 'a'), EcLevelSet[3], symbol, data);
      },
      {"编码类", "初始化二维码", ""});
}

TEST(Encoder, TerminatorAndPadBytes) {
  // Five lower-case letters at L: 52 bits, 4 terminator bits, then 12 pad bytes.
  位向量类 bits;
  // Byte-mode indicator in 4 bits, then a count of 5 in 8 bits.
  bits.AppendBits(4, 4);
  bits.AppendBits(5, 8);
  编码类::Append8BitBytes("abcde", bits);
  ASSERT_EQ(bits.GetSizeInBits(), 52);
  编码类::结束数据位(19, bits);
  const std::vector<uint8_t>& bytes = bits.GetBitVectorRecord();
  ASSERT_EQ(bytes.size(), 19u);
  EXPECT_EQ(bytes[6], 0x50);  // the last 4 data bits (0101 of 'e') and the terminator
  const std::vector<uint8_t> pad(bytes.begin() + 7, bytes.end());
  EXPECT_EQ(pad,
            (std::vector<uint8_t>{0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11}));

  // A stream one bit short of a byte gets its four terminator bits and fills to the next byte.
  位向量类 odd;
  odd.AppendBits(0x7F, 7);
  编码类::结束数据位(3, odd);
  // Seven ones and four terminator zeros make 11 bits, filled with zeros to 0xFE 0x00; one pad
  // byte then reaches the three-byte capacity.
  EXPECT_EQ(odd.GetBitVectorRecord(), (std::vector<uint8_t>{0xFE, 0x00, 0xEC}));

  位向量类 full;
  full.AppendBits(0xFFFF, 16);
  编码类::结束数据位(2, full);
  // With no room left, no terminator bits are added.
  EXPECT_EQ(full.GetSizeInBits(), 16);
  // A 16-bit stream can't fit in one byte.
  ExpectQrError([&] { 编码类::结束数据位(1, full); }, {"编码类", "结束数据位", "数据无法填充"});
}

TEST(Encoder, BlocksOfVersion5Q) {
  // 134 codewords, 62 of them data, in 4 blocks: 15, 15, 16, 16 data bytes, 18 EC bytes each.
  for (int id = 0; id < 4; ++id) {
    int32_t data = 0, ec = 0;
    // 62 data bytes over 4 blocks is 15 rest 2, so the last two blocks take one byte more; (134 -
    // 62) / 4 = 18 EC bytes each.
    编码类::根据块ID取数据字节数和容错字节数(134, 62, 4, id, data, ec);
    EXPECT_EQ(data, id < 2 ? 15 : 16);
    EXPECT_EQ(ec, 18);
  }
  ExpectQrError(
      [] {
        int32_t data = 0, ec = 0;
        // Block IDs run 0 to 3.
        编码类::根据块ID取数据字节数和容错字节数(134, 62, 4, 4, data, ec);
      },
      {"编码类", "根据块ID取数据字节数和容错字节数", "无效值"});

  // Data byte k of the stream is k; the 16th round takes blocks 2 and 3 only.
  位向量类 stream;
  for (uint32_t k = 0; k < 62; ++k) stream.AppendBits(k, 8);
  编码类 encoder;
  const std::vector<uint8_t> out = encoder.交错容错字节(stream, 134, 62, 4).GetBitVectorRecord();
  ASSERT_EQ(out.size(), 134u);
  // Blocks start at stream bytes 0, 15, 30 and 46, and each round takes the next byte of every
  // block.
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8),
            (std::vector<uint8_t>{0, 15, 30, 46, 1, 16, 31, 47}));
  // Fifteen rounds of four fill indices 0 to 59; the 16th round adds byte 15 of block 2 (45) and
  // of block 3 (61).
  EXPECT_EQ(out[60], 45);
  EXPECT_EQ(out[61], 61);
  // Then the first EC byte of each block.
  const std::vector<uint8_t> block0(stream.GetBitVectorRecord().begin(),
                                    stream.GetBitVectorRecord().begin() + 15);
  EXPECT_EQ(out[62], encoder.GenerateEcBytes(block0, 18)[0]);
  // A count of 61 data bytes doesn't match the 62-byte stream.
  ExpectQrError([&] { encoder.交错容错字节(stream, 134, 61, 4); },
                {"编码类", "交错容错字节", "位数和数据字节数不匹配"});
}

TEST(Encoder, FillsTheRecord) {
  二维码类 symbol;
  编码类().编码("HELLO WORLD", EcLevelSet[2], symbol);
  EXPECT_TRUE(symbol.IsValidQrCode());
  EXPECT_EQ(symbol.GetQrVersion(), 1);
  EXPECT_EQ(symbol.GetEcLevel().GetEcLevelName(), "Q");
  // Version 1 at Q gives 26 codewords, 13 data and 13 EC, in one block on a 21-module side.
  EXPECT_EQ(symbol.GetNumTotalBytes(), 26);
  EXPECT_EQ(symbol.GetNumDataBytes(), 13);
  EXPECT_EQ(symbol.GetNumEcBytes(), 13);
  EXPECT_EQ(symbol.GetNumRsBlocks(), 1);
  EXPECT_EQ(symbol.GetMatrix().GetByteMatrixWidth(), 21);
  EXPECT_TRUE(二维码类::IsValidMaskPattern(symbol.GetMaskPattern()));
}

}  // namespace
}  // namespace tuvexa::qr
