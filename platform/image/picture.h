#pragma once
// A decoded picture in memory: what LoadPicture gives and the drawing board draws.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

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

// The pixels of a picture. Zeroed pixels come from calloc: every pixel is 0
// until it is written, and a large block comes straight from the system as
// pages that cost memory only once something is written on them. So a
// decoder can make a picture of the size a header states and fill it as the
// data arrive: a file whose data run out early costs what it held, not what
// it claimed. Pixels of one colour, or copied, are written whole at once
// anyway and come from operator new like any other object.
// Gives a block of Pixels back the way it was had.
struct PixelRelease {
  bool fromCalloc = false;
  void operator()(Argb* p) const noexcept;
};

class Pixels {
 public:
  using value_type = Argb;
  using size_type = std::size_t;
  using iterator = Argb*;
  using const_iterator = const Argb*;

  Pixels() = default;
  // n pixels of 0, not one of them written.
  explicit Pixels(std::size_t n) : data_(ZeroedBlock(n)), size_(n) {}
  Pixels(std::size_t n, Argb fill) : data_(Block(n)), size_(n) { std::fill_n(data_.get(), n, fill); }
  Pixels(const Pixels& other) : data_(Block(other.size_)), size_(other.size_) {
    std::copy_n(other.begin(), size_, data_.get());
  }
  Pixels(Pixels&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
  Pixels& operator=(const Pixels& other) {
    if (this != &other) *this = Pixels(other);
    return *this;
  }
  Pixels& operator=(Pixels&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Argb* data() { return data_.get(); }
  const Argb* data() const { return data_.get(); }
  Argb* begin() { return data_.get(); }
  Argb* end() { return data_.get() + size_; }
  const Argb* begin() const { return data_.get(); }
  const Argb* end() const { return data_.get() + size_; }
  Argb& operator[](std::size_t i) { return data_[i]; }
  const Argb& operator[](std::size_t i) const { return data_[i]; }

  friend bool operator==(const Pixels& a, const Pixels& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  using Release = PixelRelease;
  using Holder = std::unique_ptr<Argb[], Release>;

  // n pixels from operator new, and n pixels of 0 from calloc (none for 0).
  static Holder Block(std::size_t n);
  static Holder ZeroedBlock(std::size_t n);

  Holder data_;
  std::size_t size_ = 0;
};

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
  std::size_t PixelCount() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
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

// How a header's size is taken: kAllowed refuses a size PictureSizeAllowed
// refuses; kStated gives any size of 1 to INT32_MAX pixels a side, so that a
// user can be told how large a picture is when it is too large to read.
enum class SizeBound { kAllowed, kStated };
inline constexpr bool PictureSizeFits(SizeBound bound, int64_t width, int64_t height) {
  if (bound == SizeBound::kAllowed) return PictureSizeAllowed(width, height);
  return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX;
}

}  // namespace tuvexa
