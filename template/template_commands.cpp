#include "template/template_commands.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/designer_names.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/windows.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sheet/xls_writer.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "template/layer_editing.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/page_viewport.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

namespace d = designer;

constexpr const char* kSaveQuestion = "是否保存当前设计？";
constexpr const char* kExportDone = "导出成功!";
// What a failed save says of the files it was to write.
constexpr const char* kNothingReplaced = "\n模板没有导出，原有的表格、模板和效果图都没有改动。";
constexpr const char* kSomeReplaced = "\n模板没有导出，但有的文件已被替换，原有的文件未能全部复原。";
constexpr const char* kAllFormatsFilter = "所有格式(*.*)";
// The waits that let the window settle before a page is drawn, and between
// the two previews.
constexpr int kPictureSettleMs = 500;
constexpr int kPreviewPauseMs = 300;

// The blank canvas of "新建图层".
constexpr int kBlankLeft = 128;
constexpr int kBlankTop = 128;
constexpr int kBlankWidth = 968;
constexpr int kBlankHeight = 688;
constexpr Colour kWhite = RgbColour(255, 255, 255);

bool commandRunning = false;

// Runs a command unless one is running already, with the busy cursor
// shown while it works. A command that runs out of
// memory (a page or picture too large for what the machine has left) stops
// where it was and says so; what it had written stays as it is.
template <typename F>
void RunCommand(F&& command) {
  if (commandRunning) return;
  const Control window = FindWindow(kDesignerWindow);
  if (!window) return;
  struct Running {
    Running() { commandRunning = true; }
    ~Running() { commandRunning = false; }
  } running;
  // The pointer says the program works until the command ends, however it ends.
  const BusyCursor busy;
  try {
    command(window);
  } catch (const std::bad_alloc&) {
    ShowErrorBox(kOutOfMemoryMessage);
  }
}

std::string WriteFailed(const std::string& path) { return "无法写入文件「" + path + "」。"; }

// The controls of the designer window a command works on.
class Designer {
 public:
  explicit Designer(Control window) : window_(window) {}

  Control Window() const { return window_; }

  Control C(const char* name) const { return FindControl(window_, name); }
  Control Board() const { return C(d::kPageCanvas); }
  void Enable(const char* name, bool on) const { SetEnabled(C(name), on); }
  bool IsEnabled(const char* name) const { return Enabled(C(name)); }

  // Told from the picture the canvas shows, without a copy of its file's bytes.
  bool BoardHasPicture() const { return !BoardCanvas(Board()).BackgroundPicture().empty(); }

  // The canvas shows the picture file at its pixel size (0 x 0 and no picture
  // when it cannot be read).
  void SetCanvasToPicture(const std::string& path) const {
    const Control board = Board();
    SetVisible(board, true);
    ShowPagePicture(board, path);
    LayOutPageViewport(window_);
  }

  void DisableDeleteButtons() const {
    for (const char* button :
         {d::kTextDeleteButton, d::kPictureDeleteButton, d::kQrDeleteButton, d::kShapeDeleteButton}) {
      Enable(button, false);
    }
  }

  void EnableSizeEdits(bool on) const {
    Enable(d::kCanvasWidthEdit, on);
    Enable(d::kCanvasHeightEdit, on);
  }

  // Shows a file dialog; the chosen path, or nothing when it was cancelled.
  std::optional<std::string> ChooseFile(const char* dialogName, const char* filter = nullptr) const {
    const Control dialog = C(dialogName);
    if (filter) WriteControlProperty(dialog, prop::kDialogFilter, filter);
    if (!ShowCommonDialog(dialog)) return std::nullopt;
    std::string path = ReadControlProperty(dialog, prop::kDialogFileName).AsText();
    if (path.empty()) return std::nullopt;
    return path;
  }

 private:
  Control window_;
};

bool AskToSave() { return ShowMessageBox(kSaveQuestion, kMessageYesNo) == kAnswerYes; }

