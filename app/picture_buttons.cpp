/*
 * Reads and writes a button's picture property as the exact bytes of an embedded file, so a
 * two-state button's state is whichever picture it currently holds.
 */
#include "app/picture_buttons.h"

#include <algorithm>
#include <span>

#include "platform/sys/embedded.h"

namespace tuvexa {

bool ShowsPicture(Control button, int index, std::string_view picture) {
  const Bytes shown = PictureBytes(button, index);
  const std::span<const uint8_t> wanted = EmbeddedFile(picture);
  // The sizes are compared first, so std::equal never reads past the end of wanted.
  return shown.size() == wanted.size() && std::equal(shown.begin(), shown.end(), wanted.begin());
}

void SetButtonPicture(Control button, int index, std::string_view picture) {
  const std::span<const uint8_t> bytes = EmbeddedFile(picture);
  WriteControlProperty(button, index, Bytes(bytes.begin(), bytes.end()));
}

}  // namespace tuvexa
