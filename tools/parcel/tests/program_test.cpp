// The parcel program as a process: its options and exit status, the
// files that it writes (whole or not at all, over what kind of target),
// its standard output, the drawing against the report, against the copy in
// the repository, and (on Linux) against a real XML parser and SVG
// renderer. The traverse and the figures' text are tested in-process, by
// traverse_test.cpp.
#include <gtest/gtest.h>

#include "support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "report_table.h"

// Built with AddressSanitizer or ThreadSanitizer, as the program is then.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PARCEL_TEST_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARCEL_TEST_SANITIZED
#endif
// Built with ThreadSanitizer, whose runtime holds a signal back while the
// program waits in a write.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PARCEL_TEST_THREAD_SANITIZED
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define PARCEL_TEST_THREAD_SANITIZED
#endif
// Where a memory limit leaves the program the address space that it needs:
// not started through a launcher (an emulator or the cross loader needs
// more), nor with a sanitizer's shadow memory. The tests of running out of
// memory are made only there.
#if !defined(PARCEL_LAUNCHER) && !defined(PARCEL_TEST_SANITIZED)
#define PARCEL_TEST_MEMORY_LIMIT
#endif

namespace {

#if !defined(_WIN32)
/// The exit status of a child that could not become user nobody.
constexpr int kCannotBecomeNobody = 126;
/// A group that the test's user nobody is in, beside its own.
constexpr gid_t kNobodysOtherGroup = 65533;
#endif

/// How a run of the program differs from a plain one.
struct Launch {
    std::string out;           ///< its standard output, if not a file of the test's
    long long file_size = -1;  ///< the most that it may write to a file, if limited (RLIMIT_FSIZE)
    long long memory = -1;     ///< the most address space that it may take, if limited (RLIMIT_AS)
    bool unread_pipe = false;  ///< standard output a pipe that nobody reads
    std::string in;            ///< a file for its standard input, if any
    int in_fd = -1;            ///< else a descriptor of the test's for it (a socket, a folder), if any
    int out_fd = -1;           ///< a descriptor of the test's for its standard output, if any
    bool closed_out = false;   ///< its standard output closed
    bool as_nobody = false;    ///< run as user and group nobody (65534), with one other group
    std::vector<int> ignored;  ///< signals ignored when it starts, as nohup does
};

#if !defined(_WIN32)
/// The signals whose default ends a process and that it can catch (but
/// those of its own faults), with their names: the program removes its
/// temporary files on each. SIGPIPE and SIGXFSZ it ignores: a write fails.
const std::vector<std::pair<int, const char*>>& EndingSignals()
{
    static const std::vector<std::pair<int, const char*>> signals = [] {
        std::vector<std::pair<int, const char*>> list = {
            {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"},
            {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"}, {SIGXCPU, "SIGXCPU"},
            {SIGPROF, "SIGPROF"}, {SIGVTALRM, "SIGVTALRM"},
        };
#if defined(SIGPOLL)
        list.emplace_back(SIGPOLL, "SIGPOLL");
#endif
#if defined(SIGPWR)
        list.emplace_back(SIGPWR, "SIGPWR");
#endif
        // Valgrind keeps SIGSTKFLT and SIGRTMAX for itself: a program under
        // it never gets them.
        const char* preload = std::getenv("LD_PRELOAD");  // NOLINT(concurrency-mt-unsafe): no thread changes it
        const bool valgrind = preload != nullptr && std::string(preload).find("vgpreload") != std::string::npos;
#if defined(SIGSTKFLT)
        if (!valgrind) {
            list.emplace_back(SIGSTKFLT, "SIGSTKFLT");
        }
#endif
#if defined(SIGRTMIN) && !defined(PARCEL_LAUNCHER)
        // (QEMU's user mode keeps real-time signals of the machine for
        // itself and maps the program's onto others.)
        list.emplace_back(SIGRTMIN, "SIGRTMIN");
        list.emplace_back(SIGRTMIN + 1, "SIGRTMIN+1");
        list.emplace_back(SIGRTMAX - 1, "SIGRTMAX-1");
        if (!valgrind) {
            list.emplace_back(SIGRTMAX, "SIGRTMAX");
        }
#endif
        return list;
    }();
    return signals;
}
#endif

#if !defined(_WIN32)
#if defined(PARCEL_TEST_MEMORY_LIMIT)
Launch WithMemory(long long most)
{
    Launch launch;
    launch.memory = most;
    return launch;
}
#endif

Launch WithFileSize(long long most)
{
    Launch launch;
    launch.file_size = most;
    return launch;
}

Launch WithOutput(const std::string& out)
{
    Launch launch;
    launch.out = out;
    return launch;
}
#endif

struct Outcome {
    int status = -1;  ///< the exit status, or -1 when it did not exit
    std::string out;
    std::string err;
    int signal = 0;  ///< the signal that ended it, if one did
};

/// The file that `path` names: every path of the test, and those that CMake
/// gives it, are UTF-8, which Windows' narrow file functions would read in
/// the ANSI code page instead.
std::filesystem::path Native(const std::string& path)
{
    return {std::u8string(path.begin(), path.end())};
}

/// A file's name as UTF-8.
std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

// A file's text; on Windows, read in text mode, its line ends become "\n".
std::string Slurp(const std::string& path, std::ios::openmode mode = std::ios::in)
{
    std::ifstream in(Native(path), mode);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A file's bytes as they are.
std::string Bytes(const std::string& path)
{
    return Slurp(path, std::ios::in | std::ios::binary);
}

#if defined(_WIN32)
// A file handle the child inherits as its standard output or error.
HANDLE Inheritable(const std::string& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(Native(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

using parcel_test::Rows;
using parcel_test::Table;

std::string WithoutGroups(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

// A directory of the running test's own, made under GoogleTest's temporary
// directory with the test's name and the process id in its name and removed
// with everything in it when the test ends, so that tests run in parallel,
// or from other build trees at the same time, never share a file.
class ParcelProgram : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
#if defined(_WIN32)
        const unsigned long process = GetCurrentProcessId();
#else
        const long process = getpid();
#endif
        const std::string stem = testing::TempDir() + "parcel-" + test->name() + "-" + std::to_string(process) + "-";
        // create_directory says whether it made the directory: a name that
        // another run holds already is passed over.
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            std::error_code error;
            const std::string candidate = stem + std::to_string(attempt);
            if (std::filesystem::create_directory(Native(candidate), error)) {
                dir_ = candidate + "/";
            }
        }
        ASSERT_FALSE(dir_.empty()) << "no directory of its own under " << testing::TempDir();
    }

    void TearDown() override
    {
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(Native(dir_), ignored);
        }
    }

    /// The path of `name` in the test's own directory.
    std::string Path(const std::string& name) const
    {
        return dir_ + name;
    }

    /// The test's own directory, without the final slash.
    std::string dir_name() const
    {
        return dir_.substr(0, dir_.size() - 1);
    }

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        std::string path = Path(name);
        std::ofstream(Native(path)) << text;
        return path;
    }

    Outcome RunParcel(const std::string& argument) const
    {
        return RunParcel(std::vector<std::string>{argument});
    }

#if !defined(_WIN32)
    /// The program's command line on `arguments`: in a cross build, which
    /// runs under an emulator, started through it (PARCEL_LAUNCHER).
    static std::vector<std::string> CommandWords(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words;
#if defined(PARCEL_LAUNCHER)
        for (const char* word : {PARCEL_LAUNCHER}) {
            words.emplace_back(word);
        }
#endif
        words.emplace_back(PARCEL_PROGRAM);
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }
#endif

    // Runs the program on `arguments` with its output and errors in files,
    // as a separate process, without a shell. A cross build's tests, which
    // run under an emulator, start the program through it (PARCEL_LAUNCHER).
    Outcome RunParcel(const std::vector<std::string>& arguments, const Launch& launch = {}) const
    {
        // Files of this run's own: a file that the last run's program has
        // only just let go of is never opened again (Wine may still hold it).
        const std::string run = std::to_string(++runs_);
        const std::string out = launch.out.empty() ? Path("parcel" + run + ".out") : launch.out;
        const std::string err = Path("parcel" + run + ".err");
#if defined(_WIN32)
        HANDLE out_file = Inheritable(out);
        HANDLE err_file = Inheritable(err);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        HANDLE in_file = INVALID_HANDLE_VALUE;
        if (!launch.in.empty()) {
            SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
            in_file = CreateFileW(Native(launch.in).c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        startup.hStdInput = launch.in.empty() ? GetStdHandle(STD_INPUT_HANDLE) : in_file;
        startup.hStdOutput = out_file;
        startup.hStdError = err_file;
        // A wide command line: the program's path and the arguments hold
        // letters of any script.
        std::wstring command = L"\"" + Native(PARCEL_PROGRAM).wstring() + L"\"";
        for (const std::string& argument : arguments) {
            command += L" \"" + Native(argument).wstring() + L"\"";
        }
        PROCESS_INFORMATION process{};
        // Under Wine a start can fail now and then while many programs start
        // at once; it is tried again a few times before the test fails.
        BOOL started = FALSE;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                     &process);
            if (!started) {
                Sleep(200);
            }
        }
        CloseHandle(out_file);
        CloseHandle(err_file);
        if (in_file != INVALID_HANDLE_VALUE) {
            CloseHandle(in_file);
        }
        if (!started) {
            return {};
        }
        DWORD code = 0;
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        return {static_cast<int>(code), Slurp(out), Slurp(err)};
#else
        return Spawn(CommandWords(arguments), out, err, launch);
#endif
    }

#if !defined(_WIN32)
    /// Starts the program on `arguments` as RunParcel does, without waiting
    /// for it; Finish() waits. Its errors go to a file of the test's.
    pid_t StartParcel(const std::vector<std::string>& arguments, const Launch& launch)
    {
        const std::vector<std::string> words = CommandWords(arguments);
        started_err_ = Path("parcel" + std::to_string(++runs_) + ".err");
        return Start(words, Path("parcel" + std::to_string(runs_) + ".out"), started_err_, launch);
    }

    /// Waits for a program that StartParcel started.
    Outcome Finish(pid_t pid) const
    {
        return Wait(pid, "/dev/", started_err_, {});
    }
#endif

#if !defined(_WIN32)
    /// Runs the program words[0] on the rest, output and errors in files,
    /// as `launch` says. Output to a device is not read back.
    static Outcome Spawn(std::vector<std::string> words, const std::string& out, const std::string& err,
                         const Launch& launch = {})
    {
        return Wait(Start(std::move(words), out, err, launch), out, err, launch);
    }

    /// Starts the program words[0] on the rest, output and errors in files,
    /// with the limits of `launch` that are not negative and the standard
    /// streams that it gives; -1 if it cannot.
    static pid_t Start(std::vector<std::string> words, const std::string& out, const std::string& err,
                       const Launch& launch)
    {
        std::vector<char*> args;
        args.reserve(words.size() + 1);
        for (std::string& word : words) {
            args.push_back(word.data());
        }
        args.push_back(nullptr);
        // posix_spawn sets no limits: the child sets its own before exec,
        // with calls that are safe between fork and exec.
        const auto limit = [](long long most) {
            return most < 0 ? rlimit{RLIM_INFINITY, RLIM_INFINITY}
                            : rlimit{static_cast<rlim_t>(most), static_cast<rlim_t>(most)};
        };
        const rlimit file_size = limit(launch.file_size);
        const rlimit memory = limit(launch.memory);
        // A pipe whose reading end is closed before the child starts.
        int pipe_ends[2] = {-1, -1};
        if (launch.unread_pipe && (pipe(pipe_ends) != 0 || close(pipe_ends[0]) != 0)) {
            return -1;
        }
        const std::vector<std::pair<int, const char*>>& ending_signals = EndingSignals();  // made before the fork
        const pid_t pid = fork();
        if (pid == 0) {
            int out_fd = launch.out_fd;
            if (launch.unread_pipe) {
                out_fd = pipe_ends[1];
            } else if (out_fd < 0 && !launch.closed_out) {
                out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            }
            int in_fd = launch.in_fd;
            if (!launch.in.empty()) {
                in_fd = open(launch.in.c_str(), O_RDONLY);
            }
            const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool out_ok = launch.closed_out ? close(STDOUT_FILENO) == 0 || errno == EBADF
                                                  : out_fd >= 0 && dup2(out_fd, STDOUT_FILENO) >= 0;
            const bool in_ok =
                (launch.in.empty() && launch.in_fd < 0) || (in_fd >= 0 && dup2(in_fd, STDIN_FILENO) >= 0);
            // The signals that the program handles as the default has them,
            // whatever the test's runner ignores or holds, but those that
            // the test has ignored.
            sigset_t none;
            sigemptyset(&none);
            bool signals_ok = sigprocmask(SIG_SETMASK, &none, nullptr) == 0;
            for (const auto& ending : ending_signals) {
                const bool ignore =
                    std::find(launch.ignored.begin(), launch.ignored.end(), ending.first) != launch.ignored.end();
                signals_ok = signals_ok && signal(ending.first, ignore ? SIG_IGN : SIG_DFL) != SIG_ERR;
            }
            if (!out_ok || !in_ok || err_fd < 0 || dup2(err_fd, STDERR_FILENO) < 0 ||
                setrlimit(RLIMIT_FSIZE, &file_size) != 0 || setrlimit(RLIMIT_AS, &memory) != 0 || !signals_ok) {
                _exit(127);
            }
            // Another user's, last: its files are open already.
            constexpr gid_t kNobody = 65534;
            const gid_t other_groups[] = {kNobodysOtherGroup};
            if (launch.as_nobody && (setgroups(1, other_groups) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                                     setresuid(kNobody, kNobody, kNobody) != 0)) {
                _exit(kCannotBecomeNobody);
            }
            execv(args[0], args.data());
            _exit(127);
        }
        if (launch.unread_pipe) {
            close(pipe_ends[1]);
        }
        return pid;
    }

    /// Waits for the program started as `pid`, and reads what it wrote.
    static Outcome Wait(pid_t pid, const std::string& out, const std::string& err, const Launch& launch)
    {
        int raw = 0;
        if (pid < 0 || waitpid(pid, &raw, 0) != pid) {
            return {};
        }
        const bool device = out.rfind("/dev/", 0) == 0 || launch.unread_pipe || launch.out_fd >= 0 || launch.closed_out;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, device ? "" : Slurp(out), Slurp(err),
                WIFSIGNALED(raw) ? WTERMSIG(raw) : 0};
    }

    /// Runs a tool of the build machine (not through the emulator), found
    /// on PATH, or says that it is not there.
    std::optional<Outcome> RunTool(const std::string& tool, const std::vector<std::string>& arguments) const
    {
        const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe): no thread changes it
        std::istringstream folders(path != nullptr ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            std::string program = folder;
            program += '/';
            program += tool;
            if (!folder.empty() && access(program.c_str(), X_OK) == 0) {
                const std::string run = std::to_string(++runs_);
                std::vector<std::string> words = {program};
                words.insert(words.end(), arguments.begin(), arguments.end());
                return Spawn(words, Path(tool + run + ".out"), Path(tool + run + ".err"));
            }
        }
        return std::nullopt;
    }
#endif

private:
    std::string dir_;
    mutable int runs_ = 0;     ///< programs run so far by this test
    std::string started_err_;  ///< the errors' file of the program that StartParcel started
};

/// The points of the drawing's element with `id`, each as its x and y text.
std::vector<std::pair<std::string, std::string>> OutlinePoints(const std::string& svg, const std::string& id)
{
    std::vector<std::pair<std::string, std::string>> points;
    const std::string start = "id=\"" + id + "\" points=\"";
    const std::size_t at = svg.find(start);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no outline " << id;
        return points;
    }
    const std::size_t from = at + start.size();
    std::istringstream pairs(svg.substr(from, svg.find('"', from) - from));
    for (std::string pair; pairs >> pair;) {
        const std::size_t comma = pair.find(',');
        points.emplace_back(pair.substr(0, comma), pair.substr(comma + 1));
    }
    return points;
}

