#include "platform/canvas/canvas.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/canvas/fonts.h"
#include "platform/qt/application.h"
#include "platform/image/bmp.h"

namespace tuvexa {

namespace {

struct FontEntry {
  QFont font;
  QFontMetrics metrics;
  explicit FontEntry(const QFont& f) : font(f), metrics(f) {}
};

using FontKey = std::tuple<std::string, int, bool>;

QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool GraphicsReady() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

constexpr Argb Opaque(Colour c) { return ArgbFromColour(c); }

// a + (b - a) * num / den for each channel, rounded; exactly a at num 0 and b at num den.
inline Argb Blend(Argb a, Argb b, int64_t num, int64_t den) {
  const int64_t rest = den - num;
  const int64_t half = den / 2;
  const auto channel = [&](int shift) {
    const int64_t ca = (a >> shift) & 0xFF;
    const int64_t cb = (b >> shift) & 0xFF;
    return static_cast<Argb>((ca * rest + cb * num + half) / den) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

void InitGraphics() {
  static std::once_flag once;
  std::call_once(once, [] { MakeQtApplication("offscreen"); });
}

// The board's image is `image`, its own pixels, except while it shows its
// page picture exactly as it is (the picture opaque and of the board's size,
// nothing drawn since the board was cleared): then it is the picture itself,
// held once, and the board has pixels of its own only from the first drawing
// on. A board whose image is exactly its cleared background ("clean") is
// cleared again at a new size, not copied.
struct Canvas::State {
  Picture image;  // own pixels; out of date while `shown` is set
  QImage view;    // paints straight into image.pixels
  int width = 0;  // the board's size (0 x 0 when either side is 0)
  int height = 0;
  std::shared_ptr<const Picture> shown;  // the picture the board shows as its image, or none
  bool clean = false;  // the image is what FillBackground gives with the present settings
  Colour background = 0xFFFFFF;
  Colour pen = 0;
  Colour brush = 0xFFFFFF;
  bool hollowBrush = false;
  Colour text = 0;
  std::optional<Colour> textBackground;
  std::shared_ptr<const Picture> backgroundPicture = std::make_shared<const Picture>();
  bool backgroundOpaque = false;  // no pixel of backgroundPicture is see-through
  uint64_t backgroundGeneration = 0;
  CanvasFont font;
  int writeX = 0;
  int writeY = 0;
  std::map<FontKey, std::unique_ptr<FontEntry>> fontCache;
  const FontEntry* currentFont = nullptr;

  State() = default;
  State(const State& o)
      : image(o.shown ? Picture() : o.image),
        width(o.width),
        height(o.height),
        shown(o.shown),
        clean(o.clean),
        background(o.background),
        pen(o.pen),
        brush(o.brush),
        hollowBrush(o.hollowBrush),
        text(o.text),
        textBackground(o.textBackground),
        backgroundPicture(o.backgroundPicture),
        backgroundOpaque(o.backgroundOpaque),
        backgroundGeneration(o.backgroundGeneration),
        font(o.font),
        writeX(o.writeX),
        writeY(o.writeY) {
    Rewrap();
  }
  State& operator=(const State&) = delete;

  const Picture& Current() const { return shown ? *shown : image; }

  // Before anything is drawn: the board's own pixels, copied from the picture
  // it shows when it has none of its own yet.
  void Draw() {
    clean = false;
    if (!shown) return;
    if (image.width == width && image.height == height) {
      std::copy(shown->pixels.begin(), shown->pixels.end(), image.pixels.begin());
    } else {
      image = *shown;
    }
    shown.reset();
    Rewrap();
  }

  bool ShowsBackgroundAt(int w, int h) const {
    return backgroundOpaque && w > 0 && backgroundPicture->width == w && backgroundPicture->height == h;
  }

  void Rewrap() {
    view = image.empty() ? QImage()
                         : QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height,
                                  static_cast<qsizetype>(image.width) * 4, QImage::Format_RGB32);
  }

  const FontEntry& CurrentFont() {
    if (currentFont != nullptr) return *currentFont;
    if (fontCache.size() > 64) fontCache.clear();
    FontKey key{font.name, FontPixelSize(font.size), font.bold};
    auto it = fontCache.find(key);
    if (it == fontCache.end()) {
      it = fontCache.emplace(std::move(key), std::make_unique<FontEntry>(QtFontFor(font))).first;
    }
    currentFont = it->second.get();
    return *currentFont;
  }

  // The board cleared to its background: the page picture itself when it
  // covers the board exactly; otherwise own pixels of the board's size (had
  // first, so that a failure changes nothing), painted.
  void FillBackground() {
    if (ShowsBackgroundAt(width, height)) {
      // Own pixels of the same size are kept for the next drawing.
      if (image.width != width || image.height != height) {
        image = Picture();
        Rewrap();
      }
      shown = backgroundPicture;
      clean = true;
      return;
    }
    if (image.width != width || image.height != height) {
      image = Picture(width, height, Opaque(background));
      Rewrap();
    }
    shown.reset();
    PaintBackground();
    clean = true;
  }

  void FillRun(int64_t y, int64_t x0, int64_t x1, Argb c) {
    if (y < 0 || y >= image.height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, image.width - 1);
    if (x0 > x1) return;
    Argb* row = image.pixels.data() + y * image.width;
    std::fill(row + x0, row + x1 + 1, c);
  }

  // A box, its corners rounded by an ellipse of cornerW x cornerH (an
  // ellipse when they are the box's own size): outline in the pen colour,
  // inside in the brush colour (left as it is under a hollow brush). A pixel belongs to the shape when its centre
  // lies inside; the outline is the shape's pixels that touch the outside.
  void PaintBox(int x1, int y1, int x2, int y2, double cornerW, double cornerH) {
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    const int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    if (l == r || t == b || width == 0) return;
    Draw();
    const double rx = cornerW > 0 ? std::min(cornerW, static_cast<double>(r - l)) / 2 : 0;
    const double ry = cornerH > 0 ? std::min(cornerH, static_cast<double>(b - t)) / 2 : 0;
    struct Span {
      int64_t x0 = 0, x1 = -1;
    };
    const auto span = [&](int64_t y) {
      Span s;
      if (y < t || y >= b) return s;
      int64_t inset = 0;
      const double fromEdge = static_cast<double>(std::min(y - t, b - 1 - y)) + 0.5;
      if (rx > 0 && ry > 0 && fromEdge < ry) {
        const double d = (ry - fromEdge) / ry;
        inset = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(rx * (1 - std::sqrt(1 - d * d)) - 0.5)));
      }
      s.x0 = l + inset;
      s.x1 = r - 1 - inset;
      return s;
    };
    const Argb penArgb = Opaque(pen), brushArgb = Opaque(brush);
    const int64_t yFirst = std::max<int64_t>(t, 0), yLast = std::min<int64_t>(b, image.height) - 1;
    for (int64_t y = yFirst; y <= yLast; ++y) {
      const Span cur = span(y);
      if (cur.x0 > cur.x1) continue;
      const Span above = span(y - 1), below = span(y + 1);
      const int64_t in0 = std::max({cur.x0 + 1, above.x0, below.x0});
      const int64_t in1 = std::min({cur.x1 - 1, above.x1, below.x1});
      if (above.x0 > above.x1 || below.x0 > below.x1 || in0 > in1) {
        FillRun(y, cur.x0, cur.x1, penArgb);
        continue;
      }
      FillRun(y, cur.x0, in0 - 1, penArgb);
      if (!hollowBrush) FillRun(y, in0, in1, brushArgb);
      FillRun(y, in1 + 1, cur.x1, penArgb);
    }
  }

