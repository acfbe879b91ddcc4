#include "platform/sheet/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

namespace tuvexa::xls {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// Owns one GObject reference.
template <typename T>
struct GsfRef {
  T* p = nullptr;
  GsfRef() = default;
  explicit GsfRef(T* object) : p(object) {}
  GsfRef(const GsfRef&) = delete;
  GsfRef& operator=(const GsfRef&) = delete;
  ~GsfRef() {
    if (p) g_object_unref(p);
  }
};

constexpr std::string_view kOleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

}  // namespace

void EnsureGsfStarted() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

WorkbookStream ReadWorkbookStream(std::span<const uint8_t> file) {
  WorkbookStream result;
  if (!StartsWith(file, kOleSignature)) {
    result.error = MakeXlsError(StartsWith(file, "PK\x03\x04") ? XlsErrorKind::kXlsxWorkbook
                                                               : XlsErrorKind::kNotWorkbook);
    return result;
  }
  EnsureGsfStarted();
  // The memory input only borrows the bytes; they outlive every object made here.
  GsfRef<GsfInput> input(
      gsf_input_memory_new(const_cast<guint8*>(file.data()), static_cast<gsf_off_t>(file.size()), FALSE));
  GError* gerror = nullptr;
  GsfRef<GsfInfile> ole(gsf_infile_msole_new(input.p, &gerror));
  if (!ole.p) {
    std::string detail = gerror && gerror->message ? gerror->message : "";
    if (gerror) g_error_free(gerror);
    result.error = MakeXlsError(XlsErrorKind::kCorrupt, detail.empty() ? "复合文档结构无效" : detail);
    return result;
  }
  if (gerror) g_error_free(gerror);

  const int children = gsf_infile_num_children(ole.p);
  int workbook = -1;
  bool old_book = false;
  bool encrypted_package = false;
  for (int i = 0; i < children; ++i) {
    const char* name = gsf_infile_name_by_index(ole.p, i);
    if (!name) continue;
    if (EqualsIgnoringCase(name, "Workbook")) {
      workbook = i;
      break;
    }
    if (EqualsIgnoringCase(name, "Book")) old_book = true;
    if (EqualsIgnoringCase(name, "EncryptedPackage")) encrypted_package = true;
  }
  if (workbook < 0) {
    if (encrypted_package) {
      result.error = MakeXlsError(XlsErrorKind::kEncrypted);
    } else if (old_book) {
      result.error = MakeXlsError(XlsErrorKind::kOldFormat);
    } else {
      result.error = MakeXlsError(XlsErrorKind::kNotWorkbook, "没有 Workbook 数据流");
    }
    return result;
  }

  GsfRef<GsfInput> stream(gsf_infile_child_by_index(ole.p, workbook));
  if (!stream.p) {
    result.error = MakeXlsError(XlsErrorKind::kCorrupt, "无法打开 Workbook 数据流");
    return result;
  }
  const gsf_off_t size = gsf_input_size(stream.p);
  // Every byte of a stream lies in a sector of the file, so a stream larger than
  // the file can only come from a damaged directory entry.
  if (size < 0 || static_cast<uint64_t>(size) > file.size()) {
    result.error = MakeXlsError(XlsErrorKind::kCorrupt, "Workbook 数据流长度无效");
    return result;
  }
  result.bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < result.bytes.size()) {
    const size_t chunk = std::min<size_t>(result.bytes.size() - done, 1 << 20);
    if (!gsf_input_read(stream.p, chunk, result.bytes.data() + done)) {
      result.bytes.clear();
      result.error = MakeXlsError(XlsErrorKind::kCorrupt, "Workbook 数据流不完整");
      return result;
    }
    done += chunk;
  }
  return result;
}

std::vector<uint8_t> BuildCompoundFile(const std::string& name, std::span<const uint8_t> stream) {
  EnsureGsfStarted();
  GsfRef<GsfOutput> memory(gsf_output_memory_new());
  std::vector<uint8_t> bytes;
  {
    GsfRef<GsfOutfile> ole(gsf_outfile_msole_new(memory.p));
    if (!ole.p) return bytes;
    GsfRef<GsfOutput> child(gsf_outfile_new_child(ole.p, name.c_str(), FALSE));
    if (!child.p) return bytes;
    bool ok = stream.empty() || gsf_output_write(child.p, stream.size(), stream.data());
    ok = gsf_output_close(child.p) && ok;
    ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
    if (!ok) return bytes;
  }
  const gsf_off_t size = gsf_output_size(memory.p);
  const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.p));
  if (size > 0 && data) bytes.assign(data, data + size);
  gsf_output_close(memory.p);
  return bytes;
}

}  // namespace tuvexa::xls
