/*
 * Checks a window's controls against a table of expected names, kinds, containers, places,
 * captions and states, and walks the control tree to compare each Qt widget with the model.
 */
#include "tests/support/form_check.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/qt/qt_view.h"
#include "platform/sys/embedded.h"
#include "platform/ui/view.h"

namespace tuvexa::test {

std::string ParentName(Control c) {
  const Control p = ui::ParentOf(c);
  // A control placed on the window itself gets "", the form the expected tables use.
  return ui::KindOf(p) == ControlKind::Window ? std::string() : ui::NameOf(p);
}

void ExpectControl(Control window, const ExpectedControl& e) {
  SCOPED_TRACE(e.name);
  const Control c = FindControl(window, e.name);
  ASSERT_TRUE(c);
  EXPECT_EQ(ui::KindOf(c), e.kind);
  EXPECT_EQ(ParentName(c), e.parent);
  const int sides[] = {e.place.left, e.place.top, e.place.width, e.place.height};
  const int actual[] = {Left(c), Top(c), Width(c), Height(c)};
  const char* what[] = {"left", "top", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    // kAnySide leaves that side unchecked, so a table can pin only part of a place.
    if (sides[i] != kAnySide) {
      EXPECT_EQ(actual[i], sides[i]) << what[i];
    }
  }
  if (e.text) {
    EXPECT_EQ(Text(c), e.text);
  }
  EXPECT_EQ(Visible(c), e.shown == kShown);
  EXPECT_EQ(Enabled(c), e.able == kEnabled);
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

Bytes EmbeddedBytes(const char* file) {
  const auto span = EmbeddedFile(file);
  return Bytes(span.begin(), span.end());
}

namespace {

void ExpectWidgetsBelow(Control c, int* count) {
  for (Control child : ui::ChildrenOf(c)) {
    const std::string name = ui::NameOf(child);
    QWidget* w = PeerWidget(child);
    // Controls with no visual form must have no widget and are neither counted nor descended into.
    if (IsNonVisual(ui::KindOf(child))) {
      EXPECT_EQ(w, nullptr) << name;
      continue;
    }
    ASSERT_NE(w, nullptr) << name;
    ++*count;
    EXPECT_EQ(w->geometry(), QRect(Left(child), Top(child), Width(child), Height(child))) << name;
    EXPECT_EQ(w->isHidden(), !Visible(child)) << name;
    // Qt counts a widget as enabled only if its parents are, so the model's flag is combined with
    // the parent widget's.
    EXPECT_EQ(w->isEnabled(), Enabled(child) && w->parentWidget()->isEnabled()) << name;
    ExpectWidgetsBelow(child, count);
  }
}

}  // namespace

int ExpectWidgetsMatchModel(Control window) {
  int count = 0;
  ExpectWidgetsBelow(window, &count);
  return count;
}

}  // namespace tuvexa::test
