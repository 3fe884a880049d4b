// The report: the courses as entered with the corners they lead to, the
// perimeter, the areas, the misclosure and the closing course, then the
// courses adjusted by the compass rule.
#include "report.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

#include "bearing_notation.h"
#include "curve.h"
#include "figures.h"
#include "shown_text.h"
#include "traverse.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

/// The foot of the library's metric figures: 1 m = 3.28084 ft, neither the
/// international foot (0.3048 m exactly) nor the US survey foot.
constexpr double kFeetInAMeter = 3.28084;
// As many places as the constant has decimals, so that the report prints 3.28084 whole.
constexpr int kFootPlaces = 5;

using Rows = std::vector<std::vector<std::string>>;

/// Columns padded to their widest cell, two spaces apart: the columns
/// marked in `text` to the left, figures to the right.
void PrintTable(std::ostream& out, const Rows& rows, const std::vector<bool>& text)
{
    // The first row fixes the number of columns: `rows` must not be empty, no later row may be
    // longer, and `text` needs a flag for each column. Report meets this by putting the headings
    // first.
    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            widths[k] = std::max(widths[k], Width(row[k]));
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) {
            // The loop above made widths[k] at least as wide as this cell, so the unsigned
            // subtraction cannot wrap.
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
    // The sign goes into the word and the figure stays positive: -0.0032 with "north" and "south"
    // gives "0.0032 ft south". Zero takes `ahead`.
    return ShowPlaces(std::fabs(feet), places) + " ft " + (feet < 0 ? behind : ahead);
}

/// "1:5,000", or "1:20.50" for a standard of a fraction.
std::string Standard(double least_ratio)
{
    return "1:" + (least_ratio == std::floor(least_ratio) ? ShowWhole(least_ratio) : Show(least_ratio));
}

/// "closes exactly" or "closes at 1:168,000".
std::string Closes(double perimeter, double misclosure)
{
    if (!(misclosure * kExactRatio > perimeter)) {
        return "closes exactly";
    }
    const std::string ratio = ClosureRatio(perimeter, misclosure);
    return (ratio[0] == '1' ? "closes at " : "closes ") + ratio;
}

/// "course 1 (line 2, n54.1446e 380.06 ft)".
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

std::string CourseNamed(const Parcel& parcel, std::size_t i)
{
    const Course& course = parcel.courses[i];
    return "course " + std::to_string(i + 1) + " (line " + std::to_string(course.line) + ", " + AsEntered(course) + ")";
}

/// A curve's chord fitted to `chord`: the radius or the arc that gives it.
std::string CurveFitted(const Curve& curve, double chord)
{
    std::string text = " (a radius of " + Show(WithChordByRadius(curve, chord).radius) + " ft";
    const std::optional<Curve> by_angle = WithChordByAngle(curve, chord);
    if (by_angle) {
        text += ", or an arc of " + Show(ArcLength(*by_angle)) + " ft";
    }
    return text + ")";
}

/// The angle of a bearing as a deed writes it, without its letters.
std::string Angle(const std::string& bearing)
{
    return bearing.substr(2, bearing.size() - 4);
}

/// "the length of course 1 (...): 308.06 ft (two digits transposed) closes
/// at 1:168,000", or "the bearing of course 2 (...): N 50°31'39" E closes ...".
std::string BlunderNamed(const Parcel& parcel, const Survey& survey, const Blunder& blunder)
{
    const std::optional<Curve>& curve = parcel.courses[blunder.course].curve;
    if (blunder.kind == BlunderKind::kArc) {
        return "the arc of " + CourseNamed(parcel, blunder.course) + ": " + Show(blunder.arc) +
               " ft (a central angle of " + DegreesMinutesSecondsOf(blunder.arc / curve->radius) + ") " +
               Closes(blunder.perimeter, blunder.misclosure);
    }
    std::string text = (blunder.kind == BlunderKind::kLength ? (curve ? "the chord of " : "the length of ")
                                                             : (curve ? "the chord bearing of " : "the bearing of ")) +
                       CourseNamed(parcel, blunder.course) + ": ";
    if (blunder.kind == BlunderKind::kLength) {
        text += Show(blunder.feet) + " ft" + (blunder.transposed ? " (two digits transposed)" : "");
        if (curve) {
            text += CurveFitted(*curve, blunder.feet);
        }
    } else {
        const std::string bearing = DegreesMinutesSeconds(blunder.step);
        const std::string entered = DegreesMinutesSeconds(survey.entered.steps[blunder.course]);
        text += bearing;
        if (Angle(bearing) == Angle(entered) && bearing != entered) {
            text += " (its quadrant letters)";
        }
    }
    return text + ' ' + Closes(blunder.perimeter, blunder.misclosure);
}

