#include "template/package.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <future>
#include <new>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/crypto/rc4.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/sys/parallel.h"
#include "platform/text/text.h"
#include "template/ini_helpers.h"
#include "template/picture_decoding.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

using Bytes = std::vector<uint8_t>;

std::string_view AsText(std::span<const uint8_t> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::span<const uint8_t> SeparatorBytes() {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kPackageSeparator.data()),
                                  kPackageSeparator.size());
}

bool HoldsSeparator(std::span<const uint8_t> part) {
  return AsText(part).find(kPackageSeparator) != std::string_view::npos;
}

bool IsPicture(std::span<const uint8_t> bytes) { return !LoadPicture(bytes).empty(); }

// For bytes that are no picture the program reads: when their header states
// a size past the largest a picture may have, that size and the bound (the
// picture may well be sound; a smaller one would do).
std::optional<std::string> TooLargeText(std::span<const uint8_t> bytes) {
  const PictureSize stated = ReadStatedPictureSize(bytes);
  if (!PictureTooLarge(stated)) return std::nullopt;
  return PictureSizeTooLargeText(stated);
}

// What is wrong with a picture part that does not decode.
std::string PictureFault(std::span<const uint8_t> bytes) {
  return TooLargeText(bytes).value_or("已损坏，无法识别");
}

// True for the bytes of a text file in GBK (code page 936 and the four-byte
// GB18030 forms) that holds at least one INI section header, without control
// characters other than tab and line ends. Deciphered bytes that are no
// package part fail this at once.
bool IsIniText(std::string_view text) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  bool header = false;
  bool lineStart = true;
  bool open = false;  // a "[" started the current line
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      if (b < 0x20 && b != '\t' && b != '\r' && b != '\n') return false;
      if (b == '\r' || b == '\n') {
        lineStart = true;
        open = false;
      } else {
        if (lineStart && b == '[') open = true;
        if (open && b == ']') header = true;
        lineStart = false;
      }
      ++i;
      continue;
    }
    lineStart = false;
    if (b == 0x80) {  // the euro sign of code page 936
      ++i;
      continue;
    }
    if (b == 0xFF || i + 1 >= bytes.size()) return false;
    const uint8_t b2 = bytes[i + 1];
    if ((b2 >= 0x40 && b2 <= 0x7E) || (b2 >= 0x80 && b2 <= 0xFE)) {
      i += 2;
      continue;
    }
    if (b2 < 0x30 || b2 > 0x39 || i + 3 >= bytes.size()) return false;
    const uint8_t b3 = bytes[i + 2], b4 = bytes[i + 3];
    if (b3 < 0x81 || b3 > 0xFE || b4 < 0x30 || b4 > 0x39) return false;
    i += 4;
  }
  return header;
}

// "插入图片数量" of "配置" as a count: truncated, never below 0.
int64_t CountedPictureLayers(const IniDocument& document) {
  const double n = ToNumber(document.Value(kConfigSection, kPictureLayerCountKey));
  return std::max<int64_t>(0, TruncToInt32(n));
}

// The number k of a section named "插入图片" + k (k in decimal, 1 to
// kMaxPictureLayers, no leading zero); 0 for any other name.
int PictureLayerNumber(std::string_view section) {
  if (!section.starts_with(kPictureSectionPrefix)) return 0;
  const std::string_view digits = section.substr(kPictureSectionPrefix.size());
  if (digits.empty() || digits.size() > 5 || digits.front() == '0') return 0;
  int k = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    k = k * 10 + (c - '0');
  }
  return k <= kMaxPictureLayers ? k : 0;
}

// What a picture is called in messages.
std::string PictureLayerLabel(int k) { return "图片图层「" + PictureSectionName(k) + "」的图片"; }

std::string TooManyPixels(int64_t pixels) {
  return "模板中图片图层的图片共有 " + ToText(pixels) + " 像素，超过了 " +
         ToText(kMaxPicturePixelsInPackage) + " 像素的上限，";
}

