// The C runtime's number text: the strtod call, on glibc and on the
// Windows C runtime that MinGW-w64 links (msvcrt.dll). With its header, the
// library's one place that tells the two apart.
#include "ExactArithmetic.h"

#include "CRuntimeText.h"

#if defined(_WIN32)
#include <bit>
#include <cctype>
#include <cstdint>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace CorvaneM0200::Building::Shared {
#if defined(_WIN32)
namespace {

/// glibc's reading of a NaN text, for the Windows build. MinGW-w64's strtod
/// agrees with glibc's in every form but "nan(...)": it takes any characters
/// up to the ')' (glibc only digits, letters and '_', else it stops after
/// "nan"), reads them as a hexadecimal payload (glibc as strtoull does, in
/// base 0, and only where that takes them all) and leaves the quiet bit
/// clear. So NaN texts are read here as glibc reads them: optional white
/// space (the six characters), an optional sign, "nan" in any case, then
/// optionally "(" n-chars ")". Returns false for any other text, which is
/// strtod's. Like glibc, sets errno to ERANGE where the payload's digits
/// overflow 64 bits.
bool ReadNaNAsGlibc(const char* number, const char*& stop, double& value)
{
    const char* p = number;
    while (IsSpace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    if (lower(p[0]) != 'n' || lower(p[1]) != 'a' || lower(p[2]) != 'n') {
        return false;
    }
    p += 3;
    constexpr std::uint64_t QuietNaN = 0x7ff8000000000000;
    constexpr std::uint64_t PayloadBits = (std::uint64_t{1} << 51) - 1;  ///< below the quiet bit
    std::uint64_t bits = QuietNaN;
    if (*p == '(') {
        const char* const chars = p + 1;
        const char* q = chars;
        while (std::isalnum(static_cast<unsigned char>(*q)) != 0 || *q == '_') {
            ++q;
        }
        if (*q == ')') {
            // The payload: the n-chars as one whole number in base 0 (0x for
            // hexadecimal, a leading 0 for octal), if they are all its digits.
            int base = 10;
            const char* digit = chars;
            if (digit[0] == '0' && lower(digit[1]) == 'x' && std::isxdigit(static_cast<unsigned char>(digit[2])) != 0) {
                base = 16;
                digit += 2;
            } else if (digit[0] == '0') {
                base = 8;
            }
            std::uint64_t payload = 0;
            bool overflow = false;
            for (; digit < q; ++digit) {
                const char c = lower(*digit);
                const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'z') ? c - 'a' + 10 : base;
                if (d >= base) {
                    break;
                }
                const auto b = static_cast<std::uint64_t>(base);
                if (payload > (UINT64_MAX - static_cast<std::uint64_t>(d)) / b) {
                    overflow = true;
                }
                payload = payload * b + static_cast<std::uint64_t>(d);
            }
            if (digit == q) {
                if (overflow) {
                    payload = UINT64_MAX;
                    errno = ERANGE;
                }
                bits |= payload & PayloadBits;
            }
            p = q + 1;
        }
    }
    if (negative) {
        bits |= std::uint64_t{1} << 63;
    }
    stop = p;
    value = std::bit_cast<double>(bits);
    return true;
}

}  // namespace
#endif

/// With MinGW-w64's g++ (which defines __USE_MINGW_ANSI_STDIO) std::strtod
/// is MinGW-w64's own C99 conversion, not msvcrt's; in every form but NaN's
/// (see ReadNaNAsGlibc) it gives glibc's values, end positions and ERANGE.
Conversion ReadWithStrtod(const unsigned char* begin, const unsigned char* end, double& value)
{
    char number[MaxStrtodText + 1];
    const auto length = static_cast<std::size_t>(end - begin);
    std::memcpy(number, begin, length);
    number[length] = '\0';
    char* stop = nullptr;
    errno = 0;
#if defined(_WIN32)
    const char* nan_stop = nullptr;
    if (ReadNaNAsGlibc(number, nan_stop, value)) {
        stop = number + (nan_stop - number);
    } else {
        value = std::strtod(number, &stop);
    }
#else
    value = std::strtod(number, &stop);
#endif
    // The text is at least one byte long, so ending at its end means that
    // something was converted.
    if (stop != number + length) {
        return Conversion::NotANumber;
    }
    return (errno == ERANGE) ? Conversion::OutOfRange : Conversion::Number;
}

}  // namespace CorvaneM0200::Building::Shared
