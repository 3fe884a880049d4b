// Curves: the curve line read into a course walked as its chord, and the
// figures of the arc and of the segment between arc and chord.
#include "curve.h"

#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "bearing_notation.h"
#include "input_text.h"
#include "plain_text.h"
#include "shown_text.h"

namespace parcel {
namespace {

using CorvaneM0200::Building::Shared::UnitConverter;

constexpr double kTurn = 2 * std::numbers::pi;
constexpr long long kSecondsInDegree = 3600;
constexpr long long kSecondsInMinute = 60;

std::string Lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        c = Lower(c);
    }
    return lower;
}

/// The words of `text`, between blanks: views into it, for their columns.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(kBlank, at);
        if (at == std::string_view::npos) {
            return words;
        }
        const std::size_t end = std::min(text.find_first_of(kBlank, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
}

bool IsUnitWord(std::string_view word)
{
    const std::string lower = Lowered(word);
    return lower == "ft" || lower == "ft." || lower == "feet" || lower == "foot" || lower == "'" ||
           lower == "\xE2\x80\x99" || lower == "\xE2\x80\xB2";
}

/// Degrees, minutes and seconds in radians, as the curve line reads them
/// and as a curve is written.
double AngleOf(double degrees, double minutes, double seconds)
{
    return (degrees + minutes / 60 + seconds / 3600) * std::numbers::pi / 180;
}

/// The reading of one curve line: where its parts are, for the messages.
class CurveReader {
public:
    CurveReader(std::string_view raw, std::uintmax_t line) : raw_(raw), line_(line) {}

    [[noreturn]] void Refuse(std::string_view at, const std::string& what) const
    {
        const auto offset = static_cast<std::size_t>(at.data() - raw_.data());
        throw BadInput("line " + std::to_string(line_) + ", column " + std::to_string(ColumnAt(raw_, offset)) + ": " +
                       Shown(Excerpt(what, kLongestMessage)));
    }

    std::size_t Column(std::string_view at) const
    {
        return ColumnAt(raw_, static_cast<std::size_t>(at.data() - raw_.data()));
    }

    /// A radius or an arc: a distance of more than nothing.
    double Length(std::string_view word, const char* what) const
    {
        // The number that the word starts with, up to its unit.
        const std::size_t end = std::min(word.find_first_not_of("0123456789.,-+"), word.size());
        const std::string_view number = word.substr(0, end);
        const bool negative = !number.empty() && number[0] == '-';
        const bool zero =
            number.find_first_of("123456789") == std::string_view::npos && number.find('0') != std::string_view::npos;
        if (negative || zero) {
            Refuse(word, std::string("a curve's ") + what + " must be more than 0: " + std::string(word));
        }
        try {
            const ReadFeet feet = ReadFeetAt(word, 0);
            if (feet.end != word.size()) {
                throw NotationError(feet.end, std::string("more after the ") + what + ": " + std::string(word));
            }
            return feet.feet;
        } catch (const NotationError& error) {
            Refuse(word.substr(std::min(error.at, word.size() - 1)), error.what());
        }
    }

    /// A central angle, packed (90.0000) or as a deed writes it
    /// (90°00'00"), in radians.
    double Angle(std::string_view text) const
    {
        std::string warning;
        std::string packed;
        // Read as the angle of a bearing, between its letters.
        std::string bearing = "n";
        bearing.append(text);
        bearing.push_back('e');
        try {
            packed = PackedBearing(bearing, warning);
        } catch (const BadInput&) {
            Refuse(text, "not a central angle: " + std::string(text));
        }
        const std::string_view digits = Trimmed(std::string_view(packed).substr(1, packed.size() - 2));
        const std::size_t point = std::min(digits.find('.'), digits.size());
        const std::string_view whole = digits.substr(0, point);
        const std::string fraction = std::string(digits.substr(std::min(point + 1, digits.size()))) + "0000";
        const auto plain = [](std::string_view part) {
            return part.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (whole.empty() || !plain(whole) || !plain(fraction) || whole.size() > 3) {
            Refuse(text, "not a central angle: " + std::string(text));
        }
        const auto number = [](std::string_view part) {
            double value = 0;
            std::from_chars(part.data(), part.data() + part.size(), value);
            return value;
        };
        const double degrees = number(whole);
        const double minutes = number(fraction.substr(0, 2));
        std::string seconds_text = fraction.substr(2);
        seconds_text.insert(2, 1, '.');
        const double seconds = number(seconds_text);
        if (minutes >= kSecondsInMinute || seconds >= kSecondsInMinute) {
            Refuse(text, "minutes or seconds of 60 or more in a central angle: " + std::string(text));
        }
        const double angle = AngleOf(degrees, minutes, seconds);
        if (angle == 0) {
            Refuse(text, "a central angle of 0: " + std::string(text));
        }
        if (angle >= kTurn || degrees >= 360) {
            Refuse(text, "a central angle of 360 degrees or more: " + std::string(text));
        }
        return angle;
    }

    /// The chord's bearing: its packed form and direction.
    void Bearing(std::string_view text, Course& course, std::vector<std::string>& warnings) const
    {
        const std::string bearing(text);
        std::string warning;
        try {
            const ReadBearing read = ReadBearingAt(text, 0);
            if (read.end != text.size()) {
                throw NotationError(read.end, "more after the chord bearing");
            }
            course.bearing = read.packed;
            warning = read.warning;
            if (UnitConverter::MeetsAndBoundsStringToDouble(course.direction, course.bearing.c_str()) ==
                UnitConverter::FailureStatus) {
                throw NotationError(0, "not a bearing");
            }
        } catch (const std::out_of_range&) {
            Refuse(text, "bearing number out of range: " + bearing);
        } catch (const NotationError& error) {
            Refuse(text.substr(std::min(error.at, text.size() - 1)), "not a chord bearing (" +
                                                                         std::string(error.what()) + "): " + bearing +
                                                                         (warning.empty() ? "" : " (" + warning + ")"));
        }
        if (!warning.empty()) {
            const Point unit = {std::cos(course.direction), std::sin(course.direction)};
            warnings.push_back(
                "line " + std::to_string(line_) + ": " +
                Shown(warning + ": read as " + course.bearing + " reads, " + DegreesMinutesSeconds(unit)));
        }
    }

    /// "line 3: ", for a warning.
    std::string Where() const { return "line " + std::to_string(line_) + ": "; }

    std::string_view Span(std::string_view first, std::string_view last) const
    {
        return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
    }

private:
    std::string_view raw_;
    std::uintmax_t line_;
};

/// The direction in which a course ends, radians counter-clockwise from east.
double EndDirection(const Course& course)
{
    if (!course.curve) {
        return course.direction;
    }
    const double side = course.curve->right ? 1 : -1;
    return course.direction - side * course.curve->delta / 2;
}

/// The parts of a curve line as text: its side, radius, arc or central
/// angle, and chord bearing (empty for a tangent curve).
struct CurveText {
    std::string_view side;
    std::string_view radius;
    std::string_view arc;
    std::string_view delta;
    std::string_view bearing;
    std::string_view stated_arc;    ///< a description's arc, beside its central angle
    std::string_view stated_chord;  ///< and its chord's length
};

constexpr std::string_view kAlong = "along a curve to the ";

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

/// "curve right 250.00 78.54 N 81°00'00" E", "curve left 20 delta 90.0000".
CurveText LineParts(const CurveReader& reader, std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    CurveText parts;
    std::size_t i = 1;
    const auto next = [&](const char* what) {
        if (i >= words.size()) {
            reader.Refuse(text.substr(text.size()),
                          std::string("expected ") + what + " in the curve: " + std::string(text));
        }
        return words[i++];
    };
    const auto skip_unit = [&] {
        if (i < words.size() && IsUnitWord(words[i])) {
            ++i;
        }
    };
    parts.side = next("left or right");
    parts.radius = next("a radius");
    skip_unit();
    const std::string_view length = next("an arc length or delta and a central angle");
    if (Lowered(length) == "delta") {
        const std::size_t first = i;
        while (i < words.size() && !IsOneOf(words[i][0], "NnSs")) {
            ++i;
        }
        if (i == first) {
            reader.Refuse(i < words.size() ? words[i] : text.substr(text.size()),
                          "expected a central angle after delta: " + std::string(text));
        }
        parts.delta = reader.Span(words[first], words[i - 1]);
    } else {
        parts.arc = length;
        skip_unit();
    }
    if (i < words.size()) {
        parts.bearing = reader.Span(words[i], words.back());
    }
    return parts;
}

/// A phrase of a described curve after its opening words, or refused.
/// The openings are the ways deeds word it, the program's own first.
std::string_view After(const CurveReader& reader, std::string_view phrase,
                       std::initializer_list<std::string_view> openings, std::string_view text)
{
    for (const std::string_view opening : openings) {
        if (StartsWith(phrase, opening) && phrase.size() > opening.size() && phrase[opening.size()] == ' ') {
            return Trimmed(phrase.substr(opening.size()));
        }
    }
    reader.Refuse(phrase, "expected \"" + std::string(*openings.begin()) + " ...\" in the curve: " + std::string(text));
}

/// "along a curve to the right having a radius of 20.00 feet, an arc length
/// of 31.42 feet, a central angle of 90°00'00", the chord of which bears
/// S 45°00'00" E 28.28 feet": the radius, central angle and chord bearing.
CurveText DescribedParts(const CurveReader& reader, std::string_view text)
{
    std::vector<std::string_view> phrases;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t comma = std::min(text.find(", ", at), text.size());
        phrases.push_back(text.substr(at, comma - at));
        at = comma + 2;
    }
    if (phrases.size() != 4) {
        reader.Refuse(text, "expected a curve's radius, arc length, central angle and chord: " + std::string(text));
    }
    CurveText parts;
    const std::string_view first = phrases[0].substr(kAlong.size());
    parts.side = first.substr(0, first.find(' '));
    parts.radius =
        After(reader, Trimmed(first.substr(parts.side.size())), {"having a radius of", "with a radius of"}, text);
    parts.stated_arc = After(reader, phrases[1], {"an arc length of", "an arc distance of", "a length of"}, text);
    parts.delta = After(reader, phrases[2], {"a central angle of", "a delta angle of", "a delta of"}, text);
    const std::string_view chord = After(
        reader, phrases[3],
        {"the chord of which bears", "and the chord of which bears", "a chord which bears", "and a chord which bears",
         "a chord bearing of", "and a chord bearing of", "a chord bearing", "and a chord bearing"},
        text);
    // The chord's bearing, without its length and unit.
    std::vector<std::string_view> words = Words(chord);
    if (!words.empty() && IsUnitWord(words.back())) {
        words.pop_back();
    }
    if (words.size() < 3) {
        reader.Refuse(chord, "expected the chord's bearing and length: " + std::string(text));
    }
    parts.bearing = reader.Span(words.front(), words[words.size() - 2]);
    parts.stated_chord = words.back();
    return parts;
}

/// Feet to the hundredth, for a warning.
std::string Hundredths(double feet)
{
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), feet, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(text.data(), end) : "a length too large to show";
}

