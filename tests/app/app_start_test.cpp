// Start-up, the launcher and the tutorials window, driven through the toolkit's model.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/click_sound.h"
#include "app/globals.h"
#include "app/launcher.h"
#include "app/settings.h"
#include "app/start.h"
#include "app/tutorials.h"
#include "app/windows.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/sys/sound.h"
#include "platform/sys/url.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// Each test gets its own temporary run directory and a fresh model toolkit. TearDown frees the
// globals and resets the run directory and the web address opener to "xdg-open", so a recording
// opener set by one test never reaches the next.
class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRunDirectory(dir_.str());
    StartModelToolkit();
  }
  void TearDown() override {
    FreeGlobals();
    SetRunDirectory("");
    SetWebAddressOpener("xdg-open");
  }
  // Brings up the frame as StartProgram does, without running the loop.
  Control OpenLauncher() {
    // Globals come first, then the exit hook that frees them, then the handlers, so that the
    // launcher's buttons are bound by the time the form loads.
    InitProgramGlobals();
    RegisterExitHook(FreeProgramGlobals);
    RegisterWindowHandlers();
    const Control launcher = LoadFormWindow(kLauncherWindow);
    // Lets the newly loaded window finish showing before the test looks at or clicks it.
    ProcessPendingEvents();
    return launcher;
  }
  static std::vector<std::string> OpenWindowNames() {
    std::vector<std::string> names;
    for (Control w : OpenWindows()) names.push_back(ControlName(w));
    return names;
  }
  test::TempDir dir_;
};

// The posted task runs on the window thread only once StartProgram's loop is running. The hook it
// adds runs after FreeProgramGlobals. Calling RunExitHooks again after StartProgram returns leaves
// the count at 1, so the hooks run no more than once.
TEST_F(AppStart, SmallButtonEndsTheProgramAndFreesTheStateOnce) {
  int hookRuns = 0;
  // Clicks the close button once the loop runs.
  PostToWindowThread([&] {
    ASSERT_TRUE(GlobalsExist());
    RegisterExitHook([&] {
      ++hookRuns;
      EXPECT_FALSE(GlobalsExist());  // FreeProgramGlobals ran first
    });
    InputClick(FindControl(kLauncherWindow, "图形按钮5"));
  });
  EXPECT_EQ(StartProgram(), 0);
  EXPECT_FALSE(GlobalsExist());
  EXPECT_EQ(hookRuns, 1);
  RunExitHooks();
  EXPECT_EQ(hookRuns, 1);
}

TEST_F(AppStart, LauncherShowsItsControlsAsLaidOut) {
  const Control launcher = OpenLauncher();
  EXPECT_EQ(Text(launcher), "Tuvexa");
  struct Place {
    const char* name;
    int left, top, width, height;
    const char* text;
  } places[] = {
      {"透明标签5", 104, 49, 542, 88, "Tuvexa"},  {"图形按钮1", 104, 176, 160, 160, ""},
      {"透明标签6", 104, 352, 160, 24, "开发者"}, {"图形按钮2", 292, 176, 160, 160, ""},
      {"透明标签1", 292, 352, 160, 24, "使用者"}, {"图形按钮4", 480, 176, 160, 160, ""},
      {"透明标签2", 480, 352, 160, 24, "使用教程"}, {"图形按钮5", 701, 16, 33, 17, ""},
  };
  // An entry with empty text is a picture button, and only its place is checked. The labels also
  // get their text compared.
  for (const Place& p : places) {
    const Control c = FindControl(launcher, p.name);
    ASSERT_TRUE(c) << p.name;
    EXPECT_EQ(Left(c), p.left) << p.name;
    EXPECT_EQ(Top(c), p.top) << p.name;
    EXPECT_EQ(Width(c), p.width) << p.name;
    EXPECT_EQ(Height(c), p.height) << p.name;
    if (*p.text) {
      EXPECT_EQ(Text(c), p.text);
    }
  }
  EXPECT_EQ(Left(launcher), 50);
  EXPECT_EQ(Width(launcher), 750);
  EXPECT_EQ(Height(launcher), 455);
  // The first picture button must carry a hover picture, not just its normal one.
  EXPECT_FALSE(PictureBytes(FindControl(launcher, "图形按钮1"), prop::kButtonHot).empty());
}

