#pragma once
// 24-bit BMP files: the form in which pictures travel between the drawing
// board, the QR encoder and the image saver.

#include <cstdint>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa {

// The bytes of a 24-bit bottom-up BMP file (BITMAPINFOHEADER, rows padded to
// 4 bytes, 96 DPI). Alpha is dropped. An empty picture gives an empty vector.
std::vector<uint8_t> EncodeBmp24(const Picture& picture);

}  // namespace tuvexa
