// The C runtime's number text, as the bearing operations use it: the
// calling thread's decimal separator, white space, and strtod. Everything
// that differs between C runtimes is here: the separator's lookup inline,
// since the reader makes it for nearly every text, and the rest behind the
// declarations, in CRuntimeText.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#if defined(_WIN32)
#include <clocale>
#else
#include <langinfo.h>
#endif

namespace CorvaneM0200::Building::Shared {

/// The decimal separator of the calling thread's locale, the one printf
/// writes and strtod reads: one or more bytes (ps_AF.UTF-8 has the two-byte
/// U+066B), not terminated.
struct Separator {
    const char* bytes;
    std::size_t size;
};

/// The calling thread's decimal separator. It makes no allocation and
/// writes no shared state.
inline Separator DecimalSeparator()
{
#if defined(_WIN32)
    // msvcrt.dll has no nl_langinfo and no per-thread locales: its one
    // locale is the process's, and localeconv gives that locale's
    // separator, the one its strtod reads.
    const char* radix = std::localeconv()->decimal_point;
#else
    // nl_langinfo follows uselocale and writes no shared state, unlike
    // localeconv.
    const char* radix = nl_langinfo(RADIXCHAR);
#endif
    if (radix[0] == '\0' || radix[1] == '\0') {
        return {radix, (radix[0] == '\0') ? 0U : 1U};  // most locales: no call to strlen
    }
    return {radix, std::strlen(radix)};
}

/// White space around a bearing: space, \t, \n, \v, \f and \r, named here.
/// glibc's isspace gives exactly these over the bytes 0 to 255 in every
/// locale, 8-bit charsets included; the Windows C runtime's would add 0xA0
/// in its code page 1252 locales.
constexpr bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The bytes to which strtod gives a meaning of its own, apart from the
/// decimal separator: white space, a sign, a digit, x or X, e or E, p or P,
/// and the letters of "inf", "infinity" and "nan", in either case.
inline constexpr std::array<bool, 256> StrtodBytes = [] {
    std::array<bool, 256> bytes{};
    for (const char* p = " \t\n\v\f\r+-0123456789xXeEpPiInNfFtTyYaA"; *p != '\0'; ++p) {
        bytes[static_cast<unsigned char>(*p)] = true;
    }
    return bytes;
}();

/// Whether strtod gives a byte of `separator` a meaning of its own.
inline bool StrtodReadsAByteOf(const Separator& separator)
{
    for (std::size_t i = 0; i < separator.size; ++i) {
        if (StrtodBytes[static_cast<unsigned char>(separator.bytes[i])]) {
            return true;
        }
    }
    return false;
}

/// The longest text that ReadWithStrtod reads.
constexpr std::size_t MaxStrtodText = 97;

/// What strtod made of a whole angle text.
enum class Conversion {
    Number,      ///< the whole text is a number
    NotANumber,  ///< no number, or characters after it
    OutOfRange,  ///< a number, and strtod reported ERANGE
};

/// Reads the text [begin, end), 1 to MaxStrtodText bytes, with strtod in the calling
/// thread's locale, in any form that it takes, into `value`. errno is
/// cleared right before the conversion and left as strtod sets it. NaN
/// texts are read as glibc reads them on every system.
Conversion ReadWithStrtod(const unsigned char* begin, const unsigned char* end, double& value);

}  // namespace CorvaneM0200::Building::Shared
