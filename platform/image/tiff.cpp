/*
 * Decodes, measures and encodes TIFF files held in memory by giving libtiff client procedures over
 * a TiffStream. Reading comes from a ByteSource; writing goes into a vector that grows as libtiff
 * writes, and one position serves both. Open installs quiet handlers, so a failure shows only in
 * return values. DecodeTiff and ReadTiffSize check the signature before opening read-only;
 * EncodeTiff sets the tags, writes RGB scanlines, then flushes. Every opened handle ends with
 * TIFFClose.
 */
#include "platform/image/tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace tuvexa::image {

namespace {

// libtiff reads and writes through these procedures: reading from a byte
// source, writing into a growing vector.
struct TiffStream {
  const ByteSource* source = nullptr;
  std::vector<uint8_t>* sink = nullptr;
  uint64_t pos = 0;

  // The callers set exactly one of source and sink, so the size is the source's size when reading
  // and the vector's current length when writing.
  uint64_t Size() const { return source ? source->Size() : sink->size(); }
};

TiffStream* StreamOf(thandle_t handle) { return static_cast<TiffStream*>(handle); }

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t n) {
  TiffStream* s = StreamOf(handle);
  // A write-only stream refuses reads with -1; the position advances by the bytes actually got.
  if (!s->source || n < 0) return -1;
  const size_t got = s->source->ReadAt(s->pos, static_cast<uint8_t*>(buffer), static_cast<size_t>(n));
  s->pos += got;
  return static_cast<tmsize_t>(got);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t n) {
  TiffStream* s = StreamOf(handle);
  if (!s->sink || n < 0) return -1;
  // A write past the end grows the vector and zero-fills any gap a seek left. For example, pos 100
  // and n 8 on a 40-byte sink resize it to 108, with bytes 40 to 99 zero. A write inside the
  // vector overwrites in place.
  const uint64_t end = s->pos + static_cast<uint64_t>(n);
  try {
    if (end > s->sink->size()) s->sink->resize(end);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(s->sink->data() + s->pos, buffer, static_cast<size_t>(n));
  s->pos = end;
  return n;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  TiffStream* s = StreamOf(handle);
  // SEEK_SET, or any other whence, counts from 0; the position may pass the end.
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->pos;
  if (whence == SEEK_END) base = s->Size();
  s->pos = base + offset;
  return s->pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return StreamOf(handle)->Size(); }
// Mapping is declined; the "m" in each open mode also asks libtiff not to map.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// Errors and warnings are not printed: a failure shows in the results.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* Open(TiffStream* stream, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
  TIFF* tif = TIFFClientOpenExt("memory", mode, stream, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                MapProc, UnmapProc, options);
  // The options are needed only while opening, so they are freed whether or not the open worked.
  TIFFOpenOptionsFree(options);
  return tif;
}

// Fails when either dimension tag is missing or the size is outside the bound; with kAllowed,
// 20000 by 10 fails on the side limit, while kStated lets it through.
std::optional<PictureSize> SizeOf(TIFF* tif, SizeBound bound = SizeBound::kAllowed) {
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
      !PictureSizeFits(bound, width, height)) {
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

bool IsTiff(const ByteSource& source) {
  uint8_t h[4];
  // Classic TIFF and BigTIFF signatures, little- and big-endian.
  return source.Read(0, h, 4) && (std::memcmp(h, "II*\0", 4) == 0 || std::memcmp(h, "MM\0*", 4) == 0 ||
                                  std::memcmp(h, "II+\0", 4) == 0 || std::memcmp(h, "MM\0+", 4) == 0);
}

}  // namespace

Picture DecodeTiff(std::span<const uint8_t> bytes) {
  const MemorySource source(bytes);
  if (!IsTiff(source)) return {};
  TiffStream stream{&source, nullptr, 0};
  TIFF* tif = Open(&stream, "rm");
  if (!tif) return {};
  Picture picture;
  char message[1024];
  const std::optional<PictureSize> size = SizeOf(tif);
  // The message that TIFFRGBAImageOK fills on refusal is not used.
  if (size && TIFFRGBAImageOK(tif, message)) {
    try {
      // On a failed allocation the handle is closed before returning empty.
      picture = Picture::Zeroed(size->width, size->height);
    } catch (const std::bad_alloc&) {
      TIFFClose(tif);
      return {};
    }
    // libtiff gives 0xAABBGGRR words, premultiplied.
    auto* raster = reinterpret_cast<uint32_t*>(picture.pixels.data());
    // The final 1 stops reading at the first error, and the partly filled picture is then dropped.
    if (TIFFReadRGBAImageOriented(tif, static_cast<uint32_t>(size->width),
                                  static_cast<uint32_t>(size->height), raster, ORIENTATION_TOPLEFT, 1)) {
      for (Argb& p : picture.pixels) {
        // Converts to 0xAARRGGBB and undoes premultiplication with rounding. For example, alpha
        // 128 and a stored red of 64 give (64*255+64)/128 = 128. Alpha 0 and 255 skip the
        // division, which also avoids dividing by zero.
        const uint32_t a = p >> 24;
        uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        if (a != 0xFF && a != 0) {
          r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
          g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
          b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        p = a << 24 | r << 16 | g << 8 | b;
      }
    } else {
      picture = Picture();
    }
  }
  TIFFClose(tif);
  return picture;
}

std::optional<PictureSize> ReadTiffSize(const ByteSource& source, SizeBound bound) {
  if (!IsTiff(source)) return std::nullopt;
  TiffStream stream{&source, nullptr, 0};
  TIFF* tif = Open(&stream, "rm");
  if (!tif) return std::nullopt;
  const std::optional<PictureSize> size = SizeOf(tif, bound);
  TIFFClose(tif);
  return size;
}

std::vector<uint8_t> EncodeTiff(const Picture& picture) {
  if (picture.empty()) return {};
  std::vector<uint8_t> out;
  std::vector<uint8_t> row;
  try {
    // The reserve is about 1.5 bytes per pixel plus 4096; the vector still grows past it if
    // needed.
    out.reserve(static_cast<size_t>(picture.width) * picture.height * 3 / 2 + 4096);
    row.resize(static_cast<size_t>(picture.width) * 3);
  } catch (const std::bad_alloc&) {
    return {};
  }
  TiffStream stream{nullptr, &out, 0};
  TIFF* tif = Open(&stream, "wm");
  if (!tif) return {};
  const uint32_t w = static_cast<uint32_t>(picture.width), h = static_cast<uint32_t>(picture.height);
  // && stops at the first refused tag, and the row loop is then skipped; TIFFDefaultStripSize lets
  // libtiff pick the rows per strip.
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h) &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, 96.0) && TIFFSetField(tif, TIFFTAG_YRESOLUTION, 96.0) &&
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  for (uint32_t y = 0; ok && y < h; ++y) {
    const Argb* src = picture.row(static_cast<int>(y));
    for (uint32_t x = 0; x < w; ++x) {
      // Each 0xAARRGGBB pixel becomes R, G, B bytes; alpha is dropped.
      row[3 * x] = static_cast<uint8_t>(src[x] >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(src[x]);
    }
    // A negative result ends the loop.
    ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
  }
  // TIFFFlush writes the pending strip and directory; the handle is closed even after a failure,
  // and out is then discarded.
  ok = ok && TIFFFlush(tif);
  TIFFClose(tif);
  if (!ok) return {};
  return out;
}

}  // namespace tuvexa::image
