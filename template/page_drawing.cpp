#include "template/page_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "app/designer_names.h"
#include "app/globals.h"
#include "app/windows.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/layer_drawing.h"
#include "template/page_viewport.h"
#include "template/picture_decoding.h"
#include "template/working_template.h"

namespace tuvexa {

namespace {

namespace d = designer;

constexpr Colour kBlankPageColour = RgbColour(255, 255, 255);

bool Contains(std::string_view name, std::string_view word) {
  return name.find(word) != std::string_view::npos;
}

// A real quotient written to a property: truncated toward zero.
int Trunc(double v) { return TruncToInt32(v); }

int BoundedSide(std::string_view text) { return std::clamp(Trunc(ToNumber(text)), 0, kMaxPictureSide); }

// One drawing of a page. The working template is read once, when the drawing
// starts: nothing writes it while a page is drawn.
class PageDrawing {
 public:
  explicit PageDrawing(Control window) : PageDrawing(window, WorkingTemplatePath()) {}
  PageDrawing(Control window, const std::string& file)
      : window_(window),
        board_(C(d::kPageCanvas)),
        exists_(FileExists(file)),
        ownDocument_(IniDocument::Load(file)),
        document_(ownDocument_) {}
  // From the working template as it was just written.
  PageDrawing(Control window, const IniDocument& document, KnownPictures* known)
      : window_(window), board_(C(d::kPageCanvas)), exists_(true), document_(document), known_(known) {}

  void Front() {
    // 1. Canvas.
    SetVisible(board_, true);
    const std::string& picture = document_.Value(kConfigSection, kPicturePathKey);
    if (!picture.empty()) {
      ShowPicture(picture);
    } else {
      ShowBlankPage();
    }
    // 2 to 4.
    LayOutViewport();
    // 5 to 7.
    RestoreTextPaneFont();
    ReadSections();
    FillLayerLists(/*selectLast=*/false);
    // 8.
    BoardCanvas(board_).Clear();
    // 9. The layers up to the first "后页图片".
    ProgramGlobals& g = Globals();
    size_t end = 0;
    while (end < g.SectionList.size() && g.SectionList[end] != kBackPageSection) ++end;
    DecodePicturesOf(g.SectionList.begin(), g.SectionList.begin() + static_cast<ptrdiff_t>(end));
    for (size_t i = 0; i < g.SectionList.size(); ++i) {
      const std::string& section = g.SectionList[i];
      if (section == kConfigSection) continue;
      if (section == kBackPageSection) {
        g.BackPageSectionIndex = static_cast<int32_t>(i + 1);
        break;
      }
      DrawLayer(section, /*enableTextDelete=*/true);
    }
    // 10.
    if (!document_.Value(kBackPageSection, kPicturePathKey).empty()) {
      SetEnabled(C(d::kDesignFrontPageItem), false);
      SetEnabled(C(d::kDesignBackPageItem), true);
      SetEnabled(C(d::kInsertBackPageItem), true);
    }
  }

  void Back() {
    // 1. Text-pane font.
    RestoreTextPaneFont();
    // 2. Canvas.
    SetVisible(board_, true);
    const std::string& picture = document_.Value(kBackPageSection, kPicturePathKey);
    if (!picture.empty()) ShowPicture(picture);
    // 3 to 5.
    LayOutViewport();
    ReadSections();
    FillLayerLists(/*selectLast=*/true);
    // 6.
    BoardCanvas(board_).Clear();
    // 7. The layers after the first "后页图片".
    ProgramGlobals& g = Globals();
    const auto back = std::find(g.SectionList.begin(), g.SectionList.end(), kBackPageSection);
    g.BackPageSectionIndex =
        back == g.SectionList.end() ? 0 : static_cast<int32_t>(back - g.SectionList.begin() + 1);
    if (back != g.SectionList.end()) {
      DecodePicturesOf(back + 1, g.SectionList.end());
      for (auto it = back + 1; it != g.SectionList.end(); ++it) DrawLayer(*it, /*enableTextDelete=*/false);
    }
    // 8.
    SetEnabled(C(d::kDesignFrontPageItem), true);
    SetEnabled(C(d::kDesignBackPageItem), false);
  }

