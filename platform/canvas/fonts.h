#pragma once
// Which installed fonts draw a font of the program: one answer for the
// drawing boards and for the controls of the Qt view. Qt types, so platform/
// code only. Needs a Qt GUI application (InitGraphics, or the window
// toolkit's); without one a name is taken as it is. Any thread.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {

// The families to ask Qt for, best first. A name that is installed itself is
// used as it is. The Windows names the templates and forms carry ("微软雅黑",
// "黑体", "宋体", "楷体", "仿宋", their English names, any case) map to installed CJK
// families; for bold, families with a real bold face come first, so that Qt
// does not thicken a regular face (dense characters such as 量 would close up).
// Other names are taken as they are.
QStringList FontFamiliesFor(const std::string& name, bool bold);

// Whether an installed family has a bold face of its own (Qt thickens the
// regular face of one that has none).
bool HasRealBold(const QString& family);

// Pixels for a size in points at 96 DPI: 0 is 9 points, a negative size counts
// by its amount; at least 1, at most the largest picture side.
int FontPixelSize(double points);

// The Qt font that draws `font` (families, pixel size, bold; the escapement is
// the painter's business). The name given is never changed, only mapped.
QFont QtFontFor(const CanvasFont& font);

// A text's lines as a board writes them: broken at CR LF, a lone CR and a
// lone LF, nothing else.
std::vector<std::string_view> BoardTextLines(std::string_view text);

// Writes a text as a drawing board does, with its top left at (x, y): one
// line after the other in `font`, turned by `escapement` tenths of a degree
// counter-clockwise about (x, y), each line over `background` when one is
// given. Boards and the controls that show a text the way it will be drawn
// on a board both write with it.
void PaintBoardText(QPainter& painter, const QFont& font, int escapement, int x, int y, std::string_view text,
                    const QColor& colour, std::optional<QColor> background);

}  // namespace tuvexa
