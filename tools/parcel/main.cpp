// parcel: reads a parcel described by metes and bounds, walks its courses
// and reports each corner, the perimeter, the area, how well the traverse
// closes and the closing course back to the point of beginning; then
// spreads the misclosure over the courses by the compass rule and reports
// the adjusted courses, corners and area. It can also draw the parcel,
// write the adjusted courses, and describe the adjusted parcel as a deed
// does.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "courses.h"
#include "drawing.h"
#include "output_file.h"
#include "report.h"
#include "shown_text.h"
#include "traverse.h"

namespace {

using parcel::kFailure;
using parcel::kStandardInput;
using parcel::kStandardOutput;
using parcel::Options;

int Run(const Options& options)
{
    const std::string& path = options.path;
    const std::string name = path == kStandardInput ? "standard input" : parcel::Shown(path);
    try {
        parcel::Parcel parcel;
        if (path == kStandardInput) {
            parcel = parcel::ReadParcel(std::cin);
        } else {
            errno = 0;
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                const int reason = errno;
                std::cerr << "cannot read " << name;
                if (reason != 0) {
                    std::cerr << ": " << std::generic_category().message(reason);
                }
                std::cerr << '\n';
                return kFailure;
            }
            parcel = parcel::ReadParcel(file);
        }
        for (const std::string& warning : parcel.warnings) {
            std::cerr << name << ": warning: " << warning << '\n';
        }
        const parcel::Survey survey = parcel::Measure(parcel.courses);
        for (const std::string& warning : parcel::SurveyWarnings(parcel, survey, options.least_closure)) {
            std::cerr << name << ": warning: " << warning << '\n';
        }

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
            const std::string base = path == kStandardInput ? name : std::filesystem::path(path).filename().string();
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
        return kFailure;
    } catch (const std::bad_alloc&) {
        std::cerr << "parcel: out of memory\n";
        return kFailure;
    } catch (const std::exception& error) {
        std::cerr << "parcel: " << error.what() << '\n';
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    parcel::ReportWriteSignalsAsErrors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (parcel::AsksForHelp(args)) {
        std::cout << parcel::kUsage << '\n' << parcel::kHelp;
        return 0;
    }
    std::string message;
    const std::optional<Options> options = parcel::Parse(args, message);
    if (!options) {
        std::cerr << message;
        return kFailure;
    }
    return Run(*options);
}
