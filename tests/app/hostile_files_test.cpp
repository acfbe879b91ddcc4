// Damaged and hostile files (tests/data/hostile, and three made here because
// they are too big to keep), each taken the way a user hands it to the
// program: a picture decoded, a template opened in the designer, a template
// loaded and a table imported in the batch window. Each runs in a child
// process, so that a crash, a hang or a runaway allocation fails the test
// instead of ending it. Every file gets an "错误" box or a sound result; the
// child lives, ends in time, and holds memory bounded by a small multiple of
// the file's size above what the same path takes for a small sound file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/start.h"
#include "app/windows.h"
#include "batch/batch_window.h"
#include "designer/designer_window.h"
#include "platform/canvas/canvas.h"
#include "platform/crypto/rc4.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "template/package.h"
#include "template/template_commands.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- The files too big to keep ---------------------------------------------------------

// An LZW stream of `total` zero pixels at minimum code size 2, packed as
// tightly as the standard GIF compressor packs a run: codes of 3 to 12
// bits, each one pixel longer than the last, a clear code when the table is full.
Bytes LzwZeroRun(uint64_t total) {
  constexpr int kClear = 4, kEnd = 5, kFirstBits = 3;
  Bytes out;
  uint64_t acc = 0;
  int held = 0;
  int bits = kFirstBits, maxCode = (1 << bits) - 1, next = kClear + 2;
  bool clearing = false;
  const auto output = [&](int code) {
    acc |= static_cast<uint64_t>(code) << held;
    held += bits;
    while (held >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      held -= 8;
    }
    if (next > maxCode || clearing) {
      if (clearing) {
        bits = kFirstBits;
        maxCode = (1 << bits) - 1;
        clearing = false;
      } else {
        ++bits;
        maxCode = bits == 12 ? 4096 : (1 << bits) - 1;
      }
    }
  };
  output(kClear);
  uint64_t longest = 1, remaining = total;
  while (remaining > 0) {
    const uint64_t run = std::min(longest, remaining);
    remaining -= run;
    output(run == 1 ? 0 : kClear + 2 + static_cast<int>(run - 2));
    if (remaining == 0) break;
    if (next < 4096) {
      ++next;
      if (run == longest) ++longest;
    } else {
      next = kClear + 2;
      clearing = true;
      output(kClear);
      longest = 1;
    }
  }
  output(kEnd);
  if (held > 0) out.push_back(static_cast<uint8_t>(acc));
  return out;
}