 private:
  Control C(const char* name) const { return FindControl(window_, name); }

  // The page picture as the canvas's background, at the picture's pixel size
  // (0 x 0 and no picture when the file cannot be read).
  void ShowPicture(const std::string& path) { ShowPagePicture(board_, path); }

  void Resize(PictureSize size) {
    SetWidth(board_, size.width);
    SetHeight(board_, size.height);
  }

  // A blank page: white, without a picture, at the size the page pane holds.
  void ShowBlankPage() {
    WriteControlProperty(board_, prop::kBoardPicture, Bytes{});
    WriteControlProperty(board_, prop::kBoardBackColour, static_cast<int64_t>(kBlankPageColour));
    Resize({BlankPageWidth(window_), BlankPageHeight(window_)});
  }

  // The viewport doubles across a page wider than 1150 and down one higher
  // than 700; along a smaller side it is as the form has it, with the page in
  // it, whatever an earlier page made of it. The rulers are drawn afresh.
  void LayOutViewport() { LayOutPageViewport(window_); }

  // The text pane's font: "字体名称" and "字体大小" of "配置", or "微软雅黑", 12
  // when no font name is stored.
  void RestoreTextPaneFont() {
    const std::string& name = document_.Value(kConfigSection, kFontNameKey);
    if (name.empty()) {
      SetTextPaneFont(window_, kDefaultTextPaneFontName, kDefaultTextPaneFontSize);
    } else {
      SetTextPaneFont(window_, name, Trunc(ToNumber(document_.Value(kConfigSection, kFontSizeKey))));
    }
  }

  // SectionList := the sections of the working template; none without one.
  void ReadSections() { Globals().SectionList = exists_ ? document_.Sections() : std::vector<std::string>(); }

  // The four lists hold the layers of both pages in file order.
  void FillLayerLists(bool selectLast) {
    const Control text = C(d::kTextLayerList);
    const Control picture = C(d::kPictureLayerList);
    const Control qr = C(d::kQrLayerList);
    const Control shape = C(d::kShapeLayerList);
    for (Control list : {text, picture, qr, shape}) ComboClear(list);
    // The text layers' section names stay beside their items: an item's text
    // cannot tell its title when the title holds the "：" it is joined with.
    std::vector<std::string>& textSections = Globals().TextLayerSections;
    textSections.clear();
    for (const std::string& entry : Globals().SectionList) {
      if (entry == kConfigSection) continue;
      const bool isPicture = Contains(entry, kPictureSectionPrefix);
      const bool isQr = Contains(entry, kQrSectionPrefix);
      const bool isShape = Contains(entry, kShapeSectionPrefix);
      if (entry != kBackPageSection && !isPicture && !isQr && !isShape) {
        ComboAddItem(text, entry + "：" + document_.Value(entry, kTextContentKey));
        textSections.push_back(entry);
      }
      if (isPicture) ComboAddItem(picture, entry);
      if (isQr) ComboAddItem(qr, entry);
      if (isShape) ComboAddItem(shape, entry);
    }
    for (Control list : {text, picture, qr, shape}) {
      WriteControlProperty(list, prop::kComboCurrent, selectLast ? ComboItemCount(list) - 1 : 0);
    }
  }

  // Every layer section goes through the text rule (a section without text
  // keys shows nothing there); the name then tells which other rules draw it.
  void DrawLayer(const std::string& section, bool enableTextDelete) {
    Canvas& board = BoardCanvas(board_);
    DrawTextLayer(board, ReadTextLayer(document_, section));
    if (enableTextDelete) SetEnabled(C(d::kTextDeleteButton), true);
    if (Contains(section, kPictureSectionPrefix)) {
      const size_t k = nextPicture_++;
      DrawPictureLayer(board, pictureLayers_[k], pictures_->Take(k));
      SetEnabled(C(d::kPictureDeleteButton), true);
    }
    if (Contains(section, kQrSectionPrefix)) {
      DrawQrLayer(board, ReadQrLayer(document_, section));
      SetEnabled(C(d::kQrDeleteButton), true);
    }
    if (Contains(section, kShapeSectionPrefix)) {
      DrawShapeLayer(board, ReadShapeLayer(document_, section));
      SetEnabled(C(d::kShapeDeleteButton), true);
    }
  }