/// A figure of a description's curve, `stated` (its arc length or chord,
/// with or without its unit), against the same figure of its radius and
/// central angle: one that differs by more than the rounding of the figures
/// as written (the lengths to the hundredth, the angle to the second) is a
/// blunder in one of them, and is warned of.
void CheckStated(const CurveReader& reader, const CurveText& parts, const Curve& curve, double chord,
                 std::vector<std::string>& warnings)
{
    const double second = std::numbers::pi / 180 / 3600;
    const auto number = [&reader](std::string_view stated) {
        std::vector<std::string_view> words = Words(stated);
        if (words.size() == 2 && IsUnitWord(words[1])) {
            words.pop_back();
        }
        if (words.size() != 1) {
            reader.Refuse(stated, "not a length: " + std::string(stated));
        }
        return reader.Length(words[0], "length");
    };
    const double arc = ArcLength(curve);
    const double half_hundredth = 0.005;
    const double arc_slack = half_hundredth * (1 + curve.delta) + curve.radius * second / 2;
    const double chord_slack = half_hundredth * 2 + curve.radius * second / 2;
    const struct {
        const char* what;
        double stated;
        double computed;
        double slack;
    } figures[] = {{"arc length", number(parts.stated_arc), arc, arc_slack},
                   {"chord", number(parts.stated_chord), chord, chord_slack}};
    for (const auto& f : figures) {
        if (std::fabs(f.stated - f.computed) > f.slack * (1 + 1e-9)) {
            warnings.push_back(Shown(std::string(reader.Where()) + "the curve's " + f.what + " of " +
                                     Hundredths(f.stated) + " ft is not that of its radius and central angle, " +
                                     Hundredths(f.computed) + " ft"));
        }
    }
}

}  // namespace

