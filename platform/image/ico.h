#pragma once
// Windows icons (.ico, and cursors, which share the layout).

#include <cstdint>
#include <optional>
#include <span>

#include "platform/image/byte_source.h"
#include "platform/image/picture.h"

namespace tuvexa::image {

// The largest entry (by area, then colour depth; the first of equals), held
// as a bitmap with its AND mask or as a PNG. Empty when unreadable.
Picture DecodeIco(std::span<const uint8_t> bytes);
// The size of that entry, from its own header.
std::optional<PictureSize> ReadIcoSize(const ByteSource& source, SizeBound bound = SizeBound::kAllowed);

}  // namespace tuvexa::image
