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

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Checks the parts of a compound file that reading its "Workbook" stream
// walks: the sector tables, the directory, the mini stream and the stream's
// own chain. libgsf copes with most damage, but reads some looping chains as
// if they were whole, so loops and sectors past the end are caught here.
//
// The entry checked must be the one libgsf then opens: libgsf lists the
// entries linked into the root's tree of children, not the directory in index
// order. So every linked entry whose name can read as "Workbook" is checked,
// and the sizes of those entries are kept for the reader to compare with the
// size of the stream libgsf gives.
//
// libgsf reads the whole directory tree when it opens the file, one nested
// call per link (left and right sibling, child) and each entry put into its
// storage's sorted list of children. A tree deeper than that recursion can
// go would end the program, and a storage of many thousand entries takes
// minutes; so the tree is walked here first, each linked entry once, and a
// tree deeper than kMaxDirectoryDepth or holding more than
// kMaxDirectoryEntries entries is refused as damaged. In whatever order the
// links are taken no entry lies deeper than the count of entries, so the
// count bounds the recursion (about 200 bytes of stack a level) as well.
// Real workbooks hold a handful of entries (a few hundred with macros or
// many embedded objects), their trees a few levels deep.
constexpr size_t kMaxDirectoryDepth = 1024;
constexpr size_t kMaxDirectoryEntries = 4096;

class CompoundFileCheck {
 public:
  explicit CompoundFileCheck(std::span<const uint8_t> file) : file_(file) {}

  // Empty when the file is sound, else what is wrong.
  std::string Run() {
    if (file_.size() < 512) return "文件头不完整";
    const unsigned shift = file_[30] | (file_[31] << 8);
    if (shift != 9 && shift != 12) return "扇区大小无效";
    sector_ = size_t{1} << shift;
    if (file_.size() < sector_) return "文件头不完整";
    version3_ = shift == 9;
    if (!ReadFat()) return problem_;
    if (!Chain(fat_, Le32(file_, 48), sector_count_, directory_)) return "目录扇区链" + problem_;
    for (uint32_t s : directory_) {
      if (!Readable(s, sector_)) return "目录扇区超出文件末尾";
    }
    // The root entry (the mini stream) and the workbook's entries.
    const size_t entries = directory_.size() * (sector_ / 128);
    if (entries == 0 || Type(0) != 5) return "缺少根目录项";
    const uint64_t mini_stream_size = Size(0);
    std::vector<uint32_t> mini_stream;
    if (mini_stream_size > 0 && !Stream(Start(0), mini_stream_size, mini_stream)) return "迷你流扇区链" + problem_;
    if (!DirectoryTree(entries)) return problem_;
    for (uint32_t i : RootChildren(entries)) {
      if (Type(i) == 1 || !ReadsAsWorkbook(i)) continue;  // a storage reads as no stream
      const uint64_t size = Size(i);
      if (size >= Le32(file_, 56)) {
        std::vector<uint32_t> sectors;
        if (!Stream(Start(i), size, sectors)) return "Workbook 扇区链" + problem_;
      } else if (!MiniStream(Start(i), size, mini_stream_size)) {
        return "Workbook 迷你扇区链" + problem_;
      }
      workbook_sizes_.push_back(size);
    }
    return "";
  }

  // The sizes of the "Workbook" entries checked.
  const std::vector<uint64_t>& WorkbookSizes() const { return workbook_sizes_; }

 private:
  size_t Entry(uint32_t i) const {
    const size_t per_sector = sector_ / 128;
    return (size_t{directory_[i / per_sector]} + 1) * sector_ + (i % per_sector) * 128;
  }
  uint8_t Type(uint32_t i) const { return file_[Entry(i) + 66]; }
  uint32_t Start(uint32_t i) const { return Le32(file_, Entry(i) + 116); }
  uint64_t Size(uint32_t i) const {
    const size_t at = Entry(i);
    return version3_ ? Le32(file_, at + 120) : Le32(file_, at + 120) | (uint64_t{Le32(file_, at + 124)} << 32);
  }

