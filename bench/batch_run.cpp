// How fast a batch turns rows into JPEG files, against the cost of only
// encoding the finished pages as JPEG, and how much memory it takes.
//
//   bench_batch_run [ROWS]               a standard one-page template (968 x 688
//                                        JPEG page, three text layers, one of them
//                                        wrapped and one turned, a QR code, a
//                                        rectangle and a gradient) over 2,000 rows
//                                        (or ROWS)
//   bench_batch_run PACKAGE.vqd TABLE.xls  that template over that table
//
// A run of 200 rows comes first, then the full run: the peak memory after
// each shows whether memory grows with the number of rows. Templates with a
// back page wait 500 milliseconds between a copy's two pages, as the program does.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "batch/batch_job.h"
#include "batch/save_image.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/package.h"

namespace tuvexa {
namespace {

using Clock = std::chrono::steady_clock;

// Every row gets the settings {1, ""}, and status and progress are dropped, so the timing measures
// only the batch's own work.
class QuietReporter : public BatchReporter {
 public:
  RowSettings ReadRowSettings() override { return {1, ""}; }
  void ShowStatus(const std::string&) override {}
  void ShowProgress(int64_t) override {}
};

// ru_maxrss is the process's highest resident size so far; on Linux it is in kilobytes. It never
// falls, so the second report also covers the first run.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Write(const std::string& config, const std::string& section, const std::string& key,
           const std::string& value) {
  WriteIniValue(config, section, key, value);
}

// The standard template's working copy in folder; returns its "config.ini".
std::string StandardTemplate(const std::string& folder) {
  Picture page(968, 688);
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      // A smooth picture with some detail, as a photographed certificate has.
      const uint32_t r = static_cast<uint32_t>(200 + 40 * ((x / 7 + y / 5) % 2) - x / 20) & 0xFF;
      // Green reaches 265 at y = 687; the mask wraps rows from y = 608 down to small values.
      const uint32_t g = static_cast<uint32_t>(180 + y / 8) & 0xFF;
      const uint32_t b = static_cast<uint32_t>(120 + ((x * y) % 50)) & 0xFF;
      // The channels are packed as opaque ARGB.
      page.at(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  const std::string front = folder + "/front.jpg";
  WriteFileBytes(front, EncodePicture(page, ImageFileType::kJpeg));
  const std::string c = folder + "/config.ini";
  Write(c, "配置", "图片路径", front);
  // Each call writes the eleven keys of one text layer into the section named by its title; the
  // title is also the layer's text.
  const auto text = [&](const std::string& title, int x, int y, int size, int angle, int wrap) {
    Write(c, title, "横向居中", "0");
    Write(c, title, "文字加粗", "0");
    Write(c, title, "文字横坐标", ToText(x));
    Write(c, title, "文字纵坐标", ToText(y));
    Write(c, title, "文字内容", title);
    Write(c, title, "文字字体", "微软雅黑");
    Write(c, title, "文字字体大小", ToText(size));
    Write(c, title, "文字字体颜色", "2105376");
    Write(c, title, "文字旋转角度", ToText(angle));
    Write(c, title, "文字换行字数", ToText(wrap));
    Write(c, title, "文字换行字号", "2");
  };
  text("姓名", 120, 80, 28, 0, 0);
  // The address layer has a wrap count of 40, so it exercises wrapped text.
  text("地址", 120, 200, 16, 0, 40);
  // The number layer has a rotation value of 900, so it exercises turned text.
  text("编号", 900, 600, 12, 900, 0);
  // A 180-pixel QR code layer at (720, 60).
  Write(c, "二维码1", "二维码内容", "https://example.com");
  Write(c, "二维码1", "二维码颜色", "0");
  Write(c, "二维码1", "二维码背景色", "16777215");
  Write(c, "二维码1", "二维码背景透明", "0");
  Write(c, "二维码1", "二维码大小", "180");
  Write(c, "二维码1", "二维码横坐标", "720");
  Write(c, "二维码1", "二维码纵坐标", "60");
  // A plain rectangle layer.
  Write(c, "形状1", "形状", "矩形");
  Write(c, "形状1", "形状颜色", "13395507");
  for (const auto& [key, value] :
       {std::pair{"形状宽度", "300"}, {"形状高度", "60"}, {"形状横坐标", "100"}, {"形状纵坐标", "500"}}) {
    Write(c, "形状1", key, value);
  }
  // A gradient rectangle between two colours.
  Write(c, "形状2", "形状", "渐变矩形");
  for (const auto& [key, value] : {std::pair{"形状宽度", "360"},
                                   {"形状高度", "120"},
                                   {"形状横坐标", "500"},
                                   {"形状纵坐标", "480"},
                                   {"形状渐变方向", "3"},
                                   {"形状首渐变颜色", "255"},
                                   {"形状尾渐变颜色", "52479"}}) {
    Write(c, "形状2", key, value);
  }
  return c;
}

// Cells are given in a fixed order (name, address, number, link) whatever the titles are. Table
// row r is recorded as sheet row r + 1.
std::shared_ptr<ImportedTable> StandardTable(const std::vector<std::string>& titles, int rows) {
  auto table = std::make_shared<ImportedTable>();
  table->titles = titles;
  for (int r = 1; r <= rows; ++r) {
    const std::string n = ToText(r);
    table->AddRow(r + 1, {"客户" + n, "北京市海淀区中关村大街" + n + "号 创新大厦 A 座 " + n + " 室，邮编 100080",
                          "NO." + ToText(100000 + r), "https://example.com/member?id=" + n});
  }
  return table;
}

// Copies the first `rows` rows, or all of them when there are fewer. Each row keeps its sheet row
// number.
std::shared_ptr<ImportedTable> Prefix(const ImportedTable& table, size_t rows) {
  auto part = std::make_shared<ImportedTable>();
  part->titles = table.titles;
  for (size_t r = 0; r < std::min(rows, table.RowCount()); ++r) {
    std::vector<std::string> cells;
    for (size_t k = 0; k < table.titles.size(); ++k) cells.push_back(table.Cell(r, static_cast<int>(k)));
    part->AddRow(table.sheetRows[r], cells);
  }
  return part;
}

// `job` is taken by value, so setting the output folder here leaves the caller's job unchanged.
double RunSeconds(BatchJob job, const std::string& out) {
  MakeDirectory(out);
  job.outputFolder = out;
  QuietReporter reporter;
  std::atomic<bool> stop{false};
  BatchRunControl control(stop);
  const auto start = Clock::now();
  const BatchOutcome outcome = GenerateBatchImages(job, reporter, control);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Failed files are reported, but the time is still returned and counted.
  if (outcome.filesFailed > 0)
    std::printf("  %lld files could not be written\n", static_cast<long long>(outcome.filesFailed));
  return seconds;
}

}  // namespace
}  // namespace tuvexa

