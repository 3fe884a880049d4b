// The output file in-process, with the system calls that a disk rarely
// fails made to fail: this program's own fchmod, fsync and close come
// before the C library's (ELF interposition), and fail once when told to.
// A failure of any of them leaves no file, and the target as it was. The
// fsync of a folder is seen too, with what its file held then.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "output_file.h"

namespace {

/// The call that fails next, once.
enum class Failing { kNone, kFchmod, kFsync, kClose };
Failing failing = Failing::kNone;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

/// The folders synced so far, and the file whose text each sync sees.
int folder_syncs = 0;      // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::string watched;       // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::string seen_at_sync;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

std::string Slurp(const std::string& path);

/// True, once, when `call` is to fail.
bool FailsNow(Failing call)
{
    if (failing != call) {
        return false;
    }
    failing = Failing::kNone;
    return true;
}

/// The C library's function `name`.
template <typename Function>
Function* Real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    if (FailsNow(Failing::kFchmod)) {
        errno = EPERM;
        return -1;
    }
    static auto* const real = Real<int(int, mode_t)>("fchmod");
    return real(fd, mode);
}

extern "C" int fsync(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ++folder_syncs;
        seen_at_sync = watched.empty() ? "" : Slurp(watched);
    }
    if (FailsNow(Failing::kFsync)) {
        errno = EIO;
        return -1;
    }
    static auto* const real = Real<int(int)>("fsync");
    return real(fd);
}

extern "C" int close(int fd)
{
    static auto* const real = Real<int(int)>("close");
    // A failing close still lets the descriptor go, as the kernel does.
    const int closed = real(fd);
    if (FailsNow(Failing::kClose)) {
        errno = EIO;
        return -1;
    }
    return closed;
}

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(ParcelOutputFile, ACallThatFailsLeavesTheTargetAsItWasAndNoFile)
{
    const std::string folder = testing::TempDir() + "parcel-output-file-" + std::to_string(getpid());
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/drawing.svg";
    const struct {
        const char* call;
        Failing failing;
        const char* why;
    } cases[] = {
        {"fchmod", Failing::kFchmod, std::strerror(EPERM)},
        {"fsync", Failing::kFsync, std::strerror(EIO)},
        {"close", Failing::kClose, std::strerror(EIO)},
    };
    for (const auto& c : cases) {
        std::ofstream(target) << "an older drawing";
        failing = c.failing;
        try {
            parcel::OutputFile file(target, "a new drawing");
            file.Commit();
            ADD_FAILURE() << c.call << " failed, and the file was written all the same";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + target + ": " + c.why) << c.call;
        }
        EXPECT_EQ(failing, Failing::kNone) << c.call << " was not called";
        failing = Failing::kNone;
        EXPECT_EQ(Slurp(target), "an older drawing") << c.call;
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"drawing.svg"}) << c.call << ": no temporary left";
    }
    // With nothing failing, the file takes the target's place.
    parcel::OutputFile file(target, "a new drawing");
    file.Commit();
    EXPECT_EQ(Slurp(target), "a new drawing");
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(ParcelOutputFile, SyncsTheFolderOnceTheFileHasTakenTheTargetsPlace)
{
    const std::string folder = testing::TempDir() + "parcel-output-sync-" + std::to_string(getpid());
    std::filesystem::create_directory(folder);
    const struct {
        const char* name;
        std::string target;
    } cases[] = {
        {"a target in a folder", folder + "/drawing.svg"},
        {"a target in the working folder", "parcel-output-sync-" + std::to_string(getpid()) + ".svg"},
    };
    for (const auto& c : cases) {
        std::ofstream(c.target) << "an older drawing";
        watched = c.target;
        folder_syncs = 0;
        parcel::OutputFile file(c.target, "a new drawing");
        EXPECT_EQ(folder_syncs, 0) << c.name << ": nothing to sync before the rename";
        file.Commit();
        EXPECT_EQ(folder_syncs, 1) << c.name;
        EXPECT_EQ(seen_at_sync, "a new drawing") << c.name << ": synced after the rename";
        watched.clear();
        std::filesystem::remove(c.target);
    }
    std::filesystem::remove_all(folder);
}

TEST(ParcelOutputFile, ACreationThatFailsFreesItsSlot)
{
    // More failures than there are slots for temporary files: each frees
    // its own, and a file can still be written.
    const std::string folder = testing::TempDir() + "parcel-output-slots-" + std::to_string(getpid());
    std::filesystem::create_directory(folder);
    for (int attempt = 0; attempt < 10; ++attempt) {
        try {
            parcel::OutputFile file(folder + "/no-such-folder/drawing.svg", "a drawing");
            ADD_FAILURE() << "a file made in a folder that is not there";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "cannot write " + folder + "/no-such-folder/drawing.svg: " + std::strerror(ENOENT))
                << "attempt " << attempt;
        }
    }
    parcel::OutputFile file(folder + "/drawing.svg", "a drawing");
    file.Commit();
    EXPECT_EQ(Slurp(folder + "/drawing.svg"), "a drawing");
    std::filesystem::remove_all(folder);
}

TEST(ParcelOutputFile, EveryNewFileTakesTheUmasksMode)
{
    const std::string folder = testing::TempDir() + "parcel-output-umask-" + std::to_string(getpid());
    std::filesystem::create_directory(folder);
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        const mode_t before = umask(mask);
        std::vector<parcel::OutputFile> files;
        for (const char* name : {"/first.svg", "/second.txt", "/third.txt"}) {
            files.emplace_back(folder + name, "a text");
        }
        for (parcel::OutputFile& file : files) {
            file.Commit();
            struct stat status {};
            ASSERT_EQ(stat(file.path().c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask) << file.path() << " under umask 0" << std::oct << mask;
            std::filesystem::remove(file.path());
        }
        EXPECT_EQ(umask(before), mask) << "the umask as it was";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
