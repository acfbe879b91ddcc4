#pragma once
// The template package (".vqd"): one file that carries a working template
// and every picture it uses, the file designers hand to users.
//
// Byte by byte: the separator "wokd", then each part followed by the
// separator: 1. the working template "config.ini" as stored on disk (GBK);
// 2. the front picture file (for a blank canvas: the cleared canvas as a BMP
// picture); 3. the back picture file (empty without a back page); then one
// part per picture layer k = 1, 2, ... ("插入图片" + k; empty when the
// template has no such layer). Every part is enciphered on its own with RC4
// under the pass phrase. RC4 under a key that every copy of the program
// knows only scrambles the bytes; it keeps nothing secret.
//
// There are no lengths and no escaping: a reader splits the file at every
// separator. The writer therefore refuses a part whose enciphered bytes hold
// the separator. The number of picture parts is "插入图片数量" of "配置"; a
// picture layer numbered above it (left behind when a lower one was deleted
// and the count went down) gets its part too, after the counted ones, where
// a reader that goes by the count alone passes over it.
//
// Opening checks the whole package before anything is written: a file that
// is not a package, or whose parts do not decode, gives an error and no file.
// Its cost is bounded by the file's size and the pictures' pixel budget: a
// package of more parts than kMaxPictureLayers allows is refused before it is
// split, and unpacking writes the working template in one pass.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/image/picture.h"
#include "platform/ini/ini.h"
#include "template/picture_decoding.h"

