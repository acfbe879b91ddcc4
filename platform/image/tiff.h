#pragma once
// TIFF pictures through libtiff, in memory.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/byte_source.h"
#include "platform/image/picture.h"

namespace tuvexa::image {

// The first image of the file, in any layout libtiff's RGBA reader knows;
// alpha comes back not premultiplied. Empty when unreadable.
Picture DecodeTiff(std::span<const uint8_t> bytes);
// The size from the first image directory.
std::optional<PictureSize> ReadTiffSize(const ByteSource& source, SizeBound bound = SizeBound::kAllowed);

// 8-bit RGB, LZW, top-left orientation, 96 DPI. Alpha is dropped. Empty on
// failure.
std::vector<uint8_t> EncodeTiff(const Picture& picture);

}  // namespace tuvexa::image
