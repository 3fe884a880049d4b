// The temporary file, its commit and the signals that remove it, and the
// program's arguments and file names as UTF-8; the one place with POSIX and
// Windows branches.
#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "shown_text.h"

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

/// The temporary files' names, in memory that a signal handler can read:
/// a slot holds a file from its making until it is renamed or removed.
constexpr int kMostTemporaries = 4;
constexpr std::size_t kLongestName = 4096;  ///< of a temporary file's path, with its NUL
/// A temporary file's name in the target's folder, before its unique part:
/// short, so that a target of the longest name a folder takes has one too.
constexpr const char* kTemporaryStem = ".parcel-";
constexpr std::sig_atomic_t kFree = 0;
constexpr std::sig_atomic_t kReserved = 1;  ///< its name being made
constexpr std::sig_atomic_t kHoldsFile = 2;

struct Slot {
    char name[kLongestName] = {};
    volatile std::sig_atomic_t state = kFree;
};

Slot temporaries[kMostTemporaries];  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the handler's

[[noreturn]] void Fail(const std::string& path, const std::string& why)
{
    throw std::runtime_error("cannot write " + Shown(path) + ": " + why);
}

/// The target's folder, as a prefix for a name in it: "" or "folder/".
std::string FolderOf(const std::string& path)
{
    const std::filesystem::path folder = FilePath(path).parent_path();
    return folder.empty() ? "" : Utf8Name(folder / "");
}

/// A free slot, reserved, with `name` in it; throws if none is free or the
/// name does not fit.
int Reserve(const std::string& path, const std::string& name)
{
    if (name.size() >= kLongestName) {
        Fail(path, std::strerror(ENAMETOOLONG));
    }
    for (int slot = 0; slot < kMostTemporaries; ++slot) {
        if (temporaries[slot].state == kFree) {
            temporaries[slot].state = kReserved;
            std::copy(name.begin(), name.end(), temporaries[slot].name);
            temporaries[slot].name[name.size()] = '\0';
            return slot;
        }
    }
    Fail(path, "too many files at once");
}

#if defined(_WIN32)
constexpr int kAttempts = 100;  ///< names tried before giving up

/// The console's output code page before UseUtf8Console, to give back.
UINT console_page = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): for the exit's handler

extern "C" void GiveBackConsolePage()
{
    SetConsoleOutputCP(console_page);
}

/// `text`, UTF-16, as UTF-8.
std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return "";
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // its NUL
    return utf8;
}

/// Windows ends a console program without a handler that could remove its
/// files: nothing to hold. (Not trivial, so that a variable of it counts
/// as used.)
struct SignalsHeld {
    SignalsHeld() {}   // NOLINT(modernize-use-equals-default)
    ~SignalsHeld() {}  // NOLINT(modernize-use-equals-default)
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    SignalsHeld(SignalsHeld&&) = delete;
    SignalsHeld& operator=(SignalsHeld&&) = delete;
};

/// A new file of a name nobody holds, opened exclusively, its name in
/// `slot`.
int CreateExclusive(const std::string& path, int& slot)
{
    errno_t error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
        const std::string name =
            FolderOf(path) + kTemporaryStem + std::to_string(_getpid()) + "-" + std::to_string(attempt) + ".tmp";
        slot = Reserve(path, name);
        int fd = -1;
        error = _wsopen_s(&fd, FilePath(temporaries[slot].name).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                          _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            temporaries[slot].state = kHoldsFile;
            return fd;
        }
        temporaries[slot].state = kFree;
    }
    Fail(path, std::strerror(error));
}

int WriteSome(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 20)));
}

int SyncFile(int fd)
{
    return _commit(fd);
}

int CloseFile(int fd)
{
    return _close(fd);
}