// What a refused page picture leaves undone, for its box.
constexpr const char* kNoNewDesign = "新设计没有开始。";

// A picture chosen for a page is checked from its header before anything
// changes: a file that cannot be a page (no picture, a damaged or too large
// one, a folder, a device) gets an "错误" box naming it and what is wrong,
// then what was left undone; false then.
bool PagePictureUsable(const std::string& path, std::string_view undone) {
  const std::optional<std::string> fault = PictureFileFault(path);
  if (!fault) return true;
  ShowErrorBox("文件「" + path + "」" + *fault + "，" + std::string(undone));
  return false;
}

// What a page command changes before its picture is decoded: the working
// template, the menu items and size boxes, and the page on show. A picture
// whose header is sound may still fail to decode (its data damaged): then
// all of it is put back as it was and an "错误" box says so.
class PageUndo {
 public:
  explicit PageUndo(const Designer& designer)
      : designer_(designer),
        existed_(FileExists(WorkingTemplatePath())),
        config_(ReadConfig()),
        // "设计前页" enabled and "设计后页" disabled: the back page is on show.
        backShown_(designer.IsEnabled(d::kDesignFrontPageItem) && !designer.IsEnabled(d::kDesignBackPageItem)) {
    for (const char* name : kItems) enabled_.push_back(designer.IsEnabled(name));
  }

  // True when the canvas shows the picture at path; else, after putting
  // everything back and a box naming the file, false.
  bool Shown(const std::string& path, std::string_view undone) const {
    if (!BoardCanvas(designer_.Board()).BackgroundPicture().empty()) return true;
    const std::string file = WorkingTemplatePath();
    // A working template that could not be read (one past its bound) was
    // never written by the command, and is left as it is.
    bool restored = true;
    if (config_) {
      restored = WriteFileBytes(file, *config_);
    } else if (!existed_) {
      restored = RemoveFile(file);
    }
    if (!restored) ShowErrorBox(WriteFailed(file));
    if (backShown_) {
      DrawBackPageDesign();
    } else {
      DrawFrontPageDesign();
    }
    for (size_t i = 0; i < enabled_.size(); ++i) designer_.Enable(kItems[i], enabled_[i]);
    ShowErrorBox("文件「" + path + "」已损坏，无法读取，" + std::string(undone));
    return false;
  }

 private:
  static constexpr const char* kItems[] = {d::kDesignFrontPageItem, d::kDesignBackPageItem,
                                           d::kInsertBackPageItem,  d::kDeleteBackPageItem,
                                           d::kReplaceFrontPageItem, d::kCanvasWidthEdit,
                                           d::kCanvasHeightEdit};
  const Designer& designer_;
  static std::optional<Bytes> ReadConfig() {
    bool tooLarge = false;
    return TryReadFileBytesUpTo(WorkingTemplatePath(), kMaxIniFileBytes, &tooLarge);
  }

  bool existed_;                 // there was a working template
  std::optional<Bytes> config_;  // its bytes; none when there was none or it could not be read
  bool backShown_;
  std::vector<bool> enabled_;
};

// A new design on the picture at path, once it is found fit for a page: the
// old working template goes first when removeOld, then "配置" "图片路径" := path
// starts the new one. False, after an "错误" box, when the picture is refused
// (the design stays as it was) or "config.ini" cannot be removed or written.
bool StartPictureDesign(const Designer& designer, const std::string& path, bool removeOld) {
  if (!PagePictureUsable(path, kNoNewDesign)) return false;
  const PageUndo undo(designer);
  const std::string file = WorkingTemplatePath();
  if (removeOld && !RemoveFile(file)) {
    ShowErrorBox("无法删除工作模板「" + file + "」，新设计没有开始。");
    return false;
  }
  if (!WriteIniValue(file, kConfigSection, kPicturePathKey, path)) {
    ShowErrorBox(WriteFailed(file));
    return false;
  }
  designer.SetCanvasToPicture(path);
  if (!undo.Shown(path, kNoNewDesign)) return false;
  designer.Enable(d::kInsertBackPageItem, true);
  designer.Enable(d::kDesignBackPageItem, false);
  PauseProcessingEvents(kPictureSettleMs);
  DrawFrontPageDesign();
  designer.Enable(d::kReplaceFrontPageItem, true);
  designer.EnableSizeEdits(false);
  return true;
}

