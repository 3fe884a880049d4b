// Display text of a number: its two-decimal rounding, as "%.2f" writes it in
// the default locale, with "," between groups of three digits of the whole
// part.
//
// The length of the text is counted first and the text written straight
// into the result, from the right; huge values go through a buffer on the
// stack. The rounding to hundredths is done on the exact
// binary value, in integers, the way printf does it (Hundredths.h). No step
// can fail, so the only exception that can leave is the result's own
// allocation.
#include "ExactArithmetic.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Hundredths.h"

namespace CorvaneM0200::Building::Shared {
namespace {

constexpr int GroupSize = 3;                        ///< digits between two separators
constexpr char GroupSeparator = ',';                ///< between groups; follows no locale
constexpr char DecimalPoint = '.';                  ///< before the decimals; follows no locale
constexpr int MaxWholeDigits = DBL_MAX_10_EXP + 1;  ///< digits of the largest double, 309
/// Bytes of the buffer for the longest display text: sign, digits,
/// separators, point, two decimals and the terminator.
constexpr int DisplayBufferSize = 1 + MaxWholeDigits + MaxWholeDigits / GroupSize + 1 + 2 + 1;

/// 10^0 to 10^19, the powers of ten that a std::uint64_t holds.
constexpr std::uint64_t PowersOfTen[] = {1U,
                                         10U,
                                         100U,
                                         1000U,
                                         10000U,
                                         100000U,
                                         1000000U,
                                         10000000U,
                                         100000000U,
                                         1000000000U,
                                         10000000000U,
                                         100000000000U,
                                         1000000000000U,
                                         10000000000000U,
                                         100000000000000U,
                                         1000000000000000U,
                                         10000000000000000U,
                                         100000000000000000U,
                                         1000000000000000000U,
                                         10000000000000000000U};

/// The count of decimal digits of `whole`, 1 for 0, with no branch: t =
/// bit width × 1233 / 2^12 (1233 / 2^12 is just above log10 2) is the
/// count of digits of the numbers of that bit width or one more, and
/// whole < 10^t tells which. Both sides change only at a power of two or of
/// ten, so the check below at each of those, and one below it, covers
/// every std::uint64_t.
constexpr int CountDigits(std::uint64_t whole)
{
    const std::uint64_t nonzero = whole | 1U;
    const auto t = (static_cast<unsigned>(std::bit_width(nonzero)) * 1233U) >> 12;
    return static_cast<int>(t + 1 - static_cast<unsigned>(nonzero < PowersOfTen[t]));
}
static_assert([] {
    const auto digits_by_division = [](std::uint64_t x) {
        int digits = 1;
        for (; x >= 10; x /= 10) {
            ++digits;
        }
        return digits;
    };
    const auto agrees = [&](std::uint64_t x) { return CountDigits(x) == digits_by_division(x); };
    for (const std::uint64_t power : PowersOfTen) {
        if (!agrees(power) || !agrees(power - 1)) {
            return false;
        }
    }
    for (int b = 0; b < 64; ++b) {
        const std::uint64_t power = std::uint64_t{1} << b;
        if (!agrees(power) || !agrees(power - 1)) {
            return false;
        }
    }
    return agrees(UINT64_MAX);
}());

/// Writes `whole`, grouped, so that its last digit is just before `end`;
/// returns where its first digit went.
char* PutGroupedWhole(char* end, std::uint64_t whole)
{
    char* p = end;
    while (whole >= 1000) {
        const auto group = static_cast<unsigned>(whole % 1000);
        whole /= 1000;
        p -= GroupSize;
        p[0] = static_cast<char>('0' + group / 100);
        PutPair(p + 1, group % 100);
        *--p = GroupSeparator;
    }
    const auto lead = static_cast<unsigned>(whole);  // 0 to 999, no leading zeros
    if (lead >= 100) {
        p -= 3;
        p[0] = static_cast<char>('0' + lead / 100);
        PutPair(p + 1, lead % 100);
    } else if (lead >= 10) {
        p -= 2;
        PutPair(p, lead);
    } else {
        *--p = static_cast<char>('0' + lead);
    }
    return p;
}

/// Writes the display text of a whole number of 2^64 or more, `negative`
/// or not, into `text`: its every decimal digit, grouped, then ".00".
/// Returns the terminated text. The digits come from std::to_chars, which
/// follows no locale and, given a precision, writes the exact decimal value
/// of the double, as "%.0f" does in the C locale; printf itself would take
/// the calling thread's decimal separator into its work. A finite double has
/// at most MaxWholeDigits whole digits, so the digits always fit.
char* PutLargeWhole(char* text, double magnitude, bool negative)
{
    char digits[MaxWholeDigits];
    const std::to_chars_result written =
        std::to_chars(digits, digits + MaxWholeDigits, magnitude, std::chars_format::fixed, 0);
    const auto count = static_cast<int>(written.ptr - digits);
    char* p = text;
    if (negative) {
        *p++ = '-';
    }
    int lead = count % GroupSize;
    if (lead == 0) {
        lead = GroupSize;
    }
    std::memcpy(p, digits, static_cast<std::size_t>(lead));
    p += lead;
    for (int i = lead; i < count; i += GroupSize) {
        *p++ = GroupSeparator;
        std::memcpy(p, digits + i, GroupSize);
        p += GroupSize;
    }
    std::memcpy(p, ".00", 4);
    return text;
}

}  // namespace

Utf8String UnitConverter::PrepareNumberForDisplay(double value)
{
    // Every path returns this one string, so that it is built in the
    // caller's object and never moved there.
    Utf8String result;
    if (std::isnan(value)) {
        result = "nan";
        return result;
    }
    if (std::isinf(value)) {
        result = (value > 0) ? "inf" : "-inf";
        return result;
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    constexpr double TwoToThe64 = 18446744073709551616.0;  ///< first magnitude past std::uint64_t
    if (magnitude >= TwoToThe64) {
        char text[DisplayBufferSize];
        result = PutLargeWhole(text, magnitude, negative);
        return result;
    }

    const Hundredths rounded = RoundToHundredths<RoundingStep::Branch>(magnitude);
    // A value that shows as zero shows no sign: -0.004 is "0.00".
    const bool sign = negative && (rounded.whole != 0 || rounded.cents != 0);
    const int digits = CountDigits(rounded.whole);
    const auto length =
        static_cast<std::size_t>(sign) + static_cast<std::size_t>(digits + (digits - 1) / GroupSize) + 3;
    // The text is written straight into the result, whose length is known:
    // first made as long as the string's own buffer (one fill of a fixed
    // length) or the text, then cut to the text.
    result.resize(std::max(length, result.capacity()));
    char* const begin = result.data();
    char* const point = begin + length - 3;
    point[0] = DecimalPoint;
    PutPair(point + 1, rounded.cents);
    PutGroupedWhole(point, rounded.whole);
    begin[0] = sign ? '-' : begin[0];
    result.resize(length);
    return result;
}

}  // namespace CorvaneM0200::Building::Shared