  // The picture layers among the sections to be drawn are decoded ahead of
  // the drawing, many at once, and taken in the drawing's order.
  void DecodePicturesOf(std::vector<std::string>::const_iterator begin,
                        std::vector<std::string>::const_iterator end) {
    pictureLayers_.clear();
    std::vector<std::string> paths;
    for (auto it = begin; it != end; ++it) {
      if (*it == kConfigSection || !Contains(*it, kPictureSectionPrefix)) continue;
      pictureLayers_.push_back(ReadPictureLayer(document_, *it));
      const PictureLayer& layer = pictureLayers_.back();
      paths.push_back(layer.width >= 1 && layer.height >= 1 ? layer.path : std::string());
    }
    pictures_.emplace(std::move(paths), known_);
    nextPicture_ = 0;
  }

  Control window_;
  Control board_;
  bool exists_;  // a working template is there
  IniDocument ownDocument_;  // when read here
  const IniDocument& document_;
  KnownPictures* known_ = nullptr;
  std::vector<PictureLayer> pictureLayers_;  // read once, drawn in order
  std::optional<PictureFilesAhead> pictures_;
  size_t nextPicture_ = 0;
};

}  // namespace

std::string WorkingTemplatePath() { return JoinPath(GetRunDirectory(), kWorkingTemplateFileName); }

void ShowPagePicture(Control board, const std::string& path) {
  const PictureSize size = GetImageFileSize(path);
  const bool shrinks = int64_t{size.width} * size.height < int64_t{Width(board)} * Height(board);
  if (shrinks) {
    SetWidth(board, size.width);
    SetHeight(board, size.height);
  }
  WriteControlProperty(board, prop::kBoardPicture, ReadPictureFile(path));
  if (!shrinks) {
    SetWidth(board, size.width);
    SetHeight(board, size.height);
  }
}

void DrawPageRulers(Control window) {
  DrawPageRuler(window, PageAxis::kAcross);
  DrawPageRuler(window, PageAxis::kDown);
}

namespace {

void SetFontNameAndSize(Control c, int index, const std::string& name, double size) {
  CanvasFont font = ReadControlProperty(c, index).AsFont();
  font.name = name;
  font.size = size;
  WriteControlProperty(c, index, font);
}

}  // namespace

void SetTextPaneFont(Control designerWindow, const std::string& name, int size) {
  const Control dialog = FindControl(designerWindow, d::kTextFontDialog);
  WriteControlProperty(dialog, prop::kDialogFontName, name);
  WriteControlProperty(dialog, prop::kDialogFontSize, size);
  // The input box and the preview take the dialog's font as it reads back.
  const std::string fontName = ReadControlProperty(dialog, prop::kDialogFontName).AsText();
  const double fontSize = static_cast<double>(ReadControlProperty(dialog, prop::kDialogFontSize).AsInt());
  SetFontNameAndSize(FindControl(designerWindow, d::kTextInputBox), prop::kEditFont, fontName, fontSize);
  SetFontNameAndSize(FindControl(designerWindow, d::kTextPreview), prop::kLabelFont, fontName, fontSize);
}

int BlankPageWidth(Control designerWindow) {
  return BoundedSide(Text(FindControl(designerWindow, d::kCanvasWidthEdit)));
}

int BlankPageHeight(Control designerWindow) {
  return BoundedSide(Text(FindControl(designerWindow, d::kCanvasHeightEdit)));
}

// A large page takes a while to draw, wherever the drawing comes from (a
// command, the resumed design, a layer delete): the pointer says so.
void DrawFrontPageDesign() {
  const Control window = FindWindow(kDesignerWindow);
  if (!window) return;
  const BusyCursor busy;
  PageDrawing(window).Front();
}

void DrawFrontPageDesign(const IniDocument& document, KnownPictures* known) {
  const Control window = FindWindow(kDesignerWindow);
  if (!window) return;
  const BusyCursor busy;
  PageDrawing(window, document, known).Front();
}

void DrawBackPageDesign() {
  const Control window = FindWindow(kDesignerWindow);
  if (!window) return;
  const BusyCursor busy;
  PageDrawing(window).Back();
}

}  // namespace tuvexa
