#include "designer/text_layers.h"

#include <string>
#include <vector>

#include "app/follow_box.h"
#include "app/globals.h"
#include "app/windows.h"
#include "designer/layer_panes.h"
#include "platform/canvas/canvas.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/layer_drawing.h"
#include "template/layer_editing.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

namespace d = designer;

constexpr const char* kEmptyTitleMessage = "请输入文本标题名称！";
constexpr const char* kTakenTitleMessage = "已插入此文本标题，请更换文本标题名称！";
constexpr const char* kBadCharacterMessage = "文本标题不能含有“[”、“]”或换行，请更换文本标题名称！";
constexpr const char* kKindWordMessage =
    "文本标题含有“二维码”、“插入图片”或“形状”时，会被当作二维码、图片或形状图层，不能显示文字。请更换文本标题"
    "名称！";

// The input box is never narrower than this; below it, it takes the size of
// the two samples (one for the width, one for the height).
constexpr int kMinimumInputWidth = 150;
constexpr const char* kWidthSample = "sfsfsdfsdfsdf";
constexpr const char* kHeightSample = "sfsdfsdfsdfff";

constexpr Colour kWhite = RgbColour(255, 255, 255);
constexpr Colour kBlack = RgbColour(0, 0, 0);

// The controls of the text pane and its two boxes.
class TextPane {
 public:
  explicit TextPane(Control window) : window_(window) {}

  Control window() const { return window_; }
  Control C(const char* name) const { return FindControl(window_, name); }
  Control Input() const { return C(d::kTextInputBox); }
  Control Preview() const { return C(d::kTextPreview); }
  Control Dialog() const { return C(d::kTextFontDialog); }
  Control Measure() const { return C(d::kFontMeasureBoard); }
  Control List() const { return C(d::kTextLayerList); }

  // The font dialog's name, size and bold flag.
  CanvasFont DialogFont() const {
    const Control dialog = Dialog();
    CanvasFont font;
    font.name = ReadControlProperty(dialog, prop::kDialogFontName).AsText();
    font.size = static_cast<double>(ReadControlProperty(dialog, prop::kDialogFontSize).AsInt());
    font.bold = ReadControlProperty(dialog, prop::kDialogBold).AsInt() != 0;
    return font;
  }

  Colour PickerColour() const {
    return static_cast<Colour>(ReadControlProperty(C(d::kTextColourPicker), prop::kPickerColour).AsInt());
  }

  void FocusInput() const { FocusControl(Input()); }

  // "字体测试" takes the font's name, size and bold flag.
  void SetMeasureFont(const CanvasFont& font) const { TakeFont(Measure(), prop::kBoardFont, font); }

  struct Size {
    int width = 0;
    int height = 0;
  };
  Size Measured(const std::string& text) const {
    const Canvas& board = BoardCanvas(Measure());
    return {board.TextWidth(text), board.TextHeight(text)};
  }
  Size Sample() const {
    const Canvas& board = BoardCanvas(Measure());
    return {board.TextWidth(kWidthSample), board.TextHeight(kHeightSample)};
  }
  // The input box's size for a text measured so: never below the samples'.
  Size InputSize(Size fitted) const { return fitted.width < kMinimumInputWidth ? Sample() : fitted; }

  static void Resize(Control c, Size size) {
    SetWidth(c, size.width);
    SetHeight(c, size.height);
  }

  // A box's font takes the name, size and bold flag; its escapement stays.
  static void TakeFont(Control c, int index, const CanvasFont& from) {
    CanvasFont font = ReadControlProperty(c, index).AsFont();
    font.name = from.name;
    font.size = from.size;
    font.bold = from.bold;
    WriteControlProperty(c, index, font);
  }

 private:
  Control window_;
};

void ShowRefusal(const char* message) { ShowMessageBox(message, kMessageOk, kErrorMessageTitle); }

// The message for a title the check refuses; nullptr for a usable one.
const char* RefusalMessage(TitleRefusal refusal) {
  switch (refusal) {
    case TitleRefusal::kNone:
      return nullptr;
    case TitleRefusal::kBlank:
      return kEmptyTitleMessage;
    case TitleRefusal::kBadCharacter:
      return kBadCharacterMessage;
    case TitleRefusal::kTaken:
      return kTakenTitleMessage;
    case TitleRefusal::kKindWord:
      return kKindWordMessage;
  }
  return kTakenTitleMessage;
}

