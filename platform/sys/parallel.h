#pragma once
// Work spread over the machine's cores for a moment: the caller waits.

#include <cstddef>
#include <functional>

namespace tuvexa {

// Calls body(i) for every i in [0, count), on the calling thread and up to
// one helper thread per further core, and returns when every call has
// returned. The calls share nothing but what body shares, so body must be
// safe to run on several threads at once. An exception thrown by a call
// (running out of memory, say) stops the calls not yet started and is
// thrown again here, on the calling thread, once the others have stopped;
// when several throw, the one of the lowest index is thrown. A helper
// thread that cannot be started leaves its share to the others.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);

// The number of threads ParallelFor uses at most.
size_t ParallelThreadCount();

}  // namespace tuvexa
