// The template package reader and unpacker, as the designer's "打开模板" and
// the batch's template load take a package. A package the reader accepts
// unpacks, and the unpacked working template points at the unpacked front page.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "template/package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tuvexa;
  const std::span<const uint8_t> bytes(data, size);
  const bool pages = ReadTemplatePackage(bytes, PackagePictures::kPagesOnly).ok();
  const bool all = ReadTemplatePackage(bytes, PackagePictures::kAll).ok();
  if (all && !pages) __builtin_trap();  // the batch takes no more than the designer does
  if (!pages) return 0;

  static const std::string folder = MakeTemporaryFolder("fuzz-package-");
  const std::string package = folder + "/模板.vqd";
  const std::string out = folder + "/run";
  if (!WriteFileBytes(package, bytes, Sync::kRenameOnly)) return 0;
  for (const PackagePictures which : {PackagePictures::kPagesOnly, PackagePictures::kAll}) {
    if (which == PackagePictures::kAll && !all) break;
    const PackageResult<UnpackedTemplate> unpacked = UnpackTemplatePackage(package, out, which);
    if (!unpacked) __builtin_trap();
    const IniDocument config = IniDocument::Load(unpacked.value().config);
    if (config.Value("配置", "图片路径") != unpacked.value().front) __builtin_trap();
    std::filesystem::remove_all(out);
  }
  return 0;
}
