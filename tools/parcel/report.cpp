// The report: the courses as entered with the corners they lead to, the
// perimeter, the areas, the misclosure and the closing course, then the
// courses adjusted by the compass rule.
#include "report.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bearing_notation.h"
#include "curve.h"
#include "figures.h"
#include "shown_text.h"
#include "traverse.h"

namespace parcel {
namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

/// The bearing that the library writes for a step, in decimal degrees.
std::string Decimal(Point step)
{
    Utf8String written;
    UnitConverter::DirectionToMeetsAndBoundsString(written, DVec3d::From(step.x, step.y, 0));
    return written;
}

/// The foot of the library's metric figures: 1 m = 3.28084 ft, neither the
/// international foot (0.3048 m exactly) nor the US survey foot.
constexpr double kFeetInAMeter = 3.28084;
constexpr int kFootPlaces = 5;

using Rows = std::vector<std::vector<std::string>>;

/// Columns padded to their widest cell, two spaces apart: the columns
/// marked in `text` to the left, figures to the right.
void PrintTable(std::ostream& out, const Rows& rows, const std::vector<bool>& text)
{
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            widths[k] = std::max(widths[k], Width(row[k]));
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const std::string pad(widths[k] - Width(row[k]), ' ');
            line += text[k] ? row[k] + pad : pad + row[k];
            line += (k + 1 < row.size()) ? "  " : "";
        }
        out << line << '\n';
    }
}

std::string Area(double square_feet)
{
    return Show(square_feet) + " sq ft  (" + Show(UnitConverter::FromSquareFeet(square_feet)) + " sq m, " +
           Show(square_feet / kSquareFeetPerAcre) + " acres)";
}

double Length(Point step)
{
    return std::hypot(step.x, step.y);
}

/// "0.0032 ft north" or "0.0032 ft south".
std::string Component(double feet, int places, const char* ahead, const char* behind)
{
    return ShowPlaces(std::fabs(feet), places) + " ft " + (feet < 0 ? behind : ahead);
}

void Closure(std::ostream& out, const Survey& survey)
{
    const double misclosure = survey.Misclosure();
    const std::size_t n = survey.entered.steps.size();
    if (misclosure < kExactClosureFeet) {
        out << "misclosure  none\n"
            << "closure     closed exactly\n"
            << "closing     none: the last course ends on the point of beginning\n";
        return;
    }
    const int places = MisclosurePlaces(misclosure);
    const Point end = survey.entered.corners.back();
    const Point closing = survey.Closing();
    out << "misclosure  " << ShowPlaces(misclosure, places) << " ft: the courses end "
        << Component(end.y, places, "north", "south") << " and " << Component(end.x, places, "east", "west")
        << " of the point of beginning\n"
        << "closure     " << ClosureRatio(survey.perimeter, misclosure) << '\n'
        << "closing     " << DegreesMinutesSeconds(closing) << "  " << ShowPlaces(misclosure, places) << " ft ("
        << Decimal(closing) << "), from corner " << n << " to the point of beginning\n";
}

/// "courses 2 and 4 (lines 3 and 5)".
std::string Courses(const Parcel& parcel, const Crossing& crossing)
{
    return "courses " + std::to_string(crossing.first + 1) + " and " + std::to_string(crossing.second + 1) +
           " (lines " + std::to_string(parcel.courses[crossing.first].line) + " and " +
           std::to_string(parcel.courses[crossing.second].line) + ")";
}

/// The length of adjusted course `i` as written: to the hundredth, or to
/// the places that show it as more than nothing, so that it reads back.
std::string WrittenFeet(Point step, std::size_t i)
{
    const double feet = Length(step);
    std::string text = Show(feet);
    if (text != "0.00") {
        return text;
    }
    std::string places = ShowPlaces(feet, MisclosurePlaces(feet));
    if (places.find_first_not_of("0.") == std::string::npos) {
        throw BadInput("adjusted course " + std::to_string(i + 1) + " is too short to write: " + places + " ft");
    }
    return places;
}

