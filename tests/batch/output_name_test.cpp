// Output names: the used-names count, copy parts, safe bases and names that
// never repeat within a run.

#include "batch/output_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"

namespace tuvexa {
namespace {

TEST(CountOccurrences, CountsWithoutOverlapIgnoringAsciiCase) {
  struct Case {
    const char* text;
    const char* part;
    bool caseSensitive;
    int32_t count;
  } cases[] = {
      {"abcabc", "abc", false, 2}, {"aaaa", "aa", false, 2},   {"aaa", "aa", false, 1},
      {"TOMtom", "tom", false, 2}, {"TOMtom", "tom", true, 1}, {"小张张", "张", false, 2},
      {"", "a", false, 0},         {"abc", "", false, 0},      {"ab", "abc", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountOccurrences(c.text, c.part, c.caseSensitive), c.count) << c.text << " / " << c.part;
  }
}

TEST(OutputBaseName, KeepsTheNameInsideTheOutputFolder) {
  struct Case {
    std::string cell;
    int sheetRow;
    std::string base;
  } cases[] = {
      {"张三", 2, "张三"},
      {"a/b", 2, "a_b"},
      {"a\\b", 2, "a_b"},
      {"../../etc/x", 2, ".._.._etc_x"},
      {std::string("x\ty\nz\x7f") + '\0' + "w", 2, "x_y_z__w"},
      {".", 3, "_"},
      {"..", 3, "_"},
      {"...", 3, "..."},
      {" ", 3, " "},
      {"", 5, "5"},  // never a hidden ".jpg"
  };
  for (const Case& c : cases) EXPECT_EQ(OutputBaseName(c.cell, c.sheetRow), c.base) << c.cell;
}

TEST(OutputBaseName, CutsALongNameOnACharacterBoundary) {
  std::string cell;
  for (int i = 0; i < 150; ++i) cell += "名";  // 3 bytes each in UTF-8
  const std::string base = OutputBaseName(cell, 2);
  EXPECT_LE(base.size(), kMaxOutputBaseBytes);
  EXPECT_EQ(base.size(), kMaxOutputBaseBytes / 3 * 3);
  EXPECT_EQ(cell.compare(0, base.size(), base), 0);
  EXPECT_EQ(OutputBaseName(std::string(kMaxOutputBaseBytes, 'a'), 2).size(), kMaxOutputBaseBytes);
}

TEST(CopyPart, NumbersCopiesOnlyWhenMoreThanOneIsMade) {
  EXPECT_EQ(CopyPart(1, 1), "");
  EXPECT_EQ(CopyPart(1.00000001, 1), "");
  EXPECT_EQ(CopyPart(2, 2), "第2张");
  EXPECT_EQ(CopyPart(1.5, 1), "第1张");  // one copy, still numbered
  EXPECT_EQ(CopyPart(0, 1), "");
}

// The file names (and status texts) a run gives a sequence of row copies.
struct Copy {
  std::string base;
  std::string copyPart;
};
std::vector<std::string> Names(OutputNamer& namer, const std::vector<Copy>& copies,
                               const std::vector<std::string_view>& suffixes = {""}) {
  std::vector<std::string> names;
  for (const Copy& c : copies) {
    const CopyName name = namer.BeginCopy(c.base, c.copyPart, suffixes);
    for (std::string_view suffix : suffixes) names.push_back(name.FileName(suffix));
    namer.FinishCopy(name);
  }
  return names;
}

TEST(OutputNamer, CountsRepeatedBasesByTheUsedNames) {
  struct Case {
    const char* what;
    std::vector<Copy> copies;
    std::vector<std::string> names;
  } cases[] = {
      {"one name in three rows", {{"X", ""}, {"X", ""}, {"X", ""}}, {"X", "X1", "X2"}},
      {"three copies", {{"X", "第1张"}, {"X", "第2张"}, {"X", "第3张"}}, {"X第1张", "X1第2张", "X2第3张"}},
      {"a name inside an earlier one", {{"小张", ""}, {"张", ""}}, {"小张", "张1"}},
      {"letter case: not found", {{"TOM", ""}, {"tom", ""}}, {"TOM", "tom"}},
      {"letter case: counted", {{"TOM", ""}, {"tom", ""}, {"TOM", ""}}, {"TOM", "tom", "TOM2"}},
      // "A1" is not a used base, but the second "A" was written as "A1".
      {"a count that meets a name", {{"A", ""}, {"A", ""}, {"A1", ""}}, {"A", "A1", "A11"}},
      {"raised past every written name",
       {{"a", ""}, {"a", ""}, {"a1", ""}, {"a", ""}, {"a11", ""}},
       {"a", "a1", "a11", "a3", "a111"}},
  };
  for (const Case& c : cases) {
    OutputNamer namer;
    EXPECT_EQ(Names(namer, c.copies), c.names) << c.what;
  }
}

TEST(OutputNamer, CountsAsTheWholeUsedListGivesThem) {
  // Occurrences that span two names, overlap or differ in letter case; the
  // used list may start with the names of a stopped run. Every copy gets a
  // copy part of its own, so that no count is raised past a written name.
  struct Run {
    std::string before;
    std::vector<std::string> bases;
  } runs[] = {
      {"", {"ab", "c", "bc", "bc", "abc", "c", "b"}},
      {"", {"aa", "a", "aaa", "a", "aa", "aaaa", "a", "aa"}},
      {"", {"Tom", "TOM", "tom", "om", "OM", "Tom", "m"}},
      {"", {"张", "小张", "张", "张三", "张", "三张", "张"}},
      {"", {"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x"}},
      {"TomX", {"x", "tom", "xTom", "X", "tom"}},
  };
  for (const Run& run : runs) {
    OutputNamer namer(run.before);
    std::string used = run.before;
    for (size_t i = 0; i < run.bases.size(); ++i) {
      const std::string& base = run.bases[i];
      const int32_t count = FindText(used, base) != -1 ? CountOccurrences(used, base) : 0;
      const CopyName name = namer.BeginCopy(base, CopyPart(2, static_cast<int64_t>(i) + 1), {""});
      EXPECT_EQ(name.count, count > 0 ? ToText(count) : "")
          << run.before << " then copy " << i << " " << base;
      namer.FinishCopy(name);
      used += base;
    }
    EXPECT_EQ(namer.UsedNames(), used);
  }
}

TEST(OutputNamer, NamesThatEndInTheExtensionAreCompletedFirst) {
  // The image saver keeps "a.jpg" as it is, so the base "a.jpg" meets the
  // file of the base "a".
  OutputNamer namer("", ".jpg");
  EXPECT_EQ(Names(namer, {{"a", ""}, {"a.jpg", ""}, {"A.JPG", ""}}),
            (std::vector<std::string>{"a", "a.jpg1", "A.JPG"}));
}

TEST(OutputNamer, FrontAndBackPagesShareTheirCount) {
  OutputNamer namer("Y");  // Y was used once before, by a stopped run
  const CopyName name = namer.BeginCopy("Y", "", {"前页", "后页"});
  EXPECT_EQ(name.FileName("前页"), "Y1前页");
  EXPECT_EQ(name.FileName("后页"), "Y1后页");
  // The front page's status leaves the count out, the back page's does not.
  EXPECT_EQ(name.DoneText("前页"), "Y前页已完成！");
  EXPECT_EQ(name.DoneText("后页"), "Y1后页已完成！");
  EXPECT_EQ(name.DoneText(""), "Y1已完成！");
  EXPECT_EQ(MakeOutputName("/out", name, "后页"), "/out/Y1后页");
  namer.FinishCopy(name);
  EXPECT_EQ(namer.UsedNames(), "YY");
}

TEST(OutputNamer, CopyPartsAndSuffixesSeparateTheNamesOfOneRow) {
  OutputNamer namer;
  EXPECT_EQ(Names(namer, {{"X", "第1张"}, {"X", "第2张"}}, {"前页", "后页"}),
            (std::vector<std::string>{"X第1张前页", "X第1张后页", "X1第2张前页", "X1第2张后页"}));
}

}  // namespace
}  // namespace tuvexa
