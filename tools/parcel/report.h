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

void Report(std::ostream& out, const Parcel& parcel, const Survey& survey, ReportParts parts);

/// "Beginning at the point of beginning; thence N 54°14'47" E 308.06 feet;
/// ... to the point of beginning, containing ... square feet (... acres)."
std::string Description(const Survey& survey);

/// The adjusted courses, one a line, bearings to the second and distances
/// to the hundredth, as ReadParcel reads them.
std::string AdjustedCourses(const Parcel& parcel, const Survey& survey);

}  // namespace parcel
