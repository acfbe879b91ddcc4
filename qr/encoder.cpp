/*
 * Turns a content into a symbol in a fixed order. PlanSymbol picks the mode, encodes the data bits
 * and has 初始化二维码 write the version and codeword counts into target. BuildDataCodewords adds the
 * header, terminator and pad, 交错容错字节 builds and interleaves the Reed-Solomon blocks, and the
 * matrix is laid out with a chosen or forced mask. Later steps read what earlier ones stored in
 * target, and any failed check raises through RaiseQrError with the class and step.
 */
#include "qr/encoder.h"

#include <algorithm>
#include <array>
#include <climits>

#include "qr/mask.h"
#include "qr/matrix_builder.h"
#include "qr/qr_error.h"

namespace tuvexa::qr {

namespace {

constexpr const char* kClassName = "编码类";

// The alphanumeric character set: "0"-"9" 0-9, "A"-"Z" 10-35, then space,
// "$", "%", "*", "+", "-", ".", "/", ":" 36-44; everything else -1.
constexpr std::array<int8_t, 96> kAlphanumericTable = [] {
  // Every entry starts at -1, so only the 45 listed characters get a code; indexes are byte values
  // below 96, which leaves out lowercase letters.
  std::array<int8_t, 96> table{};
  table.fill(-1);
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 26; ++i) table['A' + i] = static_cast<int8_t>(10 + i);
  constexpr char kSymbols[] = " $%*+-./:";
  for (int i = 0; i < 9; ++i) table[static_cast<unsigned char>(kSymbols[i])] = static_cast<int8_t>(36 + i);
  return table;
}();

// No content longer than this fits any symbol (version 40-L holds 7,089 digits).
constexpr std::size_t kMaxContentBytes = 7089;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ECI mode indicator and the assignment number of UTF-8.
constexpr uint32_t kEciModeBits = 7;
constexpr uint32_t kUtf8EciAssignment = 26;
// The ECI's 4-bit mode indicator plus its 8-bit designator.
constexpr int32_t kEciBits = 4 + 8;

[[noreturn]] void RaiseTooLong() { RaiseQrError(kClassName, "初始化二维码", ""); }

// One block's data bytes and the error-correction bytes computed for them.
struct 块对类 {
  std::vector<uint8_t> data;
  std::vector<uint8_t> ec;
};

}  // namespace

void 编码类::编码(std::string_view content, const 容错级别类& level, 二维码类& target, int32_t forcedMask) {
  const 位向量类 bits = BuildDataCodewords(content, level, target);
  const 位向量类 finalBits =
      交错容错字节(bits, target.GetNumTotalBytes(), target.GetNumDataBytes(), target.GetNumRsBlocks());
  字节矩阵类 matrix(target.GetMatrixWidth(), target.GetMatrixWidth());
  int32_t mask = forcedMask;
  if (mask == -1) {
    // The chosen mask's symbol is already left in matrix, so only a forced mask needs BuildMatrix.
    mask = ChooseMaskPattern(finalBits, level, target.GetQrVersion(), matrix);
  } else {
    矩阵应用类().BuildMatrix(finalBits, level, target.GetQrVersion(), mask, matrix);
  }
  target.SetMaskPattern(mask);
  target.SetMatrix(std::move(matrix));
  if (!target.IsValidQrCode()) RaiseQrError(kClassName, "编码", "无效的二维码");
}

void 编码类::PlanSymbol(std::string_view content, const 容错级别类& level, 二维码类& target,
                        位向量类& dataBits) {
  if (content.size() > kMaxContentBytes) RaiseTooLong();
  const 模式类 mode = ChooseMode(content);
  AppendBytes(content, mode, dataBits);
  初始化二维码(dataBits.GetSizeInBytes(), level, mode, target, NeedsUtf8Eci(content));
}

位向量类 编码类::BuildDataCodewords(std::string_view content, const 容错级别类& level, 二维码类& target) {
  位向量类 dataBits;
  PlanSymbol(content, level, target, dataBits);
  // The count field's width depends on the version PlanSymbol chose, so the header can be written
  // only after planning.
  const 模式类& mode = target.GetMode();

  位向量类 bits;
  if (NeedsUtf8Eci(content)) AppendUtf8Eci(bits);
  AppendModeInfo(mode, bits);
  // In byte mode the count is of bytes; the other modes have one byte per character.
  追加长度信息(static_cast<int32_t>(content.size()), target.GetQrVersion(), mode, bits);
  bits.AppendBitVector(dataBits);
  结束数据位(target.GetNumDataBytes(), bits);
  return bits;
}