/// The likeliest blunders named, at most three, and whether the likeliest
/// closes within the standard.
std::vector<std::string> BlundersNamed(const Parcel& parcel, const Survey& survey, double least_ratio, bool& explained)
{
    const std::vector<Blunder> blunders = survey.LikeliestBlunders(parcel.courses, least_ratio);
    std::vector<std::string> named;
    explained = !blunders.empty() && !(blunders[0].misclosure * least_ratio > blunders[0].perimeter);
    constexpr std::size_t kMostNamed = 3;
    for (std::size_t k = 0; k < blunders.size() && k < kMostNamed; ++k) {
        named.push_back(BlunderNamed(parcel, survey, blunders[k]));
    }
    if (blunders.size() > kMostNamed) {
        named.push_back(std::to_string(blunders.size() - kMostNamed) + " more as likely");
    }
    return named;
}

void Closure(std::ostream& out, const Parcel& parcel, const Survey& survey, double least_ratio)
{
    const double misclosure = survey.Misclosure();
    const std::size_t n = survey.entered.steps.size();
    if (survey.ClosesExactly()) {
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
        << "closure     " << ClosureRatio(survey.perimeter, misclosure);
    if (!MeetsStandard(survey, least_ratio)) {
        out << ", worse than the standard of " << Standard(least_ratio) << ": the courses are not adjusted";
    }
    out << '\n'
        << "closing     " << DegreesMinutesSeconds(closing) << "  " << ShowPlaces(misclosure, places) << " ft ("
        << DecimalOf(closing) << "), from corner " << n << " to the point of beginning\n";
    if (!MeetsStandard(survey, least_ratio)) {
        bool explained = false;
        const std::vector<std::string> named = BlundersNamed(parcel, survey, least_ratio, explained);
        for (std::size_t k = 0; k < named.size(); ++k) {
            out << (k == 0 ? "blunder     " : "            or ")
                << (k == 0 && !explained ? "none of one course alone; the nearest, " : "") << named[k] << '\n';
        }
    }
}

/// "courses 2 and 4 (lines 2 and 4) cross".
std::string Courses(const Parcel& parcel, const Contact& contact)
{
    const char* const kinds[] = {" cross", " touch", " overlap"};
    return "courses " + std::to_string(contact.first + 1) + " and " + std::to_string(contact.second + 1) + " (lines " +
           std::to_string(parcel.courses[contact.first].line) + " and " +
           std::to_string(parcel.courses[contact.second].line) + ")" + kinds[static_cast<int>(contact.kind)];
}

/// A length as written: to the hundredth, or to the places that show it as
/// more than nothing, so that it reads back; `i` names its course.
std::string WrittenFeet(double feet, std::size_t i)
{
    std::string text = Show(feet);
    if (text != "0.00") {
        return text;
    }
    std::string places = ShowPlaces(feet, MisclosurePlaces(feet));
    // Rounded up to a power of ten (0.000996 to 0.00100), the length read
    // back takes a place fewer: written so at once, it reads back the same.
    double shown = 0;
    const auto [end, error] = std::from_chars(places.data(), places.data() + places.size(), shown);
    if (error == std::errc() && shown > 0 && MisclosurePlaces(shown) != MisclosurePlaces(feet)) {
        places = ShowPlaces(feet, MisclosurePlaces(shown));
    }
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

/// A curve as a description writes it, without "thence", after its chord's
/// bearing: its radius and central angle as written, and the arc and chord
/// that they give, so that the figures agree and read back as they stand.
std::string DescribedCurve(const Curve& curve, const std::string& bearing, std::size_t i)
{
    const std::string radius = WrittenFeet(curve.radius, i);
    std::string digits = radius;
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    double read = curve.radius;
    std::from_chars(digits.data(), digits.data() + digits.size(), read);
    const Curve written = AsWritten(curve, read);
    return std::string("along a curve to the ") + (curve.right ? "right" : "left") + " having a radius of " + radius +
           " feet, an arc length of " + Show(ArcLength(written)) + " feet, a central angle of " +
           DegreesMinutesSecondsOf(written.delta, AngleDecimals(read)) + ", the chord of which bears " + bearing + ' ' +
           WrittenFeet(ChordLength(written), i) + " feet";
}

/// A course that the adjustment moves by less than this share of its
/// length keeps its direction and length: the change is the rounding of
/// the trigonometry and the sums, not the adjustment's, and the course is
/// written as entered, to the same second and hundredth.
constexpr double kUnmovedShare = 1e-9;

bool Unmoved(const Survey& survey, std::size_t i)
{
    const Point entered = survey.entered.steps[i];
    const Point adjusted = survey.adjusted.steps[i];
    return std::hypot(adjusted.x - entered.x, adjusted.y - entered.y) <= kUnmovedShare * Length(entered);
}

/// Half a second of bearing turns a course of L feet by L x tan(0.5")
/// aside, and a length to the hundredth is off by at most 0.005 ft: the
/// most that writing the courses so can leave them open.
double RoundingOpening(const Parcel& parcel)
{
    const double half_second = std::tan(0.5 / 3600 * std::numbers::pi / 180);
    double opening = 0;
    for (const Course& course : parcel.courses) {
        opening += 0.005 + course.feet * half_second;
        if (course.curve) {
            // A curve's chord follows from its radius and central angle,
            // each written to the hundredth and the second.
            opening += 0.01 + course.curve->radius * 2 * half_second;
        }
    }
    return opening;
}

}  // namespace

WrittenCourse AdjustedCourse(const Parcel& parcel, const Survey& survey, std::size_t i, bool as_entered)
{
    const Course& course = parcel.courses[i];
    if (as_entered || Unmoved(survey, i)) {
        const Point step = survey.entered.steps[i];
        return {EnteredDegreesMinutesSeconds(course.bearing, step), EnteredPackedOf(course.bearing, step),
                EnteredDecimalOf(course.bearing, step), course.feet};
    }
    const Point step = survey.adjusted.steps[i];
    return {DegreesMinutesSeconds(step, course.bearing), PackedOf(step, course.bearing),
            DecimalOf(step, course.bearing), Length(step)};
}

bool MeetsStandard(const Survey& survey, double least_ratio)
{
    return survey.ClosesExactly() || !(survey.Misclosure() * least_ratio > survey.perimeter);
}

std::vector<std::string> SurveyWarnings(const Parcel& parcel, const Survey& survey, double least_ratio)
{
    std::vector<std::string> warnings;
    if (survey.contact) {
        warnings.push_back(Courses(parcel, *survey.contact) + ": the area is the net of its loops");
    }
    if (!MeetsStandard(survey, least_ratio)) {
        bool explained = false;
        const std::vector<std::string> named = BlundersNamed(parcel, survey, least_ratio, explained);
        std::string text = "closure " + ClosureRatio(survey.perimeter, survey.Misclosure()) +
                           " is worse than the standard of " + Standard(least_ratio) +
                           ", so nothing adjusted is written; ";
        if (!explained) {
            text += "no one course's length or bearing explains it: the nearest is ";
        } else {
            text += named.size() == 1 ? "the likeliest blunder is "
                                      : "the likeliest blunders, as likely as each other, are ";
        }
        for (std::size_t k = 0; k < named.size(); ++k) {
            text += (k == 0 ? "" : "; or ") + named[k];
        }
        warnings.push_back(text);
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
                            EnteredDegreesMinutesSeconds(parcel.courses[i].bearing, step),
                            EnteredDecimalOf(parcel.courses[i].bearing, step), Show(parcel.courses[i].feet),
                            Show(corner.x), Show(corner.y)});
        }
        PrintTable(out, rows, {false, true, true, true, false, false, false});
        CurveTable(out, parcel, survey.entered, CurvesOf(parcel.courses), true);
        out << '\n';
    }
    out << "perimeter   " << Show(survey.perimeter) << " ft  (" << Show(UnitConverter::FromFeet(survey.perimeter))
        << " m; metric figures at 1 m = " << ShowPlaces(kFeetInAMeter, kFootPlaces) << " ft)\n"
        << "area        " << Area(survey.area) << '\n';
    if (survey.contact) {
        out << "loops       " << Courses(parcel, *survey.contact)
            << ": the areas are the net of the loops, each signed by the way it runs\n";
    }
    Closure(out, parcel, survey, parts.least_ratio);
    if (parts.adjust && MeetsStandard(survey, parts.least_ratio)) {
        out << "\nadjusted by the compass rule\n";
        Rows rows = {{"#", "bearing", "decimal", "length ft", "east ft", "north ft"}};
        for (std::size_t i = 0; i < n; ++i) {
            const WrittenCourse course = AdjustedCourse(parcel, survey, i);
            const Point corner = survey.adjusted.corners[i + 1];
            rows.push_back({std::to_string(i + 1), course.bearing, course.decimal, Show(course.feet), Show(corner.x),
                            Show(corner.y)});
        }
        PrintTable(out, rows, {false, true, true, false, false, false});
        CurveTable(out, parcel, survey.adjusted, survey.adjusted_curves, false);
        out << "\nadjusted area  " << Area(survey.adjusted_area) << '\n';
    }
}

