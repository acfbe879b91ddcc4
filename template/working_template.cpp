/*
 * Maps a "config.ini" section name to its layer kind and builds the numbered section names of
 * picture, QR and shape layers from the header's prefixes. Names are matched by substring search,
 * not by prefix, so a text layer whose title holds one of the prefixes is classed by that prefix.
 */
#include "template/working_template.h"

namespace tuvexa {

namespace {

bool Holds(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

}  // namespace

LayerKind LayerKindOf(std::string_view sectionName) {
  if (sectionName == kConfigSection) return LayerKind::kConfig;
  if (sectionName == kBackPageSection) return LayerKind::kBackPage;
  // The picture test runs before the QR and shape tests, so a name holding both "插入图片" and "形状"
  // counts as a picture layer.
  if (Holds(sectionName, kPictureSectionPrefix)) return LayerKind::kPicture;
  if (Holds(sectionName, kQrSectionPrefix)) return LayerKind::kQr;
  if (Holds(sectionName, kShapeSectionPrefix)) return LayerKind::kShape;
  return LayerKind::kText;
}

// QR and text sections are variable. Unlike LayerKindOf, the QR prefix is never tested here, so
// only picture and shape names are excluded.
bool IsVariableLayer(std::string_view sectionName) {
  return sectionName != kConfigSection && sectionName != kBackPageSection &&
         !Holds(sectionName, kPictureSectionPrefix) && !Holds(sectionName, kShapeSectionPrefix);
}

std::string PictureSectionName(int number) {
  return std::string(kPictureSectionPrefix) + std::to_string(number);
}
std::string QrSectionName(int number) { return std::string(kQrSectionPrefix) + std::to_string(number); }
std::string ShapeSectionName(int number) { return std::string(kShapeSectionPrefix) + std::to_string(number); }

}  // namespace tuvexa