/// The curves among the courses, one a row: the side it turns to, radius,
/// arc, central angle, the chord's bearing and length, and the tangent
/// length. `curves` are the ones of `traverse`'s chords; the chord bearings
/// as entered, when given, are those typed.
void CurveTable(std::ostream& out, const Parcel& parcel, const Traverse& traverse,
                const std::vector<std::optional<Curve>>& curves, bool entered)
{
    Rows rows = {{"#", "curve", "radius ft", "arc ft", "delta", "chord bearing", "chord ft", "tangent ft"}};
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!curves[i]) {
            continue;
        }
        const Curve& curve = *curves[i];
        const Point step = traverse.steps[i];
        const std::optional<double> tangent = TangentLength(curve);
        rows.push_back(
            {std::to_string(i + 1), curve.right ? "right" : "left", Show(curve.radius), Show(ArcLength(curve)),
             DegreesMinutesSecondsOf(curve.delta),
             entered ? EnteredDegreesMinutesSeconds(parcel.courses[i].bearing, step) : DegreesMinutesSeconds(step),
             Show(entered ? parcel.courses[i].feet : Length(step)), tangent ? Show(*tangent) : "-"});
    }
    if (rows.size() > 1) {
        out << '\n';
        PrintTable(out, rows, {false, true, false, false, false, true, false, false});
    }
}

/// A course as entered, for a message: "n54.1446e 308.06 ft"; a curve with
/// its radius and arc, then its chord.
std::string AsEntered(const Course& course)
{
    std::string chord = course.bearing + ' ' + Show(course.feet) + " ft";
    if (!course.curve) {
        return chord;
    }
    return std::string("curve ") + (course.curve->right ? "right " : "left ") + Show(course.curve->radius) + ' ' +
           Show(ArcLength(*course.curve)) + " ft, chord " + chord;
}

/// A curve as a description writes it, without "thence".
std::string DescribedCurve(const Curve& curve, Point chord, std::size_t i)
{
    return std::string("along a curve to the ") + (curve.right ? "right" : "left") + " having a radius of " +
           WrittenFeet({curve.radius, 0}, i) + " feet, an arc length of " + Show(ArcLength(curve)) +
           " feet, a central angle of " + DegreesMinutesSecondsOf(curve.delta) + ", the chord of which bears " +
           DegreesMinutesSeconds(chord) + ' ' + WrittenFeet(chord, i) + " feet";
}

}  // namespace

std::vector<std::string> SurveyWarnings(const Parcel& parcel, const Survey& survey, double least_ratio)
{
    std::vector<std::string> warnings;
    if (!survey.crossings.empty()) {
        const std::size_t more = survey.crossings.size() - 1;
        warnings.push_back(Courses(parcel, survey.crossings[0]) + " cross" +
                           (more == 0 ? "" : ", and " + std::to_string(more) + " more pairs") +
                           ": the area is the net of its loops");
    }
    const double misclosure = survey.Misclosure();
    if (misclosure >= kExactClosureFeet && survey.perimeter / misclosure < least_ratio) {
        const std::size_t i = survey.LikeliestBlunder();
        const Course& course = parcel.courses[i];
        warnings.push_back("closure " + ClosureRatio(survey.perimeter, misclosure) + " is worse than 1:" +
                           (least_ratio == std::floor(least_ratio) ? ShowWhole(least_ratio) : Show(least_ratio)) +
                           "; the likeliest blunder is course " + std::to_string(i + 1) + " (line " +
                           std::to_string(course.line) + ", " + AsEntered(course) +
                           "), whose direction is nearest the misclosure's");
    }
    return warnings;
}

