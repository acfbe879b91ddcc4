#include "designer/picture_layers.h"

#include "app/designer_names.h"
#include "app/follow_box.h"
#include "app/windows.h"
#include "designer/layer_panes.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/layer_drawing.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"

namespace tuvexa {

namespace {

namespace d = designer;

Control C(Control window, const char* name) { return FindControl(window, name); }

std::string ChosenPicture(Control window) {
  return ReadControlProperty(C(window, d::kLayerPictureDialog), prop::kDialogFileName).AsText();
}

void ForgetChosenPicture(Control window) {
  WriteControlProperty(C(window, d::kLayerPictureDialog), prop::kDialogFileName, std::string());
}

// True when "config.ini" gives the path back as it is: a value loses the
// blanks at its ends and one pair of enclosing quotes when it is read, and
// cannot hold a line break.
bool IniHoldsAsIs(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos || GbkWidth(value) > kIniValueLimit) return false;
  return ParseIniLine("k=" + value).value == value;
}

// Shows the dialog of the chosen picture with the follow timer stopped.
// True when a file was chosen that may be a picture: one whose header tells
// it cannot be (no picture, a damaged or too large one, a folder, a device)
// gets an "错误" box naming it and what is wrong, and the former choice
// stays, as after a cancel. The timer runs again after a cancel or a refusal.
bool AskForPicture(Control window) {
  const Control timer = C(window, d::kPictureFollowTimer);
  const Control dialog = C(window, d::kLayerPictureDialog);
  const std::string former = ChosenPicture(window);
  SetTimerPeriod(timer, 0);
  if (ShowCommonDialog(dialog)) {
    const std::string file = ChosenPicture(window);
    const std::optional<std::string> fault = PictureFileFault(file);
    if (!fault) return true;
    WriteControlProperty(dialog, prop::kDialogFileName, former);
    ShowErrorBox("文件「" + file + "」" + *fault + "，没有选用这个文件。");
  }
  SetTimerPeriod(timer, kFollowPeriodMs);
  return false;
}

void InsertChosenPicture(Control window) {
  const Control timer = C(window, d::kPictureFollowTimer);
  const Control box = C(window, d::kPictureInputBox);
  bool askedNow = false;
  if (ChosenPicture(window).empty()) {
    if (!AskForPicture(window)) return;
    askedNow = true;
  }
  const std::string file = ChosenPicture(window);
  auto refuse = [&](const std::string& message) {
    ShowErrorBox(message);
    if (askedNow) SetTimerPeriod(timer, kFollowPeriodMs);
  };

  // A picture that would not show, or a path that would name another file
  // when the template is read again, is dropped: the next Enter asks anew.
  if (!IniHoldsAsIs(file)) {
    ForgetChosenPicture(window);
    return refuse("图片路径「" + file + "」的首尾有空格或引号，或含有换行，模板无法记下这个路径，请换一个文件。");
  }
  // A file chosen before is checked again, as it was then: it may have
  // changed since.
  if (!askedNow) {
    if (const std::optional<std::string> fault = PictureFileFault(file)) {
      ForgetChosenPicture(window);
      return refuse("文件「" + file + "」" + *fault + "，图片没有插入。");
    }
  }
  bool tooLarge = false;
  const Bytes bytes = ReadPictureFile(file, &tooLarge);
  if (tooLarge) {
    ForgetChosenPicture(window);
    return refuse("图片「" + file + "」" + PictureFileTooLargeText() + "，图片没有插入。");
  }
  const Picture picture = LoadPicture(bytes);
  if (picture.empty()) {
    ForgetChosenPicture(window);
    return refuse("无法读取图片「" + file + "」，图片没有插入。");
  }
  if (askedNow) WriteControlProperty(C(window, d::kPicturePreview), prop::kPictureBoxPicture, bytes);

  const std::string path = WorkingTemplatePath();
  const LayerKeys keys = {
      {std::string(kPicturePathKey), file},
      {std::string(kPictureWidthKey), Text(C(window, d::kPictureWidthEdit))},
      {std::string(kPictureHeightKey), Text(C(window, d::kPictureHeightEdit))},
      {std::string(kPictureXKey), ToText(Left(box))},
      {std::string(kPictureYKey), ToText(Top(box))},
  };
  const LayerEdit edit = InsertNumberedLayer(path, LayerKind::kPicture, keys, InsertPlaceFor(window));
  if (!edit.ok) return refuse(edit.error);

  // Listed and counted before the drawing, which may run out of memory.
  ListInsertedLayer(window, kPictureLayerPane, edit);
  SetEnabled(C(window, d::kPictureDeleteButton), true);

  // Drawn as every later drawing of the page draws it: from its section.
  const PictureLayer layer = ReadPictureLayer(IniDocument::Load(path), edit.section);
  DrawPictureLayer(BoardCanvas(C(window, d::kPageCanvas)), layer, picture);
  FocusControl(box);
  SetTimerPeriod(timer, kFollowPeriodMs);
}

}  // namespace

void InsertPictureLayer(const EventArgs& e) { HandlePaneKey(e, kPictureLayerPane, InsertChosenPicture); }

void ChooseLayerPicture(const EventArgs& e) {
  if (TemplateCommandRunning()) return;
  const Control window = e.window;
  if (AskForPicture(window)) {
    const std::string file = ChosenPicture(window);
    const PictureSize size = GetImageFileSize(file);
    // Setting the texts sizes the box and the preview (their TextChanged).
    SetText(C(window, d::kPictureWidthEdit), ToText(size.width));
    SetText(C(window, d::kPictureHeightEdit), ToText(size.height));
    WriteControlProperty(C(window, d::kPicturePreview), prop::kPictureBoxPicture, ReadPictureFile(file));
    SetTimerPeriod(C(window, d::kPictureFollowTimer), kFollowPeriodMs);
  }
}

void ResizePictureBoxWidth(const EventArgs& e) {
  const int width = TypedSide(C(e.window, d::kPictureWidthEdit));
  SetWidth(C(e.window, d::kPicturePreview), width);
  SetWidth(C(e.window, d::kPictureInputBox), width);
}

void ResizePictureBoxHeight(const EventArgs& e) {
  const int height = TypedSide(C(e.window, d::kPictureHeightEdit));
  SetHeight(C(e.window, d::kPictureInputBox), height);
  SetHeight(C(e.window, d::kPicturePreview), height);
}

void DeletePictureLayer(const EventArgs& e) { DeleteListedLayer(e.window, kPictureLayerPane); }

void RegisterPictureLayerHandlers() {
  const char* w = kDesignerWindow;
  for (const char* control :
       {d::kPictureYEdit, d::kPictureXEdit, d::kPictureWidthEdit, d::kPictureHeightEdit, d::kPictureInputBox}) {
    RegisterHandler(w, control, Event::KeyPressed, InsertPictureLayer);
  }
  RegisterHandler(w, d::kChoosePictureButton, Event::Clicked, ChooseLayerPicture);
  RegisterHandler(w, d::kPictureWidthEdit, Event::TextChanged, ResizePictureBoxWidth);
  RegisterHandler(w, d::kPictureHeightEdit, Event::TextChanged, ResizePictureBoxHeight);
  RegisterHandler(w, d::kPictureDeleteButton, Event::Clicked, DeletePictureLayer);
}

}  // namespace tuvexa