  // The picture scaled to width x height at (x, y), nearest pixel; pixels of
  // the transparent colour are left out, others are blended by their alpha.
  void PaintPicture(const Picture& picture, int x, int y, int width, int height,
                    std::optional<Colour> transparent) {
    if (picture.empty() || this->width == 0 || width < 1 || height < 1) return;
    Draw();
    Blit(picture, x, y, width, height, transparent);
  }

  // PaintPicture on the board's own pixels as they are.
  void Blit(const Picture& picture, int x, int y, int width, int height, std::optional<Colour> transparent) {
    if (picture.empty() || image.empty() || width < 1 || height < 1) return;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t{x} + width, image.width);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t{y} + height, image.height);
    if (x0 >= x1 || y0 >= y1) return;
    const bool keyed = transparent.has_value();
    const Argb key = keyed ? (Opaque(*transparent) & 0xFFFFFFu) : 0;
    if (width == picture.width && height == picture.height) {
      // At its own size: pixel for pixel.
      for (int64_t ty = y0; ty < y1; ++ty) {
        const Argb* src = picture.pixels.data() + (ty - y) * picture.width + (x0 - x);
        Argb* dst = image.pixels.data() + ty * image.width + x0;
        for (int64_t i = 0; i < x1 - x0; ++i) {
          if (!keyed && (src[i] >> 24) == 0xFF) {
            dst[i] = src[i];
          } else {
            PutPixel(dst[i], src[i], keyed, key);
          }
        }
      }
      return;
    }
    std::vector<int> sourceX(static_cast<std::size_t>(x1 - x0));
    for (int64_t tx = x0; tx < x1; ++tx) {
      sourceX[static_cast<std::size_t>(tx - x0)] =
          static_cast<int>(((tx - x) * 2 + 1) * picture.width / (int64_t{width} * 2));
    }
    for (int64_t ty = y0; ty < y1; ++ty) {
      const int64_t sy = ((ty - y) * 2 + 1) * picture.height / (int64_t{height} * 2);
      const Argb* src = picture.pixels.data() + sy * picture.width;
      Argb* dst = image.pixels.data() + ty * image.width + x0;
      for (std::size_t i = 0; i < sourceX.size(); ++i) PutPixel(dst[i], src[sourceX[i]], keyed, key);
    }
  }

  // One source pixel over a board pixel: skipped when it has the key colour,
  // else laid over it by its alpha.
  static void PutPixel(Argb& dst, Argb p, bool keyed, Argb key) {
    if (keyed && (p & 0xFFFFFFu) == key) return;
    const Argb alpha = p >> 24;
    if (alpha == 0xFF) {
      dst = p;
    } else if (alpha != 0) {
      const Argb d = dst;
      const auto mix = [&](int shift) {
        const Argb s = (p >> shift) & 0xFF, o = (d >> shift) & 0xFF;
        return ((s * alpha + o * (255 - alpha) + 127) / 255) << shift;
      };
      dst = 0xFF000000u | mix(16) | mix(8) | mix(0);
    }
  }

  void PaintText(int x, int y, const std::string& utf8) {
    if (utf8.empty() || width == 0 || !GraphicsReady()) return;
    Draw();
    const FontEntry& f = CurrentFont();
    QPainter painter(&view);
    std::optional<QColor> back;
    if (textBackground) back = QColor::fromRgb(Opaque(*textBackground));
    PaintBoardText(painter, f.font, font.escapement, x, y, utf8, QColor::fromRgb(Opaque(text)), back);
  }

  // The background painted over the board's own pixels.
  void PaintBackground() {
    const Picture& picture = *backgroundPicture;
    // A page picture that covers the whole board hides the colour: its rows
    // are copied as they are (what PaintPicture would give, row by row).
    if (backgroundOpaque && picture.width >= image.width && picture.height >= image.height) {
      for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.at(0, y), picture.row(y), static_cast<std::size_t>(image.width) * sizeof(Argb));
      }
      return;
    }
    std::fill(image.pixels.begin(), image.pixels.end(), Opaque(background));
    Blit(picture, 0, 0, picture.width, picture.height, std::nullopt);
  }
};

