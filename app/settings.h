#pragma once
// The program's own settings: "settings.ini" (an INI file) in the run directory,
// section "设置". Written with the defaults when it does not exist.

#include <cstdint>
#include <string>

namespace tuvexa {

inline constexpr const char* kSettingsFileName = "settings.ini";
inline constexpr const char* kDefaultDeveloperTutorialAddress =
    "https://tuvexa.example.org/tutorials/designer";
inline constexpr const char* kDefaultUserTutorialAddress = "https://tuvexa.example.org/tutorials/batch";

// The most bytes "settings.ini" may have: it holds three short values. A
// larger file is not read (the start reads it, and stays quick) and not
// written over: every setting has its default.
inline constexpr uint64_t kMaxSettingsFileBytes = uint64_t{1} << 20;

struct TutorialAddresses {
  std::string developer;  // "开发者教程地址"
  std::string user;       // "使用者教程地址"
};

// Reads the two addresses; a missing key gives its default, and so does every
// key of a file that cannot be read or is past kMaxSettingsFileBytes. Creates
// the file with the defaults when there is none.
TutorialAddresses LoadTutorialAddresses();

// "模板口令": the RC4 key of the template package's parts. Every package uses
// "wokd", the default; a package made under another key opens only under that
// key. It keeps nothing secret: the key is in every copy of the program.
inline constexpr const char* kTemplatePassPhraseKey = "模板口令";
// The setting's bytes as the cipher takes them (GBK, as the Windows program
// keyed it), or "wokd" when it is missing or empty (or the file cannot be
// read, or is past kMaxSettingsFileBytes). Writes nothing.
std::string LoadTemplatePassPhrase();

}  // namespace tuvexa
