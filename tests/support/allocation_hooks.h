#pragma once
// Replaces the program's operator new and delete so that a test can see the
// largest allocation made on its thread (AllocationWatch), or make every
// allocation above a size fail as on a machine without that much memory
// (AllocationCeiling). Include it in exactly one source file of a test
// program: the replacements are the program's own.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tuvexa::test::allocation {
inline thread_local bool watching = false;
inline thread_local std::size_t largest = 0;
inline thread_local std::size_t ceiling = 0;  // 0: none

inline bool Refused(std::size_t n) {
  if (watching && n > largest) largest = n;
  return ceiling != 0 && n > ceiling;
}
}  // namespace tuvexa::test::allocation

void* operator new(std::size_t n) {
  if (!tuvexa::test::allocation::Refused(n)) {
    if (void* p = std::malloc(n ? n : 1)) return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Every form is replaced, so that no block is made by one allocator and
// freed by another (the sanitizer's own operators stand behind the rest).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (tuvexa::test::allocation::Refused(n)) return nullptr;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace tuvexa::test {

// The largest single allocation made through operator new on this thread
// while it lives.
struct AllocationWatch {
  AllocationWatch() {
    allocation::largest = 0;
    allocation::watching = true;
  }
  ~AllocationWatch() { allocation::watching = false; }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  std::size_t largest() const { return allocation::largest; }
};

// Every allocation above `bytes` on this thread fails while it lives.
struct AllocationCeiling {
  explicit AllocationCeiling(std::size_t bytes) { allocation::ceiling = bytes; }
  ~AllocationCeiling() { allocation::ceiling = 0; }
  AllocationCeiling(const AllocationCeiling&) = delete;
  AllocationCeiling& operator=(const AllocationCeiling&) = delete;
};

}  // namespace tuvexa::test
