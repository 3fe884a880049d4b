// A global operator new that counts the calling thread's allocations and can
// be told to fail, so that tests can see what allocates and what happens
// when memory runs out.
#pragma once

namespace alloc_hook {

/// False where a sanitizer's runtime brings its own operator new
/// (ThreadSanitizer), which this hook cannot replace.
bool Available();

/// Allocations made by the calling thread since it started.
long Allocations();

/// While alive, every operator new on this thread throws std::bad_alloc.
class FailAllocations {
public:
    FailAllocations();
    ~FailAllocations();
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;
};

}  // namespace alloc_hook
