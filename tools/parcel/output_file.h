// Files written whole or not at all: the text goes to a new temporary file
// of a short name of its own in the target's folder, made exclusively (no
// name that another user can plant or a symlink can redirect), and takes
// the target's place only when it is complete and committed. A signal that
// ends the program removes the temporary files first.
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

    /// Puts the file in the target's place, with the permission bits that
    /// the target had (never set-user-ID, set-group-ID or sticky), or that
    /// the umask gives a new file; throws as above.
    void Commit();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    int slot_ = -1;  ///< of the temporary file's name; -1 once it is committed or removed
};

/// Writes `text` to standard output and flushes it; throws
/// std::runtime_error when either fails (a full disk, a closed pipe).
void WriteStandardOutput(const std::string& text);

/// Lets a write beyond the file-size limit, and one to a pipe that nobody
/// reads, fail with an error instead of ending the process, so that it is
/// reported like a full disk; and has SIGINT, SIGTERM and SIGHUP remove the
/// temporary files before they end the process (unless they were ignored
/// when it started).
void HandleSignals();

}  // namespace parcel