// ---- Saving ------------------------------------------------------------------------------

// What a save says when a file of it could not be written.
std::string NotWritten(const FileSet& files) {
  const std::string& reason = files.FailureReason();
  return "无法写入「" + files.Failed() + "」" + (reason.empty() ? "" : "：" + reason) + "。";
}

// A file of the save that would replace a picture the design uses (a
// preview of an earlier save chosen as its page, say): the message, or
// nothing.
std::optional<std::string> ReplacesAPictureOfTheDesign(const IniDocument& design,
                                                       const std::vector<std::string>& targets) {
  for (const std::string& section : design.Sections()) {
    const std::string& picture = design.Value(section, kPicturePathKey);
    if (picture.empty()) continue;
    for (const std::string& target : targets) {
      if (SameFile(target, picture))
        return "「" + target + "」是这个设计用到的图片，导出会覆盖它，请换一个文件名。";
    }
  }
  return std::nullopt;
}

// The canvas's image as BMP bytes, to stand at path with the save's other
// files; the message when it cannot.
std::optional<std::string> AddPreview(const Designer& designer, FileSet& files, const std::string& path) {
  const std::vector<uint8_t> bytes = BoardCanvas(designer.Board()).GetPictureBytes();
  if (bytes.empty()) return "无法生成效果图「" + path + "」。";
  if (!files.Add(path, bytes)) return NotWritten(files);
  return std::nullopt;
}

// Writes the files of a save for the name chosen in the save dialog: the
// header sheet (HeaderSheetPathFor), the package and the previews beside it,
// and the picture library. The message naming what failed, or nothing.
// Everything is checked and written beside its place before any file is
// replaced: the package is built (and every picture it carries checked)
// first, and the files are put in place together, previews first and the
// package last, only once all of them are written. A save that fails
// replaces none of them; *someReplaced is true when it could not help it
// (a file system that cannot swap two files in one step).
std::optional<std::string> WriteTemplateFiles(const Designer& designer, const std::string& chosen,
                                              bool* someReplaced) {
  *someReplaced = false;
  if (DirectoryExists(chosen)) return "「" + chosen + "」是一个文件夹，请输入文件名。";
  const std::string file = WorkingTemplatePath();
  const std::string sheet = HeaderSheetPathFor(chosen);

  // The front part of a blank-canvas template: the cleared canvas.
  std::vector<uint8_t> blankFront;
  if (ReadIniValue(file, kConfigSection, kPicturePathKey).empty()) {
    DrawFrontPageDesign();
    Canvas& board = BoardCanvas(designer.Board());
    board.Clear();
    blankFront = board.GetPictureBytes();
    DrawFrontPageDesign();
  }
  PackageResult<std::vector<uint8_t>> package =
      BuildTemplatePackage(file, blankFront, LoadTemplatePassPhrase());
  if (!package) return package.error();
  std::string sheetError;
  const std::vector<uint8_t> sheetBytes = BuildHeaderSheet(HeaderSheetTitles(file), &sheetError);
  if (sheetBytes.empty()) return "无法写入表格「" + sheet + "」：" + sheetError + "。";

  const IniDocument design = IniDocument::Load(file);
  const bool backPage = !design.Value(kBackPageSection, kPicturePathKey).empty();
  const std::vector<std::string> previews = PreviewPathsForSheet(sheet, backPage);
  const std::string packagePath = PackagePathForSheet(sheet);
  std::vector<std::string> targets = previews;
  targets.push_back(sheet);
  targets.push_back(packagePath);
  if (auto error = ReplacesAPictureOfTheDesign(design, targets)) return error;

  FileSet files;
  if (backPage) DrawFrontPageDesign();
  if (auto error = AddPreview(designer, files, previews[0])) return error;
  if (backPage) {
    DrawBackPageDesign();
    PauseProcessingEvents(kPreviewPauseMs);
    if (auto error = AddPreview(designer, files, previews[1])) return error;
  }
  if (!files.Add(sheet, sheetBytes) || !files.Add(packagePath, package.value())) {
    return NotWritten(files);
  }
  if (TemplateHasPictureLayers(design) && !files.AddFolder(PictureLibraryForSheet(sheet))) {
    return "无法创建图片库文件夹「" + files.Failed() + "」。";
  }
  if (!files.Commit()) {
    *someReplaced = files.Partial();
    return NotWritten(files);
  }
  return std::nullopt;
}

