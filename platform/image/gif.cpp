#include "platform/image/gif.h"

#include <gif_lib.h>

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

// Reads the frame whose descriptor was just read onto the screen picture.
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
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  // Interlaced frames come in four passes over the rows.
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.Interlace ? kStart[pass] : 0;
    const int step = frame.Interlace ? kStep[pass] : 1;
    for (int row = start; row < frame.Height; row += step) {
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
  if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0) return {};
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
      Picture screen(gif->SWidth, gif->SHeight, 0x00000000u);
      if (!ReadFrame(gif.get(), transparent, &screen)) return {};
      return screen;
    } else {
      return {};  // the file ends without a frame
    }
  }
}

std::optional<PictureSize> ReadGifSize(const ByteSource& source) {
  uint8_t h[10];
  if (!source.Read(0, h, sizeof h) ||
      (std::memcmp(h, "GIF87a", 6) != 0 && std::memcmp(h, "GIF89a", 6) != 0)) {
    return std::nullopt;
  }
  const int width = Le16(h + 6), height = Le16(h + 8);
  if (!PictureSizeAllowed(width, height)) return std::nullopt;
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
