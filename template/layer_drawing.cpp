/*
 * Reads each kind of layer (text, inserted picture, QR code and shape) from one INI section
 * through SectionReader into a plain layer struct, then draws that struct on a Canvas. Each kind
 * can be drawn from the struct or from the INI file, which is loaded first; text and QR layers
 * also take a content that overrides the stored text. QR layers are encoded at level H through
 * CreateQrPicture, and an encoding failure draws nothing. Size keys are clamped to
 * 0..kMaxPictureSide when read, and picture, QR and shape layers with no area are skipped.
 */
#include "template/layer_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "qr/qr_picture.h"
#include "template/working_template.h"
#include "template/wrapped_text.h"

namespace tuvexa {

namespace {

// The QR encoder's level for every layer: the highest, so a symbol survives
// being printed small.
constexpr std::string_view kQrLayerLevel = "H";
constexpr Colour kWhite = 0xFFFFFF;

class SectionReader {
 public:
  SectionReader(const IniDocument& document, std::string_view section) : keys_(document.Section(section)) {}

  const std::string& Text(std::string_view key) const { return keys_.Value(key); }
  // Only the exact text "1" is true; "true", "2" and " 1" are all false.
  bool Flag(std::string_view key) const { return Text(key) == "1"; }
  double Number(std::string_view key) const { return ToNumber(Text(key)); }
  int Integer(std::string_view key) const { return TruncToInt32(Number(key)); }
  // A width, height or size in pixels: 0..kMaxPictureSide.
  double Extent(std::string_view key) const {
    return std::clamp(Number(key), 0.0, static_cast<double>(kMaxPictureSide));
  }
  int IntegerExtent(std::string_view key) const { return TruncToInt32(Extent(key)); }
  // Only the 24 bits of a Windows RGB value count.
  Colour ColourValue(std::string_view key) const {
    const double v = std::trunc(Number(key));
    if (!std::isfinite(v)) return 0;
    // fmod keeps the sign, so a negative remainder is moved up by 2^24: -1 gives 16777215
    // (0xFFFFFF) and 16777217 gives 1. A non-finite value gives 0.
    const double wrapped = std::fmod(v, 16777216.0);
    const int64_t bits = static_cast<int64_t>(wrapped < 0 ? wrapped + 16777216.0 : wrapped);
    return static_cast<Colour>(bits) & 0xFFFFFFu;
  }

