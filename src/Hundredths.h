// The layout of a double and its rounding to hundredths from its exact
// binary value, ties to even, as printf's "%.2f" rounds: shared by the
// display text and the bearing writer.
#pragma once

#include <bit>
#include <cstdint>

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

/// `magnitude` (finite, non-negative, below 2^64) rounded to the nearest
/// hundredth, ties to even. Exact, because:
///  1. magnitude = m × 2^-shift, m a whole number below 2^53 (a subnormal
///     has no implicit bit and the shift of the smallest exponent);
///  2. shift ≤ 0: magnitude is the whole number m × 2^-shift, below 2^64;
///  3. shift > 60: m × 100 < 2^60 ≤ 2^(shift − 1), below half a hundredth;
///  4. otherwise m × 100 < 2^60 is exact in 64 bits, its quotient by
///     2^shift is the hundredths cut off, and the bits shifted out are
///     compared with the half exactly.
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
    std::uint64_t q = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Up past the half, or at it to an even q; without a branch, since half
    // of all values round up and a branch would be mispredicted.
    const std::uint64_t up = static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & q);
    q += up & 1;
    return {q / 100, static_cast<unsigned>(q % 100)};
}

}  // namespace CorvaneM0200::Building::Shared