/// The names in `folder`.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Native(folder))) {
        names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

#if !defined(_WIN32)
/// The names in `folder` that are not in `before`, but for the output and
/// errors of the runs (parcel1.out, parcel1.err, ...).
std::vector<std::string> Added(const std::string& folder, const std::vector<std::string>& before)
{
    static const std::regex run_file("parcel[0-9]+\\.(out|err)");
    std::vector<std::string> added;
    for (const std::string& name : Listing(folder)) {
        if (std::find(before.begin(), before.end(), name) == before.end() && !std::regex_match(name, run_file)) {
            added.push_back(name);
        }
    }
    return added;
}
#endif

const char* const kSmallTraverse = "# four courses\nn0e 200\nn90e 100.6\ns0e 199.4\nn90w 100\n";

TEST_F(ParcelProgram, OptionsLeaveOutWhatTheUserTurnsOff)
{
    const std::string full = RunParcel(PARCEL_FILE).out;
    const std::size_t summary = full.find("perimeter");
    const std::size_t adjustment = full.find("\nadjusted by the compass rule\n");
    ASSERT_NE(summary, std::string::npos) << full;
    ASSERT_NE(adjustment, std::string::npos) << full;
    const struct {
        std::vector<std::string> arguments;
        std::string report;
    } cases[] = {
        {{"--no-adjust", PARCEL_FILE}, full.substr(0, adjustment)},
        {{"--no-courses", PARCEL_FILE}, full.substr(summary)},
        {{PARCEL_FILE, "--no-courses", "--no-adjust"}, full.substr(summary, adjustment - summary)},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments[0];
        EXPECT_EQ(run.out, c.report) << c.arguments[0];
        EXPECT_EQ(run.err, "") << c.arguments[0];
    }

    const Outcome help = RunParcel("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option : {"usage: parcel", "--no-courses", "--no-adjust", "--svg DRAWING",
                               "--adjusted-courses FILE", "--description", "--closure RATIO", "--help"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
    }
    const Outcome short_help = RunParcel(std::vector<std::string>{"-h", PARCEL_FILE});
    EXPECT_EQ(short_help.status, 0);
    EXPECT_EQ(short_help.out, help.out) << "-h is --help";

    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } wrong[] = {
        {{"--no-such", PARCEL_FILE}, "unexpected argument --no-such"},
        {{PARCEL_FILE, PARCEL_FILE}, "unexpected argument"},
        {{PARCEL_FILE, "--svg"}, "parcel: --svg needs a file name\nusage: parcel"},
        {{PARCEL_FILE, "--adjusted-courses"}, "parcel: --adjusted-courses needs a file name\n"},
        {{PARCEL_FILE, "--closure"}, "parcel: --closure needs a ratio\n"},
        {{"--closure", "1:5000", PARCEL_FILE}, "parcel: --closure needs a ratio, a number of 0 or more: 1:5000\n"},
        {{"--closure", "-1", PARCEL_FILE}, "--closure needs a ratio, a number of 0 or more: -1"},
        {{"--closure", "inf", PARCEL_FILE}, "--closure needs a ratio, a number of 0 or more: inf"},
        {{"--\x1b[2J", PARCEL_FILE}, "unexpected argument --\\x1b[2J"},
        {{"--svg", "", PARCEL_FILE}, "usage: parcel"},
        {{}, "usage: parcel"},
        {{"--svg", "-", "--description", PARCEL_FILE}, "only one of --svg -, --adjusted-courses - and --description"},
        {{"--adjusted-courses", "-", "--svg", "-", PARCEL_FILE}, "only one of"},
        {{"--no-adjust", "--description", PARCEL_FILE}, "need the adjustment"},
    };
    for (const auto& c : wrong) {
        const Outcome run = RunParcel(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
    }
}

