// Many threads calling every operation at once get exactly the results of
// single calls: the library has no shared mutable state.
#include <BuildingShared/UnitConverter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

using CorvaneM0200::Building::Shared::UnitConverter;
using testing_support::SameDouble;

constexpr int kThreads = 8;
constexpr int kRounds = 20;

// One row of results per argument, for every operation.
struct Results {
    std::vector<double> numbers;
    std::vector<std::string> texts;

    friend bool operator==(const Results& a, const Results& b)
    {
        if (a.texts != b.texts || a.numbers.size() != b.numbers.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.numbers.size(); ++i) {
            if (!SameDouble(a.numbers[i], b.numbers[i])) {
                return false;
            }
        }
        return true;
    }
};

Results Compute(double value)
{
    Results r;
    for (auto op : {&UnitConverter::ToFeet, &UnitConverter::FromFeet, &UnitConverter::ToSquareFeet,
                    &UnitConverter::FromSquareFeet, &UnitConverter::ToCubicFeet, &UnitConverter::FromCubicFeet,
                    &UnitConverter::ToMeters, &UnitConverter::FromMeters, &UnitConverter::ToSquareMeters,
                    &UnitConverter::FromSquareMeters, &UnitConverter::ToCubicMeters, &UnitConverter::FromCubicMeters}) {
        r.numbers.push_back(op(value));
    }
    r.texts.push_back(UnitConverter::PrepareNumberForDisplay(value));

    CorvaneM0200::Utf8String bearing;
    UnitConverter::DirectionToMeetsAndBoundsString(bearing,
                                                   CorvaneM0200::DVec3d::From(std::cos(value), std::sin(value), 0));
    r.texts.push_back(bearing);
    double angle = -1;
    r.numbers.push_back(UnitConverter::MeetsAndBoundsStringToDouble(angle, bearing.c_str()));
    r.numbers.push_back(angle);
    return r;
}

TEST(Threads, ConcurrentCallsGiveTheSingleThreadedResults)
{
    std::vector<double> arguments = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.025,
                                     1.234,
                                     1234.5678,
                                     1e17,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> model(-1e7, 1e7);
    while (arguments.size() < 512) {
        arguments.push_back(model(random));
    }
    std::vector<Results> expected;
    expected.reserve(arguments.size());
    for (const double value : arguments) {
        expected.push_back(Compute(value));
    }

    std::atomic<int> mismatches{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the table from its own offset.
                for (std::size_t k = 0; k < arguments.size(); ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t) * 61) % arguments.size();
                    if (!(Compute(arguments[i]) == expected[i])) {
                        mismatches.fetch_add(1);
                    }
                }
            }
        });
    }
    go.store(true);
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
