#pragma once
// The drawing board ("画板"): a persistent 24-bit raster image (a background
// plus everything drawn on it) and the drawing operations the windows, the
// page drawing and the batch use. Painted with QPainter on a QImage, so it
// works on any thread and without a display; one board is used by one thread
// at a time.
//
// Geometry is GDI's: boxes are given by two corners, normalised, and are
// half-open (the right and bottom edges are not painted); the pen is 1 pixel;
// shapes are not antialiased. Colours are Windows RGB values 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa {

// Makes sure the graphics runtime that text drawing needs exists: when no Qt
// application object exists yet (tests, tools, benchmarks) it creates an
// offscreen QApplication; one that exists, such as the window toolkit's, is
// used as it is. Call on the main thread before boards draw text. Safe to
// call more than once. Without it, boards draw no text and measure texts as 0.
void InitGraphics();

// The Windows names "微软雅黑", "Microsoft YaHei", "黑体", "宋体", "楷体", "仿宋"
// (and "SimHei", "SimSun", "KaiTi", "FangSong") draw with installed CJK fonts when no font of
// that name is installed; bold text takes one with a real bold face
// (platform/canvas/fonts.h, shared with the controls on the screen).
struct CanvasFont {
  std::string name;  // as the template stores it ("微软雅黑", "宋体", ...)
  double size = 9;   // points at 96 DPI; 0 draws at 9 points, below 0 by its amount
  bool bold = false;
  int escapement = 0;  // tenths of a degree, counter-clockwise about the text's top-left
};

class Canvas {
 public:
  explicit Canvas(int width = 0, int height = 0, Colour background = 0xFFFFFF);
  ~Canvas();
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);
  Canvas(Canvas&&) noexcept;
  Canvas& operator=(Canvas&&) noexcept;

  int Width() const;
  int Height() const;
  // Changes the board's size; what is drawn stays at the top left, new area
  // shows the background. Throws std::bad_alloc, changing nothing, when the
  // memory for the new size cannot be had.
  void Resize(int width, int height);

  Colour BackgroundColour() const;
  void SetBackgroundColour(Colour c);
  // The background picture is drawn at the top left under everything by
  // Clear(). An empty picture removes it. A picture handed over with
  // std::move is kept as it is, without a copy of its pixels.
  void SetBackgroundPicture(Picture picture);
  const Picture& BackgroundPicture() const;

  // Erases the board to its background and puts the write position at (0, 0).
  void Clear();

  Colour PenColour() const;
  void SetPenColour(Colour c);
  Colour BrushColour() const;
  // A solid brush of that colour.
  void SetBrushColour(Colour c);
  // A hollow brush fills nothing: rectangles, rounded rectangles and
  // ellipses are drawn as their outlines only, and what lies inside them
  // stays as it was. Setting a brush colour makes the brush solid again.
  void SetHollowBrush();
  bool BrushHollow() const;
  Colour TextColour() const;
  void SetTextColour(Colour c);
  // Text background: none (transparent) unless set.
  void SetTextBackground(std::optional<Colour> c);

  const CanvasFont& Font() const;
  void SetFont(const CanvasFont& font);
  void SetFontName(const std::string& name);
  void SetFontSize(double points);
  void SetFontBold(bool bold);
  void SetFontEscapement(int tenthsOfDegree);
  // The installed font family the current font draws with (empty without
  // InitGraphics).
  std::string FontFamily() const;

  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawEllipse(int x1, int y1, int x2, int y2);
  void DrawRect(int x1, int y1, int x2, int y2);
  void DrawRoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
  // Direction 1 top to bottom, 2 left to right, 3 top-left to bottom-right,
  // 4 top-right to bottom-left, 5 bottom to top, 6 right to left, 7 and 8 the
  // reverses of 3 and 4; below 1 is 1, above 8 is 8. Nothing for a width or
  // height below 1.
  void FillGradient(int left, int top, int width, int height, int direction, Colour first, Colour last);

  // Text is UTF-8, drawn in the board's font and text colour with its top-left
  // at (x, y), turned by the font's escapement about that point. CR LF, a lone
  // CR and a lone LF start a new line one line height further down.
  void DrawText(int x, int y, const std::string& text);
  // Pixels of a text in the current font: the widest line, and the line
  // height times the number of lines (one line for the empty text).
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // The picture at its own size, or stretched to width x height (nearest
  // pixel; nothing for a width or height below 1); pixels of the transparent
  // colour, when given (black too), are left out, and a picture with alpha is
  // blended over the board.
  void DrawPicture(const Picture& picture, int x, int y, std::optional<Colour> transparent = std::nullopt);
  void DrawPicture(const Picture& picture, int x, int y, int width, int height,
                   std::optional<Colour> transparent = std::nullopt);

  // Writes a text at the write position, then moves the position down by the
  // text's height plus 2 pixels.
  void SetWritePosition(int x, int y);
  void WriteLine(const std::string& text);
  int WriteX() const;
  int WriteY() const;

  // The current image (opaque pixels 0xFFRRGGBB), without a copy: valid until
  // the board is resized, assigned or destroyed.
  const Picture& Image() const;
  // 0 outside the board.
  Colour PixelAt(int x, int y) const;
  // The current image as the bytes of a 24-bit BMP file.
  std::vector<uint8_t> GetPictureBytes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tuvexa
