#pragma once
// 编码类: turns a content and an error-correction level into a finished
// symbol (ISO/IEC 18004, one segment in numeric, alphanumeric or byte mode):
// data bits, the smallest version that holds them, header, terminator and pad
// bytes, Reed-Solomon blocks with interleaving, and the mask with the lowest
// penalty.
//
// The content is UTF-8; byte mode carries its bytes as they are. A content
// with any byte outside ASCII is preceded by an ECI that declares UTF-8
// (assignment 26), so a reader takes its bytes as the text they are instead
// of guessing a character set; an all-ASCII content has no ECI. One object
// serves one call at a time; it keeps only the Reed-Solomon generators it has
// built, so different threads use different objects.

#include <cstdint>
#include <string_view>
#include <vector>

#include "qr/bit_vector.h"
#include "qr/byte_matrix.h"
#include "qr/qr_record.h"
#include "qr/qr_tables.h"
#include "qr/rs_encoder.h"

namespace tuvexa::qr {

class 编码类 {
 public:
  编码类() : rs_(QrGf256Field()) {}

  // Encodes content into target. forcedMask 0..7 uses that mask; -1 chooses
  // the one with the lowest penalty. A content too long for version 40 at the
  // level fails ("初始化二维码", empty message).
  void 编码(std::string_view content, const 容错级别类& level, 二维码类& target, int32_t forcedMask = -1);

  // Steps 1 to 4 of 编码: mode, data bits and version (with the target's
  // codeword counts). Fails for a content too long for version 40 at the level.
  static void PlanSymbol(std::string_view content, const 容错级别类& level, 二维码类& target,
                         位向量类& dataBits);
  // Steps 1 to 6 of 编码: PlanSymbol, then the data codewords: the ECI when
  // the content needs one, mode indicator, character count and data bits,
  // terminated and padded to the target's data byte count.
  static 位向量类 BuildDataCodewords(std::string_view content, const 容错级别类& level, 二维码类& target);

  // True when the content holds a byte of 0x80 or above: its symbol declares UTF-8.
  static bool NeedsUtf8Eci(std::string_view content);
  // Appends the ECI that declares UTF-8: mode indicator 0111 and the
  // one-codeword designator 00011010 (assignment 000026).
  static void AppendUtf8Eci(位向量类& bits);

  // Numeric for digits only, alphanumeric when every character has an
  // alphanumeric code, else (and for the empty content) byte.
  static 模式类 ChooseMode(std::string_view content);
  static void AppendBytes(std::string_view content, const 模式类& mode, 位向量类& bits);
  static void AppendNumericBytes(std::string_view content, 位向量类& bits);
  static void 追加字母数字字节(std::string_view content, 位向量类& bits);
  static void Append8BitBytes(std::string_view content, 位向量类& bits);
  // The value of the alphanumeric character with that code, or -1.
  static int32_t GetAlphanumericCode(int32_t code);
  static void AppendModeInfo(const 模式类& mode, 位向量类& bits);
  static void 追加长度信息(int32_t count, int32_t version, const 模式类& mode, 位向量类& bits);
  // Chooses the first version whose data codewords hold inputBytes and its
  // header, and fills the target's level, mode, version and codeword counts.
  // Without an ECI the header takes at most 20 bits and the terminator 4, so
  // the rule is inputBytes + 3. With the UTF-8 ECI the header is 24 bits at
  // versions 1 to 9 and 32 bits from version 10 (byte mode), so inputBytes + 3
  // and inputBytes + 4; a stream that fills the symbol goes without terminator.
  static void 初始化二维码(int32_t inputBytes, const 容错级别类& level, const 模式类& mode, 二维码类& target,
                           bool utf8Eci = false);
  // Terminator, zero bits to a byte boundary and pad bytes 0xEC 0x11 up to dataBytes.
  static void 结束数据位(int32_t dataBytes, 位向量类& bits);
  // Splits bits into blocks, adds their error-correction bytes and interleaves them.
  位向量类 交错容错字节(const 位向量类& bits, int32_t totalBytes, int32_t dataBytes, int32_t blocks);
  static void 根据块ID取数据字节数和容错字节数(int32_t totalBytes, int32_t dataBytes, int32_t blocks,
                                               int32_t blockId, int32_t& blockDataBytes,
                                               int32_t& blockEcBytes);
  std::vector<uint8_t> GenerateEcBytes(const std::vector<uint8_t>& data, int32_t ecCount);
  static int32_t CalculateMaskPenalty(const 字节矩阵类& matrix);
  // The mask with the lowest penalty, the lowest number on a tie; matrix is
  // left holding the symbol with that mask.
  static int32_t ChooseMaskPattern(const 位向量类& bits, const 容错级别类& level, int32_t version,
                                   字节矩阵类& matrix);

 private:
  RS编码器类 rs_;
};

}  // namespace tuvexa::qr
