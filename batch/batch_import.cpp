#include "batch/batch_import.h"

#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "app/globals.h"
#include "batch/batch_session.h"
#include "batch/layout_settings.h"
#include "batch/layout_window.h"
#include "batch/batch_window.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/package.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

constexpr int kPreviewColumnWidth = 80;
// The most of a cell the import list shows, counted as GBK bytes (an ASCII
// character 1, a Chinese one 2).
constexpr size_t kListTextWidth = 64;

void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// A template unpacked into a new folder of the temporary folder, not yet the
// batch's: until it is taken, nothing the window shows has changed.
struct UnpackedForBatch {
  std::string folder;
  std::string config;  // its "config.ini"
};

// Unpacks the template of tablePath; nullopt after an "错误" box.
std::optional<UnpackedForBatch> UnpackForBatch(const std::string& tablePath) {
  const std::string folder = MakeTemporaryFolder("batch-template-");
  if (folder.empty()) {
    ShowMessageBox("无法建立模板的临时文件夹！", kMessageOk, kBatchErrorTitle);
    return std::nullopt;
  }
  const auto unpacked =
      UnpackTemplatePackage(PackagePathForSheet(tablePath), folder, PackagePictures::kPagesOnly);
  if (!unpacked) {
    RemoveFolder(folder);
    ShowMessageBox(unpacked.error(), kMessageOk, kBatchErrorTitle);
    return std::nullopt;
  }
  return UnpackedForBatch{folder, unpacked.value().config};
}

// Makes an unpacked template the batch's and loads it into the window; false
// (the folder removed, after an "错误" box) when page layout cannot be
// switched off, and nothing has changed then.
bool TakeTemplate(Control window, const std::string& tablePath, const UnpackedForBatch& unpacked) {
  BatchSession& session = Session();
  // A new template starts without page layout, until a layout is saved for
  // it; a load that cannot switch the old template's layout off is refused.
  if (!SwitchLayoutOff(GetRunDirectory())) {
    RemoveFolder(unpacked.folder);
    ShowMessageBox("无法写入文件「" + JoinPath(GetRunDirectory(), kLayoutFileName) + "」。", kMessageOk,
                   kBatchErrorTitle);
    return false;
  }
  // The layout window shows the old template's pages: it closes, saving nothing.
  CloseOpenLayoutWindow();
  if (!session.templateFolder.empty()) RemoveFolder(session.templateFolder);
  session.templateFolder = unpacked.folder;
  session.libraryFolder = PictureLibraryForSheet(tablePath);

  const Control layoutButton = FindControl(window, "图形按钮10");
  SetEnabled(layoutButton, false);
  const std::string& config = unpacked.config;
  if (!ReadIniValue(config, kBackPageSection, kPicturePathKey).empty()) SetEnabled(layoutButton, true);

  const Control pictureNaming = FindControl(window, "组合框1");
  const Control fileNaming = FindControl(window, "组合框3");
  SetEnabled(pictureNaming, false);
  ComboClear(fileNaming);
  ComboClear(pictureNaming);
  // A picture layer, or the picture-layer counter of "配置".
  const bool pictures = FindText(ReadGbkTextFile(config).value_or(""), kPictureSectionPrefix) != -1;
  for (const std::string& name : HeaderSheetTitles(config)) {
    ComboAddItem(fileNaming, name);
    if (pictures) {
      ComboAddItem(pictureNaming, name);
      SetEnabled(pictureNaming, true);
    }
  }
  WriteControlProperty(pictureNaming, prop::kComboCurrent, 0);
  WriteControlProperty(fileNaming, prop::kComboCurrent, 0);
  Globals().TemplateLoadedFlag = 1;
  return true;
}

// What the import list shows of a cell: its first characters, and "…" when
// there are more. A column is 80 pixels wide; the batch takes every cell's
// whole text from the table, never from the list.
std::string ListText(const std::string& cell) {
  const std::string_view shown = CutToGbkWidth(cell, kListTextWidth);
  return shown.size() == cell.size() ? cell : std::string(shown) + "…";
}

