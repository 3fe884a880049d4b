// parcel: reads a parcel described by metes and bounds (straight courses
// and circular curves), walks its courses and reports each corner, the
// perimeter, the area, how well the traverse closes and the closing course
// back to the point of beginning; then
// spreads the misclosure over the courses by the compass rule and reports
// the adjusted courses, corners and area. It can also draw the parcel,
// write the adjusted courses, and describe the adjusted parcel as a deed
// does.
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line.h"
#include "courses.h"
#include "drawing.h"
#include "input_text.h"
#include "output_file.h"
#include "report.h"
#include "shown_text.h"
#include "text_stream.h"
#include "traverse.h"

namespace {

using parcel::kFailure;
using parcel::kStandardInput;
using parcel::kStandardOutput;
using parcel::Options;

/// The parcel of the file at `path`, or of standard input; the message for
/// a file that cannot be opened in `message`.
std::optional<parcel::Parcel> Read(const std::string& path, std::string& message)
{
    if (path == kStandardInput) {
        std::istringstream in(parcel::ReadAll(stdin));
        return parcel::ReadParcel(in);
    }
    errno = 0;
    std::FILE* file = parcel::OpenToRead(path);
    if (file == nullptr) {
        const int reason = errno;
        message = "cannot read " + parcel::Shown(path);
        if (reason != 0) {
            message += ": " + std::generic_category().message(reason);
        }
        return std::nullopt;
    }
    std::string text;
    try {
        text = parcel::ReadAll(file);
    } catch (...) {
        static_cast<void>(std::fclose(file));
        throw;
    }
    static_cast<void>(std::fclose(file));  // read only: nothing to lose
    std::istringstream in(std::move(text));
    return parcel::ReadParcel(in);
}

/// An output's target and its whole text.
struct Output {
    std::string to;
    std::string text;
};

/// The texts that the options ask for, every one whole, before anything is
/// written: the one for standard output (the report unless another takes
/// its place) first.
std::vector<Output> Texts(const Options& options, const parcel::Parcel& parcel, const parcel::Survey& survey,
                          const std::string& name)
{
    std::vector<Output> files;
    std::string printed;
    const auto output = [&printed, &files](const std::string& to, std::string text) {
        if (to == kStandardOutput) {
            printed = std::move(text);
        } else {
            files.push_back({to, std::move(text)});
        }
    };
    if (options.svg) {
        // Untitled, the drawing takes the file's name, without its folders.
        const std::string base =
            options.path == kStandardInput ? name : parcel::Utf8Name(parcel::FilePath(options.path).filename());
        output(*options.svg, parcel::Drawing(parcel, survey, base, options.parts.adjust));
    }
    if (options.adjusted_courses) {
        output(*options.adjusted_courses, parcel::AdjustedCourses(parcel, survey));
    }
    if (options.description) {
        printed = parcel::Description(parcel, survey);
    } else if (options.svg != kStandardOutput && options.adjusted_courses != kStandardOutput) {
        parcel::TextStream report;
        parcel::Report(report, parcel, survey, options.parts);
        printed = report.Text();
    }
    files.insert(files.begin(), {kStandardOutput, std::move(printed)});
    return files;
}

/// Writes every output: the files to temporaries, then standard output,
/// which cannot be taken back and is likelier to fail than a rename, then
/// the files into their places. A failure before the renames leaves every
/// target as it was; one among them throws naming what was written.
void Write(const std::vector<Output>& outputs)
{
    std::vector<parcel::OutputFile> files;
    files.reserve(outputs.size());
    for (std::size_t i = 1; i < outputs.size(); ++i) {
        files.emplace_back(outputs[i].to, outputs[i].text);
    }
    parcel::WriteStandardOutput(outputs[0].text);
    std::string written = "standard output";
    for (parcel::OutputFile& file : files) {
        try {
            file.Commit();
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(std::string(error.what()) + " (written: " + written + ")");
        }
        written += ", " + parcel::Shown(file.path());
    }
}

int Run(const Options& options)
{
    const std::string& path = options.path;
    const std::string name = path == kStandardInput ? "standard input" : parcel::Shown(path);
    bool meets = true;
    try {
        std::vector<std::string> targets;
        for (const std::optional<std::string>& target : {options.svg, options.adjusted_courses}) {
            if (target && *target != kStandardOutput) {
                targets.push_back(*target);
            }
        }
        parcel::RequireOneOutputEach(targets);
        std::string message;
        const std::optional<parcel::Parcel> parcel = Read(path, message);
        if (!parcel) {
            std::cerr << message << '\n';
            return kFailure;
        }
        for (const std::string& warning : parcel->warnings) {
            std::cerr << name << ": warning: " << warning << '\n';
        }
        const parcel::Survey survey = parcel::Measure(parcel->courses);
        for (const std::string& warning : parcel::SurveyWarnings(*parcel, survey, options.least_closure)) {
            std::cerr << name << ": warning: " << warning << '\n';
        }
        // A closure worse than the standard is reported, not adjusted: the
        // report takes the place of an adjusted text on standard output, and
        // the drawing shows the courses as entered only.
        Options written = options;
        written.parts.least_ratio = options.least_closure;
        meets = parcel::MeetsStandard(survey, options.least_closure);
        if (!meets) {
            written.parts.adjust = false;
            written.description = false;
            written.adjusted_courses.reset();
        }
        Write(Texts(written, *parcel, survey, name));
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
    return meets ? 0 : parcel::kFailsStandard;
}

}  // namespace

int main(int argc, char** argv)
{
    parcel::HandleSignals();
    parcel::UseUtf8Console();
    const std::vector<std::string> args = parcel::Arguments(argc, argv);
    if (parcel::AsksForHelp(args)) {
        try {
            parcel::WriteStandardOutput(std::string(parcel::kUsage) + '\n' + parcel::kHelp);
        } catch (const std::exception& error) {
            std::cerr << "parcel: " << error.what() << '\n';
            return kFailure;
        }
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
