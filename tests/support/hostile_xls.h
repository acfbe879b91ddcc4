#pragma once
// Hostile .xls files too big to keep as fixtures, made from bytes: a
// compound-file directory of many entries in a given shape, and a table of
// 65,535 rows whose cells all name one shared string of a cell's greatest
// length.

#include <cstdint>
#include <string>
#include <vector>

namespace tuvexa::test {

enum class DirectoryShape {
  kNestedStorages,    // each storage the one child of the one before
  kLeftSiblingChain,  // each entry the left sibling of the one before
  kBalancedSiblings,  // siblings in a balanced tree: shallow, but many
};

// A sound small table ("姓名" over "张三", "李四") whose compound file also
// holds `entries` more directory entries beside the "Workbook" stream, linked
// in `shape`.
std::vector<uint8_t> XlsWithDirectory(DirectoryShape shape, int entries);

// The text of XlsWithDirectory's table, as xls2tsv writes a sheet.
inline constexpr const char* kDirectoryTableText = "姓名\n张三\n李四\n";

// One shared string of 32,767 Chinese characters, named by a LABELSST
// record in each column of sheet rows 2 to 65,536 (row 1, the header, holds
// nothing): about 1 MB a column.
std::vector<uint8_t> XlsSharingOneLongString(int columns);

// That shared string.
std::string LongSharedString();

}  // namespace tuvexa::test
