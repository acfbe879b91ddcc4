/*
 * Lets the designer pick one layer tool (text, picture, QR or shape) or the page tool, and keeps
 * what each tool shows in step. A tool counts as selected when its button's normal picture is the
 * selected one (ToolSelected). SelectTool, DeselectTool and SelectPageTool must therefore change
 * the button pictures together with the panes, input boxes and follow timers. Selecting a layer
 * tool starts its follow timer and stops the others; each timer tick moves that tool's box after
 * the mouse over the page. Canvas keys F1 to F3 act on the tool of the first visible pane, and
 * RegisterDesignerToolHandlers binds all of this to the designer window's controls.
 */
#include "designer/designer_tools.h"

#include <array>

#include "app/event_handlers.h"
#include "app/follow_box.h"
#include "app/picture_buttons.h"
#include "app/windows.h"
#include "designer/eyedropper.h"
#include "designer/placement_rect.h"
#include "designer/tool_hooks.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "template/page_drawing.h"
#include "template/page_viewport.h"

namespace tuvexa {

namespace d = designer;

// The page tool has no pane, input box or timer, so it stays out of kLayerTools, whose loops look
// up those controls.
const DesignerTool kPageTool = {LayerKind::kConfig, d::kPageTool, nullptr, nullptr, nullptr, d::kPageToolPictures};

namespace {

// The order matters: ShownLayerPane returns the first visible pane in this order, and LayerToolOf,
// LayerToolByButton and the registration all search this array.
constexpr std::array<DesignerTool, 4> kLayerTools = {{
    {LayerKind::kText, d::kTextTool, d::kTextPane, d::kTextInputBox, d::kTextFollowTimer, d::kTextToolPictures},
    {LayerKind::kPicture, d::kPictureTool, d::kPicturePane, d::kPictureInputBox, d::kPictureFollowTimer,
     d::kPictureToolPictures},
    {LayerKind::kQr, d::kQrTool, d::kQrPane, d::kQrInputBox, d::kQrFollowTimer, d::kQrToolPictures},
    {LayerKind::kShape, d::kShapeTool, d::kShapePane, d::kShapeInputBox, d::kShapeFollowTimer,
     d::kShapeToolPictures},
}};

// Each set names a tool's x and y edits and its two lock checks; the registration binds all eight
// locks to ToggleAxisLock.
constexpr FollowAxes kTextAxes = {d::kTextXEdit, d::kTextYEdit, d::kTextXLock, d::kTextYLock};
constexpr FollowAxes kPictureAxes = {d::kPictureXEdit, d::kPictureYEdit, d::kPictureXLock, d::kPictureYLock};
constexpr FollowAxes kQrAxes = {d::kQrXEdit, d::kQrYEdit, d::kQrXLock, d::kQrYLock};
constexpr FollowAxes kShapeAxes = {d::kShapeXEdit, d::kShapeYEdit, d::kShapeXLock, d::kShapeYLock};

// Short helpers used throughout: C finds a named control in the window, and Show sets a named
// control's visibility.
Control C(Control window, const char* name) { return FindControl(window, name); }
void Show(Control window, const char* name, bool shown) { SetVisible(C(window, name), shown); }

// The button shows the tool's own normal and hot pictures (not selected).
void ShowUnselected(Control window, const DesignerTool& tool) {
  const Control button = C(window, tool.button);
  SetButtonPicture(button, prop::kButtonNormal, tool.pictures.normal);
  SetButtonPicture(button, prop::kButtonHot, tool.pictures.hot);
}

void ShowSelected(Control window, const DesignerTool& tool) {
  const Control button = C(window, tool.button);
  SetButtonPicture(button, prop::kButtonNormal, tool.pictures.selected);
  SetButtonPicture(button, prop::kButtonHot, tool.pictures.selected);
}

// Every tool but `keep` shows itself unselected. (Only the normal picture
// carries the state; the hot picture goes back too, so that a tool put away
// does not look selected under the mouse.)
void UnselectOthers(Control window, const DesignerTool& keep) {
  // Tools are compared by address, so `keep` must be kPageTool itself or an element of
  // kLayerTools, never a copy.
  if (&keep != &kPageTool) ShowUnselected(window, kPageTool);
  for (const DesignerTool& tool : kLayerTools) {
    if (&tool != &keep) ShowUnselected(window, tool);
  }
}

// True when the control is one of the tool's own: its input box (for text
// also the preview) or a control inside its pane.
bool OwnedBy(Control window, Control c, const DesignerTool& tool) {
  if (c == C(window, tool.inputBox)) return true;
  // The text preview stands outside the text pane but still belongs to the text tool.
  if (tool.kind == LayerKind::kText && c == C(window, d::kTextPreview)) return true;
  const Control pane = C(window, tool.pane);
  // Walks up the parents until it reaches the window or a null parent, so only controls nested in
  // the pane count, at any depth.
  for (Control in = ParentControl(c); in && in != window; in = ParentControl(in)) {
    if (in == pane) return true;
  }
  return false;
}

// Keys go only to the tool on show: when the focus is left with a control of
// a layer tool other than `shown` (nullptr: none is on show), a hidden box or
// a hidden pane's edit box, it goes to the hotkey label, which takes no keys.
void TakeFocusFromHiddenTools(Control window, const DesignerTool* shown) {
  const Control focus = FocusedControl(window);
  if (!focus) return;
  for (const DesignerTool& tool : kLayerTools) {
    // With `shown` null, focus on any layer tool's control is moved away.
    if (&tool != shown && OwnedBy(window, focus, tool)) {
      FocusControl(C(window, d::kHotkeyLabel));
      return;
    }
  }
}

void HideRulerPointers(Control window) {
  Show(window, d::kTopRulerPointer, false);
  Show(window, d::kLeftRulerPointer, false);
}

void SelectTool(Control window, const DesignerTool& tool) {
  const bool text = tool.kind == LayerKind::kText;
  // Order: button pictures first, then timers, then visibility, then focus, because the focus
  // check needs the final shown state.
  ShowSelected(window, tool);
  UnselectOthers(window, tool);
  for (const DesignerTool& other : kLayerTools) {
    // Every tool's timer is set: this tool's runs at kFollowPeriodMs and all the others stop with
    // period 0.
    SetTimerPeriod(C(window, other.timer), &other == &tool ? kFollowPeriodMs : 0);
  }
  HideRulerPointers(window);
  for (const DesignerTool& other : kLayerTools) {
    if (&other == &tool) continue;
    Show(window, other.pane, false);
    Show(window, other.inputBox, false);
  }
  Show(window, tool.pane, true);
  // The text tool shows its preview; the edit box stays hidden and takes what
  // is typed.
  Show(window, text ? d::kTextPreview : tool.inputBox, true);
  if (text) {
    Show(window, d::kTextInputBox, false);
  } else {
    Show(window, d::kTextPreview, false);
  }
  PutEyedropperAway(window);
  // Each time the shape tool is selected, its kind and gradient direction lists go back to their
  // first item.
  if (tool.kind == LayerKind::kShape) {
    WriteControlProperty(C(window, d::kShapeKindList), prop::kComboCurrent, 0);
    WriteControlProperty(C(window, d::kGradientDirectionList), prop::kComboCurrent, 0);
  }
  // Runs after the panes are hidden, so focus left in another tool's hidden pane moves to the
  // hotkey label before the new tool takes it.
  TakeFocusFromHiddenTools(window, &tool);
  if (text) FocusControl(C(window, d::kTextInputBox));
  if (tool.kind == LayerKind::kShape) {
    // The shape's box takes the keys (F1, F2, F3, Enter) at once.
    DrawShapePreview(window);
    FocusControl(C(window, d::kShapeInputBox));
  }
}

// Only this tool's own controls are put away. Focus then leaves any layer tool's control, because
// none is on show.
void DeselectTool(Control window, const DesignerTool& tool) {
  ShowUnselected(window, tool);
  SetTimerPeriod(C(window, tool.timer), 0);
  Show(window, tool.inputBox, false);
  Show(window, tool.pane, false);
  TakeFocusFromHiddenTools(window, nullptr);
}

// The first layer pane shown, in the order text, picture, QR, shape.
const DesignerTool* ShownLayerPane(Control window) {
  // Returns nullptr when no layer pane is visible, for example while the page tool is selected.
  for (const DesignerTool& tool : kLayerTools) {
    if (Visible(C(window, tool.pane))) return &tool;
  }
  return nullptr;
}

void ResizeCanvas(const EventArgs& e, bool width) {
  const Control canvas = C(e.window, d::kPageCanvas);
  if (width) {
    // The blank page size is read from the window's size edits, and the canvas takes that side.
    SetWidth(canvas, BlankPageWidth(e.window));
  } else {
    SetHeight(canvas, BlankPageHeight(e.window));
  }
  // The viewport follows the page's new side, so the page stays in view.
  LayOutPageAxis(e.window, width ? PageAxis::kAcross : PageAxis::kDown);
}

}  // namespace

const DesignerTool* LayerToolOf(LayerKind kind) {
  for (const DesignerTool& tool : kLayerTools) {
    if (tool.kind == kind) return &tool;
  }
  return nullptr;
}

const DesignerTool* LayerToolByButton(std::string_view button) {
  for (const DesignerTool& tool : kLayerTools) {
    if (button == tool.button) return &tool;
  }
  return nullptr;
}

bool ToolSelected(Control window, const DesignerTool& tool) {
  // Only the normal picture is compared, because ShowUnselected and ShowSelected always set it
  // along with the hot picture.
  return ShowsPicture(C(window, tool.button), prop::kButtonNormal, tool.pictures.selected);
}

bool PageToolSelected(Control window) { return ToolSelected(window, kPageTool); }

void SelectLayerTool(Control window, const DesignerTool& tool) {
  CancelPlacement(window);
  // Clicking an already selected tool deselects it; any placement in progress is cancelled first,
  // in both cases.
  if (ToolSelected(window, tool)) {
    DeselectTool(window, tool);
  } else {
    SelectTool(window, tool);
  }
}

void SelectLayerTool(const EventArgs& e) {
  // A control whose name is not a layer tool button does nothing.
  if (const DesignerTool* tool = LayerToolByButton(ControlName(e.control))) SelectLayerTool(e.window, *tool);
}

void SelectPageTool(const EventArgs& e) {
  const Control window = e.window;
  CancelPlacement(window);
  // A second click turns the page tool off. Only the text tool's pieces and its timer are put away
  // here, and the size edits are reconsidered.
  if (PageToolSelected(window)) {
    ShowUnselected(window, kPageTool);
    SetTimerPeriod(C(window, d::kTextFollowTimer), 0);
    Show(window, d::kTextInputBox, false);
    Show(window, d::kTextPane, false);
    Show(window, d::kTextPreview, false);
    // The size edits serve a blank front page while the front page of a
    // two-page template is designed.
    const bool blank = ReadIniValue(WorkingTemplatePath(), kConfigSection, kPicturePathKey).empty();
    const bool on = blank && Enabled(C(window, d::kDesignBackPageItem));
    SetEnabled(C(window, d::kCanvasWidthEdit), on);
    SetEnabled(C(window, d::kCanvasHeightEdit), on);
    TakeFocusFromHiddenTools(window, nullptr);
    return;
  }
  // Turning the page tool on stops every follow timer and hides every layer pane and box; the size
  // edits are left as they are.
  ShowSelected(window, kPageTool);
  UnselectOthers(window, kPageTool);
  for (const DesignerTool& tool : kLayerTools) {
    SetTimerPeriod(C(window, tool.timer), 0);
    Show(window, tool.inputBox, false);
    Show(window, tool.pane, false);
  }
  HideRulerPointers(window);
  PutEyedropperAway(window);
  TakeFocusFromHiddenTools(window, nullptr);
}

void HandleCanvasKey(const EventArgs& e) {
  const Control window = e.window;
  const DesignerTool* tool = ShownLayerPane(window);
  // Keys act on the tool of the first visible pane, and do nothing when no pane is shown.
  if (!tool) return;
  const bool text = tool->kind == LayerKind::kText;
  const Control input = C(window, tool->inputBox);
  switch (e.key) {
    case kKeyF3:
      // For a non-text tool, F3 only shows its box. For text, F3 shows the preview when both edit
      // box and preview are hidden, and hides both otherwise.
      if (!text) {
        SetVisible(input, true);
      } else if (!Visible(input) && !Visible(C(window, d::kTextPreview))) {
        Show(window, d::kTextPreview, true);
      } else {
        SetVisible(input, false);
        Show(window, d::kTextPreview, false);
      }
      break;
    case kKeyF1:
      // For text, F1 toggles the follow timer; for other tools, F1 always shows the box and starts
      // following, with no toggle.
      if (text) {
        ToggleFollowTimer(C(window, tool->timer));
      } else {
        SetVisible(input, true);
        SetTimerPeriod(C(window, tool->timer), kFollowPeriodMs);
      }
      break;
    case kKeyF2:
      // While the page tool is selected, F2 does nothing for any tool.
      if (PageToolSelected(window)) break;
      if (text) {
        // Swaps the edit box and the preview; nothing is copied between them.
        const bool editShown = Visible(input);
        SetVisible(input, !editShown);
        Show(window, d::kTextPreview, editShown);
      } else {
        // Non-text tools enter placement mode, with the canvas as the key source.
        DrawPlacementMode(window, tool->kind, KeySource::kPageCanvas);
      }
      break;
    default:
      break;
  }
}

void FocusLayerInput(const EventArgs& e) {
  struct Pair {
    const char* control;
    const char* input;
  };
  // After a list pick or a check click, focus goes back to the owning tool's input box so its keys
  // keep working; unlisted controls are left alone.
  static constexpr Pair kPairs[] = {
      {d::kTextLayerList, d::kTextInputBox},    {d::kTextCentreCheck, d::kTextInputBox},
      {d::kPictureLayerList, d::kPictureInputBox}, {d::kQrLayerList, d::kQrInputBox},
      {d::kQrTransparentCheck, d::kQrInputBox},   {d::kShapeLayerList, d::kShapeInputBox},
      {d::kGradientDirectionList, d::kShapeInputBox},
  };
  const std::string name = ControlName(e.control);
  for (const Pair& p : kPairs) {
    if (name == p.control) {
      FocusControl(C(e.window, p.input));
      return;
    }
  }
}

void FollowTextBox(const EventArgs& e) {
  const Control window = e.window;
  // Nothing moves while the mouse is off the page, although the timer keeps ticking.
  if (!MouseOverPage(window, kFollowPage)) return;
  const Control edit = C(window, d::kTextInputBox), preview = C(window, d::kTextPreview);
  ShowRulerPointers(window, kFollowPage);
  // The hidden edit box tracks above the pointer; the preview, only while shown, sits on the
  // pointer, and each moved box is marked on the rulers.
  if (!Visible(edit)) {
    MoveBox(window, kFollowPage, kTextAxes, edit, FollowPlace::kAbovePointer);
    MarkBoxOnRulers(window, kFollowPage, edit);
  }
  if (Visible(preview)) {
    MoveBox(window, kFollowPage, kTextAxes, preview, FollowPlace::kOnPointer);
    MarkBoxOnRulers(window, kFollowPage, preview);
  }
}

void FollowPictureBox(const EventArgs& e) {
  FollowMouseTick(e.window, kFollowPage, kPictureAxes, C(e.window, d::kPictureInputBox),
                  FollowPlace::kRightOfPointer, true);
}

void FollowQrBox(const EventArgs& e) {
  FollowMouseTick(e.window, kFollowPage, kQrAxes, C(e.window, d::kQrInputBox), FollowPlace::kRightOfPointer, true);
}

void FollowShapeBox(const EventArgs& e) {
  // The shape box stops following within its own height of the bottom.
  const Control box = C(e.window, d::kShapeInputBox);
  // The extra argument passes the box's own height, so following stops that close to the bottom.
  FollowMouseTick(e.window, kFollowPage, kShapeAxes, box, FollowPlace::kRightOfPointer, true, Height(box));
}

void ScrollDesignHorizontally(const EventArgs& e) { ScrollPageViewport(e.window, PageAxis::kAcross); }

void ScrollDesignVertically(const EventArgs& e) { ScrollPageViewport(e.window, PageAxis::kDown); }

void ResizeCanvasWidth(const EventArgs& e) { ResizeCanvas(e, true); }
void ResizeCanvasHeight(const EventArgs& e) { ResizeCanvas(e, false); }

void RegisterDesignerToolHandlers() {
  const char* w = kDesignerWindow;
  for (const DesignerTool& tool : kLayerTools) {
    // The cast selects the overload of SelectLayerTool that takes EventArgs, since the name is
    // overloaded.
    RegisterHandler(w, tool.button, Event::Clicked, static_cast<void (*)(const EventArgs&)>(SelectLayerTool));
  }
  RegisterHandler(w, d::kPageTool, Event::Clicked, SelectPageTool);
  RegisterHandler(w, d::kPageCanvas, Event::KeyPressed, HandleCanvasKey);

  for (const char* list : {d::kTextLayerList, d::kPictureLayerList, d::kQrLayerList, d::kShapeLayerList,
                           d::kGradientDirectionList}) {
    RegisterHandler(w, list, Event::ListItemSelected, FocusLayerInput);
  }
  for (const char* check : {d::kTextCentreCheck, d::kQrTransparentCheck}) {
    RegisterHandler(w, check, Event::Clicked, FocusLayerInput);
  }

  RegisterHandler(w, d::kTextFollowTimer, Event::TimerTick, FollowTextBox);
  RegisterHandler(w, d::kPictureFollowTimer, Event::TimerTick, FollowPictureBox);
  RegisterHandler(w, d::kQrFollowTimer, Event::TimerTick, FollowQrBox);
  RegisterHandler(w, d::kShapeFollowTimer, Event::TimerTick, FollowShapeBox);
  // Binds both lock checks of each of the four tools, eight controls in all.
  for (const FollowAxes& axes : {kTextAxes, kPictureAxes, kQrAxes, kShapeAxes}) {
    for (const char* lock : {axes.xLock, axes.yLock}) {
      RegisterHandler(w, lock, Event::Clicked, static_cast<void (*)(const EventArgs&)>(ToggleAxisLock));
    }
  }

  RegisterHandler(w, d::kHorizontalScrollBar, Event::PositionChanged, ScrollDesignHorizontally);
  RegisterHandler(w, d::kVerticalScrollBar, Event::PositionChanged, ScrollDesignVertically);
  // Typing in a size edit resizes the canvas and its viewport at once.
  RegisterHandler(w, d::kCanvasWidthEdit, Event::TextChanged, ResizeCanvasWidth);
  RegisterHandler(w, d::kCanvasHeightEdit, Event::TextChanged, ResizeCanvasHeight);

  // Read later by a pane key or a follow timer; typing changes nothing at once.
  for (const char* edit : {d::kPictureXEdit, d::kPictureYEdit, d::kQrXEdit, d::kQrYEdit, d::kTextWrapWidthEdit}) {
    RegisterHandler(w, edit, Event::TextChanged, IgnoreEvent);
  }
  // Mouse presses on these controls, and paints of the shape box, are bound to IgnoreEvent.
  for (const char* control : {d::kGradientPane, d::kShapeSizeCaption, d::kTextInputBox}) {
    RegisterHandler(w, control, Event::LeftMousePressed, IgnoreEvent);
  }
  RegisterHandler(w, d::kShapeInputBox, Event::Paint, IgnoreEvent);
}

}  // namespace tuvexa
