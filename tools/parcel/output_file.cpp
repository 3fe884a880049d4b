// The temporary file and its commit; the one place with POSIX and Windows
// branches.
#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace parcel {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why)
{
    throw std::runtime_error("cannot write " + path + ": " + why);
}

/// The temporary file's name in the target's folder, before its unique part.
std::string Stem(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::string name = target.filename().string();
    name.insert(name.begin(), '.');
    name += '.';
    return (folder / name).string();
}

#if defined(_WIN32)
constexpr int kAttempts = 100;  ///< names tried before giving up

/// A new file of a name nobody holds, opened exclusively; its name in
/// `name`.
int CreateExclusive(const std::string& path, std::string& name)
{
    errno_t error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
        name = Stem(path) + std::to_string(_getpid()) + "-" + std::to_string(attempt) + ".tmp";
        int fd = -1;
        error =
            _sopen_s(&fd, name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            return fd;
        }
    }
    Fail(path, std::strerror(error));
}

int WriteSome(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 20)));
}

int CloseFile(int fd)
{
    return _close(fd);
}

void Replace(const std::string& temporary, const std::string& path)
{
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        Fail(path, "cannot replace it (error " + std::to_string(GetLastError()) + ")");
    }
}

/// Windows keeps no mode to carry over: nothing goes wrong.
std::string KeepMode(int /*fd*/, const std::string& /*path*/)
{
    return "";
}
#else
int CreateExclusive(const std::string& path, std::string& name)
{
    std::string pattern = Stem(path) + "XXXXXX";
    const int fd = mkstemp(pattern.data());  // O_CREAT | O_EXCL: never an existing name, never a symlink
    if (fd < 0) {
        Fail(path, std::strerror(errno));
    }
    name = pattern;
    return fd;
}

ssize_t WriteSome(int fd, const char* data, std::size_t size)
{
    return write(fd, data, size);
}

int CloseFile(int fd)
{
    return close(fd);
}

void Replace(const std::string& temporary, const std::string& path)
{
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        Fail(path, std::strerror(errno));
    }
}

/// Gives the file the target's mode, or a new file's (0666 less the
/// umask); says why it could not, or "".
std::string KeepMode(int fd, const std::string& path)
{
    struct stat target {};
    mode_t mode = 0;
    if (lstat(path.c_str(), &target) == 0) {
        mode = target.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    return fchmod(fd, mode) == 0 ? "" : std::strerror(errno);
}
#endif

/// Removes a temporary file; one that cannot be removed stays behind, with
/// a name that says whose it is.
void Remove(const std::string& temporary)
{
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
}

/// Refuses a target that exists and is not a regular file.
void RequireRegular(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        Fail(path, "not a regular file");
    }
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& text) : path_(path)
{
    RequireRegular(path);
    std::string name;
    const int fd = CreateExclusive(path, name);
    temporary_ = name;
    const char* data = text.data();
    std::size_t left = text.size();
    std::string why;
    while (left > 0 && why.empty()) {
        const auto written = WriteSome(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            why = written < 0 ? std::strerror(errno) : "nothing written";
        } else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    if (why.empty()) {
        why = KeepMode(fd, path);
    }
    if (CloseFile(fd) != 0 && why.empty()) {
        why = std::strerror(errno);
    }
    if (!why.empty()) {
        Remove(temporary_);
        temporary_.clear();
        Fail(path, why);
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_))
{
    other.temporary_.clear();
}

OutputFile::~OutputFile()
{
    if (!temporary_.empty()) {
        Remove(temporary_);
    }
}

void OutputFile::Commit()
{
    RequireRegular(path_);
    Replace(temporary_, path_);
    temporary_.clear();
}

void WriteStandardOutput(const std::string& text)
{
    std::cout << text;
    std::cout.flush();
    if (!std::cout) {
        throw std::runtime_error("cannot write standard output");
    }
}

void ReportWriteSignalsAsErrors()
{
    // Should it fail, the signal ends the process, as it does by default.
#if defined(SIGXFSZ)
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
#if defined(SIGPIPE)
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#endif
}

}  // namespace parcel
