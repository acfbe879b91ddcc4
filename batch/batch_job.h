#pragma once
// The batch run itself, apart from the window: a template and a table in,
// one picture (or a front and a back picture, or one layout sheet) per row
// and copy out. The batch window gathers a BatchJob on the window thread when
// the user starts a run and calls GenerateBatchImages on the worker thread;
// the benchmark calls it directly.
//
// The template is read and its pages decoded once per run; a row's cells come
// from the table in memory; the pages are drawn on boards the run owns. The
// run reaches the window only through its BatchReporter.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/globals.h"
#include "batch/imported_table.h"
#include "batch/layout_settings.h"
#include "platform/image/picture.h"
#include "template/layer_drawing.h"

namespace tuvexa {

// The pause between saving a copy's front page and drawing its back page.
inline constexpr int kFrontBackPauseMilliseconds = 500;

// A template as a run draws it: the sections of its "config.ini" in file
// order, each layer parsed once, and its page pictures decoded once.
struct BatchTemplate {
  enum class Step {
    kFrontPage,  // "配置": the front page starts
    kPicture,    // a picture layer: the row's picture from the library
    kShape,
    kBackPage,  // "后页图片" of a template with a back page: the front page is done
    kQr,        // the row's cell as a QR code
    kText,      // the row's cell as text
  };
  struct Section {
    Step step = Step::kText;
    std::string name;
    int column = -1;            // kText, kQr: the table column of the layer's cells; -1 none
    std::string pictureNumber;  // kPicture: the layer's number ("3" of "插入图片3")
    std::variant<std::monostate, TextLayer, QrLayer, ShapeLayer, PictureLayer> layer;
  };

  std::vector<Section> sections;
  Picture front;  // empty when unreadable: its pages cannot be drawn
  Picture back;
  bool hasBackPage = false;  // "后页图片" "图片路径" is not empty
};

// Reads the working template at configPath. A text or QR layer takes its
// cells from the column that titleColumns gives its section name (the whole
// name must match), none when it has no entry.
BatchTemplate LoadBatchTemplate(const std::string& configPath, const std::vector<TitleColumn>& titleColumns);

// TitleColumnList of the import list's column titles (HeaderSheetTitles of
// the template copy: the columns of the header sheet the table was filled
// in): each title with its column number from 1.
std::vector<TitleColumn> TitleColumnsOf(const std::vector<std::string>& titles);

// Everything a run takes from the window and the import, gathered when it starts.
struct BatchJob {
  std::shared_ptr<const ImportedTable> table;
  std::vector<TitleColumn> titleColumns;  // TitleColumnList
  std::string templateConfig;             // "config.ini" of the template copy
  std::string libraryFolder;              // the picture library
  std::string outputFolder;
  int32_t formatCode = 0;  // ImageFormatCode
  int nameColumn = 0;      // the table column naming the files
  std::string usedNames;   // UsedNameList as the run finds it
  // The layout in force when the run started (nothing: none), taken once, so
  // a layout saved during the run changes nothing of it. Only a template with
  // a back page is laid out.
  std::optional<LayoutSettings> layout;
};

// What a run reads from and shows on the window. Each call waits until the
// window has done it, so the window shows the run's steps in their order.
class BatchReporter {
 public:
  virtual ~BatchReporter() = default;
  // The settings a run reads again at each row: the copies ("编辑框2", a real
  // number) and the title of the picture-naming column ("组合框1").
  struct RowSettings {
    double copies = 0;
    std::string pictureKeyTitle;
  };
  virtual RowSettings ReadRowSettings() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Finished row copies so far.
  virtual void ShowProgress(int64_t finishedCopies) = 0;
};

// Stop and pause of a run, shared by the window and the worker. The worker
// looks at them before each row copy, so a copy under way is always finished.
class BatchRunControl {
 public:
  // stopRequested: the program's BatchStopRequested, which the program also
  // sets when it ends.
  explicit BatchRunControl(std::atomic<bool>& stopRequested) : stop_(stopRequested) {}

  void RequestStop();
  void Pause();
  void Resume();
  bool Paused() const;
  // Worker: waits while the run is paused and not stopped; true when it is to stop.
  bool StopBeforeNextCopy();

 private:
  std::atomic<bool>& stop_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool paused_ = false;
};

struct BatchOutcome {
  bool stopped = false;
  bool outOfMemory = false;  // the run stopped because memory ran out
  int64_t filesWritten = 0;
  int64_t filesFailed = 0;
  // UsedNameList after the run: empty after a normal end, the bases of the
  // finished copies after a stop.
  std::string usedNames;
};

// The status after the last row: "任务已完成！", and how many files could
// not be written when any could not.
std::string FinishedStatusText(int64_t filesFailed);
// The status of a file that could not be written or a page that could not
// be drawn.
std::string FailedFileStatusText(const std::string& fileName);
// The status of a run that stopped because memory ran out.
inline constexpr const char* kOutOfMemoryStatusText = "内存不足，任务已中止！";

// Runs every row x copy x section of the job (see the header comment). A run
// that runs out of memory stops as a stopped run does, before the copy under
// way is done, and shows kOutOfMemoryStatusText.
BatchOutcome GenerateBatchImages(const BatchJob& job, BatchReporter& reporter, BatchRunControl& control);

}  // namespace tuvexa