int main(int argc, char** argv) {
  using namespace tuvexa;
  if (argc > 3) {
    std::fprintf(stderr, "usage: %s [ROWS | PACKAGE.vqd TABLE.xls]\n", argv[0]);
    return 2;
  }
  InitGraphics();
  const std::string work = GetTempDirectory();
  BatchJob job;
  job.formatCode = kImageFormatJpeg;
  std::shared_ptr<ImportedTable> table;
  if (argc == 3) {
    // Only the page pictures are unpacked from the package.
    const auto unpacked = UnpackTemplatePackage(argv[1], work + "template", PackagePictures::kPagesOnly);
    if (!unpacked) {
      std::fprintf(stderr, "%s\n", unpacked.error().c_str());
      return 1;
    }
    job.templateConfig = unpacked.value().config;
    auto opened = XlsWorkbook::Open(argv[2]);
    if (!opened) {
      std::fprintf(stderr, "%s: %s\n", argv[2], opened.error.message.c_str());
      return 1;
    }
    table = std::make_shared<ImportedTable>(
        ReadImportTable(*opened.workbook, HeaderSheetTitles(job.templateConfig)));
    // Picture layers look up their pictures in the library beside the workbook.
    job.libraryFolder = PictureLibraryForSheet(argv[2]);
  } else {
    MakeDirectory(work + "template");
    job.templateConfig = StandardTemplate(work + "template");
    // The default is 2,000 rows, and any count given is raised to at least 1.
    table = StandardTable(HeaderSheetTitles(job.templateConfig),
                          argc == 2 ? std::max(1, std::atoi(argv[1])) : 2000);
  }
  job.titleColumns = TitleColumnsOf(table->titles);
  const size_t rows = table->RowCount();
  if (rows == 0) {
    std::printf("the table has no rows\n");
    return 0;
  }
  std::printf("template: %s\nrows: %zu, written as JPEG\n", job.templateConfig.c_str(), rows);

  // The warm-up run uses a tenth of the rows but at least one: 2,000 rows gives 200, and 5 rows
  // gives 1.
  job.table = Prefix(*table, std::max<size_t>(1, rows / 10));
  const double warmSeconds = RunSeconds(job, work + "out-small");
  std::printf("%zu rows: %.0f rows/s, peak memory %ld KiB\n", job.table->RowCount(),
              static_cast<double>(job.table->RowCount()) / warmSeconds, PeakKilobytes());
  job.table = table;
  const double seconds = RunSeconds(job, work + "out");
  std::printf("%zu rows: %.0f rows/s (%.2f ms a row), peak memory %ld KiB\n", rows,
              static_cast<double>(rows) / seconds, 1000 * seconds / static_cast<double>(rows),
              PeakKilobytes());

  // The same pages, finished, only encoded as JPEG with libjpeg.
  std::vector<Picture> pages;
  // At most 20 finished pages are loaded back, in whatever order the directory lists them. Files
  // that do not decode are skipped.
  for (const auto& file : std::filesystem::directory_iterator(work + "out")) {
    if (pages.size() == 20) break;
    Picture page = LoadPicture(ReadFileBytes(file.path().string()));
    if (!page.empty()) pages.push_back(std::move(page));
  }
  if (pages.empty()) return 1;
  size_t bytes = 0;
  const auto start = Clock::now();
  // As many encodings as there were rows, cycling through the loaded pages: 2,000 rows over 20
  // pages encodes each page 100 times.
  for (size_t i = 0; i < rows; ++i)
    bytes += EncodePicture(pages[i % pages.size()], ImageFileType::kJpeg).size();
  const double encodeSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("encoding only: %.0f pages/s (%.2f ms a page, %zu bytes each)\n",
              static_cast<double>(rows) / encodeSeconds, 1000 * encodeSeconds / static_cast<double>(rows),
              bytes / rows);
  // The ratio shows how many times longer the whole batch took than encoding alone.
  std::printf("batch / encoding only: %.2f\n", seconds / encodeSeconds);
  return 0;
}