Canvas::Canvas(int width, int height, Colour background) : state_(std::make_unique<State>()) {
  state_->background = background & 0xFFFFFFu;
  const Picture size(width, height);
  state_->width = size.width;
  state_->height = size.height;
  state_->FillBackground();
}

Canvas::~Canvas() = default;
Canvas::Canvas(const Canvas& other) : state_(std::make_unique<State>(*other.state_)) {}
Canvas& Canvas::operator=(const Canvas& other) {
  if (this != &other) state_ = std::make_unique<State>(*other.state_);
  return *this;
}
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;

int Canvas::Width() const { return state_->width; }
int Canvas::Height() const { return state_->height; }

void Canvas::Resize(int width, int height) {
  State& s = *state_;
  if (width <= 0 || height <= 0) width = height = 0;
  if (width == s.width && height == s.height) return;
  // The new image is had first: when memory for it cannot be had
  // (std::bad_alloc), the board stays as it was.
  const bool cleared = s.clean;
  Picture fresh =
      cleared && s.ShowsBackgroundAt(width, height) ? Picture() : Picture(width, height, Opaque(s.background));
  if (cleared) {
    // Nothing drawn since it was cleared: cleared again at the new size.
    s.image = std::move(fresh);
    s.Rewrap();
    s.width = width;
    s.height = height;
    s.FillBackground();
    return;
  }
  Picture old = std::exchange(s.image, std::move(fresh));
  const Picture& from = s.shown ? *s.shown : old;
  s.width = width;
  s.height = height;
  s.Rewrap();
  s.PaintBackground();
  const int w = std::min(from.width, s.image.width);
  const int h = std::min(from.height, s.image.height);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&s.image.at(0, y), from.row(y), static_cast<std::size_t>(w) * sizeof(Argb));
  }
  s.shown.reset();
}

