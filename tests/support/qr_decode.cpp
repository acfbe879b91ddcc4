/*
 * Decodes QR Code symbols for the tests. Decode converts the picture to one grey byte per pixel
 * and scans it with zbar, with every symbology but QR Code switched off. It collects each QR
 * symbol's data in zbar's order. The two public functions differ only in zbar's binary setting.
 */
#include "tests/support/qr_decode.h"

#include <zbar.h>

#include <cstdint>
#include <memory>

namespace tuvexa::test {

namespace {

std::vector<std::string> Decode(const Picture& picture, bool binary) {
  if (picture.empty()) return {};
  // Luma weights 299/587/114 out of 1000, so pure red (255, 0, 0) becomes 76. The alpha byte is
  // not read.
  std::vector<uint8_t> grey(picture.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const Argb p = picture.pixels[i];
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    grey[i] = static_cast<uint8_t>((299 * r + 587 * g + 114 * b) / 1000);
  }
  std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
      zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
  // Switches every symbology off, then QR Code back on.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY,
                                      binary ? 1 : 0);
  std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                 zbar::zbar_image_destroy);
  // Y800 is one byte per pixel. The image only points at `grey`, which is declared earlier and so
  // outlives it; the null cleanup leaves freeing to the vector.
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(picture.width),
                            static_cast<unsigned>(picture.height));
  zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
  std::vector<std::string> texts;
  // zbar_scan_image returns the symbol count, or a negative value on error; both zero and errors
  // give an empty list.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return texts;
  for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
       symbol = zbar::zbar_symbol_next(symbol)) {
    if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
    // The explicit length keeps NUL bytes in binary data.
    texts.emplace_back(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
  }
  return texts;
}

}  // namespace

std::vector<std::string> DecodeQrCodes(const Picture& picture) { return Decode(picture, true); }

std::vector<std::string> DecodeQrTexts(const Picture& picture) { return Decode(picture, false); }

}  // namespace tuvexa::test