// True when the template was saved (a cancelled dialog or a failed write
// saves nothing).
bool SaveTemplate(const Designer& designer) {
  ProgramGlobals& g = Globals();
  const Control dialog = designer.C(d::kSpreadsheetDialog);
  WriteControlProperty(dialog, prop::kDialogKind, kSaveFileDialog);
  const std::optional<std::string> sheet = designer.ChooseFile(d::kSpreadsheetDialog);
  if (!sheet) {
    g.SaveThenNewFlag = 0;
    return false;
  }
  bool someReplaced = false;
  if (auto error = WriteTemplateFiles(designer, *sheet, &someReplaced)) {
    g.SaveThenNewFlag = 0;
    ShowErrorBox(*error + (someReplaced ? kSomeReplaced : kNothingReplaced));
    return false;
  }
  if (g.SaveThenNewFlag == 1) {
    // The design is saved: a new one starts from a picture the user chooses.
    // A picture refused for the page keeps the saved design on show.
    if (const auto picture = designer.ChooseFile(d::kFrontPictureDialog)) {
      StartPictureDesign(designer, *picture, /*removeOld=*/true);
    } else if (const std::string file = WorkingTemplatePath(); !RemoveFile(file)) {
      g.SaveThenNewFlag = 0;
      ShowErrorBox("模板已导出，但无法删除工作模板「" + file + "」，新设计没有开始。");
      return true;
    }
  }
  g.SaveThenNewFlag = 0;
  ShowMessageBox(kExportDone, kMessageIconInformation);
  return true;
}

// ---- Opening -----------------------------------------------------------------------------

void OpenTemplate(const Designer& designer) {
  // The design in progress is offered a save first, as a new design does;
  // a save that is cancelled or fails opens nothing.
  if (FileExists(WorkingTemplatePath()) && AskToSave() && !SaveTemplate(designer)) return;
  const std::optional<std::string> path = designer.ChooseFile(d::kOpenTemplateDialog);
  if (!path) return;
  // The page is drawn while the layer pictures are written; an open that
  // then fails draws the design that stays.
  bool drawn = false;
  PackageResult<UnpackedTemplate> unpacked = UnpackTemplatePackage(
      *path, GetRunDirectory(), PackagePictures::kAll, LoadTemplatePassPhrase(),
      [&drawn](const IniDocument& config, KnownPictures& pictures) {
        drawn = true;
        LoadLayerCounters(config);
        DrawFrontPageDesign(config, &pictures);
      });
  if (!unpacked) {
    ShowErrorBox(unpacked.error());
    if (drawn) {
      LoadLayerCounters();
      DrawFrontPageDesign();
    }
    return;
  }
  FocusControl(designer.C(d::kHotkeyLabel));
  WriteControlProperty(designer.C(d::kTextLayerList), prop::kComboCurrent, 0);
  designer.Enable(d::kInsertBackPageItem, true);
  designer.Enable(d::kReplaceFrontPageItem, true);
  // An opened template is a picture design (a blank canvas comes back as its
  // picture), and "删除后页" is usable whenever it has a back page.
  designer.EnableSizeEdits(false);
  designer.Enable(d::kDeleteBackPageItem, !unpacked.value().back.empty());
}