  // The whole tree from the root, walked as libgsf walks it (left sibling,
  // right sibling, then the children of a storage), each entry once. An
  // entry's depth is the number of links from the root to where the walk
  // first reaches it: the nesting of libgsf's calls there.
  bool DirectoryTree(size_t entries) {
    struct Pending {
      uint32_t entry;
      uint32_t depth;
    };
    std::vector<Pending> pending{{0, 0}};
    std::vector<bool> seen(entries);
    size_t visited = 0;
    while (!pending.empty()) {
      const Pending next = pending.back();
      pending.pop_back();
      if (next.entry >= entries || seen[next.entry]) continue;
      seen[next.entry] = true;
      if (++visited > kMaxDirectoryEntries) return Fail("目录项过多");
      if (next.depth > kMaxDirectoryDepth) return Fail("目录层次过深");
      const size_t at = Entry(next.entry);
      // Pushed in reverse, so that the left sibling is taken first. Only a
      // stream's child link is never followed (a storage's or an unknown
      // entry's is, to be safe).
      if (Type(next.entry) != 2) pending.push_back({Le32(file_, at + 76), next.depth + 1});
      pending.push_back({Le32(file_, at + 72), next.depth + 1});
      pending.push_back({Le32(file_, at + 68), next.depth + 1});
    }
    return true;
  }

  // The entries of the root's tree of children (left and right siblings from
  // the root's child on), each once, however the links are damaged.
  std::vector<uint32_t> RootChildren(size_t entries) const {
    std::vector<uint32_t> found, pending{Le32(file_, Entry(0) + 76)};
    std::vector<bool> seen(entries);
    while (!pending.empty()) {
      const uint32_t i = pending.back();
      pending.pop_back();
      if (i >= entries || seen[i]) continue;
      seen[i] = true;
      found.push_back(i);
      pending.push_back(Le32(file_, Entry(i) + 68));
      pending.push_back(Le32(file_, Entry(i) + 72));
    }
    return found;
  }

  // The entry's name can read as "Workbook" in any letter case: libgsf cuts a
  // name at the length the entry states or at a NUL, so only its first eight
  // characters decide.
  bool ReadsAsWorkbook(uint32_t i) const {
    static constexpr std::string_view kName = "workbook";
    const size_t at = Entry(i);
    for (size_t k = 0; k < kName.size(); ++k) {
      uint16_t c = static_cast<uint16_t>(file_[at + 2 * k] | (file_[at + 2 * k + 1] << 8));
      if (c >= 'A' && c <= 'Z') c = static_cast<uint16_t>(c - 'A' + 'a');
      if (c != static_cast<uint8_t>(kName[k])) return false;
    }
    return true;
  }

  bool Readable(uint32_t sector, size_t bytes) const {
    return (uint64_t{sector} + 1) * sector_ + bytes <= file_.size();
  }

  bool Fail(const char* what) {
    problem_ = what;
    return false;
  }

  // The sector allocation table, gathered through the DIFAT.
  bool ReadFat() {
    sector_count_ = static_cast<uint32_t>(
        std::min<uint64_t>((file_.size() - sector_ + sector_ - 1) / sector_, kFreeSector - 4));
    const uint32_t fat_sectors = Le32(file_, 44);
    if (fat_sectors > sector_count_) return Fail("扇区分配表大小无效");
    std::vector<uint32_t> locations;
    for (size_t i = 0; i < 109 && locations.size() < fat_sectors; ++i)
      locations.push_back(Le32(file_, 76 + 4 * i));
    uint32_t next = Le32(file_, 68);
    for (uint32_t steps = 0; locations.size() < fat_sectors; ++steps) {
      if (next >= sector_count_ || steps > sector_count_) return Fail("DIFAT 扇区链无效或循环");
      if (!Readable(next, sector_)) return Fail("DIFAT 扇区超出文件末尾");
      const size_t at = (size_t{next} + 1) * sector_;
      for (size_t i = 0; i + 1 < sector_ / 4 && locations.size() < fat_sectors; ++i) {
        locations.push_back(Le32(file_, at + 4 * i));
      }
      next = Le32(file_, at + sector_ - 4);
    }
    for (uint32_t s : locations) {
      if (s >= sector_count_ || !Readable(s, sector_)) return Fail("扇区分配表扇区超出文件末尾");
      const size_t at = (size_t{s} + 1) * sector_;
      for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(Le32(file_, at + 4 * i));
    }
    return true;
  }

