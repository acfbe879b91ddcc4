#include "batch/batch_job.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "batch/output_name.h"
#include "batch/picture_library.h"
#include "batch/save_image.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/toolkit.h"
#include "template/ini_helpers.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

constexpr std::string_view kFrontSuffix = "前页";
constexpr std::string_view kBackSuffix = "后页";

bool Contains(std::string_view text, std::string_view part) { return FindText(text, part) != -1; }

// Waits, handling the calling thread's window events when it is the window thread.
void DelayPumping(int milliseconds) { PauseProcessingEvents(milliseconds); }

int PictureSide(double value) {
  return TruncToInt32(std::clamp(value, 0.0, static_cast<double>(kMaxPictureSide)));
}

Picture LoadPagePicture(const IniDocument& document, std::string_view section) {
  const std::string& path = document.Value(section, kPicturePathKey);
  return path.empty() ? Picture() : LoadPicture(ReadPictureFile(path));
}

// One run: its boards, names and counters.
class BatchRun {
 public:
  BatchRun(const BatchJob& job, BatchReporter& reporter, BatchRunControl& control)
      : job_(job),
        reporter_(reporter),
        control_(control),
        template_(LoadBatchTemplate(job.templateConfig, job.titleColumns)),
        library_(job.libraryFolder),
        format_(FindImageFormat(job.formatCode)),
        namer_(job.usedNames, format_ ? format_->extension : ""),
        layout_(template_.hasBackPage ? job.layout : std::nullopt) {
    // The page boards keep their picture as background; clearing one starts a
    // page. The pictures move into the boards: a page of the largest size is
    // held twice (background and page), not three times.
    front_.Resize(template_.front.width, template_.front.height);
    front_.SetBackgroundPicture(std::move(template_.front));
    back_.Resize(template_.back.width, template_.back.height);
    back_.SetBackgroundPicture(std::move(template_.back));
    if (layout_) sheet_.Resize(PictureSide(layout_->width), PictureSide(layout_->height));
  }

  BatchOutcome Run() {
    const ImportedTable empty;
    const ImportedTable& table = job_.table ? *job_.table : empty;
    for (size_t r = 0; r < table.RowCount(); ++r) {
      const BatchReporter::RowSettings settings = reporter_.ReadRowSettings();
      const int copies = std::max(0, TruncToInt32(settings.copies));
      int keyColumn = -1;
      for (size_t i = 0; i < table.titles.size(); ++i) {
        if (table.titles[i] == settings.pictureKeyTitle) keyColumn = static_cast<int>(i);
      }
      pictureKeyCell_ = keyColumn < 0 ? std::string() : table.Cell(r, keyColumn);
      rowPictures_.clear();
      const std::string base = OutputBaseName(table.Cell(r, job_.nameColumn), table.sheetRows[r]);
      for (int c = 1; c <= copies; ++c) {
        if (control_.StopBeforeNextCopy()) {
          outcome_.stopped = true;
          outcome_.usedNames = namer_.UsedNames();
          return outcome_;
        }
        try {
          RenderCopy(table, r, base, CopyPart(settings.copies, c));
        } catch (const std::bad_alloc&) {
          return OutOfMemory();
        }
        reporter_.ShowProgress(++finishedCopies_);
      }
    }
    reporter_.ShowStatus(FinishedStatusText(outcome_.filesFailed));
    return outcome_;
  }

  BatchOutcome OutOfMemory() {
    outcome_.stopped = true;
    outcome_.outOfMemory = true;
    outcome_.usedNames = namer_.UsedNames();
    reporter_.ShowStatus(kOutOfMemoryStatusText);
    return outcome_;
  }

