#pragma once
// JPEG pictures through libjpeg.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/byte_source.h"
#include "platform/image/picture.h"

namespace tuvexa::image {

// Baseline, progressive, greyscale and CMYK (plain or Adobe's inverted)
// pictures. A file that libjpeg rejects, or whose data ends too soon, gives
// an empty picture.
Picture DecodeJpeg(std::span<const uint8_t> bytes);
// The size from the frame header, without decoding.
std::optional<PictureSize> ReadJpegSize(const ByteSource& source, SizeBound bound = SizeBound::kAllowed);

// libjpeg's defaults: quality 75, 4:2:0, baseline, standard Huffman tables;
// 96 DPI. Alpha is dropped. Empty on failure.
std::vector<uint8_t> EncodeJpeg(const Picture& picture);

}  // namespace tuvexa::image
