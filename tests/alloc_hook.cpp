#include "alloc_hook.h"

#include <cstdlib>
#include <new>

namespace alloc_hook {
namespace {
thread_local long allocations = 0;
thread_local bool failing = false;
}  // namespace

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
