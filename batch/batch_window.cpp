/*
 * Binds the batch window's controls to their handlers and starts, pauses and stops a batch run.
 * StartBatchCommand checks the table, the template, the output folder and the layout, gathers a
 * BatchJob, and starts RunBatchThread on Globals().BatchThread with a new BatchRunControl kept in
 * Session().run. The worker reaches the window only through WindowReporter, whose calls run on the
 * window thread. The start sets BatchRunActive to true and the worker sets it to false when it
 * returns; stop, pause and the closing handler act on the run only while it is true. Closing asks
 * the run to stop, then handles events until the flag drops and joins the thread.
 */
#include "batch/batch_window.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "app/click_sound.h"
#include "app/event_handlers.h"
#include "app/globals.h"
#include "app/windows.h"
#include "batch/batch_import.h"
#include "batch/batch_session.h"
#include "batch/layout_settings.h"
#include "batch/layout_window.h"
#include "batch/save_image.h"
#include "platform/canvas/canvas.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

// The output format by the current item of "组合框2": jpg, png, bmp, gif.
constexpr std::array<int32_t, 4> kFormatByItem = {kImageFormatJpeg, kImageFormatPng, kImageFormatBmp,
                                                  kImageFormatGif};

// Timer period in milliseconds at which the dragged settings panel follows the mouse; a period of
// 0 stops the following.
constexpr int kPanelFollowPeriod = 100;

Control C(Control window, const char* name) { return FindControl(window, name); }

// Pause and resume share one place: only pause is visible when pause is true, and only resume when
// it is false.
void ShowPauseButton(Control window, bool pause) {
  SetVisible(C(window, "图形按钮5"), pause);
  SetVisible(C(window, "图形按钮9"), !pause);
}

// The run's questions and reports, served on the window thread.
class WindowReporter : public BatchReporter {
 public:
  explicit WindowReporter(Control window) : window_(window) {}

  // Runs on the window thread and hands the values back to the worker; copies is whatever ToNumber
  // makes of the edit box's text, so a change between rows takes effect at the next row.
  RowSettings ReadRowSettings() override {
    return InvokeOnWindowThread([w = window_] {
      RowSettings s;
      s.copies = ToNumber(Text(C(w, "编辑框2")));
      s.pictureKeyTitle = Text(C(w, "组合框1"));
      return s;
    });
  }
  // Capturing text by reference relies on the call waiting until the window has set the label, as
  // every reporter call does.
  void ShowStatus(const std::string& text) override {
    InvokeOnWindowThread([w = window_, &text] { SetText(C(w, "透明标签6"), text); });
  }
  void ShowProgress(int64_t finishedCopies) override {
    InvokeOnWindowThread([w = window_, finishedCopies] {
      WriteControlProperty(C(w, "进度条1"), prop::kProgressPosition, finishedCopies);
    });
  }

 private:
  Control window_;
};

// The job is taken by value, so the worker owns its copy. The used names go back to the globals on
// the window thread, unless the globals are gone, before *active is cleared, so a waiter that sees
// false already finds UsedNameList updated.
void RunBatchThread(BatchJob job, std::shared_ptr<BatchRunControl> control, Control window,
                    std::atomic<bool>* active) {
  WindowReporter reporter(window);
  BatchOutcome outcome = GenerateBatchImages(job, reporter, *control);
  InvokeOnWindowThread([&outcome] {
    if (GlobalsExist()) Globals().UsedNameList = std::move(outcome.usedNames);
  });
  *active = false;
}

// Handles window events instead of blocking, so the worker's calls onto the window thread are
// still served; once the flag drops, the returned thread is joined.
void WaitForRunToEnd() {
  ProgramGlobals& g = Globals();
  if (g.BatchRunActive) ProcessEventsUntil([&g] { return !g.BatchRunActive; });
  if (g.BatchThread.joinable()) g.BatchThread.join();
}

}  // namespace

void InitBatchWindow(const EventArgs& e) {
  // Item 0 selects kImageFormatJpeg in kFormatByItem.
  WriteControlProperty(C(e.window, "组合框2"), prop::kComboCurrent, 0);
  const Control panel = C(e.window, "图片框1");
  BalloonAddTip(C(e.window, "气球提示框1"), panel, "右键按住移动位置", 0, 0, 0, Width(panel), Height(panel));
  // The import list of a new window is empty.
  Session().table.reset();
}

void BatchWindowClosing(const EventArgs&) {
  BatchSession& session = Session();
  // While closing is set, StartBatchCommand refuses to start a new run during the wait.
  session.closing = true;
  if (Globals().BatchRunActive && session.run) session.run->RequestStop();
  WaitForRunToEnd();
  session.closing = false;
}

