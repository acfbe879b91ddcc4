#include "designer/eyedropper.h"

#include <array>
#include <string_view>

#include "app/designer_names.h"
#include "app/edit_box_style.h"
#include "app/follow_box.h"
#include "app/globals.h"
#include "app/picture_buttons.h"
#include "app/windows.h"
#include "designer/layer_panes.h"
#include "designer/placement_rect.h"
#include "platform/text/text.h"

namespace tuvexa {

namespace {

namespace d = designer;

// One eyedropper button and what it serves.
struct Eyedropper {
  const char* button;
  const char* picker;
  const char* pane;
  const char* sibling;  // the other button of the pane; nullptr for the text pane
  LayerKind kind;
  const char* followTimer;
  const char* inputBox;
};

constexpr Eyedropper kShapeFirst = {d::kShapeEyedropper1, d::kShapeColourPicker1, d::kShapePane,
                                    d::kShapeEyedropper2, LayerKind::kShape,      d::kShapeFollowTimer,
                                    d::kShapeInputBox};
constexpr Eyedropper kShapeSecond = {d::kShapeEyedropper2, d::kShapeColourPicker2, d::kShapePane,
                                     d::kShapeEyedropper1, LayerKind::kShape,      d::kShapeFollowTimer,
                                     d::kShapeInputBox};
constexpr Eyedropper kQrForeground = {d::kQrForegroundEyedropper,
                                      d::kQrForegroundPicker,
                                      d::kQrPane,
                                      d::kQrBackgroundEyedropper,
                                      LayerKind::kQr,
                                      d::kQrFollowTimer,
                                      d::kQrInputBox};
constexpr Eyedropper kQrBackground = {d::kQrBackgroundEyedropper,
                                      d::kQrBackgroundPicker,
                                      d::kQrPane,
                                      d::kQrForegroundEyedropper,
                                      LayerKind::kQr,
                                      d::kQrFollowTimer,
                                      d::kQrInputBox};
constexpr Eyedropper kText = {d::kTextEyedropper, d::kTextColourPicker, d::kTextPane,    nullptr,
                              LayerKind::kText,   d::kTextFollowTimer,  d::kTextInputBox};

constexpr const Eyedropper* kEyedroppers[] = {&kShapeFirst, &kShapeSecond, &kQrForeground, &kQrBackground,
                                              &kText};

constexpr int kSamplePeriodMs = 100;

Control C(Control window, const char* name) { return FindControl(window, name); }

const Eyedropper* ByButton(std::string_view button) {
  for (const Eyedropper* e : kEyedroppers) {
    if (button == e->button) return e;
  }
  return nullptr;
}

const Eyedropper* ByPicker(std::string_view picker) {
  for (const Eyedropper* e : kEyedroppers) {
    if (picker == e->picker) return e;
  }
  return nullptr;
}

bool IsOn(Control window, const Eyedropper& e) {
  return ShowsPicture(C(window, e.button), prop::kButtonNormal, d::kEyedropperActiveImage);
}

void ShowIdle(Control window, const char* button) {
  SetButtonPicture(C(window, button), prop::kButtonNormal, d::kEyedropperIdleImage);
}

// The sampler and its swatch hidden, "时钟5" stopped, nothing sampled.
void HideSampler(Control window) {
  SetVisible(C(window, d::kEyedropperSampler), false);
  SetVisible(C(window, d::kEyedropperSwatch), false);
  SetTimerPeriod(C(window, d::kEyedropperTimer), 0);
  Globals().EyedropperSampled = false;
}

PaneBeforeEyedropper& BeforeOf(LayerKind kind) {
  std::array<PaneBeforeEyedropper, 3>& before = Globals().EyedropperPaneBefore;
  switch (kind) {
    case LayerKind::kText:
      return before[0];
    case LayerKind::kQr:
      return before[1];
    default:
      return before[2];
  }
}

// True while one of the kind's buttons is on.
bool KindOn(Control window, LayerKind kind) {
  for (const Eyedropper* e : kEyedroppers) {
    if (e->kind == kind && IsOn(window, *e)) return true;
  }
  return false;
}

void EyedropperOn(Control window, const Eyedropper& e) {
  // What the pane shows now comes back when the eyedropper ends (a sibling
  // taking over keeps what the first button found).
  if (!KindOn(window, e.kind)) {
    BeforeOf(e.kind) = {true, Visible(C(window, e.inputBox)), TimerPeriod(C(window, e.followTimer))};
  }
  SetButtonPicture(C(window, e.button), prop::kButtonNormal, d::kEyedropperActiveImage);
  if (e.sibling) ShowIdle(window, e.sibling);
  Globals().EyedropperSampled = false;  // nothing sampled in this round yet
  SetTimerPeriod(C(window, d::kEyedropperTimer), kSamplePeriodMs);
  SetTimerPeriod(C(window, e.followTimer), 0);
  SetVisible(C(window, e.inputBox), false);
}

// How an eyedropper ends.
enum class Ending {
  // A pick or its button: the box follows the mouse again and is shown; the
  // text pane gets its edit box back only when it showed it before, so that
  // the preview stays the box on show and Enter inserts.
  kFollowAgain,
  // Its picker taken up instead (its colour dialog, or the text picker's
  // focus): the pane shows again what it showed before, following or not.
  kAsBefore,
};

void EyedropperOff(Control window, const Eyedropper& e, Ending ending) {
  ShowIdle(window, e.button);
  PaneBeforeEyedropper& before = BeforeOf(e.kind);
  const bool asBefore = before.kept && (ending == Ending::kAsBefore || e.kind == LayerKind::kText);
  // The box follows the mouse again, unless a placement rectangle is being
  // drawn for its kind: a placed box stays where it is drawn.
  if (!PlacementRunning(e.kind)) {
    const bool keepPeriod = ending == Ending::kAsBefore && before.kept;
    SetTimerPeriod(C(window, e.followTimer), keepPeriod ? before.followPeriod : kFollowPeriodMs);
  }
  SetVisible(C(window, e.inputBox), asBefore ? before.boxShown : true);
  before.kept = false;
  HideSampler(window);
}

// The eyedropper a click on the sampler serves: by the pane on show.
const Eyedropper* PickTarget(Control window) {
  if (Visible(C(window, d::kShapePane))) return IsOn(window, kShapeFirst) ? &kShapeFirst : &kShapeSecond;
  if (Visible(C(window, d::kQrPane))) return IsOn(window, kQrForeground) ? &kQrForeground : &kQrBackground;
  if (Visible(C(window, d::kTextPane))) return &kText;
  return nullptr;
}

}  // namespace

void ToggleEyedropper(const EventArgs& e) {
  const Eyedropper* dropper = ByButton(ControlName(e.control));
  if (!dropper) return;
  if (IsOn(e.window, *dropper)) {
    EyedropperOff(e.window, *dropper, Ending::kFollowAgain);
  } else {
    EyedropperOn(e.window, *dropper);
  }
}

void StartEyedropperOnFocus(const EventArgs& e) {
  if (const Eyedropper* dropper = ByPicker(ControlName(e.control))) EyedropperOn(e.window, *dropper);
}

void StopTextEyedropperOnFocus(const EventArgs& e) {
  // Only a running eyedropper is stopped: the pane's boxes stay as they are
  // shown, so the text typed next still goes into the hidden input box and
  // Enter still inserts.
  if (IsOn(e.window, kText)) EyedropperOff(e.window, kText, Ending::kAsBefore);
}

void ReturnPickerToPane(const EventArgs& e) {
  const Eyedropper* dropper = ByPicker(ControlName(e.control));
  if (!dropper) return;
  if (IsOn(e.window, *dropper)) EyedropperOff(e.window, *dropper, Ending::kAsBefore);
  FocusControl(C(e.window, dropper->inputBox));
}

void TrackEyedropper(const EventArgs& e) {
  const Control window = e.window;
  const Control sampler = C(window, d::kEyedropperSampler), swatch = C(window, d::kEyedropperSwatch);
  // What cannot be read is not shown as black: the swatch keeps its colour.
  const std::optional<ScreenColour> colour = GetScreenColourUnderMouse();
  Globals().EyedropperSampled = colour.has_value();
  if (colour) {
    WriteControlProperty(swatch, prop::kPictureBoxBackColour,
                         static_cast<int64_t>(RgbColour(colour->red, colour->green, colour->blue)));
  }
  // The label is centred 10 pixels right of the pointer, the swatch's corner
  // at the label's centre.
  const FollowPoint at = FollowPosition(window, kFollowPage, sampler, FollowPlace::kRightOfPointer);
  SetLeft(sampler, BoxPosition(at.left));
  SetTop(sampler, BoxPosition(at.top));
  SetLeft(swatch, BoxPosition(Left(sampler) + Width(sampler) / 2.0));
  SetTop(swatch, BoxPosition(Top(sampler) + Height(sampler) / 2.0));
  SetVisible(sampler, true);
  SetVisible(swatch, true);
}

void PickEyedropperColour(const EventArgs& e) {
  const Control window = e.window;
  const Eyedropper* target = PickTarget(window);
  if (!target) {
    // No pane to take the colour: only the sampler goes.
    PutEyedropperAway(window);
    return;
  }
  const bool sampled = Globals().EyedropperSampled;
  const Control picker = C(window, target->picker);
  if (sampled) {
    WriteControlProperty(picker, prop::kPickerColour,
                         ReadControlProperty(C(window, d::kEyedropperSwatch), prop::kPictureBoxBackColour));
  }
  EyedropperOff(window, *target, Ending::kFollowAgain);
  if (sampled) RaiseEvent(picker, Event::ColourChanged);
}

void PutEyedropperAway(Control window) {
  HideSampler(window);
  for (PaneBeforeEyedropper& before : Globals().EyedropperPaneBefore) before.kept = false;
  for (const Eyedropper* dropper : kEyedroppers) ShowIdle(window, dropper->button);
}

void RegisterEyedropperHandlers() {
  const char* w = kDesignerWindow;
  for (const Eyedropper* dropper : kEyedroppers) {
    RegisterHandler(w, dropper->button, Event::Clicked, ToggleEyedropper);
    RegisterHandler(w, dropper->picker, Event::GotFocus,
                    dropper == &kText ? StopTextEyedropperOnFocus : StartEyedropperOnFocus);
    RegisterHandler(w, dropper->picker, Event::Clicked, ReturnPickerToPane);
  }
  RegisterHandler(w, d::kEyedropperTimer, Event::TimerTick, TrackEyedropper);
  RegisterHandler(w, d::kEyedropperSampler, Event::LeftMousePressed, PickEyedropperColour);

  BindEditBoxFocusStyling(
      w, {d::kTextTitleEdit, d::kTextXEdit, d::kTextYEdit, d::kPictureWidthEdit, d::kPictureHeightEdit,
          d::kPictureXEdit, d::kPictureYEdit, d::kQrContentEdit, d::kQrSizeEdit, d::kQrXEdit, d::kQrYEdit,
          d::kShapeWidthEdit, d::kShapeHeightEdit, d::kShapeXEdit, d::kShapeYEdit, d::kCornerWidthEdit,
          d::kCornerHeightEdit});
  BindEditBoxFocusStyling(w, {d::kTextRotationEdit, d::kTextWrapWidthEdit, d::kTextWrapSizeEdit},
                          EditBoxRestore::kDefaultZero);
}

}  // namespace tuvexa
