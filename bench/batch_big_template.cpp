// What a batch costs with a template at the program's limits.
//
//   bench_batch_big_template page FORMAT [ROWS]
//       a front page of 16,384 x 16,384 pixels (the largest) with one text
//       layer, ROWS rows (3) written as FORMAT (bmp, jpg, png or gif): the
//       peak memory of the run above the program's before it, in copies of
//       the page (1 GiB each), and seconds a row
//   bench_batch_big_template config MB [ROWS]
//       a 968 x 688 page whose "config.ini" is MB megabytes (a section of
//       notes beside its three layers), ROWS rows (20) written as BMP: the
//       seconds of the first row and of each row after it
//   bench_batch_big_template sections MB [ROWS]
//       the same with every note in a section of its own
//
// Each mode is its own process, so that the peak memory is the run's.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_job.h"
#include "batch/imported_table.h"
#include "batch/save_image.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/package.h"

namespace tuvexa {
namespace {

using Clock = std::chrono::steady_clock;

long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string name = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size());
  }
  return 0;
}

// Seconds each row took.
class TimingReporter : public BatchReporter {
 public:
  RowSettings ReadRowSettings() override { return {1, ""}; }
  void ShowStatus(const std::string&) override {}
  void ShowProgress(int64_t) override {
    const Clock::time_point now = Clock::now();
    seconds.push_back(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  Clock::time_point last = Clock::now();
  std::vector<double> seconds;
};

void TextLayer(const std::string& c, const std::string& title) {
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"横向居中", "0"}, {"文字加粗", "0"}, {"文字横坐标", "100"},
        {"文字纵坐标", "100"}, {"文字内容", title}, {"文字字体", "微软雅黑"}, {"文字字体大小", "28"},
        {"文字字体颜色", "0"}, {"文字旋转角度", "0"}, {"文字换行字数", "0"}, {"文字换行字号", "0"}}) {
    WriteIniValue(c, title, key, value);
  }
}

std::shared_ptr<ImportedTable> Table(const std::vector<std::string>& titles, int rows) {
  auto table = std::make_shared<ImportedTable>();
  table->titles = titles;
  for (int r = 1; r <= rows; ++r) {
    // The first three columns filled, as a sheet of the three layers has them.
    std::vector<std::string> cells(titles.size());
    for (size_t i = 0; i < cells.size() && i < 3; ++i) cells[i] = "客户" + ToText(r);
    table->AddRow(r + 1, cells);
  }
  return table;
}

TimingReporter Run(const std::string& work, const std::string& config, int rows, int32_t format) {
  BatchJob job;
  job.templateConfig = config;
  job.table = Table(HeaderSheetTitles(config), rows);
  job.titleColumns = TitleColumnsOf(job.table->titles);
  job.outputFolder = work + "out";
  MakeDirectory(job.outputFolder);
  job.formatCode = format;
  TimingReporter reporter;
  std::atomic<bool> stop{false};
  BatchRunControl control(stop);
  reporter.last = Clock::now();
  GenerateBatchImages(job, reporter, control);
  return reporter;
}

int PageMode(const std::string& format, int rows) {
  int32_t code = 0;
  for (int32_t c = 1; c <= 5; ++c) {
    if (FindImageFormat(c) && std::string(FindImageFormat(c)->extension) == "." + format) code = c;
  }
  if (code == 0) {
    std::fprintf(stderr, "unknown format %s\n", format.c_str());
    return 2;
  }
  const std::string work = GetTempDirectory();
  const std::string page = work + "page.gif";
  {
    // A pale page with a darker band, as a scanned form has.
    Picture picture(kMaxPictureSide, kMaxPictureSide, 0xFFF0F0E8u);
    for (int y = 4000; y < 4200; ++y) {
      for (int x = 0; x < picture.width; ++x) picture.at(x, y) = 0xFF404060u;
    }
    WriteFileBytes(page, EncodePicture(picture, ImageFileType::kGif));
  }
  const std::string config = work + "config.ini";
  WriteIniValue(config, "配置", "图片路径", page);
  TextLayer(config, "姓名");
  // The peak so far is the page made above: start the count again.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKiB("VmRSS");
  const TimingReporter r = Run(work, config, rows, code);
  const long peak = StatusKiB("VmHWM");
  double total = 0;
  for (double s : r.seconds) total += s;
  // A page of 16384 x 16384 is 1 GiB: the peak in GiB is the copies of it held.
  std::printf("16384 x 16384 page, %d rows as %s: peak %.2f GiB above the start (copies of the page), "
              "%.1f s a row\n",
              rows, format.c_str(), static_cast<double>(peak - before) / (1 << 20),
              r.seconds.empty() ? 0.0 : total / static_cast<double>(r.seconds.size()));
  return 0;
}

int ConfigMode(int megabytes, int rows, bool sections) {
  const std::string work = GetTempDirectory();
  const std::string page = work + "page.bmp";
  WriteFileBytes(page, EncodePicture(Picture(968, 688, 0xFFFFFFFFu), ImageFileType::kBmp));
  const std::string config = work + "config.ini";
  WriteIniValue(config, "配置", "图片路径", page);
  TextLayer(config, "姓名");
  TextLayer(config, "电话");
  TextLayer(config, "地址");
  {
    // Notes after the layers: one section the run has no use for, or (with
    // "sections") as many sections of one note each, every one a text layer
    // without a column of the table.
    std::string notes = sections ? "" : "[说明]\r\n";
    const size_t target = static_cast<size_t>(megabytes) << 20;
    for (int i = 0; notes.size() < target; ++i) {
      if (sections) notes += "[说明" + std::to_string(i) + "]\r\n";
      notes += "备注" + std::to_string(i) + "=这一行只是说明文字\r\n";
    }
    std::string text = *TryReadFileText(config) + notes;
    WriteFileBytes(config, text);
  }
  const TimingReporter r = Run(work, config, rows, kImageFormatBmp);
  if (r.seconds.empty()) return 1;
  double rest = 0;
  for (size_t i = 1; i < r.seconds.size(); ++i) rest += r.seconds[i];
  std::printf("config.ini of %d MB (%s), %d rows as BMP: first row %.3f s (the template read), each row after %.4f s\n",
              megabytes, sections ? "notes in sections of their own" : "notes in one section", rows, r.seconds[0], r.seconds.size() > 1 ? rest / (r.seconds.size() - 1) : 0.0);
  return 0;
}

}  // namespace
}  // namespace tuvexa

int main(int argc, char** argv) {
  using namespace tuvexa;
  InitGraphics();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "page" && argc >= 3) return PageMode(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
  if ((mode == "config" || mode == "sections") && argc >= 3)
    return ConfigMode(std::max(1, std::atoi(argv[2])), argc > 3 ? std::max(2, std::atoi(argv[3])) : 20,
                      mode == "sections");
  std::fprintf(stderr, "usage: %s page bmp|jpg|png|gif [ROWS] | config MB [ROWS] | sections MB [ROWS]\n",
               argv[0]);
  return 2;
}
