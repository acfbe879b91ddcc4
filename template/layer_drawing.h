#pragma once
// The four layer drawing rules: how a text, picture, QR or shape layer of a
// working template looks on a drawing board. Page drawing, the designer's
// inserts and the batch all draw through them, so a layer looks the same on
// screen and in the output.
//
// Each rule comes in two forms:
// - a layer read once into a struct (ReadTextLayer, ... from an IniDocument)
//   and drawn as often as needed, with the row's content in place of the
//   stored one where the batch needs it: this is the batch's fast path;
// - (board, file, section), which reads the section from the INI file and
//   draws it with its stored content: what page drawing uses.
//
// Numbers are read with ToNumber (no number gives 0) and truncated toward
// zero where the board takes an integer; the right and bottom edges of a box
// and the left edge of a centred text are worked out on the real numbers and
// truncated afterwards. Widths, heights and sizes are bounded to
// 0..kMaxPictureSide pixels; a box of zero or negative width or height draws
// nothing. Colours are taken as 24 bits (0x00BBGGRR). Flags are on exactly
// when their text is "1". A missing file, section or key reads as the empty
// text, so every rule also runs on a section that lacks some or all of its
// keys.
//
// The rules leave the board's drawing state as they set it: a text layer
// leaves its font (name, size, bold, escapement) and text colour, a shape
// layer its pen and brush colour.

#include <string>
#include <string_view>

#include "platform/canvas/canvas.h"
#include "platform/image/picture.h"
#include "platform/ini/ini.h"

namespace tuvexa {

// ---- Text ----------------------------------------------------------------

struct TextLayer {
  bool centred = false;  // "横向居中": centred across the board
  bool bold = false;     // "文字加粗"
  double x = 0;          // "文字横坐标"
  double y = 0;          // "文字纵坐标"
  std::string content;   // "文字内容"
  std::string fontName;  // "文字字体"
  int fontSize = 0;      // "文字字体大小", points
  Colour colour = 0;     // "文字字体颜色"
  int angle = 0;         // "文字旋转角度", tenths of a degree counter-clockwise
  // "文字换行字数": the wrap width in GBK bytes, 0 when the text is not wrapped
  // (the key is "0" or its number is below 1).
  int wrapWidth = 0;
  double wrapShrink = 0;  // "文字换行字号": points taken off while wrapped
};

TextLayer ReadTextLayer(const IniDocument& document, std::string_view section);

// Sets the board's font and text colour from the layer, then writes content
// at ("文字横坐标", "文字纵坐标"), or centred across the board when the layer
// says so (the left edge from the width of the whole content in the font it
// is written in). A wrapped text is written line by line (DrawWrappedText) at
// the font size less "文字换行字号", at least 1 point, and the board's font
// size is set back to "文字字体大小" afterwards.
void DrawTextLayer(Canvas& board, const TextLayer& layer, std::string_view content);
// With the layer's own "文字内容".
void DrawTextLayer(Canvas& board, const TextLayer& layer);
void DrawTextLayer(Canvas& board, const std::string& file, std::string_view section);

// ---- Inserted picture ----------------------------------------------------

struct PictureLayer {
  std::string path;  // "图片路径"
  double x = 0;      // "图片横坐标"
  double y = 0;      // "图片纵坐标"
  int width = 0;     // "图片宽度"
  int height = 0;    // "图片高度"
};

PictureLayer ReadPictureLayer(const IniDocument& document, std::string_view section);

// The whole picture stretched to the layer's box, a plain copy. An empty
// picture draws nothing.
void DrawPictureLayer(Canvas& board, const PictureLayer& layer, const Picture& picture);
// Reads and decodes the picture file named by "图片路径"; nothing is drawn
// when it is empty or names no readable picture.
void DrawPictureLayer(Canvas& board, const IniDocument& document, std::string_view section);
void DrawPictureLayer(Canvas& board, const std::string& file, std::string_view section);

// ---- QR code -------------------------------------------------------------

struct QrLayer {
  bool transparent = false;  // "二维码背景透明": white left out, the page shows through
  std::string content;       // "二维码内容"
  int size = 0;              // "二维码大小": width = height, pixels
  Colour colour = 0;         // "二维码颜色": dark modules
  Colour background = 0;     // "二维码背景色" (white when transparent)
  double x = 0;              // "二维码横坐标"
  double y = 0;              // "二维码纵坐标"
};

QrLayer ReadQrLayer(const IniDocument& document, std::string_view section);

// The symbol of content at error-correction level H as a picture of the
// layer's size (or larger: it is stretched to the size when drawn) in the
// layer's colours; white behind it when the layer is transparent. An empty
// picture when there is nothing to draw: a size of 0, or a content the
// encoder refuses (blank, or too long for a symbol).
Picture RenderQrLayerPicture(const QrLayer& layer, std::string_view content);

// Draws RenderQrLayerPicture at ("二维码横坐标", "二维码纵坐标") stretched to
// size x size; for a transparent layer every white pixel is left out.
void DrawQrLayer(Canvas& board, const QrLayer& layer, std::string_view content);
// With the layer's own "二维码内容".
void DrawQrLayer(Canvas& board, const QrLayer& layer);
void DrawQrLayer(Canvas& board, const std::string& file, std::string_view section);

// ---- Shape ---------------------------------------------------------------

struct ShapeLayer {
  std::string kind;        // "形状": "圆形", "矩形", "圆角矩形" or "渐变矩形"
  Colour colour = 0;       // "形状颜色": pen and brush
  double x = 0;            // "形状横坐标"
  double y = 0;            // "形状纵坐标"
  double width = 0;        // "形状宽度", bounded to 0..kMaxPictureSide
  double height = 0;       // "形状高度", bounded likewise
  int cornerWidth = 0;     // "形状圆角宽度"
  int cornerHeight = 0;    // "形状圆角高度"
  int direction = 0;       // "形状渐变方向", 1 to 8
  Colour firstColour = 0;  // "形状首渐变颜色"
  Colour lastColour = 0;   // "形状尾渐变颜色"
};

ShapeLayer ReadShapeLayer(const IniDocument& document, std::string_view section);

// Sets the board's pen and brush to "形状颜色", then fills the box: an
// ellipse, a rectangle, a rounded rectangle (outlined with the pen, filled
// with the brush) or a gradient (no outline), by the exact text of "形状";
// any other text draws nothing.
void DrawShapeLayer(Canvas& board, const ShapeLayer& layer);
void DrawShapeLayer(Canvas& board, const std::string& file, std::string_view section);

}  // namespace tuvexa
