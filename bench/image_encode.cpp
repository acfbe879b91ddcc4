// Pages per second for encoding a batch page (968x688) and a layout sheet
// (1240x1754) in each output format, and what writing the file adds.
//
//   bench_image_encode [seconds per figure, default 1]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "batch/save_image.h"
#include "platform/image/bmp.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"

namespace {

using tuvexa::Argb;
using tuvexa::ImageFileType;
using tuvexa::Picture;
using Clock = std::chrono::steady_clock;

// Something like a rendered page: a photo-like background (smooth colour
// with grain), solid boxes and thin dark strokes where text would be.
Picture MakePage(int width, int height) {
  // The page mixes three kinds of content: a noisy gradient, flat boxes and dense stroke patterns.
  // Each encoder therefore meets both smooth and sharp-edged areas, as on a real rendered page.
  Picture page(width, height);
  // The fixed seed 7 gives every run, and every format within a run, the same pixels. The grain
  // adds -12 to 12 to each channel on its own.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> grain(-12, 12);
  // A channel is clamped to 0..255 after the grain is added, so it fits its 8 bits before being
  // shifted into place.
  auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int r = 60 + 150 * x / width + grain(random);
      const int g = 180 - 120 * y / height + grain(random);
      const int b = 90 + 80 * (x + y) / (width + height) + grain(random);
      page.at(x, y) = 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
    }
  }
  // Six light boxes of 120 x 60, each starting a seventh of the width further right and 40 rows
  // lower. For width 968, box 3 starts at x 414, y 86 + 120 = 206. The loop bounds cut a box at
  // the page edge.
  for (int box = 0; box < 6; ++box) {
    const int x0 = width * box / 7, y0 = height / 8 + 40 * box;
    for (int y = y0; y < y0 + 60 && y < height; ++y) {
      for (int x = x0; x < x0 + 120 && x < width; ++x) page.at(x, y) = 0xFFF0F0F0u;
    }
  }
  // Twelve bands of 14 rows, 24 rows apart, starting at mid-height and spanning the middle 80% of
  // the width.
  for (int line = 0; line < 12; ++line) {
    const int y0 = height / 2 + 24 * line;
    for (int y = y0; y < y0 + 14 && y < height; ++y) {
      for (int x = width / 10; x < width * 9 / 10; ++x) {
        // The condition (x / 3 + y) % 7 < 2 darkens 2 of every 7 steps. The pattern shifts by one
        // each row, which gives slanted dark strokes like text.
        if ((x / 3 + y) % 7 < 2) page.at(x, y) = 0xFF101010u;
      }
    }
  }
  return page;
}

// The work always runs at least once, and keeps running until the requested seconds have passed.
// The rate is count over the time actually elapsed, so the overshoot of the last call is included.
template <typename F>
double PerSecond(double seconds, F&& work) {
  int count = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    work();
    ++count;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  return count / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  // atof returns 0 for an argument that is not a number. PerSecond then times a single call per
  // figure.
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  struct Format {
    const char* name;
    int32_t code;
  };
  const Format formats[] = {{"bmp", tuvexa::kImageFormatBmp},
                            {"jpg", tuvexa::kImageFormatJpeg},
                            {"png", tuvexa::kImageFormatPng},
                            {"gif", tuvexa::kImageFormatGif},
                            {"tiff", tuvexa::kImageFormatTiff}};
  const std::string folder = tuvexa::GetTempDirectory();

  struct Size {
    const char* label;
    int width, height;
  };
  for (const auto& [label, width, height] : {Size{"page", 968, 688}, Size{"sheet", 1240, 1754}}) {
    const Picture picture = MakePage(width, height);
    const std::vector<uint8_t> bmp = tuvexa::EncodeBmp24(picture);
    std::printf("%s %dx%d\n", label, width, height);
    std::printf("  %-5s %10s %10s %14s %14s\n", "", "encode/s", "kB", "+write file/s", "from BMP/s");
    for (const Format& f : formats) {
      const ImageFileType type = tuvexa::FindImageFormat(f.code)->type;
      // One encode outside the timing gives the byte size shown in the kB column.
      const size_t bytes = tuvexa::EncodePicture(picture, type).size();
      const double encode = PerSecond(seconds, [&] { tuvexa::EncodePicture(picture, type); });
      const std::string path = folder + "bench-" + label;
      // Every format writes to the same path for a given size, so each write replaces the previous
      // file.
      const double write = PerSecond(seconds, [&] { tuvexa::SavePictureAs(picture, f.code, path); });
      // The way through BMP bytes that SaveImageAs takes: decode, then encode.
      std::vector<uint8_t> encoded;
      // The BMP bytes are encoded once before the format loop. The encoded vector is reused across
      // calls.
      const double viaBmp = PerSecond(seconds, [&] { tuvexa::SaveImageAs(bmp, f.code, "", encoded); });
      std::printf("  %-5s %10.1f %10.1f %14.1f %14.1f\n", f.name, encode, bytes / 1024.0, write, viaBmp);
    }
  }
  return 0;
}
