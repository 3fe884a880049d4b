// The parcel's figures as text: the report, a metes-and-bounds description
// of the adjusted parcel, and the adjusted courses in the input's own form.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "traverse.h"

namespace parcel {

/// The closure that surveys of parcels are commonly held to: 1:5,000.
constexpr double kLeastClosureRatio = 5000;

struct ReportParts {
    bool courses = true;  ///< the table of the courses as entered
    bool adjust = true;   ///< the compass rule's courses and area
    /// The closure standard, 1:least_ratio (0: none). A closure worse than
    /// it is stated with the likeliest blunder, and nothing is adjusted.
    double least_ratio = kLeastClosureRatio;
};

/// True when the traverse closes within 1:`least_ratio`; always for 0.
bool MeetsStandard(const Survey& survey, double least_ratio);

/// What the figures show to be likely wrong: courses that meet where they
/// should not (the area is then the net of the loops), and a closure worse
/// than 1:`least_ratio`, naming the likeliest blunder. A least ratio of 0
/// asks for no closure.
std::vector<std::string> SurveyWarnings(const Parcel& parcel, const Survey& survey, double least_ratio);

/// An adjusted course as every output writes it: its bearing to the second
/// (N 54°14'46" E), packed (n54.1446e) and in decimal degrees (n54.25e),
/// and its length.
struct WrittenCourse {
    std::string bearing;
    std::string packed;
    std::string decimal;
    double feet = 0;
};

/// Course `i` (from 0) as adjusted; as entered, its bearing's typed angle
/// and letters and its length, where the adjustment leaves it (moves it by
/// less than a billionth of its length) or where `as_entered` says. A
/// free letter of a cardinal bearing is the entered one.
WrittenCourse AdjustedCourse(const Parcel& parcel, const Survey& survey, std::size_t i, bool as_entered = false);

void Report(std::ostream& out, const Parcel& parcel, const Survey& survey, ReportParts parts);

/// "Beginning at an iron pin ...; thence N 54°14'47" E 308.06 feet; ... to
/// the point of beginning, containing ... square feet (... acres).": the
/// point of beginning as the parcel names it ("a point" unnamed), the
/// adjusted courses to the second and the hundredth (those that nothing
/// adjusts as entered), and the area that the courses as written enclose.
/// A description read back is restated as it stands when it is open by no
/// more than the rounding of its courses, so that described again it is
/// the same text.
std::string Description(const Parcel& parcel, const Survey& survey);

/// The adjusted courses, one a line, bearings to the second and distances
/// to the hundredth, as ReadParcel reads them.
std::string AdjustedCourses(const Parcel& parcel, const Survey& survey);

}  // namespace parcel
