// The QR content check and the encoder: the check refuses exactly what the
// encoder refuses, and whatever encodes becomes a picture. The first byte is
// the level's text ("L", "M", "Q", "H", either case; any other is refused;
// a zero byte: no level given), the rest is the content.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "qr/qr_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tuvexa;
  if (size == 0) return 0;
  const std::optional<std::string_view> level =
      data[0] == 0 ? std::nullopt : std::optional(std::string_view(reinterpret_cast<const char*>(data), 1));
  const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::optional<QrError> refused = CheckQrContent(content, level);
  const auto symbol = EncodeQrSymbol(content, level);
  if (refused.has_value() == symbol.ok()) __builtin_trap();
  if (!symbol.ok()) return 0;
  if (!RenderQrPicture(symbol.value(), 120, 120, 0xFFFFFF, 0).ok()) __builtin_trap();
  return 0;
}
