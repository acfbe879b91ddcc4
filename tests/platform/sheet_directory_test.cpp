// The compound-file directory of an .xls: a tree deeper, or holding more
// entries, than a workbook ever has is refused as damaged before the
// compound-file library walks it (it would go one nested call a level, and
// take minutes over a storage of tens of thousands of entries); a tree of a
// thousand entries in any shape reads. Each file runs in a child that reads
// it as the batch import does, under a hang guard.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sheet/xls_reader.h"
#include "tests/support/child_process.h"
#include "tests/support/hostile_xls.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using test::DirectoryShape;

struct DirectoryCase {
  const char* what;
  DirectoryShape shape;
  int entries;
  const char* report;  // what the "table" child reads
};

TEST(SheetDirectory, DeepOrCrowdedTreesAreRefusedAndOthersRead) {
  const std::string refusedDeep = "错误 工作簿已损坏或不完整（目录层次过深）";
  const std::string refusedMany = "错误 工作簿已损坏或不完整（目录项过多）";
  const DirectoryCase cases[] = {
      {"40,000 storages, each inside the one before", DirectoryShape::kNestedStorages, 40000, refusedDeep.c_str()},
      {"40,000 entries chained as left siblings", DirectoryShape::kLeftSiblingChain, 40000, refusedDeep.c_str()},
      {"2,000 entries chained as left siblings", DirectoryShape::kLeftSiblingChain, 2000, refusedDeep.c_str()},
      {"20,000 siblings in a balanced tree", DirectoryShape::kBalancedSiblings, 20000, refusedMany.c_str()},
      {"1,000 nested storages", DirectoryShape::kNestedStorages, 1000, test::kDirectoryTableText},
      {"1,000 entries chained as left siblings", DirectoryShape::kLeftSiblingChain, 1000,
       test::kDirectoryTableText},
      {"4,000 siblings in a balanced tree", DirectoryShape::kBalancedSiblings, 4000, test::kDirectoryTableText},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = dir.file("目录.xls");
    test::WriteAll(path, test::XlsWithDirectory(c.shape, c.entries));
    // The "table" child (sheet_hostile_test.cpp): the peak memory growth, then the table or the error.
    const test::ChildResult run = test::RunChild("table", {path}, {.seconds = 60});
    ASSERT_TRUE(run.Lived()) << run.Describe();
    const size_t line = run.output.find('\n');
    ASSERT_NE(line, std::string::npos) << run.Describe();
    EXPECT_EQ(run.output.substr(line + 1), c.report);
    std::printf("%s: %.2f s\n", c.what, run.seconds);
  }
}

}  // namespace
}  // namespace tuvexa
