#pragma once
// What the picture, QR and shape panes of the designer share: the pane's
// input box on the page canvas, its follow timer, its layer list and delete
// button; the keys F1, F2 and F3 of the pane; listing a layer just inserted;
// deleting the layer chosen in the list; and where an insert puts its section.
//
// Layers are written and removed only through the layer-editing core
// (template/layer_editing.h), one atomic write each; a write that fails is
// reported in an "错误" box and leaves the counter, the list and the page as
// they were.

#include <cstdint>
#include <string>

#include "designer/placement_rect.h"
#include "platform/ui/toolkit.h"
#include "template/layer_editing.h"
#include "template/working_template.h"

namespace tuvexa {

// The controls of one layer pane.
struct LayerPane {
  LayerKind kind;
  const char* pane;          // "图片图片框", "二维码图片框", "形状图片框"
  const char* inputBox;      // the box on "画板1" where the next layer goes
  const char* followTimer;   // "时钟2", "时钟3", "时钟4"
  const char* layerList;     // "图片组合框", "二维码组合框", "形状组合框1"
  const char* deleteButton;  // "图形按钮14", "图形按钮10", "图形按钮16"
};
extern const LayerPane kPictureLayerPane;
extern const LayerPane kQrLayerPane;
extern const LayerPane kShapeLayerPane;

// The program-wide counter of a numbered kind (PictureLayerCount, ...).
int32_t& LayerCounter(LayerKind kind);

// Where an insert puts its section: before the back page while the front page
// of a two-page template is designed ("设计后页" enabled), else at the end.
InsertPlace InsertPlaceFor(Control designerWindow);

// The number typed into a size edit box, truncated and bounded to
// 0..kMaxPictureSide (text that is no number gives 0).
int TypedSide(Control edit);

// The colour a colour picker shows.
Colour PickerColour(Control picker);

// The position of a combo box's current item; -1 for none.
int CurrentItem(Control combo);

// F1: following the mouse on (period 0 -> 100) or off (any other period -> 0).
// F3: the input box shown or hidden. F2: the placement rectangle of the kind
// (designer/placement_rect.h). From a pane's edit box the focus then goes to
// the input box. False for every other key (nothing done).
bool HandlePaneFunctionKey(Control designerWindow, const LayerPane& pane, int key, KeySource from);

// True while the pane is on show: only then do its keys act (a box of a tool
// put away may still hold the focus).
bool PaneOnShow(Control designerWindow, const LayerPane& pane);

// KeyPressed of a pane's edit boxes and of its input box: Enter runs insert,
// F1, F2 and F3 as HandlePaneFunctionKey (the edit boxes hand the focus to the
// input box); nothing while a template command runs or while the pane is not
// on show.
void HandlePaneKey(const EventArgs& e, const LayerPane& pane, void (*insert)(Control designerWindow));

// After an insert was written: the counter takes the count the file now holds,
// and the new layer is appended to the pane's list and made its current item.
void ListInsertedLayer(Control designerWindow, const LayerPane& pane, const LayerEdit& edit);

// The delete button of a pane: removes the layer named by the current item of
// the pane's list, takes the counter from the file, removes the item and
// redraws the page on show; the button is disabled when no layer of the kind
// is left. Nothing changes when the list has no current item, when the item
// names no layer of the kind in the file, or while a template command runs.
void DeleteListedLayer(Control designerWindow, const LayerPane& pane);

// Draws the page on show again: the back page when "设计后页" is disabled and
// the template has a back picture, else the front page.
void RedrawShownPage(Control designerWindow);

}  // namespace tuvexa
