// The parcel program's check for courses that meet, timed on a thin zigzag
// (no course meets another, every course in the sweep at once) of 10,000
// and 80,000 courses, and on stars of 9,001 and 15,001 courses (every
// course crossing all but its neighbours). No timing is asserted: the run
// ends with the ratio of the zigzags' times, which n log n keeps near
// 8 x log(80,000) / log(10,000), about 9.8, where a check of every pair
// would take 64 times as long.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "crossing_shapes.h"
#include "traverse.h"

namespace {

using parcel::Traverse;
using parcel_test::Star;
using parcel_test::Zigzag;

/// The median of `runs` timings of the check, in seconds.
double Seconds(const Traverse& traverse, int runs, parcel::SweepCount& count)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        count = {};
        const auto start = std::chrono::steady_clock::now();
        const std::optional<parcel::Contact> contact = parcel::FirstContact(traverse, 0.005, &count);
        const auto stop = std::chrono::steady_clock::now();
        if (contact.has_value() && contact->first > traverse.steps.size()) {
            std::puts("impossible");  // keeps the result in use
        }
        times.push_back(std::chrono::duration<double>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Report(const char* name, const Traverse& traverse, int runs)
{
    parcel::SweepCount count;
    const double seconds = Seconds(traverse, runs, count);
    std::printf("%-22s %7zu courses  %10.6f s  %9zu comparisons  %7zu pairs  %7zu in the line  %8.2f MB held\n", name,
                traverse.steps.size(), seconds, count.comparisons, count.pairs, count.most_active,
                static_cast<double>(count.places) * 48 / 1e6);
    return seconds;
}

}  // namespace

int main()
{
    const double small = Report("zigzag", Zigzag(10000 - 3), 9);
    const double large = Report("zigzag", Zigzag(80000 - 3), 5);
    Report("star", Star(9001), 9);
    Report("star", Star(15001), 9);
    std::printf("zigzag of 80,000 courses / of 10,000: %.2f times (n log n: 9.8; every pair: 64)\n", large / small);
    return 0;
}