 private:
  IniDocument::SectionValues keys_;
};

// The left edge of a text centred across the board.
double CentredLeft(const Canvas& board, const std::string& content) {
  // Example: a board 400 wide and a text 100 wide give 150; a text wider than the board gives a
  // negative left edge.
  return (static_cast<double>(board.Width()) - board.TextWidth(content)) / 2.0;
}

}  // namespace

// ---- Text ----------------------------------------------------------------

TextLayer ReadTextLayer(const IniDocument& document, std::string_view section) {
  const SectionReader r(document, section);
  TextLayer layer;
  layer.centred = r.Flag(kTextCentredKey);
  layer.bold = r.Flag(kTextBoldKey);
  layer.x = r.Number(kTextXKey);
  layer.y = r.Number(kTextYKey);
  layer.content = r.Text(kTextContentKey);
  layer.fontName = r.Text(kTextFontKey);
  layer.fontSize = r.Integer(kTextFontSizeKey);
  layer.colour = r.ColourValue(kTextColourKey);
  layer.angle = r.Integer(kTextAngleKey);
  // "0", and any text whose number is below 1, leaves the text unwrapped.
  const int wrap = r.Text(kTextWrapWidthKey) == "0" ? 0 : r.Integer(kTextWrapWidthKey);
  layer.wrapWidth = wrap >= 1 ? wrap : 0;
  layer.wrapShrink = r.Number(kTextWrapShrinkKey);
  return layer;
}

void DrawTextLayer(Canvas& board, const TextLayer& layer, std::string_view content) {
  CanvasFont font;
  font.name = layer.fontName;
  font.size = layer.fontSize;
  font.bold = layer.bold;
  font.escapement = layer.angle;
  board.SetFont(font);
  board.SetTextColour(layer.colour);
  const std::string text(content);
  const int y = TruncToInt32(layer.y);
  if (layer.wrapWidth < 1) {
    const double x = layer.centred ? CentredLeft(board, text) : layer.x;
    board.DrawText(TruncToInt32(x), y, text);
    return;
  }
  // Wrapped text is drawn smaller by wrapShrink, at no less than size 1: 20 less 2.5 is 17.5,
  // which gives size 17. Centring then measures the whole text at that size as one line.
  const double reduced = static_cast<double>(layer.fontSize) - layer.wrapShrink;
  board.SetFontSize(std::max(1, TruncToInt32(reduced)));
  const double x = layer.centred ? CentredLeft(board, text) : layer.x;
  DrawWrappedText(board, text, layer.wrapWidth, TruncToInt32(x), y);
  // Puts the layer's own size back after drawing, so the board's font is left at fontSize.
  board.SetFontSize(layer.fontSize);
}

void DrawTextLayer(Canvas& board, const TextLayer& layer) { DrawTextLayer(board, layer, layer.content); }

void DrawTextLayer(Canvas& board, const std::string& file, std::string_view section) {
  DrawTextLayer(board, ReadTextLayer(IniDocument::Load(file), section));
}

// ---- Inserted picture ----------------------------------------------------

PictureLayer ReadPictureLayer(const IniDocument& document, std::string_view section) {
  const SectionReader r(document, section);
  PictureLayer layer;
  layer.path = r.Text(kPicturePathKey);
  layer.x = r.Number(kPictureXKey);
  layer.y = r.Number(kPictureYKey);
  // Clamped and then truncated, so "-5" gives 0 and the layer is skipped when drawn.
  layer.width = r.IntegerExtent(kPictureWidthKey);
  layer.height = r.IntegerExtent(kPictureHeightKey);
  return layer;
}

void DrawPictureLayer(Canvas& board, const PictureLayer& layer, const Picture& picture) {
  if (picture.empty() || layer.width < 1 || layer.height < 1) return;
  board.DrawPicture(picture, TruncToInt32(layer.x), TruncToInt32(layer.y), layer.width, layer.height);
}

void DrawPictureLayer(Canvas& board, const IniDocument& document, std::string_view section) {
  const PictureLayer layer = ReadPictureLayer(document, section);
  // This check comes before the read, so an empty path or a zero size never touches the file
  // system.
  if (layer.path.empty() || layer.width < 1 || layer.height < 1) return;
  DrawPictureLayer(board, layer, LoadPicture(ReadPictureFile(layer.path)));
}

void DrawPictureLayer(Canvas& board, const std::string& file, std::string_view section) {
  DrawPictureLayer(board, IniDocument::Load(file), section);
}

// ---- QR code -------------------------------------------------------------

QrLayer ReadQrLayer(const IniDocument& document, std::string_view section) {
  const SectionReader r(document, section);
  QrLayer layer;
  layer.transparent = r.Flag(kQrTransparentKey);
  layer.content = r.Text(kQrContentKey);
  layer.size = r.IntegerExtent(kQrSizeKey);
  layer.colour = r.ColourValue(kQrColourKey);
  layer.background = r.ColourValue(kQrBackgroundKey);
  layer.x = r.Number(kQrXKey);
  layer.y = r.Number(kQrYKey);
  return layer;
}

Picture RenderQrLayerPicture(const QrLayer& layer, std::string_view content) {
  if (layer.size < 1) return {};
  // A transparent layer is rendered on white, the same colour DrawQrLayer then passes as the
  // transparent colour.
  const Colour background = layer.transparent ? kWhite : layer.background;
  QrResult<Picture> picture =
      CreateQrPicture(content, kQrLayerLevel, layer.size, layer.size, background, layer.colour);
  // Blank or too-long content yields an empty picture, which DrawQrLayer skips, so the failure
  // text is dropped.
  if (!picture.ok()) return {};
  return std::move(picture).value();
}

void DrawQrLayer(Canvas& board, const QrLayer& layer, std::string_view content) {
  const Picture picture = RenderQrLayerPicture(layer, content);
  if (picture.empty()) return;
  const std::optional<Colour> transparent = layer.transparent ? std::optional<Colour>(kWhite) : std::nullopt;
  // The target is size x size, whatever the picture's own size.
  board.DrawPicture(picture, TruncToInt32(layer.x), TruncToInt32(layer.y), layer.size, layer.size,
                    transparent);
}

void DrawQrLayer(Canvas& board, const QrLayer& layer) { DrawQrLayer(board, layer, layer.content); }

void DrawQrLayer(Canvas& board, const std::string& file, std::string_view section) {
  DrawQrLayer(board, ReadQrLayer(IniDocument::Load(file), section));
}

// ---- Shape ---------------------------------------------------------------

ShapeLayer ReadShapeLayer(const IniDocument& document, std::string_view section) {
  const SectionReader r(document, section);
  ShapeLayer layer;
  layer.kind = r.Text(kShapeKindKey);
  layer.colour = r.ColourValue(kShapeColourKey);
  layer.x = r.Number(kShapeXKey);
  layer.y = r.Number(kShapeYKey);
  layer.width = r.Extent(kShapeWidthKey);
  layer.height = r.Extent(kShapeHeightKey);
  layer.cornerWidth = r.IntegerExtent(kShapeCornerWidthKey);
  layer.cornerHeight = r.IntegerExtent(kShapeCornerHeightKey);
  layer.direction = r.Integer(kShapeDirectionKey);
  layer.firstColour = r.ColourValue(kShapeFirstColourKey);
  layer.lastColour = r.ColourValue(kShapeLastColourKey);
  return layer;
}

void DrawShapeLayer(Canvas& board, const ShapeLayer& layer) {
  // Brush and pen take the colour before the size check, so even a shape with no area leaves them
  // set.
  board.SetBrushColour(layer.colour);
  board.SetPenColour(layer.colour);
  if (!(layer.width > 0 && layer.height > 0)) return;
  const int left = TruncToInt32(layer.x);
  const int top = TruncToInt32(layer.y);
  // Right and bottom truncate the sum, not each part: x 10.6 with width 5.6 gives left 10 and
  // right 16.
  const int right = TruncToInt32(layer.x + layer.width);
  const int bottom = TruncToInt32(layer.y + layer.height);
  // A kind that matches none of the four draws nothing.
  if (layer.kind == kEllipseShape) {
    board.DrawEllipse(left, top, right, bottom);
  } else if (layer.kind == kRectangleShape) {
    board.DrawRect(left, top, right, bottom);
  } else if (layer.kind == kRoundRectangleShape) {
    board.DrawRoundRect(left, top, right, bottom, layer.cornerWidth, layer.cornerHeight);
  } else if (layer.kind == kGradientRectangleShape) {
    // The gradient takes the width and height, each truncated separately, instead of the far
    // corner.
    board.FillGradient(left, top, TruncToInt32(layer.width), TruncToInt32(layer.height), layer.direction,
                       layer.firstColour, layer.lastColour);
  }
}

void DrawShapeLayer(Canvas& board, const std::string& file, std::string_view section) {
  DrawShapeLayer(board, ReadShapeLayer(IniDocument::Load(file), section));
}

}  // namespace tuvexa
