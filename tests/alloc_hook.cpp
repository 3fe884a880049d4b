#include "alloc_hook.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ALLOC_HOOK_UNAVAILABLE 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ALLOC_HOOK_UNAVAILABLE 1
#endif

namespace alloc_hook {
namespace {
thread_local long allocations = 0;
thread_local bool failing = false;
}  // namespace

bool Available()
{
#if defined(ALLOC_HOOK_UNAVAILABLE)
    return false;
#else
    return true;
#endif
}

long Allocations()
{
    return allocations;
}

FailAllocations::FailAllocations()
{
    failing = true;
}

FailAllocations::~FailAllocations()
{
    failing = false;
}

}  // namespace alloc_hook

#if !defined(ALLOC_HOOK_UNAVAILABLE)
void* operator new(std::size_t size)
{
    if (alloc_hook::failing) {
        throw std::bad_alloc();
    }
    ++alloc_hook::allocations;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif
