#include "app/settings.h"

#include <string_view>

#include "platform/sys/files.h"

namespace tuvexa {

namespace {

constexpr std::string_view kSection = "设置";
constexpr std::string_view kDeveloperKey = "开发者教程地址";
constexpr std::string_view kUserKey = "使用者教程地址";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value of a key of section "设置"; empty when absent.
std::string Lookup(std::string_view text, std::string_view key) {
  bool inSection = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.front() == '[') {
      const size_t close = line.find(']');
      inSection = close != std::string_view::npos && Trim(line.substr(1, close - 1)) == kSection;
      continue;
    }
    const size_t eq = line.find('=');
    if (inSection && eq != std::string_view::npos && Trim(line.substr(0, eq)) == key) {
      return std::string(Trim(line.substr(eq + 1)));
    }
  }
  return {};
}

}  // namespace

TutorialAddresses LoadTutorialAddresses() {
  const std::string path = JoinPath(GetRunDirectory(), kSettingsFileName);
  TutorialAddresses a{kDefaultDeveloperTutorialAddress, kDefaultUserTutorialAddress};
  if (!FileExists(path)) {
    const std::string text = "[" + std::string(kSection) + "]\r\n" + std::string(kDeveloperKey) + "=" +
                             a.developer + "\r\n" + std::string(kUserKey) + "=" + a.user + "\r\n";
    WriteFileBytes(path, std::string_view(text));  // the defaults serve even when it cannot be written
    return a;
  }
  const std::string text = TryReadFileText(path).value_or(std::string());
  if (std::string v = Lookup(text, kDeveloperKey); !v.empty()) a.developer = v;
  if (std::string v = Lookup(text, kUserKey); !v.empty()) a.user = v;
  return a;
}

}  // namespace tuvexa
