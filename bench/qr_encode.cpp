// How many QR codes a second the encoder makes: a URL of about 60 bytes at
// level H, 200 x 200 pixels, as a batch does once per row.

#include <chrono>
#include <cstdio>
#include <string>

#include "qr/qr_picture.h"

namespace {

template <typename F>
void Measure(const char* what, F&& encodeOne) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int count = 0;
  std::size_t sink = 0;
  while (Clock::now() - start < std::chrono::seconds(2)) {
    for (int i = 0; i < 100; ++i) sink += encodeOne(count++);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%-28s %9.0f codes/s  (%.1f us each; %zu)\n", what, count / seconds, 1e6 * seconds / count, sink % 10);
}

std::string Content(int i) {
  std::string s = "https://www.example.com/products/detail?id=" + std::to_string(100000 + i) + "&ref=batch";
  return s;
}

}  // namespace

int main() {
  std::printf("content: %s (%zu bytes), level H, 200 x 200\n", Content(0).c_str(), Content(0).size());
  Measure("symbol (EncodeQrSymbol)", [](int i) {
    return static_cast<std::size_t>(tuvexa::EncodeQrSymbol(Content(i), "H").value().GetMaskPattern());
  });
  Measure("picture (CreateQrPicture)", [](int i) {
    return tuvexa::CreateQrPicture(Content(i), "H", 200, 200, 0xFFFFFF, 0).value().pixels.size();
  });
  Measure("BMP (创建二维码)", [](int i) {
    return tuvexa::创建二维码(Content(i), "H", 200, 200, 0xFFFFFF, 0).value().size();
  });
  return 0;
}
