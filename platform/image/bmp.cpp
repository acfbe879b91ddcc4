#include "platform/image/bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

namespace {

constexpr std::size_t kBmp24HeaderSize = 14 + 40;

std::size_t Bmp24Stride(const Picture& picture) {
  return (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t{3};
}

// The file and info headers of a 24-bit BMP of the picture.
void PutBmp24Header(const Picture& picture, std::vector<uint8_t>& out) {
  const std::size_t imageSize = Bmp24Stride(picture) * static_cast<std::size_t>(picture.height);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(kBmp24HeaderSize + imageSize));
  Put32(out, 10, static_cast<uint32_t>(kBmp24HeaderSize));
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<uint32_t>(picture.width));
  Put32(out, 22, static_cast<uint32_t>(picture.height));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 30, 0);  // BI_RGB
  Put32(out, 34, static_cast<uint32_t>(imageSize));
  Put32(out, 38, 3780);  // 96 DPI in pixels per metre
  Put32(out, 42, 3780);
}

// Row y of the picture as a BMP row (blue, green, red; the padding stays as it is).
void PutBmp24Row(const Picture& picture, int y, uint8_t* row) {
  const Argb* src = picture.row(y);
  for (int x = 0; x < picture.width; ++x) {
    const Argb p = src[x];
    row[3 * x] = static_cast<uint8_t>(p);
    row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
    row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
  }
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Picture& picture) {
  if (picture.empty()) return {};
  const std::size_t stride = Bmp24Stride(picture);
  const std::size_t h = static_cast<std::size_t>(picture.height);
  std::vector<uint8_t> out(kBmp24HeaderSize + stride * h, 0);
  PutBmp24Header(picture, out);
  for (std::size_t y = 0; y < h; ++y) {
    PutBmp24Row(picture, static_cast<int>(y), out.data() + kBmp24HeaderSize + (h - 1 - y) * stride);
  }
  return out;
}

bool WriteBmp24(const Picture& picture, const std::function<bool(std::span<const uint8_t>)>& put) {
  if (picture.empty()) return false;
  std::vector<uint8_t> header(kBmp24HeaderSize, 0);
  PutBmp24Header(picture, header);
  if (!put(header)) return false;
  // The rows go bottom up, about a megabyte at a time.
  const std::size_t stride = Bmp24Stride(picture);
  const int rowsAtOnce = static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 20) / stride));
  std::vector<uint8_t> piece(stride * static_cast<std::size_t>(rowsAtOnce), 0);
  for (int y = picture.height - 1; y >= 0;) {
    const int n = std::min(rowsAtOnce, y + 1);
    for (int i = 0; i < n; ++i) PutBmp24Row(picture, y - i, piece.data() + static_cast<std::size_t>(i) * stride);
    if (!put(std::span<const uint8_t>(piece.data(), stride * static_cast<std::size_t>(n)))) return false;
    y -= n;
  }
  return true;
}

namespace image {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;

// One colour channel of a 16- or 32-bit pixel given by a bit mask.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
  }
  uint8_t Extract(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Fewer bits are repeated into the low ones: 5-bit 31 gives 255, 24 gives 198.
    uint32_t out = v << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits) out |= out >> filled;
    return static_cast<uint8_t>(out);
  }
};

// What the info header of a device-independent bitmap says.
struct DibInfo {
  int width = 0;
  int height = 0;  // rows of the colour bitmap
  bool topDown = false;
  int bitsPerPixel = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha (16 and 32 bits a pixel)
  bool alphaMask = false;  // the alpha mask is in force
  uint64_t paletteAt = 0;
  int paletteEntrySize = 4;
  int paletteCount = 0;
  uint64_t end = 0;  // just past the header, the masks and the palette

