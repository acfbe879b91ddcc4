// Picture decoding and the size read from a picture's header: a picture that
// decodes has the size its header states.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tuvexa;
  const std::span<const uint8_t> bytes(data, size);
  const Picture picture = LoadPicture(bytes);
  const PictureSize header = ReadPictureSize(bytes);
  if (!picture.empty() && (header.width != picture.width || header.height != picture.height))
    __builtin_trap();
  if (picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    __builtin_trap();
  }
  return 0;
}