// The keys of the new layer, in the order they are written: the place and
// text of the preview, the font of the dialog, the colour of the picker and
// the pane's texts exactly as typed.
LayerKeys NewLayerKeys(const TextPane& pane) {
  const Control preview = pane.Preview();
  const CanvasFont dialogFont = pane.DialogFont();
  const bool bold = ReadControlProperty(preview, prop::kLabelFont).AsFont().bold;
  const bool centred = ReadControlProperty(pane.C(d::kTextCentreCheck), prop::kCheckTicked).AsInt() != 0;
  return {
      {std::string(kTextCentredKey), centred ? "1" : "0"},
      {std::string(kTextBoldKey), bold ? "1" : "0"},
      {std::string(kTextXKey), ToText(Left(preview))},
      {std::string(kTextYKey), ToText(Top(preview))},
      {std::string(kTextContentKey), Text(preview)},
      {std::string(kTextFontKey), dialogFont.name},
      {std::string(kTextFontSizeKey), ToText(static_cast<int64_t>(dialogFont.size))},
      {std::string(kTextColourKey), ToText(static_cast<int64_t>(pane.PickerColour()))},
      {std::string(kTextAngleKey), Text(pane.C(d::kTextRotationEdit))},
      {std::string(kTextWrapWidthKey), Text(pane.C(d::kTextWrapWidthEdit))},
      {std::string(kTextWrapShrinkKey), Text(pane.C(d::kTextWrapSizeEdit))},
  };
}

// Enter: a text layer at the preview's place, under the title typed.
void InsertLayer(const TextPane& pane) {
  const Control titleEdit = pane.C(d::kTextTitleEdit);
  const std::string title = Text(titleEdit);
  const std::string path = WorkingTemplatePath();
  ProgramGlobals& g = Globals();

  const IniDocument before = IniDocument::Load(path);
  if (const char* refusal = RefusalMessage(CheckTextLayerTitle(title, before.Sections(), g.SectionList))) {
    ShowRefusal(refusal);
    pane.FocusInput();
    return;
  }
  const InsertPlace place = InsertPlaceFor(pane.window());
  const LayerEdit edit = InsertTextLayer(path, title, NewLayerKeys(pane), place);
  if (!edit.ok) {
    ShowErrorBox(edit.error);
    pane.FocusInput();
    return;
  }

  // The layer as the file now holds it (a read drops the blanks around a
  // value and the quotes enclosing it), so the page, the list and a later
  // redraw or batch agree.
  const TextLayer layer = ReadTextLayer(IniDocument::Load(path), edit.section);
  const Control list = pane.List();
  ComboAddItem(list, edit.section + "：" + layer.content);
  WriteControlProperty(list, prop::kComboCurrent, ComboItemCount(list) - 1);
  g.TextLayerSections.push_back(edit.section);
  g.SectionList.push_back(edit.section);
  SetEnabled(pane.C(d::kTextDeleteButton), true);

  // Drawn after it is listed: a drawing that runs out of memory leaves the
  // file and the list in agreement.
  DrawTextLayer(BoardCanvas(pane.C(d::kPageCanvas)), layer);
  SetText(titleEdit, "");
  pane.FocusInput();
}

// F2 while the input box is shown: the preview takes its place, with its
// font, text, size and colour.
void ShowPreviewForInput(const TextPane& pane) {
  const Control input = pane.Input(), preview = pane.Preview();
  SetVisible(input, false);
  SetVisible(preview, true);
  TextPane::TakeFont(preview, prop::kLabelFont, ReadControlProperty(input, prop::kEditFont).AsFont());
  SetText(preview, Text(input));
  TextPane::Resize(preview, {Width(input), Height(input)});
  WriteControlProperty(preview, prop::kLabelTextColour, ReadControlProperty(input, prop::kEditTextColour));
}

}  // namespace

void InsertTextLayer(Control window, int key) {
  const TextPane pane(window);
  // The keys of a text pane put away do nothing, though its hidden input box
  // may still hold the focus.
  if (!Visible(pane.C(d::kTextPane))) return;
  const Control input = pane.Input(), preview = pane.Preview();
  switch (key) {
    case kKeyF1:
      ToggleFollowTimer(pane.C(d::kTextFollowTimer));
      break;
    case kKeyF2:
      if (Visible(input)) {
        ShowPreviewForInput(pane);
      } else {
        SetVisible(input, true);
        SetVisible(preview, false);
      }
      break;
    case kKeyF3:
      if (Visible(input) || Visible(preview)) {
        SetVisible(input, false);
        SetVisible(preview, false);
      } else {
        SetVisible(preview, true);
      }
      break;
    case kKeyEnter:
      // While the input box is shown the text is still being edited.
      if (Visible(input) || TemplateCommandRunning()) return;
      InsertLayer(pane);
      return;
    default:
      return;
  }
  pane.FocusInput();
}

