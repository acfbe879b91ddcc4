#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {
namespace {

constexpr Argb kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

// A picture from rows of letters: r g b k (black) w (white).
Picture Sketch(const std::vector<std::string>& rows) {
  Picture p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const char c = rows[y][x];
      p.at(x, y) = c == 'r' ? kRed : c == 'g' ? kGreen : c == 'b' ? kBlue : c == 'k' ? kBlack : 0xFFFFFFFFu;
    }
  }
  return p;
}

// The board as letters, '.' for the grey it started with.
std::vector<std::string> Map(const Canvas& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.Height(); ++y) {
    std::string row;
    for (int x = 0; x < c.Width(); ++x) {
      const Argb p = ArgbFromColour(c.PixelAt(x, y));
      row += p == kRed          ? 'r'
             : p == kGreen      ? 'g'
             : p == kBlue       ? 'b'
             : p == kBlack      ? 'k'
             : p == 0xFFFFFFFFu ? 'w'
             : p == 0xFF808080u ? '.'
                                : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(CanvasPicture, PlainPictureIsCopiedAndClipped) {
  const Picture p = Sketch({"rgb", "kwr"});
  Canvas c(4, 3, 0x808080);
  c.DrawPicture(p, 2, 1);
  c.DrawPicture(p, -2, -1);
  EXPECT_EQ(Map(c), (std::vector<std::string>{"r...", "..rg", "..kw"}));
}

TEST(CanvasPicture, StretchedPictureTakesTheNearestPixel) {
  Canvas up(5, 4, 0x808080);
  up.DrawPicture(Sketch({"rg", "bk"}), 0, 0, 4, 4);
  EXPECT_EQ(Map(up), (std::vector<std::string>{"rrgg.", "rrgg.", "bbkk.", "bbkk."}));

  Canvas down(3, 2, 0x808080);
  down.DrawPicture(Sketch({"rrggbb", "rrggbb", "kkwwrr", "kkwwrr"}), 0, 0, 3, 2);
  EXPECT_EQ(Map(down), (std::vector<std::string>{"rgb", "kwr"}));

  Canvas odd(7, 1, 0x808080);
  odd.DrawPicture(Sketch({"rgb"}), 0, 0, 7, 1);
  EXPECT_EQ(Map(odd), (std::vector<std::string>{"rrgggbb"}));

  // A stretched picture clipped by the board keeps its scale.
  Canvas clipped(3, 2, 0x808080);
  clipped.DrawPicture(Sketch({"rg", "bk"}), -1, -1, 4, 4);
  EXPECT_EQ(Map(clipped), (std::vector<std::string>{"rgg", "bkk"}));
}

TEST(CanvasPicture, SizeBelowOneOrEmptyPictureDrawsNothing) {
  const std::vector<std::string> grey = {"...", "..."};
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 2}, {2, 0}, {-3, 2}, {2, -1}}) {
    Canvas c(3, 2, 0x808080);
    c.DrawPicture(Sketch({"r"}), 0, 0, w, h);
    EXPECT_EQ(Map(c), grey) << w << "x" << h;
  }
  Canvas c(3, 2, 0x808080);
  c.DrawPicture(Picture(), 0, 0, 3, 2);
  c.DrawPicture(Picture(), 0, 0);
  EXPECT_EQ(Map(c), grey);
}

TEST(CanvasPicture, TransparentColourIsLeftOut) {
  const Picture p = Sketch({"wkr", "kwk"});
  struct Case {
    Colour transparent;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0xFFFFFF, {".kr", "k.k"}},  // white, as QR layers use it
      {0x000000, {"w.r", ".w."}},  // black can be transparent too
      {0x0000FF, {"wk.", "kwk"}},  // red as 0x00BBGGRR
      {0x123456, {"wkr", "kwk"}},  // a colour the picture lacks
  };
  for (const Case& k : cases) {
    Canvas stretched(3, 2, 0x808080), plain(3, 2, 0x808080);
    stretched.DrawPicture(p, 0, 0, 3, 2, k.transparent);
    plain.DrawPicture(p, 0, 0, k.transparent);
    EXPECT_EQ(Map(stretched), k.expected) << std::hex << k.transparent;
    EXPECT_EQ(Map(plain), k.expected) << std::hex << k.transparent;
  }
}

TEST(CanvasPicture, AlphaIsBlendedOverTheBoard) {
  Picture p(3, 1);
  p.at(0, 0) = 0x00FF0000u;  // fully transparent red
  p.at(1, 0) = 0x80FF0000u;  // half red
  p.at(2, 0) = 0xFFFF0000u;  // opaque red
  Canvas c(3, 1, 0xFF0000);  // blue
  c.DrawPicture(p, 0, 0);
  EXPECT_EQ(c.PixelAt(0, 0), 0xFF0000u);
  EXPECT_EQ(c.PixelAt(1, 0), 0x7F0080u);  // red 128, blue 127
  EXPECT_EQ(c.PixelAt(2, 0), 0x0000FFu);
  for (Argb px : c.Image().pixels) EXPECT_EQ(px >> 24, 0xFFu);  // the board stays opaque
}

