/*
 * Maps the batch's format codes to file extensions and encoder types, and writes pictures as
 * files. SaveImageAs decodes the bytes it is given and passes the picture on to SavePictureAs.
 * SavePictureAs encodes the picture straight into the file when the caller wants no bytes back and
 * no flattening is needed. Otherwise it encodes into memory first, writes the file, and only then
 * moves the bytes out to the caller. A picture is laid on white only when `flatten` is set and at
 * least one of its pixels is not fully opaque.
 */
#include "batch/save_image.h"

#include <new>

#include "platform/sys/files.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

constexpr ImageFormat kImageFormats[] = {
    {kImageFormatBmp, ".bmp", ImageFileType::kBmp}, {kImageFormatJpeg, ".jpg", ImageFileType::kJpeg},
    {kImageFormatGif, ".gif", ImageFileType::kGif}, {kImageFormatTiff, ".tiff", ImageFileType::kTiff},
    {kImageFormatPng, ".png", ImageFileType::kPng},
};

bool HasTransparency(const Picture& picture) {
  for (Argb p : picture.pixels) {
    // The top byte is alpha; any value other than 0xFF means the pixel is partly or fully
    // see-through.
    if ((p >> 24) != 0xFF) return true;
  }
  return false;
}

// The picture laid on white: what shows of it on a white page.
Picture FlattenOnWhite(const Picture& picture) {
  Picture flat = picture;
  for (Argb& p : flat.pixels) {
    const uint32_t a = p >> 24;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t c = (p >> shift) & 0xFF;
      // This blends the channel over white with rounding. For a=128 and c=0: (0 + 255*127 + 127) /
      // 255 = 32512 / 255 = 127. The loop covers blue, green and red, and the result's alpha is
      // always 0xFF.
      out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    p = out;
  }
  return flat;
}

}  // namespace

const ImageFormat* FindImageFormat(int32_t code) {
  for (const ImageFormat& format : kImageFormats) {
    if (format.code == code) return &format;
  }
  return nullptr;
}

std::string CompleteImagePath(const std::string& path, std::string_view extension) {
  const bool ends =
      path.size() >= extension.size() &&
      EqualsIgnoringAsciiCase(std::string_view(path).substr(path.size() - extension.size()), extension);
  // "a.JPG" with ".jpg" stays "a.JPG"; "a" becomes "a.jpg".
  return ends ? path : path + std::string(extension);
}

int32_t SaveImageAs(std::span<const uint8_t> image, int32_t format, const std::string& path,
                    std::vector<uint8_t>& encoded, bool flatten) {
  // Fewer than 3 bytes or an unknown code is refused before any decoding work is done.
  if (image.size() < 3 || !FindImageFormat(format)) return 0;
  const Picture picture = LoadPicture(image);
  return SavePictureAs(picture, format, path, &encoded, flatten);
}

int32_t SavePictureAs(const Picture& picture, int32_t format, const std::string& path,
                      std::vector<uint8_t>* encoded, bool flatten) {
  const ImageFormat* entry = FindImageFormat(format);
  if (!entry || picture.empty()) return 0;
  // Written as it is encoded when no one asks for the bytes: the file's
  // bytes are not held beside the page.
  if (!encoded && !IsBlank(path) && !(flatten && HasTransparency(picture))) {
    return WriteFileFrom(
               CompleteImagePath(path, entry->extension),
               [&](const FilePieceWriter& put) { return EncodePictureTo(picture, entry->type, put); },
               Sync::kRenameOnly)
               ? 1
               : 0;
  }
  std::vector<uint8_t> bytes;
  if (flatten && HasTransparency(picture)) {
    try {
      bytes = EncodePicture(FlattenOnWhite(picture), entry->type);
    } catch (const std::bad_alloc&) {
      return 0;
    }
  } else {
    bytes = EncodePicture(picture, entry->type);
  }
  if (bytes.empty()) return 0;
  // A file that cannot be written is a failure the caller must hear of.
  if (!IsBlank(path) && !WriteFileBytes(CompleteImagePath(path, entry->extension), bytes, Sync::kRenameOnly))
    return 0;
  // `encoded` is touched only after the encoding, and any write, has succeeded.
  if (encoded) *encoded = std::move(bytes);
  return 1;
}

}  // namespace tuvexa