  uint64_t Stride() const { return (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4; }
};

// Reads the info header at `at`. An icon's header counts the AND mask in its
// height, and its palette and pixels follow the header directly.
bool ParseDib(const ByteSource& src, uint64_t at, bool icon, DibInfo* info,
              SizeBound bound = SizeBound::kAllowed) {
  uint8_t h[124];
  if (!src.Read(at, h, 4)) return false;
  const uint32_t headerSize = Le32(h);
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    return false;
  }
  if (!src.Read(at, h, headerSize)) return false;
  int64_t width;
  int64_t height;
  int bpp;
  uint32_t compression = kBiRgb;
  uint32_t colourCount = 0;
  if (headerSize == 12) {
    width = Le16(h + 4);
    height = Le16(h + 6);
    bpp = Le16(h + 10);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
  } else {
    width = static_cast<int32_t>(Le32(h + 4));
    height = static_cast<int32_t>(Le32(h + 8));
    bpp = Le16(h + 14);
    compression = Le32(h + 16);
    colourCount = Le32(h + 32);
  }
  if (icon) {
    if (height <= 0) return false;
    height /= 2;
  } else if (height < 0) {
    info->topDown = true;
    height = -height;
  }
  if (!PictureSizeFits(bound, width, height)) return false;
  info->width = static_cast<int>(width);
  info->height = static_cast<int>(height);
  info->bitsPerPixel = bpp;

  uint64_t end = at + headerSize;
  switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (compression != kBiRgb) return false;
      break;
    case 16:
    case 32:
      if (compression == kBiRgb && icon && bpp == 32) {
        // Icons keep alpha in the fourth byte.
        info->masks[0] = 0x00FF0000;
        info->masks[1] = 0x0000FF00;
        info->masks[2] = 0x000000FF;
        info->masks[3] = 0xFF000000;
        info->alphaMask = true;
      } else if (compression == kBiRgb) {
        if (bpp == 16) {
          info->masks[0] = 0x7C00;
          info->masks[1] = 0x03E0;
          info->masks[2] = 0x001F;
        } else {
          info->masks[0] = 0x00FF0000;
          info->masks[1] = 0x0000FF00;
          info->masks[2] = 0x000000FF;
        }
      } else if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        // The masks follow a 40-byte header; longer headers hold them.
        const int count = compression == kBiAlphaBitfields || headerSize >= 56 ? 4 : 3;
        uint8_t m[16];
        if (headerSize == 40) {
          if (!src.Read(end, m, 4 * count)) return false;
          end += 4 * count;
        } else if (headerSize >= 40 + 4 * static_cast<uint32_t>(count)) {
          std::memcpy(m, h + 40, 4 * count);
        } else {
          return false;
        }
        for (int i = 0; i < count; ++i) info->masks[i] = Le32(m + 4 * i);
        info->alphaMask = count == 4 && info->masks[3] != 0;
        if (bpp == 16) {
          for (uint32_t& mask : info->masks) mask &= 0xFFFF;
        }
      } else {
        return false;
      }
      break;
    default:
      return false;
  }

  if (bpp <= 8) {
    const uint32_t full = 1u << bpp;
    info->paletteCount =
        static_cast<int>(headerSize == 12 || colourCount == 0 || colourCount > full ? full : colourCount);
    info->paletteEntrySize = headerSize == 12 ? 3 : 4;
    info->paletteAt = end;
    end += static_cast<uint64_t>(info->paletteCount) * info->paletteEntrySize;
  } else if (icon && colourCount > 0 && colourCount <= 256) {
    end += static_cast<uint64_t>(colourCount) * 4;  // a palette the pixels do not use
  }
  info->end = end;
  return true;
}

bool ReadPalette(const ByteSource& src, const DibInfo& info, std::array<Argb, 256>* palette) {
  uint8_t raw[256 * 4];
  const size_t n = static_cast<size_t>(info.paletteCount) * info.paletteEntrySize;
  if (!src.Read(info.paletteAt, raw, n)) return false;
  for (int i = 0; i < info.paletteCount; ++i) {
    const uint8_t* e = raw + i * info.paletteEntrySize;
    (*palette)[i] = 0xFF000000u | static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
  }
  return true;
}