TEST_F(ParcelProgram, RefusesBadInputWithAMessageAndNoReport)
{
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"distance.txt", "n10e 100\ns10w 5x\nn10w 5\n", "distance.txt: line 2, column 6: not a distance: 5x"},
        {"zero-byte.txt", std::string("n10e 100\ns10w 5\0 more\nn10w 5\n", 26),
         "zero-byte.txt: line 2: a NUL byte in the line"},
        {"huge.txt", "n0e 1e308\nn0e 1e308\ns0e 1e308\n", "huge.txt: too large: the perimeter"},
        {"escape.txt", "n10e 100\n\x1b]0;owned\x07\x1b[2J 100\nn10w 5\n",
         "escape.txt: line 2, column 1: a control character in a course: \\x1b]0;owned\\x07\\x1b[2J 100"},
        {"bidi.txt",
         "n10e 100\ns10w 1,00\xE2\x80\xAE"
         "5\nn10w 5\n",
         "bidi.txt: line 2, column 7: a decimal comma (a distance takes a point; a comma stands only between "
         "thousands): 1,00\\u202e5"},
        {"latin-1.txt",
         "# Lot 7\nN 54\xB0"
         "14'46\" E 308.06\ns10w 5\nn10w 5\n",
         "latin-1.txt: line 2, column 5: not UTF-8: the byte 0xb0, \xC2\xB0 in Latin-1 (ISO-8859-1) and "
         "Windows-1252, the likely encoding; save the file as UTF-8"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel(WriteFile(c.name, c.text));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name << ": no partial report";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << " said: " << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.name << ": an escape reached the terminal";
    }
    const Outcome missing = RunParcel(Path("no-such-parcel.txt"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read " + Path("no-such-parcel.txt") + ": No such file or directory"),
              std::string::npos)
        << missing.err;
    const Outcome folder = RunParcel(dir_name());
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.out, "");
    EXPECT_NE(folder.err.find("cannot read"), std::string::npos) << folder.err;

    // The figures' warnings: a blunder's closure, courses that cross.
    const std::string blunder = WriteFile("blunder.txt",
                                          "# typed 380.06 for 308.06\nn54.1446e 380.06\n"
                                          "s50.3139e 220.23\ns9.0525w 253.18\ns79.0652w 264.76\n"
                                          "n46.3812w 247.59\nn33.4124e 108.17\n");
    const Outcome warned = RunParcel(blunder);
    EXPECT_EQ(warned.status, 1) << warned.err;
    EXPECT_EQ(warned.err, blunder +
                              ": warning: closure 1:20.4 is worse than the standard of 1:5,000, so nothing adjusted "
                              "is written; the likeliest blunder is the length of course 1 (line 2, n54.1446e 380.06 "
                              "ft): 308.06 ft (two digits transposed) closes at 1:168,000\n");
    EXPECT_EQ(RunParcel({"--closure", "20", blunder}).err, "");
    EXPECT_EQ(RunParcel({"--closure", "20", blunder}).status, 0);
    EXPECT_NE(RunParcel({"--closure", "20.5", blunder}).err.find("worse than the standard of 1:20.50,"),
              std::string::npos);
    const Outcome bow =
        RunParcel(WriteFile("bow.txt", "n90e 100\nn45w 141.4213562373095\nn90e 100\ns45w 141.4213562373095\n"));
    EXPECT_EQ(bow.status, 0) << bow.err;
    EXPECT_EQ(bow.err,
              Path("bow.txt") + ": warning: courses 2 and 4 (lines 2 and 4) cross: the area is the net of its loops\n");
    EXPECT_NE(bow.out.find("\nloops       courses 2 and 4 (lines 2 and 4) cross"), std::string::npos) << bow.out;

    // A doubtful bearing is read, with a warning naming the line.
    const Outcome doubtful =
        RunParcel({"--closure", "0", WriteFile("doubtful.txt", "# lot\nn0e 100\nN 45°75'00\" E 100\ns45w 100\n")});
    EXPECT_EQ(doubtful.status, 0) << doubtful.err;
    EXPECT_EQ(doubtful.err, Path("doubtful.txt") +
                                ": warning: line 3: minutes of 60 or more in N 45°75'00\" E: read as n45.7500e "
                                "reads, N 46°15'00\" E\n");
    EXPECT_NE(doubtful.out.find("\n2  n45.7500e  N 46°15'00\" E"), std::string::npos) << doubtful.out;
}

// A deed that fails the closure standard: the report says so and names
// the blunder; nothing adjusted is written, whatever was asked for; the
// exit status is 1. With the standard turned off all is written as asked.
TEST_F(ParcelProgram, AClosureWorseThanTheStandardIsReportedAndNotAdjusted)
{
    const std::string deed = WriteFile("blunder.txt",
                                       "# typed 380.06 for 308.06\nn54.1446e 380.06\ns50.3139e 220.23\n"
                                       "s9.0525w 253.18\ns79.0652w 264.76\nn46.3812w 247.59\nn33.4124e 108.17\n");
    const std::string report = RunParcel({"--no-adjust", "--closure", "0", deed}).out;
    const std::size_t closure = report.find("\nclosure     1:20.4\n");
    ASSERT_NE(closure, std::string::npos) << report;
    const std::string failed = report.substr(0, closure) +
                               "\nclosure     1:20.4, worse than the standard of 1:5,000: the courses are not "
                               "adjusted\n" +
                               report.substr(closure + 20) +
                               "blunder     the length of course 1 (line 2, n54.1446e 380.06 ft): 308.06 ft (two "
                               "digits transposed) closes at 1:168,000\n";
    const std::string adjusted = Path("adjusted.txt");
    const std::string kept = WriteFile("kept.txt", "an older file");
    const std::string drawing = Path("drawing.svg");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"report", {deed}},
        {"description", {"--description", deed}},
        {"adjusted courses to a file", {"--adjusted-courses", adjusted, deed}},
        {"adjusted courses over a file", {"--adjusted-courses", kept, deed}},
        {"adjusted courses printed", {"--adjusted-courses", "-", deed}},
        {"drawing", {"--svg", drawing, "--description", deed}},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel(c.arguments);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, failed) << c.name;
        EXPECT_NE(run.err.find("so nothing adjusted is written"), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(adjusted)) << c.name;
        EXPECT_EQ(Slurp(kept), "an older file") << c.name;
    }
    // The drawing shows the courses as entered, and no adjusted outline.
    const std::string svg = Slurp(drawing);
    EXPECT_NE(svg.find("entered"), std::string::npos);
    EXPECT_EQ(svg.find("id=\"adjusted\""), std::string::npos);
    EXPECT_FALSE(OutlinePoints(svg, "entered").empty());

    // --closure 0: the adjusted outputs as asked, exit 0.
    const Outcome described = RunParcel({"--closure", "0", "--description", deed});
    EXPECT_EQ(described.status, 0) << described.err;
    EXPECT_EQ(described.out.rfind("Beginning at a point;\nthence N 54°14'46\" E 361.49 feet;\n", 0), 0U)
        << described.out;
    EXPECT_EQ(described.err, "");
    const Outcome written = RunParcel({"--closure", "0", "--adjusted-courses", adjusted, deed});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.out.find("\nadjusted by the compass rule\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(adjusted));

    // The help states the exit statuses.
    const Outcome help = RunParcel("--help");
    EXPECT_NE(help.out.find("Exit status: 0 the parcel meets the closure standard, 1 it does not, 2 bad\ninput or "
                            "an error."),
              std::string::npos)
        << help.out;
    // A bad file is still 2.
    EXPECT_EQ(RunParcel(WriteFile("bad.txt", "n10e 100\nN45X 100\ns10w 100\n")).status, 2);
}

TEST_F(ParcelProgram, WritesTheDrawingInTheRepository)
{
    // Over a file of the same name, which the drawing replaces.
    const std::string drawing = WriteFile("parcel.svg", "an older drawing");
    const Outcome run = RunParcel({"--svg", drawing, PARCEL_FILE});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, RunParcel(PARCEL_FILE).out) << "the drawing changes nothing in the report";
    EXPECT_TRUE(Bytes(drawing) == Bytes(PARCEL_DRAWING))
        << "the program's drawing differs from " PARCEL_DRAWING
           " (made again by build/default/tools/parcel/parcel --svg tools/parcel/parcel.svg tools/parcel/parcel.txt)";
    EXPECT_EQ(Listing(dir_name()),
              (std::vector<std::string>{"parcel.svg", "parcel1.err", "parcel1.out", "parcel2.err", "parcel2.out"}))
        << "no temporary file left";
}

TEST_F(ParcelProgram, ReadsAndWritesFilesOfNamesInAnyScript)
{
    // Letters of several scripts, more than any one ANSI code page holds,
    // and spaces, in the folder and in every file's name: read, written,
    // shown in the drawing's title and in a message as the user wrote them.
    const std::string folder = Path("Ünïcode Ωμέγα папка 図");
    ASSERT_TRUE(std::filesystem::create_directory(Native(folder)));
    // No comment: the drawing takes the file's name for its title.
    const std::string square = "n0e 100\nn90e 100\ns0e 100\nn90w 100\n";
    const std::string input = folder + "/Parzelle Ä Ω д 図.txt";
    std::ofstream(Native(input)) << square;
    const std::string drawing = folder + "/Zeichnung ß λ ж.svg";
    const std::string adjusted = folder + "/ausgeglichen ü π я.txt";
    const Outcome run = RunParcel({"--svg", drawing, "--adjusted-courses", adjusted, input});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string plain = WriteFile("plain.txt", square);
    const Outcome plain_run = RunParcel({"--adjusted-courses", Path("plain-adjusted.txt"), plain});
    ASSERT_EQ(plain_run.status, 0) << plain_run.err;
    EXPECT_EQ(run.out, plain_run.out) << "the same report";
    EXPECT_EQ(Bytes(adjusted), Bytes(Path("plain-adjusted.txt")));
    EXPECT_NE(Bytes(drawing).find("<title>Parzelle Ä Ω д 図.txt</title>"), std::string::npos)
        << Bytes(drawing).substr(0, 400);
    EXPECT_EQ(Listing(folder),
              (std::vector<std::string>{"Parzelle Ä Ω д 図.txt", "Zeichnung ß λ ж.svg", "ausgeglichen ü π я.txt"}))
        << "no temporary file left";

    const std::string missing = folder + "/fehlt ö Ω.txt";
    const Outcome refused = RunParcel(missing);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("cannot read " + missing), std::string::npos) << refused.err;
}

