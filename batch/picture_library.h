#pragma once
// The picture library "图片库" beside a table: one picture per row and picture
// layer, named with the row's picture key, the layer's number and ".jpg",
// ".png", ".gif" or ".bmp" (the first that exists). Libraries made on Windows
// often hold ".JPG": when none of the four exists, the same name with its
// extension in another letter case is taken.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tuvexa {

class PictureLibrary {
 public:
  explicit PictureLibrary(std::string folder = {}) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }

  // The path of the picture for key + number, or "" when the library has
  // none. A name holding "/", "\", ".." or a zero byte names no picture: the
  // table never reaches outside the library.
  std::string Find(std::string_view key, std::string_view number);

 private:
  void Scan();

  std::string folder_;
  bool scanned_ = false;
  // stem + "." + extension in lower case -> the file's own name.
  std::unordered_map<std::string, std::string> foldedNames_;
};

}  // namespace tuvexa