bool Rename(const char* temporary, const std::string& path)
{
    return MoveFileExW(FilePath(temporary).c_str(), FilePath(path).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string RenameError()
{
    return "cannot replace it (error " + std::to_string(GetLastError()) + ")";
}

/// Windows keeps no mode or owner to carry over: nothing goes wrong.
std::string KeepAttributes(int /*fd*/, const std::string& /*path*/)
{
    return "";
}

/// Windows's rename is in its folder once it returns.
std::string SyncFolder(const std::string& /*path*/)
{
    return "";
}

/// A read-only file says that nobody may write it.
std::string WriteRefusal(const std::string& path)
{
    std::error_code error;
    const auto permissions = std::filesystem::status(FilePath(path), error).permissions();
    return !error && (permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none
               ? "it is read-only: not replaced"
               : "";
}

/// Two targets that name one file: the same file where both exist, else
/// the same full name.
bool SameFile(const std::string& one, const std::string& other)
{
    std::error_code error;
    if (std::filesystem::equivalent(FilePath(one), FilePath(other), error) && !error) {
        return true;
    }
    const auto full = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::absolute(FilePath(path), ignored).lexically_normal();
    };
    return full(one) == full(other);
}

/// The volume and file index of an open file, which name it whatever the
/// spelling of its path; false where it has none (a console, a pipe).
bool FileIndex(HANDLE file, BY_HANDLE_FILE_INFORMATION& index)
{
    return file != INVALID_HANDLE_VALUE && file != nullptr && GetFileType(file) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(file, &index) != 0;
}

/// True when standard output is the file `path`.
bool IsStandardOutput(const std::string& path)
{
    BY_HANDLE_FILE_INFORMATION out{};
    if (!FileIndex(GetStdHandle(STD_OUTPUT_HANDLE), out)) {
        return false;
    }
    HANDLE target = CreateFileW(FilePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION index{};
    const bool same = FileIndex(target, index) && index.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
                      index.nFileIndexHigh == out.nFileIndexHigh && index.nFileIndexLow == out.nFileIndexLow;
    if (target != INVALID_HANDLE_VALUE) {
        CloseHandle(target);
    }
    return same;
}
#else
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kWriteBits = 0222;
constexpr mode_t kNewFileMode = 0666;

/// The signals whose default ends the process and that a handler can
/// catch, but those of the program's own faults: each removes the
/// temporary files. SIGPIPE and SIGXFSZ are ignored instead (HandleSignals).
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
#if defined(SIGXCPU)
    SIGXCPU,
#endif
#if defined(SIGVTALRM)
    SIGVTALRM,
#endif
#if defined(SIGPROF)
    SIGPROF,
#endif
#if defined(SIGPOLL)
    SIGPOLL,
#endif
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(SIGLOST)
    SIGLOST,
#endif
};

/// Every signal that removes the temporary files: kEndingSignals and the
/// real-time ones, which end the process by default too.
sigset_t HandledSignals()
{
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : kEndingSignals) {
        sigaddset(&handled, signal);
    }
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        sigaddset(&handled, signal);
    }
#endif
    return handled;
}

