// The focus look of edit boxes: black on white with the keyboard, white on
// RGB(40, 40, 40) without it, and "0" put back into a number box left empty.
// Driven through the toolkit's model: a press on an edit box gives it the focus.

#include "app/edit_box_style.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/toolkit.h"

namespace tuvexa {
namespace {

constexpr const char* kForm = R"(
[窗口 样式窗口]
place = 0, 0, 400, 100

[编辑框 标题]
place = 10, 10, 80, 24
textcolour = 255, 255, 255
backcolour = 40, 40, 40

[编辑框 角度]
place = 100, 10, 80, 24
text = 90
textcolour = 255, 255, 255
backcolour = 40, 40, 40

[编辑框 无样式]
place = 190, 10, 80, 24
textcolour = 255, 0, 0
backcolour = 0, 0, 255
)";

class EditBoxStyle : public ::testing::Test {
 protected:
  void SetUp() override {
    StartModelToolkit();
    RegisterForm(kForm);
    BindEditBoxFocusStyling("样式窗口", {"标题"});
    BindEditBoxFocusStyling("样式窗口", {"角度"}, EditBoxRestore::kDefaultZero);
    window_ = LoadFormWindow("样式窗口");
    ProcessPendingEvents();
  }
  void TearDown() override {
    ClearHandlers();
    StartModelToolkit();
  }
  Control C(const char* name) const { return FindControl(window_, name); }
  void Press(const char* name) const { InputMouse(C(name), Event::LeftMousePressed, 2, 2); }
  struct Look {
    int64_t text, back;
    bool operator==(const Look&) const = default;
  };
  Look LookOf(const char* name) const {
    return {ReadControlProperty(C(name), prop::kEditTextColour).AsInt(),
            ReadControlProperty(C(name), prop::kEditBackColour).AsInt()};
  }

  const Look focused_{0x000000, 0xFFFFFF};
  const Look unfocused_{0xFFFFFF, 0x282828};
  Control window_;
};

TEST_F(EditBoxStyle, TheLookFollowsTheFocusFromBoxToBox) {
  Press("标题");
  EXPECT_EQ(LookOf("标题"), focused_);
  EXPECT_EQ(LookOf("角度"), unfocused_);
  Press("角度");
  EXPECT_EQ(LookOf("标题"), unfocused_);
  EXPECT_EQ(LookOf("角度"), focused_);
  // A box without the styling keeps its own colours whatever the focus does.
  Press("无样式");
  EXPECT_EQ(LookOf("角度"), unfocused_);
  EXPECT_EQ(LookOf("无样式"), (Look{0x0000FF, 0xFF0000}));
}

TEST_F(EditBoxStyle, AnyEarlierLookEndsUnfocused) {
  WriteControlProperty(C("标题"), prop::kEditTextColour, 0x123456);
  WriteControlProperty(C("标题"), prop::kEditBackColour, 0x654321);
  Press("标题");
  Press("无样式");
  EXPECT_EQ(LookOf("标题"), unfocused_);
}

TEST_F(EditBoxStyle, OnlyANumberBoxLeftWithoutACharacterGetsZero) {
  const struct {
    const char* box;
    std::string typed, after;
  } cases[] = {
      {"角度", "", "0"},       {"角度", " ", " "},   {"角度", "　", "　"},  // a full-width blank too
      {"角度", "-45", "-45"},  {"角度", "abc", "abc"}, {"标题", "", ""},
  };
  for (const auto& c : cases) {
    Press(c.box);
    SetText(C(c.box), c.typed);
    Press("无样式");
    EXPECT_EQ(Text(C(c.box)), c.after) << c.box << " [" << c.typed << "]";
    EXPECT_EQ(LookOf(c.box), unfocused_) << c.box;
  }
}

TEST_F(EditBoxStyle, TheZeroIsTypedTextThatOthersHear) {
  int changes = 0;
  RegisterHandler("样式窗口", "角度", Event::TextChanged, [&](const EventArgs&) { ++changes; });
  Press("角度");
  SetText(C("角度"), "");
  changes = 0;
  Press("标题");
  EXPECT_EQ(changes, 1);  // whoever reads the box's number sees the 0
  EXPECT_EQ(Text(C("角度")), "0");
}

}  // namespace
}  // namespace tuvexa