  // Follows a chain from `start` through `table`; every entry below `limit`.
  bool Chain(const std::vector<uint32_t>& table, uint32_t start, uint32_t limit, std::vector<uint32_t>& out) {
    for (uint32_t s = start; s != kEndOfChain;) {
      if (s >= limit || s >= table.size()) return Fail("指向文件以外");
      if (out.size() >= limit) return Fail("循环");
      out.push_back(s);
      s = table[s];
    }
    return true;
  }

  // A stream in normal sectors: its chain covers its size and lies in the file.
  bool Stream(uint32_t start, uint64_t size, std::vector<uint32_t>& sectors) {
    if (!Chain(fat_, start, sector_count_, sectors)) return false;
    if (uint64_t{sectors.size()} * sector_ < size) return Fail("短于数据流长度");
    uint64_t left = size;
    for (uint32_t s : sectors) {
      const size_t bytes = static_cast<size_t>(std::min<uint64_t>(left, sector_));
      if (!Readable(s, bytes)) return Fail("超出文件末尾");
      left -= bytes;
    }
    return true;
  }

  // A stream in the mini stream.
  bool MiniStream(uint32_t start, uint64_t size, uint64_t mini_stream_size) {
    std::vector<uint32_t> table_sectors;
    if (!Chain(fat_, Le32(file_, 60), sector_count_, table_sectors)) return false;
    std::vector<uint32_t> table;
    for (uint32_t s : table_sectors) {
      if (!Readable(s, sector_)) return Fail("超出文件末尾");
      const size_t at = (size_t{s} + 1) * sector_;
      for (size_t i = 0; i < sector_ / 4; ++i) table.push_back(Le32(file_, at + 4 * i));
    }
    const uint32_t mini_sectors =
        static_cast<uint32_t>(std::min<uint64_t>(mini_stream_size / 64, kFreeSector - 4));
    std::vector<uint32_t> chain;
    if (!Chain(table, start, mini_sectors, chain)) return false;
    if (uint64_t{chain.size()} * 64 < size) return Fail("短于数据流长度");
    return true;
  }

  std::span<const uint8_t> file_;
  size_t sector_ = 512;
  bool version3_ = true;
  uint32_t sector_count_ = 0;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> directory_;
  std::vector<uint64_t> workbook_sizes_;
  std::string problem_;
};

}  // namespace

void EnsureGsfStarted() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

XlsError CheckWorkbookStart(std::span<const uint8_t> head) {
  if (StartsWith(head, kOleSignature)) return {};
  if (StartsWith(head, "PK\x03\x04")) return MakeXlsError(XlsErrorKind::kXlsxWorkbook);
  // A BOF record of BIFF2, BIFF3 or BIFF4 opening a bare stream (the
  // workbooks of Excel 4.0 and older are no compound files).
  if (head.size() >= 2 && head[0] == 0x09 && (head[1] == 0x00 || head[1] == 0x02 || head[1] == 0x04)) {
    return MakeXlsError(XlsErrorKind::kOldFormat);
  }
  return MakeXlsError(XlsErrorKind::kNotWorkbook);
}

WorkbookStream ReadWorkbookStream(std::span<const uint8_t> file) {
  WorkbookStream result;
  if (XlsError wrong = CheckWorkbookStart(file.first(std::min(file.size(), kWorkbookSignatureBytes)))) {
    result.error = std::move(wrong);
    return result;
  }
  CompoundFileCheck check(file);
  if (std::string problem = check.Run(); !problem.empty()) {
    result.error = MakeXlsError(XlsErrorKind::kCorrupt, problem);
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
  // A stream of a size no checked entry has is not one the check saw.
  const std::vector<uint64_t>& checked = check.WorkbookSizes();
  if (std::find(checked.begin(), checked.end(), static_cast<uint64_t>(size)) == checked.end()) {
    result.error = MakeXlsError(XlsErrorKind::kCorrupt, "Workbook 目录项无法核对");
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
  return bytes;  // closing the compound file closed the memory output too
}

}  // namespace tuvexa::xls