bool IsCurveLine(std::string_view text)
{
    const std::string_view first = text.substr(0, std::min(text.find_first_of(kBlank), text.size()));
    return Lowered(first) == "curve" || StartsWith(text, kAlong);
}

Course ReadCurve(std::string_view text, std::string_view raw, std::uintmax_t line, const std::vector<Course>& before,
                 std::vector<std::string>& warnings)
{
    const CurveReader reader(raw, line);
    // A comment may follow, after a blank.
    for (std::size_t hash = text.find('#'); hash != std::string_view::npos; hash = text.find('#', hash + 1)) {
        if (hash > 0 && IsOneOf(text[hash - 1], kBlank)) {
            text = Trimmed(text.substr(0, hash));
            break;
        }
    }
    const CurveText parts = StartsWith(text, kAlong) ? DescribedParts(reader, text) : LineParts(reader, text);
    Course course;
    course.line = line;
    Curve curve;
    const std::string side = Lowered(parts.side);
    if (side != "left" && side != "right") {
        reader.Refuse(parts.side, "expected left or right: " + std::string(parts.side));
    }
    curve.right = side == "right";
    // The radius's unit may follow it in the same word, or in the next.
    std::string_view radius = parts.radius;
    const std::vector<std::string_view> radius_words = Words(radius);
    if (radius_words.size() == 2 && IsUnitWord(radius_words[1])) {
        radius = radius_words[0];
    }
    curve.radius = reader.Length(radius, "radius");
    if (!parts.delta.empty()) {
        curve.delta = reader.Angle(parts.delta);
    } else {
        const double arc = reader.Length(parts.arc, "arc");
        curve.delta = arc / curve.radius;
        if (!(curve.delta < kTurn)) {
            reader.Refuse(parts.arc, "an arc as long as its circle or longer: " + std::string(parts.arc) +
                                         " ft on a radius of " + std::string(radius));
        }
    }
    course.feet = ChordLength(curve);
    if (!std::isfinite(course.feet) || !(course.feet > 0)) {
        reader.Refuse(radius, "a curve whose chord a double cannot hold: " + std::string(text));
    }
    const double side_sign = curve.right ? 1 : -1;
    if (!parts.bearing.empty()) {
        reader.Bearing(parts.bearing, course, warnings);
    } else {
        if (before.empty()) {
            reader.Refuse(text, "a curve without a chord bearing follows the course before it, and there is none: " +
                                    std::string(text));
        }
        course.direction = EndDirection(before.back()) - side_sign * curve.delta / 2;
        curve.tangent = true;
        course.bearing = PackedOf({std::cos(course.direction), std::sin(course.direction)});
    }
    course.curve = curve;
    if (!parts.stated_arc.empty()) {
        CheckStated(reader, parts, curve, course.feet, warnings);
    }
    return course;
}