Colour Canvas::BackgroundColour() const { return state_->background; }
void Canvas::SetBackgroundColour(Colour c) {
  State& s = *state_;
  // A board showing its page picture shows none of the colour.
  if ((c & 0xFFFFFFu) != s.background && !s.shown) s.clean = false;
  s.background = c & 0xFFFFFFu;
}
void Canvas::SetBackgroundPicture(const Picture& picture) { SetBackgroundPicture(Picture(picture)); }
void Canvas::SetBackgroundPicture(Picture&& picture) {
  State& s = *state_;
  const bool opaque = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                  [](Argb p) { return (p >> 24) == 0xFF; });
  // The image stays as it is (a board showing the old picture keeps it).
  s.backgroundPicture = std::make_shared<const Picture>(std::move(picture));
  s.backgroundOpaque = opaque;
  ++s.backgroundGeneration;
  s.clean = false;
}
const Picture& Canvas::BackgroundPicture() const { return *state_->backgroundPicture; }
uint64_t Canvas::BackgroundGeneration() const { return state_->backgroundGeneration; }

void Canvas::Clear() {
  state_->FillBackground();
  state_->writeX = 0;
  state_->writeY = 0;
}

Colour Canvas::PenColour() const { return state_->pen; }
void Canvas::SetPenColour(Colour c) { state_->pen = c & 0xFFFFFFu; }
Colour Canvas::BrushColour() const { return state_->brush; }
void Canvas::SetBrushColour(Colour c) {
  state_->brush = c & 0xFFFFFFu;
  state_->hollowBrush = false;
}
void Canvas::SetHollowBrush() { state_->hollowBrush = true; }
bool Canvas::BrushHollow() const { return state_->hollowBrush; }
Colour Canvas::TextColour() const { return state_->text; }
void Canvas::SetTextColour(Colour c) { state_->text = c & 0xFFFFFFu; }
void Canvas::SetTextBackground(std::optional<Colour> c) { state_->textBackground = c; }

const CanvasFont& Canvas::Font() const { return state_->font; }
void Canvas::SetFont(const CanvasFont& font) {
  SetFontName(font.name);
  SetFontSize(font.size);
  SetFontBold(font.bold);
  SetFontEscapement(font.escapement);
}
void Canvas::SetFontName(const std::string& name) {
  if (name == state_->font.name) return;
  state_->font.name = name;
  state_->currentFont = nullptr;
}
void Canvas::SetFontSize(double points) {
  if (points == state_->font.size) return;
  state_->font.size = points;
  state_->currentFont = nullptr;
}
void Canvas::SetFontBold(bool bold) {
  if (bold == state_->font.bold) return;
  state_->font.bold = bold;
  state_->currentFont = nullptr;
}
void Canvas::SetFontEscapement(int tenthsOfDegree) { state_->font.escapement = tenthsOfDegree; }

std::string Canvas::FontFamily() const {
  if (!GraphicsReady()) return {};
  return QFontInfo(state_->CurrentFont().font).family().toStdString();
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2) {
  State& s = *state_;
  if (s.width == 0 || (x1 == x2 && y1 == y2)) return;
  s.Draw();
  const Argb c = Opaque(s.pen);
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  // Steps along the longer axis, the last point left out; the other
  // coordinate is the nearest pixel to the exact line. Only the steps that
  // fall on the board are walked.
  const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const int64_t steps = alongX ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  if (steps == 0) return;
  const int64_t major0 = alongX ? x1 : y1;
  const int64_t dir = (alongX ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorStart = alongX ? y1 : x1;
  const int64_t minorDelta = alongX ? dy : dx;
  const int64_t limit = alongX ? s.image.width : s.image.height;
  // Steps k in [0, steps) put the major coordinate at major0 + dir * k.
  int64_t kFirst = 0, kLast = steps - 1;
  if (dir > 0) {
    kFirst = std::max(kFirst, -major0);
    kLast = std::min(kLast, limit - 1 - major0);
  } else {
    kFirst = std::max(kFirst, major0 - (limit - 1));
    kLast = std::min(kLast, major0);
  }
  for (int64_t k = kFirst; k <= kLast; ++k) {
    const __int128 num = static_cast<__int128>(minorDelta) * k * 2;
    const __int128 den = static_cast<__int128>(steps) * 2;
    // Rounded to nearest, halves away from zero.
    const int64_t offset = static_cast<int64_t>(num >= 0 ? (num + steps) / den : -((-num + steps) / den));
    const int64_t major = major0 + dir * k, minor = minorStart + offset;
    if (alongX) {
      s.image.set(static_cast<int>(major), static_cast<int>(std::clamp<int64_t>(minor, -1, s.image.height)),
                  c);
    } else {
      s.image.set(static_cast<int>(std::clamp<int64_t>(minor, -1, s.image.width)), static_cast<int>(major),
                  c);
    }
  }
}

void Canvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  state_->PaintBox(x1, y1, x2, y2, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity());
}

