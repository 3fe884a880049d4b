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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Built with AddressSanitizer or ThreadSanitizer, as the program is then.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PARCEL_TEST_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARCEL_TEST_SANITIZED
#endif

namespace {

/// How a run of the program differs from a plain one.
struct Launch {
    std::string out;           ///< its standard output, if not a file of the test's
    long long file_size = -1;  ///< the most that it may write to a file, if limited (RLIMIT_FSIZE)
    long long memory = -1;     ///< the most address space that it may take, if limited (RLIMIT_AS)
    bool unread_pipe = false;  ///< standard output a pipe that nobody reads
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file's text; on Windows, read in text mode, its line ends become "\n".
std::string Slurp(const std::string& path, std::ios::openmode mode = std::ios::in)
{
    std::ifstream in(path, mode);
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
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}
#endif

using Rows = std::vector<std::vector<std::string>>;

/// The rows of the report's table whose header starts with `header`, each
/// split at white space, up to the blank line after the table.
Rows Table(const std::string& report, const std::string& header)
{
    Rows rows;
    const std::size_t at = report.find(header);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no table \"" << header << "\" in\n" << report;
        return rows;
    }
    std::istringstream lines(report.substr(report.find('\n', at) + 1));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;) {
            row.push_back(field);
        }
        rows.push_back(row);
    }
    return rows;
}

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
            if (std::filesystem::create_directory(candidate, error)) {
                dir_ = candidate + "/";
            }
        }
        ASSERT_FALSE(dir_.empty()) << "no directory of its own under " << testing::TempDir();
    }

    void TearDown() override
    {
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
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
        std::ofstream(path) << text;
        return path;
    }

    Outcome RunParcel(const std::string& argument) const
    {
        return RunParcel(std::vector<std::string>{argument});
    }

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
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out_file;
        startup.hStdError = err_file;
        std::string command = "\"" PARCEL_PROGRAM "\"";
        for (const std::string& argument : arguments) {
            command += " \"" + argument + "\"";
        }
        PROCESS_INFORMATION process{};
        // Under Wine a start can fail now and then while many programs start
        // at once; it is tried again a few times before the test fails.
        BOOL started = FALSE;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                     &process);
            if (!started) {
                Sleep(200);
            }
        }
        CloseHandle(out_file);
        CloseHandle(err_file);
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
        std::vector<std::string> words;
#if defined(PARCEL_LAUNCHER)
        std::istringstream launcher(PARCEL_LAUNCHER);
        for (std::string word; launcher >> word;) {
            words.push_back(word);
        }
#endif
        words.emplace_back(PARCEL_PROGRAM);
        words.insert(words.end(), arguments.begin(), arguments.end());
        return Spawn(words, out, err, launch);
#endif
    }

#if !defined(_WIN32)
    /// Runs the program words[0] on the rest, output and errors in files,
    /// with the limits of `limits` that are not negative. Output to a
    /// device is not read back.
    static Outcome Spawn(std::vector<std::string> words, const std::string& out, const std::string& err,
                         const Launch& limits = {})
    {
        std::vector<char*> args;
        args.reserve(words.size() + 1);
        for (std::string& word : words) {
            args.push_back(word.data());
        }
        args.push_back(nullptr);
        pid_t pid = 0;
        if (limits.file_size < 0 && limits.memory < 0 && !limits.unread_pipe) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                return {};
            }
        } else {
            // posix_spawn sets no limits: the child sets its own before exec,
            // with calls that are safe between fork and exec.
            const auto limit = [](long long most) {
                return most < 0 ? rlimit{RLIM_INFINITY, RLIM_INFINITY}
                                : rlimit{static_cast<rlim_t>(most), static_cast<rlim_t>(most)};
            };
            const rlimit file_size = limit(limits.file_size);
            const rlimit memory = limit(limits.memory);
            // A pipe whose reading end is closed before the child starts.
            int pipe_ends[2] = {-1, -1};
            if (limits.unread_pipe && (pipe(pipe_ends) != 0 || close(pipe_ends[0]) != 0)) {
                return {};
            }
            pid = fork();
            if (pid == 0) {
                const int out_fd =
                    limits.unread_pipe ? pipe_ends[1] : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (out_fd < 0 || err_fd < 0 || dup2(out_fd, STDOUT_FILENO) < 0 || dup2(err_fd, STDERR_FILENO) < 0 ||
                    setrlimit(RLIMIT_FSIZE, &file_size) != 0 || setrlimit(RLIMIT_AS, &memory) != 0) {
                    _exit(127);
                }
                execv(args[0], args.data());
                _exit(127);
            }
            if (limits.unread_pipe) {
                close(pipe_ends[1]);
            }
            if (pid < 0) {
                return {};
            }
        }
        int raw = 0;
        if (waitpid(pid, &raw, 0) != pid) {
            return {};
        }
        const bool device = out.rfind("/dev/", 0) == 0 || limits.unread_pipe;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, device ? "" : Slurp(out), Slurp(err)};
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
    mutable int runs_ = 0;  ///< programs run so far by this test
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
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
         "bidi.txt: line 2, column 7: a comma that does not separate thousands: 1,00\\u202e5"},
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
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_EQ(warned.err, blunder +
                              ": warning: closure 1:20.4 is worse than 1:5,000; the likeliest blunder is course 1 "
                              "(line 2, n54.1446e 380.06 ft), whose direction is nearest the misclosure's\n");
    EXPECT_EQ(RunParcel({"--closure", "20", blunder}).err, "");
    EXPECT_NE(RunParcel({"--closure", "20.5", blunder}).err.find("worse than 1:20.50;"), std::string::npos);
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

