/*
 * Decodes a Windows icon or cursor by choosing one entry of its directory and handing that entry's
 * bytes to the PNG reader or the icon-bitmap reader. ChooseEntry checks the six-byte header and
 * walks the 16-byte directory entries to keep the largest one. IsPng then looks at the entry's own
 * first bytes to pick the reader, both for a full decode and for a header-only size read.
 */
#include "platform/image/ico.h"

#include <cstring>

#include "platform/image/bmp.h"
#include "platform/image/png.h"

namespace tuvexa::image {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Only the offset of the image data is kept; width, height and depth serve the choice alone.
struct IconEntry {
  uint32_t offset = 0;
};

// Picks the largest entry of the directory.
std::optional<IconEntry> ChooseEntry(const ByteSource& source) {
  uint8_t header[6];
  if (!source.Read(0, header, sizeof header)) return std::nullopt;
  const uint16_t type = Le16(header + 2), count = Le16(header + 4);
  if (Le16(header) != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
  std::optional<IconEntry> best;
  int bestArea = 0, bestDepth = 0;
  for (int i = 0; i < count; ++i) {
    uint8_t e[16];
    if (!source.Read(6 + 16 * static_cast<uint64_t>(i), e, sizeof e)) return std::nullopt;
    // A stored width or height of 0 means 256, so an entry stored as 0 x 0 counts as 256 x 256, an
    // area of 65536.
    const int width = e[0] ? e[0] : 256, height = e[1] ? e[1] : 256;
    const int depth = type == 1 ? Le16(e + 6) : 0;  // a cursor keeps its hot spot there
    const int area = width * height;
    // Only a strictly greater area, or an equal area with a greater depth, replaces best, so the
    // first of equal entries stays.
    if (!best || area > bestArea || (area == bestArea && depth > bestDepth)) {
      best = IconEntry{Le32(e + 12)};
      bestArea = area;
      bestDepth = depth;
    }
  }
  // best is set here because count is at least 1 and every entry was read; an offset at or past
  // the end leaves nothing to decode.
  if (best->offset >= source.Size()) return std::nullopt;
  return best;
}

bool IsPng(const ByteSource& source, uint64_t at) {
  uint8_t signature[8];
  return source.Read(at, signature, sizeof signature) &&
         std::memcmp(signature, kPngSignature, sizeof signature) == 0;
}

}  // namespace

Picture DecodeIco(std::span<const uint8_t> bytes) {
  const MemorySource source(bytes);
  const std::optional<IconEntry> entry = ChooseEntry(source);
  if (!entry) return {};
  // The directory's byte count is often wrong; the entry's own header decides.
  const std::span<const uint8_t> data = bytes.subspan(entry->offset);
  if (IsPng(source, entry->offset)) return DecodePng(data);
  return DecodeIconBitmap(data);
}

std::optional<PictureSize> ReadIcoSize(const ByteSource& source, SizeBound bound) {
  const std::optional<IconEntry> entry = ChooseEntry(source);
  if (!entry) return std::nullopt;
  if (IsPng(source, entry->offset)) return ReadPngSize(OffsetSource(source, entry->offset), bound);
  return ReadIconBitmapSize(source, entry->offset, bound);
}

}  // namespace tuvexa::image
