// Large pages and large templates in the designer, through its own commands
// on the toolkit's model (no display), each set against its own yardstick
// measured in the same run:
//
// 1. "新建图片" with a 6000 x 4000 JPEG (24 megapixels) and with a 16,384 x
//    16,384 one: the wall time of the command, less its 500 ms pause, over
//    the time to decode the same file alone; and the peak memory above the
//    memory before the command over the page's pixel bytes (4 per pixel).
// 2. "打开模板" of a package of 16,384 picture layers over the batch
//    window's load of the same package.
// 3. The check of a picture chosen for a page, from its header, against
//    "新建图片" on a 7016 x 9921 JPEG (the check's share of the command), and
//    "新建图片" refusing a 1 GB file that is no picture: its time over the
//    good page's command, and its peak memory.
//
//   bench_designer_large [--no-huge] [--no-pages] [--no-package] [--no-check] [--qt]
//     --no-huge leaves the 16,384 x 16,384 page out, --no-pages both pages,
//     --no-package the package, --no-check the check; --qt shows the windows
//     through Qt (set QT_QPA_PLATFORM=offscreen where there is no display)
//   bench_designer_large --write-package PATH
//     writes the package of 16,384 picture layers to PATH, to open by hand

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/start.h"
#include "app/windows.h"
#include "batch/batch_import.h"
#include "designer/designer_window.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/qt/qt_view.h"
#include "platform/ui/toolkit.h"
#include "template/package.h"
#include "template/template_commands.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
int64_t StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size()) * 1024;
  }
  return 0;
}

// The peak resident memory starts again from what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Cost {
  double seconds = 0;
  int64_t peakAbove = 0;  // bytes above the memory resident before
};

Cost Measure(const std::function<void()>& work) {
  ResetPeak();
  const int64_t before = StatusBytes("VmRSS");
  const Clock::time_point start = Clock::now();
  work();
  Cost c;
  c.seconds = Seconds(start);
  c.peakAbove = StatusBytes("VmHWM") - before;
  return c;
}

