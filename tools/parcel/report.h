// The parcel's figures as text: the report, a metes-and-bounds description
// of the adjusted parcel, and the adjusted courses in the input's own form.
#pragma once

#include <ostream>
#include <string>

#include "traverse.h"

namespace parcel {

struct ReportParts {
    bool courses = true;  ///< the table of the courses as entered
    bool adjust = true;   ///< the compass rule's courses and area
};

void Report(std::ostream& out, const Parcel& parcel, const Survey& survey, ReportParts parts);

/// "Beginning at the point of beginning; thence N 54°14'47" E 308.06 feet;
/// ... to the point of beginning, containing ... square feet (... acres)."
std::string Description(const Survey& survey);

/// The adjusted courses, one a line, bearings to the second and distances
/// to the hundredth, as ReadParcel reads them.
std::string AdjustedCourses(const Parcel& parcel, const Survey& survey);

}  // namespace parcel