void CloseBatchWindow(const EventArgs& e) { CloseFormWindow(e.window); }

void DragBatchWindow(const EventArgs& e) { SendControlMessage(e.window, kWmNcLButtonDown, kHtCaption, 0); }

void ShowSettingsPanel(const EventArgs& e) { SetVisible(C(e.window, "图片框1"), true); }

void HideSettingsPanel(const EventArgs& e) { SetVisible(C(e.window, "图片框1"), false); }

void StartSettingsPanelDrag(const EventArgs& e) {
  SetTimerPeriod(C(e.window, "时钟1"), kPanelFollowPeriod);
  WriteControlProperty(C(e.window, "图片框1"), prop::kMousePointer, kPointerSizeAll);
}

void EndSettingsPanelDrag(const EventArgs& e) {
  WriteControlProperty(C(e.window, "图片框1"), prop::kMousePointer, kPointerArrow);
  SetTimerPeriod(C(e.window, "时钟1"), 0);
}

void FollowSettingsPanel(const EventArgs& e) {
  const Control panel = C(e.window, "图片框1");
  // Centres the panel on the mouse relative to the window's corner, then moves it down by 70. For
  // example, mouse x 500, window left 100 and panel width 200 give a left of 500 - 100 - 100 =
  // 300.
  const double left = static_cast<double>(GetMouseX()) - Left(e.window) - Width(panel) / 2.0;
  const double top = static_cast<double>(GetMouseY()) - Top(e.window) - Height(panel) / 2.0 + 70;
  SetLeft(panel, TruncToInt32(left));
  SetTop(panel, TruncToInt32(top));
}

void SwapBatchToggleButtons(const EventArgs& e) {
  // The clicked button decides. A click on pause shows resume, and it pauses the run only while
  // one is active. A click on resume shows pause and resumes the last control whether or not its
  // run is active. With no run started yet, only the buttons swap.
  const bool pause = e.control == C(e.window, "图形按钮5");
  ShowPauseButton(e.window, !pause);
  const std::shared_ptr<BatchRunControl>& run = Session().run;
  if (!run) return;
  if (!pause) {
    run->Resume();
  } else if (Globals().BatchRunActive) {
    run->Pause();
  }
}

void ChooseSaveFolder(const EventArgs& e) {
  SetText(C(e.window, "编辑框1"), BrowseForFolder("选择要保存的目录"));
}

void OpenLayoutFromBatchWindow(const EventArgs&) {
  PlayClickSound();
  ShowLayoutWindow();
}

