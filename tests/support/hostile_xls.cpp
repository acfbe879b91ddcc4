/*
 * Builds oversized .xls byte images for the tests from the program's own writer and reader.
 * XlsWithDirectory takes the "Workbook" stream of a three-cell table, pads it to 4096 bytes and
 * builds a directory entry list linked in one of three shapes. It hands both to CompoundFile,
 * which lays out the header, the allocation table, the stream sectors and the directory sectors in
 * that order. XlsSharingOneLongString has the writer lay out one row of cells naming a long shared
 * string. It then replaces the span from the first ROW record to the end of the last LABELSST
 * record with 65,535 rows of LABELSST records and wraps the result with the program's
 * BuildCompoundFile.
 */
#include "tests/support/hostile_xls.h"

#include <cstring>
#include <stdexcept>

#include "platform/sheet/compound_file.h"
#include "platform/sheet/xls_writer.h"

namespace tuvexa::test {

namespace {

using Bytes = std::vector<uint8_t>;

// Compound-file markers. kNoEntry and kFreeSector share one value; the name says whether it goes
// into a directory link or into the allocation table.
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;

// Put16 and Put32 overwrite bytes that already exist at `at`, in host byte order; Add16 appends,
// low byte first.
void Put16(Bytes& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Add16(Bytes& b, uint16_t v) { b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }

// The "Workbook" stream of a file, read by the program's own reader.
Bytes WorkbookStreamOf(const Bytes& file) {
  xls::WorkbookStream stream = xls::ReadWorkbookStream(file);
  if (stream.error) throw std::runtime_error(stream.error.message);
  return stream.bytes;
}

// A directory entry before it is written. Type 0 marks an unused slot, which keeps its name and
// type zero.
struct Entry {
  std::u16string name;
  uint8_t type = 0;  // 1 storage, 2 stream, 5 root
  uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
  uint32_t start = kEndOfChain, size = 0;
};

// A version 3 compound file (512-byte sectors): the allocation table, the
// stream (at least 4096 bytes, so in normal sectors) and the directory.
Bytes CompoundFile(const Bytes& stream, std::vector<Entry> entries) {
  // Sector counts: 128-byte entries fit four to a 512-byte sector. A 4096-byte stream takes 8
  // sectors, and 2002 entries take 501.
  const uint32_t streamSectors = static_cast<uint32_t>((stream.size() + 511) / 512);
  const uint32_t directorySectors = static_cast<uint32_t>((entries.size() + 3) / 4);
  uint32_t fatSectors = 1;
  while ((fatSectors + streamSectors + directorySectors) > fatSectors * 128) ++fatSectors;
  // The header's table has room for only 109 allocation-table sector numbers (offsets 76 to 511),
  // and no further table sectors are written.
  if (fatSectors > 109) throw std::runtime_error("too many sectors for the header's table");
  // Sector n begins at file offset 512 * (n + 1), because the header fills the first 512 bytes.
  const uint32_t streamStart = fatSectors, directoryStart = fatSectors + streamSectors;
  // Index 1 must be the "Workbook" entry; the caller puts it there.
  entries[1].start = streamStart;

  Bytes file(512, 0);
  const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(file.data(), signature, 8);
  // Version 3 header fields: minor and major version, byte order mark, 512-byte sectors (shift 9),
  // 64-byte mini sectors, table size, first directory sector, and a mini-stream cutoff of 4096.
  // There is no mini table and no extra table chain.
  Put16(file, 24, 0x3E);
  Put16(file, 26, 3);
  Put16(file, 28, 0xFFFE);
  Put16(file, 30, 9);
  Put16(file, 32, 6);
  Put32(file, 44, fatSectors);
  Put32(file, 48, directoryStart);
  Put32(file, 56, 4096);
  Put32(file, 60, kEndOfChain);
  Put32(file, 68, kEndOfChain);
  // Header table: sector i holds the i-th allocation-table sector; the remaining slots are free.
  for (uint32_t i = 0; i < 109; ++i) Put32(file, 76 + 4 * i, i < fatSectors ? i : kFreeSector);

  std::vector<uint32_t> fat(size_t{fatSectors} * 128, kFreeSector);
  for (uint32_t i = 0; i < fatSectors; ++i) fat[i] = kFatSector;
  // Chains the stream sectors. With streamStart 1 and 8 sectors, fat[1] = 2, and so on up to
  // fat[8] = end of chain.
  for (uint32_t i = 0; i < streamSectors; ++i) fat[streamStart + i] = i + 1 < streamSectors ? streamStart + i + 1 : kEndOfChain;
  for (uint32_t i = 0; i < directorySectors; ++i)
    fat[directoryStart + i] = i + 1 < directorySectors ? directoryStart + i + 1 : kEndOfChain;
  const size_t fatAt = file.size();
  file.resize(fatAt + fat.size() * 4);
  std::memcpy(file.data() + fatAt, fat.data(), fat.size() * 4);

  file.insert(file.end(), stream.begin(), stream.end());
  // Pads to a sector boundary: 4100 bytes gain 508, and a multiple of 512 gains (512 - 0) % 512 =
  // 0.
  file.resize(file.size() + (512 - stream.size() % 512) % 512, 0);

  // Fills the last directory sector with type-0 slots.
  entries.resize(size_t{directorySectors} * 4);
  for (const Entry& e : entries) {
    Bytes d(128, 0);
    if (e.type != 0) {
      // Names are cut to 31 UTF-16 units. The length field counts bytes with the terminator, so
      // "Workbook" gives 18.
      for (size_t i = 0; i < e.name.size() && i < 31; ++i) Put16(d, 2 * i, e.name[i]);
      Put16(d, 64, static_cast<uint16_t>(2 * (e.name.size() + 1)));
      d[66] = e.type;
      d[67] = 1;  // black
    }
    Put32(d, 68, e.left);
    Put32(d, 72, e.right);
    Put32(d, 76, e.child);
    // Unused slots get start sector 0.
    Put32(d, 116, e.type == 0 ? 0 : e.start);
    Put32(d, 120, e.size);
    file.insert(file.end(), d.begin(), d.end());
  }
  return file;
}

// Numbered(u'E', 12) gives u"E12".
std::u16string Numbered(char16_t letter, int n) {
  std::u16string name(1, letter);
  for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
  return name;
}

// Links entries [first, first + count) as a balanced tree of siblings; its top.
uint32_t Balanced(std::vector<Entry>& entries, uint32_t first, uint32_t count) {
  if (count == 0) return kNoEntry;
  const uint32_t middle = first + count / 2;
  entries[middle].left = Balanced(entries, first, count / 2);
  entries[middle].right = Balanced(entries, middle + 1, count - count / 2 - 1);
  return middle;
}

}  // namespace

std::vector<uint8_t> XlsWithDirectory(DirectoryShape shape, int count) {
  // The sound table whose text kDirectoryTableText gives.
  Bytes stream = WorkbookStreamOf(BuildXlsWorkbook({{0, 0, "姓名"}, {1, 0, "张三"}, {2, 0, "李四"}}));
  // Below the 4096-byte cutoff the stream would belong in the mini stream. CompoundFile writes it
  // only in normal sectors.
  if (stream.size() < 4096) stream.resize(4096, 0);  // bytes after the last EOF are never read
  // Index 0 is the root, index 1 is "Workbook", and the `count` extra entries start at index 2.
  std::vector<Entry> entries(2 + static_cast<size_t>(count));
  // The root's child is entry 1, the "Workbook" stream.
  entries[0] = {u"Root Entry", 5, kNoEntry, kNoEntry, 1};
  entries[1] = {u"Workbook", 2};
  entries[1].size = static_cast<uint32_t>(stream.size());
  // Index of the first extra entry, or none when count is 0.
  const uint32_t first = count > 0 ? 2 : kNoEntry;
  for (uint32_t i = 2; i < entries.size(); ++i) {
    const uint32_t next = i + 1 < entries.size() ? i + 1 : kNoEntry;
    Entry& e = entries[i];
    switch (shape) {
      case DirectoryShape::kNestedStorages:
        // Each storage's child is the next one, so the chain is `count` levels deep.
        e = {Numbered(u'S', static_cast<int>(i)), 1, kNoEntry, kNoEntry, next};
        break;
      case DirectoryShape::kLeftSiblingChain:
        // Each stream's left sibling is the next one, a single chain `count` long.
        e = {Numbered(u'E', static_cast<int>(i)), 2, next};
        break;
      case DirectoryShape::kBalancedSiblings:
        e = {Numbered(u'E', static_cast<int>(i)), 2};
        break;
    }
  }
  // Hooks the extras to "Workbook": as its left sibling, as its right sibling, or as the top of
  // the balanced tree.
  if (shape == DirectoryShape::kLeftSiblingChain) {
    entries[1].left = first;
  } else if (shape == DirectoryShape::kNestedStorages) {
    entries[1].right = first;
  } else {
    entries[1].right = Balanced(entries, 2, static_cast<uint32_t>(count));
  }
  return CompoundFile(stream, std::move(entries));
}

// 32,767 characters of three UTF-8 bytes each, 98,301 bytes in all.
std::string LongSharedString() {
  static const char* const kCharacters[] = {"共", "享", "文", "字"};
  std::string text;
  for (int i = 0; i < 32767; ++i) text += kCharacters[i % 4];
  return text;
}

std::vector<uint8_t> XlsSharingOneLongString(int columns) {
  // A table whose row 2 names the string in each column, as the writer lays
  // it out (one shared string, one LABELSST record a cell) ...
  std::vector<XlsTextCell> cells;
  // Row index 1 (sheet row 2), one cell per column, all with the same text.
  for (int k = 0; k < columns; ++k) cells.push_back({1, k, LongSharedString()});
  const Bytes stream = WorkbookStreamOf(BuildXlsWorkbook(cells));
  // ... whose cell records (and the ROW record before them) give way to
  // one LABELSST record a cell for rows 2 to 65,536.
  size_t firstRow = 0, afterCells = 0;
  // Walks the BIFF records: each has a 4-byte header holding a little-endian type and body length.
  for (size_t at = 0; at + 4 <= stream.size();) {
    const uint16_t type = static_cast<uint16_t>(stream[at] | (stream[at + 1] << 8));
    const size_t next = at + 4 + (stream[at + 2] | (stream[at + 3] << 8));
    // The first ROW record (0x0208); zero doubles as "not found".
    if (type == 0x0208 && firstRow == 0) firstRow = at;
    // Kept up to date, so it ends as the end of the last LABELSST record (0x00FD).
    if (type == 0x00FD) afterCells = next;
    at = next;
  }
  if (firstRow == 0 || afterCells == 0) throw std::runtime_error("no cell records");
  Bytes out(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(firstRow));
  // Rows 1 to 65535 counted from zero are sheet rows 2 to 65,536. Each record is 14 bytes: type,
  // length 10, row, column, format index, and a 32-bit string index 0 written as two halves. One
  // column takes 65,535 × 14 = 917,490 bytes.
  for (int row = 1; row <= 65535; ++row) {
    for (int k = 0; k < columns; ++k) {
      Add16(out, 0x00FD);
      Add16(out, 10);
      Add16(out, static_cast<uint16_t>(row));
      Add16(out, static_cast<uint16_t>(k));
      Add16(out, 15);
      Add16(out, 0);
      Add16(out, 0);  // shared string 0
    }
  }
  // Keeps the records that followed the cells.
  out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(afterCells), stream.end());
  return xls::BuildCompoundFile("Workbook", out);
}

}  // namespace tuvexa::test
