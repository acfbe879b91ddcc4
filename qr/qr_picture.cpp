/*
 * Turns text into a QR Code picture in fixed steps. CheckArguments checks the content and picks
 * the level, ResolveSize bounds both sides, Encode builds the symbol with a fresh encoder, and
 * Render paints it where PlaceQrMatrix puts it. Each public entry runs its steps in one try block,
 * so the first QrException raised ends the remaining steps and comes back as the QrError. 创建二维码
 * adds BMP encoding on top of CreateQrPicture.
 */
#include "qr/qr_picture.h"

#include <algorithm>
#include <string>

#include "platform/image/bmp.h"
#include "platform/text/text.h"
#include "qr/encoder.h"

namespace tuvexa {

namespace {

// Only ASCII letters are uppercased, so "h" finds H. Every other byte stays as it is, so any text
// but the four single letters fails, the empty one included.
const qr::容错级别类& ParseLevel(std::optional<std::string_view> level) {
  if (!level) return qr::EcLevelSet[0];
  std::string upper(*level);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  const qr::容错级别类* found = qr::FindEcLevel(upper);
  if (!found) qr::RaiseQrError(kQrModuleName, "创建二维码", "容错等级必须为L、M、Q、H四个之一。");
  return *found;
}

// The checks made before anything is encoded; gives the level.
const qr::容错级别类& CheckArguments(std::string_view content, std::optional<std::string_view> level) {
  // The blank test runs first, so blank content with a bad level reports the blank failure.
  if (IsBlank(content)) qr::RaiseQrError(kQrModuleName, "编码", "没有编码内容");
  return ParseLevel(level);
}

int32_t ResolveSize(int64_t requested) {
  // The value is narrowed to 32 bits only after it has passed the upper bound.
  if (requested <= 0) return kQrDefaultSize;
  if (requested > kMaxPictureSide) qr::RaiseQrError(kQrModuleName, "创建二维码", kQrSizeMessage);
  return static_cast<int32_t>(requested);
}

qr::二维码类 Encode(std::string_view content, const qr::容错级别类& level, int32_t forcedMask) {
  qr::二维码类 symbol;
  qr::编码类().编码(content, level, symbol, forcedMask);
  return symbol;
}

Picture Render(const qr::二维码类& symbol, int32_t width, int32_t height, Colour background,
               Colour foreground) {
  const qr::字节矩阵类& modules = symbol.GetMatrix();
  const int32_t n = modules.GetByteMatrixWidth();
  const QrPlacement place = PlaceQrMatrix(n, width, height);
  Picture picture(place.width, place.height, ArgbFromColour(background));
  const Argb ink = ArgbFromColour(foreground);
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      // Column first, row second; any cell other than 1 keeps the background colour.
      if (modules.GetByteMatrixCell(c, r) != 1) continue;
      const int32_t x0 = place.left + c * place.scale;
      const int32_t y0 = place.top + r * place.scale;
      for (int32_t y = y0; y < y0 + place.scale; ++y) {
        // Writes scale consecutive pixels from (x0, y), one row of the module's square for each y.
        std::fill_n(&picture.at(x0, y), place.scale, ink);
      }
    }
  }
  return picture;
}

}  // namespace

std::optional<QrError> CheckQrContent(std::string_view content, std::optional<std::string_view> level) {
  try {
    const qr::容错级别类& lv = CheckArguments(content, level);
    qr::二维码类 symbol;
    qr::位向量类 dataBits;
    // Runs only the encoder's planning step, so its failures are reported without a picture being
    // rendered.
    qr::编码类::PlanSymbol(content, lv, symbol, dataBits);
    return std::nullopt;
  } catch (const qr::QrException& e) {
    return e.error();
  }
}

QrResult<qr::二维码类> EncodeQrSymbol(std::string_view content, std::optional<std::string_view> level,
                                      int32_t forcedMask) {
  try {
    return Encode(content, CheckArguments(content, level), forcedMask);
  } catch (const qr::QrException& e) {
    return e.error();
  }
}

QrPlacement PlaceQrMatrix(int32_t modules, int32_t width, int32_t height) {
  const int32_t padded = modules + 4;
  QrPlacement place;
  // Because width and height are each at least modules + 4, scale is at least 1. Example: 21
  // modules on 100 x 100 give padded 25 and scale 4, so the symbol is 84 pixels wide and left =
  // top = (100 - 84) / 2 = 8.
  place.width = std::max(width, padded);
  place.height = std::max(height, padded);
  // The smaller of the two ratios, truncated: both are quotients of whole numbers.
  place.scale = std::min(place.width / padded, place.height / padded);
  place.left = (place.width - modules * place.scale) / 2;
  place.top = (place.height - modules * place.scale) / 2;
  return place;
}

QrResult<Picture> RenderQrPicture(const qr::二维码类& symbol, int64_t width, int32_t height,
                                  Colour background, Colour foreground) {
  try {
    return Render(symbol, ResolveSize(width), ResolveSize(height), background, foreground);
  } catch (const qr::QrException& e) {
    return e.error();
  }
}

QrResult<Picture> CreateQrPicture(std::string_view content, std::optional<std::string_view> level,
                                  int64_t width, int32_t height, Colour background, Colour foreground) {
  try {
    const qr::容错级别类& lv = CheckArguments(content, level);
    // Both sizes are checked before encoding, so a size failure costs no encoding, while a content
    // or level failure is still reported ahead of it.
    const int32_t w = ResolveSize(width);
    const int32_t h = ResolveSize(height);
    return Render(Encode(content, lv, -1), w, h, background, foreground);
  } catch (const qr::QrException& e) {
    return e.error();
  }
}

QrResult<std::vector<uint8_t>> 创建二维码(std::string_view content, std::optional<std::string_view> level,
                                          int64_t width, int32_t height, Colour background,
                                          Colour foreground) {
  QrResult<Picture> picture = CreateQrPicture(content, level, width, height, background, foreground);
  if (!picture) return picture.error();
  return EncodeBmp24(picture.value());
}

}  // namespace tuvexa