/// The signals that remove the temporary files, held off while a slot
/// changes, so that the handler never sees a file that is not in its slot.
class SignalsHeld {
public:
    SignalsHeld()
    {
        const sigset_t held = HandledSignals();
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    SignalsHeld(SignalsHeld&&) = delete;
    SignalsHeld& operator=(SignalsHeld&&) = delete;

private:
    sigset_t before_{};
};

extern "C" void RemoveTemporaries(int signal)
{
    for (const Slot& slot : temporaries) {
        if (slot.state == kHoldsFile) {
            unlink(slot.name);
        }
    }
    // The handler was installed with SA_RESETHAND: raised again, the signal
    // ends the process as it would have without it, once this returns.
    static_cast<void>(raise(signal));
}

int CreateExclusive(const std::string& path, int& slot)
{
    slot = Reserve(path, FolderOf(path) + kTemporaryStem + "XXXXXX");
    // O_CREAT | O_EXCL: never an existing name, never a symlink.
    const int fd = mkstemp(temporaries[slot].name);
    if (fd < 0) {
        const int error = errno;
        temporaries[slot].state = kFree;
        Fail(path, std::strerror(error));
    }
    temporaries[slot].state = kHoldsFile;
    return fd;
}

ssize_t WriteSome(int fd, const char* data, std::size_t size)
{
    return write(fd, data, size);
}

int SyncFile(int fd)
{
    return fsync(fd);
}

int CloseFile(int fd)
{
    return close(fd);
}

bool Rename(const char* temporary, const std::string& path)
{
    return std::rename(temporary, path.c_str()) == 0;
}

std::string RenameError()
{
    return std::strerror(errno);
}

/// Gives the file the target's owner and group, as far as the caller may
/// (root both, another user a group of theirs), and its permission bits;
/// or a new file's bits (0666 less the umask). Says why it could not, or "".
std::string KeepAttributes(int fd, const std::string& path)
{
    struct stat target {};
    mode_t mode = 0;
    if (lstat(path.c_str(), &target) == 0) {
        // Before the mode: a change of owner may clear bits of it.
        if (fchown(fd, target.st_uid, target.st_gid) != 0) {
            static_cast<void>(fchown(fd, static_cast<uid_t>(-1), target.st_gid));
        }
        mode = target.st_mode & kPermissionBits;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = kNewFileMode & ~mask;
    }
    return fchmod(fd, mode) == 0 ? "" : std::strerror(errno);
}

/// Syncs the folder of `path`, which holds its name: after a rename, so
/// that a crash cannot bring the old file back. A file system that cannot
/// sync a folder (EINVAL) has nothing to sync. Says why it could not, or "".
std::string SyncFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that the caller may write but not read (a drop box)
        // cannot be opened to sync: the rename stands.
        return errno == EACCES ? "" : std::strerror(errno);
    }
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    static_cast<void>(close(fd));  // opened to read: nothing to lose
    return synced ? "" : std::strerror(error);
}

/// Why the caller may not replace the existing file `path`, or "": its
/// permissions deny the caller a write (by the effective user and groups,
/// as the kernel decides it, access lists too); for root, who may write
/// anything, none of them grants anybody a write.
std::string WriteRefusal(const std::string& path)
{
    struct stat target {};
    if (lstat(path.c_str(), &target) != 0) {
        return "";
    }
    if (geteuid() == 0) {
        return (target.st_mode & kWriteBits) == 0 ? "nobody may write it: not replaced" : "";
    }
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return "";
    }
    return std::string(std::strerror(errno)) + ": not replaced";
}

/// A file that exists, by its device and inode; one to be made, by its
/// folder's and its name.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  ///< "" for a file that exists
    bool known = false;

    bool operator==(const FileIdentity& other) const
    {
        return known && other.known && device == other.device && inode == other.inode && name == other.name;
    }
};

FileIdentity IdentityOf(const std::string& path)
{
    struct stat status {};
    FileIdentity identity;
    if (stat(path.c_str(), &status) == 0) {
        identity = {status.st_dev, status.st_ino, "", true};
    } else {
        const std::string folder = FolderOf(path);
        if (stat(folder.empty() ? "." : folder.c_str(), &status) == 0) {
            identity = {status.st_dev, status.st_ino, Utf8Name(FilePath(path).filename()), true};
        }
    }
    return identity;
}

/// Two targets that name one file; the same text where neither is known
/// (a folder that is not there).
bool SameFile(const std::string& one, const std::string& other)
{
    const FileIdentity first = IdentityOf(one);
    const FileIdentity second = IdentityOf(other);
    return first.known || second.known ? first == second : one == other;
}

/// True when standard output is the file `path`.
bool IsStandardOutput(const std::string& path)
{
    struct stat status {};
    if (fstat(STDOUT_FILENO, &status) != 0) {
        return false;
    }
    return IdentityOf(path) == FileIdentity{status.st_dev, status.st_ino, "", true};
}
#endif

/// Removes a temporary file and frees its slot; one that cannot be removed
/// stays behind, with a name that says whose it is.
void Remove(int slot)
{
    const SignalsHeld held;
    std::error_code ignored;
    std::filesystem::remove(FilePath(temporaries[slot].name), ignored);
    temporaries[slot].state = kFree;
}

