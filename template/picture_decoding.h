#pragma once
// Many pictures decoded side by side on the machine's cores, a run of them
// at a time, so that what is held at once stays bounded: the package check
// and page drawing decode up to 16,384 layer pictures each.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa {

// What a run may hold at once, in bytes: a run of pictures is decoded side
// by side while their held bytes together stay within this; a larger picture
// runs alone, as it would without the others.
inline constexpr uint64_t kBytesDecodedAtOnce = uint64_t{256} << 20;

// Splits [0, count) into runs of consecutive indices whose held(i) add up to
// at most kBytesDecodedAtOnce (a run holds one index at least), calls
// held(i) in order on the calling thread as it forms a run, then decode(i)
// for every index of the run on several threads at once, then
// finished(first, end) on the calling thread. Stops after a run whose
// finished returns false; false then. An exception from decode is thrown
// here once the run's other calls have stopped.
bool DecodeInRuns(size_t count, const std::function<uint64_t(size_t)>& held,
                  const std::function<void(size_t)>& decode, const std::function<bool(size_t, size_t)>& finished);

// The bytes a decoded picture of the stated size holds.
uint64_t DecodedBytes(PictureSize size);

// Pictures already decoded from the bytes of the files at these paths (just
// written from a package whose check decoded them): a drawing takes them
// instead of reading and decoding the files again.
using KnownPictures = std::unordered_map<std::string, Picture>;

// The pictures of a list of files, decoded a run ahead of the one who takes
// them, in the order of the list. A file that cannot be read or is no
// picture gives an empty picture, as does an empty path. A path among known
// is not read: its picture is taken from there (moved out at its last use).
class PictureFilesAhead {
 public:
  explicit PictureFilesAhead(std::vector<std::string> paths, KnownPictures* known = nullptr);

  // The picture of paths[k]; k grows from one call to the next. Each
  // picture is taken once: what came before k is let go.
  Picture Take(size_t k);

 private:
  void DecodeRunFrom(size_t k);
  // The known picture of path, or null.
  Picture* Known(const std::string& path) const;

  std::vector<std::string> paths_;
  KnownPictures* known_;
  std::unordered_map<std::string, size_t> knownUses_;  // uses still to come, by path
  std::vector<Picture> pictures_;                       // of the run decoded
  size_t first_ = 0;                                    // the run decoded: [first_, end_)
  size_t end_ = 0;
};

}  // namespace tuvexa
