#pragma once
// Decoding the picture-file bytes that picture properties hold.

#include <cstdint>
#include <span>

#include "platform/image/picture.h"

namespace tuvexa::ui {

// The picture in BMP, JPEG, PNG, GIF or ICO bytes; an empty picture when unreadable.
Picture DecodePicture(std::span<const uint8_t> bytes);

}  // namespace tuvexa::ui
