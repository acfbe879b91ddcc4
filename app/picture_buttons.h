#pragma once
// Two-state picture buttons keep no flag: their state is the picture they
// show. A button shows a picture when its picture property holds exactly that
// picture's bytes. The pictures are files under forms/ (EmbeddedFile).

#include <string_view>

#include "platform/ui/toolkit.h"

namespace tuvexa {

// True when picture property `index` of the button holds the bytes of the
// embedded picture (same length, same bytes).
bool ShowsPicture(Control button, int index, std::string_view picture);

// Picture property `index` of the button := the bytes of the embedded picture.
void SetButtonPicture(Control button, int index, std::string_view picture);

}  // namespace tuvexa
