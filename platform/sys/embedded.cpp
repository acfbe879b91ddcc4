/*
 * Looks up files in kFiles, a table read until an entry with a null name; each lookup walks it
 * from the start and returns the first entry whose whole name matches.
 */
#include "platform/sys/embedded.h"

#include <cstddef>

namespace tuvexa::embedded {
struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const EmbeddedFile kFiles[];
}  // namespace tuvexa::embedded

namespace tuvexa {

std::span<const uint8_t> EmbeddedFile(std::string_view name) {
  for (const embedded::EmbeddedFile* f = embedded::kFiles; f->name; ++f) {
    if (name == f->name) return {f->data, f->size};
  }
  return {};
}

std::vector<std::string_view> EmbeddedFileNames() {
  std::vector<std::string_view> names;
  for (const embedded::EmbeddedFile* f = embedded::kFiles; f->name; ++f) names.emplace_back(f->name);
  return names;
}

}  // namespace tuvexa
