#pragma once
// Names of a batch's output files.
//
// A file is named: folder "/" base count copy-part suffix, and the format's
// extension. The base is the row's naming cell, made safe for a file name.
// The count follows the used-names list (UsedNameList): the bases of the row
// copies finished so far, joined with no separator. When a base occurs
// inside that text (letter case counting), its count is the number of its
// occurrences there, ASCII letter case ignored; so the copies of a row X are
// X第1张, X1第2张, X2第3张. Two different rows can still come to the same
// name that way ("a1" after "a" counted once); a name already written in the
// run raises the count further until the name is free, so no file of the run
// replaces another.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tuvexa {

// The longest base a name keeps, in bytes: room is left for the count, the
// copy part, the suffix, the extension and the temporary name a file is
// first written under, within the 255 bytes of a file name.
inline constexpr size_t kMaxOutputBaseBytes = 200;

// The number of non-overlapping occurrences of part in text, searched from
// the left; ASCII letter case is ignored unless caseSensitive. 0 when either
// is empty.
int32_t CountOccurrences(std::string_view text, std::string_view part, bool caseSensitive = false);

// The base of a row's files. "/", "\" and control characters of the naming
// cell become "_", a cell of "." or ".." becomes "_", and a base longer than
// kMaxOutputBaseBytes is cut on a character boundary. An empty cell gives the
// row's sheet row number, so it never names a hidden ".jpg".
std::string OutputBaseName(std::string_view namingCell, int sheetRow);

// The copy part of a name: "第" + copy number + "张" when the copies value is
// above 1 (by more than 0.0000001, so 1.5 copies still number their one
// copy), else nothing.
std::string CopyPart(double copies, int64_t copyNumber);

// The pieces of one row copy's names; every page of the copy carries the same count.
struct CopyName {
  std::string base;
  std::string count;     // "" or decimal digits
  std::string copyPart;  // "" or "第n张"
  // base count copy-part suffix: the file name without folder and extension.
  std::string FileName(std::string_view suffix) const {
    return base + count + copyPart + std::string(suffix);
  }
  // What the status line shows for a finished page: the file name and
  // "已完成！". A front page saved by itself is shown without its count.
  std::string DoneText(std::string_view suffix) const;
};

// The path handed to the image saver (the saver adds the extension).
std::string MakeOutputName(std::string_view folder, const CopyName& name, std::string_view suffix);

// The names of one run.
class OutputNamer {
 public:
  // usedNames: UsedNameList as the run finds it (a stopped run leaves its
  // bases there for the next run). extension: the format's, as the image
  // saver completes a name with it ("a.jpg" stays "a.jpg").
  explicit OutputNamer(std::string usedNames = {}, std::string extension = {});

  // Chooses the count of a row copy whose pages get the given suffixes ("" for
  // one page or a layout sheet; "前页" and "后页" for the pages of a two-page
  // template saved by themselves) and reserves its file names.
  CopyName BeginCopy(const std::string& base, const std::string& copyPart,
                     const std::vector<std::string_view>& suffixes);
  // A finished copy: its base joins the used names.
  void FinishCopy(const CopyName& name);

  const std::string& UsedNames() const { return usedNames_; }

 private:
  std::string FileOf(const CopyName& name, std::string_view suffix) const;
  // CountOccurrences(usedNames_, base). The used names only grow, so a base
  // counted before is counted on from where its last count stopped: a run
  // whose names repeat (copies, a column of equal cells) does not read the
  // whole list again at every row.
  int32_t UsedCount(const std::string& base);

  std::string usedNames_;
  std::string foldedNames_;  // usedNames_ with ASCII letters in lower case
  struct Count {
    size_t resume = 0;  // in foldedNames_: where the next occurrence may start
    int32_t count = 0;
  };
  std::unordered_map<std::string, Count> counts_;  // by base in lower case
  std::string extension_;
  std::unordered_set<std::string> written_;  // the file names of this run
};

}  // namespace tuvexa
