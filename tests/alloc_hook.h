// A global operator new that counts the calling thread's allocations and can
// be told to fail, so that tests can see what allocates and what happens
// when memory runs out.
#pragma once

/// 1 where the hook takes operator new's place; 0 under ThreadSanitizer,
/// whose runtime brings its own operator new, which a program's cannot
/// replace. The tests that count or fail allocations are made only where
/// it is 1.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BUILDINGSHARED_ALLOC_HOOK 0
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define BUILDINGSHARED_ALLOC_HOOK 0
#endif
#if !defined(BUILDINGSHARED_ALLOC_HOOK)
#define BUILDINGSHARED_ALLOC_HOOK 1
#endif

namespace alloc_hook {

/// True where the hook is in place: on Windows, where libstdc++-6.dll's
/// import of malloc was pointed at the counting one; false where
/// BUILDINGSHARED_ALLOC_HOOK is 0.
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