 private:
  // Every section of the template in file order, for row r.
  void RenderCopy(const ImportedTable& table, size_t r, const std::string& base,
                  const std::string& copyPart) {
    std::vector<std::string_view> suffixes{""};
    if (template_.hasBackPage && !layout_) suffixes = {kFrontSuffix, kBackSuffix};
    name_ = namer_.BeginCopy(base, copyPart, suffixes);
    Canvas* page = &front_;
    for (const BatchTemplate::Section& s : template_.sections) {
      switch (s.step) {
        case BatchTemplate::Step::kFrontPage:
          page = &front_;
          page->Clear();
          break;
        case BatchTemplate::Step::kPicture:
          RenderPictureLayer(*page, s);
          break;
        case BatchTemplate::Step::kShape:
          RenderShapeLayer(*page, s);
          break;
        case BatchTemplate::Step::kBackPage:
          FinishFrontPage(*page);
          page = &back_;
          page->Clear();
          break;
        case BatchTemplate::Step::kQr:
          RenderQrLayer(*page, s, GetLayerCell(table, s, r));
          break;
        case BatchTemplate::Step::kText: {
          // An empty cell draws nothing: a template of many text layers
          // without cells costs nothing for them.
          const std::string& cell = GetLayerCell(table, s, r);
          if (!cell.empty()) RenderTextLayer(*page, s, cell);
          break;
        }
      }
    }
    FinishRowCopy(*page);
    namer_.FinishCopy(name_);
  }

  // The layers of a row, drawn by the same rules as the designer's page:
  // text and QR layers show the row's cell, a picture layer the row's
  // picture from the library.
  static const std::string& GetLayerCell(const ImportedTable& table, const BatchTemplate::Section& s,
                                         size_t r) {
    return table.Cell(r, s.column);
  }
  static void RenderTextLayer(Canvas& page, const BatchTemplate::Section& s, const std::string& cell) {
    DrawTextLayer(page, std::get<TextLayer>(s.layer), cell);
  }
  // A cell the QR encoder refuses (blank, or too long for a symbol) leaves
  // the layer out of this page only.
  static void RenderQrLayer(Canvas& page, const BatchTemplate::Section& s, const std::string& cell) {
    DrawQrLayer(page, std::get<QrLayer>(s.layer), cell);
  }
  static void RenderShapeLayer(Canvas& page, const BatchTemplate::Section& s) {
    DrawShapeLayer(page, std::get<ShapeLayer>(s.layer));
  }
  // No picture in the library for the row: the layer is left out of this page.
  void RenderPictureLayer(Canvas& page, const BatchTemplate::Section& s) {
    DrawPictureLayer(page, std::get<PictureLayer>(s.layer), RowPicture(s.pictureNumber));
  }

  void FinishFrontPage(const Canvas& page) {
    if (layout_) {
      sheet_.Clear();
      sheet_.DrawPicture(page.Image(), layout_->front.x, layout_->front.y);
    } else {
      Save(page, kFrontSuffix);
    }
    DelayPumping(kFrontBackPauseMilliseconds);
  }

  void FinishRowCopy(const Canvas& page) {
    if (layout_) {  // only a template with a back page has one
      sheet_.DrawPicture(page.Image(), layout_->back.x, layout_->back.y);
      Save(sheet_, "");
      sheet_.Clear();
    } else {
      Save(page, template_.hasBackPage ? kBackSuffix : "");
    }
  }

  void Save(const Canvas& board, std::string_view suffix) {
    const std::string path = MakeOutputName(job_.outputFolder, name_, suffix);
    if (SavePictureAs(board.Image(), job_.formatCode, path) == 1) {
      ++outcome_.filesWritten;
      reporter_.ShowStatus(name_.DoneText(suffix));
    } else {
      ++outcome_.filesFailed;
      const std::string file = format_ ? CompleteImagePath(path, format_->extension) : path;
      reporter_.ShowStatus(FailedFileStatusText(LastPathComponent(file)));
    }
  }

  // The row's picture for a picture layer, read once for all copies of the row.
  const Picture& RowPicture(const std::string& number) {
    auto it = rowPictures_.find(number);
    if (it == rowPictures_.end()) {
      const std::string path = library_.Find(pictureKeyCell_, number);
      it = rowPictures_.emplace(number, path.empty() ? Picture() : LoadPicture(ReadPictureFile(path))).first;
    }
    return it->second;
  }

