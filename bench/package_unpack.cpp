// Opening a template package with many picture layers, as the designer does
// ("打开模板": check, unpack, rewrite every picture layer's "图片路径"):
// prints the time per picture section for packages of 1,000, 10,000 and
// 16,384 sections (the most a package may have). The time per section stays
// about the same as the sections grow: unpacking is linear in them. Each
// size is run with empty picture parts (only the working template is
// rewritten) and with a one-pixel picture in every part (one file written
// and synced to the disk per section).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/package.h"
#include "tests/template/package_test_util.h"

namespace {

using Bytes = std::vector<uint8_t>;

using tuvexa::test::PackageOf;

// A template of n picture layers, each with the keys the designer writes.
Bytes Package(int n, const Bytes& picture) {
  std::string config = "[配置]\r\n图片路径=D:\\模板\\前页.bmp\r\n插入图片数量=" + std::to_string(n) + "\r\n";
  for (int k = 1; k <= n; ++k) {
    config += "[插入图片" + std::to_string(k) + "]\r\n图片路径=D:\\模板\\照片" + std::to_string(k) +
              ".gif\r\n图片宽度=40\r\n图片高度=30\r\n图片横坐标=" + std::to_string(k % 900) +
              "\r\n图片纵坐标=10\r\n";
  }
  const std::string gbk = tuvexa::ToGbk(config);
  std::vector<Bytes> parts = {Bytes(gbk.begin(), gbk.end()),
                              tuvexa::EncodePicture(tuvexa::Picture(7, 5), tuvexa::ImageFileType::kBmp),
                              {}};
  for (int k = 1; k <= n; ++k) parts.push_back(picture);
  return PackageOf(parts);
}

}  // namespace

int main() {
  const std::string folder = tuvexa::MakeTemporaryFolder("bench-unpack-");
  const Bytes pixel = tuvexa::EncodePicture(tuvexa::Picture(1, 1), tuvexa::ImageFileType::kGif);
  std::printf("%-10s %-22s %12s %16s\n", "sections", "picture parts", "total ms", "us per section");
  for (const bool pictures : {false, true}) {
    for (const int n : {1000, 10000, tuvexa::kMaxPictureLayers}) {
      const std::string package = folder + "/模板.vqd";
      const Bytes bytes = Package(n, pictures ? pixel : Bytes{});
      tuvexa::WriteFileBytes(package, bytes, tuvexa::Sync::kRenameOnly);
      const std::string out = folder + "/run" + std::to_string(n) + (pictures ? "p" : "");
      const auto start = std::chrono::steady_clock::now();
      const auto unpacked = tuvexa::UnpackTemplatePackage(package, out);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (!unpacked) {
        std::printf("%d sections: %s\n", n, unpacked.error().c_str());
        return 1;
      }
      std::printf("%-10d %-22s %12.1f %16.2f\n", n, pictures ? "one-pixel pictures" : "empty", ms,
                  ms * 1000 / n);
      std::filesystem::remove_all(out);
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
