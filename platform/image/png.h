#pragma once
// PNG pictures through libpng.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/byte_source.h"
#include "platform/image/picture.h"

namespace tuvexa::image {

// Every colour type and depth, interlaced or not; 16-bit samples are scaled
// to 8 bits, palette and grey pictures expanded, and alpha (also from a tRNS
// chunk) kept as it is stored, not premultiplied. Gamma chunks are ignored.
// A file libpng rejects gives an empty picture.
Picture DecodePng(std::span<const uint8_t> bytes);
// The size from the IHDR chunk, without decoding.
std::optional<PictureSize> ReadPngSize(const ByteSource& source, SizeBound bound = SizeBound::kAllowed);

// 8-bit RGB, no alpha, libpng's default row filters with run-length
// deflate (fast); 96 DPI. Empty on failure.
std::vector<uint8_t> EncodePng(const Picture& picture);

}  // namespace tuvexa::image
