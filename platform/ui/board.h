#pragma once
// The drawing board's canvas as the toolkit's model keeps it.

#include <memory>

#include "platform/canvas/canvas.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/value.h"

namespace tuvexa::ui {

// A new white board canvas.
std::shared_ptr<Canvas> NewBoardCanvas();
// Gives the canvas a size (each side bounded to 0..kMaxPictureSide).
void BoardResize(Canvas& canvas, int64_t width, int64_t height);
// Applies a board property to the canvas (not its size); *v becomes the value as applied.
void BoardWrite(Canvas& canvas, int index, PropertyValue* v);
// A board property the canvas holds; false for the others.
bool BoardRead(const Canvas& canvas, int index, PropertyValue* out);
// Sets the background picture (picture file bytes) and clears the board to it.
void BoardSetPicture(Canvas& canvas, const Bytes& bytes);
void BoardClear(Canvas& canvas);
const Picture& BoardPicture(const Canvas& canvas);
// The canvas of an open board (marked as drawn on), or nullptr.
Canvas* BoardCanvasOf(Control board);

}  // namespace tuvexa::ui
