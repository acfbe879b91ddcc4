// qrbmp CONTENT LEVEL SIZE OUT.bmp [MASK]
// Writes the QR Code picture that 创建二维码 makes of CONTENT at LEVEL, SIZE x
// SIZE pixels, black on white, and prints the version and mask chosen. MASK
// (0 to 7) forces a data mask. On a failure prints its three texts and exits 1.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image/bmp.h"
#include "platform/sys/files.h"
#include "qr/qr_picture.h"

namespace {

constexpr tuvexa::Colour kWhite = 0xFFFFFF;
constexpr tuvexa::Colour kBlack = 0x000000;

bool ParseInt(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return *text != '\0' && *end == '\0';
}

int Fail(const tuvexa::QrError& error) {
  std::fprintf(stderr, "%s\n", tuvexa::FormatQrErrorText(error).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  long long size = 0;
  long long mask = -1;
  if ((argc != 5 && argc != 6) || !ParseInt(argv[3], size) || (argc == 6 && !ParseInt(argv[5], mask)) ||
      mask < -1 || mask > 7) {
    std::fprintf(stderr, "usage: qrbmp CONTENT LEVEL SIZE OUT.bmp [MASK 0-7]\n");
    return 2;
  }
  const std::string content = argv[1];
  const std::string level = argv[2];
  const auto symbol = tuvexa::EncodeQrSymbol(content, level, static_cast<int32_t>(mask));
  if (!symbol) return Fail(symbol.error());

  std::vector<uint8_t> bmp;
  if (mask == -1) {
    auto bytes = tuvexa::创建二维码(content, level, size, static_cast<int32_t>(size), kWhite, kBlack);
    if (!bytes) return Fail(bytes.error());
    bmp = std::move(bytes).value();
  } else {
    const auto picture =
        tuvexa::RenderQrPicture(symbol.value(), size, static_cast<int32_t>(size), kWhite, kBlack);
    if (!picture) return Fail(picture.error());
    bmp = tuvexa::EncodeBmp24(picture.value());
  }
  if (!tuvexa::WriteFileBytes(argv[4], bmp)) {
    std::fprintf(stderr, "cannot write %s\n", argv[4]);
    return 1;
  }
  std::printf("version %d mask %d\n", symbol.value().GetQrVersion(), symbol.value().GetMaskPattern());
  return 0;
}