  const BatchJob& job_;
  BatchReporter& reporter_;
  BatchRunControl& control_;
  BatchTemplate template_;  // its pictures are the boards' from the start
  PictureLibrary library_;
  const ImageFormat* format_;
  OutputNamer namer_;
  Canvas front_, back_, sheet_;
  const std::optional<LayoutSettings> layout_;  // of a template with a back page
  CopyName name_;                    // of the copy under way
  std::string pictureKeyCell_;       // of the row under way
  std::map<std::string, Picture> rowPictures_;
  int64_t finishedCopies_ = 0;
  BatchOutcome outcome_;
};

}  // namespace

BatchTemplate LoadBatchTemplate(const std::string& configPath, const std::vector<TitleColumn>& titleColumns) {
  const IniDocument document = IniDocument::Load(configPath);
  // A layer's column by its whole name: the first entry of the name counts.
  std::unordered_map<std::string_view, int> columns;
  for (const TitleColumn& entry : titleColumns) columns.try_emplace(entry.sectionName, entry.column);
  BatchTemplate t;
  t.front = LoadPagePicture(document, kConfigSection);
  t.hasBackPage = !document.Value(kBackPageSection, kPicturePathKey).empty();
  if (t.hasBackPage) t.back = LoadPagePicture(document, kBackPageSection);
  for (const std::string& name : document.Sections()) {
    BatchTemplate::Section s;
    s.name = name;
    // The first rule that fits, in this order.
    if (name == kConfigSection) {
      s.step = BatchTemplate::Step::kFrontPage;
    } else if (Contains(name, kPictureSectionPrefix)) {
      s.step = BatchTemplate::Step::kPicture;
      s.pictureNumber = GetTextAfterMarker(name, kPictureSectionPrefix);
      s.layer = ReadPictureLayer(document, name);
    } else if (Contains(name, kShapeSectionPrefix)) {
      s.step = BatchTemplate::Step::kShape;
      s.layer = ReadShapeLayer(document, name);
    } else if (name == kBackPageSection && t.hasBackPage) {
      s.step = BatchTemplate::Step::kBackPage;
    } else {
      const bool qr = Contains(name, kQrSectionPrefix);
      s.step = qr ? BatchTemplate::Step::kQr : BatchTemplate::Step::kText;
      if (qr) {
        s.layer = ReadQrLayer(document, name);
      } else {
        s.layer = ReadTextLayer(document, name);
      }
      if (const auto it = columns.find(name); it != columns.end()) s.column = it->second - 1;
    }
    t.sections.push_back(std::move(s));
  }
  return t;
}

std::vector<TitleColumn> TitleColumnsOf(const std::vector<std::string>& titles) {
  std::vector<TitleColumn> columns;
  for (const std::string& title : titles)
    columns.push_back({title, static_cast<int32_t>(columns.size() + 1)});
  return columns;
}

void BatchRunControl::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
}

void BatchRunControl::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
}

void BatchRunControl::Resume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = false;
  }
  changed_.notify_all();
}

bool BatchRunControl::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

bool BatchRunControl::StopBeforeNextCopy() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The stop flag can also be set without this object (when the program
  // ends), so a pause looks at it now and then as well.
  while (paused_ && !stop_) changed_.wait_for(lock, std::chrono::milliseconds(50));
  return stop_;
}

std::string FinishedStatusText(int64_t filesFailed) {
  std::string text = "任务已完成！";
  if (filesFailed > 0) text += "其中" + ToText(filesFailed) + "个文件保存失败！";
  return text;
}

std::string FailedFileStatusText(const std::string& fileName) { return "保存失败：" + fileName; }

BatchOutcome GenerateBatchImages(const BatchJob& job, BatchReporter& reporter, BatchRunControl& control) {
  try {
    // Reading the template and making the boards of its pages.
    BatchRun run(job, reporter, control);
    return run.Run();
  } catch (const std::bad_alloc&) {
    BatchOutcome outcome;
    outcome.stopped = true;
    outcome.outOfMemory = true;
    outcome.usedNames = job.usedNames;
    reporter.ShowStatus(kOutOfMemoryStatusText);
    return outcome;
  }
}

}  // namespace tuvexa