void StartBatchCommand(const EventArgs& e) {
  PlayClickSound();
  ProgramGlobals& g = Globals();
  BatchSession& session = Session();
  // Returns silently while a run, an import or a window close is under way.
  if (g.BatchRunActive || session.importing || session.closing) return;
  if (g.TableImportedFlag == 0) {
    ShowMessageBox("请导入表格！", kMessageOk, kBatchErrorTitle);
    return;
  }
  if (g.TemplateLoadedFlag == 0) {
    ShowMessageBox("请导入模板！", kMessageOk, kBatchErrorTitle);
    return;
  }
  // The folder is taken once, here: it must be there and take new files.
  const Control window = e.window;
  const std::string folder = Text(C(window, "编辑框1"));
  if (folder.empty()) {
    ShowMessageBox("请设置保存目录！", kMessageOk, kBatchErrorTitle);
    return;
  }
  if (!DirectoryExists(folder)) {
    ShowMessageBox("保存目录「" + folder + "」不存在，请重新设置保存目录！", kMessageOk, kBatchErrorTitle);
    return;
  }
  if (!DirectoryWritable(folder)) {
    ShowMessageBox("保存目录「" + folder + "」无法写入，请重新设置保存目录！", kMessageOk, kBatchErrorTitle);
    return;
  }

  // The layout is taken once, here; a layout saved during the run waits for the next one.
  std::optional<LayoutSettings> layout;
  // Only a template whose back page has a picture path is laid out. A layout in force with a side
  // below 1 refuses the start instead of running on that sheet.
  if (!ReadIniValue(BatchTemplateConfigPath(), kBackPageSection, kPicturePathKey).empty()) {
    layout = ReadLayoutInForce(GetRunDirectory());
    if (layout && !LayoutSizeUsable(*layout)) {
      ShowMessageBox(kLayoutSizeLostMessage, kMessageOk, kBatchErrorTitle);
      return;
    }
  }

  BatchJob job;
  job.layout = std::move(layout);
  // Without an imported table the job gets an empty one with no rows, so job.table is never null.
  job.table = session.table ? session.table : std::make_shared<const ImportedTable>();
  job.titleColumns = g.TitleColumnList;
  job.templateConfig = BatchTemplateConfigPath();
  job.libraryFolder = session.libraryFolder;
  job.outputFolder = folder;
  const int64_t item = ReadControlProperty(C(window, "组合框2"), prop::kComboCurrent).AsInt();
  // Any item outside 0..3 gives formatCode 0.
  job.formatCode = item >= 0 && item < static_cast<int64_t>(kFormatByItem.size())
                       ? kFormatByItem[static_cast<size_t>(item)]
                       : 0;
  // The last column titled like "组合框3" names the files; column 0 when none is.
  const std::string naming = Text(C(window, "组合框3"));
  // Each match overwrites the last. For example, titles a, b, a with "a" chosen give nameColumn 2.
  for (size_t i = 0; i < job.table->titles.size(); ++i) {
    if (job.table->titles[i] == naming) job.nameColumn = static_cast<int>(i);
  }
  job.usedNames = g.UsedNameList;

  const Control progress = C(window, "进度条1");
  const double copies = ToNumber(Text(C(window, "编辑框2")));
  // Rows times copies, truncated. For example, 10 rows and 2.5 copies give a maximum of 25, and a
  // negative product gives 0. The worker rereads the copies at each row, so this maximum reflects
  // only the count at start.
  const double total = static_cast<double>(job.table->RowCount()) * copies;
  WriteControlProperty(progress, prop::kProgressMaximum, std::max(0, TruncToInt32(total)));
  WriteControlProperty(progress, prop::kProgressPosition, 0);

  InitGraphics();                                      // text drawing on the worker's boards
  if (g.BatchThread.joinable()) g.BatchThread.join();  // the last run has returned
  // Cleared before the new control binds to it, since the last stop or the program may have left
  // it set.
  g.BatchStopRequested = false;
  session.run = std::make_shared<BatchRunControl>(g.BatchStopRequested);
  // Set before the thread starts, so handlers running from now on already see a run; the worker
  // clears it through the pointer it is given.
  g.BatchRunActive = true;
  g.BatchThread = std::thread(RunBatchThread, std::move(job), session.run, window, &g.BatchRunActive);

  // The stop, pause and resume buttons are enabled for the new run.
  for (const char* name : {"图形按钮6", "图形按钮5", "图形按钮9"}) SetEnabled(C(window, name), true);
  ShowPauseButton(window, true);  // a new run is not paused
}

void StopBatchCommand(const EventArgs& e) {
  // The buttons are disabled even when no run is active, and pause is shown again, so the next
  // start finds them as it leaves them.
  if (Globals().BatchRunActive && Session().run) Session().run->RequestStop();
  for (const char* name : {"图形按钮6", "图形按钮5", "图形按钮9"}) SetEnabled(C(e.window, name), false);
  ShowPauseButton(e.window, true);
}

void RegisterBatchWindowHandlers() {
  const char* w = kBatchWindow;
  RegisterHandler(w, "", Event::Created, InitBatchWindow);
  RegisterHandler(w, "", Event::Closing, BatchWindowClosing);
  RegisterHandler(w, "图形按钮15", Event::Clicked, CloseBatchWindow);
  RegisterHandler(w, "透明标签1", Event::LeftMousePressed, DragBatchWindow);
  RegisterHandler(w, "图形按钮3", Event::Clicked, ImportTableCommand);
  RegisterHandler(w, "图形按钮8", Event::Clicked, ShowSettingsPanel);
  RegisterHandler(w, "图形按钮7", Event::Clicked, HideSettingsPanel);
  // The panel and its title both start and end the right-button drag.
  for (const char* handle : {"图片框1", "透明标签7"}) {
    RegisterHandler(w, handle, Event::RightMousePressed, StartSettingsPanelDrag);
    RegisterHandler(w, handle, Event::RightMouseReleased, EndSettingsPanelDrag);
  }
  RegisterHandler(w, "时钟1", Event::TimerTick, FollowSettingsPanel);
  RegisterHandler(w, "图形按钮5", Event::Clicked, SwapBatchToggleButtons);
  RegisterHandler(w, "图形按钮9", Event::Clicked, SwapBatchToggleButtons);
  RegisterHandler(w, "图形按钮1", Event::Clicked, ChooseSaveFolder);
  // Choosing the picture-naming column needs nothing at once.
  RegisterHandler(w, "组合框1", Event::ListItemSelected, IgnoreEvent);
  RegisterHandler(w, "图形按钮10", Event::Clicked, OpenLayoutFromBatchWindow);
  RegisterHandler(w, "图形按钮4", Event::Clicked, StartBatchCommand);
  RegisterHandler(w, "图形按钮6", Event::Clicked, StopBatchCommand);
}

}  // namespace tuvexa
