// A point or a step on the ground, in feet east and north.
#pragma once

namespace parcel {

struct Point {
    double x = 0;  ///< east
    double y = 0;  ///< north
};

}  // namespace parcel
