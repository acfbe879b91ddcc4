/*
 * Shared logic for the picture, QR and shape panes. HandlePaneKey acts only while the pane is
 * shown and no template command runs; Enter runs the pane's own insert, and F1 to F3 go to
 * HandlePaneFunctionKey. Each count comes from the LayerEdit the core returns, so the counter, the
 * list and the file stay in step.
 */
#include "designer/layer_panes.h"

#include <algorithm>

#include "app/designer_names.h"
#include "app/follow_box.h"
#include "app/globals.h"
#include "platform/image/picture.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"

namespace tuvexa {

namespace d = designer;

const LayerPane kPictureLayerPane = {LayerKind::kPicture, d::kPicturePane, d::kPictureInputBox, d::kPictureFollowTimer,
                                     d::kPictureLayerList, d::kPictureDeleteButton};
const LayerPane kQrLayerPane = {LayerKind::kQr, d::kQrPane, d::kQrInputBox, d::kQrFollowTimer, d::kQrLayerList,
                                d::kQrDeleteButton};
const LayerPane kShapeLayerPane = {LayerKind::kShape, d::kShapePane, d::kShapeInputBox, d::kShapeFollowTimer, d::kShapeLayerList,
                                   d::kShapeDeleteButton};

// Any kind other than picture and QR, text included, maps to the shape counter.
int32_t& LayerCounter(LayerKind kind) {
  ProgramGlobals& g = Globals();
  switch (kind) {
    case LayerKind::kPicture:
      return g.PictureLayerCount;
    case LayerKind::kQr:
      return g.QrLayerCount;
    default:
      return g.ShapeLayerCount;
  }
}

InsertPlace InsertPlaceFor(Control window) {
  return Enabled(FindControl(window, d::kDesignBackPageItem)) ? InsertPlace::kBeforeBackPage : InsertPlace::kAtEnd;
}

// For example "250.9" gives 250, and a number above kMaxPictureSide is cut down to it.
int TypedSide(Control edit) { return std::clamp(TruncToInt32(ToNumber(Text(edit))), 0, kMaxPictureSide); }

Colour PickerColour(Control picker) {
  // Only the low 24 bits are kept, so anything the picker stores above the RGB bytes is dropped.
  return static_cast<Colour>(ReadControlProperty(picker, prop::kPickerColour).AsInt()) & 0xFFFFFFu;
}

int CurrentItem(Control combo) { return static_cast<int>(ReadControlProperty(combo, prop::kComboCurrent).AsInt()); }

bool HandlePaneFunctionKey(Control window, const LayerPane& pane, int key, KeySource from) {
  const Control box = FindControl(window, pane.inputBox);
  switch (key) {
    case kKeyF1:
      ToggleFollowTimer(FindControl(window, pane.followTimer));
      break;
    case kKeyF3:
      SetVisible(box, !Visible(box));
      break;
    case kKeyF2:
      // Returns early so that the edit-box focus step below does not override the focus the
      // placement mode sets.
      DrawPlacementMode(window, pane.kind, from);  // moves the focus itself
      return true;
    default:
      return false;
  }
  // Only keys from an edit box move the focus, because the input box already holds it otherwise.
  if (from == KeySource::kEditBox) FocusControl(box);
  return true;
}

bool PaneOnShow(Control window, const LayerPane& pane) { return Visible(FindControl(window, pane.pane)); }

void HandlePaneKey(const EventArgs& e, const LayerPane& pane, void (*insert)(Control)) {
  if (TemplateCommandRunning() || !PaneOnShow(e.window, pane)) return;
  if (e.key == kKeyEnter) {
    insert(e.window);
    return;
  }
  // Any control other than the input box counts as an edit box.
  const bool onBox = e.control == FindControl(e.window, pane.inputBox);
  HandlePaneFunctionKey(e.window, pane, e.key, onBox ? KeySource::kInputBox : KeySource::kEditBox);
}

void ListInsertedLayer(Control window, const LayerPane& pane, const LayerEdit& edit) {
  LayerCounter(pane.kind) = edit.count;
  const Control list = FindControl(window, pane.layerList);
  ComboAddItem(list, edit.section);
  // The appended item is the last one, so index count-1 becomes current.
  WriteControlProperty(list, prop::kComboCurrent, ComboItemCount(list) - 1);
}

void RedrawShownPage(Control window) {
  const bool backShown = !Enabled(FindControl(window, d::kDesignBackPageItem)) &&
                         !ReadIniValue(WorkingTemplatePath(), kBackPageSection, kPicturePathKey).empty();
  if (backShown) {
    DrawBackPageDesign();
  } else {
    DrawFrontPageDesign();
  }
}

void DeleteListedLayer(Control window, const LayerPane& pane) {
  if (TemplateCommandRunning()) return;
  const Control list = FindControl(window, pane.layerList);
  const int current = CurrentItem(list);
  // Guards against -1 (no current item) and against an index past the end.
  if (current < 0 || current >= ComboItemCount(list)) return;
  const std::string section = ComboItemText(list, current);
  // A section of another kind is never deleted from this pane.
  if (LayerKindOf(section) != pane.kind) return;

  const LayerEdit edit = DeleteLayer(WorkingTemplatePath(), section);
  if (!edit.ok) {
    ShowErrorBox(edit.error);
    return;
  }
  // The edit succeeded but the file held no such layer, so the list keeps its item.
  if (edit.section.empty()) return;  // no such layer in the file
  LayerCounter(pane.kind) = edit.count;
  ComboDeleteItem(list, current);
  RedrawShownPage(window);
  // ListInsertedLayer does not enable the button again.
  if (edit.count == 0) SetEnabled(FindControl(window, pane.deleteButton), false);
}

}  // namespace tuvexa
