// F1 and F3 in the picture, QR and shape panes: following the mouse switched
// on and off, the input box shown and hidden, and where the focus goes.

#include <gtest/gtest.h>

#include <string>

#include "tests/designer/layer_pane_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

class PaneKeys : public test::LayerPaneTest {};

// How focus behaves after F1 or F3: from an edit of the pane (kEditBox) it moves to the pane's
// input box, while the input box itself and the corner edits keep it.
enum class Member { kEditBox, kInputBox, kCornerEdit };

TEST_F(PaneKeys, F1SwitchesFollowingF3ShowsAndHidesAndOtherKeysDoNothing) {
  struct Case {
    LayerKind kind;
    const char* control;
    Member member;
    const char* box;
    const char* timer;
  } cases[] = {
      {LayerKind::kPicture, d::kPictureYEdit, Member::kEditBox, d::kPictureInputBox, d::kPictureFollowTimer},
      {LayerKind::kPicture, d::kPictureXEdit, Member::kEditBox, d::kPictureInputBox, d::kPictureFollowTimer},
      {LayerKind::kPicture, d::kPictureWidthEdit, Member::kEditBox, d::kPictureInputBox, d::kPictureFollowTimer},
      {LayerKind::kPicture, d::kPictureHeightEdit, Member::kEditBox, d::kPictureInputBox, d::kPictureFollowTimer},
      {LayerKind::kPicture, d::kPictureInputBox, Member::kInputBox, d::kPictureInputBox, d::kPictureFollowTimer},
      {LayerKind::kQr, d::kQrContentEdit, Member::kEditBox, d::kQrInputBox, d::kQrFollowTimer},
      {LayerKind::kQr, d::kQrXEdit, Member::kEditBox, d::kQrInputBox, d::kQrFollowTimer},
      {LayerKind::kQr, d::kQrYEdit, Member::kEditBox, d::kQrInputBox, d::kQrFollowTimer},
      {LayerKind::kQr, d::kQrSizeEdit, Member::kEditBox, d::kQrInputBox, d::kQrFollowTimer},
      {LayerKind::kQr, d::kQrInputBox, Member::kInputBox, d::kQrInputBox, d::kQrFollowTimer},
      {LayerKind::kShape, d::kShapeWidthEdit, Member::kEditBox, d::kShapeInputBox, d::kShapeFollowTimer},
      {LayerKind::kShape, d::kShapeHeightEdit, Member::kEditBox, d::kShapeInputBox, d::kShapeFollowTimer},
      {LayerKind::kShape, d::kShapeXEdit, Member::kEditBox, d::kShapeInputBox, d::kShapeFollowTimer},
      {LayerKind::kShape, d::kShapeYEdit, Member::kEditBox, d::kShapeInputBox, d::kShapeFollowTimer},
      {LayerKind::kShape, d::kShapeInputBox, Member::kInputBox, d::kShapeInputBox, d::kShapeFollowTimer},
      {LayerKind::kShape, d::kCornerWidthEdit, Member::kCornerEdit, d::kShapeInputBox, d::kShapeFollowTimer},
      {LayerKind::kShape, d::kCornerHeightEdit, Member::kCornerEdit, d::kShapeInputBox, d::kShapeFollowTimer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    SelectTool(c.kind);
    // The corner edits are driven with item 2 of the shape kind list chosen, so it is chosen
    // before their keys are pressed.
    if (c.member == Member::kCornerEdit) InputSelectComboItem(C(d::kShapeKindList), 2);
    const Control timer = C(c.timer), box = C(c.box);
    // Example: F1 in kQrSizeEdit leaves the focus on kQrInputBox, but F1 in kCornerWidthEdit
    // leaves it on kCornerWidthEdit.
    const char* focusAfter = c.member == Member::kEditBox ? c.box : c.control;
    // One key press, with the timer period and box visibility set before it and the ones expected
    // after it; a period of 0 means not following.
    struct Step {
      int key, modifiers;
      int periodBefore;
      bool shownBefore;
      int periodAfter;
      bool shownAfter;
    } steps[] = {
        {kKeyF1, 0, 0, true, 100, true},
        {kKeyF1, 0, 100, true, 0, true},
        {kKeyF1, 0, 250, true, 0, true},  // any running period stops
        {kKeyF1, kModShift, 0, false, 100, false},
        {kKeyF3, 0, 100, true, 100, false},
        {kKeyF3, kModCtrl, 0, false, 0, true},
        {'A', 0, 100, true, 100, true},
        {kKeyEscape, 0, 0, false, 0, false},
    };
    // Each step sets the period and visibility itself, so no step depends on what the step before
    // left behind.
    for (const Step& s : steps) {
      SCOPED_TRACE(std::to_string(s.key) + (s.modifiers ? " with a modifier" : ""));
      // F1 starts following at period 100 from 0 and stops any nonzero period; F3 flips visibility
      // without touching the timer. Shift or Ctrl do not block either key, and 'A' and Escape
      // change nothing.
      SetTimerPeriod(timer, s.periodBefore);
      SetVisible(box, s.shownBefore);
      KeyIn(c.control, s.key, s.modifiers);
      EXPECT_EQ(TimerPeriod(timer), s.periodAfter);
      EXPECT_EQ(Visible(box), s.shownAfter);
      const bool fKey = s.key == kKeyF1 || s.key == kKeyF3;
      // Only F1 and F3 move the focus; any other key leaves it on the control that had it.
      EXPECT_TRUE(Focused(fKey ? focusAfter : c.control));
    }
  }
  // Enter in the corner edits inserts nothing; no other key wrote anything.
  KeyIn(d::kCornerWidthEdit, kKeyEnter);
  // Nothing was inserted, so no working template exists and the shape list stays empty.
  EXPECT_FALSE(FileExists(Config()));
  EXPECT_TRUE(Items(d::kShapeLayerList).empty());
}

}  // namespace
}  // namespace tuvexa