TEST_F(ParcelProgram, WritesToStandardOutputInPlaceOfTheReport)
{
    const Outcome drawing = RunParcel({"--svg", "-", PARCEL_FILE});
    ASSERT_EQ(drawing.status, 0) << drawing.err;
    EXPECT_TRUE(drawing.out == Slurp(PARCEL_DRAWING)) << drawing.out.substr(0, 200);
    EXPECT_FALSE(std::filesystem::exists("-")) << "no file named -";

    const Outcome description = RunParcel({"--description", WriteFile("small.txt", kSmallTraverse)});
    ASSERT_EQ(description.status, 0) << description.err;
    EXPECT_EQ(description.out,
              "Beginning at the point of beginning;\n"
              "thence N 0°03'26\" W 199.80 feet;\n"
              "thence S 89°56'34\" E 100.50 feet;\n"
              "thence S 0°03'26\" W 199.60 feet;\n"
              "thence S 89°56'34\" W 100.10 feet to the point of beginning,\n"
              "containing 20,029.82 square feet (0.46 acres).\n");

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
        const Outcome run = RunParcel({"--svg", drawing, WriteFile(c.name, c.courses)});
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
        {bad, folder + "/parcel.svg", "line 2, column 4: expected a bearing and a distance: N45X 100"},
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
    // The temporary file is made by mkstemp, with O_CREAT | O_EXCL, in the
    // target's folder: none is left, and links planted at the names that
    // a process id would give are left alone.
    for (int pid = getpid() + 1; pid < getpid() + 200; ++pid) {
        symlink(victim.c_str(), (Path("private.svg.tmp") + std::to_string(pid)).c_str());
    }
    ASSERT_EQ(RunParcel({"--svg", drawing, PARCEL_FILE}).status, 0);
    EXPECT_EQ(Slurp(victim), "not to be overwritten");
    for (const std::string& name : Listing(dir_name())) {
        EXPECT_NE(name.rfind(".private.svg.", 0), 0U) << name << " left behind";
    }
}

TEST_F(ParcelProgram, AFullStandardOutputLeavesNoFileAndExits2)
{
    // The report cannot be written: the drawing is not put in place either.
    const std::string folder = Path("out");
    std::filesystem::create_directory(folder);
    const Outcome full = RunParcel({"--svg", folder + "/parcel.svg", PARCEL_FILE}, {"/dev/full"});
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
    const Outcome limited = RunParcel({"--svg", folder + "/parcel.svg", PARCEL_FILE}, {"", 4096, -1});
    EXPECT_EQ(limited.status, 2);
    EXPECT_NE(limited.err.find("cannot write " + folder + "/parcel.svg: File too large"), std::string::npos)
        << limited.err;
    EXPECT_EQ(limited.out, "");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{});
}

TEST_F(ParcelProgram, RunningOutOfMemoryGivesAMessageAndExits2)
{
#if defined(PARCEL_LAUNCHER)
    GTEST_SKIP() << "the program starts through a launcher (an emulator or the cross loader), which needs more "
                    "address space than the test gives the program";
#elif defined(PARCEL_TEST_SANITIZED)
    GTEST_SKIP() << "a sanitizer's shadow memory takes more address space than the test gives the program";
#else
    const char* preload = std::getenv("LD_PRELOAD");  // NOLINT(concurrency-mt-unsafe): no thread changes it
    if (preload != nullptr && std::string(preload).find("vgpreload") != std::string::npos) {
        GTEST_SKIP() << "under valgrind, which needs more address space than the test gives the program";
    }
    // A line without end: /dev/zero's bytes fill memory before one ends.
    const Outcome run = RunParcel({"--svg", Path("parcel.svg"), "/dev/zero"}, {"", -1, 512LL << 20});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "parcel: out of memory\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(Path("parcel.svg")));
#endif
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
    };
    for (const auto& c : cases) {
        const std::string drawing = Path("drawing" + std::to_string(&c - cases) + ".svg");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--svg", drawing, WriteFile(c.name + ".txt", c.courses)});
        const Outcome run = RunParcel(arguments);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string svg = Bytes(drawing);
        for (const char* bad : {"nan", "inf"}) {
            EXPECT_EQ(svg.find(bad), std::string::npos) << c.name << ": " << bad << " in the drawing";
        }

        const std::optional<Outcome> parsed = RunTool("xmllint", {"--noout", drawing});
        if (!parsed) {
            BUILDINGSHARED_PREREQUISITE_MISSING("xmllint is not installed (Debian package libxml2-utils)");
        }
        EXPECT_EQ(parsed->status, 0) << c.name << ": " << parsed->err;
        EXPECT_EQ(parsed->err, "") << c.name;

        const std::string image = drawing + ".png";
        const std::optional<Outcome> rendered = RunTool("rsvg-convert", {"-o", image, drawing});
        if (!rendered) {
            BUILDINGSHARED_PREREQUISITE_MISSING("rsvg-convert is not installed (Debian package librsvg2-bin)");
        }
        EXPECT_EQ(rendered->status, 0) << c.name << ": " << rendered->err;
        EXPECT_EQ(rendered->err, "") << c.name;
        EXPECT_EQ(Bytes(image).substr(0, 4), "\x89PNG") << c.name;
    }
}
#endif

TEST_F(ParcelProgram, ReadmeShowsTheCommittedDrawing)
{
    // The report above it is held to what the program prints by the README
    // test of the Quick start.
    const std::string readme = Slurp(PARCEL_README);
    EXPECT_NE(readme.find("](tools/parcel/parcel.svg)"), std::string::npos) << "the README shows the drawing";
}

}  // namespace
