#include "platform/image/jpeg.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <new>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tuvexa::image {

// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back to the setjmp of the one step that is running. Every such step
// is a function of its own that keeps all state in a struct its caller owns,
// so the jump skips no destructor and leaves no local of the step in doubt.

namespace {

// Picture pixels are 0xAARRGGBB words; in memory that is B, G, R, A here.
constexpr J_COLOR_SPACE kPixelSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kPixelSpaceNoAlpha =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Messages are not shown. A file that ends too soon is unreadable, although
// libjpeg would carry on with grey: whether the data simply stop, or an end
// marker (or any other marker) comes where the picture's data should go on.
// Other warnings are harmless.
void OnMessage(j_common_ptr cinfo, int level) {
  const int code = cinfo->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) OnError(cinfo);
}

void InitErrors(ErrorManager* err) {
  jpeg_std_error(&err->pub);
  err->pub.error_exit = OnError;
  err->pub.emit_message = OnMessage;
}

// Real files have at most a few dozen scans. Each scan walks the whole
// picture again however few bytes it holds, so a file of thousands of tiny
// scans would decode for minutes: past this many it is refused as damaged.
constexpr int kMaxJpegScans = 1000;

// libjpeg calls this while it reads the picture's data, many times a scan.
void OnProgress(j_common_ptr common) {
  const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (cinfo->input_scan_number > kMaxJpegScans) OnError(common);
}

struct DecodeState {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  bool created = false;
};

bool ReadHeader(DecodeState* s, const uint8_t* data, size_t size) {
  if (setjmp(s->err.jump)) return false;
  s->cinfo.err = &s->err.pub;
  s->created = true;  // destroying a zeroed struct is harmless
  jpeg_create_decompress(&s->cinfo);
  s->progress.progress_monitor = OnProgress;
  s->cinfo.progress = &s->progress;
  jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s->cinfo, TRUE);
  return true;
}

bool StartDecompress(DecodeState* s) {
  if (setjmp(s->err.jump)) return false;
  jpeg_start_decompress(&s->cinfo);
  return true;
}

// Straight into the picture's rows: libjpeg converts to the pixel layout.
bool ReadPixelRows(DecodeState* s, Picture* out) {
  if (setjmp(s->err.jump)) return false;
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out->row(static_cast<int>(s->cinfo.output_scanline)));
    if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) return false;
  }
  return true;
}

// CMYK rows, converted one at a time. Adobe's files store the inks inverted
// (255 = no ink), and libjpeg hands them over as stored.
bool ReadCmykRows(DecodeState* s, uint8_t* scratch, Picture* out) {
  if (setjmp(s->err.jump)) return false;
  const bool inverted = s->cinfo.saw_Adobe_marker;
  const int w = static_cast<int>(s->cinfo.output_width);
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    const int y = static_cast<int>(s->cinfo.output_scanline);
    JSAMPROW row = scratch;
    if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) return false;
    Argb* dst = out->row(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = scratch + 4 * x;
      unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yy = 255 - yy;
        k = 255 - k;
      }
      const unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (yy * k + 127) / 255;
      dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return true;
}

struct DecodeCleanup {
  DecodeState* s;
  ~DecodeCleanup() {
    if (s->created) jpeg_destroy_decompress(&s->cinfo);
  }
};

}  // namespace

Picture DecodeJpeg(std::span<const uint8_t> bytes) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
  DecodeState state;
  InitErrors(&state.err);
  DecodeCleanup cleanup{&state};
  if (!ReadHeader(&state, bytes.data(), bytes.size())) return {};
  jpeg_decompress_struct& cinfo = state.cinfo;
  if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) return {};
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : kPixelSpace;
  if (!StartDecompress(&state)) return {};
  if (!PictureSizeAllowed(cinfo.output_width, cinfo.output_height)) return {};

  Picture picture =
      Picture::Zeroed(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  if (cmyk) {
    std::vector<uint8_t> scratch(static_cast<size_t>(cinfo.output_width) * 4);
    if (!ReadCmykRows(&state, scratch.data(), &picture)) return {};
  } else if (!ReadPixelRows(&state, &picture)) {
    return {};
  }
  return picture;
}

namespace {

// libjpeg reads a file's header through this source: the bytes are read a
// block at a time, and the segments it skips are never read.
struct HeaderSource {
  jpeg_source_mgr pub{};
  const ByteSource* source = nullptr;
  uint64_t next = 0;  // the offset of the next block
  uint8_t block[4096];
};

HeaderSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<HeaderSource*>(cinfo->src); }

void InitSource(j_decompress_ptr) {}

