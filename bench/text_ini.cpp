// Cost of the text and INI helpers a batch calls per row: prints nanoseconds
// per call. Reading a key through IniDocument is what a batch does; a
// ReadIniValue per key (one file read each) is shown beside it.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "template/working_template.h"

namespace {

template <typename F>
void Measure(const char* name, int rounds, F f) {
  const auto start = std::chrono::steady_clock::now();
  size_t sink = 0;
  for (int i = 0; i < rounds; ++i) sink += f(i);
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
  std::printf("%-40s %10.1f ns/call  (%zu)\n", name, ns, sink % 10);
}

}  // namespace

int main() {
  using namespace tuvexa;
  // A template of 40 layers.
  const std::string path = GetTempDirectory() + "bench_config.ini";
  std::string text = "[配置]\r\n图片路径=C:\\模板\\前页.jpg\r\n插入二维码数量=20\r\n";
  for (int i = 1; i <= 20; ++i) {
    text += "[二维码" + std::to_string(i) + "]\r\n";
    for (const auto key : kQrLayerKeys) text += std::string(key) + "=" + std::to_string(i * 10) + "\r\n";
    text += "[标题" + std::to_string(i) + "]\r\n";
    for (const auto key : kTextLayerKeys)
      text += std::string(key) + "=微软雅黑 " + std::to_string(i) + "\r\n";
  }
  WriteFileBytes(path, std::string_view(ToGbk(text)));

  const IniDocument doc = IniDocument::Load(path);
  Measure("IniDocument::Value", 1000000, [&](int i) {
    return doc.Value(i % 2 ? "二维码7" : "标题13", i % 2 ? kQrSizeKey : kTextFontKey).size();
  });
  Measure("IniDocument::Load (40 layers)", 2000,
          [&](int) { return IniDocument::Load(path).Sections().size(); });
  Measure("ReadIniValue (40 layers)", 2000,
          [&](int) { return ReadIniValue(path, "标题20", kTextColourKey).size(); });
  Measure("ToNumber", 1000000,
          [](int i) { return static_cast<size_t>(ToNumber(i % 2 ? "  123.5" : "１６７７")); });
  Measure("FindText", 1000000, [](int i) {
    return static_cast<size_t>(FindText("姓名1,电话2,二维码13,地址4,", i % 2 ? "二维码13" : "地址", 1));
  });
  Measure("FindText ignoring case", 1000000,
          [](int) { return static_cast<size_t>(FindText("TomJerryTOMtomSpikeTyke", "tyke", 1, true)); });
  Measure("ToGbk (20 characters)", 200000,
          [](int) { return ToGbk("张三李四王五赵六，欢迎光临本店abc").size(); });
  Measure("FromGbk (20 characters)", 200000, [](int) {
    return FromGbk(
               "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5\xCE\xE5\xD5\xD4\xC1\xF9"
               "abc")
        .size();
  });
  Measure("GbkWidth", 1000000, [](int) { return GbkWidth("张三李四王五赵六，欢迎光临本店abc"); });
  std::filesystem::remove(path);
  return 0;
}
