#pragma once
// The program's own settings: "settings.ini" (an INI file) in the run directory,
// section "设置". Written with the defaults when it does not exist.

#include <string>

namespace tuvexa {

inline constexpr const char* kSettingsFileName = "settings.ini";
inline constexpr const char* kDefaultDeveloperTutorialAddress = "https://tuvexa.example.org/tutorials/designer";
inline constexpr const char* kDefaultUserTutorialAddress = "https://tuvexa.example.org/tutorials/batch";

struct TutorialAddresses {
  std::string developer;  // "开发者教程地址"
  std::string user;       // "使用者教程地址"
};

// Reads the two addresses; a missing key gives its default. Creates the file
// with the defaults when there is none.
TutorialAddresses LoadTutorialAddresses();

}  // namespace tuvexa
