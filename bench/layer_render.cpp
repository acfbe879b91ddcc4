// How long the layer drawing rules take to draw the pages of a batch: a 968 x
// 688 page with three text layers (one wrapped, one centred), a QR code, a
// rectangle, a gradient and an inserted picture, with each row's own texts.
// The layers are read once and the picture decoded once, as a batch does;
// for comparison the same page is drawn through the (board, file, section)
// forms, which read the working template for every layer.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/image/bmp.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "template/layer_drawing.h"

namespace {

using Clock = std::chrono::steady_clock;
using tuvexa::WriteIniValue;

// Seconds elapsed since start, as a double.
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Red rises with x and green with y, blue stays at 0x80, and alpha is opaque. For 400 x 300, the
// point (200, 150) has red 127 and green 127.
tuvexa::Picture Gradient(int w, int h) {
  tuvexa::Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      p.at(x, y) = 0xFF000000u | static_cast<uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x80);
  }
  return p;
}

// Writes one text layer section key by key into the ini file. Only the position, size, wrap and
// centring vary between calls; the content, font, bold flag, colour and angle are the same for
// every layer.
void WriteText(const std::string& file, const std::string& section, const std::string& x,
               const std::string& y, const std::string& size, const std::string& wrap,
               const std::string& centred) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"横向居中", centred},    {"文字加粗", "1"},        {"文字横坐标", x},      {"文字纵坐标", y},
      {"文字内容", "示例文字"}, {"文字字体", "微软雅黑"}, {"文字字体大小", size}, {"文字字体颜色", "2105376"},
      {"文字旋转角度", "0"},    {"文字换行字数", wrap},   {"文字换行字号", "4"}};
  for (const auto& [k, v] : keys) WriteIniValue(file, section, k, v);
}

std::string WriteTemplate(const std::string& folder) {
  const std::string file = folder + "config.ini";
  const std::string picture = folder + "照片.bmp";
  // The picture layer's file is a 400 x 300 gradient stored as a 24-bit BMP. It is written here,
  // before the template names its path.
  tuvexa::WriteFileBytes(picture, tuvexa::EncodeBmp24(Gradient(400, 300)));
  // Three text sections: a large centred name, an introduction with a wrap value of 40 (the only
  // layer that wraps), and a small number near the bottom right.
  WriteText(file, "姓名", "120", "80", "28", "0", "1");
  WriteText(file, "简介", "120", "200", "16", "40", "0");
  WriteText(file, "编号", "700", "620", "12", "0", "0");
  // The QR section is 200 pixels at (720, 380), with a transparent background flag set.
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"二维码内容", "x"},
                                                                             {"二维码颜色", "0"},
                                                                             {"二维码背景色", "16777215"},
                                                                             {"二维码背景透明", "1"},
                                                                             {"二维码大小", "200"},
                                                                             {"二维码横坐标", "720"},
                                                                             {"二维码纵坐标", "380"}}) {
    WriteIniValue(file, "二维码1", k, v);
  }
  // A plain rectangle section and a gradient rectangle section. Both are drawn from their own keys
  // only, so they cost the same on every row.
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"形状", "矩形"},
                                                                             {"形状颜色", "13395507"},
                                                                             {"形状宽度", "300"},
                                                                             {"形状高度", "60"},
                                                                             {"形状横坐标", "100"},
                                                                             {"形状纵坐标", "500"}}) {
    WriteIniValue(file, "形状1", k, v);
  }
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"形状", "渐变矩形"},
                                                                             {"形状首渐变颜色", "255"},
                                                                             {"形状尾渐变颜色", "16763904"},
                                                                             {"形状渐变方向", "3"},
                                                                             {"形状宽度", "360"},
                                                                             {"形状高度", "120"},
                                                                             {"形状横坐标", "500"},
                                                                             {"形状纵坐标", "480"}}) {
    WriteIniValue(file, "形状2", k, v);
  }
  // The picture layer points at the BMP written above and scales it to 200 x 150 at (40, 300).
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"图片路径", picture},
                                                                             {"图片宽度", "200"},
                                                                             {"图片高度", "150"},
                                                                             {"图片横坐标", "40"},
                                                                             {"图片纵坐标", "300"}}) {
    WriteIniValue(file, "插入图片1", k, v);
  }
  return file;
}

}  // namespace

