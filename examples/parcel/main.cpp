// parcel: reads a parcel described by metes and bounds, walks its courses
// and reports each corner, the perimeter, the area, how well the traverse
// closes and the closing course back to the point of beginning; then
// spreads the misclosure over the courses by the compass rule and reports
// the adjusted courses, corners and area. It can also draw the parcel,
// write the adjusted courses, and describe the adjusted parcel as a deed
// does.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <vector>

#include "drawing.h"
#include "output_file.h"
#include "report.h"
#include "traverse.h"

namespace {

constexpr int kBadInput = 2;
constexpr const char* kStandardOutput = "-";

constexpr const char* kUsage =
    "usage: parcel [--no-courses] [--no-adjust] [--svg DRAWING] [--adjusted-courses FILE]\n"
    "              [--description] FILE\n";
constexpr const char* kHelp =
    "Reads a parcel's courses from FILE (- reads standard input), one a line: a\n"
    "bearing and a distance in feet, the bearing with degrees, minutes and seconds\n"
    "packed as dd.mmss between the quadrant letters (n45.3015e 120.50) or as a\n"
    "deed writes it (N 45°30'15\" E 120.50 feet); blank lines and lines starting\n"
    "with # are skipped. Reports each course and corner, the perimeter,\n"
    "the area, the misclosure and the closing course, then the courses, corners and\n"
    "area adjusted by the compass rule.\n"
    "\n"
    "  --no-courses             leave out the table of the courses as entered\n"
    "  --no-adjust              leave out the compass-rule adjustment\n"
    "  --svg DRAWING            also write a drawing of the parcel, as SVG\n"
    "  --adjusted-courses FILE  also write the adjusted courses, as parcel reads them\n"
    "  --description            print the adjusted parcel's description, not the report\n"
    "  --help                   show this help and exit\n"
    "\n"
    "DRAWING or FILE - writes to standard output in place of the report. Bad input\n"
    "gets a message naming the file and line, exit status 2, no report and no file.\n";

struct Options {
    parcel::ReportParts parts;
    std::optional<std::string> svg;
    std::optional<std::string> adjusted_courses;
    bool description = false;
    std::string path;
};

/// The options, or a message for standard error.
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
        } else if ((arg == "--svg" || arg == "--adjusted-courses") && has_value) {
            (arg == "--svg" ? options.svg : options.adjusted_courses) = args[++i];
        } else if ((arg.size() > 1 && arg[0] == '-') || have_path) {
            message = "parcel: unexpected argument " + arg + '\n' + kUsage;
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

int Run(const Options& options)
{
    const std::string& path = options.path;
    const std::string name = path == kStandardOutput ? "standard input" : path;
    try {
        parcel::Parcel parcel;
        if (path == kStandardOutput) {
            parcel = parcel::ReadParcel(std::cin);
        } else {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                std::cerr << "cannot read " << path << '\n';
                return kBadInput;
            }
            parcel = parcel::ReadParcel(file);
        }
        for (const std::string& warning : parcel.warnings) {
            std::cerr << name << ": warning: " << warning << '\n';
        }
        const parcel::Survey survey = parcel::Measure(parcel.courses);

        // Every text first, then the files to temporaries, then standard
        // output; the files take their places only once it is written.
        std::string printed;
        std::vector<parcel::OutputFile> files;
        const auto output = [&printed, &files](const std::string& to, const std::string& text) {
            if (to == kStandardOutput) {
                printed = text;
            } else {
                files.emplace_back(to, text);
            }
        };
        if (options.svg) {
            // Untitled, the drawing takes the file's name, without its folders.
            const std::string base = path == kStandardOutput ? name : std::filesystem::path(path).filename().string();
            output(*options.svg, parcel::Drawing(parcel, survey, base, options.parts.adjust));
        }
        if (options.adjusted_courses) {
            output(*options.adjusted_courses, parcel::AdjustedCourses(parcel, survey));
        }
        if (options.description) {
            printed = parcel::Description(survey);
        } else if (options.svg != kStandardOutput && options.adjusted_courses != kStandardOutput) {
            std::ostringstream report;
            parcel::Report(report, parcel, survey, options.parts);
            printed = report.str();
        }
        parcel::WriteStandardOutput(printed);
        for (parcel::OutputFile& file : files) {
            file.Commit();
        }
    } catch (const parcel::BadInput& error) {
        std::cerr << name << ": " << error.what() << '\n';
        return kBadInput;
    } catch (const std::bad_alloc&) {
        std::cerr << "parcel: out of memory\n";
        return kBadInput;
    } catch (const std::exception& error) {
        std::cerr << "parcel: " << error.what() << '\n';
        return kBadInput;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    parcel::ReportWriteSignalsAsErrors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << '\n' << kHelp;
            return 0;
        }
    }
    std::string message;
    const std::optional<Options> options = Parse(args, message);
    if (!options) {
        std::cerr << message;
        return kBadInput;
    }
    return Run(*options);
}
