// The text of the survey's figures, each rounded once, by the library's
// display routine, straight from the computed value.
#pragma once

#include <string>

namespace parcel {

/// Two decimals with "," between thousands: 1,234.56.
std::string Show(double value);

/// The whole number with its groups, for a value that is whole: 1,234.
std::string ShowWhole(double value);

/// `places` decimals (two or more), for figures that two would show as
/// nothing: ShowPlaces(0.00834, 4) is 0.0083. Throws BadInput for a value
/// whose digits to that many places a double cannot hold.
std::string ShowPlaces(double value, int places);

/// The decimals that show a misclosure to two significant figures, and at
/// least four: 4 for 0.0083 ft, 7 for 0.0000010 ft.
int MisclosurePlaces(double misclosure);

/// The closure ratio as surveyors state it, perimeter to misclosure, to
/// three significant figures, rounded down: "1:168,000"; from a million on
/// "better than 1:1,000,000".
std::string ClosureRatio(double perimeter, double misclosure);

/// Square feet in an acre (43,560).
constexpr double kSquareFeetPerAcre = 43560;

/// The characters of a UTF-8 text, for lining up columns.
std::size_t Width(const std::string& text);

}  // namespace parcel
