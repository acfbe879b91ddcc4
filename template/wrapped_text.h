#pragma once
// Text written on a drawing board in lines of a limited width, the way text
// layers wrap on the designer's page and in a batch alike.

#include <string>
#include <vector>

#include "platform/canvas/canvas.h"

namespace tuvexa {

// The lines DrawWrappedText writes for a UTF-8 text and a wrap width counted
// in GBK bytes (ASCII 1, any other character 2, characters never split).
// Every line but the last holds the whole characters that begin before byte
// position `width` (at least one character per line); the last part, of at
// most `width` bytes, is taken whole. CR LF, a lone CR and a lone LF end a
// line and are dropped. A width of 0 or below gives the whole text unsplit
// (the board still starts a new line at each line break).
std::vector<std::string> WrapTextLines(const std::string& text, int width);

// Writes the lines of WrapTextLines one below the other from (x, y) in the
// board's font and colours, each next line at the previous one's height plus
// 2 pixels (the board's write position).
void DrawWrappedText(Canvas& board, const std::string& text, int width, int x, int y);

}  // namespace tuvexa
