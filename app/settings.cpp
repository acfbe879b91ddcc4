#include "app/settings.h"

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/package.h"

namespace tuvexa {

namespace {

constexpr const char* kSection = "设置";
constexpr const char* kDeveloperKey = "开发者教程地址";
constexpr const char* kUserKey = "使用者教程地址";

}  // namespace

TutorialAddresses LoadTutorialAddresses() {
  const std::string path = JoinPath(GetRunDirectory(), kSettingsFileName);
  TutorialAddresses a{kDefaultDeveloperTutorialAddress, kDefaultUserTutorialAddress};
  if (!FileExists(path)) {
    // The defaults serve even when the file cannot be written.
    WriteIniValue(path, kSection, kDeveloperKey, a.developer);
    WriteIniValue(path, kSection, kUserKey, a.user);
    return a;
  }
  if (std::string v = ReadIniValue(path, kSection, kDeveloperKey); !v.empty()) a.developer = v;
  if (std::string v = ReadIniValue(path, kSection, kUserKey); !v.empty()) a.user = v;
  return a;
}

std::string LoadTemplatePassPhrase() {
  const std::string path = JoinPath(GetRunDirectory(), kSettingsFileName);
  std::string phrase = ReadIniValue(path, kSection, kTemplatePassPhraseKey);
  if (phrase.empty()) return std::string(kDefaultTemplatePassPhrase);
  return ToGbk(phrase);
}

}  // namespace tuvexa
