/*
 * Turns program calls for message boxes, common dialogs and folder pickers into DialogRequests
 * answered by ui::AskDialog, then writes a confirmed answer back into the dialog control's
 * properties. ScriptedResponder installs itself as the responder for its lifetime. It answers each
 * request from a first-in-first-out queue, records every request, and throws UnansweredDialog when
 * the queue is empty or the next answer is for another kind of dialog.
 */
#include "platform/ui/dialogs.h"

#include "platform/sys/files.h"
#include "platform/ui/internal.h"

namespace tuvexa {

int ShowMessageBox(const std::string& text, int flags, const std::string& title) {
  DialogRequest q;
  q.type = DialogType::MessageBox;
  q.text = text;
  q.flags = flags;
  q.title = title;
  return ui::AskDialog(q).button;
}

void ShowErrorBox(const std::string& text) { ShowMessageBox(text, kMessageIconError, kErrorMessageTitle); }

bool ShowCommonDialog(Control dialog) {
  if (!IsOpen(dialog)) return false;
  DialogRequest q;
  // Any kind value other than save, font or colour, including unknown ones, opens a file-open
  // dialog.
  const int kind = static_cast<int>(ReadControlProperty(dialog, prop::kDialogKind).AsInt());
  q.type = kind == kSaveFileDialog ? DialogType::SaveFile
           : kind == kFontDialog   ? DialogType::Font
           : kind == kColourDialog ? DialogType::Colour
                                   : DialogType::OpenFile;
  q.title = ReadControlProperty(dialog, prop::kDialogTitle).AsText();
  q.filter = ReadControlProperty(dialog, prop::kDialogFilter).AsText();
  q.defaultExtension = ReadControlProperty(dialog, prop::kDialogDefaultExtension).AsText();
  q.fileName = ReadControlProperty(dialog, prop::kDialogFileName).AsText();
  q.folder = ReadControlProperty(dialog, prop::kDialogFolder).AsText();
  q.font.name = ReadControlProperty(dialog, prop::kDialogFontName).AsText();
  q.font.size = ReadControlProperty(dialog, prop::kDialogFontSize).AsReal();
  q.font.bold = ReadControlProperty(dialog, prop::kDialogBold).AsInt() != 0;
  q.colour = static_cast<Colour>(ReadControlProperty(dialog, prop::kDialogColour).AsInt());

  const DialogAnswer a = ui::AskDialog(q);
  // The control is checked again after the answer, so properties are written only to a dialog that
  // is still open.
  if (!a.confirmed || !IsOpen(dialog)) return false;
  switch (q.type) {
    case DialogType::OpenFile:
    case DialogType::SaveFile: {
      if (a.path.empty()) return false;
      std::string path = a.path;
      std::string ext = q.defaultExtension;
      while (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
      if (q.type == DialogType::SaveFile && !ext.empty() &&
          LastPathComponent(path).find('.') == std::string::npos) {
        path += "." + ext;
      }
      WriteControlProperty(dialog, prop::kDialogFileName, path);
      break;
    }
    case DialogType::Font:
      WriteControlProperty(dialog, prop::kDialogFontName, a.font.name);
      // The chosen size is truncated toward zero, so 10.5 is stored as 10.
      WriteControlProperty(dialog, prop::kDialogFontSize, static_cast<int64_t>(a.font.size));
      WriteControlProperty(dialog, prop::kDialogBold, a.font.bold ? 1 : 0);
      // Only the low 24 bits of the colour are kept; any top byte is dropped.
      WriteControlProperty(dialog, prop::kDialogColour, static_cast<int64_t>(a.colour & 0xFFFFFF));
      break;
    case DialogType::Colour:
      WriteControlProperty(dialog, prop::kDialogColour, static_cast<int64_t>(a.colour & 0xFFFFFF));
      break;
    default:
      break;
  }
  return true;
}

std::string BrowseForFolder(const std::string& title) {
  DialogRequest q;
  q.type = DialogType::Folder;
  q.title = title;
  const DialogAnswer a = ui::AskDialog(q);
  // A cancelled picker gives the empty text.
  return a.confirmed ? a.path : std::string();
}

void SetDialogResponder(DialogResponder responder) { ui::SetResponder(std::move(responder)); }

bool HasDialogResponder() { return ui::HaveResponder(); }

// ---- ScriptedResponder ------------------------------------------------------------

ScriptedResponder::ScriptedResponder() {
  // The installed lambda holds this, so requests are answered through this object until the
  // destructor uninstalls it by setting a null responder.
  SetDialogResponder([this](const DialogRequest& q) { return Answer(q); });
}

ScriptedResponder::~ScriptedResponder() { SetDialogResponder(nullptr); }

ScriptedResponder& ScriptedResponder::Queue(Expect expect, DialogAnswer answer) {
  answers_.push_back({expect, std::move(answer)});
  return *this;
}

ScriptedResponder& ScriptedResponder::Button(int button) {
  DialogAnswer a;
  a.button = button;
  a.confirmed = true;
  return Queue(Expect::MessageBox, a);
}

ScriptedResponder& ScriptedResponder::File(const std::string& path) {
  DialogAnswer a;
  a.confirmed = true;
  a.path = path;
  return Queue(Expect::File, a);
}

ScriptedResponder& ScriptedResponder::Folder(const std::string& path) {
  DialogAnswer a;
  // An empty path queues an unconfirmed answer, which BrowseForFolder turns into "".
  a.confirmed = !path.empty();
  a.path = path;
  return Queue(Expect::Folder, a);
}

ScriptedResponder& ScriptedResponder::FontChoice(const CanvasFont& font, Colour colour) {
  DialogAnswer a;
  a.confirmed = true;
  a.font = font;
  a.colour = colour;
  return Queue(Expect::Font, a);
}

ScriptedResponder& ScriptedResponder::ColourChoice(Colour colour) {
  DialogAnswer a;
  a.confirmed = true;
  a.colour = colour;
  return Queue(Expect::Colour, a);
}

ScriptedResponder& ScriptedResponder::MenuChoice(const std::string& item) {
  DialogAnswer a;
  // An empty item queues an unconfirmed answer, as if the menu were dismissed.
  a.confirmed = !item.empty();
  a.menuItem = item;
  return Queue(Expect::Menu, a);
}

ScriptedResponder& ScriptedResponder::Cancel() {
  DialogAnswer a;
  a.confirmed = false;
  // This answer matches a dialog of any kind; kAnswerCancel is the button a message box reports.
  a.button = kAnswerCancel;
  return Queue(Expect::Any, a);
}

DialogAnswer ScriptedResponder::Answer(const DialogRequest& request) {
  // The request is recorded before any check, so even a request that ends in a throw appears in
  // requests_.
  requests_.push_back(request);
  // Indexed by the DialogType value, so these seven names must follow the enum's order.
  static const char* kNames[] = {"message box", "open-file dialog", "save-file dialog", "font dialog",
                                 "colour dialog", "folder picker", "pop-up menu"};
  const std::string asked = std::string(kNames[static_cast<int>(request.type)]) + " \"" + request.title +
                            "\" / \"" + request.text + "\"";
  if (answers_.empty()) throw UnansweredDialog("no answer queued for the " + asked);
  // The front answer is copied and only popped after the kind check passes, so a mismatched answer
  // stays at the front of the queue.
  Queued next = answers_.front();
  Expect want = Expect::Any;
  switch (request.type) {
    case DialogType::MessageBox: want = Expect::MessageBox; break;
    case DialogType::OpenFile:
    case DialogType::SaveFile: want = Expect::File; break;
    case DialogType::Folder: want = Expect::Folder; break;
    case DialogType::Font: want = Expect::Font; break;
    case DialogType::Colour: want = Expect::Colour; break;
    case DialogType::PopupMenu: want = Expect::Menu; break;
  }
  if (next.expect != Expect::Any && next.expect != want) {
    throw UnansweredDialog("the next queued answer is for another kind of dialog than the " + asked);
  }
  answers_.pop_front();
  return next.answer;
}

}  // namespace tuvexa