TEST_F(ParcelProgram, WritesToStandardOutputInPlaceOfTheReport)
{
    const Outcome drawing = RunParcel({"--svg", "-", PARCEL_FILE});
    ASSERT_EQ(drawing.status, 0) << drawing.err;
    EXPECT_TRUE(drawing.out == Slurp(PARCEL_DRAWING)) << drawing.out.substr(0, 200);
    EXPECT_FALSE(std::filesystem::exists("-")) << "no file named -";

    const Outcome description = RunParcel({"--closure", "0", "--description", WriteFile("small.txt", kSmallTraverse)});
    ASSERT_EQ(description.status, 0) << description.err;
    EXPECT_EQ(description.out,
              "Beginning at a point;\n"
              "thence N 0°03'26\" W 199.80 feet;\n"
              "thence S 89°56'34\" E 100.50 feet;\n"
              "thence S 0°03'26\" W 199.60 feet;\n"
              "thence S 89°56'34\" W 100.10 feet to the point of beginning,\n"
              "containing 20,030.00 square feet (0.46 acres).\n");

    // The adjusted courses, as a file and on standard output, read back
    // as a parcel that closes within their rounding.
    const std::string adjusted = Path("adjusted.txt");
    const Outcome written = RunParcel({"--adjusted-courses", adjusted, PARCEL_FILE});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, RunParcel(PARCEL_FILE).out);
    const Outcome printed = RunParcel({"--adjusted-courses", "-", PARCEL_FILE});
    EXPECT_EQ(printed.out, Slurp(adjusted));
    const Outcome again = RunParcel({"--no-courses", "--no-adjust", adjusted});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("\nclosure     "), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("perimeter   1,401.99 ft"), std::string::npos) << again.out;
}

// The program reads its own description back, and describes it again the
// same, the point of beginning that the file names with it.
TEST_F(ParcelProgram, DescribesItsOwnDescriptionTheSame)
{
    const std::string parcel =
        WriteFile("lot.txt", "beginning at an iron pin at the north-east corner of Lot 4\n" + Slurp(PARCEL_FILE));
    const Outcome first = RunParcel({"--description", parcel});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')), "Beginning at an iron pin at the north-east corner of Lot 4;");
    const Outcome again = RunParcel({"--description", WriteFile("described.txt", first.out)});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
}

TEST_F(ParcelProgram, DrawsTheOutlinesAtTheReportsCorners)
{
    const struct {
        const char* name;
        std::string courses;
    } cases[] = {
        {"shipped.txt", Slurp(PARCEL_FILE)},
        {"small.txt", kSmallTraverse},
        // Corners beyond 1,000 ft, whose figures have groups in the report.
        {"large.txt", "n0e 1500\nn45e 900.5\ns0.3e 2136.25\nn89w 1280\n"},
    };
    for (const auto& c : cases) {
        const std::string drawing = Path(std::string(c.name) + ".svg");
        const Outcome run = RunParcel({"--closure", "0", "--svg", drawing, WriteFile(c.name, c.courses)});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string svg = Bytes(drawing);
        // The corner's east and north are the last two figures of a row.
        const Rows entered = Table(run.out, "#  packed");
        const Rows adjusted = Table(run.out, "#  bearing");
        const auto corner = [](const std::vector<std::string>& row) {
            return std::make_pair(WithoutGroups(row[row.size() - 2]), WithoutGroups(row.back()));
        };
        const auto entered_points = OutlinePoints(svg, "entered");
        const auto adjusted_points = OutlinePoints(svg, "adjusted");
        // The entered line runs from the point of beginning through the end
        // of every course; the adjusted outline closes on the point of
        // beginning, its last corner.
        ASSERT_EQ(entered_points.size(), entered.size() + 1) << c.name;
        ASSERT_EQ(adjusted_points.size(), adjusted.size()) << c.name;
        const std::pair<std::string, std::string> beginning = {"0.00", "0.00"};
        EXPECT_EQ(entered_points[0], beginning) << c.name;
        EXPECT_EQ(adjusted_points[0], beginning) << c.name;
        EXPECT_EQ(corner(adjusted.back()), beginning) << c.name;
        for (std::size_t i = 0; i < entered.size(); ++i) {
            EXPECT_EQ(entered_points[i + 1], corner(entered[i])) << c.name << ", corner " << i + 1;
        }
        for (std::size_t i = 0; i + 1 < adjusted.size(); ++i) {
            EXPECT_EQ(adjusted_points[i + 1], corner(adjusted[i])) << c.name << ", adjusted corner " << i + 1;
        }
    }
}

TEST_F(ParcelProgram, LeavesNoFileBehindWhenItFails)
{
    const std::string folder = Path("drawings");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(folder + "/taken.svg");  // a folder where the drawing would go
    const std::string bad = WriteFile("bad.txt", "n10e 100\nN45X 100\ns10w 100\n");
    const std::string good = PARCEL_FILE;
    const std::string huge = WriteFile("huge.txt", "n0e 1e200\nn90e 1e200\ns45w 1e200\n");  // an area beyond a double
    const std::string wide = WriteFile("wide.txt", "n90e 5e307\nn0e 1\nn90w 5e307\n");
    const struct {
        std::string input;
        std::string drawing;
        std::string message;
    } cases[] = {
        {bad, folder + "/parcel.svg", "line 2, column 4: a character that no bearing holds: N45X 100"},
        {Path("no-such-parcel.txt"), folder + "/parcel.svg", "cannot read"},
        {good, folder + "/no-such-folder/parcel.svg", "cannot write " + folder + "/no-such-folder/parcel.svg"},
        {good, folder + "/taken.svg", "cannot write " + folder + "/taken.svg: not a regular file"},
        {huge, folder + "/parcel.svg", "huge.txt: too large: the area is beyond the range of a double"},
        // The trigonometry's rounding makes the way back tens of orders
        // of magnitude off the line, and the area beyond a double.
        {wide, folder + "/parcel.svg", "wide.txt: too large"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel({"--svg", c.drawing, "--adjusted-courses", folder + "/adjusted.txt", c.input});
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message << ": no report";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"taken.svg"}) << c.message << ": nothing else left";
    }
}

