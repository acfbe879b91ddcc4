#pragma once
// The designer's tool bar and page canvas: the five tools (page, text,
// picture, QR, shape), the keys F1, F2 and F3 on the page canvas, the pane
// controls that hand the focus back to their input box, the input boxes that
// follow the mouse, the scroll bars and the blank canvas's size edits.
//
// A tool's state is the picture its button shows and nothing else: a tool is
// selected while its button's normal picture is its selected picture.
// Selecting a layer tool shows its pane and its input box on the page canvas
// and starts its follow timer; selecting it again puts everything away. At
// most one tool is selected. The page pane "公告图片框" lies under the layer
// panes and is seen whenever none of them is shown.

#include <string_view>

#include "app/designer_names.h"
#include "platform/ui/toolkit.h"
#include "template/working_template.h"

namespace tuvexa {

// The tool buttons' roles.
struct DesignerTool {
  LayerKind kind;        // kConfig for the page tool
  const char* button;    // "图形按钮19", "图形按钮2", "图形按钮1", "图形按钮11", "图形按钮6"
  const char* pane;      // the layer pane; nullptr for the page tool
  const char* inputBox;  // on "画板1"; for text the edit box "文本内容输入框"
  const char* timer;     // the follow timer "时钟1" to "时钟4"; nullptr for the page tool
  designer::ToolPictures pictures;
};
extern const DesignerTool kPageTool;
// The layer tool of a kind (text, picture, QR, shape), or nullptr.
const DesignerTool* LayerToolOf(LayerKind kind);
// The layer tool whose button is named so, or nullptr.
const DesignerTool* LayerToolByButton(std::string_view button);

// True while the tool's button shows its selected picture.
bool ToolSelected(Control designerWindow, const DesignerTool& tool);
bool PageToolSelected(Control designerWindow);

// Clicked of "图形按钮2", "图形按钮1", "图形按钮11", "图形按钮6"; also the
// hotkeys Alt+T, Alt+P, Alt+M. Selects the tool, or deselects it when it is
// selected. A running placement is cancelled first. Keys reach only the tool
// on show: a focus left with another tool's box or pane goes to the hotkey
// label "标签1"; the text tool then gives it to its hidden input box and the
// shape tool to its box, the picture and QR tools leave it there.
void SelectLayerTool(const EventArgs& e);
void SelectLayerTool(Control designerWindow, const DesignerTool& tool);

// Clicked of "图形按钮19": selects the page tool (every layer tool put away),
// or deselects it; its deselection enables the size edits of a blank front
// page of a two-page template and disables them otherwise. Either way a focus
// left with a layer tool's box or pane goes to "标签1".
void SelectPageTool(const EventArgs& e);

// KeyPressed of "画板1": F1, F3 and (while the page tool is not selected) F2
// for the first layer pane shown, in the order text, picture, QR, shape.
void HandleCanvasKey(const EventArgs& e);

// ListItemSelected or Clicked of the panes' layer lists and check boxes: the
// focus goes to the kind's input box.
void FocusLayerInput(const EventArgs& e);

// TimerTick of "时钟1" to "时钟4": the input boxes follow the mouse over the
// page (app/follow_box.h).
void FollowTextBox(const EventArgs& e);
void FollowPictureBox(const EventArgs& e);
void FollowQrBox(const EventArgs& e);
void FollowShapeBox(const EventArgs& e);

// PositionChanged of "横向滚动条1" and "纵向滚动条1": the viewport "图片框3"
// and its ruler move with the bar.
void ScrollDesignHorizontally(const EventArgs& e);
void ScrollDesignVertically(const EventArgs& e);

// TextChanged of "画板宽度" and "画板高度": the page canvas takes the size
// typed (bounded to 0..16384; text that is no number gives 0).
void ResizeCanvasWidth(const EventArgs& e);
void ResizeCanvasHeight(const EventArgs& e);

// Binds the handlers above, the axis locks and the events that need nothing.
void RegisterDesignerToolHandlers();

}  // namespace tuvexa