TEST(CanvasPicture, ClearShowsTheBackgroundPictureOverTheBackgroundColour) {
  Canvas c(4, 3, 0x808080);
  c.SetBackgroundPicture(Sketch({"rg", "bk"}));
  EXPECT_EQ(c.BackgroundPicture().width, 2);
  c.SetPenColour(0xFFFFFF);
  c.SetBrushColour(0xFFFFFF);
  c.DrawRect(0, 0, 4, 3);
  c.Clear();
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rg..", "bk..", "...."}));
  c.SetBackgroundPicture(Picture());
  c.Clear();
  EXPECT_EQ(Map(c), (std::vector<std::string>{"....", "....", "...."}));
}

TEST(CanvasPicture, ClearWithAPictureCoveringTheBoard) {
  // Opaque and larger than the board: its top left part, nothing of the colour.
  Canvas c(3, 2, 0x808080);
  c.SetBackgroundPicture(Sketch({"rgbk", "kwrg", "bbbb"}));
  c.DrawPicture(Sketch({"www", "www"}), 0, 0);
  c.Clear();
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rgb", "kwr"}));
  // One see-through pixel: the colour shows there, as under a smaller picture.
  Picture clear = Sketch({"rgb", "kwr"});
  clear.at(0, 1) = 0x00000000u;
  c.SetBackgroundPicture(clear);
  c.Clear();
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rgb", ".wr"}));
}

TEST(CanvasPicture, ResizeKeepsTheDrawingAtTheTopLeft) {
  Canvas c(3, 2, 0x808080);
  c.DrawPicture(Sketch({"rgb", "kwr"}), 0, 0);
  c.SetBackgroundColour(0xFFFFFF);
  c.Resize(4, 3);
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rgbw", "kwrw", "wwww"}));
  c.Resize(2, 1);
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rg"}));
  c.Resize(0, 5);
  EXPECT_EQ(c.Width(), 0);
  EXPECT_TRUE(c.GetPictureBytes().empty());
}

TEST(CanvasPicture, APagePictureOfTheBoardsSizeIsItsImageUntilSomethingIsDrawn) {
  // The board shows its page picture itself (no pixels of its own) until it
  // is drawn on; every way of drawing leaves the picture as it was, so that
  // clearing shows it again.
  const std::vector<std::string> page = {"rgbk", "kwrg", "bbgg"};
  struct Drawing {
    const char* name;
    void (*draw)(Canvas&);
    std::vector<std::string> after;
  };
  const Drawing drawings[] = {
      {"line", [](Canvas& c) { c.DrawLine(0, 0, 4, 0); }, {"kkkk", "kwrg", "bbgg"}},
      {"rectangle", [](Canvas& c) { c.DrawRect(1, 1, 3, 3); }, {"rgbk", "kkkg", "bkkg"}},
      {"gradient", [](Canvas& c) { c.FillGradient(3, 0, 1, 3, 1, 0xFFFFFF, 0xFFFFFF); }, {"rgbw", "kwrw", "bbgw"}},
      {"picture", [](Canvas& c) { c.DrawPicture(Sketch({"ww"}), 2, 2); }, {"rgbk", "kwrg", "bbww"}},
  };
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.name);
    Canvas c(1, 1, 0x808080);
    c.SetBackgroundPicture(Sketch(page));
    c.Clear();
    c.Resize(4, 1);  // width, then height, as the properties are written
    c.Resize(4, 3);
    EXPECT_EQ(Map(c), page);
    EXPECT_EQ(c.Image().pixels.data(), c.BackgroundPicture().pixels.data());
    const Canvas copy = c;
    c.SetPenColour(0);
    c.SetBrushColour(0);
    d.draw(c);
    EXPECT_EQ(Map(c), d.after);
    EXPECT_NE(c.Image().pixels.data(), c.BackgroundPicture().pixels.data());
    EXPECT_EQ(Map(copy), page);
    c.Clear();
    EXPECT_EQ(Map(c), page);
    d.draw(c);  // drawn again on its own pixels, kept from the first time
    EXPECT_EQ(Map(c), d.after);
    c.Resize(5, 3);  // what is drawn stays; the new column is the background
    EXPECT_EQ(Map(c)[0], d.after[0] + ".");
  }
}

TEST(CanvasPicture, ABoardShowingItsPageKeepsItWhenAnotherPictureIsSet) {
  Canvas c(2, 2, 0x808080);
  c.SetBackgroundPicture(Sketch({"rg", "bk"}));
  c.Clear();
  c.SetBackgroundPicture(Sketch({"ww", "ww"}));
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rg", "bk"}));
  c.Resize(3, 2);  // not cleared since the new picture: the old image stays
  EXPECT_EQ(Map(c), (std::vector<std::string>{"rg.", "bk."}));
  c.Clear();
  EXPECT_EQ(Map(c), (std::vector<std::string>{"ww.", "ww."}));
  // A new colour shows where the board grows; what it showed stays.
  c.SetBackgroundColour(0xFFFFFF);
  c.Resize(3, 3);
  EXPECT_EQ(Map(c), (std::vector<std::string>{"ww.", "ww.", "www"}));
}

TEST(CanvasPicture, BmpBytesDecodeToTheBoard) {
  InitGraphics();  // Qt's picture readers need the application
  Canvas c(5, 3, 0x102030);
  c.DrawPicture(Sketch({"rgb", "kwr"}), 1, 1);
  const std::vector<uint8_t> bmp = c.GetPictureBytes();
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp[28], 24);  // bits per pixel
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP"));
  ASSERT_EQ(decoded.width(), 5);
  ASSERT_EQ(decoded.height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(decoded.pixel(x, y), ArgbFromColour(c.PixelAt(x, y))) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tuvexa
