#include "designer/qr_layers.h"

#include <optional>
#include <string>

#include "app/designer_names.h"
#include "app/windows.h"
#include "designer/layer_panes.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "qr/qr_picture.h"
#include "template/layer_drawing.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"

namespace tuvexa {

namespace {

namespace d = designer;

// Every QR code of the program is made at the highest error-correction level.
constexpr std::string_view kQrLevel = "H";

Control C(Control window, const char* name) { return FindControl(window, name); }

int QrSize(Control window) { return TypedSide(C(window, d::kQrSizeEdit)); }

// True when the encoder makes a code of the content.
bool Encodable(const std::string& content) { return !IsBlank(content) && !CheckQrContent(content, kQrLevel); }

// The preview: the content in the pane's two colours at the QR size.
void ShowQrPreview(Control window, const std::string& content) {
  const BusyCursor busy;  // a large code takes a while
  const int size = QrSize(window);
  QrResult<std::vector<uint8_t>> bmp =
      创建二维码(content, kQrLevel, size, size, PickerColour(C(window, d::kQrBackgroundPicker)),
                 PickerColour(C(window, d::kQrForegroundPicker)));
  if (bmp.ok()) WriteControlProperty(C(window, d::kQrPreview), prop::kPictureBoxPicture, std::move(bmp).value());
}

void InsertQr(Control window) {
  const Control contentEdit = C(window, d::kQrContentEdit);
  const Control box = C(window, d::kQrInputBox);
  const std::string content = Text(contentEdit);
  if (IsBlank(content)) {
    ShowMessageBox(kQrContentMissing, kMessageOk, kErrorMessageTitle);
    return;
  }
  if (CheckQrContent(content, kQrLevel)) {
    ShowErrorBox(kQrContentTooLong);
    return;
  }
  const bool transparent = ReadControlProperty(C(window, d::kQrTransparentCheck), prop::kCheckTicked).AsInt() != 0;
  const std::string path = WorkingTemplatePath();
  const LayerKeys keys = {
      {std::string(kQrContentKey), content},
      {std::string(kQrColourKey), ToText(PickerColour(C(window, d::kQrForegroundPicker)))},
      {std::string(kQrBackgroundKey), ToText(PickerColour(C(window, d::kQrBackgroundPicker)))},
      {std::string(kQrTransparentKey), transparent ? "1" : "0"},
      {std::string(kQrSizeKey), Text(C(window, d::kQrSizeEdit))},
      {std::string(kQrXKey), ToText(Left(box))},
      {std::string(kQrYKey), ToText(Top(box))},
  };
  const LayerEdit edit = InsertNumberedLayer(path, LayerKind::kQr, keys, InsertPlaceFor(window));
  if (!edit.ok) {
    ShowErrorBox(edit.error);
    return;
  }

  // The layer is in the file: listed and counted before anything can fail
  // for want of memory, so the list, the counter and the file agree.
  ListInsertedLayer(window, kQrLayerPane, edit);
  SetEnabled(C(window, d::kQrDeleteButton), true);

  // Drawn as every later drawing of the page draws it: from its section.
  DrawQrLayer(BoardCanvas(C(window, d::kPageCanvas)), ReadQrLayer(IniDocument::Load(path), edit.section));
  ShowQrPreview(window, content);
  SetText(contentEdit, "");
  FocusControl(box);
}

}  // namespace

void InsertQrLayer(const EventArgs& e) { HandlePaneKey(e, kQrLayerPane, InsertQr); }

void RefreshQrPreview(Control window) {
  const std::string content = Text(C(window, d::kQrContentEdit));
  if (Encodable(content)) ShowQrPreview(window, content);
  FocusControl(C(window, d::kQrInputBox));
}

void RefreshQrPreview(const EventArgs& e) { RefreshQrPreview(e.window); }

void ResizeQrBox(const EventArgs& e) {
  const int size = QrSize(e.window);
  for (const char* name : {d::kQrPreview, d::kQrInputBox}) {
    const Control c = C(e.window, name);
    SetWidth(c, size);
    SetHeight(c, size);
  }
}

void DeleteQrLayer(const EventArgs& e) { DeleteListedLayer(e.window, kQrLayerPane); }

void RegisterQrLayerHandlers() {
  const char* w = kDesignerWindow;
  for (const char* control : {d::kQrContentEdit, d::kQrXEdit, d::kQrYEdit, d::kQrSizeEdit, d::kQrInputBox}) {
    RegisterHandler(w, control, Event::KeyPressed, InsertQrLayer);
  }
  for (const char* picker : {d::kQrForegroundPicker, d::kQrBackgroundPicker}) {
    RegisterHandler(w, picker, Event::ColourChanged, static_cast<void (*)(const EventArgs&)>(RefreshQrPreview));
  }
  RegisterHandler(w, d::kQrSizeEdit, Event::TextChanged, ResizeQrBox);
  RegisterHandler(w, d::kQrDeleteButton, Event::Clicked, DeleteQrLayer);
}

}  // namespace tuvexa
