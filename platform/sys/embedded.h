#pragma once
// Files compiled into the program from forms/ (window descriptions, button
// pictures, the click sound).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tuvexa {

// The bytes of forms/<name>, or an empty span when there is no such file.
std::span<const uint8_t> EmbeddedFile(std::string_view name);

// Names of every embedded file, relative to forms/.
std::vector<std::string_view> EmbeddedFileNames();

}  // namespace tuvexa
