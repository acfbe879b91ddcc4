/*
 * Gets and gives back pixel blocks: Block uses operator new, ZeroedBlock uses calloc, and
 * PixelRelease frees each block with the call that its stored flag names.
 */
#include "platform/image/picture.h"

#include <cstdlib>
#include <limits>

namespace tuvexa {

namespace {

std::size_t BytesOf(std::size_t n) {
  // A count whose byte size would overflow size_t is refused rather than wrapped to a small block.
  if (n > std::numeric_limits<std::size_t>::max() / sizeof(Argb)) throw std::bad_array_new_length();
  return n * sizeof(Argb);
}

}  // namespace

void PixelRelease::operator()(Argb* p) const noexcept {
  if (fromCalloc) {
    std::free(p);
  } else {
    ::operator delete(p);
  }
}

Pixels::Holder Pixels::Block(std::size_t n) {
  if (n == 0) return Holder(nullptr, Release{false});
  return Holder(static_cast<Argb*>(::operator new(BytesOf(n))), Release{false});
}

Pixels::Holder Pixels::ZeroedBlock(std::size_t n) {
  if (n == 0) return Holder(nullptr, Release{true});
  void* p = std::calloc(1, BytesOf(n));
  if (!p) throw std::bad_alloc();
  return Holder(static_cast<Argb*>(p), Release{true});
}

}  // namespace tuvexa
