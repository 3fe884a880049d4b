// A host process that loads the library at run time, as an application's
// plug-in loader does, and checks that loading it left the process's
// floating-point mode as it was: the control register unchanged (MXCSR and
// the x87 control word on x86, FPCR on 64-bit ARM, FPSCR's mode bits on
// 32-bit ARM and POWER, the whole fenv_t elsewhere), a subnormal that
// survives arithmetic in the host's own code, and FromFeet of a subnormal
// as one multiplication gives it.
//   fp_mode_host <library>
// On Windows the library's own folder is searched for the DLLs that it
// imports (LOAD_WITH_ALTERED_SEARCH_PATH), as for a plug-in; the path may use
// '/' and is given to the loader with '\'.
#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

// FromFeet's one multiplication, by the reciprocal factor that the public
// header states.
constexpr double kMetersPerFoot = 0.3047999902464003;
// A subnormal double: flush-to-zero or denormals-are-zero make it, or any
// result of it, zero.
constexpr double kSubnormal = 1e-310;
// FromFeet's mangled name, the same on every platform the library exports
// from (ELF dynamic symbol, DLL export).
constexpr const char* kFromFeetSymbol = "_ZN12CorvaneM02008Building6Shared13UnitConverter8FromFeetEd";

using Conversion = double (*)(double);

// The floating-point control state, without the sticky exception flags,
// as text for the report.
std::string ControlState()
{
    char text[128];
#if defined(__x86_64__) || defined(__i386__)
    // MXCSR's low six bits are the exception flags.
    constexpr unsigned kMxcsrFlags = 0x3f;
    std::uint16_t x87 = 0;
    __asm__ volatile("fnstcw %0" : "=m"(x87));
    (void)std::snprintf(text, sizeof text, "MXCSR 0x%04x, x87 control word 0x%04x", _mm_getcsr() & ~kMxcsrFlags,
                        static_cast<unsigned>(x87));
    return text;
#elif defined(__aarch64__)
    std::uint64_t fpcr = 0;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    (void)std::snprintf(text, sizeof text, "FPCR 0x%08llx", static_cast<unsigned long long>(fpcr));
    return text;
#elif defined(__arm__) && defined(__ARM_FP)
    // FPSCR holds the mode between the comparison flags NZCV and QC above
    // and the cumulative exception flags below: only the mode is compared.
    constexpr std::uint32_t kFpscrFlags = 0xf800009f;
    std::uint32_t fpscr = 0;
    __asm__ volatile("vmrs %0, fpscr" : "=r"(fpscr));
    (void)std::snprintf(text, sizeof text, "FPSCR 0x%08lx", static_cast<unsigned long>(fpscr & ~kFpscrFlags));
    return text;
#elif defined(__powerpc__) || defined(__powerpc64__)
    // FPSCR's low byte is the mode (rounding, non-IEEE mode, exception
    // enables); above it are status bits that arithmetic sets, the result's
    // class and whether it was inexact among them.
    constexpr std::uint64_t kFpscrMode = 0xff;
    double fpscr = 0;
    __asm__ volatile("mffs %0" : "=f"(fpscr));
    (void)std::snprintf(text, sizeof text, "FPSCR mode 0x%02llx",
                        static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(fpscr) & kFpscrMode));
    return text;
#else
    // fenv_t holds the control register and the exception flags: the flags
    // are cleared first, so that only the mode is compared.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fenv_t environment;
    std::memset(&environment, 0, sizeof environment);
    std::fegetenv(&environment);
    unsigned char bytes[sizeof environment];
    std::memcpy(bytes, &environment, sizeof environment);
    std::string hex = "fenv_t";
    for (unsigned char byte : bytes) {
        (void)std::snprintf(text, sizeof text, " %02x", static_cast<unsigned>(byte));
        hex += text;
    }
    return hex;
#endif
}

// The library's FromFeet, loaded from `path`; null after a message if the
// library or the operation cannot be loaded.
Conversion LoadFromFeet(const char* path)
{
#if defined(_WIN32)
    std::string windows_path = path;
    for (char& c : windows_path) {
        if (c == '/') {
            c = '\\';
        }
    }
    HMODULE library = LoadLibraryExA(windows_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        std::printf("FAIL: LoadLibraryEx(%s) failed with error %lu\n", windows_path.c_str(), GetLastError());
        return nullptr;
    }
    FARPROC symbol = GetProcAddress(library, kFromFeetSymbol);
    if (symbol == nullptr) {
        std::printf("FAIL: %s exports no %s\n", path, kFromFeetSymbol);
        return nullptr;
    }
    return reinterpret_cast<Conversion>(reinterpret_cast<void (*)()>(symbol));
#else
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::printf("FAIL: dlopen: %s\n", dlerror());
        return nullptr;
    }
    void* symbol = dlsym(library, kFromFeetSymbol);
    if (symbol == nullptr) {
        std::printf("FAIL: %s exports no %s\n", path, kFromFeetSymbol);
        return nullptr;
    }
    Conversion from_feet = nullptr;
    std::memcpy(&from_feet, &symbol, sizeof from_feet);
    return from_feet;
#endif
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: fp_mode_host <library>\n");
        return 2;
    }
    // Volatile, so that the compiler neither folds the host's own arithmetic
    // nor moves it across the load.
    volatile double subnormal = kSubnormal;
    volatile const double half_before = subnormal * 0.5;
    volatile const double meters_expected = subnormal * kMetersPerFoot;
    const std::string before = ControlState();
    if (half_before == 0) {
        std::printf("FAIL: the host flushes subnormals before it loads anything (%s)\n", before.c_str());
        return 1;
    }

    Conversion from_feet = LoadFromFeet(argv[1]);
    if (from_feet == nullptr) {
        return 1;
    }
    const std::string after = ControlState();
    volatile const double half_after = subnormal * 0.5;
    volatile const double meters = from_feet(subnormal);

    int failures = 0;
    if (before != after || std::fegetround() != FE_TONEAREST) {
        std::printf("FAIL: loading %s changed the floating-point mode: %s before, %s after (rounding %s)\n", argv[1],
                    before.c_str(), after.c_str(), std::fegetround() == FE_TONEAREST ? "to nearest" : "changed");
        ++failures;
    }
    if (!SameBits(half_after, half_before)) {
        std::printf("FAIL: after the load, 1e-310 * 0.5 is %a in the host, %a before it\n", half_after, half_before);
        ++failures;
    }
    if (!SameBits(meters, meters_expected)) {
        std::printf("FAIL: FromFeet(1e-310) is %a, one multiplication by %.16g gives %a\n", meters, kMetersPerFoot,
                    meters_expected);
        ++failures;
    }
    if (failures == 0) {
        std::printf("%s loaded; %s before and after; 1e-310 * 0.5 is %a; FromFeet(1e-310) is %a\n", argv[1],
                    after.c_str(), half_after, meters);
    }
    return failures == 0 ? 0 : 1;
}
