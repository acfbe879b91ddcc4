#pragma once
// A decoded picture in memory: what LoadPicture gives and the drawing board draws.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>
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

// Memory for pixels, handed out zeroed by calloc. A large block comes straight
// from the system as pages that cost memory only once something is written on
// them, so a decoder can make a picture of the size a header states and fill
// it as the data arrive: a file whose data run out early costs what it held,
// not what it claimed. A vector's value-initialised elements keep calloc's
// zeros untouched; that is sound because pixels are never resized after a
// picture is made, so no element is value-initialised over written memory.
template <typename T>
struct ZeroPageAllocator {
  using value_type = T;

  ZeroPageAllocator() = default;
  template <typename U>
  ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    if (void* p = std::calloc(n ? n : 1, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;  // leaves the zeros
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroPageAllocator&, const ZeroPageAllocator&) { return true; }
};

using Pixels = std::vector<Argb, ZeroPageAllocator<Argb>>;

// Rows top-down, no padding. An empty picture (width or height 0) stands for
// "unreadable" wherever a picture is decoded.
struct Picture {
  int width = 0;
  int height = 0;
  Pixels pixels;

  Picture() = default;
  // Every pixel fill.
  Picture(int w, int h, Argb fill = 0xFFFFFFFFu)
      : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0), pixels(PixelCount(), fill) {}
  // Every pixel 0 (transparent black) without a page of it written yet: what
  // a decoder fills.
  static Picture Zeroed(int w, int h) {
    Picture p;
    p.width = w > 0 && h > 0 ? w : 0;
    p.height = w > 0 && h > 0 ? h : 0;
    p.pixels = Pixels(p.PixelCount());
    return p;
  }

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

 private:
  std::size_t PixelCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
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
