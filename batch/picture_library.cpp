/*
 * Finds the library picture named key plus number in folder_, trying the four extensions in order.
 * Exact paths are checked first; on a miss, a one-time folder listing matches the extension in any
 * letter case, while the stem must still match exactly.
 */
#include "batch/picture_library.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/sys/files.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

constexpr std::array<std::string_view, 4> kLibraryExtensions = {".jpg", ".png", ".gif", ".bmp"};

// Names with a slash, backslash, NUL byte or ".." are refused, so the joined path names an entry
// directly in folder_.
bool SafeFileName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

std::string PictureLibrary::Find(std::string_view key, std::string_view number) {
  const std::string name = std::string(key) + std::string(number);
  if (folder_.empty() || !SafeFileName(name)) return {};
  for (std::string_view extension : kLibraryExtensions) {
    std::string path = JoinPath(folder_, name + std::string(extension));
    if (FileExists(path)) return path;
  }
  Scan();
  for (std::string_view extension : kLibraryExtensions) {
    auto it = foldedNames_.find(name + std::string(extension));
    if (it != foldedNames_.end()) return JoinPath(folder_, it->second);
  }
  return {};
}

// Read once, the first time a name is missing in its own letter case.
void PictureLibrary::Scan() {
  if (scanned_) return;
  scanned_ = true;
  std::error_code ec;
  // A folder that cannot be listed, or an error partway through, ends the listing with whatever
  // was read so far.
  for (auto it = std::filesystem::directory_iterator(folder_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string file = it->path().filename().string();
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) continue;
    // Only the extension is lower-cased: "Ab.PNG" is keyed "Ab.png", so a lookup of "ab.png" still
    // misses.
    const std::string folded = file.substr(0, dot) + ToLowerCase(file.substr(dot));
    // Of several spellings, the first in byte order, whatever order the folder lists them in.
    auto [entry, added] = foldedNames_.emplace(folded, file);
    if (!added && file < entry->second) entry->second = file;
  }
}

}  // namespace tuvexa