namespace tuvexa {

// The four bytes between the parts. Part of the file format: never changes.
inline constexpr std::string_view kPackageSeparator = "wokd";
// The RC4 key every package uses. Callers may hand another one in from a
// setting; packages made under another key open only under that key.
inline constexpr std::string_view kDefaultTemplatePassPhrase = "wokd";
inline constexpr std::string_view kPackageExtension = "vqd";
// Picture parts a package may hold: far more layers than a page can carry,
// and it keeps a damaged count from making a package of gigabytes.
inline constexpr int kMaxPictureLayers = 16384;
// The most bytes a package file may have: far more than a real template
// weighs (pictures are compressed: four photos of the largest size take a
// few hundred MB as JPEG), and little enough that reading one stays within
// a machine's memory. A longer file is refused once that much is read
// (a file under /proc may never end); the writer refuses to make one.
inline constexpr uint64_t kMaxPackageFileBytes = uint64_t{2} << 30;
// The pixels the pictures of a package's picture layers may have in all, as
// their headers state them: as many as four pictures of the largest size.
// The reader checks it before it decodes any of them, so a package of many
// pictures that claim to be huge is refused at once; the writer keeps to it.
inline constexpr int64_t kMaxPicturePixelsInPackage = int64_t{1} << 30;

// A value, or the message that tells the user what failed.
template <typename T>
class PackageResult {
 public:
  PackageResult(T value) : state_(std::move(value)) {}
  static PackageResult Failure(std::string message) { return PackageResult(Error{std::move(message)}); }

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  // Only when !ok().
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  struct Error {
    std::string message;
  };
  explicit PackageResult(Error e) : state_(std::move(e)) {}
  std::variant<T, Error> state_;
};

// ---- Writing --------------------------------------------------------------

// The package of the working template at workingTemplate. blankFrontPicture
// is the front part of a blank-canvas template (empty "图片路径" of "配置"):
// the bytes of the cleared canvas as a picture file; it is not used when the
// template names a front picture. Fails, naming what failed, when the working
// template or a picture it names cannot be read or is no picture, or when an
// enciphered part holds the separator, or when the pictures of the picture
// layers have more than kMaxPicturePixelsInPackage pixels in all, or when the
// package would be longer than kMaxPackageFileBytes. The working template is
// read to kMaxIniFileBytes at most.
PackageResult<std::vector<uint8_t>> BuildTemplatePackage(
    const std::string& workingTemplate, std::span<const uint8_t> blankFrontPicture,
    std::string_view passPhrase = kDefaultTemplatePassPhrase);

// BuildTemplatePackage, then the bytes written atomically to packagePath.
// Returns the error message, or nothing when the package was written.
std::optional<std::string> SaveTemplatePackage(const std::string& workingTemplate,
                                               std::span<const uint8_t> blankFrontPicture,
                                               const std::string& packagePath,
                                               std::string_view passPhrase = kDefaultTemplatePassPhrase);

// ---- Reading --------------------------------------------------------------

// The mark some editors put before UTF-8 text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A working template made elsewhere, in the form the designer keeps one
// (GBK with CR LF line ends, "配置" first), so that the designer and a batch
// draw it alike: every LF or CR alone becomes CR LF, and "配置" with all its
// lines is moved before the first section (made there, empty, when the text
// has none). Every other byte is kept; a line that comes to stand before
// another gets CR LF when it had no line end. gbk: the bytes of INI text.
std::string NormaliseTemplateText(std::string gbk);

// A package split and deciphered.
struct TemplatePackageContents {
  // "config.ini" as the package stores it, without a leading kUtf8ByteOrderMark
  // and NormaliseTemplateText'ed (GBK)
  std::vector<uint8_t> config;
  IniDocument document;  // the same, parsed
  std::vector<uint8_t> front;   // front picture file
  std::vector<uint8_t> back;    // back picture file; empty without a back page
  // Picture layer k's file at index k - 1 (empty when the template has no
  // such layer); every part after the back picture.
  std::vector<std::vector<uint8_t>> pictures;
  // With kAll, the same pictures as the check decoded them, at the same
  // index (empty for a part not checked), when all of them together hold no
  // more than kDecodedPicturesKept bytes; else none are kept (empty).
  std::vector<Picture> decodedPictures;
};

// What a package's decoded layer pictures may hold to be kept from the check
// for the page drawing that follows an open.
inline constexpr uint64_t kDecodedPicturesKept = uint64_t{256} << 20;

// Which pictures a reader checks and unpacks: the designer opens all of
// them; a batch takes its picture layers from the picture library and needs
// only the page pictures.
enum class PackagePictures { kAll, kPagesOnly };

// Splits and deciphers a package and checks it: it is no longer than
// kMaxPackageFileBytes and starts with the separator; it has no more than
// 4 + kMaxPictureLayers parts; its "config.ini" is no longer than
// kMaxIniFileBytes and is INI text in GBK (after a byte-order mark, which is
// dropped); the front picture (and the back picture, when "后页图片" names
// one) is there and decodes; it holds every part that "插入图片数量" counts;
// with kAll, the non-empty picture parts of existing picture layers state
// sizes of no more than kMaxPicturePixelsInPackage in all, and each decodes.
// A picture past the size any picture may have is named with its size and
// the bound, not as damaged. Running out of memory is an error like the
// others.
PackageResult<TemplatePackageContents> ReadTemplatePackage(
    std::span<const uint8_t> bytes, PackagePictures which = PackagePictures::kAll,
    std::string_view passPhrase = kDefaultTemplatePassPhrase);

// The files a package was unpacked into.
struct UnpackedTemplate {
  std::string config;  // folder + "/config.ini"
  std::string front;   // folder + "/前页." + extension
  std::string back;    // folder + "/后页." + extension; empty without a back page
  // Picture layer k's file at index k - 1; empty where nothing was unpacked.
  std::vector<std::string> pictures;
};

// With kAll, called on the unpacking thread before "config.ini" is written,
// with what it will hold, parsed, and the pictures the check decoded
// (TemplatePackageContents::decodedPictures) by the paths of their files.
// When the check kept them all, the call comes while the layers' picture
// files are written on other threads (the designer draws the page
// meanwhile); else once those files are written. When the unpacking then
// fails, "config.ini" is as it was.
using WhileUnpacking = std::function<void(const IniDocument& config, KnownPictures& pictures)>;

// Reads the package file at packagePath, checks it (ReadTemplatePackage) and
// only then writes its files into folder. A file that does not start as a
// package does is refused from its first bytes, without reading the rest;
// one past kMaxPackageFileBytes once that much is read. The files: "前页." /
// "后页." / "插入图片" + k + "." + the extension of the stored path
// (PictureExtension), and last, in one write, "config.ini" (as TemplatePackageContents holds it) with each
// unpacked picture's "图片路径" pointing at its file. With kAll, a picture
// layer whose part is empty or missing gets an empty "图片路径", so that no
// layer names a file outside folder; with kPagesOnly the picture layers keep
// their paths (a batch takes their pictures from the picture library). No
// section is added, except "配置" (first) when the template has none. Every
// file is written atomically; the error names the file that could not be
// written.
PackageResult<UnpackedTemplate> UnpackTemplatePackage(
    const std::string& packagePath, const std::string& folder, PackagePictures which = PackagePictures::kAll,
    std::string_view passPhrase = kDefaultTemplatePassPhrase, const WhileUnpacking& whileWriting = {});

// ---- Names ----------------------------------------------------------------

// The extension an unpacked picture gets from its stored path (a Windows or
// Linux path): the text after the last "." of the last path component when
// it is 1 to 8 ASCII letters and digits, else "bmp".
std::string PictureExtension(std::string_view storedPath);

// The header sheet's path for the name chosen in the save dialog: the name
// itself when its last component's extension is "xls" (in any case), else
// the name without its last component's extension (when it has one)
// followed by ".xls" ("x.vqd", "x.png" and "x" give "x.xls"). So the sheet,
// the package and the previews named from it never share a path.
std::string HeaderSheetPathFor(std::string_view chosen);

// The package beside a header sheet: the sheet's path with the last
// component's extension replaced by "vqd" ("vqd" appended when it has none).
// The batch finds a table's template by the same rule.
std::string PackagePathForSheet(std::string_view sheetPath);

// The preview pictures beside a header sheet: the sheet's path without the
// last component's extension, followed by "效果图.bmp", or by "效果图前页.bmp"
// and "效果图后页.bmp" for a template with a back page.
std::vector<std::string> PreviewPathsForSheet(std::string_view sheetPath, bool backPage);

// The picture library folder "图片库" in the header sheet's folder.
std::string PictureLibraryForSheet(std::string_view sheetPath);

// The titles of the header sheet's first row: the variable layers (text and
// QR layers of both pages) of the working template in file order. A batch
// reads a filled-in header sheet by the same titles: its import list has
// one column per title.
std::vector<std::string> HeaderSheetTitles(const std::string& workingTemplate);

// True when "插入图片数量" of "配置" is above 0: the template has picture layers
// and its header sheet gets an empty picture library beside it.
bool TemplateHasPictureLayers(const IniDocument& document);

}  // namespace tuvexa