int main() {
  // Graphics are initialised before any canvas is made or any layer is drawn.
  tuvexa::InitGraphics();
  const std::string file = WriteTemplate(tuvexa::GetTempDirectory());
  // The board is a 968 x 688 canvas with a gradient background picture, cleared at the start of
  // every row.
  tuvexa::Canvas board(968, 688);
  board.SetBackgroundPicture(Gradient(968, 688));

  // Read once, as a batch does.
  const tuvexa::IniDocument doc = tuvexa::IniDocument::Load(file);
  // Each layer is read from the document loaded once. The timed loop below only draws, as a batch
  // does after reading the template.
  const tuvexa::TextLayer name = tuvexa::ReadTextLayer(doc, "姓名");
  const tuvexa::TextLayer about = tuvexa::ReadTextLayer(doc, "简介");
  const tuvexa::TextLayer number = tuvexa::ReadTextLayer(doc, "编号");
  const tuvexa::QrLayer qr = tuvexa::ReadQrLayer(doc, "二维码1");
  const tuvexa::ShapeLayer rect = tuvexa::ReadShapeLayer(doc, "形状1");
  const tuvexa::ShapeLayer gradient = tuvexa::ReadShapeLayer(doc, "形状2");
  const tuvexa::PictureLayer photo = tuvexa::ReadPictureLayer(doc, "插入图片1");
  // The picture is decoded once from the path the layer holds, and the same decoded picture is
  // passed to every DrawPictureLayer call.
  const tuvexa::Picture photoPicture = tuvexa::LoadPicture(tuvexa::ReadFileBytes(photo.path));

  constexpr int kRows = 200;
  double text = 0, qrTime = 0, shapes = 0, picture = 0, bmp = 0;
  // The loop runs kRows + 1 times. Row 0 is not added, so each sum covers kRows rows and the
  // averages divide by kRows.
  for (int row = 0; row <= kRows; ++row) {  // row 0 warms the caches and is not counted
    // Ids start at 100000, so row 1 draws "张三100001" and every row's texts and QR content differ.
    const std::string id = std::to_string(100000 + row);
    board.Clear();
    // Each group of layers gets its own timer, so each printed cost covers only its own draw
    // calls.
    auto t = Clock::now();
    tuvexa::DrawTextLayer(board, name, "张三" + id);
    tuvexa::DrawTextLayer(board, about,
                          "这是第" + id + "行的简介，一段需要换行的较长文字，用来看换行的花费。");
    tuvexa::DrawTextLayer(board, number, "NO." + id);
    const double dt = Since(t);
    t = Clock::now();
    tuvexa::DrawQrLayer(board, qr, "https://tuvexa.example/cert/" + id);
    const double dq = Since(t);
    t = Clock::now();
    tuvexa::DrawShapeLayer(board, rect);
    tuvexa::DrawShapeLayer(board, gradient);
    const double ds = Since(t);
    t = Clock::now();
    tuvexa::DrawPictureLayer(board, photo, photoPicture);
    const double dp = Since(t);
    t = Clock::now();
    // Taking the page's BMP bytes is timed as a step of its own. The byte size also serves as a
    // check that the page produced any bytes.
    const std::size_t size = board.GetPictureBytes().size();
    const double db = Since(t);
    // Row 0 and any row whose bytes came out empty are left out of the sums.
    if (row == 0 || size == 0) continue;
    text += dt, qrTime += dq, shapes += ds, picture += dp, bmp += db;
  }
  // The total counts only the timed steps, not Clear, so pages per second reflects drawing and BMP
  // output alone.
  const double total = text + qrTime + shapes + picture + bmp;
  std::printf("pages: %d of 968 x 688, layers read once\n", kRows);
  std::printf("three text layers: %.3f ms\n", text * 1000 / kRows);
  std::printf("QR layer (encode and draw): %.3f ms\n", qrTime * 1000 / kRows);
  std::printf("two shape layers: %.3f ms\n", shapes * 1000 / kRows);
  std::printf("picture layer: %.3f ms\n", picture * 1000 / kRows);
  std::printf("BMP bytes of the page: %.3f ms\n", bmp * 1000 / kRows);
  std::printf("pages per second: %.1f\n", kRows / total);

  // The same layers through the forms that read the file for every layer.
  const auto start = Clock::now();
  // The second loop times whole rows, including Clear, with no warm-up row, over the same kRows
  // pages.
  for (int row = 0; row < kRows; ++row) {
    board.Clear();
    // These overloads take the template file and a section name, and read the template for each
    // layer they draw.
    for (const char* s : {"姓名", "简介", "编号"}) tuvexa::DrawTextLayer(board, file, s);
    tuvexa::DrawQrLayer(board, file, "二维码1");
    tuvexa::DrawShapeLayer(board, file, "形状1");
    tuvexa::DrawShapeLayer(board, file, "形状2");
    tuvexa::DrawPictureLayer(board, file, "插入图片1");
    // The bytes are discarded. The call is kept so both loops do the same work per page.
    board.GetPictureBytes();
  }
  // Elapsed time for all rows of the second loop, divided into kRows.
  std::printf("pages per second, reading the template for every layer: %.1f\n", kRows / Since(start));
  return 0;
}
