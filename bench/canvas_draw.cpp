// How long the drawing board takes to draw a typical page: a 968 x 688
// picture background, three text layers (one turned), a rectangle and a
// gradient, then the page as BMP bytes.

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/canvas/canvas.h"

namespace {

// Red rises from 0 at x = 0 to 255 at x = 967, green rises from 0 to 255 down the rows, and blue
// stays at 0x80.
tuvexa::Picture Background() {
  tuvexa::Picture p(968, 688);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      p.at(x, y) = 0xFF000000u | static_cast<uint32_t>((x * 255 / 967) << 16 | (y * 255 / 687) << 8 | 0x80);
    }
  }
  return p;
}

// Clear comes first so each page starts from the background picture alone. Each font or colour is
// set before the layer that uses it.
void DrawPage(tuvexa::Canvas& board, int row) {
  board.Clear();
  tuvexa::CanvasFont title{"微软雅黑", 28, true, 0};
  board.SetFont(title);
  board.SetTextColour(0x202020);
  board.DrawText(120, 80, "荣誉证书 第" + std::to_string(row) + "号");
  board.SetFont({"宋体", 16, false, 0});
  board.DrawText(120, 200, "兹授予 张三" + std::to_string(row) + " 同学本年度优秀学生称号。");
  board.SetFont({"黑体", 12, false, 900});
  board.DrawText(900, 600, "编号 NO." + std::to_string(100000 + row));
  board.SetPenColour(0x3366CC);
  board.SetBrushColour(0x3366CC);
  board.DrawRect(100, 500, 400, 560);
  // A gradient rectangle of 360 x 120 at (500, 480), direction 3, between the two colours.
  board.FillGradient(500, 480, 360, 120, 3, 0x0000FF, 0xFFCC00);
}

}  // namespace

int main() {
  tuvexa::InitGraphics();
  tuvexa::Canvas board(968, 688);
  board.SetBackgroundPicture(Background());
  // This call is not timed; it only warms the caches.
  DrawPage(board, 0);  // warm the font caches

  using Clock = std::chrono::steady_clock;
  constexpr int kPages = 300;
  std::size_t bytes = 0;
  double drawSeconds = 0, bmpSeconds = 0;
  for (int row = 1; row <= kPages; ++row) {
    const auto start = Clock::now();
    DrawPage(board, row);
    const auto drawn = Clock::now();
    // Drawing and BMP encoding are timed separately. The byte count gives the average size per
    // page.
    bytes += board.GetPictureBytes().size();
    const auto encoded = Clock::now();
    drawSeconds += std::chrono::duration<double>(drawn - start).count();
    bmpSeconds += std::chrono::duration<double>(encoded - drawn).count();
  }
  std::printf("pages: %d of 968 x 688 (%zu BMP bytes each)\n", kPages, bytes / kPages);
  std::printf("draw a page: %.3f ms\n", drawSeconds * 1000 / kPages);
  std::printf("BMP bytes of a page: %.3f ms\n", bmpSeconds * 1000 / kPages);
  // The rate counts both drawing and encoding.
  std::printf("pages per second: %.1f\n", kPages / (drawSeconds + bmpSeconds));
  return 0;
}
