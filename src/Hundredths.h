// The layout of a double, its rounding to hundredths from its exact binary
// value, ties to even, as printf's "%.2f" rounds, and the digit pairs that
// the decimals are written with: shared by the display text and the bearing
// writer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace CorvaneM0200::Building::Shared {

constexpr int SignificandBits = 52;       ///< stored fraction bits of a double
constexpr int DoubleExponentBias = 1023;  ///< bias of a double's stored exponent
/// magnitude = m × 2^(biased exponent − 1075) with the whole 53-bit m: the
/// bias plus the fraction bits, which m holds in front of the point.
constexpr int WholeSignificandBias = DoubleExponentBias + SignificandBits;
static_assert(WholeSignificandBias == 1075);
constexpr int MaxExactShift = 60;  ///< m × 100 < 2^60, so a shift up to 60 keeps its bits

/// A magnitude rounded to a whole number of hundredths.
struct Hundredths {
    std::uint64_t whole;
    unsigned cents;  ///< 0 to 99
};

/// How RoundToHundredths takes its last step, up or not, chosen by each
/// caller from its benchmark rows: with a branch, the work after it goes on
/// ahead of the comparison wherever the branch is foreseen; without one, it
/// waits for the comparison but never pays for a wrong guess.
enum class RoundingStep {
    Branch,     ///< the display text: fastest with the branch
    Arithmetic  ///< the bearing writer: fastest without it
};

/// `magnitude` (finite, non-negative, below 2^64) rounded to the nearest
/// hundredth, ties to even. Exact, because:
///  1. magnitude = m × 2^-shift, m a whole number below 2^53 (a subnormal
///     has no implicit bit and the shift of the smallest exponent);
///  2. shift ≤ 0: magnitude is the whole number m × 2^-shift, below 2^64;
///  3. shift > 60: m × 100 < 2^60 ≤ 2^(shift − 1), below half a hundredth;
///  4. otherwise m × 100 < 2^60 is exact in 64 bits, its quotient q by
///     2^shift is the hundredths cut off, and the bits shifted out, the
///     rest r, are compared with the half h exactly: up where r > h, or
///     r = h and q is odd;
///  5. without a branch, that is r + (q & 1) ≥ h + 1, so adding h − 1 +
///     (q & 1) to m × 100 carries into q exactly then, and the sum stays
///     below 2^60 + 2^59.
template <RoundingStep step>
inline Hundredths RoundToHundredths(double magnitude)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> SignificandBits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << SignificandBits) - 1);
    const std::uint64_t m = (biased == 0) ? fraction : (fraction | (std::uint64_t{1} << SignificandBits));
    const int shift = (biased == 0) ? WholeSignificandBias - 1 : WholeSignificandBias - biased;
    if (shift <= 0) {
        return {m << -shift, 0};
    }
    if (shift > MaxExactShift) {
        return {0, 0};
    }
    const std::uint64_t scaled = m * 100;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    std::uint64_t q = 0;
    if constexpr (step == RoundingStep::Branch) {
        q = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) {
            ++q;
        }
    } else {
        q = (scaled + (half - 1) + ((scaled >> shift) & 1)) >> shift;
    }
    return {q / 100, static_cast<unsigned>(q % 100)};
}

/// The largest magnitude that RoundSmallToHundredths takes: 100 hundredths
/// of it stay below 2^14.
constexpr double MaxSmallMagnitude = 100.0;
constexpr double HundredthsPerUnit = 100.0;  ///< hundredths in one
constexpr double HalfUnit = 0.5;             ///< between rounding down and up
static_assert(MaxSmallMagnitude * HundredthsPerUnit < 0x1p14);

/// RoundToHundredths(magnitude), for a magnitude from 0 to
/// MaxSmallMagnitude, from its product by 100 in double wherever that
/// decides the rounding. Exact, because:
///  1. the exact product P = magnitude × 100 is below 2^14, so its rounding
///     y and every whole number and half below 2^14 are on one grid of
///     doubles (units in the last place at most 2^-39);
///  2. w, y cut to a whole number, is exact, and so is f = y − w: for
///     y < 1, w = 0; otherwise w ≤ y ≤ 2w (Sterbenz);
///  3. rounding to nearest is monotone and keeps every double, so for a
///     double d, P < d gives y ≤ d and P > d gives y ≥ d;
///  4. f < 1/2: y < w + 1/2 and y ≥ w > w − 1/2, so by 3, w − 1/2 < P <
///     w + 1/2, and P rounds to w;
///  5. f > 1/2: y > w + 1/2 and y < w + 1, so by 3, w + 1/2 < P < w + 1,
///     and P rounds to w + 1; neither 4 nor 5 is a tie;
///  6. f = 1/2 (P is a tie or lies within half a unit of y of one) goes to
///     RoundToHundredths, which rounds the exact value.
inline Hundredths RoundSmallToHundredths(double magnitude)
{
    const double y = magnitude * HundredthsPerUnit;
    const auto w = static_cast<std::uint32_t>(y);
    const double f = y - static_cast<double>(w);
    if (f == HalfUnit) {
        return RoundToHundredths<RoundingStep::Arithmetic>(magnitude);
    }
    const std::uint32_t q = w + static_cast<std::uint32_t>(f > HalfUnit);
    return {q / 100, q % 100};
}

/// The two-digit texts "00" to "99", one after the other.
inline constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// Writes the two digits of `pair` (0 to 99) at `out`.
inline void PutPair(char* out, unsigned pair)
{
    std::memcpy(out, DigitPairs + 2 * static_cast<std::size_t>(pair), 2);
}

}  // namespace CorvaneM0200::Building::Shared
