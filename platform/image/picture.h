#pragma once
// A decoded picture in memory: what LoadPicture gives and the drawing board draws.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tuvexa {

// A Windows RGB colour as the templates store it: 0x00BBGGRR.
using Colour = uint32_t;

// Pixel value 0xAARRGGBB, the layout of QImage::Format_ARGB32 on this machine.
using Argb = uint32_t;

inline constexpr Argb ArgbFromColour(Colour c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr Colour ColourFromArgb(Argb p) {
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Rows top-down, no padding. An empty picture (width or height 0) stands for
// "unreadable" wherever a picture is decoded.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Argb> pixels;

  Picture() = default;
  Picture(int w, int h, Argb fill = 0xFFFFFFFFu)
      : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  bool empty() const { return width <= 0 || height <= 0; }
  Argb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Argb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The first pixel of row y.
  const Argb* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  Argb* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  // Sets a pixel; a point outside the picture changes nothing.
  void set(int x, int y, Argb p) {
    if (x >= 0 && y >= 0 && x < width && y < height) at(x, y) = p;
  }
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Largest side and area a picture may have; anything larger is unreadable,
// and every size a user types or a file supplies is bounded by the side.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;

// True when a picture of this size may be held: both sides from 1 to
// kMaxPictureSide and no more than kMaxPicturePixels in all. Decoders ask
// before they allocate anything for the pixels.
inline constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace tuvexa
