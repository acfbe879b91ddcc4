#include "platform/canvas/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "platform/image/picture.h"

namespace tuvexa {

namespace {

// The Windows font names that templates and forms carry, and the installed
// families that stand in for them, best first.
struct FontStandIn {
  const char* name;
  const char* families[2];
};
constexpr FontStandIn kFontStandIns[] = {
    {"微软雅黑", {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
    {"Microsoft YaHei", {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
    {"黑体", {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
    {"SimHei", {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}},
    {"宋体", {"Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"SimSun", {"Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"楷体", {"Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"KaiTi", {"Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"仿宋", {"Noto Serif CJK SC", "Noto Sans CJK SC"}},
    {"FangSong", {"Noto Serif CJK SC", "Noto Sans CJK SC"}},
};

QStringList LookUp(const QString& family, bool bold) {
  if (QFontDatabase::hasFamily(family)) return {family};
  for (const FontStandIn& standIn : kFontStandIns) {
    if (family.compare(QString::fromUtf8(standIn.name), Qt::CaseInsensitive) != 0) continue;
    // For bold, the families with a bold face first, each group in its order.
    QStringList installed, withoutBold;
    for (const char* candidate : standIn.families) {
      const QString f = QString::fromUtf8(candidate);
      if (!QFontDatabase::hasFamily(f)) continue;
      (bold && !HasRealBold(f) ? withoutBold : installed) << f;
    }
    installed << withoutBold;
    if (!installed.isEmpty()) return installed;
  }
  return {family};
}

}  // namespace

bool HasRealBold(const QString& family) {
  const QStringList styles = QFontDatabase::styles(family);
  return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
    return QFontDatabase::weight(family, style) >= QFont::DemiBold;
  });
}

QStringList FontFamiliesFor(const std::string& name, bool bold) {
  const QString family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // Without a GUI application the font database is not asked, and the name alone is returned.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {family};
  // The font database is asked once per name and boldness: controls ask at
  // every change of a property, boards at every change of font.
  static std::mutex mutex;
  static std::map<std::pair<std::string, bool>, QStringList> known;
  std::lock_guard<std::mutex> lock(mutex);
  auto key = std::make_pair(name, bold);
  auto it = known.find(key);
  if (it == known.end()) {
    // Past 256 entries the whole map is dropped rather than trimmed, which bounds its size.
    if (known.size() > 256) known.clear();
    it = known.emplace(std::move(key), LookUp(family, bold)).first;
  }
  return it->second;
}

int FontPixelSize(double points) {
  // The sign and non-finite values are dropped: 12 points gives round(12 * 96 / 72) = 16 pixels,
  // and 0 gives 9 points, which is 12 pixels; the result is clamped to 1..kMaxPictureSide.
  double p = std::isfinite(points) ? std::fabs(points) : 0;
  if (p == 0) p = 9;
  const double px = std::round(p * 96.0 / 72.0);
  return static_cast<int>(std::clamp(px, 1.0, static_cast<double>(kMaxPictureSide)));
}

std::vector<std::string_view> BoardTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one break, and a final break leaves an empty last line, so "a\n" gives two
    // lines and "" gives one.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

void PaintBoardText(QPainter& painter, const QFont& font, int escapement, int x, int y, std::string_view text,
                    const QColor& colour, std::optional<QColor> background) {
  if (text.empty()) return;
  const QFontMetrics metrics(font);
  // The caller's font, pen and transform come back at restore.
  painter.save();
  painter.setFont(font);
  painter.setPen(colour);
  painter.translate(x, y);
  // Qt turns positive angles clockwise on screen while escapement turns counter-clockwise, hence
  // the minus; whole turns skip the rotation.
  if (escapement % 3600 != 0) painter.rotate(-escapement / 10.0);
  const int lineHeight = metrics.height();
  int top = 0;
  for (std::string_view line : BoardTextLines(text)) {
    const QString q = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    if (background) painter.fillRect(QRect(0, top, metrics.horizontalAdvance(q), lineHeight), *background);
    // drawText takes the baseline, so the ascent is added to put the line's top at top.
    painter.drawText(QPoint(0, top + metrics.ascent()), q);
    top += lineHeight;
  }
  painter.restore();
}

QFont QtFontFor(const CanvasFont& font) {
  QFont f;
  // An empty name keeps QFont's default family.
  if (!font.name.empty()) f.setFamilies(FontFamiliesFor(font.name, font.bold));
  f.setPixelSize(FontPixelSize(font.size));
  f.setBold(font.bold);
  return f;
}

}  // namespace tuvexa