#if !defined(_WIN32)
TEST_F(ParcelProgram, KeepsTheModeAndNeverWritesThroughALink)
{
    // A drawing of mode 0600 stays 0600; a new one takes the umask's mode.
    const std::string drawing = WriteFile("private.svg", "an older drawing");
    ASSERT_EQ(chmod(drawing.c_str(), 0600), 0);
    ASSERT_EQ(RunParcel({"--svg", drawing, PARCEL_FILE}).status, 0);
    struct stat status {};
    ASSERT_EQ(stat(drawing.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    const mode_t mask = umask(0);
    umask(mask);
    const std::string fresh = Path("fresh.svg");
    ASSERT_EQ(RunParcel({"--svg", fresh, PARCEL_FILE}).status, 0);
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666U & ~mask);

    // A link at the target's name, and targets that are not files, are
    // refused: what they point to stays as it was.
    const std::string victim = WriteFile("victim.txt", "not to be overwritten");
    const std::string link = Path("link.svg");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    const std::string fifo = Path("fifo.svg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& target : {link, fifo, std::string("/dev/null")}) {
        const Outcome run = RunParcel({"--svg", target, PARCEL_FILE});
        EXPECT_EQ(run.status, 2) << target;
        EXPECT_NE(run.err.find("cannot write " + target + ": not a regular file"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Slurp(victim), "not to be overwritten");
    struct stat link_status {};
    ASSERT_EQ(lstat(link.c_str(), &link_status), 0);
    EXPECT_TRUE(S_ISLNK(link_status.st_mode));
    // The temporary file is made in the target's folder and is not left
    // there: the run adds its own output and errors, nothing else.
    const std::vector<std::string> before = Listing(dir_name());
    ASSERT_EQ(RunParcel({"--svg", drawing, PARCEL_FILE}).status, 0);
    EXPECT_EQ(Added(dir_name(), before), std::vector<std::string>{});
}

TEST_F(ParcelProgram, AFullStandardOutputLeavesNoFileAndExits2)
{
    // The report cannot be written: the drawing is not put in place either.
    const std::string folder = Path("out");
    std::filesystem::create_directory(folder);
    const Outcome full = RunParcel({"--svg", folder + "/parcel.svg", PARCEL_FILE}, WithOutput("/dev/full"));
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;
    EXPECT_TRUE(Listing(folder).empty());
}

TEST_F(ParcelProgram, APipeThatNobodyReadsLeavesNoFileAndExits2)
{
    const std::string folder = Path("out");
    std::filesystem::create_directory(folder);
    Launch unread;
    unread.unread_pipe = true;
    const Outcome run = RunParcel({"--svg", folder + "/parcel.svg", PARCEL_FILE}, unread);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write standard output"), std::string::npos) << run.err;
    EXPECT_EQ(Listing(folder), std::vector<std::string>{}) << "nothing left, the temporary file neither";
}

TEST_F(ParcelProgram, AWriteThatFailsPartWayLeavesNoFileAndExits2)
{
    // A file-size limit below the drawing's size: the write fails part-way,
    // as on a full disk.
    const std::string folder = Path("out");
    std::filesystem::create_directory(folder);
    const Outcome limited = RunParcel({"--svg", folder + "/parcel.svg", PARCEL_FILE}, WithFileSize(4096));
    EXPECT_EQ(limited.status, 2);
    EXPECT_NE(limited.err.find("cannot write " + folder + "/parcel.svg: File too large"), std::string::npos)
        << limited.err;
    EXPECT_EQ(limited.out, "");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{});
}

/// Why a memory limit cannot be set on the program here, or nullptr.
const char* MemoryLimitUnusable()
{
#if defined(PARCEL_LAUNCHER)
    return "the program starts through a launcher (an emulator or the cross loader), which needs more "
           "address space than the test gives the program";
#elif defined(PARCEL_TEST_SANITIZED)
    return "a sanitizer's shadow memory takes more address space than the test gives the program";
#else
    const char* preload = std::getenv("LD_PRELOAD");  // NOLINT(concurrency-mt-unsafe): no thread changes it
    if (preload != nullptr && std::string(preload).find("vgpreload") != std::string::npos) {
        return "under valgrind, which needs more address space than the test gives the program";
    }
    return nullptr;
#endif
}

/// A parcel of `n` courses of 10 ft around a circle, in the packed form.
std::string Circle(int n)
{
    std::string courses = "# a circle of " + std::to_string(n) + " courses\n";
    for (int i = 0; i < n; ++i) {
        // The course's azimuth in seconds, clockwise from north, as a bearing.
        const long long azimuth = 360LL * 3600 * i / n;
        const long long quarter = 90LL * 3600;
        const long long from_meridian[] = {azimuth, 2 * quarter - azimuth, azimuth - 2 * quarter,
                                           4 * quarter - azimuth};
        const long long seconds = from_meridian[azimuth / quarter];
        const char* letters[] = {"ne", "se", "sw", "nw"};
        char text[64];
        static_cast<void>(std::snprintf(text, sizeof text, "%c%lld.%02lld%02lld%c 10\n", letters[azimuth / quarter][0],
                                        seconds / 3600, seconds / 60 % 60, seconds % 60,
                                        letters[azimuth / quarter][1]));
        courses += text;
    }
    return courses;
}

#if defined(PARCEL_TEST_MEMORY_LIMIT)
TEST_F(ParcelProgram, RunningOutOfMemoryWhileReadingGivesAMessageAndExits2)
{
    if (const char* why = MemoryLimitUnusable()) {
        GTEST_SKIP() << why;
    }
    // The most input that is read, 16 MiB, its courses last: the least
    // address space in which the run does all is searched for; at every
    // limit tried it does all, or nothing but say so.
    std::string text;
    const std::string courses = "n0e 10\nn90e 10\ns45w 14.14\n";
    while (text.size() + courses.size() + 4000 < 16 << 20) {
        text += "#" + std::string(3998, 'c') + "\n";
    }
    text += courses;
    const std::string file = WriteFile("big.txt", text);
    const std::string drawing = Path("big.svg");
    const Outcome whole = RunParcel({"--svg", drawing, file});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string whole_drawing = Bytes(drawing);
    std::filesystem::remove(drawing);
    constexpr long long kPrecision = 256LL << 10;
    long long enough = 4LL << 30;
    long long too_little = 0;
    while (enough - too_little > kPrecision) {
        const long long limit = too_little + (enough - too_little) / 2;
        const Outcome run = RunParcel({"--svg", drawing, file}, WithMemory(limit));
        const std::string at = std::to_string(limit) + " bytes of address space";
        if (run.status == 0) {
            enough = limit;
            EXPECT_TRUE(run.out == whole.out) << at << ": the report cut short, " << run.out.size() << " bytes";
            EXPECT_TRUE(Bytes(drawing) == whole_drawing) << at;
            std::filesystem::remove(drawing);
        } else {
            too_little = limit;
            EXPECT_EQ(run.status, 2) << at << ": " << run.err;
            EXPECT_EQ(run.err, "parcel: out of memory\n") << at;
            EXPECT_EQ(run.out, "") << at;
            EXPECT_FALSE(std::filesystem::exists(drawing)) << at;
        }
    }
}

TEST_F(ParcelProgram, RunningOutOfMemoryWhileWritingLeavesEveryTargetAsItWas)
{
    if (const char* why = MemoryLimitUnusable()) {
        GTEST_SKIP() << why;
    }
    // Large outputs of 20,000 courses, over targets that exist: the report
    // with the drawing and the courses, and the drawing with a short report.
    // The least address space in which the run does all is searched for; at
    // every limit tried it does all, or nothing but say so.
    const std::string courses = WriteFile("circle.txt", Circle(20000));
    const std::string older = "an older text";
    const struct {
        const char* name;
        std::vector<std::string> options;  ///< each an option and its file's name
        std::vector<std::string> report;
    } cases[] = {
        {"the report, drawing and courses", {"--svg", "circle.svg", "--adjusted-courses", "adjusted.txt"}, {}},
        {"the drawing", {"--svg", "circle.svg"}, {"--no-courses", "--no-adjust"}},
    };
    for (const auto& c : cases) {
        // The whole texts, made without a limit, into files of their own.
        std::vector<std::string> arguments = c.report;
        std::vector<std::string> whole_arguments = c.report;
        std::vector<std::string> targets;
        for (std::size_t i = 0; i < c.options.size(); i += 2) {
            targets.push_back(WriteFile(c.options[i + 1], older));
            arguments.insert(arguments.end(), {c.options[i], targets.back()});
            whole_arguments.insert(whole_arguments.end(), {c.options[i], Path("whole-" + c.options[i + 1])});
        }
        arguments.push_back(courses);
        whole_arguments.push_back(courses);
        const Outcome whole = RunParcel(whole_arguments);
        ASSERT_EQ(whole.status, 0) << c.name << ": " << whole.err;
        const std::vector<std::string> listing = Listing(dir_name());

        constexpr long long kPrecision = 256LL << 10;
        long long enough = 4LL << 30;
        long long too_little = 0;
        while (enough - too_little > kPrecision) {
            const long long limit = too_little + (enough - too_little) / 2;
            const Outcome run = RunParcel(arguments, WithMemory(limit));
            const std::string at = std::string(c.name) + " with " + std::to_string(limit) + " bytes of address space";
            if (run.status == 0) {
                enough = limit;
                EXPECT_TRUE(run.out == whole.out) << at << ": the report cut short, " << run.out.size() << " bytes";
            } else {
                too_little = limit;
                EXPECT_EQ(run.status, 2) << at << ": " << run.err;
                EXPECT_EQ(run.err, "parcel: out of memory\n") << at;
                EXPECT_EQ(run.out, "") << at;
            }
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const std::string expected = run.status == 0 ? Bytes(Path("whole-" + c.options[2 * i + 1])) : older;
                EXPECT_TRUE(Bytes(targets[i]) == expected)
                    << at << ": " << targets[i] << " is neither as it was nor whole, " << Bytes(targets[i]).size()
                    << " bytes";
                std::ofstream(targets[i]) << older;  // for the next run to replace
            }
            EXPECT_EQ(Added(dir_name(), listing), std::vector<std::string>{}) << at << ": no temporary file left";
        }
        // At the most that was too little the courses were read and
        // measured, so it was the outputs that ran out: a short report fits
        // in it.
        const Outcome short_report = RunParcel({"--no-courses", "--no-adjust", courses}, WithMemory(too_little));
        EXPECT_EQ(short_report.status, 0) << c.name << " with " << too_little << " bytes: " << short_report.err;
    }
}
#endif

/// Descriptors that the test closes when it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

TEST_F(ParcelProgram, ReadsStandardInputAndRefusesOneThatFails)
{
    Launch from_file;
    from_file.in = PARCEL_FILE;
    const Outcome piped = RunParcel({"-"}, from_file);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, RunParcel(PARCEL_FILE).out);

    // A folder as standard input: every read fails (EISDIR).
    const Descriptor folder(open(dir_name().c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_GE(folder.get(), 0);
    // A connection reset after 3 of 7 courses: the reads fail
    // (ECONNRESET), though 3 courses came.
    const Descriptor listener(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener.get(), 1), 0);
    ASSERT_EQ(getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    const Descriptor reader(socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_EQ(connect(reader.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
    {
        const Descriptor writer(accept(listener.get(), nullptr, nullptr));
        ASSERT_GE(writer.get(), 0);
        const std::string three = "n0e 10\nn60e 10\nn120e 10\n";
        ASSERT_EQ(write(writer.get(), three.data(), three.size()), static_cast<ssize_t>(three.size()));
        const linger reset = {1, 0};  // closed with a reset, not an end
        ASSERT_EQ(setsockopt(writer.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    }
    const struct {
        const char* name;
        int fd;
        const char* message;
    } cases[] = {
        {"a folder", folder.get(), "standard input: cannot read it: "},
        {"a connection reset", reader.get(), "standard input: cannot read it: "},
    };
    for (const auto& c : cases) {
        Launch failing;
        failing.in_fd = c.fd;
        const Outcome run = RunParcel({"--svg", Path("parcel.svg"), "-"}, failing);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0U) << c.name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("parcel.svg"))) << c.name;
    }
}

TEST_F(ParcelProgram, HelpThatCannotBeWrittenExits2)
{
    for (const char* option : {"--help", "-h"}) {
        Launch full;
        full.out = "/dev/full";
        Launch closed;
        closed.closed_out = true;
        for (const Launch& launch : {full, closed}) {
            const std::string to = launch.closed_out ? "closed standard output" : "/dev/full";
            const Outcome run = RunParcel({option}, launch);
            EXPECT_EQ(run.status, 2) << option << " to " << to;
            EXPECT_NE(run.err.find("cannot write standard output"), std::string::npos) << option << " to " << to;
        }
    }
}

TEST_F(ParcelProgram, AReplacedFileKeepsOnlyItsPermissionBits)
{
    const std::string drawing = WriteFile("shared.svg", "an older drawing");
    ASSERT_EQ(chmod(drawing.c_str(), 06777), 0);
    struct stat status {};
    ASSERT_EQ(stat(drawing.c_str(), &status), 0);
    ASSERT_NE(status.st_mode & 06000, 0U) << "the test cannot set setuid or setgid here";
    const Outcome run = RunParcel({"--svg", drawing, PARCEL_FILE});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(stat(drawing.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0777U) << "no setuid, setgid or sticky bit";
    EXPECT_TRUE(Bytes(drawing) == Bytes(PARCEL_DRAWING));
}

TEST_F(ParcelProgram, WritesANameOfTheLongestLengthAFolderTakes)
{
    const long most = pathconf(dir_name().c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 4);
    const std::string name = std::string(static_cast<std::size_t>(most) - 4, 'p') + ".svg";
    const std::string drawing = WriteFile(name, "an older drawing");
    ASSERT_TRUE(std::filesystem::exists(drawing)) << "the test cannot make a name of " << most << " bytes";
    const Outcome run = RunParcel({"--svg", drawing, PARCEL_FILE});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Bytes(drawing) == Bytes(PARCEL_DRAWING));
    const Outcome fresh =
        RunParcel({"--adjusted-courses", Path(std::string(static_cast<std::size_t>(most), 'c')), PARCEL_FILE});
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_TRUE(std::filesystem::exists(Path(std::string(static_cast<std::size_t>(most), 'c'))));
}

#if !defined(PARCEL_TEST_THREAD_SANITIZED)  // whose runtime holds the signal back while the program waits in a write
TEST_F(ParcelProgram, ASignalMidWayLeavesNoTemporaryAndNeverWritesThroughAPlantedName)
{
    // The report of a parcel of many courses fills a pipe that the test
    // does not read: the program waits there, its temporary files written,
    // until the signal comes.
    const std::string courses = WriteFile("circle.txt", Circle(5000));
    const std::string folder = Path("out");
    std::filesystem::create_directory(folder);
    const std::string drawing = folder + "/circle.svg";
    std::ofstream(drawing) << "an older drawing";
    std::string temporary;
    for (const auto& [signal, name] : EndingSignals()) {
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe(ends), 0);
        const Descriptor unread(ends[0]);
        Launch blocked;
        blocked.out_fd = ends[1];
        const std::vector<std::string> before = Listing(folder);
        const pid_t pid =
            StartParcel({"--svg", drawing, "--adjusted-courses", folder + "/adjusted.txt", courses}, blocked);
        close(ends[1]);
        ASSERT_GT(pid, 0);
        // The program makes its temporary files, then writes the report:
        // once some of it is in the pipe, both are there and it waits. The
        // ctest timeout bounds the wait, should neither come.
        int waiting = 0;
        int raw = 0;
        bool ended = false;
        while (waiting == 0 && !ended) {
            usleep(1000);
            ended = waitpid(pid, &raw, WNOHANG) == pid;
            ASSERT_EQ(ioctl(unread.get(), FIONREAD, &waiting), 0);
        }
        ASSERT_FALSE(ended) << name << ": the program ended before the signal, status " << raw;
        const std::vector<std::string> added = Added(folder, before);
        ASSERT_EQ(added.size(), 2U) << name << ": the two temporary files while the report is written";
        temporary = folder + "/" + added[0];
        ASSERT_EQ(kill(pid, signal), 0);
        const Outcome run = Finish(pid);
        EXPECT_EQ(run.signal, signal) << name << " ended it: status " << run.status << ": " << run.err;
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"circle.svg"}) << name << ": no temporary left";
        EXPECT_EQ(Bytes(drawing), "an older drawing") << name;
    }

    // The temporary file's name is made anew each time, exclusively: a link
    // planted at the last one is left alone, and what it points to too.
    const std::string victim = WriteFile("victim.txt", "not to be overwritten");
    ASSERT_EQ(symlink(victim.c_str(), temporary.c_str()), 0);
    const Outcome run = RunParcel({"--svg", drawing, "--adjusted-courses", folder + "/adjusted.txt", courses});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Bytes(victim), "not to be overwritten");
    struct stat status {};
    ASSERT_EQ(lstat(temporary.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_NE(Bytes(drawing), "an older drawing");
}
#endif

TEST_F(ParcelProgram, ATargetThatCannotBeReplacedAtTheEndIsNamedWithWhatWasWritten)
{
    // While the program waits on the report, its temporary files made, the
    // courses' target becomes a folder: the drawing takes its place, the
    // courses cannot, and the message says what was written, its names
    // shown as the input is (the drawing's would clear a terminal).
    const std::string courses = WriteFile("circle.txt", Circle(5000));
    const std::string drawing = WriteFile("circle\x1b[2J.svg", "an older drawing");
    const std::string adjusted = WriteFile("adjusted.txt", "older courses");
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    const Descriptor report(ends[0]);
    Launch blocked;
    blocked.out_fd = ends[1];
    const pid_t pid = StartParcel({"--svg", drawing, "--adjusted-courses", adjusted, courses}, blocked);
    close(ends[1]);
    ASSERT_GT(pid, 0);
    int waiting = 0;
    int raw = 0;
    while (waiting == 0) {
        usleep(1000);
        ASSERT_NE(waitpid(pid, &raw, WNOHANG), pid) << "the program ended before it wrote the report, status " << raw;
        ASSERT_EQ(ioctl(report.get(), FIONREAD, &waiting), 0);
    }
    std::filesystem::remove(adjusted);
    std::filesystem::create_directory(adjusted);
    std::string printed;
    char block[1 << 16];
    for (ssize_t got = 0; (got = read(report.get(), block, sizeof block)) > 0;) {
        printed.append(block, static_cast<std::size_t>(got));
    }
    const Outcome run = Finish(pid);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "parcel: cannot write " + adjusted + ": not a regular file (written: standard output, " +
                           Path("circle\\x1b[2J.svg") + ")\n");
    EXPECT_EQ(printed, RunParcel(courses).out);
    EXPECT_NE(Bytes(drawing), "an older drawing");
    EXPECT_TRUE(std::filesystem::is_directory(adjusted));
    EXPECT_EQ(Added(dir_name(), {"adjusted.txt", "circle\x1b[2J.svg", "circle.txt"}), std::vector<std::string>{})
        << "no temporary left";
}

/// `text`, `times` times over.
std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

#if !defined(PARCEL_TEST_THREAD_SANITIZED)  // whose runtime holds the signal back while the program waits in a write
/// Waits until the program started as `pid` has put some of its report in
/// the pipe `report`, which the test does not read: it waits there, its
/// temporary files made. False, with its status in `raw`, if it ended
/// first. The ctest timeout bounds the wait, should neither come.
bool WaitsOnTheReport(pid_t pid, int report, int& raw)
{
    int waiting = 0;
    while (waiting == 0) {
        usleep(1000);
        if (waitpid(pid, &raw, WNOHANG) == pid || ioctl(report, FIONREAD, &waiting) != 0) {
            return false;
        }
    }
    return true;
}

/// Everything left in the pipe `report`, to its end.
std::string ReadToTheEnd(int report)
{
    std::string printed;
    char block[1 << 16];
    for (ssize_t got = 0; (got = read(report, block, sizeof block)) > 0;) {
        printed.append(block, static_cast<std::size_t>(got));
    }
    return printed;
}

TEST_F(ParcelProgram, ASignalIgnoredWhenItStartsStaysIgnored)
{
    // As under nohup (SIGHUP), or as a shell's background job (SIGINT,
    // SIGQUIT): the signal comes while the program waits on its report, and
    // it goes on to write everything.
    const std::string courses = WriteFile("circle.txt", Circle(5000));
    const std::string whole = RunParcel(courses).out;
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        const std::string drawing = WriteFile("circle" + std::to_string(signal) + ".svg", "an older drawing");
        int ends[2] = {-1, -1};
        ASSERT_EQ(pipe(ends), 0);
        const Descriptor report(ends[0]);
        Launch blocked;
        blocked.out_fd = ends[1];
        blocked.ignored = {signal};
        const pid_t pid = StartParcel({"--svg", drawing, courses}, blocked);
        close(ends[1]);
        ASSERT_GT(pid, 0);
        int raw = 0;
        ASSERT_TRUE(WaitsOnTheReport(pid, report.get(), raw)) << "signal " << signal << ": ended first, " << raw;
        ASSERT_EQ(kill(pid, signal), 0);
        const std::string printed = ReadToTheEnd(report.get());
        const Outcome run = Finish(pid);
        EXPECT_EQ(run.signal, 0) << "signal " << signal << " ended it";
        EXPECT_EQ(run.status, 0) << "signal " << signal << ": " << run.err;
        EXPECT_TRUE(printed == whole) << "signal " << signal << ": the report cut short, " << printed.size();
        EXPECT_TRUE(Bytes(drawing) == RunParcel({"--svg", "-", courses}).out) << "signal " << signal;
    }
    EXPECT_EQ(Added(dir_name(), {}).size(), 5U) << "the courses and four drawings, no temporary";
}
#endif