/// Refuses a target that exists and is not a regular file, has other
/// names, or that the caller could not write.
void RequireReplaceable(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(FilePath(path), error);
    if (!std::filesystem::exists(status)) {
        return;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Fail(path, "not a regular file");
    }
    const std::uintmax_t names = std::filesystem::hard_link_count(FilePath(path), error);
    if (!error && names > 1) {
        Fail(path,
             "it has " + std::to_string(names) + " names (hard links), which a new file would part: not replaced");
    }
    const std::string refusal = WriteRefusal(path);
    if (!refusal.empty()) {
        Fail(path, refusal);
    }
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& text) : path_(path)
{
    RequireReplaceable(path);
    int fd = -1;
    {
        const SignalsHeld held;
        fd = CreateExclusive(path, slot_);
    }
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
        why = KeepAttributes(fd, path);
    }
    if (why.empty() && SyncFile(fd) != 0) {
        why = std::strerror(errno);
    }
    if (CloseFile(fd) != 0 && why.empty()) {
        why = std::strerror(errno);
    }
    if (!why.empty()) {
        Remove(slot_);
        slot_ = -1;
        Fail(path, why);
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept : path_(std::move(other.path_)), slot_(other.slot_)
{
    other.slot_ = -1;
}

OutputFile::~OutputFile()
{
    if (slot_ >= 0) {
        Remove(slot_);
    }
}

void OutputFile::Commit()
{
    RequireReplaceable(path_);
    {
        const SignalsHeld held;
        if (!Rename(temporaries[slot_].name, path_)) {
            Fail(path_, RenameError());
        }
        temporaries[slot_].state = kFree;
        slot_ = -1;
    }
    const std::string why = SyncFolder(path_);
    if (!why.empty()) {
        Fail(path_, "written, but its folder could not be synced: " + why);
    }
}

void RequireOneOutputEach(const std::vector<std::string>& paths)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (SameFile(paths[j], paths[i])) {
                Fail(paths[i],
                     "also the file of another output (" + Shown(paths[j]) + "): each output takes a file of its own");
            }
        }
        if (IsStandardOutput(paths[i])) {
            Fail(paths[i], "it is standard output too: each output takes a file of its own");
        }
    }
}

void WriteStandardOutput(const std::string& text)
{
    std::cout << text;
    std::cout.flush();
    if (!std::cout) {
        throw std::runtime_error("cannot write standard output");
    }
}

void HandleSignals()
{
    // Should it fail, the signal ends the process, as it does by default.
#if defined(SIGXFSZ)
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
#if defined(SIGPIPE)
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#endif
#if !defined(_WIN32)
    // While the handler runs, the other handled signals wait: the first
    // one ends the process.
    const sigset_t handled = HandledSignals();
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction before {};
        if (sigismember(&handled, signal) != 1 || sigaction(signal, nullptr, &before) != 0 ||
            before.sa_handler == SIG_IGN) {
            continue;  // ignored, as for a program started under nohup or in the background: left so
        }
        struct sigaction action {};
        action.sa_handler = RemoveTemporaries;
        action.sa_mask = handled;
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
#endif
}

std::filesystem::path FilePath(const std::string& name)
{
    return {std::u8string(name.begin(), name.end())};
}

std::string Utf8Name(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

#if defined(_WIN32)
std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {argv + 1, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Utf8(wide[i]));
    }
    LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

void UseUtf8Console()
{
    console_page = GetConsoleOutputCP();  // 0 without a console
    if (console_page != 0 && console_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8) != 0) {
        static_cast<void>(std::atexit(GiveBackConsolePage));
    }
}

std::FILE* OpenToRead(const std::string& name)
{
    return _wfopen(FilePath(name).c_str(), L"rb");
}
#else
std::vector<std::string> Arguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

void UseUtf8Console() {}

std::FILE* OpenToRead(const std::string& name)
{
    return std::fopen(name.c_str(), "rb");
}
#endif

}  // namespace parcel
