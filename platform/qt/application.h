#pragma once
// The program's one Qt application, Chinese whatever the system's locale:
// Qt's own texts (dialog buttons and captions), its dates, numbers and sizes.
// platform/ code only.

namespace tuvexa {

// Makes the Qt application when there is none yet; `platform` names Qt's
// platform plugin ("offscreen"), nullptr for the default. Window thread.
void MakeQtApplication(const char* platform);

// Gives an application made elsewhere Qt's Chinese texts and the Chinese
// locale as far as it still can (the system locale Qt read at its start
// stays). Once per application; MakeQtApplication does it itself.
void SpeakChinese();

}  // namespace tuvexa
