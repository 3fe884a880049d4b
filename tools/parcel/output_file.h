// Files written whole or not at all: the text goes to a new temporary file
// beside the target, made exclusively (no name that another user can plant
// or a symlink can redirect), and takes the target's place only when it is
// complete and committed.
#pragma once

#include <string>

namespace parcel {

class OutputFile {
public:
    /// Writes `text` to a temporary file in the folder of `path`; throws
    /// std::runtime_error("cannot write PATH: why") if it cannot, leaving
    /// nothing behind. A `path` that exists and is not a regular file (a
    /// folder, a device, a symlink) is refused.
    OutputFile(const std::string& path, const std::string& text);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    /// Removes the temporary file unless it was committed.
    ~OutputFile();

    /// Puts the file in the target's place, with the mode that the target
    /// had (or that the umask gives a new file); throws as above.
    void Commit();

private:
    std::string path_;
    std::string temporary_;  ///< empty once committed
};

/// Writes `text` to standard output and flushes it; throws
/// std::runtime_error when either fails (a full disk, a closed pipe).
void WriteStandardOutput(const std::string& text);

/// Lets a write beyond the file-size limit, and one to a pipe that nobody
/// reads, fail with an error instead of ending the process, so that it is
/// reported like a full disk and no temporary file stays behind.
void ReportWriteSignalsAsErrors();

}  // namespace parcel