double Along(const Course& course)
{
    return course.curve ? ArcLength(*course.curve) : course.feet;
}

double ArcLength(const Curve& curve)
{
    return curve.radius * curve.delta;
}

std::optional<double> TangentLength(const Curve& curve)
{
    if (curve.delta >= std::numbers::pi) {
        return std::nullopt;
    }
    return curve.radius * std::tan(curve.delta / 2);
}

double TwiceSegmentArea(const Curve& curve)
{
    const double twice = curve.radius * curve.radius * (curve.delta - std::sin(curve.delta));
    return curve.right ? -twice : twice;
}

double TwiceSegmentAreas(const std::vector<std::optional<Curve>>& curves)
{
    double sum = 0;
    for (const std::optional<Curve>& curve : curves) {
        if (curve) {
            sum += TwiceSegmentArea(*curve);
        }
    }
    return sum;
}

std::vector<std::optional<Curve>> CurvesOf(const std::vector<Course>& courses)
{
    std::vector<std::optional<Curve>> curves;
    curves.reserve(courses.size());
    for (const Course& course : courses) {
        curves.push_back(course.curve);
    }
    return curves;
}

Curve WithChordByRadius(const Curve& curve, double chord)
{
    Curve with = curve;
    with.radius = chord / (2 * std::sin(curve.delta / 2));
    return with;
}