// ---- Pages -------------------------------------------------------------------------------

void ResetToBlankCanvas(const Designer& designer) {
  const Control board = designer.Board();
  WriteControlProperty(board, prop::kBoardPicture, Bytes{});
  WriteControlProperty(board, prop::kBoardBackColour, static_cast<int64_t>(kWhite));
  BoardCanvas(board).Clear();
  SetWidth(board, kBlankWidth);
  SetHeight(board, kBlankHeight);
  // The page pane's size boxes hold the blank page's size.
  SetText(designer.C(d::kCanvasWidthEdit), ToText(kBlankWidth));
  SetText(designer.C(d::kCanvasHeightEdit), ToText(kBlankHeight));
  // The viewport goes back to the form's for the blank page, which then
  // stands at its own place.
  LayOutPageViewport(designer.Window());
  SetLeft(board, kBlankLeft);
  SetTop(board, kBlankTop);
  designer.Enable(d::kInsertBackPageItem, true);
  designer.Enable(d::kDesignBackPageItem, false);
  designer.Enable(d::kReplaceFrontPageItem, true);
  designer.EnableSizeEdits(true);
}

void NewLayer(const Designer& designer) {
  const std::string file = WorkingTemplatePath();
  bool reset = true;
  if (FileExists(file)) {
    if (AskToSave()) {
      Globals().SaveThenNewFlag = 1;
      SaveTemplate(designer);
      reset = false;
    } else if (designer.BoardHasPicture() && !RemoveFile(file)) {
      ShowErrorBox("无法删除工作模板「" + file + "」，新设计没有开始。");
      reset = false;
    }
  }
  if (reset) {
    ResetToBlankCanvas(designer);
    if (!StartWorkingTemplate()) ShowErrorBox(WriteFailed(file));
  }
  designer.DisableDeleteButtons();
  LoadLayerCounters();
}

void NewPicture(const Designer& designer) {
  const bool existed = FileExists(WorkingTemplatePath());
  if (existed && AskToSave()) {
    Globals().SaveThenNewFlag = 1;
    SaveTemplate(designer);
  } else if (const auto picture = designer.ChooseFile(d::kFrontPictureDialog, kAllFormatsFilter)) {
    StartPictureDesign(designer, *picture, /*removeOld=*/existed && designer.BoardHasPicture());
  }
  designer.DisableDeleteButtons();
  LoadLayerCounters();
}

void ReplaceFrontPage(const Designer& designer) {
  const std::optional<std::string> picture = designer.ChooseFile(d::kFrontPictureDialog);
  constexpr const char* kNotReplaced = "前页没有更换。";
  if (!picture || !PagePictureUsable(*picture, kNotReplaced)) return;
  const PageUndo undo(designer);
  const std::string file = WorkingTemplatePath();
  if (!WriteIniValue(file, kConfigSection, kPicturePathKey, *picture)) {
    ShowErrorBox(WriteFailed(file));
    return;
  }
  designer.SetCanvasToPicture(*picture);
  if (!undo.Shown(*picture, kNotReplaced)) return;
  designer.Enable(d::kInsertBackPageItem, true);
  designer.Enable(d::kReplaceFrontPageItem, true);
  designer.EnableSizeEdits(false);  // a picture design takes the picture's size
  PauseProcessingEvents(kPictureSettleMs);
  DrawFrontPageDesign();
}

