#pragma once
// Saving the batch's pages and layout sheets as picture files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"
#include "platform/image/picture.h"

namespace tuvexa {

// ImageFormatCode: the output format the batch window's format list selects.
inline constexpr int32_t kImageFormatBmp = 1;
inline constexpr int32_t kImageFormatJpeg = 2;
inline constexpr int32_t kImageFormatGif = 3;
inline constexpr int32_t kImageFormatTiff = 4;
inline constexpr int32_t kImageFormatPng = 5;

struct ImageFormat {
  int32_t code;
  const char* extension;  // with its dot
  ImageFileType type;
};

// The format of a code; nullptr for a code outside 1..5.
const ImageFormat* FindImageFormat(int32_t code);

// The name a file is written under: the path itself when it already ends
// with the extension (ASCII letters compared without regard to case), else
// the path followed by the extension.
std::string CompleteImagePath(const std::string& path, std::string_view extension);

// Decodes `image` (the bytes of any picture file LoadPicture reads), encodes
// it in `format` and, unless `path` is empty or only blanks, writes it to
// CompleteImagePath(path, the format's extension), replacing the file whole.
// `flatten` lays a picture with transparency on white first. Returns 1 with
// the encoded bytes in `encoded`; returns 0 and leaves `encoded` unchanged
// for an image shorter than 3 bytes or unreadable, a code outside 1..5, a
// failed encoding, or a file that could not be written (no file is left then).
int32_t SaveImageAs(std::span<const uint8_t> image, int32_t format, const std::string& path,
                    std::vector<uint8_t>& encoded, bool flatten = false);

// The same for a picture in memory, as the batch renders it: no BMP bytes in
// between. `encoded` may be null when the caller does not want the bytes.
// An empty picture gives 0.
int32_t SavePictureAs(const Picture& picture, int32_t format, const std::string& path,
                      std::vector<uint8_t>* encoded = nullptr, bool flatten = false);

}  // namespace tuvexa