constexpr const char* kImportOutOfMemory = "内存不足，无法导入表格「";

}  // namespace

bool LoadTemplateForBatch(Control window, const std::string& tablePath) {
  const std::optional<UnpackedForBatch> unpacked = UnpackForBatch(tablePath);
  return unpacked && TakeTemplate(window, tablePath, *unpacked);
}

void ImportTableCommand(const EventArgs& e) {
  BatchSession& session = Session();
  if (session.importing) return;
  if (Globals().BatchRunActive) {
    ShowMessageBox("任务正在执行，请先停止任务再导入表格！", kMessageOk, kBatchErrorTitle);
    return;
  }
  const Control window = e.window;
  const Control dialog = FindControl(window, "通用对话框_公用");
  WriteControlProperty(dialog, prop::kDialogFilter, "*.xls|*.xls");
  if (!ShowCommonDialog(dialog)) return;
  const std::string tablePath = ReadControlProperty(dialog, prop::kDialogFileName).AsText();
  if (!FileExists(PackagePathForSheet(tablePath))) {
    ShowMessageBox("未找到同名模板！请将模板命名为与表格同名，并放入同一目录下！", kMessageOk,
                   kBatchErrorTitle);
    return;
  }
  // Everything that grows with the files is read before anything changes:
  // a table or template that cannot be read, or that needs more memory than
  // there is, leaves the earlier import as it was.
  std::shared_ptr<const ImportedTable> table;
  std::optional<UnpackedForBatch> unpacked;
  {
    XlsOpenResult opened = XlsWorkbook::Open(tablePath);
    if (!opened) {
      ShowMessageBox("无法读取表格「" + tablePath + "」：" + opened.error.message, kMessageOk,
                     kBatchErrorTitle);
      return;
    }
    unpacked = UnpackForBatch(tablePath);
    if (!unpacked) return;
    try {
      // One column per variable layer, in file order.
      table = std::make_shared<const ImportedTable>(
          ReadImportTable(*opened.workbook, HeaderSheetTitles(unpacked->config)));
    } catch (const std::bad_alloc&) {
      RemoveFolder(unpacked->folder);
      ShowMessageBox(kImportOutOfMemory + std::string(tablePath) + "」：表格太大。", kMessageOk, kBatchErrorTitle);
      return;
    }
  }  // the workbook goes: the table holds what the batch needs of it
  if (!TakeTemplate(window, tablePath, *unpacked)) return;

  const Control status = FindControl(window, "透明标签6");
  SetText(status, "正在提取数据,请稍候...");
  SetText(status, "数据导入（" + tablePath + "）");

  Globals().TitleColumnList = TitleColumnsOf(table->titles);
  const Control list = FindControl(window, "超级列表框_导入预览");
  ListViewClear(list);
  for (const std::string& title : table->titles) ListViewInsertColumn(list, title, kPreviewColumnWidth);
  session.table = table;
  // The rows appear one by one while the window stays responsive; meanwhile
  // neither another import nor a run may start.
  session.importing = true;
  try {
    const int columns = static_cast<int>(table->titles.size());
    for (size_t r = 0; r < table->RowCount(); ++r) {
      ProcessPendingEvents();
      if (!IsOpen(window)) break;
      const int item = ListViewInsertItem(list);
      for (int k = 0; k < columns; ++k) ListViewSetItemText(list, item, k, ListText(table->Cell(r, k)));
    }
  } catch (const std::bad_alloc&) {
    // By now the template is the new one and the earlier rows are gone: the
    // list and the batch are left without rows.
    ListViewDeleteAllItems(list);
    session.importing = false;
    session.table = std::make_shared<const ImportedTable>();
    SetText(status, "");
    ShowMessageBox(kImportOutOfMemory + std::string(tablePath) + "」：表格太大。", kMessageOk, kBatchErrorTitle);
    return;
  }
  session.importing = false;
  SetText(status, "数据提取完成");
  Globals().TableImportedFlag = 1;
}

}  // namespace tuvexa
