// Files written whole or not at all: the text goes to a new temporary file
// of a short name of its own in the target's folder, made exclusively (no
// name that another user can plant or a symlink can redirect), and takes
// the target's place only when it is complete and committed, its folder
// synced after. Only a file that the caller could write is replaced, with
// the owner, group and permission bits it had. A signal that ends the
// program removes the temporary files first.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace parcel {

class OutputFile {
public:
    /// Writes `text` to a temporary file in the folder of `path`; throws
    /// std::runtime_error("cannot write PATH: why"), PATH shown as Shown()
    /// shows input, if it cannot, leaving nothing behind. A `path` that
    /// exists is refused if it is not a regular file (a folder, a device, a
    /// symlink), has other names (hard links, which replacing it would part
    /// from it), or is a file that the caller could not write: one whose
    /// permissions deny it to the caller, and even for root (who may write
    /// anything) one that grants nobody a write.
    OutputFile(const std::string& path, const std::string& text);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    /// Removes the temporary file unless it was committed.
    ~OutputFile();

    /// Puts the file in the target's place, with the permission bits that
    /// the target had (never set-user-ID, set-group-ID or sticky), or that
    /// the umask gives a new file, and the target's owner and group where
    /// the caller may give them; then syncs the folder, so that the new
    /// name outlasts a crash. Throws as above.
    void Commit();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    int slot_ = -1;  ///< of the temporary file's name; -1 once it is committed or removed
};

/// Writes `text` to standard output and flushes it; throws
/// std::runtime_error when either fails (a full disk, a closed pipe).
void WriteStandardOutput(const std::string& text);

/// Throws std::runtime_error before anything is written when two of
/// `paths` (the outputs' files, not "-") name one file, in any spelling
/// (a file that exists by its device and inode, one to be made by its
/// folder's and its name), or when standard output is one of them.
void RequireOneOutputEach(const std::vector<std::string>& paths);

/// Lets a write beyond the file-size limit, and one to a pipe that nobody
/// reads, fail with an error instead of ending the process, so that it is
/// reported like a full disk; and has every signal whose default ends the
/// process, and that a handler can catch, remove the temporary files before
/// it ends the process as it would have (unless it was ignored when the
/// program started: it stays ignored, as under nohup). SIGKILL cannot be
/// caught: it leaves a temporary file (.parcel-XXXXXX) in the target's
/// folder. A fault of the program itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
/// SIGABRT, SIGTRAP, SIGSYS) is left to the default too.
void HandleSignals();

/// The program's arguments after its own name, as UTF-8 on every system.
/// On Windows they come from the wide command line: `argv` holds them in
/// the ANSI code page, with a letter outside it made '?'.
std::vector<std::string> Arguments(int argc, char** argv);

/// Has a Windows console show the program's messages, written as UTF-8, as
/// UTF-8 (its code page is given back at exit); nothing elsewhere.
void UseUtf8Console();

/// The file that `name`, UTF-8, names: on Windows its wide name (a narrow
/// one would be read in the ANSI code page), elsewhere its bytes.
std::filesystem::path FilePath(const std::string& name);

/// The name of `path` as UTF-8, as FilePath takes it.
std::string Utf8Name(const std::filesystem::path& path);

/// The file `name` (UTF-8) opened to read, in binary; nullptr, with errno
/// saying why, if it cannot be.
std::FILE* OpenToRead(const std::string& name);

}  // namespace parcel