constexpr const char* kOutOfMemory = "内存不足，";

// Collects enciphered parts and the separators between them.
class PackageWriter {
 public:
  explicit PackageWriter(std::string_view passPhrase) : passPhrase_(passPhrase) { Append(SeparatorBytes()); }

  // Enciphers one part and appends it with its separator; the error message
  // when its enciphered bytes hold the separator, or when the package would
  // be longer than kMaxPackageFileBytes.
  std::optional<std::string> Add(std::span<const uint8_t> plain, const std::string& label,
                                 std::string_view advice = "请换一张图片后再保存。") {
    if (bytes_.size() + plain.size() + kPackageSeparator.size() > kMaxPackageFileBytes) {
      return "模板将" + FileTooLargeText(kMaxPackageFileBytes) + "，模板没有保存。请换用较小的图片。";
    }
    const Bytes part = EncryptRc4(plain, passPhrase_);
    if (HoldsSeparator(part)) {
      return label + "打包后恰好含有模板的分隔符，放进模板后将无法打开，模板没有保存。" + std::string(advice);
    }
    Append(part);
    Append(SeparatorBytes());
    return std::nullopt;
  }

  // Reads the picture file at path and adds it as a part; the error when it
  // cannot be read, holds the separator once enciphered, or is no picture.
  // The pixels its header states are added to *pixels when given.
  std::optional<std::string> AddPicture(const std::string& path, const std::string& label,
                                        int64_t* pixels = nullptr) {
    const std::string named = label + "「" + path + "」";
    bool tooLarge = false;
    const std::optional<Bytes> bytes = TryReadFileBytesUpTo(path, kMaxPictureFileBytes, &tooLarge);
    if (tooLarge) return named + PictureFileTooLargeText() + "，模板没有保存。";
    if (!bytes || bytes->empty()) return named + "无法读取，模板没有保存。";
    if (auto e = Add(*bytes, named)) return e;
    const PictureSize size = ReadPictureSize(*bytes);
    if (size.width <= 0 || !IsPicture(*bytes)) {
      if (auto tooLarge = TooLargeText(*bytes)) return named + *tooLarge + "，模板没有保存。";
      return named + "不是可以识别的图片，模板没有保存。";
    }
    if (pixels) *pixels += int64_t{size.width} * size.height;
    return std::nullopt;
  }

  Bytes Take() { return std::move(bytes_); }

 private:
  void Append(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }

  std::string_view passPhrase_;
  Bytes bytes_;
};

// The start of the last path component: after the last "/" (and "\" when
// windowsToo).
size_t LastComponentStart(std::string_view path, bool windowsToo) {
  const size_t slash = windowsToo ? path.find_last_of("/\\") : path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The position of the last component's last ".", or npos.
size_t ExtensionDot(std::string_view path, bool windowsToo) {
  const size_t start = LastComponentStart(path, windowsToo);
  const size_t dot = path.rfind('.');
  return dot != std::string_view::npos && dot >= start ? dot : std::string_view::npos;
}

// Runs work on a thread of its own; on the thread that asks for its result
// when no thread can be started.
template <typename T, typename Work>
std::future<T> InBackground(Work work) {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, work);
  }
}

bool WriteOrFail(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  if (WriteFileBytes(path, bytes)) return true;
  error = "无法写入文件「" + path + "」。";
  return false;
}

}  // namespace

// ---- Writing --------------------------------------------------------------

