/*
 * Reads the tutorial addresses and the template pass phrase from the INI file in the run
 * directory. Each value falls back to a built-in default when it is empty or the file cannot be
 * loaded. Only LoadTutorialAddresses writes, and only when the file is missing.
 */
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

// The settings, or none when the file cannot be read or is too large.
IniDocument LoadSettings(const std::string& path) { return IniDocument::Load(path, kMaxSettingsFileBytes); }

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
  const IniDocument settings = LoadSettings(path);
  // An empty value keeps the default; this covers a key absent from the file and a document that
  // failed to load.
  if (const std::string& v = settings.Value(kSection, kDeveloperKey); !v.empty()) a.developer = v;
  if (const std::string& v = settings.Value(kSection, kUserKey); !v.empty()) a.user = v;
  return a;
}

std::string LoadTemplatePassPhrase() {
  const std::string path = JoinPath(GetRunDirectory(), kSettingsFileName);
  const IniDocument settings = LoadSettings(path);
  const std::string& phrase = settings.Value(kSection, kTemplatePassPhraseKey);
  if (phrase.empty()) return std::string(kDefaultTemplatePassPhrase);
  // Only a non-empty setting is converted to GBK; the default phrase is returned as it stands.
  return ToGbk(phrase);
}

}  // namespace tuvexa
