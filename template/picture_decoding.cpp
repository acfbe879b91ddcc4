#include "template/picture_decoding.h"

#include <algorithm>
#include <utility>

#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/sys/parallel.h"

namespace tuvexa {

bool DecodeInRuns(size_t count, const std::function<uint64_t(size_t)>& held,
                  const std::function<void(size_t)>& decode, const std::function<bool(size_t, size_t)>& finished) {
  size_t first = 0;
  while (first < count) {
    size_t end = first;
    uint64_t total = 0;
    while (end < count) {
      const uint64_t bytes = held(end);
      if (end > first && total + bytes > kBytesDecodedAtOnce) break;
      total += bytes;
      ++end;
      if (total >= kBytesDecodedAtOnce) break;
    }
    ParallelFor(end - first, [&](size_t i) { decode(first + i); });
    if (!finished(first, end)) return false;
    first = end;
  }
  return true;
}

uint64_t DecodedBytes(PictureSize size) {
  if (size.width <= 0 || size.height <= 0) return 0;
  return uint64_t{4} * static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
}

namespace {

// Files read side by side at most, for one run.
constexpr size_t kFilesReadAtOnce = 1024;

}  // namespace

PictureFilesAhead::PictureFilesAhead(std::vector<std::string> paths, KnownPictures* known)
    : paths_(std::move(paths)), known_(known && !known->empty() ? known : nullptr) {
  if (!known_) return;
  for (const std::string& path : paths_) {
    if (known_->contains(path)) ++knownUses_[path];
  }
}

Picture* PictureFilesAhead::Known(const std::string& path) const {
  if (!known_ || path.empty()) return nullptr;
  const auto it = known_->find(path);
  return it == known_->end() ? nullptr : &it->second;
}

Picture PictureFilesAhead::Take(size_t k) {
  if (k >= paths_.size()) return {};
  if (Picture* known = Known(paths_[k])) {
    if (--knownUses_[paths_[k]] > 0) return *known;
    Picture picture = std::move(*known);
    known_->erase(paths_[k]);
    return picture;
  }
  if (k < first_ || k >= end_) DecodeRunFrom(k);
  return std::move(pictures_[k - first_]);
}

void PictureFilesAhead::DecodeRunFrom(size_t k) {
  pictures_.clear();
  first_ = end_ = k;
  // The files to read: none for an empty or a known path.
  const auto wanted = [&](size_t i) { return !paths_[k + i].empty() && !Known(paths_[k + i]); };
  // The window: the next files, as many as their sizes on disk let fit, read
  // side by side, each with the pixels its header states.
  const size_t most = std::min(kFilesReadAtOnce, paths_.size() - k);
  std::vector<uint64_t> sizes(most, 0);
  ParallelFor(most, [&](size_t i) {
    if (wanted(i)) sizes[i] = RegularFileSize(paths_[k + i]);
  });
  size_t window = 0;
  for (uint64_t total = 0; window < most; ++window) {
    if (window > 0 && total + sizes[window] > kBytesDecodedAtOnce) break;
    total += sizes[window];
  }
  std::vector<std::vector<uint8_t>> files(window);
  std::vector<uint64_t> held(window, 0);
  ParallelFor(window, [&](size_t i) {
    if (!wanted(i)) return;
    files[i] = ReadPictureFile(paths_[k + i]);
    held[i] = files[i].size() + DecodedBytes(ReadPictureSize(files[i]));
  });
  // The run: the window's first files whose pixels fit too, decoded side
  // by side; the rest of the window is read again for the next run.
  size_t run = 0;
  for (uint64_t total = 0; run < window; ++run) {
    if (run > 0 && total + held[run] > kBytesDecodedAtOnce) break;
    total += held[run];
  }
  files.resize(run);
  std::vector<Picture> pictures(run);
  ParallelFor(run, [&](size_t i) {
    if (files[i].empty()) return;
    pictures[i] = LoadPicture(files[i]);
    std::vector<uint8_t>().swap(files[i]);
  });
  pictures_ = std::move(pictures);
  end_ = k + run;
}

}  // namespace tuvexa