PackageResult<Bytes> BuildTemplatePackage(const std::string& workingTemplate,
                                          std::span<const uint8_t> blankFrontPicture,
                                          std::string_view passPhrase) {
  using Result = PackageResult<Bytes>;
  bool tooLarge = false;
  const std::optional<Bytes> config = TryReadFileBytesUpTo(workingTemplate, kMaxIniFileBytes, &tooLarge);
  if (tooLarge) {
    return Result::Failure("工作模板「" + workingTemplate + "」" + FileTooLargeText(kMaxIniFileBytes) +
                           "，模板没有保存。");
  }
  if (!config) return Result::Failure("无法读取工作模板「" + workingTemplate + "」，模板没有保存。");
  if (!IsIniText(AsText(*config))) {
    return Result::Failure("工作模板「" + workingTemplate + "」是空的或不是模板文本，模板没有保存。");
  }
  const IniDocument document = IniDocument::Parse(AsText(*config));

  const int64_t counted = CountedPictureLayers(document);
  if (counted > kMaxPictureLayers) {
    return Result::Failure("工作模板的「" + std::string(kPictureLayerCountKey) + "」" + ToText(counted) +
                           "超出范围，模板没有保存。");
  }
  int64_t parts = counted;
  for (const std::string& section : document.Sections()) {
    const int k = PictureLayerNumber(section);
    if (k > parts && !document.Value(section, kPicturePathKey).empty()) parts = k;
  }

  PackageWriter writer(passPhrase);
  if (auto e = writer.Add(*config, "工作模板「" + workingTemplate + "」", "请稍改动设计后再保存。")) {
    return Result::Failure(*e);
  }

  const std::string& frontPath = document.Value(kConfigSection, kPicturePathKey);
  if (frontPath.empty()) {
    if (!IsPicture(blankFrontPicture)) return Result::Failure("空白画布的图片无法生成，模板没有保存。");
    if (auto e = writer.Add(blankFrontPicture, "空白画布的图片")) return Result::Failure(*e);
  } else if (auto e = writer.AddPicture(frontPath, "前页图片")) {
    return Result::Failure(*e);
  }

  // Without a back page, and for a picture layer that is gone, the part is
  // empty but keeps its place.
  const std::string& backPath = document.Value(kBackPageSection, kPicturePathKey);
  if (auto e = backPath.empty() ? writer.Add({}, "") : writer.AddPicture(backPath, "后页图片")) {
    return Result::Failure(*e);
  }
  int64_t pixels = 0;
  for (int k = 1; k <= parts; ++k) {
    const std::string& path = document.Value(PictureSectionName(k), kPicturePathKey);
    if (auto e = path.empty() ? writer.Add({}, "") : writer.AddPicture(path, PictureLayerLabel(k), &pixels)) {
      return Result::Failure(*e);
    }
  }
  if (pixels > kMaxPicturePixelsInPackage) {
    return Result::Failure(TooManyPixels(pixels) + "模板没有保存。请换用较小的图片。");
  }
  return writer.Take();
}

std::optional<std::string> SaveTemplatePackage(const std::string& workingTemplate,
                                               std::span<const uint8_t> blankFrontPicture,
                                               const std::string& packagePath, std::string_view passPhrase) {
  PackageResult<Bytes> package = BuildTemplatePackage(workingTemplate, blankFrontPicture, passPhrase);
  if (!package) return package.error();
  std::string error;
  if (!WriteOrFail(packagePath, package.value(), error)) return error;
  return std::nullopt;
}

// ---- Reading --------------------------------------------------------------

std::string NormaliseTemplateText(std::string gbk) {
  // Line ends: LF and CR alone become CR LF. Neither byte stands inside a
  // GBK character.
  std::string lines;
  lines.reserve(gbk.size() + gbk.size() / 16);
  for (size_t i = 0; i < gbk.size(); ++i) {
    const char c = gbk[i];
    if (c == '\r' || c == '\n') {
      lines += "\r\n";
      if (c == '\r' && i + 1 < gbk.size() && gbk[i + 1] == '\n') ++i;
    } else {
      lines += c;
    }
  }
  gbk = std::string();

  // "配置" with its lines goes before the first section, or is made there.
  IniText text(std::move(lines));
  size_t first = 0;
  while (first < text.LineCount() && !text.HeaderName(first)) ++first;
  const size_t config = text.FindSection(kConfigSection);
  if (config == IniText::npos) {
    text.InsertLines(first, IniText(ToGbk("[" + std::string(kConfigSection) + "]\r\n")));
  } else if (config > first) {
    text.InsertLines(first, text.ExtractLines(config, text.SectionEnd(config) - config));
  }
  return text.Bytes();
}