// Decodes the colour pixels that start at `pixels`; the caller has checked
// that all rows are there. False for a palette index past the palette.
// `usedAlpha` tells whether the pixels carried alpha of their own.
bool DecodeRows(const DibInfo& info, const std::array<Argb, 256>& palette, const uint8_t* pixels,
                Picture* out, bool* usedAlpha) {
  const int w = info.width;
  const uint64_t stride = info.Stride();
  const Channel red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]), alpha(info.masks[3]);
  bool anyAlpha = false;
  for (int y = 0; y < info.height; ++y) {
    const uint8_t* row = pixels + stride * static_cast<uint64_t>(info.topDown ? y : info.height - 1 - y);
    Argb* dst = out->row(y);
    switch (info.bitsPerPixel) {
      case 1:
      case 4:
      case 8: {
        const int bpp = info.bitsPerPixel;
        const int perByte = 8 / bpp;
        const unsigned valueMask = (1u << bpp) - 1u;
        for (int x = 0; x < w; ++x) {
          const int shift = 8 - bpp * (x % perByte + 1);
          const unsigned index = (row[x / perByte] >> shift) & valueMask;
          if (index >= static_cast<unsigned>(info.paletteCount)) return false;
          dst[x] = palette[index];
        }
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = row + 3 * x;
          dst[x] = 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        }
        break;
      case 16:
      case 32:
        for (int x = 0; x < w; ++x) {
          const uint32_t v = info.bitsPerPixel == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
          const uint32_t a = info.alphaMask ? alpha.Extract(v) : 0xFFu;
          anyAlpha |= a != 0;
          dst[x] = a << 24 | static_cast<uint32_t>(red.Extract(v)) << 16 |
                   static_cast<uint32_t>(green.Extract(v)) << 8 | blue.Extract(v);
        }
        break;
    }
  }
  // Many writers leave the alpha bytes at 0: such a picture is opaque.
  if (info.alphaMask && !anyAlpha) {
    for (Argb& p : out->pixels) p |= 0xFF000000u;
  }
  *usedAlpha = info.alphaMask && anyAlpha;
  return true;
}

// Decodes the bitmap whose info header lies at `at` and whose pixels start at
// `pixelsAt`; an icon's AND mask follows the colour pixels.
Picture DecodeDib(std::span<const uint8_t> bytes, uint64_t at, uint64_t pixelsAt, bool icon) {
  const MemorySource src(bytes);
  DibInfo info;
  if (!ParseDib(src, at, icon, &info)) return {};
  if (icon) pixelsAt = info.end;
  std::array<Argb, 256> palette{};
  if (info.bitsPerPixel <= 8 && !ReadPalette(src, info, &palette)) return {};
  const uint64_t pixelBytes = info.Stride() * static_cast<uint64_t>(info.height);
  if (pixelsAt > bytes.size() || bytes.size() - pixelsAt < pixelBytes) return {};

  Picture picture = Picture::Zeroed(info.width, info.height);
  bool usedAlpha = false;
  if (!DecodeRows(info, palette, bytes.data() + pixelsAt, &picture, &usedAlpha)) return {};

  if (icon) {
    // An icon with alpha of its own ignores its AND mask; the others are cut by it.
    const bool hasAlpha = usedAlpha;
    const uint64_t maskAt = pixelsAt + pixelBytes;
    const uint64_t maskStride = (static_cast<uint64_t>(info.width) + 31) / 32 * 4;
    if (!hasAlpha && maskAt <= bytes.size() && bytes.size() - maskAt >= maskStride * info.height) {
      for (int y = 0; y < info.height; ++y) {
        const uint8_t* row = bytes.data() + maskAt + maskStride * static_cast<uint64_t>(info.height - 1 - y);
        for (int x = 0; x < info.width; ++x) {
          if (row[x / 8] & (0x80 >> (x % 8))) picture.at(x, y) &= 0x00FFFFFFu;
        }
      }
    }
  }
  return picture;
}

}  // namespace

Picture DecodeBmp(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return {};
  return DecodeDib(bytes, kFileHeaderSize, Le32(bytes.data() + 10), false);
}

std::optional<PictureSize> ReadBmpSize(const ByteSource& source, SizeBound bound) {
  uint8_t header[kFileHeaderSize];
  if (!source.Read(0, header, sizeof header) || header[0] != 'B' || header[1] != 'M') return std::nullopt;
  DibInfo info;
  if (!ParseDib(source, kFileHeaderSize, false, &info, bound)) return std::nullopt;
  return PictureSize{info.width, info.height};
}

Picture DecodeIconBitmap(std::span<const uint8_t> entry) { return DecodeDib(entry, 0, 0, true); }

std::optional<PictureSize> ReadIconBitmapSize(const ByteSource& source, uint64_t at, SizeBound bound) {
  DibInfo info;
  if (!ParseDib(source, at, true, &info, bound)) return std::nullopt;
  return PictureSize{info.width, info.height};
}

}  // namespace image
}  // namespace tuvexa
