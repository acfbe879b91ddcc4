/*
 * Recognises picture files and byte spans by their leading magic bytes and dispatches each to the
 * matching format's decoder, size reader or encoder. FileSource wraps a file descriptor as a
 * ByteSource that refuses anything but a regular file and caps reads at kMaxPictureFileBytes, so
 * size reads and PictureFileFault touch only headers. SizeOf sniffs a source and calls that
 * format's header reader. PictureFileFault checks the open error, the file type, the size, the
 * type and then the stated dimensions, in that order. LoadPicture and EncodePicture turn bad_alloc
 * and length_error into empty results.
 */
#include "platform/image/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "platform/image/bmp.h"
#include "platform/image/byte_source.h"
#include "platform/image/gif.h"
#include "platform/image/ico.h"
#include "platform/image/jpeg.h"
#include "platform/image/png.h"
#include "platform/image/tiff.h"
#include "platform/sys/files.h"

namespace tuvexa {

namespace {

// A regular file read at given offsets. Opening does not block on a FIFO or
// a device; anything but a regular file is refused.
class FileSource final : public image::ByteSource {
 public:
  explicit FileSource(const std::string& path) {
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; the type check that follows
    // closes any non-regular file before it is read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
      openError_ = errno;
      return;
    }
    struct stat st {};
    // A failed fstat leaves mode 0, which S_ISREG rejects, so the source ends not ok with
    // openError_ still 0 and is reported as a non-regular file.
    mode_ = ::fstat(fd_, &st) == 0 ? st.st_mode : 0;
    if (!S_ISREG(mode_)) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    // Files under /proc report 0 here even when they hold bytes.
    size_ = static_cast<uint64_t>(st.st_size);
  }
  ~FileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Why it could not be opened (an errno value; 0 when it was), and what it
  // is by fstat (0 when it could not be opened).
  int OpenError() const { return openError_; }
  mode_t Mode() const { return mode_; }
  uint64_t Size() const override { return size_; }
  // Nothing past the largest picture file is read: a file under /proc, whose
  // size is 0 by stat, may go on without end.
  size_t ReadAt(uint64_t offset, uint8_t* out, size_t n) const override {
    // Reads are clamped to the cap: at offset kMaxPictureFileBytes - 10, a request for 4096 bytes
    // reads at most 10.
    if (offset >= kMaxPictureFileBytes) return 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, kMaxPictureFileBytes - offset));
    size_t done = 0;
    while (fd_ >= 0 && done < n) {
      const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      // A signal interrupting pread retries; any other error or end of file stops the loop and
      // returns the count read so far.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }

 private:
  int fd_ = -1;
  int openError_ = 0;
  mode_t mode_ = 0;
  uint64_t size_ = 0;
};

// A source shorter than 8 bytes is sniffed on the bytes it has, so a two-byte file holding "BM"
// still sniffs as BMP.
ImageFileType SniffSource(const image::ByteSource& source) {
  uint8_t head[8] = {};
  const size_t n = source.ReadAt(0, head, sizeof head);
  return SniffImageType(std::span<const uint8_t>(head, n));
}

// The size a picture's header states; 0 x 0 when it cannot be read or the
// bound refuses it.
PictureSize SizeOf(const image::ByteSource& source, SizeBound bound = SizeBound::kAllowed) {
  std::optional<PictureSize> size;
  switch (SniffSource(source)) {
    case ImageFileType::kBmp:
      size = image::ReadBmpSize(source, bound);
      break;
    case ImageFileType::kJpeg:
      size = image::ReadJpegSize(source, bound);
      break;
    case ImageFileType::kPng:
      size = image::ReadPngSize(source, bound);
      break;
    case ImageFileType::kGif:
      size = image::ReadGifSize(source, bound);
      break;
    case ImageFileType::kTiff:
      size = image::ReadTiffSize(source, bound);
      break;
    case ImageFileType::kIco:
      size = image::ReadIcoSize(source, bound);
      break;
    case ImageFileType::kUnknown:
      break;
  }
  // An unknown type, or a header its reader refuses, gives 0 x 0.
  return size.value_or(PictureSize{});
}

}  // namespace

ImageFileType SniffImageType(std::span<const uint8_t> head) {
  // The head must hold the whole magic; a shorter span never matches.
  auto starts = [&head](std::initializer_list<uint8_t> magic) {
    return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin());
  };
  if (starts({'B', 'M'})) return ImageFileType::kBmp;
  if (starts({0xFF, 0xD8, 0xFF})) return ImageFileType::kJpeg;
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFileType::kPng;
  if (starts({'G', 'I', 'F', '8'})) return ImageFileType::kGif;
  if (starts({'I', 'I', '*', 0}) || starts({'M', 'M', 0, '*'}) || starts({'I', 'I', '+', 0}) ||
      starts({'M', 'M', 0, '+'})) {
    return ImageFileType::kTiff;
  }
  // A zero reserved word and then type 1 or 2, the same first four bytes that ChooseEntry in
  // ico.cpp requires.
  if (starts({0, 0, 1, 0}) || starts({0, 0, 2, 0})) return ImageFileType::kIco;
  return ImageFileType::kUnknown;
}