boolean FillBlock(j_decompress_ptr cinfo) {
  HeaderSource* s = SourceOf(cinfo);
  const size_t got = s->source->ReadAt(s->next, s->block, sizeof s->block);
  if (got == 0) WARNMS(cinfo, JWRN_JPEG_EOF);  // an error here: the header is cut short
  s->next += got;
  s->pub.next_input_byte = s->block;
  s->pub.bytes_in_buffer = got;
  return TRUE;
}

void SkipBytes(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  HeaderSource* s = SourceOf(cinfo);
  const auto skip = static_cast<uint64_t>(n);
  if (skip <= s->pub.bytes_in_buffer) {
    s->pub.next_input_byte += skip;
    s->pub.bytes_in_buffer -= skip;
    return;
  }
  s->next += skip - s->pub.bytes_in_buffer;
  s->pub.bytes_in_buffer = 0;
}

void TermSource(j_decompress_ptr) {}

bool ReadHeaderFrom(DecodeState* s, HeaderSource* src) {
  if (setjmp(s->err.jump)) return false;
  s->cinfo.err = &s->err.pub;
  s->created = true;
  jpeg_create_decompress(&s->cinfo);
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillBlock;
  src->pub.skip_input_data = SkipBytes;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  s->cinfo.src = &src->pub;
  jpeg_read_header(&s->cinfo, TRUE);
  return true;
}

}  // namespace

// The size libjpeg reads from the header (every segment up to the picture's
// data), so that it is the size of the picture that decodes.
std::optional<PictureSize> ReadJpegSize(const ByteSource& source, SizeBound bound) {
  uint8_t b[3];
  if (!source.Read(0, b, 3) || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF) return std::nullopt;
  DecodeState state;
  InitErrors(&state.err);
  DecodeCleanup cleanup{&state};
  HeaderSource src;
  src.source = &source;
  if (!ReadHeaderFrom(&state, &src)) return std::nullopt;
  const jpeg_decompress_struct& cinfo = state.cinfo;
  if (!PictureSizeFits(bound, cinfo.image_width, cinfo.image_height)) return std::nullopt;
  return PictureSize{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height)};
}

namespace {

struct EncodeState {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  jpeg_destination_mgr dest{};
  std::vector<uint8_t>* out = nullptr;
  bool created = false;
};

EncodeState* StateOf(j_compress_ptr cinfo) { return static_cast<EncodeState*>(cinfo->client_data); }

void InitDestination(j_compress_ptr cinfo) {
  EncodeState* s = StateOf(cinfo);
  s->dest.next_output_byte = s->out->data();
  s->dest.free_in_buffer = s->out->size();
}

// The output vector grows; a failed growth is libjpeg's out-of-memory error.
boolean GrowDestination(j_compress_ptr cinfo) {
  EncodeState* s = StateOf(cinfo);
  const size_t used = s->out->size();
  bool grown = true;
  try {
    s->out->resize(used * 2);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  s->dest.next_output_byte = s->out->data() + used;
  s->dest.free_in_buffer = s->out->size() - used;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  EncodeState* s = StateOf(cinfo);
  s->out->resize(s->out->size() - s->dest.free_in_buffer);
}

bool Compress(EncodeState* s, const Picture* picture) {
  if (setjmp(s->err.jump)) return false;
  jpeg_compress_struct& cinfo = s->cinfo;
  cinfo.err = &s->err.pub;
  s->created = true;
  jpeg_create_compress(&cinfo);
  cinfo.client_data = s;
  s->dest.init_destination = InitDestination;
  s->dest.empty_output_buffer = GrowDestination;
  s->dest.term_destination = TermDestination;
  cinfo.dest = &s->dest;
  cinfo.image_width = static_cast<JDIMENSION>(picture->width);
  cinfo.image_height = static_cast<JDIMENSION>(picture->height);
  cinfo.input_components = 4;
  cinfo.in_color_space = kPixelSpaceNoAlpha;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = 96;
  cinfo.Y_density = 96;
  jpeg_start_compress(&cinfo, TRUE);
  // libjpeg only reads the rows it is given.
  constexpr int kBatch = 16;
  JSAMPROW rows[kBatch];
  while (cinfo.next_scanline < cinfo.image_height) {
    const int first = static_cast<int>(cinfo.next_scanline);
    const int count = std::min(kBatch, picture->height - first);
    for (int i = 0; i < count; ++i) {
      rows[i] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(picture->row(first + i)));
    }
    jpeg_write_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count));
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Picture& picture) {
  if (picture.empty()) return {};
  std::vector<uint8_t> out;
  EncodeState state;
  InitErrors(&state.err);
  state.out = &out;
  bool ok = false;
  try {
    out.resize(static_cast<size_t>(picture.width) * picture.height / 4 + 4096);
    ok = Compress(&state, &picture);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (state.created) jpeg_destroy_compress(&state.cinfo);
  if (!ok) return {};
  return out;
}

}  // namespace tuvexa::image