TEST_F(AppStart, LauncherButtonsOpenTheirWindowAndCloseTheLauncher) {
  struct Case {
    const char* button;
    const char* window;
  } cases[] = {{"图形按钮1", kDesignerWindow}, {"图形按钮2", kBatchWindow}, {"图形按钮4", kTutorialsWindow}};
  for (const Case& c : cases) {
    // Every case starts from a new toolkit and a new launcher, and ends by freeing the globals, so
    // one button's window never leaks into the next case.
    StartModelToolkit();
    const Control launcher = OpenLauncher();
    InputClick(FindControl(launcher, c.button));
    EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{c.window})) << c.button;
    EXPECT_FALSE(IsOpen(launcher));
    // The new window is made active through pending events, so they are processed before
    // ActiveWindow is read.
    ProcessPendingEvents();
    EXPECT_EQ(ControlName(ActiveWindow()), c.window);
    FreeGlobals();
  }
}

TEST_F(AppStart, TutorialsBackButtonGivesAFreshLauncher) {
  const Control launcher = OpenLauncher();
  InputClick(FindControl(launcher, "图形按钮4"));
  const Control tutorials = FindWindow(kTutorialsWindow);
  ASSERT_TRUE(tutorials);
  EXPECT_EQ(Text(FindControl(tutorials, "透明标签6")), "开发者教程");
  EXPECT_EQ(Text(FindControl(tutorials, "透明标签2")), "使用者教程");
  InputClick(FindControl(tutorials, "图形按钮5"));
  EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{kLauncherWindow}));
  EXPECT_FALSE(IsOpen(tutorials));
  // The back button builds a new launcher window rather than reopening the one the tutorials
  // window replaced.
  EXPECT_NE(FindWindow(kLauncherWindow), launcher);
  // The fresh launcher works like the first.
  InputClick(FindControl(kLauncherWindow, "图形按钮2"));
  EXPECT_EQ(OpenWindowNames(), (std::vector<std::string>{kBatchWindow}));
}

// A stand-in browser: a script that writes each argument it gets on a line.
std::string RecordingOpener(const test::TempDir& dir) {
  // The script appends each argument it gets as one line to "opener.sh.log" (its own path plus
  // ".log"). This shows whether an address arrived as a single argument with its quotes, ampersand
  // and semicolon untouched.
  const std::string script = dir.file("opener.sh");
  test::WriteAll(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.log\"\n");
  chmod(script.c_str(), 0755);
  return script;
}

std::string WaitForFile(const std::string& path) {
  // Waits up to 500 × 10 ms = 5 s for the log to appear, then up to another 0.5 s for a line
  // ending. It falls back to whatever text is there, or "" if none.
  for (int i = 0; i < 500 && !FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int i = 0; i < 50; ++i) {  // the opener may still be writing
    const auto text = TryReadFileText(path);
    if (text && !text->empty() && text->back() == '\n') return *text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return TryReadFileText(path).value_or("");
}

TEST_F(AppStart, TutorialButtonOpensTheAddressAndTheWindowStaysOpen) {
  const std::string opener = RecordingOpener(dir_);
  SetWebAddressOpener(opener);
  // The user address holds a blank and a "$(touch x)" command substitution. The developer address
  // holds quotes, "&" and ";", and is still a valid address.
  ASSERT_TRUE(WriteIniValue(JoinPath(dir_.str(), kSettingsFileName), "设置", "使用者教程地址",
                            "https://example.org/a b;$(touch x)"));
  ASSERT_TRUE(WriteIniValue(JoinPath(dir_.str(), kSettingsFileName), "设置", "开发者教程地址",
                            "https://example.org/guide?x=1&y='2';echo"));
  OpenLauncher();
  InputClick(FindControl(kLauncherWindow, "图形按钮4"));
  const Control tutorials = FindWindow(kTutorialsWindow);
  InputClick(FindControl(tutorials, "图形按钮1"));
  EXPECT_EQ(WaitForFile(opener + ".log"), "https://example.org/guide?x=1&y='2';echo\n");
  EXPECT_TRUE(IsOpen(tutorials));
  // An address with a blank is refused and reported, never handed to a shell.
  ScriptedResponder answers;
  // Queues an OK answer for the message box the refused address brings up.
  answers.Button(kAnswerOk);
  InputClick(FindControl(tutorials, "图形按钮3"));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].title, "错误");
  // No file "x" in the run directory means the command substitution was never run.
  EXPECT_FALSE(FileExists(dir_.file("x")));
  EXPECT_TRUE(IsOpen(tutorials));
}

