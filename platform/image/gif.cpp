#include "platform/image/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/image/palette.h"

namespace tuvexa::image {

namespace {

struct GifReader {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

int ReadGif(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<GifReader*>(gif->UserData);
  const size_t count = std::min(static_cast<size_t>(n), r->bytes.size() - r->pos);
  std::memcpy(out, r->bytes.data() + r->pos, count);
  r->pos += count;
  return static_cast<int>(count);
}

struct CloseDecoder {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Skips the rest of an extension's sub-blocks.
bool SkipExtension(GifFileType* gif, GifByteType* block) {
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// The rows of an interlaced frame come in four passes.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

// How many rows of a frame must be read to reach every row of it that lies
// on the screen, the first `visible` rows: the data hold the rows one after
// another, so rows below the screen that come before a visible one in the
// data are read too.
int64_t RowsToRead(int height, int visible, bool interlaced) {
  if (visible <= 0) return 0;
  if (!interlaced) return visible;
  int64_t rows = 0;
  for (int pass = 0; pass < 4; ++pass) {
    const int start = kPassStart[pass], step = kPassStep[pass];
    if (start >= height) continue;
    const int inPass = (height - start + step - 1) / step;
    // Visible rows of this pass, and of the passes after it.
    const int visibleHere = visible > start ? (visible - start + step - 1) / step : 0;
    bool later = false;
    for (int next = pass + 1; next < 4; ++next) later = later || visible > kPassStart[next];
    if (!later) return rows + visibleHere;
    rows += inPass;
  }
  return rows;
}

// Reads the frame whose descriptor was just read onto the screen picture. Only
// the part of the frame on the screen is kept, and reading stops once the
// last row on the screen is read: a frame much larger than its screen costs
// no more than its rows on the screen do.
bool ReadFrame(GifFileType* gif, int transparent, Picture* screen) {
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map || frame.Width <= 0 || frame.Height <= 0) return false;
  Argb colours[256];
  for (int i = 0; i < map->ColorCount && i < 256; ++i) {
    const GifColorType& c = map->Colors[i];
    colours[i] = (i == transparent ? 0u : 0xFF000000u) | static_cast<uint32_t>(c.Red) << 16 |
                 static_cast<uint32_t>(c.Green) << 8 | c.Blue;
  }
  const bool onScreen = frame.Left < screen->width && frame.Top < screen->height;
  const int visible = onScreen ? std::min(frame.Height, screen->height - frame.Top) : 0;
  int64_t toRead = RowsToRead(frame.Height, visible, frame.Interlace);
  // Rows of a frame far wider than the screen, or interlaced rows far below
  // it, cost as much as a picture of the largest size at most.
  if (toRead * frame.Width > kMaxPicturePixels) return false;
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes && toRead > 0; ++pass) {
    const int start = frame.Interlace ? kPassStart[pass] : 0;
    const int step = frame.Interlace ? kPassStep[pass] : 1;
    for (int row = start; row < frame.Height && toRead > 0; row += step, --toRead) {
      if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
      const int y = frame.Top + row;
      for (int x = 0; x < frame.Width; ++x) {
        if (line[x] >= map->ColorCount) return false;
        screen->set(frame.Left + x, y, colours[line[x]]);
      }
    }
  }
  return true;
}

}  // namespace

Picture DecodeGif(std::span<const uint8_t> bytes) {
  if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF8", 4) != 0) return {};
  GifReader reader{bytes, 0};
  int error = 0;
  std::unique_ptr<GifFileType, CloseDecoder> gif(DGifOpen(&reader, ReadGif, &error));
  if (!gif || !PictureSizeAllowed(gif->SWidth, gif->SHeight)) return {};
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return {};
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return {};
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
          transparent = control.TransparentColor;
      }
      if (!SkipExtension(gif.get(), block)) return {};
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return {};
      // The screen outside the frame is transparent.
      Picture screen = Picture::Zeroed(gif->SWidth, gif->SHeight);
      if (!ReadFrame(gif.get(), transparent, &screen)) return {};
      return screen;
    } else {
      return {};  // the file ends without a frame
    }
  }
}

std::optional<PictureSize> ReadGifSize(const ByteSource& source, SizeBound bound) {
  // Any version after "GIF8", as the decoder takes it.
  uint8_t h[10];
  if (!source.Read(0, h, sizeof h) || std::memcmp(h, "GIF8", 4) != 0) return std::nullopt;
  const int width = Le16(h + 6), height = Le16(h + 8);
  if (!PictureSizeFits(bound, width, height)) return std::nullopt;
  return PictureSize{width, height};
}

namespace {

int WriteGif(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

struct FreeMap {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

std::vector<uint8_t> EncodeGif(const Picture& picture) {
  if (picture.empty() || picture.width > 0xFFFF || picture.height > 0xFFFF) return {};
  const PaletteMapper palette(picture);
  const std::vector<uint32_t>& colours = palette.Colours();
  int bits = 1;
  while ((1u << bits) < colours.size()) ++bits;
  std::vector<GifColorType> table(size_t{1} << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < colours.size(); ++i) {
    table[i] = GifColorType{static_cast<GifByteType>(colours[i] >> 16),
                            static_cast<GifByteType>(colours[i] >> 8), static_cast<GifByteType>(colours[i])};
  }
  std::unique_ptr<ColorMapObject, FreeMap> map(
      GifMakeMapObject(static_cast<int>(table.size()), table.data()));
  if (!map) return {};

  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(picture.width) * picture.height / 4 + 1024);
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGif, &error);
  if (!gif) return {};
  bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(picture.width));
  for (int y = 0; ok && y < picture.height; ++y) {
    palette.MapRow(picture.row(y), picture.width, line.data());
    ok = EGifPutLine(gif, line.data(), picture.width) == GIF_OK;
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) return {};
  return out;
}

}  // namespace tuvexa::image