TEST_F(ParcelProgram, EachOutputGoesToAFileOfItsOwn)
{
    const std::string older = "an older text";
    const std::string taken = WriteFile("taken.svg", older);
    const std::string fresh = Path("fresh.txt");
    std::filesystem::create_directory(Path("sub"));
    ASSERT_EQ(symlink(dir_name().c_str(), Path("sub/up").c_str()), 0);  // sub/up/X is X
    const std::string again = "also the file of another output (";
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"--svg twice", {"--svg", taken, "--svg", Path("other.svg")}, "parcel: --svg given twice"},
        {"--adjusted-courses twice",
         {"--adjusted-courses", fresh, "--adjusted-courses", Path("other.txt")},
         "parcel: --adjusted-courses given twice"},
        {"one name twice", {"--svg", taken, "--adjusted-courses", taken}, "cannot write " + taken + ": " + again},
        {"a file by two spellings",
         {"--svg", taken, "--adjusted-courses", Path("sub/../taken.svg")},
         "cannot write " + Path("sub/../taken.svg") + ": " + again + taken + ")"},
        {"a file through a folder's link",
         {"--adjusted-courses", Path("sub/up/taken.svg"), "--svg", taken},
         "cannot write " + Path("sub/up/taken.svg") + ": " + again + taken + ")"},
        {"a new file by two spellings",
         {"--svg", fresh, "--adjusted-courses", Path("sub/up/./fresh.txt")},
         "cannot write " + Path("sub/up/./fresh.txt") + ": " + again},
    };
    const std::vector<std::string> before = Listing(dir_name());
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.emplace_back(PARCEL_FILE);
        const Outcome run = RunParcel(arguments);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name << ": nothing written";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(Bytes(taken), older) << c.name;
        EXPECT_EQ(Added(dir_name(), before), std::vector<std::string>{}) << c.name << ": nothing written";
    }

    // Standard output one of the targets (--svg out.svg > out.svg): the
    // target as the shell left it, empty; neither output written into it.
    for (const char* option : {"--svg", "--adjusted-courses"}) {
        const Outcome run = RunParcel({option, taken, PARCEL_FILE}, WithOutput(taken));
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_EQ(run.err, "parcel: cannot write " + taken +
                               ": it is standard output too: each output takes a file of its own\n")
            << option;
        EXPECT_EQ(Bytes(taken), "") << option;
    }
    // A new file beside standard output's is its own.
    const Outcome beside = RunParcel({"--svg", fresh, PARCEL_FILE}, WithOutput(taken));
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_TRUE(Bytes(taken) == RunParcel(PARCEL_FILE).out);
}

