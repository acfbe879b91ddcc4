#pragma once
// Message boxes, common dialogs, the folder picker and pop-up menus. Each is
// shown by the view (Qt) unless a responder is installed, which answers it
// instead and can record what was asked (tests). With neither, asking is a
// fault: UnansweredDialog is thrown, so a test fails at once and never hangs.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/image/picture.h"
#include "platform/ui/toolkit.h"

namespace tuvexa {

// ShowMessageBox flags: buttons in the low bits, an icon in the next.
inline constexpr int kMessageOk = 0;
inline constexpr int kMessageOkCancel = 1;
inline constexpr int kMessageYesNoCancel = 3;
inline constexpr int kMessageYesNo = 4;
inline constexpr int kMessageIconError = 16;
inline constexpr int kMessageIconQuestion = 32;
inline constexpr int kMessageIconWarning = 48;
inline constexpr int kMessageIconInformation = 64;

// ShowMessageBox results.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 5;
inline constexpr int kAnswerNo = 6;

inline constexpr const char* kDefaultMessageTitle = "信息：";
inline constexpr const char* kErrorMessageTitle = "错误";

// Told when an operation ran out of memory and stopped where it was; the
// program goes on. Every handler the window system's input or a timer tick
// reaches is guarded by it.
inline constexpr const char* kOutOfMemoryMessage = "内存不足，操作没有完成。";

// Shows a modal message box; returns the button chosen (kAnswerOk, kAnswerYes, ...).
int ShowMessageBox(const std::string& text, int flags = kMessageOk,
                   const std::string& title = kDefaultMessageTitle);
// A failure told to the user: a message box titled "错误" with the error icon
// and an OK button.
void ShowErrorBox(const std::string& text);
// Runs a common dialog control of the kind its property 8 names (open file,
// save file, font, colour). True when the user confirmed; the choice is then in
// its properties (10 file name; 25, 26, 21, 20 font name, size, bold, colour;
// 20 colour). A save dialog adds its default extension to a name without one.
bool ShowCommonDialog(Control dialog);
// The chosen folder, or the empty text.
std::string BrowseForFolder(const std::string& title);

enum class DialogType { MessageBox, OpenFile, SaveFile, Font, Colour, Folder, PopupMenu };

struct DialogRequest {
  DialogType type = DialogType::MessageBox;
  std::string text;   // message
  std::string title;
  int flags = 0;      // message box
  std::string filter;            // file dialogs: "description|pattern|..."
  std::string defaultExtension;  // save dialog
  std::string fileName;          // file dialogs: the name it starts with
  std::string folder;            // file dialogs: the folder it starts in
  CanvasFont font;               // font dialog: the font it starts with
  Colour colour = 0;             // font and colour dialogs
  std::vector<std::string> menuItems;  // pop-up menu: item names
  std::vector<bool> menuItemEnabled;
  std::vector<std::string> menuItemCaptions;   // pop-up menu: caption and shortcut text
  std::vector<std::string> menuItemShortcuts;  // of each item, as the model holds them
  uint64_t ownerWindow = 0;                    // the window the dialog belongs to (0: none)
  int x = 0, y = 0;              // pop-up menu: screen point
};

struct DialogAnswer {
  bool confirmed = false;  // file, font, colour, folder
  int button = kAnswerOk;  // message box
  std::string path;        // file or folder
  CanvasFont font;
  Colour colour = 0;
  std::string menuItem;    // pop-up menu: the item chosen, or empty
};

using DialogResponder = std::function<DialogAnswer(const DialogRequest&)>;

// Installs (or, with an empty function, removes) the responder.
void SetDialogResponder(DialogResponder responder);
bool HasDialogResponder();

class UnansweredDialog : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A responder for tests: answers requests in the order the answers were
// queued, records every request, and throws UnansweredDialog for a request it
// has no answer for. Installs itself while it lives.
class ScriptedResponder {
 public:
  ScriptedResponder();
  ~ScriptedResponder();
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  ScriptedResponder& Button(int button);  // the next message box's answer
  ScriptedResponder& File(const std::string& path);  // confirms the next file dialog
  ScriptedResponder& Folder(const std::string& path);  // empty: cancelled
  ScriptedResponder& FontChoice(const CanvasFont& font, Colour colour);
  ScriptedResponder& ColourChoice(Colour colour);
  ScriptedResponder& MenuChoice(const std::string& item);  // empty: closed without a choice
  ScriptedResponder& Cancel();  // cancels the next dialog of any kind

  const std::vector<DialogRequest>& Requests() const { return requests_; }
  size_t Pending() const { return answers_.size(); }

 private:
  enum class Expect { Any, MessageBox, File, Folder, Font, Colour, Menu };
  struct Queued {
    Expect expect;
    DialogAnswer answer;
  };
  DialogAnswer Answer(const DialogRequest& request);
  ScriptedResponder& Queue(Expect expect, DialogAnswer answer);
  std::vector<DialogRequest> requests_;
  std::deque<Queued> answers_;
};

}  // namespace tuvexa