void Report(std::ostream& out, const Parcel& parcel, const Survey& survey, ReportParts parts)
{
    const std::size_t n = parcel.courses.size();
    if (parts.courses) {
        Rows rows = {{"#", "packed", "bearing", "decimal", "length ft", "east ft", "north ft"}};
        for (std::size_t i = 0; i < n; ++i) {
            const Point step = survey.entered.steps[i];
            const Point corner = survey.entered.corners[i + 1];
            rows.push_back({std::to_string(i + 1), parcel.courses[i].bearing,
                            EnteredDegreesMinutesSeconds(parcel.courses[i].bearing, step), Decimal(step),
                            Show(parcel.courses[i].feet), Show(corner.x), Show(corner.y)});
        }
        PrintTable(out, rows, {false, true, true, true, false, false, false});
        CurveTable(out, parcel, survey.entered, CurvesOf(parcel.courses), true);
        out << '\n';
    }
    out << "perimeter   " << Show(survey.perimeter) << " ft  (" << Show(UnitConverter::FromFeet(survey.perimeter))
        << " m; metric figures at 1 m = " << ShowPlaces(kFeetInAMeter, kFootPlaces) << " ft)\n"
        << "area        " << Area(survey.area) << '\n';
    if (!survey.crossings.empty()) {
        out << "loops       " << Courses(parcel, survey.crossings[0])
            << " cross: the areas are the net of the loops, each signed by the way it runs\n";
    }
    Closure(out, survey);
    if (parts.adjust) {
        out << "\nadjusted by the compass rule\n";
        Rows rows = {{"#", "bearing", "decimal", "length ft", "east ft", "north ft"}};
        for (std::size_t i = 0; i < n; ++i) {
            const Point step = survey.adjusted.steps[i];
            const Point corner = survey.adjusted.corners[i + 1];
            rows.push_back({std::to_string(i + 1), DegreesMinutesSeconds(step), Decimal(step), Show(Length(step)),
                            Show(corner.x), Show(corner.y)});
        }
        PrintTable(out, rows, {false, true, true, false, false, false});
        CurveTable(out, parcel, survey.adjusted, survey.adjusted_curves, false);
        out << "\nadjusted area  " << Area(survey.adjusted_area) << '\n';
    }
}

std::string Description(const Survey& survey)
{
    std::string text = "Beginning at the point of beginning;\n";
    const std::vector<Point>& steps = survey.adjusted.steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::optional<Curve>& curve = survey.adjusted_curves[i];
        text += "thence " + (curve ? DescribedCurve(*curve, steps[i], i)
                                   : DegreesMinutesSeconds(steps[i]) + ' ' + WrittenFeet(steps[i], i) + " feet");
        text += i + 1 < steps.size() ? ";\n" : " to the point of beginning,\n";
    }
    return text + "containing " + Show(survey.adjusted_area) + " square feet (" +
           Show(survey.adjusted_area / kSquareFeetPerAcre) + " acres).\n";
}

std::string AdjustedCourses(const Parcel& parcel, const Survey& survey)
{
    std::string text = "# adjusted by the compass rule";
    text += parcel.title.empty() ? "" : ": " + Shown(parcel.title);
    text += '\n';
    for (std::size_t i = 0; i < survey.adjusted.steps.size(); ++i) {
        const Point step = survey.adjusted.steps[i];
        std::string feet = WrittenFeet(step, i);
        feet.erase(std::remove(feet.begin(), feet.end(), ','), feet.end());
        const std::optional<Curve>& curve = survey.adjusted_curves[i];
        if (curve) {
            std::string radius = WrittenFeet({curve->radius, 0}, i);
            radius.erase(std::remove(radius.begin(), radius.end(), ','), radius.end());
            text += std::string("curve ") + (curve->right ? "right " : "left ") + radius + " delta " +
                    PackedAngleOf(curve->delta) + ' ' + PackedOf(step) + '\n';
            continue;
        }
        text += PackedOf(step) + ' ' + feet + '\n';
    }
    return text;
}

}  // namespace parcel