void Canvas::DrawRect(int x1, int y1, int x2, int y2) { state_->PaintBox(x1, y1, x2, y2, 0, 0); }

void Canvas::DrawRoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
  state_->PaintBox(x1, y1, x2, y2, cornerWidth, cornerHeight);
}

void Canvas::FillGradient(int left, int top, int width, int height, int direction, Colour first,
                          Colour last) {
  State& s = *state_;
  if (width < 1 || height < 1 || s.width == 0) return;
  s.Draw();
  direction = std::clamp(direction, 1, 8);
  Argb from = Opaque(first), to = Opaque(last);
  if (direction >= 5) std::swap(from, to);  // 5 to 8 run the other way
  const int axis = (direction - 1) % 4 + 1;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(int64_t{left} + width, s.image.width);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(int64_t{top} + height, s.image.height);
  if (x0 >= x1 || y0 >= y1) return;
  // A pixel (i, j) of the box lies num / den of the way from the first colour
  // to the last, num = i * wx + j * wy. On the diagonals both axes count, so
  // that the two other corners lie half way.
  const int64_t w1 = width - 1, h1 = height - 1;
  int64_t wx = 0, wy = 0, den = 0;
  if (axis == 1 || (axis > 2 && w1 == 0)) {
    wy = 1, den = h1;
  } else if (axis == 2 || h1 == 0) {
    wx = 1, den = w1;
  } else {
    wx = h1, wy = w1, den = 2 * w1 * h1;
  }
  // Huge boxes blend in fewer steps, so that the sums cannot overflow; the
  // ends stay exact.
  int shift = 0;
  while ((den >> shift) > (int64_t{1} << 40)) ++shift;
  den >>= shift;
  const auto colourAt = [&](int64_t i, int64_t j) {
    return den == 0 ? from : Blend(from, to, (i * wx + j * wy) >> shift, den);
  };
  const auto columnOf = [&](int64_t x) { return axis == 4 ? w1 - (x - left) : x - left; };
  std::vector<Argb> firstRow;  // rows that do not depend on j are worked out once
  if (wy == 0) {
    for (int64_t x = x0; x < x1; ++x) firstRow.push_back(colourAt(columnOf(x), 0));
  }
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t j = y - top;
    Argb* row = s.image.pixels.data() + y * s.image.width;
    if (wx == 0) {
      std::fill(row + x0, row + x1, colourAt(0, j));
    } else if (wy == 0) {
      std::copy(firstRow.begin(), firstRow.end(), row + x0);
    } else {
      for (int64_t x = x0; x < x1; ++x) row[x] = colourAt(columnOf(x), j);
    }
  }
}

void Canvas::DrawText(int x, int y, const std::string& text) { state_->PaintText(x, y, text); }

int Canvas::TextWidth(const std::string& text) const {
  if (text.empty() || !GraphicsReady()) return 0;
  const FontEntry& f = state_->CurrentFont();
  int width = 0;
  for (std::string_view line : BoardTextLines(text)) {
    width = std::max(width, f.metrics.horizontalAdvance(ToQString(line)));
  }
  return width;
}

int Canvas::TextHeight(const std::string& text) const {
  if (!GraphicsReady()) return 0;
  return state_->CurrentFont().metrics.height() * static_cast<int>(BoardTextLines(text).size());
}

void Canvas::DrawPicture(const Picture& picture, int x, int y, std::optional<Colour> transparent) {
  state_->PaintPicture(picture, x, y, picture.width, picture.height, transparent);
}

void Canvas::DrawPicture(const Picture& picture, int x, int y, int width, int height,
                         std::optional<Colour> transparent) {
  state_->PaintPicture(picture, x, y, width, height, transparent);
}

void Canvas::SetWritePosition(int x, int y) {
  state_->writeX = x;
  state_->writeY = y;
}

void Canvas::WriteLine(const std::string& text) {
  DrawText(state_->writeX, state_->writeY, text);
  state_->writeY += TextHeight(text) + 2;
}

int Canvas::WriteX() const { return state_->writeX; }
int Canvas::WriteY() const { return state_->writeY; }

const Picture& Canvas::Image() const { return state_->Current(); }

Colour Canvas::PixelAt(int x, int y) const {
  const Picture& p = state_->Current();
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  return ColourFromArgb(p.at(x, y));
}

std::vector<uint8_t> Canvas::GetPictureBytes() const { return EncodeBmp24(state_->Current()); }

}  // namespace tuvexa
