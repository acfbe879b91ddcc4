#include "platform/image/bmp.h"

namespace tuvexa {

namespace {
void Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> EncodeBmp24(const Picture& picture) {
  if (picture.empty()) return {};
  const std::size_t w = static_cast<std::size_t>(picture.width);
  const std::size_t h = static_cast<std::size_t>(picture.height);
  const std::size_t stride = (w * 3 + 3) & ~std::size_t{3};
  const std::size_t imageSize = stride * h;
  const std::size_t headerSize = 14 + 40;
  std::vector<uint8_t> out(headerSize + imageSize, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(headerSize + imageSize));
  Put32(out, 10, static_cast<uint32_t>(headerSize));
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<uint32_t>(w));
  Put32(out, 22, static_cast<uint32_t>(h));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 30, 0);  // BI_RGB
  Put32(out, 34, static_cast<uint32_t>(imageSize));
  Put32(out, 38, 3780);  // 96 DPI in pixels per metre
  Put32(out, 42, 3780);
  for (std::size_t y = 0; y < h; ++y) {
    uint8_t* row = out.data() + headerSize + (h - 1 - y) * stride;
    const Argb* src = picture.pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      const Argb p = src[x];
      row[3 * x] = static_cast<uint8_t>(p);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  return out;
}

}  // namespace tuvexa