void PutLe16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A GIF of a screenWidth x screenHeight screen whose one frame, at 0, 0, is
// frameWidth x frameHeight zero pixels.
Bytes BigGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t frameWidth, uint16_t frameHeight) {
  Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
  PutLe16(g, screenWidth);
  PutLe16(g, screenHeight);
  g.insert(g.end(), {0x81, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0});
  g.insert(g.end(), {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0});
  g.insert(g.end(), {0x2C, 0, 0, 0, 0});
  PutLe16(g, frameWidth);
  PutLe16(g, frameHeight);
  g.insert(g.end(), {0, 2});
  const Bytes data = LzwZeroRun(uint64_t{frameWidth} * frameHeight);
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    g.push_back(static_cast<uint8_t>(n));
    g.insert(g.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
             data.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  g.insert(g.end(), {0, 0x3B});
  return g;
}

Bytes Gbk(const std::string& utf8) {
  const std::string gbk = ToGbk(utf8);
  return Bytes(gbk.begin(), gbk.end());
}

// A package of plain parts as the writer lays them out.
Bytes PackageOf(const std::vector<Bytes>& parts) {
  Bytes out(kPackageSeparator.begin(), kPackageSeparator.end());
  for (const Bytes& part : parts) {
    const Bytes cipher = EncryptRc4(part, kDefaultTemplatePassPhrase);
    out.insert(out.end(), cipher.begin(), cipher.end());
    out.insert(out.end(), kPackageSeparator.begin(), kPackageSeparator.end());
  }
  return out;
}

// Writes the three made files into folder (as the fixtures' make_big.py does).
void MakeBigFiles(const test::TempDir& folder) {
  test::WriteAll(folder.file("gif-frame-larger-than-screen-slow.gif"), BigGif(1, 1, 65535, 65535));
  const Bytes page = EncodePicture(Picture(7, 5, 0xFF000000u), ImageFileType::kBmp);
  const Bytes sound = Gbk("[配置]\r\n图片路径=a.bmp\r\n");
  Bytes config = sound;
  for (int i = 0; i < 5'000'000; ++i) config.insert(config.end(), {'\r', '\n'});
  test::WriteAll(folder.file("vqd-config-10m-empty-lines-memory.vqd"), PackageOf({config, page, {}}));
  Bytes parts = PackageOf({sound, page, {}});
  parts.reserve(parts.size() + 4 * size_t{10'000'000});
  for (int i = 0; i < 10'000'000; ++i) parts.insert(parts.end(), kPackageSeparator.begin(), kPackageSeparator.end());
  test::WriteAll(folder.file("vqd-10m-empty-parts.vqd"), parts);
}

// ---- The children -----------------------------------------------------------------------

// Answers every file dialog with path and every message box with OK, and
// prints each message box as "box TITLE: TEXT".
void AnswerDialogs(const std::string& path) {
  SetDialogResponder([path](const DialogRequest& request) {
    DialogAnswer answer;
    if (request.type == DialogType::MessageBox) {
      std::printf("box %s: %s\n", request.title.c_str(), request.text.c_str());
    } else {
      answer.confirmed = true;
      answer.path = path;
    }
    return answer;
  });
}

// picture PATH: the picture decoded, and the size read from its header.
int DecodePictureChild(const std::vector<std::string>& args) {
  const Picture picture = LoadPicture(ReadFileBytes(args.at(0)));
  const PictureSize header = GetImageFileSize(args.at(0));
  std::printf("decoded %dx%d\nheader %dx%d\n", picture.width, picture.height, header.width, header.height);
  return 0;
}

// designer RUN PACKAGE: "打开模板" in the designer, the run directory at RUN.
int OpenInDesignerChild(const std::vector<std::string>& args) {
  SetRunDirectory(args.at(0));
  StartModelToolkit();
  InitProgramGlobals();
  RegisterWindowHandlers();
  const Control window = OpenDesignerWindow();
  ProcessPendingEvents();
  AnswerDialogs(args.at(1));
  OpenTemplateCommand();
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("sections %zu\n", IniDocument::Load(JoinPath(args.at(0), "config.ini")).Sections().size());
  return 0;
}

// batch RUN TABLE: the table imported in the batch window (the template of
// the same name lies beside it), the run directory at RUN.
int ImportInBatchChild(const std::vector<std::string>& args) {
  InitGraphics();
  SetRunDirectory(args.at(0));
  StartModelToolkit();
  InitGlobals();
  RegisterBatchWindowHandlers();
  const Control window = LoadFormWindow(kBatchWindow);
  ProcessPendingEvents();
  AnswerDialogs(args.at(1));
  InputClick(FindControl(window, "图形按钮3"));
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("status %s\n", Text(FindControl(window, "透明标签6")).c_str());
  std::printf("rows %d\n", ListViewItemCount(FindControl(window, "超级列表框_导入预览")));
  return 0;
}

const test::ChildRegistration kPictureChild("picture", DecodePictureChild);
const test::ChildRegistration kDesignerChild("designer", OpenInDesignerChild);
const test::ChildRegistration kBatchChild("batch", ImportInBatchChild);

// ---- The tests --------------------------------------------------------------------------

bool Has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

class HostileFiles : public ::testing::Test {
 protected:
  // Runs a child on a file and checks that it lived, in time, and held no
  // more than the same path takes for a sound file (baseline) plus a small
  // multiple of the file's size.
  test::ChildResult Run(const char* child, const std::vector<std::string>& args, const std::string& file,
                        long baselineKiB) {
    const test::ChildResult r = test::RunChild(child, args);
    EXPECT_TRUE(r.Lived()) << file << ": " << r.Describe();
    if (!test::UnderSanitizer() && baselineKiB > 0) {
      const long allowedKiB = baselineKiB + 16 * static_cast<long>(std::filesystem::file_size(file) / 1024) +
                              64 * 1024;
      EXPECT_LE(r.peakKiB, allowedKiB) << file << ": " << r.Describe();
    }
    std::printf("  %-45s %-8s %7.2f s %8ld KiB\n", std::filesystem::path(file).filename().c_str(), child,
                r.seconds, r.peakKiB);
    return r;
  }

  // The peak of a child on a small sound file.
  long Baseline(const char* child, const std::vector<std::string>& args) {
    const test::ChildResult r = test::RunChild(child, args);
    EXPECT_TRUE(r.Lived()) << r.Describe();
    return r.peakKiB;
  }

  // A run directory and a table beside a package, both named "表", in a
  // folder of their own.
  struct Place {
    test::TempDir run, work;
    std::string table = work.file("表.xls");
  };
  static void Lay(const Place& place, const std::string& table, const std::string& package) {
    std::filesystem::copy_file(table, place.table);
    std::filesystem::copy_file(package, place.work.file("表.vqd"));
  }

  test::TempDir made_;
  std::string Hostile(const std::string& name) const {
    return name.find("-10m-") != std::string::npos || name.starts_with("gif-frame-larger")
               ? made_.file(name)
               : test::DataPath("hostile/" + name);
  }
};

TEST_F(HostileFiles, PicturesAreRefusedOrDecodeToTheSizeTheirHeaderStates) {
  MakeBigFiles(made_);
  const long baseline = Baseline("picture", {test::DataPath("images/bmp8.bmp")});
  struct Case {
    const char* file;
    const char* decoded;  // "0x0": refused
    const char* header;
  } cases[] = {
      // A 16384 x 16384 screen with a one-pixel frame: the rest is transparent.
      {"gif-49-bytes-1GiB.gif", "16384x16384", "16384x16384"},
      {"gif-version-GIF8zz-size-0x0.gif", "40x30", "40x30"},
      {"gif-frame-larger-than-screen-slow.gif", "1x1", "1x1"},
      {"png-74-bytes-1GiB.png", "0x0", "16384x16384"},
      {"tiff-150-bytes-1GiB.tif", "0x0", "16384x16384"},
      // The first 3,000 bytes of a photo and an end marker: cut short.
      {"jpeg-cut-short-with-eoi-accepted.jpg", "0x0", "968x688"},
      {"jpeg-extraneous-byte-size-0x0.jpg", "968x688", "968x688"},
      // Its picture's data end at the next marker at once: cut short as well.
      {"jpeg-size-mismatch-fuzzer-found.jpg", "0x0", "968x553"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = Hostile(c.file);
    const test::ChildResult r = Run("picture", {file}, file, baseline);
    EXPECT_TRUE(Has(r.output, std::string("decoded ") + c.decoded)) << r.output;
    EXPECT_TRUE(Has(r.output, std::string("header ") + c.header)) << r.output;
  }
}

TEST_F(HostileFiles, TemplatesAreRefusedWithAMessageOrOpen) {
  MakeBigFiles(made_);
  struct Case {
    const char* file;
    const char* designer;  // the "错误" box's words, or "" when the template opens
    const char* batch;
  } cases[] = {
      // The batch takes only the page pictures, whatever the picture layers claim.
      {"vqd-10000-picture-parts-1GiB-each.vqd", "像素的上限", ""},
      {"vqd-unpack-quadratic-picture-sections.vqd", "多于 16384 张", "多于 16384 张"},
      {"vqd-config-10m-empty-lines-memory.vqd", "", ""},
      {"vqd-10m-empty-parts.vqd", "多于 16384 张", "多于 16384 张"},
  };
  const std::string table = test::DataPath("batch/basic.xls");
  const std::string sound = test::DataPath("template/golden.vqd");
  long designerBaseline = 0, batchBaseline = 0;
  {
    test::TempDir run;
    designerBaseline = Baseline("designer", {run.str(), sound});
    Place place;
    Lay(place, table, sound);
    batchBaseline = Baseline("batch", {place.run.str(), place.table});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = Hostile(c.file);
    {
      test::TempDir run;
      const test::ChildResult r = Run("designer", {run.str(), file}, file, designerBaseline);
      EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
      if (*c.designer) {
        EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.designer), std::string::npos) << r.output;
      } else {
        EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
        EXPECT_FALSE(Has(r.output, "sections 0")) << r.output;
      }
    }
    Place place;
    Lay(place, table, file);
    const test::ChildResult r = Run("batch", {place.run.str(), place.table}, file, batchBaseline);
    EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
    if (*c.batch) {
      EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
      EXPECT_NE(r.output.find(c.batch), std::string::npos) << r.output;
    } else {
      EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
      EXPECT_TRUE(Has(r.output, "status 数据提取完成")) << r.output;
    }
  }
}

TEST_F(HostileFiles, TablesAreRefusedWithAMessageOrImported) {
  const std::string sound = test::DataPath("template/golden.vqd");
  long baseline = 0;
  {
    Place place;
    Lay(place, test::DataPath("batch/basic.xls"), sound);
    baseline = Baseline("batch", {place.run.str(), place.table});
  }
  for (const char* name : {"xls-check-bypass-second-workbook-entry.xls", "xls-formula-stack-2-levels-650MB.xls",
                           "xls-formula-stack-memory-bomb.xls"}) {
    SCOPED_TRACE(name);
    const std::string file = Hostile(name);
    Place place;
    Lay(place, file, sound);
    const test::ChildResult r = Run("batch", {place.run.str(), place.table}, file, baseline);
    EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
    const bool refused = r.output.find("box 错误: ") != std::string::npos;
    EXPECT_TRUE(refused || Has(r.output, "status 数据提取完成")) << r.output;
  }
}

}  // namespace
}  // namespace tuvexa
