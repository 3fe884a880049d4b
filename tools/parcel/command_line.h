// The parcel program's command line: its options, their usage and help,
// and the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report.h"

namespace parcel {

/// The file name that stands for standard input, as the parcel's file.
constexpr const char* kStandardInput = "-";

/// The file name that stands for standard output, as an output's.
constexpr const char* kStandardOutput = "-";

/// The exit status of a run that did not do all it was asked: a wrong
/// command line, bad input, too little memory, an output not written.
constexpr int kFailure = 2;

/// The exit status of a parcel whose closure is worse than the standard:
/// reported, with nothing adjusted written.
constexpr int kFailsStandard = 1;

struct Options {
    ReportParts parts;
    std::optional<std::string> svg;
    std::optional<std::string> adjusted_courses;
    bool description = false;
    double least_closure = kLeastClosureRatio;  ///< of --closure
    std::string path;
};

/// The usage line, and the help that --help prints after it.
extern const char* const kUsage;
extern const char* const kHelp;

/// True when `args` ask for the help.
bool AsksForHelp(const std::vector<std::string>& args);

/// The options, or a message for standard error.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& message);

}  // namespace parcel
