#include "batch/batch_import.h"

#include <filesystem>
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

void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

bool LoadTemplateForBatch(Control window, const std::string& tablePath) {
  BatchSession& session = Session();
  const std::string folder = MakeTemporaryFolder("batch-template-");
  if (folder.empty()) {
    ShowMessageBox("无法建立模板的临时文件夹！", kMessageOk, kBatchErrorTitle);
    return false;
  }
  const auto unpacked =
      UnpackTemplatePackage(PackagePathForSheet(tablePath), folder, PackagePictures::kPagesOnly);
  if (!unpacked) {
    RemoveFolder(folder);
    ShowMessageBox(unpacked.error(), kMessageOk, kBatchErrorTitle);
    return false;
  }
  // A new template starts without page layout, until a layout is saved for
  // it; a load that cannot switch the old template's layout off is refused.
  if (!SwitchLayoutOff(GetRunDirectory())) {
    RemoveFolder(folder);
    ShowMessageBox("无法写入文件「" + JoinPath(GetRunDirectory(), kLayoutFileName) + "」。", kMessageOk,
                   kBatchErrorTitle);
    return false;
  }
  // The layout window shows the old template's pages: it closes, saving nothing.
  CloseOpenLayoutWindow();
  if (!session.templateFolder.empty()) RemoveFolder(session.templateFolder);
  session.templateFolder = folder;
  session.libraryFolder = PictureLibraryForSheet(tablePath);

  const Control layoutButton = FindControl(window, "图形按钮10");
  SetEnabled(layoutButton, false);
  const std::string config = unpacked.value().config;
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
  XlsOpenResult opened = XlsWorkbook::Open(tablePath);
  if (!opened) {
    ShowMessageBox("无法读取表格「" + tablePath + "」：" + opened.error.message, kMessageOk,
                   kBatchErrorTitle);
    return;
  }
  if (!LoadTemplateForBatch(window, tablePath)) return;

  const Control status = FindControl(window, "透明标签6");
  SetText(status, "正在提取数据,请稍候...");
  SetText(status, "数据导入（" + tablePath + "）");

  // One column per variable layer, in file order.
  std::vector<std::string> titles = HeaderSheetTitles(BatchTemplateConfigPath());
  Globals().TitleColumnList = TitleColumnsOf(titles);
  const Control list = FindControl(window, "超级列表框_导入预览");
  ListViewClear(list);
  for (const std::string& title : titles) ListViewInsertColumn(list, title, kPreviewColumnWidth);

  auto table = std::make_shared<ImportedTable>(ReadImportTable(*opened.workbook, std::move(titles)));
  session.table = table;
  // The rows appear one by one while the window stays responsive; meanwhile
  // neither another import nor a run may start.
  session.importing = true;
  for (const std::vector<std::string>& row : table->rows) {
    ProcessPendingEvents();
    if (!IsOpen(window)) break;
    const int item = ListViewInsertItem(list);
    for (size_t k = 0; k < row.size(); ++k) ListViewSetItemText(list, item, static_cast<int>(k), row[k]);
  }
  session.importing = false;
  SetText(status, "数据提取完成");
  Globals().TableImportedFlag = 1;
}

}  // namespace tuvexa