std::optional<Curve> WithChordByAngle(const Curve& curve, double chord)
{
    const double half = chord / (2 * curve.radius);
    if (!(half <= 1)) {
        return std::nullopt;
    }
    const double angle = 2 * std::asin(half);
    Curve with = curve;
    with.delta = curve.delta <= std::numbers::pi ? angle : kTurn - angle;
    return with;
}

std::vector<std::optional<Curve>> AdjustedCurves(const std::vector<Course>& courses, const std::vector<Point>& steps)
{
    std::vector<std::optional<Curve>> curves = CurvesOf(courses);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!curves[i]) {
            continue;
        }
        const double chord = std::hypot(steps[i].x, steps[i].y);
        const std::optional<Curve> adjusted = WithChordByAngle(*curves[i], chord);
        if (adjusted) {
            curves[i] = adjusted;
        } else {
            // A half circle, or near one, whose chord the rule lengthens
            // beyond its diameter: the half circle on the new chord.
            curves[i]->radius = chord / 2;
            curves[i]->delta = std::numbers::pi;
        }
    }
    return curves;
}

std::optional<Curve> ArcFitted(Point from, Point to, const Curve& curve, Point target, double& left)
{
    const Point centre = ArcCentre(from, to, curve);
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    const double aim = std::atan2(target.y - centre.y, target.x - centre.x);
    // A curve to the right runs clockwise about its centre.
    double turned = std::fmod(curve.right ? start - aim : aim - start, kTurn);
    if (turned < 0) {
        turned += kTurn;
    }
    left = std::fabs(std::hypot(target.x - centre.x, target.y - centre.y) - curve.radius);
    if (!(turned > 0 && turned < kTurn)) {
        return std::nullopt;
    }
    Curve fitted = curve;
    fitted.delta = turned;
    return fitted;
}

Point ChordOf(const Curve& curve, double heading)
{
    const double side = curve.right ? 1 : -1;
    const double direction = heading - side * curve.delta / 2;
    const double chord = 2 * curve.radius * std::sin(curve.delta / 2);
    return {chord * std::cos(direction), chord * std::sin(direction)};
}

Point ArcMiddle(Point a, Point b, const Curve& curve)
{
    // A curve to the right bulges to the left of its chord.
    const double side = curve.right ? 1 : -1;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const Point left = {-(b.y - a.y) / chord, (b.x - a.x) / chord};
    const double rise = side * curve.radius * (1 - std::cos(curve.delta / 2));
    return {(a.x + b.x) / 2 + left.x * rise, (a.y + b.y) / 2 + left.y * rise};
}

Point ArcCentre(Point a, Point b, const Curve& curve)
{
    const double side = curve.right ? 1 : -1;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const Point left = {-(b.y - a.y) / chord, (b.x - a.x) / chord};
    const double drop = -side * curve.radius * std::cos(curve.delta / 2);
    return {(a.x + b.x) / 2 + left.x * drop, (a.y + b.y) / 2 + left.y * drop};
}

