// Reading a package and a workbook within their bounds, after their first
// bytes are checked, against reading the same file whole without a check:
// the best of several runs of each, side by side in one run, and their
// ratio (about 1: the check and the bound cost nothing on a real file). Then
// the refusals of files too large or not of their kind (2 GiB of zeros, the
// right first bytes and a hole past the bound, a file under /proc that never
// ends): the time of each and the most memory the process held above what
// it held before them.
//   bench_bounded_reads

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sys/files.h"
#include "template/package.h"
#include "tests/support/child_process.h"
#include "tests/support/hostile_xls.h"
#include "tests/support/test_support.h"
#include "tests/template/package_test_util.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

double BestMs(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

void Compare(const char* what, size_t bytes, const std::function<void()>& bounded,
             const std::function<void()>& whole) {
  constexpr int kRuns = 7;
  // Interleaved, so that neither gets a warmer cache.
  double boundedMs = 1e300, wholeMs = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    boundedMs = std::min(boundedMs, BestMs(1, bounded));
    wholeMs = std::min(wholeMs, BestMs(1, whole));
  }
  std::printf("%-40s %9.1f MB %10.2f ms %10.2f ms %8.3f\n", what, bytes / 1048576.0, boundedMs, wholeMs,
              boundedMs / wholeMs);
}

void Refusal(const char* what, const std::function<std::string()> refuse) {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
  const long before = tuvexa::test::OwnStatusKiB("VmRSS");
  const auto start = Clock::now();
  const std::string error = refuse();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("%-44s %8.2f ms %8ld KiB  %s\n", what, ms, tuvexa::test::OwnStatusKiB("VmHWM") - before,
              error.c_str());
}

}  // namespace

int main() {
  const std::string folder = tuvexa::MakeTemporaryFolder("bench-bounded-");

  // A large real package: a 4096 x 4096 front page as a BMP (48 MB) and
  // 1,000 picture layers.
  std::string config = "[配置]\r\n图片路径=D:\\模板\\前页.bmp\r\n插入图片数量=1000\r\n";
  for (int k = 1; k <= 1000; ++k) {
    config += "[插入图片" + std::to_string(k) + "]\r\n图片路径=D:\\模板\\照片" + std::to_string(k) +
              ".gif\r\n图片宽度=40\r\n图片高度=30\r\n图片横坐标=10\r\n图片纵坐标=10\r\n";
  }
  const Bytes configBytes = tuvexa::test::TextBytes(config);
  std::vector<Bytes> parts = {
      configBytes,
      tuvexa::EncodePicture(tuvexa::Picture(4096, 4096, 0xFF336699u), tuvexa::ImageFileType::kBmp),
      {}};
  const Bytes pixel = tuvexa::EncodePicture(tuvexa::Picture(40, 30), tuvexa::ImageFileType::kGif);
  for (int k = 1; k <= 1000; ++k) parts.push_back(pixel);
  const std::string package = folder + "/模板.vqd";
  tuvexa::WriteFileBytes(package, tuvexa::test::PackageOf(parts), tuvexa::Sync::kRenameOnly);
  parts.clear();

  // A large real workbook: one long shared string in every row of 16 columns.
  const std::string table = folder + "/表.xls";
  tuvexa::WriteFileBytes(table, tuvexa::test::XlsSharingOneLongString(16), tuvexa::Sync::kRenameOnly);

  std::printf("%-40s %12s %13s %13s %8s\n", "read", "file", "bounded", "whole", "ratio");
  const auto separator = [](std::span<const uint8_t> head) {
    return std::string_view(reinterpret_cast<const char*>(head.data()), head.size()) ==
           tuvexa::kPackageSeparator;
  };
  Compare(
      "package: the file's bytes", tuvexa::RegularFileSize(package),
      [&] { tuvexa::ReadFileWithin(package, tuvexa::kMaxPackageFileBytes, 4, separator); },
      [&] { tuvexa::TryReadFileBytes(package); });
  Compare(
      "package: read and checked (batch's load)", tuvexa::RegularFileSize(package),
      [&] {
        const auto file = tuvexa::ReadFileWithin(package, tuvexa::kMaxPackageFileBytes, 4, separator);
        tuvexa::ReadTemplatePackage(file.bytes, tuvexa::PackagePictures::kPagesOnly);
      },
      [&] {
        const auto bytes = tuvexa::TryReadFileBytes(package);
        tuvexa::ReadTemplatePackage(*bytes, tuvexa::PackagePictures::kPagesOnly);
      });
  Compare(
      "workbook: opened", tuvexa::RegularFileSize(table), [&] { tuvexa::XlsWorkbook::Open(table); },
      [&] {
        const auto bytes = tuvexa::TryReadFileBytes(table);
        tuvexa::XlsWorkbook::OpenBytes(*bytes);
      });
  const std::string ini = folder + "/config.ini";
  tuvexa::WriteFileBytes(ini, configBytes, tuvexa::Sync::kRenameOnly);
  Compare(
      "config.ini of 1,000 picture layers: parsed", configBytes.size(),
      [&] { tuvexa::IniDocument::Load(ini); },
      [&] { tuvexa::IniDocument::Parse(tuvexa::TryReadFileText(ini).value()); });

  std::printf("\n%-44s %11s %12s\n", "refused", "time", "peak growth");
  constexpr std::string_view kOle("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const std::string zeros = folder + "/zeros", huge = folder + "/huge", endless = folder + "/endless";
  tuvexa::test::WriteSparse(zeros, "", uint64_t{2} << 30);
  std::filesystem::create_symlink("/proc/self/pagemap", endless);
  const auto unpack = [&](const std::string& path) {
    const auto unpacked = tuvexa::UnpackTemplatePackage(path, folder + "/out");
    return unpacked ? std::string("opened") : unpacked.error();
  };
  const auto open = [](const std::string& path) {
    const auto opened = tuvexa::XlsWorkbook::Open(path);
    return opened ? std::string("opened") : opened.error.message;
  };
  Refusal("package: 2 GiB of zeros", [&] { return unpack(zeros); });
  tuvexa::test::WriteSparse(huge, std::string(tuvexa::kPackageSeparator), tuvexa::kMaxPackageFileBytes + 1);
  Refusal("package: separator, then a hole past the bound", [&] { return unpack(huge); });
  Refusal("package: /proc/self/pagemap", [&] { return unpack(endless); });
  Refusal("workbook: 2 GiB of zeros", [&] { return open(zeros); });
  tuvexa::test::WriteSparse(huge, std::string(kOle), tuvexa::kMaxWorkbookFileBytes + 1);
  Refusal("workbook: signature, then a hole past the bound", [&] { return open(huge); });
  Refusal("workbook: /proc/self/pagemap", [&] { return open(endless); });
  tuvexa::test::WriteSparse(huge, "[配置]\r\n", uint64_t{1} << 30);
  Refusal("config.ini: 1 GiB", [&] { return tuvexa::ReadIniValue(huge, "配置", "图片路径"); });
  // Read to the bound (64 MB) before it is refused; nothing is kept.
  Refusal("config.ini: /proc/self/pagemap",
          [&] { return tuvexa::ReadIniValue(endless, "配置", "图片路径"); });

  std::filesystem::remove_all(folder);
  return 0;
}
