#pragma once
// 24-bit BMP files: the form in which pictures travel between the drawing
// board, the QR encoder and the image saver. Also the reading of BMP files
// and of the device-independent bitmaps inside icons.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/byte_source.h"
#include "platform/image/picture.h"

namespace tuvexa {

// The bytes of a 24-bit bottom-up BMP file (BITMAPINFOHEADER, rows padded to
// 4 bytes, 96 DPI). Alpha is dropped. An empty picture gives an empty vector.
std::vector<uint8_t> EncodeBmp24(const Picture& picture);
// The same file handed to put piece by piece (a megabyte of rows at a time),
// so that its bytes are never all held at once; false when put refuses a
// piece or the picture is empty.
bool WriteBmp24(const Picture& picture, const std::function<bool(std::span<const uint8_t>)>& put);

namespace image {

// A BMP file: 1, 4, 8, 16, 24 and 32 bits a pixel, bottom-up or top-down,
// BI_RGB or BI_BITFIELDS. The fourth byte of a 32-bit BI_RGB pixel is
// ignored; an alpha mask of BI_BITFIELDS is honoured unless every pixel's
// alpha is 0. An empty picture when the file cannot be read (also for a
// palette index past the palette).
Picture DecodeBmp(std::span<const uint8_t> bytes);
std::optional<PictureSize> ReadBmpSize(const ByteSource& source, SizeBound bound = SizeBound::kAllowed);

// The bitmap of an icon entry (an info header whose height counts the AND
// mask too, the palette, the colour pixels, then the 1-bit AND mask, which
// makes pixels transparent).
Picture DecodeIconBitmap(std::span<const uint8_t> entry);
std::optional<PictureSize> ReadIconBitmapSize(const ByteSource& source, uint64_t at,
                                               SizeBound bound = SizeBound::kAllowed);

}  // namespace image
}  // namespace tuvexa