TEST_F(ParcelProgram, TargetNamesAreShownNeverObeyed)
{
    // A terminal would retitle its window and clear the screen.
    const std::string title = "\x1b]0;PWNED\x07";
    const std::string clear = "\x1b[2J";
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"a folder that is not there",
         {"--svg", Path("nodir" + title + "/x.svg")},
         "parcel: cannot write " + Path("nodir\\x1b]0;PWNED\\x07/x.svg") + ": No such file or directory\n"},
        {"one file twice",
         {"--svg", Path(clear + ".svg"), "--adjusted-courses", Path(clear + ".svg")},
         "parcel: cannot write " + Path("\\x1b[2J.svg") + ": also the file of another output (" + Path("\\x1b[2J.svg") +
             "): each output takes a file of its own\n"},
        {"a folder in its place",
         {"--svg", dir_name() + "/" + clear},
         "parcel: cannot write " + Path("\\x1b[2J") + ": not a regular file\n"},
    };
    std::filesystem::create_directory(Path(clear));
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.emplace_back(PARCEL_FILE);
        const Outcome run = RunParcel(arguments);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
    }
}

TEST_F(ParcelProgram, ATargetWithOtherNamesIsLeftWhole)
{
    // Replaced, the name would get a new file and its other names keep the
    // old one: refused, both names as they were.
    const std::string target = WriteFile("linked.svg", "an older drawing");
    const std::string other = Path("other-name.svg");
    ASSERT_EQ(link(target.c_str(), other.c_str()), 0);
    const Outcome run = RunParcel({"--svg", target, PARCEL_FILE});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "parcel: cannot write " + target +
                           ": it has 2 names (hard links), which a new file would part: not "
                           "replaced\n");
    struct stat status {};
    ASSERT_EQ(stat(other.c_str(), &status), 0);
    EXPECT_EQ(status.st_nlink, 2U);
    EXPECT_EQ(Bytes(target), "an older drawing");
}

TEST_F(ParcelProgram, ReplacesOnlyWhatTheCallerCouldWriteKeepingItsOwner)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give files to user nobody and to run the program as nobody";
    }
    // A shared folder that anybody may write, without the sticky bit: only
    // the files' own permissions keep them.
    ASSERT_EQ(chmod(dir_name().c_str(), 0755), 0);
    const std::string folder = Path("shared");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    Launch nobody;
    nobody.as_nobody = true;
    const Outcome can_run = RunParcel({"--help"}, nobody);
    ASSERT_NE(can_run.status, kCannotBecomeNobody) << "root could not become user nobody";
    if (can_run.status != 0) {
        GTEST_SKIP() << "user nobody cannot run " PARCEL_PROGRAM " (a folder of the build closed to others): status "
                     << can_run.status;
    }
    constexpr uid_t kRoot = 0;
    constexpr uid_t kNobody = 65534;
    const std::string older = "an older drawing";
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool by_nobody;  ///< else by root
        bool replaced;
        uid_t owner_after;
        gid_t group_after;
        std::string message;
    } cases[] = {
        {"root's read-only file, by nobody", kRoot, kRoot, 0444, true, false, kRoot, kRoot,
         "Permission denied: not replaced"},
        {"root's 0644 file, by nobody", kRoot, kRoot, 0644, true, false, kRoot, kRoot,
         "Permission denied: not replaced"},
        {"nobody's read-only file, by root", kNobody, kNobody, 0444, false, false, kNobody, kNobody,
         "nobody may write it: not replaced"},
        {"nobody's 0640 file, by root", kNobody, kNobody, 0640, false, true, kNobody, kNobody, ""},
        {"nobody's group-writable file, by root", kNobody, kNobody, 0464, false, true, kNobody, kNobody, ""},
        // Nobody may not give a file to root: it becomes nobody's, its
        // group kept where nobody is in it.
        {"root's 0666 file, by nobody", kRoot, kRoot, 0666, true, true, kNobody, kNobody, ""},
        {"root's file of a group of nobody's", kRoot, kNobodysOtherGroup, 0664, true, true, kNobody, kNobodysOtherGroup,
         ""},
    };
    for (const auto& c : cases) {
        const std::string target = folder + "/" + std::to_string(&c - cases) + ".svg";
        std::ofstream(target) << older;
        ASSERT_EQ(chown(target.c_str(), c.owner, c.group), 0) << c.name;
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0) << c.name;
        Launch launch = c.by_nobody ? nobody : Launch{};
        launch.in = PARCEL_FILE;
        const Outcome run = RunParcel({"--svg", target, "-"}, launch);
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0) << c.name;
        EXPECT_EQ(status.st_uid, c.owner_after) << c.name;
        EXPECT_EQ(status.st_gid, c.group_after) << c.name << ": the group";
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.name;
        if (c.replaced) {
            EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
            EXPECT_TRUE(Bytes(target) == Bytes(PARCEL_DRAWING)) << c.name;
        } else {
            EXPECT_EQ(run.status, 2) << c.name;
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_EQ(run.err, "parcel: cannot write " + target + ": " + c.message + "\n") << c.name;
            EXPECT_EQ(Bytes(target), older) << c.name;
        }
    }
    EXPECT_EQ(Listing(folder).size(), std::size(cases)) << "no temporary left";

    // A drop box, which nobody may write but not read: the new file is put
    // there, though the folder cannot be opened to sync it.
    const std::string drop_box = Path("drop box");
    ASSERT_TRUE(std::filesystem::create_directory(drop_box));
    ASSERT_EQ(chmod(drop_box.c_str(), 0333), 0);
    Launch dropping = nobody;
    dropping.in = PARCEL_FILE;
    const Outcome dropped = RunParcel({"--svg", drop_box + "/parcel.svg", "-"}, dropping);
    EXPECT_EQ(dropped.status, 0) << dropped.err;
    EXPECT_TRUE(Bytes(drop_box + "/parcel.svg") == Bytes(PARCEL_DRAWING));
    EXPECT_EQ(Listing(drop_box), std::vector<std::string>{"parcel.svg"}) << "no temporary left";
}

TEST_F(ParcelProgram, AnUntitledDrawingIsTitledWithTheFilesNameAlone)
{
    const std::string folder = Path("deeds of 2026");
    std::filesystem::create_directory(folder);
    const std::string courses = folder + "/lot 4.txt";
    std::ofstream(courses) << "n0e 10\nn90e 10\ns45w 14.14\n";
    const Outcome run = RunParcel({"--svg", "-", courses});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("<title>lot 4.txt</title>"), std::string::npos) << run.out.substr(0, 400);
    EXPECT_EQ(run.out.find("deeds of 2026"), std::string::npos) << "no folder in the drawing";
    Launch from_file;
    from_file.in = courses;
    const Outcome piped = RunParcel({"--svg", "-", "-"}, from_file);
    EXPECT_NE(piped.out.find("<title>standard input</title>"), std::string::npos) << piped.out.substr(0, 400);
}

