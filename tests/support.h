// Helpers shared by the tests: exact comparison of doubles and readable
// descriptions of them for failure messages, and the size of the long
// sweeps. Locale switching is in common/locales.h.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testing_support {

/// Equal to the bit, except that any NaN equals any NaN.
inline bool SameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// The shortest text that reads back to `value`, with its bit pattern.
inline std::string Show(double value)
{
    char text[64];
    static_cast<void>(std::snprintf(text, sizeof text, "%.17g (0x%016llx)", value,
                                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value))));
    return text;
}

/// True in continuous integration (CI=true), where a missing locale is a
/// failure, not a reason to skip.
inline bool InContinuousIntegration()
{
    const char* ci = std::getenv("CI");  // NOLINT(concurrency-mt-unsafe): read before any thread starts
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

/// Leaves the running GoogleTest test for want of a tool that the README's
/// install line does not bring: a skip that names the program and its
/// Debian package in the one form of every such skip (`skipped: <program>
/// not found (Debian package <package>)`), which CI looks for.
#define BUILDINGSHARED_TOOL_MISSING(program, package) \
    GTEST_SKIP() << "skipped: " << (program) << " not found (Debian package " << (package) << ")"

/// Leaves the running GoogleTest test for want of something that the
/// machine lacks (a locale): a skip with `why`, or in continuous
/// integration, which installs all of it, a failure.
#define BUILDINGSHARED_PREREQUISITE_MISSING(why)          \
    do {                                                  \
        if (testing_support::InContinuousIntegration()) { \
            FAIL() << (why);                              \
        }                                                 \
        GTEST_SKIP() << (why);                            \
    } while (false)

#if !defined(BUILDINGSHARED_SWEEP_SANITIZER_FACTOR)
#define BUILDINGSHARED_SWEEP_SANITIZER_FACTOR 1  ///< set higher for sanitizer builds
#endif

/// How much smaller the long sweeps are made: the environment's
/// BUILDINGSHARED_SWEEP_DIVISOR (a whole number, 1 when unset) times the
/// build's factor (above 1 under the sanitizers).
inline std::uint64_t SweepDivisor()
{
    std::uint64_t divisor = 1;
    if (const char* text = std::getenv("BUILDINGSHARED_SWEEP_DIVISOR")) {  // NOLINT(concurrency-mt-unsafe)
        const unsigned long long value = std::strtoull(text, nullptr, 10);
        divisor = value > 0 ? value : 1;
    }
    return divisor * BUILDINGSHARED_SWEEP_SANITIZER_FACTOR;
}

/// A sweep of `full` items made smaller by SweepDivisor(), at least one.
inline std::uint64_t SweepSize(std::uint64_t full)
{
    const std::uint64_t size = full / SweepDivisor();
    return size > 0 ? size : 1;
}

/// The piece of a long sweep that this run compares. ctest runs the longest
/// sweeps in pieces side by side, and says which in the environment's
/// BUILDINGSHARED_SWEEP_SHARD, "k/n": the k-th of n runs of consecutive
/// items (k from 1). Unset, the run compares every item. A sweep that draws
/// random items still draws every one before its piece, so that the pieces
/// together compare exactly the items of the whole sweep.
struct SweepShard {
    std::uint64_t begin = 0;  ///< the first item compared
    std::uint64_t end = 0;    ///< one past the last

    explicit SweepShard(std::uint64_t count) : end(count)
    {
        const char* text = std::getenv("BUILDINGSHARED_SWEEP_SHARD");  // NOLINT(concurrency-mt-unsafe)
        if (text == nullptr || *text == '\0') {
            return;
        }
        char* slash = nullptr;
        const unsigned long long k = std::strtoull(text, &slash, 10);
        char* rest = nullptr;
        const unsigned long long n = *slash == '/' ? std::strtoull(slash + 1, &rest, 10) : 0;
        if (n == 0 || k == 0 || k > n || *rest != '\0') {
            throw std::invalid_argument(std::string("BUILDINGSHARED_SWEEP_SHARD is k/n, 1 <= k <= n, not ") + text);
        }
        begin = count / n * (k - 1) + std::min<std::uint64_t>(k - 1, count % n);
        end = begin + count / n + (k <= count % n ? 1 : 0);
    }
};

}  // namespace testing_support