void InsertTextLayer(const EventArgs& e) { InsertTextLayer(e.window, e.key); }

void DeleteTextLayer(const EventArgs& e) {
  if (TemplateCommandRunning()) return;
  const TextPane pane(e.window);
  const Control list = pane.List();
  std::vector<std::string>& sections = Globals().TextLayerSections;
  const int64_t item = ReadControlProperty(list, prop::kComboCurrent).AsInt();
  if (item >= 0 && item < ComboItemCount(list) && static_cast<size_t>(item) < sections.size()) {
    const LayerEdit edit = DeleteLayer(WorkingTemplatePath(), sections[static_cast<size_t>(item)]);
    if (!edit.ok) {
      ShowErrorBox(edit.error);
      return;
    }
    ComboDeleteItem(list, static_cast<int>(item));
    sections.erase(sections.begin() + item);
  }
  // The redraw lists the file's layers again and frees the title at once.
  RedrawShownPage(pane.window());
}

void FitTextInputToContent(const EventArgs& e) {
  const TextPane pane(e.window);
  const Control input = pane.Input(), preview = pane.Preview();
  pane.SetMeasureFont(pane.DialogFont());
  const std::string text = Text(input);
  const TextPane::Size fitted = pane.Measured(text);
  TextPane::Resize(input, pane.InputSize(fitted));
  TextPane::Resize(preview, fitted);
  SetText(preview, text);
}

void ApplyTextColour(Control window) {
  const TextPane pane(window);
  const Colour colour = pane.PickerColour();
  WriteControlProperty(pane.Dialog(), prop::kDialogColour, static_cast<int64_t>(colour));
  const Control input = pane.Input();
  WriteControlProperty(input, prop::kEditTextColour, static_cast<int64_t>(colour));
  WriteControlProperty(pane.Preview(), prop::kLabelTextColour, static_cast<int64_t>(colour));
  // White text on white could not be read.
  WriteControlProperty(input, prop::kEditBackColour,
                       static_cast<int64_t>(colour == kWhite ? kBlack : kWhite));
  pane.FocusInput();
}

void ApplyTextColour(const EventArgs& e) { ApplyTextColour(e.window); }

void ChooseTextFont(const EventArgs& e) {
  if (TemplateCommandRunning()) return;
  const TextPane pane(e.window);
  const Control dialog = pane.Dialog();
  if (!ShowCommonDialog(dialog)) return;
  const CanvasFont font = pane.DialogFont();
  const int64_t colour = ReadControlProperty(dialog, prop::kDialogColour).AsInt();

  // Setting the picker from here raises no ColourChanged, so its colour is
  // applied to both boxes (and the input box's background) at once.
  WriteControlProperty(pane.C(d::kTextColourPicker), prop::kPickerColour, colour);
  ApplyTextColour(pane.window());

  // The font is kept with the design; page drawing restores it.
  const std::string path = WorkingTemplatePath();
  if (!WriteIniValue(path, kConfigSection, kFontNameKey, font.name) ||
      !WriteIniValue(path, kConfigSection, kFontSizeKey, ToText(static_cast<int64_t>(font.size)))) {
    ShowErrorBox("无法写入文件「" + path + "」，所选字体没有保存到模板中。");
  }

  const Control input = pane.Input(), preview = pane.Preview();
  TextPane::TakeFont(input, prop::kEditFont, font);
  TextPane::TakeFont(preview, prop::kLabelFont, font);
  pane.SetMeasureFont(font);

  const TextPane::Size size = pane.InputSize(pane.Measured(Text(input)));
  TextPane::Resize(input, size);
  TextPane::Resize(preview, size);
}

void RegisterTextLayerHandlers() {
  const char* w = kDesignerWindow;
  for (const char* edit : {d::kTextWrapWidthEdit, d::kTextWrapSizeEdit, d::kTextRotationEdit, d::kTextXEdit,
                           d::kTextYEdit, d::kTextTitleEdit, d::kTextInputBox}) {
    RegisterHandler(w, edit, Event::KeyPressed, static_cast<void (*)(const EventArgs&)>(InsertTextLayer));
  }
  RegisterHandler(w, d::kTextDeleteButton, Event::Clicked, DeleteTextLayer);
  RegisterHandler(w, d::kTextInputBox, Event::TextChanged, FitTextInputToContent);
  RegisterHandler(w, d::kTextFontButton, Event::Clicked, ChooseTextFont);
  RegisterHandler(w, d::kTextColourPicker, Event::ColourChanged,
                  static_cast<void (*)(const EventArgs&)>(ApplyTextColour));
}

}  // namespace tuvexa