void InsertBackPage(const Designer& designer) {
  const std::optional<std::string> picture = designer.ChooseFile(d::kBackPictureDialog);
  constexpr const char* kNotChanged = "后页没有改动。";
  if (!picture || !PagePictureUsable(*picture, kNotChanged)) return;
  const PageUndo undo(designer);
  const std::string file = WorkingTemplatePath();
  if (!StartWorkingTemplate() || !WriteIniValue(file, kBackPageSection, kPicturePathKey, *picture)) {
    ShowErrorBox(WriteFailed(file));
    return;
  }
  const Control board = designer.Board();
  BoardCanvas(board).Clear();
  ShowPagePicture(board, ReadIniValue(file, kBackPageSection, kPicturePathKey));
  if (!undo.Shown(*picture, kNotChanged)) return;
  if (designer.IsEnabled(d::kDesignFrontPageItem)) {
    DrawBackPageDesign();
  } else {
    LayOutPageViewport(designer.Window());
  }
  designer.Enable(d::kDesignFrontPageItem, true);
  designer.Enable(d::kDeleteBackPageItem, true);
}

// Cuts the back page's sections off the working template at path: every line
// from its last "[后页图片]" header to the end. A "[配置]" section among them
// (a design whose settings were first written while its back page was on
// show) is kept and goes to the top. False when the file cannot be read or
// written; a missing file or one without a back page is left as it is.
bool RemoveBackPageSections(const std::string& path) {
  if (!FileExists(path)) return true;
  std::optional<IniText> text = IniText::Load(path);
  if (!text) return false;
  const size_t tail = BackPageHeaderLine(*text);
  if (tail == IniText::npos) return true;
  std::string kept;
  const size_t config = text->FindSection(kConfigSection);
  if (config != IniText::npos && config > tail) {
    const std::string from = text->TextFrom(config);
    kept = from.substr(0, from.size() - text->TextFrom(text->SectionEnd(config)).size());
    if (!kept.ends_with('\n')) kept += "\r\n";
  }
  text->EraseLines(tail, text->LineCount() - tail);
  return WriteFileBytes(path, ToGbk(kept) + text->Bytes());
}

void DeleteBackPage(const Designer& designer) {
  const std::string file = WorkingTemplatePath();
  if (!RemoveBackPageSections(file)) {
    ShowErrorBox(WriteFailed(file));
    return;
  }
  designer.Enable(d::kDeleteBackPageItem, false);
  DrawFrontPageDesign();
}

}  // namespace

void NewLayerCommand() {
  RunCommand([](Control w) { NewLayer(Designer(w)); });
}

void NewPictureCommand() {
  RunCommand([](Control w) { NewPicture(Designer(w)); });
}

void ReplaceFrontPageCommand() {
  RunCommand([](Control w) { ReplaceFrontPage(Designer(w)); });
}

void InsertBackPageCommand() {
  RunCommand([](Control w) { InsertBackPage(Designer(w)); });
}

void DeleteBackPageCommand() {
  RunCommand([](Control w) { DeleteBackPage(Designer(w)); });
}

void DesignFrontPageCommand() {
  RunCommand([](Control) { DrawFrontPageDesign(); });
}

void DesignBackPageCommand() {
  RunCommand([](Control) { DrawBackPageDesign(); });
}

void SaveTemplateCommand() {
  RunCommand([](Control w) { SaveTemplate(Designer(w)); });
}

void OpenTemplateCommand() {
  RunCommand([](Control w) { OpenTemplate(Designer(w)); });
}

bool TemplateCommandRunning() { return commandRunning; }

void LoadLayerCounters() { LoadLayerCounters(IniDocument::Load(WorkingTemplatePath())); }

void LoadLayerCounters(const IniDocument& document) {
  auto count = [&](std::string_view key) {
    return TruncToInt32(ToNumber(document.Value(kConfigSection, key)));
  };
  ProgramGlobals& g = Globals();
  g.PictureLayerCount = count(kPictureLayerCountKey);
  g.QrLayerCount = count(kQrLayerCountKey);
  g.ShapeLayerCount = count(kShapeLayerCountKey);
}

bool StartWorkingTemplate() {
  const std::string file = WorkingTemplatePath();
  if (FileExists(file)) return true;
  return NewWorkingTemplateText().Save(file);
}

}  // namespace tuvexa
