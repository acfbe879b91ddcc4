#pragma once
// Pictures in files: decoding (LoadPicture), sizes of picture files, and
// encoding into the output formats. Every function may be called from any
// thread at the same time; none keeps state between calls.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa {

enum class ImageFileType { kUnknown, kBmp, kJpeg, kPng, kGif, kTiff, kIco };

// The type the first bytes of a file announce (not its name).
ImageFileType SniffImageType(std::span<const uint8_t> head);

// Decodes the bytes of a BMP, JPEG, PNG, GIF, ICO or TIFF file. An empty
// picture when they are no readable picture: an unknown or damaged file, or
// one of more than kMaxPictureSide pixels a side or kMaxPicturePixels in all
// (refused before anything is allocated for it).
Picture LoadPicture(std::span<const uint8_t> bytes);

// The most bytes a picture file may have: four bytes a pixel for the largest
// picture (1 GiB, what an uncompressed 32-bit BMP of kMaxPicturePixels takes)
// and 64 MiB more for its headers, palette, colour profile and metadata.
inline constexpr uint64_t kMaxPictureFileBytes = 4 * static_cast<uint64_t>(kMaxPicturePixels) + (uint64_t{64} << 20);

// The bytes of the picture file at path, read to kMaxPictureFileBytes at
// most. Empty when the file cannot be read or is not a regular file, and
// when it holds more than the bound (reading stops there): then *tooLarge is
// set when given.
std::vector<uint8_t> ReadPictureFile(const std::string& path, bool* tooLarge = nullptr);

// The words that tell a user a picture file is too large, to follow its name.
std::string PictureFileTooLargeText();

// The words that tell a user a picture's stated size is past the bounds
// (PictureTooLarge), to follow its name: its size and the bound.
std::string PictureSizeTooLargeText(PictureSize stated);

// What keeps the file at path from being read as a picture, told from the
// file system and the picture's header alone: the rest of the file is not
// read and nothing is allocated for it, so a large file is told at once, and
// opening never waits (on a FIFO, say). A file that cannot be opened, is no
// regular file (a folder, a device, a FIFO) or one whose size the file system
// does not know (many under /proc, which may never end), is empty, has more
// than kMaxPictureFileBytes, holds no picture of a known type, has a damaged
// header, or states a size that PictureTooLarge refuses. The words, to follow
// the file's name; nothing when the file may be read and decoded (its data
// past the header may still be damaged).
std::optional<std::string> PictureFileFault(const std::string& path);

// The pixel size of a picture file, read from its header only (the rest of
// the file is not read, so a file cut short after its header still has a
// size). 0 x 0 when the file is missing, not a regular file, or its header is
// unreadable or too large.
PictureSize GetImageFileSize(const std::string& path);
// The same for the bytes of a picture file in memory.
PictureSize ReadPictureSize(std::span<const uint8_t> bytes);
// The size the header of a picture file in memory states, also when it is
// past the sides and pixels a picture may have (which ReadPictureSize and
// LoadPicture refuse): what a user is told of a picture too large to open.
// 0 x 0 when the header is unreadable.
PictureSize ReadStatedPictureSize(std::span<const uint8_t> bytes);
// True for a stated size that no picture may have.
bool PictureTooLarge(PictureSize stated);
int GetImageFileWidth(const std::string& path);
int GetImageFileHeight(const std::string& path);

// The bytes of a file of the given type (BMP, JPEG, PNG, GIF or TIFF; see
// the encoders in bmp.h, jpeg.h, png.h, gif.h and tiff.h). Alpha is dropped.
// Empty for an empty picture, for kIco and kUnknown, and on failure.
std::vector<uint8_t> EncodePicture(const Picture& picture, ImageFileType type);
// The same bytes handed to put: a BMP piece by piece as its rows are made,
// so that a page's pixels are not held a second time as a file; the other
// types whole (they are compressed). False when encoding fails or put
// refuses a piece.
bool EncodePictureTo(const Picture& picture, ImageFileType type,
                     const std::function<bool(std::span<const uint8_t>)>& put);

}  // namespace tuvexa
