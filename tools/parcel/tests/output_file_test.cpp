// The output file in-process, with the system calls that a disk rarely
// fails made to fail: this program's own fchmod, fsync and close come
// before the C library's (ELF interposition), and fail once when told to.
// A failure of any of them leaves no file, and the target as it was.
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
