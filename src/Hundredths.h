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

}  // namespace CorvaneM0200::Building::Shared