void ArcBounds(Point a, Point b, const Curve& curve, Point& low, Point& high)
{
    low = {std::min(a.x, b.x), std::min(a.y, b.y)};
    high = {std::max(a.x, b.x), std::max(a.y, b.y)};
    const Point centre = ArcCentre(a, b, curve);
    const Point middle = ArcMiddle(a, b, curve);
    const Point rim[] = {{centre.x + curve.radius, centre.y},
                         {centre.x - curve.radius, centre.y},
                         {centre.x, centre.y + curve.radius},
                         {centre.x, centre.y - curve.radius}};
    for (const Point& p : rim) {
        // The chord's line cuts the circle in two arcs, one each side: the
        // arc is the part on the side of its middle.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const double middle_cross = (b.x - a.x) * (middle.y - a.y) - (b.y - a.y) * (middle.x - a.x);
        if (middle_cross * cross > 0) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
}

namespace {

/// The angle in whole seconds, a half second up.
std::string TwoDigits(long long value)
{
    std::string text = std::to_string(value);
    if (value < 10) {
        text.insert(text.begin(), '0');
    }
    return text;
}

/// An angle to `decimals` places of a second: its whole degrees and
/// minutes, and the digits of its seconds ("05", "05.25").
struct WrittenAngle {
    long long degrees = 0;
    long long minutes = 0;
    std::string seconds;
};

WrittenAngle WrittenAngleOf(double radians, int decimals)
{
    long long scale = 1;
    for (int k = 0; k < decimals; ++k) {
        scale *= 10;
    }
    // In units of the last place, a half up.
    const long long units =
        std::llround(radians * 180 / std::numbers::pi * static_cast<double>(kSecondsInDegree * scale));
    const long long whole = units / scale;
    WrittenAngle angle;
    angle.degrees = whole / kSecondsInDegree;
    angle.minutes = whole / kSecondsInMinute % kSecondsInMinute;
    angle.seconds = TwoDigits(whole % kSecondsInMinute);
    if (decimals > 0) {
        std::string places = std::to_string(units % scale);
        places.insert(0, static_cast<std::size_t>(decimals) - places.size(), '0');
        angle.seconds += '.' + places;
    }
    return angle;
}

}  // namespace

int AngleDecimals(double radius)
{
    // Half the last place of a second, times the radius, within 0.005 ft:
    // whole seconds up to a radius of 2,062 ft.
    constexpr double kWholeSecondsRadius = 0.01 / (std::numbers::pi / 180 / 3600);
    constexpr int kMostDecimals = 6;
    int decimals = 0;
    double limit = kWholeSecondsRadius;
    while (radius > limit && decimals < kMostDecimals) {
        ++decimals;
        limit *= 10;
    }
    return decimals;
}

Curve AsWritten(const Curve& curve, double radius)
{
    // As the curve line reads it back: the seconds from their digits.
    const WrittenAngle angle = WrittenAngleOf(curve.delta, AngleDecimals(radius));
    double seconds = 0;
    std::from_chars(angle.seconds.data(), angle.seconds.data() + angle.seconds.size(), seconds);
    Curve written = curve;
    written.radius = radius;
    written.delta = AngleOf(static_cast<double>(angle.degrees), static_cast<double>(angle.minutes), seconds);
    return written;
}

double ChordLength(const Curve& curve)
{
    return 2 * curve.radius * std::sin(curve.delta / 2);
}

std::string DegreesMinutesSecondsOf(double radians, int decimals)
{
    const WrittenAngle angle = WrittenAngleOf(radians, decimals);
    return std::to_string(angle.degrees) + "\xC2\xB0" + TwoDigits(angle.minutes) + '\'' + angle.seconds + '"';
}

std::string PackedAngleOf(double radians, int decimals)
{
    const WrittenAngle angle = WrittenAngleOf(radians, decimals);
    std::string seconds = angle.seconds;
    seconds.erase(std::remove(seconds.begin(), seconds.end(), '.'), seconds.end());
    return std::to_string(angle.degrees) + '.' + TwoDigits(angle.minutes) + seconds;
}

}  // namespace parcel
