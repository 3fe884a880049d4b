// The command line read into options.
#include "command_line.h"

#include <charconv>
#include <cmath>

#include "shown_text.h"

namespace parcel {

const char* const kUsage =
    "usage: parcel [--no-courses] [--no-adjust] [--svg DRAWING] [--adjusted-courses FILE]\n"
    "              [--description] [--closure RATIO] FILE\n";
const char* const kHelp =
    "Reads a parcel's courses from FILE (- reads standard input), one a line: a\n"
    "bearing and a distance in feet, the bearing with degrees, minutes and seconds\n"
    "packed as dd.mmss between the quadrant letters (n45.3015e 120.50) or as a\n"
    "deed writes it (N 45°30'15\" E 120.50 feet, more or less), in UTF-8; the\n"
    "distance with a point, commas only between thousands (1,234.56, not 0,500),\n"
    "and a # comment may follow. Blank lines and lines starting with # are\n"
    "skipped; a line \"beginning at ...\" names the point of beginning, with which\n"
    "the description begins. A curve is a line of its own: curve, left or right\n"
    "(the way it turns), its radius, its arc length or delta and its central\n"
    "angle, and its chord's bearing, or none for a curve tangent to the course\n"
    "before it:\n"
    "  curve right 250.00 78.54 N 81°00'00\" E\n"
    "  curve left 20 delta 90.0000\n"
    "It is walked along its chord, its arc adds to the perimeter and its segment to\n"
    "the area.\n"
    "\n"
    "Reports each course and corner, the perimeter, the area, the misclosure and\n"
    "the closing course, then the courses, corners and area adjusted by the\n"
    "compass rule.\n"
    "\n"
    "  --no-courses             leave out the table of the courses as entered\n"
    "  --no-adjust              leave out the compass-rule adjustment\n"
    "  --svg DRAWING            also write a drawing of the parcel, as SVG\n"
    "  --adjusted-courses FILE  also write the adjusted courses, as parcel reads them\n"
    "  --description            print the adjusted parcel's description, not the report\n"
    "  --closure RATIO          the closure standard, 1:RATIO (5000; 0 for none)\n"
    "  --help                   show this help and exit\n"
    "\n"
    "DRAWING or FILE - writes to standard output in place of the report. Bad input\n"
    "gets a message naming the file, line and column, exit status 2, no report and\n"
    "no file. The description and the adjusted courses read back as a parcel's FILE.\n"
    "\n"
    "A closure worse than 1:RATIO is stated in the report, with the likeliest\n"
    "blunder: each course's length alone, and its bearing alone, fitted to close\n"
    "the traverse. Nothing adjusted is written then: no adjusted table, no\n"
    "description and no adjusted courses (the report takes their place on standard\n"
    "output), and the drawing shows the courses as entered only. A traverse closes\n"
    "exactly when its misclosure is below a trillionth of its perimeter.\n"
    "\n"
    "Courses that cross, touch away from their shared corner, or run along each\n"
    "other are warned of, within 0.005 ft (a ten-thousandth of the perimeter for a\n"
    "parcel under 50 ft round); the area is then the net of the loops.\n"
    "\n"
    "Each output goes to a file of its own (standard output is none of them); a\n"
    "file is replaced only whole, only if the caller could write it (root too:\n"
    "not one that grants nobody a write) and only if it has no other names (hard\n"
    "links), keeping its owner, group and permissions. FILE holds at most 16 MiB,\n"
    "a line at most 4,096 bytes; a message about a line is cut to 160\n"
    "characters, a title to 100. A signal that ends the program removes its\n"
    "temporary files (.parcel-XXXXXX, beside each target) first, but SIGKILL,\n"
    "which no program can catch, and SIGSTOP, which only stops it.\n"
    "\n"
    "Exit status: 0 the parcel meets the closure standard, 1 it does not, 2 bad\n"
    "input or an error.\n";

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& message)
{
    Options options;
    bool have_path = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--no-courses") {
            options.parts.courses = false;
        } else if (arg == "--no-adjust") {
            options.parts.adjust = false;
        } else if (arg == "--description") {
            options.description = true;
        } else if ((arg == "--svg" || arg == "--adjusted-courses" || arg == "--closure") && !has_value) {
            message = "parcel: " + arg + (arg == "--closure" ? " needs a ratio" : " needs a file name") + '\n' + kUsage;
            return std::nullopt;
        } else if (arg == "--svg" || arg == "--adjusted-courses") {
            std::optional<std::string>& target = arg == "--svg" ? options.svg : options.adjusted_courses;
            if (target) {
                // The last would win over the first without a word.
                message = "parcel: " + arg + " given twice: each output takes one file\n" + kUsage;
                return std::nullopt;
            }
            target = args[++i];
        } else if (arg == "--closure") {
            const std::string& ratio = args[++i];
            const char* end = ratio.data() + ratio.size();
            const auto [stop, error] = std::from_chars(ratio.data(), end, options.least_closure);
            if (error != std::errc() || stop != end || !std::isfinite(options.least_closure) ||
                options.least_closure < 0) {
                message = "parcel: --closure needs a ratio, a number of 0 or more: " + Shown(ratio) + '\n';
                return std::nullopt;
            }
        } else if ((arg.size() > 1 && arg[0] == '-') || have_path) {
            message = "parcel: unexpected argument " + Shown(arg) + '\n' + kUsage;
            return std::nullopt;
        } else {
            options.path = arg;
            have_path = true;
        }
    }
    const int to_standard_output = int{options.svg == kStandardOutput} +
                                   int{options.adjusted_courses == kStandardOutput} + int{options.description};
    if (!have_path || options.svg == "" || options.adjusted_courses == "") {
        message = std::string(kUsage) + "(- reads standard input; --help tells more)\n";
    } else if (to_standard_output > 1) {
        message = "parcel: only one of --svg -, --adjusted-courses - and --description can go to standard output\n";
    } else if (!options.parts.adjust && (options.adjusted_courses || options.description)) {
        message = "parcel: --adjusted-courses and --description need the adjustment: drop --no-adjust\n";
    } else {
        return options;
    }
    return std::nullopt;
}

bool AsksForHelp(const std::vector<std::string>& args)
{
    // Every argument is looked at, even one that Parse would take as an option's value.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

}  // namespace parcel