namespace {

std::string TooLargePackage() {
  return "文件" + FileTooLargeText(kMaxPackageFileBytes) + "，不是可以打开的模板。";
}

// Its "config.ini" could not be read as a working template.
std::string TooLargeConfig() { return "模板中的 config.ini " + FileTooLargeText(kMaxIniFileBytes) + "。"; }

PackageResult<TemplatePackageContents> ReadPackage(std::span<const uint8_t> bytes, PackagePictures which,
                                                   std::string_view passPhrase) {
  using Result = PackageResult<TemplatePackageContents>;
  if (bytes.empty()) return Result::Failure("文件是空的，不是模板。");
  if (!AsText(bytes).starts_with(kPackageSeparator)) return Result::Failure("文件不是模板。");
  if (bytes.size() > kMaxPackageFileBytes) return Result::Failure(TooLargePackage());
  // The empty part before the first separator, the working template, the
  // two pages and the picture layers.
  const auto split = SplitBytesInPlace(bytes, kPackageSeparator, 4 + static_cast<size_t>(kMaxPictureLayers));
  if (!split) return Result::Failure("模板中的图片多于 " + ToText(kMaxPictureLayers) + " 张，无法打开。");
  const std::vector<std::span<const uint8_t>>& parts = *split;
  if (parts.size() < 3) return Result::Failure("文件不是完整的模板：缺少前页图片。");

  if (parts[1].size() > kMaxIniFileBytes) return Result::Failure(TooLargeConfig());

  TemplatePackageContents contents;
  std::string config(AsText(DecryptRc4(parts[1], passPhrase)));
  // A mark some editors put before UTF-8 text; what follows it must still be
  // GBK text.
  if (config.starts_with(kUtf8ByteOrderMark)) config.erase(0, kUtf8ByteOrderMark.size());
  if (!IsIniText(config)) return Result::Failure("文件不是模板：其中的 config.ini 不是模板文本。");
  config = NormaliseTemplateText(std::move(config));
  contents.config.assign(config.begin(), config.end());
  contents.document = IniDocument::Parse(config);
  const IniDocument& document = contents.document;

  contents.front = DecryptRc4(parts[2], passPhrase);
  if (contents.front.empty()) return Result::Failure("模板缺少前页图片。");
  if (!IsPicture(contents.front)) return Result::Failure("模板中的前页图片" + PictureFault(contents.front) + "。");

  if (parts.size() > 3) contents.back = DecryptRc4(parts[3], passPhrase);
  if (!document.Value(kBackPageSection, kPicturePathKey).empty()) {
    if (contents.back.empty()) return Result::Failure("模板缺少后页图片。");
    if (!IsPicture(contents.back)) return Result::Failure("模板中的后页图片" + PictureFault(contents.back) + "。");
  }

  const int64_t counted = CountedPictureLayers(document);
  const int64_t pictureParts = parts.size() > 4 ? static_cast<int64_t>(parts.size()) - 4 : 0;
  if (pictureParts < counted) {
    return Result::Failure("模板不完整：「" + std::string(kPictureLayerCountKey) + "」记有 " +
                           ToText(counted) + " 张图片，模板中只有 " + ToText(pictureParts) + " 张。");
  }
  contents.pictures.reserve(static_cast<size_t>(pictureParts));
  for (size_t i = 4; i < parts.size(); ++i) contents.pictures.push_back(DecryptRc4(parts[i], passPhrase));
  if (which == PackagePictures::kPagesOnly) return contents;

  // The pictures of the picture layers: first the sizes their headers state,
  // all of them, then each picture decoded.
  const auto checked = [&](size_t i) {
    return !contents.pictures[i].empty() && document.HasSection(PictureSectionName(static_cast<int>(i) + 1));
  };
  const auto damaged = [&](size_t i) {
    return Result::Failure("模板中" + PictureLayerLabel(static_cast<int>(i) + 1) +
                           PictureFault(contents.pictures[i]) + "。");
  };
  const size_t n = contents.pictures.size();
  std::vector<uint64_t> decodedBytes(n, 0);
  int64_t pixels = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!checked(i)) continue;
    const PictureSize size = ReadPictureSize(contents.pictures[i]);
    if (size.width <= 0 || size.height <= 0) return damaged(i);
    pixels += int64_t{size.width} * size.height;
    decodedBytes[i] = DecodedBytes(size);
  }
  if (pixels > kMaxPicturePixelsInPackage) return Result::Failure(TooManyPixels(pixels) + "无法打开。");
  // Decoded side by side, a run at a time; the first damaged one in the
  // package's order is told. Pictures that hold little together are kept
  // for the page drawing.
  uint64_t allDecoded = 0;
  for (const uint64_t bytes : decodedBytes) allDecoded += bytes;
  const bool keep = allDecoded <= kDecodedPicturesKept;
  if (keep) contents.decodedPictures.resize(n);
  std::vector<uint8_t> sound(n, 1);
  size_t firstDamaged = n;
  DecodeInRuns(
      n, [&](size_t i) { return decodedBytes[i]; },
      [&](size_t i) {
        if (!checked(i)) return;
        Picture picture = LoadPicture(contents.pictures[i]);
        sound[i] = !picture.empty();
        if (keep) contents.decodedPictures[i] = std::move(picture);
      },
      [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
          if (!sound[i]) {
            firstDamaged = i;
            return false;
          }
        }
        return true;
      });
  if (firstDamaged < n) return damaged(firstDamaged);
  return contents;
}

