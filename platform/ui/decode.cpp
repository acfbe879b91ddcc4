#include "platform/ui/decode.h"

namespace tuvexa::ui {

// TODO(lead): decode with LoadPicture from platform/image once it is on main.
Picture DecodePicture(std::span<const uint8_t>) { return Picture(); }

}  // namespace tuvexa::ui
