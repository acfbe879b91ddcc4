#include "platform/image/png.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <new>

namespace tuvexa::image {

// libpng reports a fatal error through the error function, which must not
// return: it jumps back to the setjmp of the one step that is running. Every
// step is a function of its own that keeps all state in a struct its caller
// owns, so the jump skips no destructor and leaves no local in doubt.

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Picture pixels are 0xAARRGGBB words: B, G, R, A in memory here.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::span<const uint8_t> bytes;
  size_t pos = 0;

  ~ReadState() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

void ReadData(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
  if (s->bytes.size() - s->pos < n) png_error(png, "data ends too soon");
  std::memcpy(out, s->bytes.data() + s->pos, n);
  s->pos += n;
}

// Reads the header and asks for 8-bit pixels in the picture's layout.
bool ReadInfo(ReadState* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_structp png = s->png;
  png_set_read_fn(png, s, ReadData);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_read_info(png, s->info);
  png_set_expand(png);  // palette, grey below 8 bits, tRNS as alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (kLittleEndian) {
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, s->info);
  return true;
}

bool ReadRows(ReadState* s, png_bytepp rows) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_read_image(s->png, rows);
  return true;
}

}  // namespace

Picture DecodePng(std::span<const uint8_t> bytes) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    return {};
  }
  ReadState state;
  state.bytes = bytes;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!state.png) return {};
  state.info = png_create_info_struct(state.png);
  if (!state.info || !ReadInfo(&state)) return {};
  const png_uint_32 width = png_get_image_width(state.png, state.info);
  const png_uint_32 height = png_get_image_height(state.png, state.info);
  if (!PictureSizeAllowed(width, height) || png_get_rowbytes(state.png, state.info) != width * 4u) return {};

  Picture picture = Picture::Zeroed(static_cast<int>(width), static_cast<int>(height));
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(picture.row(static_cast<int>(y)));
  }
  if (!ReadRows(&state, rows.data())) return {};
  return picture;
}

std::optional<PictureSize> ReadPngSize(const ByteSource& source, SizeBound bound) {
  uint8_t h[29];
  if (!source.Read(0, h, sizeof h) || std::memcmp(h, kSignature, sizeof kSignature) != 0 ||
      Be32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  const uint32_t width = Be32(h + 16), height = Be32(h + 20);
  const int depth = h[24], type = h[25];
  bool valid;
  switch (type) {
    case 0:
      valid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
      break;
    case 3:
      valid = depth == 1 || depth == 2 || depth == 4 || depth == 8;
      break;
    case 2:
    case 4:
    case 6:
      valid = depth == 8 || depth == 16;
      break;
    default:
      valid = false;
  }
  if (!valid || !PictureSizeFits(bound, width, height)) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

namespace {

struct WriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t>* out = nullptr;

  ~WriteState() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void WriteData(png_structp png, png_bytep data, size_t n) {
  auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    s->out->insert(s->out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) png_error(png, "out of memory");
}

void FlushData(png_structp) {}

// Feeds the picture's rows as they are: libpng drops the alpha byte.
bool Compress(WriteState* s, const Picture* picture) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_structp png = s->png;
  png_set_write_fn(png, s, WriteData, FlushData);
  png_set_IHDR(png, s->info, static_cast<png_uint_32>(picture->width),
               static_cast<png_uint_32>(picture->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, s->info, 3780, 3780, PNG_RESOLUTION_METER);  // 96 DPI
  // Run-length deflate after libpng's usual choice of row filters: on
  // photo-like pages about as small as the default and twice as fast
  // (bench_image_encode), on flat pages somewhat larger.
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, s->info);
  if (kLittleEndian) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < picture->height; ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(picture->row(y)));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
  if (picture.empty()) return {};
  std::vector<uint8_t> out;
  WriteState state;
  state.out = &out;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!state.png) return {};
  state.info = png_create_info_struct(state.png);
  if (!state.info) return {};
  try {
    out.reserve(static_cast<size_t>(picture.width) * picture.height);
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (!Compress(&state, &picture)) return {};
  return out;
}

}  // namespace tuvexa::image