TEST_F(ParcelProgram, InputAndMessagesAreBounded)
{
    // /dev/zero is refused at its first 4 KiB, without taking memory.
    Launch zero;
    if (MemoryLimitUnusable() == nullptr) {
        zero.memory = 256LL << 20;
    }
    const Outcome endless = RunParcel({"--svg", Path("zero.svg"), "/dev/zero"}, zero);
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.err, "/dev/zero: line 1: longer than 4096 bytes: not a course\n");
    EXPECT_FALSE(std::filesystem::exists(Path("zero.svg")));

    const std::string courses = "n0e 10\nn90e 10\ns45w 14.14\n";
    // A comment line of `bytes` bytes before its line end.
    const auto comment = [](std::size_t bytes) {
        std::string line(bytes, 'c');
        line[0] = '#';
        return line + '\n';
    };
    const std::size_t most = 16 << 20;
    std::string full = courses;
    while (most - full.size() > 4097) {
        full += comment(4000);
    }
    full += comment(most - full.size() - 1);
    ASSERT_EQ(full.size(), most);
    const struct {
        const char* name;
        std::string text;
        std::string message;  ///< "" for a parcel read
    } cases[] = {
        {"a line of 4,096 bytes", courses + comment(4096), ""},
        {"a CRLF line of 4,096 bytes", courses + comment(4095).insert(4095, "\r"), ""},
        {"a line of 4,097 bytes", courses + comment(4097), "line 4: longer than 4096 bytes: not a course"},
        {"a last line of 4,097 bytes without its end", courses + comment(4097).substr(0, 4097),
         "line 4: longer than 4096 bytes: not a course"},
        {"16 MiB", full, ""},
        {"a byte more than 16 MiB", full + "\n", "larger than 16 MiB (16777216 bytes): not a parcel's courses"},
    };
    for (const auto& c : cases) {
        const std::string file = WriteFile("bounded.txt", c.text);
        const Outcome run = RunParcel({"--no-courses", "--no-adjust", file});
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        } else {
            EXPECT_EQ(run.status, 2) << c.name;
            EXPECT_EQ(run.err, file + ": " + c.message + "\n") << c.name;
        }
    }

    // A message about a long line is cut to 160 characters, after where it
    // says the line is; a title keeps a line's worth, whatever its bytes.
    const std::string ellipsis = "\xE2\x80\xA6";
    const auto message_characters = [](const std::string& err) {
        const std::size_t at = err.find(": ", err.find(": line ") + 2);
        return static_cast<std::size_t>(std::count_if(err.begin() + static_cast<std::ptrdiff_t>(at + 2), err.end(),
                                                      [](char c) { return (c & 0xC0) != 0x80 && c != '\n'; }));
    };
    const Outcome wordy = RunParcel(WriteFile("wordy.txt", std::string(4000, 'x') + " 100\n" + courses));
    EXPECT_EQ(wordy.status, 2);
    EXPECT_EQ(message_characters(wordy.err), 160U) << wordy.err;
    EXPECT_NE(wordy.err.find(std::string(20, 'x') + ellipsis + "\n"), std::string::npos) << wordy.err;
    // A warning's words hold a bearing, which may be long too.
    const Outcome spaced =
        RunParcel({"--closure", "0",
                   WriteFile("spaced.txt", "n0e 100\nN 45°75'00\"" + std::string(1000, ' ') + "E 100\ns45w 100\n")});
    EXPECT_EQ(message_characters(spaced.err), 160U) << spaced.err;
    EXPECT_NE(spaced.err.find(ellipsis + "\n"), std::string::npos) << spaced.err;
    const struct {
        const char* name;
        std::string title;
        std::string shown;  ///< of the title's first 99 characters in the adjusted courses
        std::string drawn;  ///< in the drawing
    } titles[] = {
        {"continuation bytes", std::string(4000, '\x80'), "\\x80", "\xEF\xBF\xBD"},
        {"letters", std::string(4000, 'L'), "L", "L"},
        {"two-byte letters", Repeated("\xC3\xA9", 2000), "\xC3\xA9", "\xC3\xA9"},
    };
    for (const auto& t : titles) {
        const Outcome run = RunParcel({"--svg", Path("titled.svg"), "--adjusted-courses", "-",
                                       WriteFile("titled.txt", "#" + t.title + "\n" + courses)});
        ASSERT_EQ(run.status, 0) << t.name << ": " << run.err;
        std::string shown = "# adjusted by the compass rule: ";
        shown += Repeated(t.shown, 99);
        shown += ellipsis;
        shown += '\n';
        std::string drawn = "<title>";
        drawn += Repeated(t.drawn, 99);
        drawn += ellipsis;
        drawn += "</title>";
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), shown) << t.name;
        EXPECT_NE(Bytes(Path("titled.svg")).find(drawn), std::string::npos) << t.name;
    }
}

TEST_F(ParcelProgram, DrawingIsWellFormedAndRenders)
{
    // Comments and file names with control characters, bytes that are not
    // UTF-8 and U+FFFE, as well as markup.
    const std::string hostile = "\x01\x1b[31m \xff\xfe \xc0\xaf \xef\xbf\xbe \xed\xa0\x80 \xc2\x85 <&]]>";
    const struct {
        std::string name;
        std::string courses;
        std::vector<std::string> options;
    } cases[] = {
        {"shipped", Slurp(PARCEL_FILE), {}},
        {"shipped-entered", Slurp(PARCEL_FILE), {"--no-adjust"}},
        {"small", kSmallTraverse, {}},
        {"square", "# closes exactly\nn0e 100\nn90e 100\ns0e 100\nn90w 100\n", {}},
        {"markup", "# Lots 3 & 4 <\"east\">\nn0e 10\nn90e 10\ns45w 14.14\n", {}},
        {"hostile-comment", "# " + hostile + "\nn0e 10\nn90e 10\ns45w 14.14\n", {}},
        {"hostile-name" + hostile, "n0e 10\nn90e 10\ns45w 14.14\n", {}},
        {"tiny", "n0e 0.1\nn90e 0.1\ns45w 0.14\n", {}},
        {"straight", "# a corner of 180 degrees\nn0e 50\nn0e 50\nn90e 100\ns45w 141.42\n", {}},
        {"curves",
         "# a rounded corner and a cut one\nn0e 80\ncurve right 20 delta 90.0000\nn90e 60\n"
         "curve left 20 delta 90°00'00\" S 45°00'00\" E\ns0e 80\ns90w 100\n",
         {}},
        {"curves-entered", "n0e 80\ncurve right 20 31.42\nn90e 80.01\ns0e 100\ns90w 100\n", {"--no-adjust"}},
        {"major-arc", "n90e 100\ncurve left 50 delta 270.0000\nn0e 50\ns90w 40\n", {}},
        {"bow-tie", "n45e 141.42\ns0e 100\nn45w 141.42\ns0e 100\n", {}},
        // Courses too short for their labels: numbered, with a line table
        // and a curve table beside the parcel.
        {"tables",
         "n0e 200\nn90e 240\ns21.1821e 16.51\ns21.1821w 16.51\ns21.1821e 16.51\ns21.1821w 16.51\ns0e 114.25\n"
         "curve right 60 12\ncurve left 60 12\ns89.5427w 237.61\n",
         {}},
    };
    for (const auto& c : cases) {
        const std::string drawing = Path("drawing" + std::to_string(&c - cases) + ".svg");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--closure", "0", "--svg", drawing, WriteFile(c.name + ".txt", c.courses)});
        const Outcome run = RunParcel(arguments);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string svg = Bytes(drawing);
        for (const char* bad : {"nan", "inf"}) {
            EXPECT_EQ(svg.find(bad), std::string::npos) << c.name << ": " << bad << " in the drawing";
        }

        const std::optional<Outcome> parsed = RunTool("xmllint", {"--noout", drawing});
        if (!parsed) {
            BUILDINGSHARED_TOOL_MISSING("xmllint", "libxml2-utils");
        }
        EXPECT_EQ(parsed->status, 0) << c.name << ": " << parsed->err;
        EXPECT_EQ(parsed->err, "") << c.name;

        const std::string image = drawing + ".png";
        const std::optional<Outcome> rendered = RunTool("rsvg-convert", {"-o", image, drawing});
        if (!rendered) {
            BUILDINGSHARED_TOOL_MISSING("rsvg-convert", "librsvg2-bin");
        }
        EXPECT_EQ(rendered->status, 0) << c.name << ": " << rendered->err;
        EXPECT_EQ(rendered->err, "") << c.name;
        EXPECT_EQ(Bytes(image).substr(0, 4), "\x89PNG") << c.name;
        // Each curve drawn as an arc, in the outline as entered.
        std::ptrdiff_t curves = 0;
        for (std::size_t at = c.courses.find("\ncurve "); at != std::string::npos;
             at = c.courses.find("\ncurve ", at + 1)) {
            ++curves;
        }
        const std::smatch entered = [&svg] {
            std::smatch match;
            std::regex_search(svg, match, std::regex("id=\"entered\" (d|points)=\"([^\"]*)\""));
            return match;
        }();
        ASSERT_FALSE(entered.empty()) << c.name;
        const std::string outline = entered[2].str();
        EXPECT_EQ(std::count(outline.begin(), outline.end(), 'A'), curves) << c.name << ": " << outline;
    }
}
#endif

TEST_F(ParcelProgram, HelpAndReadmeShowCurveLinesThatRead)
{
    const Outcome help = RunParcel("--help");
    std::vector<std::string> lines;
    const std::regex shown_in_help("\n  (curve [^\n]*)");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), shown_in_help); it != std::sregex_iterator();
         ++it) {
        lines.push_back((*it)[1].str());
    }
    EXPECT_EQ(lines.size(), 2U) << help.out;
    const std::string readme = Slurp(PARCEL_README);
    const std::regex shown_in_readme("`(curve [^`]*)`");
    const std::size_t from_help = lines.size();
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), shown_in_readme); it != std::sregex_iterator();
         ++it) {
        lines.push_back(std::regex_replace((*it)[1].str(), std::regex("\n"), " "));
    }
    EXPECT_EQ(lines.size() - from_help, 2U) << "the README's curve lines";
    for (const std::string& line : lines) {
        const Outcome run = RunParcel({"--closure", "0", WriteFile("curve.txt", "n0e 100\n" + line + "\ns90w 100\n")});
        EXPECT_EQ(run.status, 0) << line << ": " << run.err;
        EXPECT_NE(run.out.find("#  curve  radius ft"), std::string::npos) << line << '\n' << run.out;
    }
}

TEST_F(ParcelProgram, ReadmeShowsTheCommittedDrawing)
{
    // The report above it is held to what the program prints by the README
    // test of the Quick start.
    const std::string readme = Slurp(PARCEL_README);
    EXPECT_NE(readme.find("](tools/parcel/parcel.svg)"), std::string::npos) << "the README shows the drawing";
}

}  // namespace
