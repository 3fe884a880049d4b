// The counting, failing operator new of alloc_hook.h, and on Windows the
// hook on libstdc++-6.dll's import of malloc through which the library's
// allocations are counted.
#include "alloc_hook.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace alloc_hook {
namespace {
thread_local long allocations = 0;
thread_local bool failing = false;

#if defined(_WIN32)
// On Windows a program's operator new replaces nobody else's: the library
// DLL allocates through the operator new of libstdc++-6.dll, which takes
// its memory from msvcrt.dll's malloc. So that DLL's import of malloc is
// pointed at a malloc that counts and fails as the operator new below does.
using MallocFunction = void*(__cdecl*)(std::size_t);
MallocFunction runtime_malloc = nullptr;

void* __cdecl CountingMalloc(std::size_t size)
{
    if (failing) {
        return nullptr;  // operator new then throws std::bad_alloc
    }
    ++allocations;
    return runtime_malloc(size);
}

bool RedirectMallocOf(const char* module_name)
{
    auto* const base = reinterpret_cast<unsigned char*>(GetModuleHandleA(module_name));
    if (base == nullptr) {
        return false;
    }
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name != 0; ++dll) {
        auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* address = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++address) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
                continue;
            }
            const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), "malloc") != 0) {
                continue;
            }
            DWORD protection = 0;
            VirtualProtect(&address->u1.Function, sizeof address->u1.Function, PAGE_READWRITE, &protection);
            runtime_malloc = reinterpret_cast<MallocFunction>(address->u1.Function);
            address->u1.Function = reinterpret_cast<ULONG_PTR>(&CountingMalloc);
            VirtualProtect(&address->u1.Function, sizeof address->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

const bool redirected = RedirectMallocOf("libstdc++-6.dll");
#endif
}  // namespace

bool Available()
{
#if !BUILDINGSHARED_ALLOC_HOOK
    return false;
#elif defined(_WIN32)
    return redirected;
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

#if BUILDINGSHARED_ALLOC_HOOK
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