std::string Description(const Parcel& parcel, const Survey& survey)
{
    // A description read back is an adjusted parcel already, open only by
    // the rounding of its courses: adjusted again, it would move about by
    // that rounding; it is restated as written.
    const bool restated = parcel.described && survey.Misclosure() <= RoundingOpening(parcel) * (1 + 1e-9);
    const std::size_t n = parcel.courses.size();
    std::string courses;
    for (std::size_t i = 0; i < n; ++i) {
        const WrittenCourse course = AdjustedCourse(parcel, survey, i, restated);
        const std::optional<Curve>& curve = restated ? parcel.courses[i].curve : survey.adjusted_curves[i];
        courses += "thence " + (curve ? DescribedCurve(*curve, course.bearing, i)
                                      : course.bearing + ' ' + WrittenFeet(course.feet, i) + " feet");
        courses += i + 1 < n ? ";\n" : " to the point of beginning,\n";
    }
    // The area that the courses as written enclose, as they read back.
    std::istringstream written(courses);
    const std::vector<Course> read = ReadParcel(written).courses;
    const double area = std::fabs(TwiceSignedArea(Walk(read).Outline()) + TwiceSegmentAreas(CurvesOf(read))) / 2;
    const std::string beginning = parcel.beginning.empty() ? "a point" : Shown(parcel.beginning);
    return "Beginning at " + beginning + ";\n" + courses + "containing " + Show(area) + " square feet (" +
           Show(area / kSquareFeetPerAcre) + " acres).\n";
}

std::string AdjustedCourses(const Parcel& parcel, const Survey& survey)
{
    std::string text = "# adjusted by the compass rule";
    text += parcel.title.empty() ? "" : ": " + Shown(parcel.title);
    text += '\n';
    for (std::size_t i = 0; i < parcel.courses.size(); ++i) {
        const WrittenCourse course = AdjustedCourse(parcel, survey, i);
        std::string feet = WrittenFeet(course.feet, i);
        feet.erase(std::remove(feet.begin(), feet.end(), ','), feet.end());
        const std::optional<Curve>& curve = survey.adjusted_curves[i];
        if (curve) {
            std::string radius = WrittenFeet(curve->radius, i);
            radius.erase(std::remove(radius.begin(), radius.end(), ','), radius.end());
            text += std::string("curve ") + (curve->right ? "right " : "left ") + radius + " delta " +
                    PackedAngleOf(curve->delta, AngleDecimals(curve->radius)) + ' ' + course.packed + '\n';
            continue;
        }
        text += course.packed + ' ' + feet + '\n';
    }
    return text;
}

}  // namespace parcel