Picture LoadPicture(std::span<const uint8_t> bytes) {
  // Only bad_alloc and length_error from a decoder become an empty picture; any other exception
  // passes to the caller.
  try {
    switch (SniffImageType(bytes)) {
      case ImageFileType::kBmp:
        return image::DecodeBmp(bytes);
      case ImageFileType::kJpeg:
        return image::DecodeJpeg(bytes);
      case ImageFileType::kPng:
        return image::DecodePng(bytes);
      case ImageFileType::kGif:
        return image::DecodeGif(bytes);
      case ImageFileType::kTiff:
        return image::DecodeTiff(bytes);
      case ImageFileType::kIco:
        return image::DecodeIco(bytes);
      case ImageFileType::kUnknown:
        break;
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return {};
}

std::vector<uint8_t> ReadPictureFile(const std::string& path, bool* tooLarge) {
  bool large = false;
  std::optional<std::vector<uint8_t>> bytes;
  try {
    // On bad_alloc the result is empty, and *tooLarge gets whatever large held when the throw
    // came.
    bytes = TryReadFileBytesUpTo(path, kMaxPictureFileBytes, &large);
  } catch (const std::bad_alloc&) {
    bytes.reset();
  }
  if (tooLarge) *tooLarge = large;
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

std::string PictureFileTooLargeText() { return FileTooLargeText(kMaxPictureFileBytes); }

std::string PictureSizeTooLargeText(PictureSize stated) {
  return "有 " + std::to_string(stated.width) + " × " + std::to_string(stated.height) + " 像素，超过了图片每边 " +
         std::to_string(kMaxPictureSide) + " 像素的上限";
}

std::optional<std::string> PictureFileFault(const std::string& path) {
  const FileSource source(path);
  if (!source.ok()) {
    // Open errors map to words: a missing path, denied access, then any other errno.
    if (source.OpenError() == ENOENT || source.OpenError() == ENOTDIR) return "不存在";
    if (source.OpenError() == EACCES || source.OpenError() == EPERM) return "没有读取权限";
    if (source.OpenError() != 0) return "无法打开";
    // A failed source with openError_ 0 was opened but is not regular (or fstat failed), so the
    // mode tells a folder from other kinds.
    if (S_ISDIR(source.Mode())) return "是一个文件夹，不是图片";
    return "不是普通文件（设备、管道之类），不能当作图片读取";
  }
  uint8_t head[8] = {};
  const size_t got = source.ReadAt(0, head, sizeof head);
  // A size of 0 with bytes read marks a file that may never end, as under /proc; a size of 0 with
  // nothing read is an empty file.
  if (source.Size() == 0) {
    // A file the file system gives no size for, yet with bytes in it (many
    // under /proc) may read on without end.
    if (got > 0) return "的大小无法得知（可能没有尽头），不能当作图片读取";
    return "是空文件";
  }
  if (source.Size() > kMaxPictureFileBytes) {
    // Rounds up to whole MiB: a size of 1 MiB plus 1 byte shows as 2.
    const uint64_t mb = (source.Size() + (uint64_t{1} << 20) - 1) >> 20;
    return "有 " + std::to_string(mb) + " MB，超过了图片文件 " + std::to_string(kMaxPictureFileBytes >> 20) +
           " MB 的上限";
  }
  // got may be under 8 for a short file, and sniffing uses only what was read.
  if (SniffImageType(std::span<const uint8_t>(head, got)) == ImageFileType::kUnknown) {
    return "不是可以识别的图片";
  }
  // kStated lets the readers return the header's size even past the allowed bounds, so an
  // oversized picture is told by its size rather than as damaged.
  const PictureSize stated = SizeOf(source, SizeBound::kStated);
  if (stated.width <= 0 || stated.height <= 0) return "已损坏，无法识别";
  if (PictureTooLarge(stated)) return PictureSizeTooLargeText(stated);
  return std::nullopt;
}

PictureSize GetImageFileSize(const std::string& path) {
  const FileSource source(path);
  if (!source.ok()) return {};
  return SizeOf(source);
}

PictureSize ReadPictureSize(std::span<const uint8_t> bytes) { return SizeOf(image::MemorySource(bytes)); }

PictureSize ReadStatedPictureSize(std::span<const uint8_t> bytes) {
  return SizeOf(image::MemorySource(bytes), SizeBound::kStated);
}

bool PictureTooLarge(PictureSize stated) {
  // A zero or negative side is an unreadable size, not a too-large one.
  return stated.width > 0 && stated.height > 0 && !PictureSizeAllowed(stated.width, stated.height);
}

int GetImageFileWidth(const std::string& path) { return GetImageFileSize(path).width; }
int GetImageFileHeight(const std::string& path) { return GetImageFileSize(path).height; }

bool EncodePictureTo(const Picture& picture, ImageFileType type,
                     const std::function<bool(std::span<const uint8_t>)>& put) {
  // BMP rows go to put as they are made; the other formats are encoded whole and then handed over
  // once.
  if (type == ImageFileType::kBmp) {
    try {
      return WriteBmp24(picture, put);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  const std::vector<uint8_t> bytes = EncodePicture(picture, type);
  // An empty encoding counts as failure, so put is never called with nothing.
  return !bytes.empty() && put(bytes);
}

std::vector<uint8_t> EncodePicture(const Picture& picture, ImageFileType type) {
  try {
    switch (type) {
      case ImageFileType::kBmp:
        return EncodeBmp24(picture);
      case ImageFileType::kJpeg:
        return image::EncodeJpeg(picture);
      case ImageFileType::kPng:
        return image::EncodePng(picture);
      case ImageFileType::kGif:
        return image::EncodeGif(picture);
      case ImageFileType::kTiff:
        return image::EncodeTiff(picture);
      // ICO has no encoder here and falls through to the empty result.
      case ImageFileType::kIco:
      case ImageFileType::kUnknown:
        break;
    }
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return {};
}

}  // namespace tuvexa