// A photo-like JPEG: smooth colour with fine grain, so that it compresses
// about as a camera picture does.
std::string WriteJpeg(const std::string& folder, int width, int height) {
  const std::string path = folder + "/照片" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
  std::vector<uint8_t> bytes;
  {
    Picture p(width, height);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
      Argb* row = p.row(y);
      for (int x = 0; x < width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t grain = (seed >> 24) & 0x1F;
        const uint32_t r = ((x * 255 / width) + grain) & 0xFF, g = ((y * 255 / height) + grain) & 0xFF;
        const uint32_t b = (((x + y) >> 4) + grain) & 0xFF;
        row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
    bytes = EncodePicture(p, ImageFileType::kJpeg);
  }
  WriteFileBytes(path, bytes, Sync::kRenameOnly);
  return path;
}

// The designer's answers: "是否保存当前设计？" No, and the file dialog the path.
void AnswerWith(const std::string& path) {
  SetDialogResponder([path](const DialogRequest& r) {
    DialogAnswer a;
    if (r.type == DialogType::MessageBox) {
      a.button = kAnswerNo;
    } else {
      a.confirmed = true;
      a.path = path;
    }
    return a;
  });
}

void NewPage(const std::string& folder, int width, int height) {
  const std::string jpeg = WriteJpeg(folder, width, height);
  const double pixelBytes = 4.0 * width * height;
  const auto decodeAlone = [&] {
    return Measure([&] {
      const Picture p = LoadPicture(ReadFileBytes(jpeg));
      if (p.width != width) std::printf("  (the file does not decode!)\n");
    });
  };
  // Decoded once before the command and once after it: the faster counts.
  Cost decode = decodeAlone();
  AnswerWith(jpeg);
  const Cost command = Measure([] {
    NewPictureCommand();
    ProcessPendingEvents();
  });
  SetDialogResponder({});
  const Cost again = decodeAlone();
  if (std::getenv("BENCH_VERBOSE")) std::printf("  decode alone: %.3f s before, %.3f s after\n", decode.seconds, again.seconds);
  if (again.seconds < decode.seconds) decode.seconds = again.seconds;
  const double work = command.seconds - 0.5;
  std::printf("新建图片 %5d x %-5d  decode alone %7.3f s  command %7.3f s (- 0.5 s pause)  time ratio %5.2f  "
              "peak above idle %7.0f MiB  memory ratio %5.2f\n",
              width, height, decode.seconds, command.seconds, work / decode.seconds,
              command.peakAbove / 1048576.0, command.peakAbove / pixelBytes);
}

// ---- The check of a chosen page picture ----

void CheckPictures(const std::string& folder) {
  const std::string page = WriteJpeg(folder, 7016, 9921);
  // A file of 1 GB that is no picture (sparse: it costs no disk).
  const std::string junk = folder + "/不是图片.png";
  WriteFileBytes(junk, std::string("no picture here"), Sync::kRenameOnly);
  std::filesystem::resize_file(junk, uint64_t{1} << 30);

  constexpr int kChecks = 1000;
  const Cost check = Measure([&] {
    for (int i = 0; i < kChecks; ++i) {
      if (PictureFileFault(page)) std::printf("  (the page is refused!)\n");
    }
  });
  const double oneCheck = check.seconds / kChecks;
  const Cost junkCheck = Measure([&] {
    for (int i = 0; i < kChecks; ++i) {
      if (!PictureFileFault(junk)) std::printf("  (the 1 GB file is taken!)\n");
    }
  });

  AnswerWith(page);
  const Cost command = Measure([] {
    NewPictureCommand();
    ProcessPendingEvents();
  });
  const double work = command.seconds - 0.5;
  std::printf("新建图片 7016 x 9921  command %7.3f s (- 0.5 s pause)  the check %9.6f s  check / command %.6f  "
              "(mean of %d checks)\n",
              command.seconds, oneCheck, oneCheck / work, kChecks);

  std::printf("the check of a 1 GB file that is no picture %9.6f s  peak above the memory before %lld KiB "
              "(mean of %d checks)\n",
              junkCheck.seconds / kChecks, static_cast<long long>(junkCheck.peakAbove >> 10), kChecks);

  // Twice: the first "错误" box of a session starts what boxes need.
  AnswerWith(junk);
  const auto refuse = [] {
    return Measure([] {
      NewPictureCommand();
      ProcessPendingEvents();
    });
  };
  const Cost first = refuse();
  // Then the best of five; the peak is the largest of them.
  Cost again = refuse();
  for (int i = 1; i < 5; ++i) {
    const Cost c = refuse();
    again.seconds = std::min(again.seconds, c.seconds);
    again.peakAbove = std::max(again.peakAbove, c.peakAbove);
  }
  SetDialogResponder({});
  std::printf("新建图片 on a 1 GB file that is no picture, the session's first box: %9.6f s  peak above the memory "
              "before %lld KiB\n",
              first.seconds, static_cast<long long>(first.peakAbove >> 10));
  std::printf("新建图片 on a 1 GB file that is no picture, again (best of 5): %9.6f s  over the good page's command %.6f  "
              "peak above the memory before %lld KiB\n",
              again.seconds, again.seconds / work, static_cast<long long>(again.peakAbove >> 10));
}

// ---- The package of many picture layers ----

using Bytes = std::vector<uint8_t>;

using test::PackageOf;

// n picture layers of 40 x 30 on a 968 x 688 front page, with the keys the
// designer writes.
std::string WritePackage(const std::string& folder, int n) {
  std::string config = "[配置]\r\n图片路径=D:\\模板\\前页.jpg\r\n插入图片数量=" + std::to_string(n) + "\r\n";
  for (int k = 1; k <= n; ++k) {
    config += "[插入图片" + std::to_string(k) + "]\r\n图片路径=D:\\模板\\照片" + std::to_string(k) +
              ".png\r\n图片宽度=40\r\n图片高度=30\r\n图片横坐标=" + std::to_string(k * 7 % 900) +
              "\r\n图片纵坐标=" + std::to_string(k * 13 % 640) + "\r\n";
  }
  const std::string gbk = ToGbk(config);
  Picture front(968, 688, 0xFFE0E8F0u);
  std::vector<Bytes> parts = {Bytes(gbk.begin(), gbk.end()), EncodePicture(front, ImageFileType::kJpeg), {}};
  for (int k = 1; k <= n; ++k) {
    Picture p(40, 30, 0xFF000000u | static_cast<uint32_t>(k * 2654435761u >> 8));
    parts.push_back(EncodePicture(p, ImageFileType::kPng));
  }
  // A package someone opens was saved some time ago: it is on the disk, and
  // the file system has nothing of ours left to write when the timing starts.
  const std::string path = folder + "/大模板.vqd";
  WriteFileBytes(path, PackageOf(parts), Sync::kToDisk);
  SyncFileSystemOf(folder);
  return path;
}

// Each side three times, the best of each: the disk and the machine's other
// work make single runs vary. The designer opens into a fresh run directory
// each time, as in a new session, and nothing either side wrote is left for
// the next timing to wait for.
void OpenPackage(const std::string& folder, int n) {
  const std::string package = WritePackage(folder, n);
  const std::string table = folder + "/大模板.xls";  // the batch finds the package by the table's name
  constexpr int kRounds = 3;

  double load = 1e30, open = 1e30;
  int64_t loadPeak = 0, openPeak = 0;
  for (int round = 0; round < kRounds; ++round) {
    const Control batch = LoadFormWindow(kBatchWindow);
    ProcessPendingEvents();
    SyncFileSystemOf(folder);
    const Cost cost = Measure([&] {
      if (!LoadTemplateForBatch(batch, table)) std::printf("  (the batch does not load the package!)\n");
      ProcessPendingEvents();
    });
    load = std::min(load, cost.seconds);
    loadPeak = std::max(loadPeak, cost.peakAbove);
    CloseFormWindow(batch);
    ProcessPendingEvents();
  }
  for (int round = 0; round < kRounds; ++round) {
    const std::string run = folder + "/run-open" + std::to_string(round);
    MakeDirectory(run);
    SetRunDirectory(run);
    AnswerWith(package);
    const Control designer = OpenDesignerWindow();
    ProcessPendingEvents();
    SyncFileSystemOf(folder);
    const Cost cost = Measure([] {
      OpenTemplateCommand();
      ProcessPendingEvents();
    });
    open = std::min(open, cost.seconds);
    openPeak = std::max(openPeak, cost.peakAbove);
    SetDialogResponder({});
    CloseFormWindow(designer);
    ProcessPendingEvents();
  }
  std::printf("%d picture layers  batch load %7.3f s  designer open %7.3f s  ratio %5.2f  (best of %d)\n", n,
              load, open, open / load, kRounds);
  std::printf("%d picture layers  peak above the memory before: batch load %5lld MiB  designer open %5lld MiB\n",
              n, static_cast<long long>(loadPeak >> 20), static_cast<long long>(openPeak >> 20));

  // The same package opened again over its own files: each is replaced.
  AnswerWith(package);
  const Control designer = OpenDesignerWindow();
  ProcessPendingEvents();
  SyncFileSystemOf(folder);
  const Cost again = Measure([] {
    OpenTemplateCommand();
    ProcessPendingEvents();
  });
  SetDialogResponder({});
  CloseFormWindow(designer);
  ProcessPendingEvents();
  std::printf("%d picture layers  opened again over its files %7.3f s\n", n, again.seconds);

  // Opened where the designer shows a print page (7016 x 9921): the page is
  // let go, never made anew at its size.
  {
    const std::string page = WriteJpeg(folder, 7016, 9921);
    const std::string run = folder + "/run-page";
    MakeDirectory(run);
    SetRunDirectory(run);
    const Control designer = OpenDesignerWindow();
    ProcessPendingEvents();
    AnswerWith(page);
    NewPictureCommand();
    ProcessPendingEvents();
    AnswerWith(package);
    SyncFileSystemOf(folder);
    const Cost overPage = Measure([] {
      OpenTemplateCommand();
      ProcessPendingEvents();
    });
    SetDialogResponder({});
    CloseFormWindow(designer);
    ProcessPendingEvents();
    std::printf("%d picture layers  opened over a 7016 x 9921 page %7.3f s  peak above the memory before %5lld MiB "
                "(the page: %lld MiB)\n",
                n, overPage.seconds, static_cast<long long>(overPage.peakAbove >> 20),
                static_cast<long long>((int64_t{4} * 7016 * 9921) >> 20));
  }
}

}  // namespace
}  // namespace tuvexa

