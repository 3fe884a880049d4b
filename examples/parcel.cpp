// parcel: reads a parcel described by metes and bounds, walks its courses
// and reports each corner, the perimeter, the area and how well the
// traverse closes.
//
//   parcel FILE      (or - for standard input)
//
// A course is a line holding a bearing in the library's reading form (n or
// s, degrees, minutes and seconds packed as dd.mmss, e or w) and a distance
// in feet, such as "n45.3015e 120.50". Blank lines and lines starting with
// # are skipped. Bad input gets a message on standard error, exit status 2,
// and no report.
#include <BuildingShared/UnitConverter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

constexpr int kBadInput = 2;
constexpr std::size_t kMinimumCourses = 3;
/// A misclosure below this is rounding in the trigonometry, not in the
/// survey: a nanofoot, far below any distance a survey records.
constexpr double kExactClosureFeet = 1e-9;

struct Course {
    std::string bearing;
    double direction = 0;  ///< radians counter-clockwise from east
    double feet = 0;
};

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string At(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

double ReadDistance(const std::string& text, int line)
{
    double feet = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, feet);
    if (error != std::errc() || stop != end || !std::isfinite(feet) || feet < 0) {
        throw BadInput(At(line, "not a distance: " + text));
    }
    return feet;
}

std::vector<Course> ReadCourses(std::istream& in)
{
    std::vector<Course> courses;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream fields(text);
        std::string bearing;
        std::string distance;
        std::string extra;
        if (!(fields >> bearing) || bearing[0] == '#') {
            continue;
        }
        if (!(fields >> distance) || (fields >> extra)) {
            throw BadInput(At(line, "expected a bearing and a distance: " + text));
        }
        Course course;
        course.bearing = bearing;
        try {
            if (UnitConverter::MeetsAndBoundsStringToDouble(course.direction, bearing.c_str()) ==
                UnitConverter::FailureStatus) {
                throw BadInput(At(line, "not a bearing: " + bearing));
            }
        } catch (const std::out_of_range&) {
            throw BadInput(At(line, "bearing number out of range: " + bearing));
        }
        course.feet = ReadDistance(distance, line);
        courses.push_back(course);
    }
    if (courses.size() < kMinimumCourses) {
        throw BadInput("a parcel needs at least " + std::to_string(kMinimumCourses) + " courses; found " +
                       std::to_string(courses.size()));
    }
    return courses;
}

std::string Show(double value)
{
    return UnitConverter::PrepareNumberForDisplay(value);
}

/// A whole number with its groups, without the decimals.
std::string ShowWhole(double value)
{
    const std::string text = Show(value);
    return text.substr(0, text.size() - 3);
}

struct Point {
    double x = 0;  ///< east
    double y = 0;  ///< north
};

void Report(const std::vector<Course>& courses)
{
    // Corners in feet for the table, and in meters, the model's unit, for
    // the area.
    std::vector<std::vector<std::string>> rows = {{"#", "bearing", "direction", "length ft", "east ft", "north ft"}};
    std::vector<Point> metric = {{}};
    Point feet;
    double perimeter_feet = 0;
    double perimeter_meters = 0;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        const Course& c = courses[i];
        const double meters = UnitConverter::FromFeet(c.feet);
        const double east = std::cos(c.direction);  // of a unit step along the course
        const double north = std::sin(c.direction);
        feet.x += c.feet * east;
        feet.y += c.feet * north;
        metric.push_back({metric.back().x + meters * east, metric.back().y + meters * north});
        perimeter_feet += c.feet;
        perimeter_meters += meters;
        Utf8String written;
        UnitConverter::DirectionToMeetsAndBoundsString(written, DVec3d::From(east, north, 0));
        rows.push_back({std::to_string(i + 1), c.bearing, written, Show(c.feet), Show(feet.x), Show(feet.y)});
    }

    std::vector<std::size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            widths[k] = std::max(widths[k], row[k].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) {
            // Text columns to the left, figures to the right.
            const std::string pad(widths[k] - row[k].size(), ' ');
            line += (k == 1 || k == 2) ? row[k] + pad : pad + row[k];
            line += (k + 1 < row.size()) ? "  " : "";
        }
        std::cout << line << '\n';
    }

    // The shoelace formula over the corners, the last course closing back
    // to the point of beginning.
    double twice_area = 0;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        const Point& a = metric[i];
        const Point& b = metric[(i + 1) % courses.size()];
        twice_area += a.x * b.y - b.x * a.y;
    }
    const double area = std::fabs(twice_area) / 2;
    const double misclosure = std::hypot(feet.x, feet.y);

    std::cout << '\n'
              << "perimeter   " << Show(perimeter_feet) << " ft  (" << Show(UnitConverter::ToMeters(perimeter_meters))
              << " m)\n"
              << "area        " << Show(UnitConverter::ToSquareFeet(area)) << " sq ft  ("
              << Show(UnitConverter::ToSquareMeters(area)) << " sq m)\n"
              << "misclosure  " << Show(misclosure) << " ft\n";
    if (misclosure < kExactClosureFeet) {
        std::cout << "closure     closed exactly\n";
    } else {
        std::cout << "closure     1:" << ShowWhole(std::floor(perimeter_feet / misclosure)) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: parcel FILE   (- reads standard input)\n";
        return kBadInput;
    }
    const std::string path = argv[1];
    try {
        std::vector<Course> courses;
        if (path == "-") {
            courses = ReadCourses(std::cin);
        } else {
            std::ifstream file(path);
            if (!file) {
                std::cerr << "cannot read " << path << ": " << std::strerror(errno) << '\n';
                return kBadInput;
            }
            courses = ReadCourses(file);
        }
        Report(courses);
    } catch (const BadInput& error) {
        std::cerr << (path == "-" ? "standard input" : path) << ": " << error.what() << '\n';
        return kBadInput;
    }
    return 0;
}
