// Symbols read back by zbar, a decoder no one here wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr/encoder.h"
#include "qr/qr_picture.h"
#include "tests/support/qr_decode.h"

namespace tuvexa {
namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
// Level names in the order the index l walks them.
constexpr const char* kLevels[] = {"L", "M", "Q", "H"};

// Returns the version PlanSymbol picks for the content at the level; FindEcLevel's result is
// dereferenced, so the name must be one it knows.
int VersionOf(const std::string& content, const char* level) {
  qr::二维码类 symbol;
  qr::位向量类 data;
  qr::编码类::PlanSymbol(content, *qr::FindEcLevel(level), symbol, data);
  return symbol.GetQrVersion();
}

// The longest content of the given kind that still fits the version at the level.
std::string LongestContentOfVersion(int kind, int version, const char* level) {
  // Builds n bytes by repeating the kind's unit (0 digits, 1 the uppercase set, 2 URL-like bytes,
  // 3 Chinese), then drops any cut character, so the result may be shorter than n.
  auto make = [kind](std::size_t n) {
    static const std::string kUnits[] = {"0123456789", "THE QUICK BROWN FOX $%*+-./: 42 ",
                                         "https://example.com/a?b=c&d=e#f ~", "二维码模块镕堃喆。"};
    const std::string& unit = kUnits[kind];
    std::string s;
    while (s.size() < n) s += unit;
    s.resize(n);
    // Never cut a UTF-8 character.
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
    return s;
  };
  std::size_t low = 1, high = 7089;  // low fits in version 1
  while (low < high) {
    // mid rounds up, so low = mid always moves; low stays a length that fits, and the search
    // relies on a longer string never fitting where a shorter one failed.
    const std::size_t mid = (low + high + 1) / 2;
    if (!CheckQrContent(make(mid), level) && VersionOf(make(mid), level) <= version) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return make(low);
}

void ExpectRoundTrip(const std::string& content, const char* level, int forcedMask, int expectedVersion) {
  const auto symbol = EncodeQrSymbol(content, level, forcedMask);
  ASSERT_TRUE(symbol.ok()) << symbol.error().message;
  if (expectedVersion != 0) {
    EXPECT_EQ(symbol.value().GetQrVersion(), expectedVersion);
  }
  if (forcedMask >= 0) {
    EXPECT_EQ(symbol.value().GetMaskPattern(), forcedMask);
  }
  const int modules = symbol.value().GetMatrixWidth();
  // Four modules wider than the symbol, at 4 pixels a module below 60 modules and 3 above: 21
  // modules give 100 pixels, 177 give 543.
  const int side = (modules + 4) * (modules < 60 ? 4 : 3);
  const auto picture = RenderQrPicture(symbol.value(), side, side, kWhite, kBlack);
  ASSERT_TRUE(picture.ok());
  // zbar must find exactly one symbol, carrying the content unchanged.
  EXPECT_EQ(test::DecodeQrCodes(picture.value()), std::vector<std::string>{content})
      << "version " << symbol.value().GetQrVersion() << " level " << level << " mask "
      << symbol.value().GetMaskPattern() << " content " << content.substr(0, 40);
}

TEST(ZbarRoundTrip, EveryVersionAtEveryLevelFilledUp) {
  // Numeric, alphanumeric, byte and Chinese contents take turns.
  for (int version = 1; version <= 40; ++version) {
    for (int l = 0; l < 4; ++l) {
      // The kind rotates with version and level: version 1 at L takes kind 1, at M kind 2.
      const int kind = (version + l) % 4;
      const std::string content = LongestContentOfVersion(kind, version, kLevels[l]);
      SCOPED_TRACE("version " + std::to_string(version) + " level " + kLevels[l] + " kind " +
                   std::to_string(kind));
      // The longest content of a version must need that version and not a smaller one.
      ExpectRoundTrip(content, kLevels[l], -1, version);
    }
  }
}

TEST(ZbarRoundTrip, EveryMaskForced) {
  for (int mask = 0; mask < 8; ++mask) {
    // Each mask is forced on a short symbol whose version is left unchecked and on a full version
    // 8 symbol of Chinese content.
    ExpectRoundTrip("HTTPS://EXAMPLE.COM/" + std::to_string(mask), "Q", mask, 0);
    ExpectRoundTrip(LongestContentOfVersion(3, 8, "M"), "M", mask, 8);
  }
}

TEST(ZbarRoundTrip, EverydayContents) {
  const std::string contents[] = {
      "01234567",
      "AC-42",
      "https://www.example.com/product?id=20240115&lang=zh-CN",
      "张三",
      "镕 堃 喆",
      "姓名：李四\r\n电话：13800138000\r\n地址：北京市朝阳区",
      "😀 emoji and ASCII",
      "\t",
      "a",
      "0",
      std::string(500, 'z'),
  };
  for (const std::string& content : contents) {
    for (const char* level : kLevels) ExpectRoundTrip(content, level, -1, 0);
  }
}

TEST(ZbarRoundTrip, PictureAsCallersAskForIt) {
  // What the designer and the batch do: level H, a square size, any colours
  // with dark modules darker than the background.
  for (const auto& [size, background, foreground] :
       {std::tuple{200, kWhite, kBlack}, std::tuple{97, 0x00E0F0FFu, 0x00402000u},
        std::tuple{333, 0x0000FFFFu, 0x00FF0000u}}) {
    const auto picture =
        CreateQrPicture("二维码 https://example.com/42", "H", size, size, background, foreground);
    ASSERT_TRUE(picture.ok());
    // Only the width is checked against size; the symbol must still decode under each pairing of
    // colours.
    EXPECT_EQ(picture.value().width, size);
    EXPECT_EQ(test::DecodeQrCodes(picture.value()), std::vector<std::string>{"二维码 https://example.com/42"})
        << size;
  }
}

}  // namespace
}  // namespace tuvexa
