// The bearing operations' constants, as the header's steps name them. They
// are the library's own: the tests take them from here rather than restating
// them, and the class keeps no data members of its own.
#pragma once

#include <cstddef>

namespace CorvaneM0200::Building::Shared::BearingConstants {

constexpr double FullTurn = 6.283185307179586;                 ///< 2π
constexpr double HalfTurn = 3.141592653589793;                 ///< π, between n and s
constexpr double QuarterTurn = 1.5707963267948966;             ///< π/2, between e and w; the largest bearing
constexpr double ThreeQuarterTurn = 4.71238898038469;          ///< 3π/2, between w and e
constexpr double DegreesPerRadian = 57.29577951308232;         ///< 180/π
constexpr double RadiansPerDegree = 0.017453292519943295;      ///< π/180
constexpr double RightAngle = 90.0;                            ///< degrees in a quadrant
constexpr double PackedMinutesScale = 100.0;                   ///< moves the minutes in front of the point
constexpr double PackedMinute = 0.01;                          ///< one minute in packed degrees
constexpr double DegreesPerMinute = 0.016666666666666666;      ///< 1/60
constexpr double PackedSecondsToDegrees = 2.7777777777777777;  ///< 10000/3600
constexpr double ExactMinutesLimit = 1e13;                     ///< where the whole-minute rule stops
constexpr std::size_t TextCapacity = 100;    ///< bytes of the longest text read, its terminator included
constexpr std::size_t WrittenCapacity = 24;  ///< the written text is cut as snprintf into these bytes

}  // namespace CorvaneM0200::Building::Shared::BearingConstants
