#include "platform/ui/decode.h"

#include <QImage>
#include <cstring>

namespace tuvexa::ui {

// TODO(lead): decode with LoadPicture from platform/image once it is on main;
// until then Qt's own readers decode.
Picture DecodePicture(std::span<const uint8_t> bytes) {
  QImage image;
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) {
    return Picture();
  }
  if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide ||
      static_cast<int64_t>(image.width()) * image.height() > kMaxPicturePixels) {
    return Picture();
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  Picture p(image.width(), image.height());
  for (int y = 0; y < p.height; ++y) {
    std::memcpy(&p.at(0, y), image.constScanLine(y), static_cast<size_t>(p.width) * sizeof(Argb));
  }
  return p;
}

}  // namespace tuvexa::ui