PackageResult<UnpackedTemplate> Unpack(const std::string& packagePath, const std::string& folder,
                                       PackagePictures which, std::string_view passPhrase,
                                       const WhileUnpacking& whileWriting) {
  using Result = PackageResult<UnpackedTemplate>;
  const auto cannotOpen = [&packagePath](const std::string& why) {
    return Result::Failure("无法打开模板「" + packagePath + "」：" + why);
  };
  // The separator that starts every package is checked before the rest is read.
  FileReadResult file =
      ReadFileWithin(packagePath, kMaxPackageFileBytes, kPackageSeparator.size(),
                     [](std::span<const uint8_t> head) { return AsText(head) == kPackageSeparator; });
  switch (file.status) {
    case FileRead::kRead:
      break;
    case FileRead::kCannotRead:
      return Result::Failure("无法读取模板「" + packagePath + "」。");
    case FileRead::kWrongStart:
      return cannotOpen(ReadPackage(file.bytes, which, passPhrase).error());
    case FileRead::kTooLarge:
      return cannotOpen(TooLargePackage());
  }
  PackageResult<TemplatePackageContents> read = ReadPackage(file.bytes, which, passPhrase);
  file.bytes = Bytes();
  if (!read) return cannotOpen(read.error());
  TemplatePackageContents& contents = read.value();
  const IniDocument& document = contents.document;
  if (!MakeDirectory(folder)) return Result::Failure("无法创建文件夹「" + folder + "」。");

  UnpackedTemplate files;
  std::string error;
  files.front = JoinPath(folder, "前页." + PictureExtension(document.Value(kConfigSection, kPicturePathKey)));
  if (!WriteOrFail(files.front, contents.front, error)) return Result::Failure(error);

  const std::string& storedBack = document.Value(kBackPageSection, kPicturePathKey);
  if (!storedBack.empty()) {
    files.back = JoinPath(folder, "后页." + PictureExtension(storedBack));
    if (!WriteOrFail(files.back, contents.back, error)) return Result::Failure(error);
  }

  // Each picture layer's "图片路径" names its file, or is emptied when its
  // part is empty: the layers' sections, each with its part.
  std::vector<std::pair<std::string, size_t>> layers;
  std::vector<size_t> toWrite;  // the pictures to write
  if (which == PackagePictures::kAll) {
    files.pictures.resize(contents.pictures.size());
    for (size_t i = 0; i < contents.pictures.size(); ++i) {
      std::string section = PictureSectionName(static_cast<int>(i) + 1);
      if (!document.HasSection(section)) continue;
      if (!contents.pictures[i].empty()) {
        const std::string& stored = document.Value(section, kPicturePathKey);
        files.pictures[i] = JoinPath(folder, section + "." + PictureExtension(stored));
        toWrite.push_back(i);
      }
      layers.emplace_back(std::move(section), i);
    }
  }

  // Up to 16,384 pictures: written side by side on other threads, each only
  // put in place whole, then all of them waited for at once, before the
  // working template that names them. After a failed write the ones not yet
  // begun are left; the first that failed in the package's order is told.
  const auto writePictures = [&]() -> std::string {
    std::vector<uint8_t> failed(toWrite.size(), 0);
    std::atomic<bool> stop{false};
    ParallelFor(toWrite.size(), [&](size_t j) {
      if (stop.load(std::memory_order_relaxed)) return;
      const size_t i = toWrite[j];
      if (!WriteFileBytes(files.pictures[i], contents.pictures[i], Sync::kStartOnly)) {
        failed[j] = 1;
        stop.store(true, std::memory_order_relaxed);
      }
    });
    for (size_t j = 0; j < toWrite.size(); ++j) {
      if (failed[j]) return "无法写入文件「" + files.pictures[toWrite[j]] + "」。";
    }
    if (!SyncFileSystemOf(folder)) return "无法写入文件夹「" + folder + "」。";
    return {};
  };
  std::future<std::string> written =
      toWrite.empty() ? std::async(std::launch::deferred, [] { return std::string(); })
                      : InBackground<std::string>(writePictures);

  // Meanwhile, the working template with the new paths.
  IniText config{std::string(AsText(contents.config))};
  {
    std::vector<IniWrite> writes;
    writes.reserve(layers.size() + 2);
    writes.push_back({kConfigSection, kPicturePathKey, files.front});
    if (!storedBack.empty()) writes.push_back({kBackPageSection, kPicturePathKey, files.back});
    for (const auto& [section, i] : layers) writes.push_back({section, kPicturePathKey, files.pictures[i]});
    if (which == PackagePictures::kAll) {
      // A picture layer the package gives no part (numbered above its parts,
      // or named otherwise) is opened like one whose part is empty: its path
      // names a file of the machine the package came from, or of the user's
      // own, which the designer must neither draw nor pack into a save.
      std::unordered_set<std::string> done;
      for (const auto& [section, i] : layers) done.insert(IniNameKey(section));
      for (const std::string& section : document.Sections()) {
        if (LayerKindOf(section) != LayerKind::kPicture || document.Value(section, kPicturePathKey).empty()) {
          continue;
        }
        if (done.insert(IniNameKey(section)).second) writes.push_back({section, kPicturePathKey, ""});
      }
    }
    config.SetValues(writes);  // no name or path holds a line break
  }
  // The pictures' files are not read before they are written: without the
  // check's pictures, the page waits for the writes.
  const bool allDecoded = toWrite.empty() || !contents.decodedPictures.empty();
  const auto beforeConfig = [&] {
    KnownPictures known;  // the pictures the check decoded, by the files they are written to
    for (size_t i = 0; i < contents.decodedPictures.size() && i < files.pictures.size(); ++i) {
      if (!files.pictures[i].empty()) known[files.pictures[i]] = std::move(contents.decodedPictures[i]);
    }
    contents.decodedPictures = std::vector<Picture>();
    whileWriting(IniDocument::Parse(config.Bytes()), known);
  };
  if (which == PackagePictures::kAll && whileWriting && allDecoded) beforeConfig();
  const std::string failure = written.get();
  if (!failure.empty()) return Result::Failure(failure);
  if (which == PackagePictures::kAll && whileWriting && !allDecoded) beforeConfig();

  files.config = JoinPath(folder, kWorkingTemplateFileName);
  // As written, the designer and the batch must still be able to read it.
  if (config.Bytes().size() > kMaxIniFileBytes) return cannotOpen(TooLargeConfig());
  if (!config.Save(files.config)) return Result::Failure("无法写入文件「" + files.config + "」。");
  return files;
}

}  // namespace

