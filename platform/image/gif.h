#pragma once
// GIF pictures through giflib.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/byte_source.h"
#include "platform/image/picture.h"

namespace tuvexa::image {

// The first frame on the logical screen (the picture's size); the screen
// outside the frame and the frame's transparent index have alpha 0. A pixel
// index past the colour table makes the file unreadable (empty picture).
Picture DecodeGif(std::span<const uint8_t> bytes);
// The logical screen's size from the header, without decoding.
std::optional<PictureSize> ReadGifSize(const ByteSource& source, SizeBound bound = SizeBound::kAllowed);

// One frame, no transparency: the picture's own colours when it has 256 or
// fewer, else a median-cut palette of 256. Empty on failure.
std::vector<uint8_t> EncodeGif(const Picture& picture);

}  // namespace tuvexa::image