int main(int argc, char** argv) {
  using namespace tuvexa;
  bool huge = true, pages = true, package = true, check = true, qt = false;
  if (argc == 3 && std::strcmp(argv[1], "--write-package") == 0) {
    // The package alone, to open in the program by hand.
    const std::string folder = MakeTemporaryFolder("bench-designer-");
    const std::string written = WritePackage(folder, kMaxPictureLayers);
    const bool ok = std::filesystem::copy_file(written, argv[2], std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-huge") == 0) huge = false;
    if (std::strcmp(argv[i], "--no-pages") == 0) pages = false;
    if (std::strcmp(argv[i], "--no-package") == 0) package = false;
    if (std::strcmp(argv[i], "--no-check") == 0) check = false;
    if (std::strcmp(argv[i], "--qt") == 0) qt = true;
  }
  const std::string folder = MakeTemporaryFolder("bench-designer-");
  SetRunDirectory(folder + "/run");
  MakeDirectory(folder + "/run");
  if (qt) {
    StartQtTestToolkit();  // the windows shown through Qt (offscreen without a display)
  } else {
    StartModelToolkit();
  }
  InitProgramGlobals();
  RegisterWindowHandlers();
  if (pages) {
    const Control designer = OpenDesignerWindow();
    ProcessPendingEvents();
    std::printf("time ratio: (command - pause) / decode, target 2 or less; memory ratio: peak above idle / "
                "pixel bytes, target 2 or less\n");
    NewPage(folder, 6000, 4000);
    if (huge) NewPage(folder, 16384, 16384);
    CloseFormWindow(designer);
    ProcessPendingEvents();
  }
  if (check) {
    // A run directory of its own: no design left by the pages to resume.
    MakeDirectory(folder + "/run-check");
    SetRunDirectory(folder + "/run-check");
    const Control designer = OpenDesignerWindow();
    ProcessPendingEvents();
    CheckPictures(folder);
    CloseFormWindow(designer);
    ProcessPendingEvents();
  }
  if (package) {
    std::printf("designer open over batch load, target 3 or less\n");
    OpenPackage(folder, kMaxPictureLayers);
  }
  ClearHandlers();
  FreeProgramGlobals();
  std::filesystem::remove_all(folder);
  return 0;
}
