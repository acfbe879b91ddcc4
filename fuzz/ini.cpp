// The INI reader and writer over any file's bytes: the text keeps every
// byte, reading agrees with ReadIniValue, and a value written reads back.

#include "platform/ini/ini.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/files.h"
#include "platform/text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tuvexa;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const IniDocument document = IniDocument::Parse(bytes);
  IniText text(bytes);
  if (text.Bytes() != bytes) __builtin_trap();

  // The first sections read as ReadIniValue reads them from the file.
  static const std::string folder = MakeTemporaryFolder("fuzz-ini-");
  const std::string path = folder + "/config.ini";
  if (!WriteFileBytes(path, std::string_view(bytes), Sync::kRenameOnly)) return 0;
  size_t probes = 0;
  for (const std::string& section : document.Sections()) {
    if (++probes > 4) break;
    for (const char* key : {"图片路径", "k", ""}) {
      if (ReadIniValue(path, section, key) != document.Value(section, key)) __builtin_trap();
    }
  }

  // A value written into the file's first section (or a new one) reads back.
  const std::string section = document.Sections().empty() ? "配置" : document.Sections().front();
  const std::string value = "D:\\模板\\前页.png";
  if (text.SetValue(section, "图片路径", value) == IniText::npos) return 0;  // a name holds a line break
  const IniDocument written = IniDocument::Parse(text.Bytes());
  if (written.Value(section, "图片路径") != value) __builtin_trap();
  return 0;
}