bool 编码类::NeedsUtf8Eci(std::string_view content) {
  return std::any_of(content.begin(), content.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void 编码类::AppendUtf8Eci(位向量类& bits) {
  bits.AppendBits(kEciModeBits, 4);
  bits.AppendBits(kUtf8EciAssignment, 8);
}

模式类 编码类::ChooseMode(std::string_view content) {
  bool anyDigit = false;
  bool anyAlphanumeric = false;
  for (char c : content) {
    if (IsDigit(c)) {
      anyDigit = true;
    } else if (GetAlphanumericCode(static_cast<signed char>(c)) == -1) {
      // The signed char cast makes bytes 0x80 and above negative, so they also give -1 and force
      // byte mode.
      return kByteMode;
    } else {
      anyAlphanumeric = true;
    }
  }
  // Digits also have alphanumeric codes, so one letter or symbol among digits makes the whole
  // content alphanumeric; an empty content falls through to byte mode.
  if (anyAlphanumeric) return kAlphanumericMode;
  return anyDigit ? kNumericMode : kByteMode;
}

void 编码类::AppendBytes(std::string_view content, const 模式类& mode, 位向量类& bits) {
  if (mode == kNumericMode) {
    AppendNumericBytes(content, bits);
  } else if (mode == kAlphanumericMode) {
    追加字母数字字节(content, bits);
  } else if (mode == kByteMode) {
    Append8BitBytes(content, bits);
  }
}

void 编码类::AppendNumericBytes(std::string_view content, 位向量类& bits) {
  std::size_t i = 0;
  // Three digits take 10 bits, a leftover pair 7 and a single digit 4: "0123456" gives 12 and 345
  // in 10 bits each, then 6 in 4 bits, 24 bits in all.
  for (; i + 3 <= content.size(); i += 3) {
    bits.AppendBits(static_cast<uint32_t>((content[i] - '0') * 100 + (content[i + 1] - '0') * 10 +
                                          (content[i + 2] - '0')),
                    10);
  }
  if (content.size() - i == 2) {
    bits.AppendBits(static_cast<uint32_t>((content[i] - '0') * 10 + (content[i + 1] - '0')), 7);
  } else if (content.size() - i == 1) {
    bits.AppendBits(static_cast<uint32_t>(content[i] - '0'), 4);
  }
}

void 编码类::追加字母数字字节(std::string_view content, 位向量类& bits) {
  auto code = [](char c) {
    const int32_t value = GetAlphanumericCode(static_cast<signed char>(c));
    if (value == -1) RaiseQrError(kClassName, "追加字母数字字节", "无效值");
    return static_cast<uint32_t>(value);
  };
  std::size_t i = 0;
  // A pair takes 11 bits as first * 45 + second, and a last odd character takes 6: "AC-42" gives
  // 10*45+12 = 462, then 41*45+4 = 1849, then 2.
  for (; i + 2 <= content.size(); i += 2) bits.AppendBits(code(content[i]) * 45 + code(content[i + 1]), 11);
  if (i < content.size()) bits.AppendBits(code(content[i]), 6);
}

void 编码类::Append8BitBytes(std::string_view content, 位向量类& bits) {
  for (char c : content) bits.AppendBits(static_cast<unsigned char>(c), 8);
}

int32_t 编码类::GetAlphanumericCode(int32_t code) {
  return code >= 0 && code < 96 ? kAlphanumericTable[static_cast<std::size_t>(code)] : -1;
}

void 编码类::AppendModeInfo(const 模式类& mode, 位向量类& bits) {
  bits.AppendBits(static_cast<uint32_t>(mode.GetModeBits()), 4);
}

void 编码类::追加长度信息(int32_t count, int32_t version, const 模式类& mode, 位向量类& bits) {
  const int32_t width = mode.GetCharacterCountBits(version);
  // The count must fit the width the mode and version give; a width of 8 accepts at most 255.
  if (count < 0 || static_cast<int64_t>(count) > (int64_t{1} << width) - 1) {
    RaiseQrError(kClassName, "追加长度信息", "要添加信息过多");
  }
  bits.AppendBits(static_cast<uint32_t>(count), width);
}

void 编码类::初始化二维码(int32_t inputBytes, const 容错级别类& level, const 模式类& mode, 二维码类& target,
                          bool utf8Eci) {
  target.SetEcLevel(level);
  target.SetMode(mode);
  for (const 版本类& version : QrVersionList) {
    const 容错块组类& blocks = version.GetEcBlocksForLevel(level);
    const int32_t total = version.GetTotalCodewords();
    const int32_t ec = blocks.GetTotalEcCodewords();
    const int32_t data = total - ec;
    // Without an ECI the header and terminator take at most 24 bits. With
    // it the ECI, mode indicator and count fill whole bytes; the terminator
    // then fits wherever the stream leaves room and is left out where not.
    const int32_t headerBytes =
        utf8Eci ? (kEciBits + 4 + mode.GetCharacterCountBits(version.GetVersionNumber()) + 7) / 8 : 3;
    // With the ECI in byte mode, 8 count bits give (12 + 4 + 8 + 7) / 8 = 3 bytes and 16 give (12
    // + 4 + 16 + 7) / 8 = 4.
    if (data >= inputBytes + headerBytes) {
      target.SetQrVersion(version.GetVersionNumber());
      target.SetNumTotalBytes(total);
      target.SetNumDataBytes(data);
      target.SetNumRsBlocks(blocks.GetNumBlocks());
      target.SetNumEcBytes(ec);
      target.SetMatrixWidth(version.GetDimensionForVersion());
      return;
    }
  }
  RaiseTooLong();
}

void 编码类::结束数据位(int32_t dataBytes, 位向量类& bits) {
  const int32_t capacity = dataBytes * 8;
  if (bits.GetSizeInBits() > capacity) RaiseQrError(kClassName, "结束数据位", "数据无法填充");
  // The 4-bit terminator is added only when the stream is short of capacity; a stream that fills
  // it exactly gets none.
  if (bits.GetSizeInBits() < capacity) bits.AppendBits(0, 4);
  // Zero bits up to the next byte boundary: 13 bits get 3, and 16 bits get 0.
  const int32_t fill = (8 - bits.GetSizeInBits() % 8) % 8;
  bits.AppendBits(0, fill);
  if (bits.GetSizeInBits() % 8 != 0) RaiseQrError(kClassName, "结束数据位", "位数不是8的倍数");
  // Pad bytes alternate 0xEC and 0x11, starting with 0xEC, until dataBytes are filled.
  for (bool first = true; bits.GetSizeInBytes() < dataBytes; first = !first)
    bits.AppendBits(first ? 0xEC : 0x11, 8);
  if (bits.GetSizeInBits() != capacity) RaiseQrError(kClassName, "结束数据位", "位长度不等于容量");
}

void 编码类::根据块ID取数据字节数和容错字节数(int32_t totalBytes, int32_t dataBytes, int32_t blocks,
                                              int32_t blockId, int32_t& blockDataBytes,
                                              int32_t& blockEcBytes) {
  if (blockId >= blocks) RaiseQrError(kClassName, "根据块ID取数据字节数和容错字节数", "无效值");
  // The remainder is the number of blocks one byte longer. With 134 total, 62 data and 4 blocks,
  // blocks 0-1 get 15 data and 33 - 15 = 18 error-correction bytes, and blocks 2-3 get 16 data and
  // 34 - 16 = 18.
  const int32_t group2Blocks = totalBytes % blocks;
  const int32_t group1Blocks = blocks - group2Blocks;
  const int32_t group1Total = totalBytes / blocks;
  const int32_t group1Data = dataBytes / blocks;
  const bool inGroup1 = blockId < group1Blocks;
  blockDataBytes = inGroup1 ? group1Data : group1Data + 1;
  blockEcBytes = (inGroup1 ? group1Total : group1Total + 1) - blockDataBytes;
}

位向量类 编码类::交错容错字节(const 位向量类& bits, int32_t totalBytes, int32_t dataBytes, int32_t blocks) {
  if (bits.GetSizeInBytes() != dataBytes) RaiseQrError(kClassName, "交错容错字节", "位数和数据字节数不匹配");
  const std::vector<uint8_t>& stream = bits.GetBitVectorRecord();
  std::vector<块对类> pairs(static_cast<std::size_t>(blocks));
  std::size_t offset = 0;
  std::size_t maxData = 0;
  std::size_t maxEc = 0;
  for (int32_t id = 0; id < blocks; ++id) {
    int32_t blockData = 0;
    int32_t blockEc = 0;
    根据块ID取数据字节数和容错字节数(totalBytes, dataBytes, blocks, id, blockData, blockEc);
    块对类& pair = pairs[static_cast<std::size_t>(id)];
    // Blocks take consecutive runs of the stream, with the shorter group 1 blocks first.
    pair.data.assign(
        stream.begin() + static_cast<std::ptrdiff_t>(offset),
        stream.begin() + static_cast<std::ptrdiff_t>(offset + static_cast<std::size_t>(blockData)));
    pair.ec = GenerateEcBytes(pair.data, blockEc);
    maxData = std::max(maxData, pair.data.size());
    maxEc = std::max(maxEc, pair.ec.size());
    offset += static_cast<std::size_t>(blockData);
  }
  if (offset != static_cast<std::size_t>(dataBytes)) {
    RaiseQrError(kClassName, "交错容错字节", "数据字节数写偏移量不匹配");
  }
  位向量类 result;
  // Byte i of each block is taken in turn, skipping exhausted blocks: with blocks of 15, 15, 16
  // and 16 bytes, round 15 takes only from the last two. Error-correction bytes follow the same
  // way.
  for (std::size_t i = 0; i < maxData; ++i) {
    for (const 块对类& pair : pairs) {
      if (i < pair.data.size()) result.AppendBits(pair.data[i], 8);
    }
  }
  for (std::size_t i = 0; i < maxEc; ++i) {
    for (const 块对类& pair : pairs) {
      if (i < pair.ec.size()) result.AppendBits(pair.ec[i], 8);
    }
  }
  if (result.GetSizeInBytes() != totalBytes) RaiseQrError(kClassName, "交错容错字节", "交错出错");
  return result;
}

std::vector<uint8_t> 编码类::GenerateEcBytes(const std::vector<uint8_t>& data, int32_t ecCount) {
  // The data is widened to int32 with ecCount zeros behind it. After rs_.编码 works on this array,
  // its last ecCount entries are returned, narrowed to bytes.
  std::vector<int32_t> block(data.begin(), data.end());
  block.resize(data.size() + static_cast<std::size_t>(ecCount), 0);
  rs_.编码(block, ecCount);
  return std::vector<uint8_t>(block.end() - ecCount, block.end());
}

int32_t 编码类::CalculateMaskPenalty(const 字节矩阵类& matrix) {
  // All four rules score the same packed copy; their sum is the penalty, and lower is better.
  const PackedModules modules(matrix);
  return 掩码辅助类::ApplyPenaltyRule1(modules) + 掩码辅助类::ApplyPenaltyRule2(modules) +
         掩码辅助类::ApplyPenaltyRule3(modules) + 掩码辅助类::ApplyPenaltyRule4(modules);
}

int32_t 编码类::ChooseMaskPattern(const 位向量类& bits, const 容错级别类& level, int32_t version,
                                  字节矩阵类& matrix) {
  // The symbol is laid out once; each mask only flips the data cells and
  // rewrites the format information. The result is what BuildMatrix gives.
  const 矩阵应用类 builder;
  // isDataCell is filled here and handed to every ApplyDataMask call.
  字节矩阵类 unmasked(matrix.GetByteMatrixWidth(), matrix.GetByteMatrixHeight());
  std::vector<uint8_t> isDataCell;
  builder.BuildUnmaskedMatrix(bits, level, version, unmasked, isDataCell);
  int32_t bestPenalty = INT_MAX;
  int32_t bestMask = -1;
  字节矩阵类 candidate;
  for (int32_t mask = 0; mask < 8; ++mask) {
    candidate = unmasked;
    builder.ApplyDataMask(level, mask, isDataCell, candidate);
    const int32_t penalty = CalculateMaskPenalty(candidate);
    // A strict comparison keeps the lower mask on a tie, and matrix takes only an improving
    // candidate.
    if (penalty < bestPenalty) {
      bestPenalty = penalty;
      bestMask = mask;
      matrix = candidate;
    }
  }
  return bestMask;
}

}  // namespace tuvexa::qr
