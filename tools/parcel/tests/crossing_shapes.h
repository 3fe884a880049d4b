// Traverses for the check of courses that meet, shared by its tests and its
// benchmark: a thin zigzag, in which no course meets another and every
// course is in the sweep at once, and a star, in which every course crosses
// all but its neighbours.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "traverse.h"

namespace parcel_test {

/// The traverse through `corners` from the point of beginning (0, 0),
/// the last corner back on it.
inline parcel::Traverse Through(const std::vector<parcel::Point>& corners)
{
    parcel::Traverse traverse;
    for (const parcel::Point& p : corners) {
        const parcel::Point from = traverse.corners.back();
        traverse.Add({p.x - from.x, p.y - from.y});
    }
    return traverse;
}

/// A thin zigzag of `teeth` courses 1,000 ft east and west, each 1 ft
/// north of the last, and three courses back: every course is in the sweep
/// at once, and none meets another.
inline parcel::Traverse Zigzag(int teeth)
{
    std::vector<parcel::Point> corners;
    for (int k = 1; k <= teeth; ++k) {
        corners.push_back({k % 2 == 1 ? 1000.0 : 0.0, static_cast<double>(k)});
    }
    corners.push_back({-10, static_cast<double>(teeth)});
    corners.push_back({-10, 0});
    corners.push_back({0, 0});
    return Through(corners);
}

/// A star of `n` (odd) courses, each from a corner on a circle nearly
/// across it: every course crosses all but its neighbours.
inline parcel::Traverse Star(int n)
{
    std::vector<parcel::Point> corners;
    const long step = (n - 1) / 2;
    for (long k = 1; k <= n; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k * step % n) / n;
        corners.push_back({1000 * std::cos(angle) - 1000, 1000 * std::sin(angle)});
    }
    corners.back() = {0, 0};
    return Through(corners);
}

}  // namespace parcel_test