TEST_F(AppStart, SettingsAreWrittenWithDefaultsOnlyWhenMissing) {
  const std::string path = JoinPath(dir_.str(), kSettingsFileName);
  // The first load finds no settings file and writes both defaults into it.
  TutorialAddresses a = LoadTutorialAddresses();
  EXPECT_EQ(a.developer, kDefaultDeveloperTutorialAddress);
  EXPECT_EQ(ReadIniValue(path, "设置", "使用者教程地址"), kDefaultUserTutorialAddress);
  EXPECT_TRUE(IsWebAddress(a.developer));
  EXPECT_TRUE(IsWebAddress(a.user));
  ASSERT_TRUE(WriteIniValue(path, "设置", "开发者教程地址", "http://intranet/dev"));
  // An empty value reads as the default but stays empty on disk.
  ASSERT_TRUE(WriteIniValue(path, "设置", "使用者教程地址", ""));
  a = LoadTutorialAddresses();
  EXPECT_EQ(a.developer, "http://intranet/dev");
  EXPECT_EQ(a.user, kDefaultUserTutorialAddress);
  EXPECT_EQ(ReadIniValue(path, "设置", "使用者教程地址"), "");  // not rewritten
}

// A "settings.ini" past its bound is neither read (the start stays quick)
// nor written over: every setting has its default.
TEST_F(AppStart, ASettingsFilePastItsBoundIsIgnoredAndKept) {
  const std::string path = JoinPath(dir_.str(), kSettingsFileName);
  const std::string head = ToGbk("[设置]\r\n开发者教程地址=http://intranet/dev\r\n模板口令=abcd\r\n");
  // The sizes tested are exactly the bound, one byte past it, and 1 GiB. The head is written first
  // and the rest is a sparse run.
  for (const uint64_t size : {kMaxSettingsFileBytes, kMaxSettingsFileBytes + 1, uint64_t{1} << 30}) {
    test::WriteSparse(path, head, size);
    const bool read = size <= kMaxSettingsFileBytes;
    InitGlobals();  // as the start does, before any window
    EXPECT_EQ(Globals().DeveloperTutorialAddress,
              read ? "http://intranet/dev" : kDefaultDeveloperTutorialAddress)
        << size;
    EXPECT_EQ(Globals().UserTutorialAddress, kDefaultUserTutorialAddress) << size;
    // When the file is not read, the pass phrase falls back to the built-in default.
    EXPECT_EQ(LoadTemplatePassPhrase(), read ? "abcd" : "wokd") << size;
    // The same size and the same first bytes show that the file was not written over.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    std::ifstream in(path, std::ios::binary);
    std::string start(head.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, head);
    FreeGlobals();
  }
}

TEST_F(AppStart, ProgramStateStartsEmpty) {
  InitProgramGlobals();
  const ProgramGlobals& g = Globals();
  EXPECT_TRUE(g.SectionList.empty());
  EXPECT_EQ(g.PictureLayerCount, 0);
  EXPECT_EQ(g.QrLayerCount, 0);
  EXPECT_EQ(g.ShapeLayerCount, 0);
  EXPECT_TRUE(g.TitleColumnList.empty());
  EXPECT_TRUE(g.UsedNameList.empty());
  EXPECT_EQ(g.TableImportedFlag, 0);
  for (const PointInt32& p : g.PlacementHandles) EXPECT_EQ(p.x + p.y, 0);
  FreeProgramGlobals();
  // The second release must be harmless, and GlobalsExist must still report none afterwards.
  FreeProgramGlobals();  // a second release does nothing
  EXPECT_FALSE(GlobalsExist());
}

TEST(ClickSound, IsAStereo16BitPcmWaveOfTheAgreedSize) {
  const std::vector<uint8_t>& wav = ClickSound();
  // The exact byte count pins the embedded clip, and the data chunk must end exactly at the end of
  // the buffer.
  EXPECT_EQ(wav.size(), 299824u);
  const auto format = ParseWave(wav);
  ASSERT_TRUE(format);
  EXPECT_EQ(format->channels, 2);
  EXPECT_EQ(format->sampleRate, 44100);
  EXPECT_EQ(format->bitsPerSample, 16);
  EXPECT_EQ(format->dataOffset + format->dataSize, wav.size());
  bool sound = false;
  // 4000 bytes of 16-bit stereo is 1000 frames, about 23 ms at 44100 Hz. The clip must not be
  // silent over that start.
  for (size_t i = format->dataOffset; i < format->dataOffset + 4000 && !sound; ++i) sound = wav[i] != 0;
  EXPECT_TRUE(sound);
}

}  // namespace
}  // namespace tuvexa
