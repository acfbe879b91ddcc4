#pragma once
// The constant tables of QR Code (ISO/IEC 18004): the three data modes, the
// four error-correction levels and the 40 versions with their Reed-Solomon
// block structure (Table 9) and alignment-pattern centres (Annex E). They are
// built at compile time and only read, so any thread may use them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tuvexa::qr {

class 版本类;

// 模式类: a data mode with its 4-bit indicator and the width of its character
// count field for versions 1-9, 10-26 and 27-40.
struct 模式类 {
  std::array<int32_t, 3> countWidths{};
  int32_t indicator = 0;
  std::string_view name;

  int32_t GetCharacterCountBits(int32_t versionNumber) const {
    return versionNumber <= 9 ? countWidths[0] : versionNumber <= 26 ? countWidths[1] : countWidths[2];
  }
  int32_t GetCharacterCountBits(const 版本类& version) const;
  int32_t GetModeBits() const { return indicator; }
  std::string GetModeName() const { return std::string(name); }
  bool operator==(const 模式类& other) const { return indicator == other.indicator; }
};

inline constexpr 模式类 kNumericMode{{10, 12, 14}, 1, "数字"};
inline constexpr 模式类 kAlphanumericMode{{9, 11, 13}, 2, "字母数字"};
inline constexpr 模式类 kByteMode{{8, 16, 16}, 4, "字节"};
inline constexpr std::array<模式类, 3> QrModeSet = {kNumericMode, kAlphanumericMode, kByteMode};

// 容错级别类: an error-correction level. The ordinal (1 L, 2 M, 3 Q, 4 H) picks
// the level's block set in every version; the format bits are its indicator in
// the format information.
struct 容错级别类 {
  int32_t ordinal = 0;
  int32_t formatBits = 0;
  std::string_view name;

  int32_t GetEcLevelOrdinal() const { return ordinal; }
  int32_t GetEcLevelBits() const { return formatBits; }
  std::string GetEcLevelName() const { return std::string(name); }
  bool operator==(const 容错级别类& other) const { return ordinal == other.ordinal; }
};

// L, M, Q, H in ordinal order.
inline constexpr std::array<容错级别类, 4> EcLevelSet = {
    {{1, 1, "L"}, {2, 0, "M"}, {3, 3, "Q"}, {4, 2, "H"}}};
// The level named exactly "L", "M", "Q" or "H"; nullptr for anything else.
const 容错级别类* FindEcLevel(std::string_view name);

// 容错块类: a group of equal blocks.
struct 容错块类 {
  int32_t count = 0;
  int32_t dataCodewords = 0;

  int32_t GetEcBlockCount() const { return count; }
  int32_t GetEcBlockDataCodewords() const { return dataCodewords; }
};

// 容错块组类: the blocks of one version at one level: one or two groups, the
// group with fewer data codewords per block first.
struct 容错块组类 {
  int32_t ecCodewordsPerBlock = 0;
  std::array<容错块类, 2> groups{};

  int32_t GetEcCodewordsPerBlock() const { return ecCodewordsPerBlock; }
  int32_t GetNumBlocks() const { return groups[0].count + groups[1].count; }
  int32_t GetTotalEcCodewords() const { return ecCodewordsPerBlock * GetNumBlocks(); }
  std::span<const 容错块类> GetEcBlockGroups() const {
    return {groups.data(), groups[1].count > 0 ? 2u : 1u};
  }
};

// Alignment-pattern centres (rows and columns alike) of version v in row v - 1,
// ascending, padded with -1.
extern const std::array<std::array<int32_t, 7>, 40> AlignmentCentreTable;

// 版本类: one version.
class 版本类 {
 public:
  constexpr 版本类() = default;
  constexpr 版本类(int32_t number, const std::array<容错块组类, 4>& blockSets)
      : number_(number), blockSets_(blockSets) {
    for (const 容错块类& g : blockSets[0].groups) {
      totalCodewords_ += g.count * (g.dataCodewords + blockSets[0].ecCodewordsPerBlock);
    }
  }

  int32_t GetVersionNumber() const { return number_; }
  // Total codewords of the symbol, from the level-L set (every level gives the same).
  int32_t GetTotalCodewords() const { return totalCodewords_; }
  int32_t GetDimensionForVersion() const { return 17 + 4 * number_; }
  const 容错块组类& GetEcBlocksForLevel(const 容错级别类& level) const {
    return blockSets_[static_cast<std::size_t>(level.ordinal - 1)];
  }
  // Data codewords at a level: the total less that level's error-correction codewords.
  int32_t GetDataCodewords(const 容错级别类& level) const {
    return totalCodewords_ - GetEcBlocksForLevel(level).GetTotalEcCodewords();
  }
  std::span<const int32_t> GetAlignmentCenters() const;
  std::string ConvertVersionToText() const { return std::to_string(number_); }

 private:
  int32_t number_ = 0;
  std::array<容错块组类, 4> blockSets_{};
  int32_t totalCodewords_ = 0;
};

// Version v at position v - 1.
extern const std::array<版本类, 40> QrVersionList;

}  // namespace tuvexa::qr
