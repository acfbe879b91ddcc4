/*
 * Tests the public entry points from content to picture and BMP bytes. It checks which error a
 * content, level or size draws and in which order, and how the error text is formatted. It also
 * checks where the symbol is placed and scaled inside the requested size, the pixel colours and
 * the BMP layout. Parallel encodes must give the same bytes as serial ones, and CheckQrContent
 * must agree with 创建二维码 on every error but the size one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "qr/qr_picture.h"
#include "tests/qr/qr_test_util.h"
#include "tests/support/qr_decode.h"

namespace tuvexa {
namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

const QrError kBlank{"二维码模块", "编码", "没有编码内容"};
const QrError kBadLevel{"二维码模块", "创建二维码", "容错等级必须为L、M、Q、H四个之一。"};
const QrError kTooLong{"编码类", "初始化二维码", ""};
// The size error carries kQrSizeMessage as its message text.
const QrError kTooBig{"二维码模块", "创建二维码", kQrSizeMessage};

TEST(QrEntry, FailuresCarryTheirThreeTexts) {
  struct Case {
    std::string content;
    std::optional<std::string_view> level;
    int64_t width;
    int32_t height;
    QrError error;
  };
  // Contents of spaces or ideographic spaces count as blank. A level must be a single L, M, Q or H
  // with nothing around it. A width or height above 16384 draws the size error, and the 64-bit
  // width lets 2^32 be tested without wrapping.
  const Case cases[] = {
      {"", "H", 100, 100, kBlank},
      {"   ", "H", 100, 100, kBlank},
      {"\xE3\x80\x80\xE3\x80\x80", "H", 100, 100, kBlank},  // ideographic spaces
      {" \xE3\x80\x80 ", std::nullopt, 100, 100, kBlank},
      {"   ", "X", 100, 100, kBlank},  // the content is checked first
      {"abc", "", 100, 100, kBadLevel},
      {"abc", "HL", 100, 100, kBadLevel},
      {"abc", " H", 100, 100, kBadLevel},
      {"abc", "x", 100, 100, kBadLevel},
      {std::string(1274, 'a'), "H", 100, 100, kTooLong},
      {std::string(2954, 'a'), std::nullopt, 100, 100, kTooLong},
      {std::string(100000, '7'), "L", 100, 100, kTooLong},
      {"abc", "H", 16385, 100, kTooBig},
      {"abc", "H", 100, 16385, kTooBig},
      {"abc", "H", int64_t{1} << 32, 100, kTooBig},
  };
  for (const Case& c : cases) {
    const auto bmp = 创建二维码(c.content, c.level, c.width, c.height, kWhite, kBlack);
    ASSERT_FALSE(bmp.ok()) << c.content.substr(0, 20);
    EXPECT_EQ(bmp.error(), c.error) << c.content.substr(0, 20);
    // CheckQrContent takes no size, so the size cases are skipped.
    if (c.error != kTooBig) {
      EXPECT_EQ(CheckQrContent(c.content, c.level), c.error) << c.content.substr(0, 20);
    }
  }
  // The text has three CRLF-separated lines, with the method name followed by ().
  EXPECT_EQ(FormatQrErrorText(kBlank),
            "异常来源：[二维码模块]\r\n方法名称：编码()\r\n异常信息：没有编码内容");
}

TEST(QrEntry, LevelsAndBlanks) {
  // Lower-case level letters are accepted, and a missing level means L.
  EXPECT_EQ(EncodeQrSymbol("abc", "h").value().GetEcLevel().GetEcLevelName(), "H");
  EXPECT_EQ(EncodeQrSymbol("abc", std::nullopt).value().GetEcLevel().GetEcLevelName(), "L");
  EXPECT_EQ(EncodeQrSymbol("abc", "q").value().GetEcLevel().GetEcLevelName(), "Q");
  // A tab is no blank, and blanks around a content stay in it.
  for (const std::string content : {"\t", "  a b  ", "\xE3\x80\x80x"}) {
    // A tab, or spaces inside or around a content, are kept and scan back as they are.
    EXPECT_FALSE(CheckQrContent(content, "H")) << content;
    const auto picture = CreateQrPicture(content, "H", 200, 200, kWhite, kBlack);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(test::DecodeQrCodes(picture.value()), std::vector<std::string>{content});
  }
}

TEST(QrEntry, Placement) {
  struct Case {
    int modules, width, height;
    QrPlacement expected;
  };
  // The margin is two modules per side, so 21 modules need 25. The scale is the largest whole
  // number that fits both sides (100 / 25 = 4, 100 / 29 = 3). The symbol is centred rounding down:
  // (100 - 84) / 2 = 8 and (101 - 84) / 2 = 8.
  const Case cases[] = {
      {21, 100, 100, {100, 100, 4, 8, 8}},
      {25, 100, 100, {100, 100, 3, 12, 12}},
      {21, 200, 100, {200, 100, 4, 58, 8}},
      {21, 101, 100, {101, 100, 4, 8, 8}},
      {21, 25, 25, {25, 25, 1, 2, 2}},
      // Too small a request gets the smallest picture that holds the symbol and its margin.
      {21, 10, 10, {25, 25, 1, 2, 2}},
      {21, 10, 200, {25, 200, 1, 2, 89}},
      {177, 100, 100, {181, 181, 1, 2, 2}},
  };
  // A side below modules + 4 is raised to it: 10 becomes 25, and 177 modules need 181.
  for (const Case& c : cases) {
    const QrPlacement p = PlaceQrMatrix(c.modules, c.width, c.height);
    EXPECT_EQ(
        std::tie(p.width, p.height, p.scale, p.left, p.top),
        std::tie(c.expected.width, c.expected.height, c.expected.scale, c.expected.left, c.expected.top))
        << c.modules << " at " << c.width << "x" << c.height;
  }
}

TEST(QrEntry, PictureShowsTheModulesCentredInTheirColours) {
  // Colour keeps red in its low byte, so ArgbFromColour gives 0xFFFFEECC for this one.
  const Colour background = 0x00CCEEFF;  // rgb(255, 238, 204)
  const Colour foreground = 0x00332211;
  const auto symbol = EncodeQrSymbol("abc", "H");
  ASSERT_TRUE(symbol.ok());
  ASSERT_EQ(symbol.value().GetQrVersion(), 1);
  const auto picture = CreateQrPicture("abc", "H", 100, 100, background, foreground);
  ASSERT_TRUE(picture.ok());
  const Picture& p = picture.value();
  ASSERT_EQ(p.width, 100);
  ASSERT_EQ(p.height, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Version 1 at scale 4 covers 84 pixels from 8, and each module is a 4-pixel square.
      const bool inside = x >= 8 && x < 92 && y >= 8 && y < 92;
      const bool dark = inside && symbol.value().矩阵取值((x - 8) / 4, (y - 8) / 4) == 1;
      ASSERT_EQ(p.at(x, y), ArgbFromColour(dark ? foreground : background)) << x << "," << y;
    }
  }
  EXPECT_EQ(p.at(8, 8), 0xFF112233u);  // the finder pattern's corner
  EXPECT_EQ(p.at(7, 8), 0xFFFFEECCu);
}

TEST(QrEntry, DefaultsAndSmallRequests) {
  // A width or height of zero or less falls back to 100.
  for (const auto& [w, h] : {std::pair<int64_t, int32_t>{0, 0}, {-5, -1}, {100, 0}}) {
    const auto picture = CreateQrPicture("abc", "H", w, h, kWhite, kBlack);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.value().width, 100);
    EXPECT_EQ(picture.value().height, 100);
  }
  // Width 3 rises to 25, the smallest picture for 21 modules, while height 300 is kept.
  const auto tiny = CreateQrPicture("abc", "H", 3, 300, kWhite, kBlack);
  ASSERT_TRUE(tiny.ok());
  EXPECT_EQ(tiny.value().width, 25);
  EXPECT_EQ(tiny.value().height, 300);
}

TEST(QrEntry, BmpBytes) {
  const auto bmp = 创建二维码("abc", "H", 100, 100, kWhite, 0x00332211);
  ASSERT_TRUE(bmp.ok());
  const std::vector<uint8_t>& b = bmp.value();
  // A 54-byte header then 100 rows of 300 bytes, three bytes per pixel.
  ASSERT_EQ(b.size(), 30054u);
  // Reads a little-endian 32-bit field.
  auto u32 = [&](std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  };
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(u32(2), 30054u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 100u);
  EXPECT_EQ(u32(22), 100u);  // positive: rows run bottom-up
  EXPECT_EQ(b[28], 24);
  // Pixel (8, 8), the finder's corner, sits in row 91 from the bottom: blue, green, red.
  const std::size_t at = 54 + 91 * 300 + 8 * 3;
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + 3),
            (std::vector<uint8_t>{0x33, 0x22, 0x11}));
  // The first pixel stored is the bottom-left one, in the white margin.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 57), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));

  const auto odd = 创建二维码("abc", "H", 101, 101, kWhite, kBlack);
  ASSERT_TRUE(odd.ok());
  // 101 pixels take 303 bytes, and each row is padded to 304, a multiple of four.
  EXPECT_EQ(odd.value().size(), 54u + 304u * 101u);
}

TEST(QrEntry, ThreadsEncodeAtTheSameTime) {
  std::vector<std::string> contents;
  for (int i = 0; i < 24; ++i)
    contents.push_back("https://example.com/item/" + std::to_string(i * 7919) + "/名字");
  std::vector<std::vector<uint8_t>> alone;
  for (const std::string& c : contents) alone.push_back(创建二维码(c, "H", 150, 150, kWhite, kBlack).value());
  std::vector<std::vector<std::vector<uint8_t>>> together(4,
                                                          std::vector<std::vector<uint8_t>>(contents.size()));
  std::vector<std::thread> threads;
  // Each thread starts five contents further on, so threads encode the same contents at
  // overlapping moments in different orders. Each thread writes only its own row of results.
  for (std::size_t t = 0; t < together.size(); ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::size_t k = (i + t * 5) % contents.size();
        together[t][k] = 创建二维码(contents[k], "H", 150, 150, kWhite, kBlack).value();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Every thread's results must equal the bytes made one at a time.
  for (const auto& results : together) EXPECT_EQ(results, alone);
}

}  // namespace
}  // namespace tuvexa
