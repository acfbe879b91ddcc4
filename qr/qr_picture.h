#pragma once
// The QR encoder's entry: a text and an error-correction level in, a QR Code
// picture out. Nothing here keeps state between calls or touches windows, so
// any thread may call it at any time. No call ends the program: every failure
// comes back as a QrError whose three texts the designer shows with
// FormatQrErrorText in a box titled kQrErrorBoxTitle, and that a batch uses
// to leave the layer out of its page.
//
// content is UTF-8 and is encoded as it is, blanks included; byte mode carries
// its UTF-8 bytes, declared as UTF-8 when any of them is outside ASCII. level
// is "L", "M", "Q" or "H" in either case; std::nullopt means "L". Failures:
//   blank content (nothing but spaces and U+3000):  "二维码模块", "编码", "没有编码内容"
//   any other level text, the empty one included:   "二维码模块", "创建二维码",
//                                                    "容错等级必须为L、M、Q、H四个之一。"
//   too long for version 40 at the level:            "编码类", "初始化二维码", ""
//   width or height above 16384 pixels:              "二维码模块", "创建二维码", kQrSizeMessage

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/image/picture.h"
#include "qr/qr_error.h"
#include "qr/qr_record.h"

namespace tuvexa {

inline constexpr int32_t kQrDefaultSize = 100;
inline constexpr const char* kQrSizeMessage = "二维码宽度和高度不能超过16384像素。";

// What 创建二维码 would refuse for this content and level, or nothing when it
// encodes: a cheap test made before encoding.
std::optional<QrError> CheckQrContent(std::string_view content,
                                      std::optional<std::string_view> level = std::nullopt);

// The symbol: version, mask and module matrix (0 light, 1 dark). forcedMask
// 0..7 uses that data mask instead of the one with the lowest penalty.
QrResult<qr::二维码类> EncodeQrSymbol(std::string_view content, std::optional<std::string_view> level,
                                      int32_t forcedMask = -1);

// Where a symbol of the given modules per side lands on a picture of the
// requested size: the picture is at least the symbol with a two-module margin
// on each side (a smaller request gets that size; the caller stretches it),
// each module a scale x scale square, the symbol centred (left and top rounded down).
struct QrPlacement {
  int32_t width = 0;
  int32_t height = 0;
  int32_t scale = 0;
  int32_t left = 0;
  int32_t top = 0;
};
QrPlacement PlaceQrMatrix(int32_t modules, int32_t width, int32_t height);

// The symbol drawn on a picture of width x height pixels (0 or below: 100)
// filled with background, dark modules in foreground (colours 0x00BBGGRR).
QrResult<Picture> RenderQrPicture(const qr::二维码类& symbol, int64_t width, int32_t height,
                                  Colour background, Colour foreground);

// EncodeQrSymbol, then RenderQrPicture.
QrResult<Picture> CreateQrPicture(std::string_view content, std::optional<std::string_view> level,
                                  int64_t width, int32_t height, Colour background, Colour foreground);

// CreateQrPicture as the bytes of a 24-bit BMP file.
QrResult<std::vector<uint8_t>> 创建二维码(std::string_view content, std::optional<std::string_view> level,
                                          int64_t width, int32_t height, Colour background,
                                          Colour foreground);

}  // namespace tuvexa