PackageResult<TemplatePackageContents> ReadTemplatePackage(std::span<const uint8_t> bytes,
                                                           PackagePictures which,
                                                           std::string_view passPhrase) {
  try {
    return ReadPackage(bytes, which, passPhrase);
  } catch (const std::bad_alloc&) {
    return PackageResult<TemplatePackageContents>::Failure(std::string(kOutOfMemory) + "模板无法打开。");
  }
}

PackageResult<UnpackedTemplate> UnpackTemplatePackage(const std::string& packagePath,
                                                      const std::string& folder, PackagePictures which,
                                                      std::string_view passPhrase,
                                                      const WhileUnpacking& whileWriting) {
  try {
    return Unpack(packagePath, folder, which, passPhrase, whileWriting);
  } catch (const std::bad_alloc&) {
    return PackageResult<UnpackedTemplate>::Failure(std::string(kOutOfMemory) + "无法打开模板「" +
                                                    packagePath + "」。");
  }
}

// ---- Names ----------------------------------------------------------------

std::string PictureExtension(std::string_view storedPath) {
  const size_t dot = ExtensionDot(storedPath, true);
  if (dot == std::string_view::npos) return "bmp";
  const std::string_view ext = storedPath.substr(dot + 1);
  const bool plain = !ext.empty() && ext.size() <= 8 && std::all_of(ext.begin(), ext.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  return plain ? std::string(ext) : "bmp";
}

std::string HeaderSheetPathFor(std::string_view chosen) {
  const size_t dot = ExtensionDot(chosen, false);
  if (dot != std::string_view::npos) {
    if (ToLowerCase(chosen.substr(dot + 1)) == "xls") return std::string(chosen);
    chosen = chosen.substr(0, dot);
  }
  return std::string(chosen) + ".xls";
}

std::string PackagePathForSheet(std::string_view sheetPath) {
  const size_t dot = ExtensionDot(sheetPath, false);
  if (dot == std::string_view::npos) return std::string(sheetPath) + "." + std::string(kPackageExtension);
  return std::string(sheetPath.substr(0, dot + 1)) + std::string(kPackageExtension);
}

std::vector<std::string> PreviewPathsForSheet(std::string_view sheetPath, bool backPage) {
  const size_t dot = ExtensionDot(sheetPath, false);
  const std::string base(dot == std::string_view::npos ? sheetPath : sheetPath.substr(0, dot));
  if (!backPage) return {base + "效果图.bmp"};
  return {base + "效果图前页.bmp", base + "效果图后页.bmp"};
}

std::string PictureLibraryForSheet(std::string_view sheetPath) {
  const size_t start = LastComponentStart(sheetPath, false);
  if (start == 0) return "图片库";
  return std::string(sheetPath.substr(0, start)) + "图片库";
}

std::vector<std::string> HeaderSheetTitles(const std::string& workingTemplate) {
  std::vector<std::string> sections;
  ListIniSections(workingTemplate, sections);
  std::erase_if(sections, [](const std::string& name) { return !IsVariableLayer(name); });
  return sections;
}

bool TemplateHasPictureLayers(const IniDocument& document) {
  return ToNumber(document.Value(kConfigSection, kPictureLayerCountKey)) > 0.0000001;
}

}  // namespace tuvexa
