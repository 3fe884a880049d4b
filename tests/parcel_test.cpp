// The example program on the shipped parcel and on bad files. The figures
// of the report are checked against a walk of the parcel worked out here,
// with the bearing's degrees, minutes and seconds taken from its digits and
// plain trigonometry in feet.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

// The number after `label` in the report, with its commas taken out.
double Figure(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    if (at == std::string::npos) {
        return NAN;
    }
    std::string digits;
    for (std::size_t i = at + label.size(); i < report.size(); ++i) {
        const char c = report[i];
        if (c == ',' || c == ' ') {
            if (!digits.empty() && c == ' ') {
                break;
            }
            continue;
        }
        if ((c < '0' || c > '9') && c != '.') {
            break;
        }
        digits += c;
    }
    return std::stod(digits);
}

struct Walk {
    double perimeter = 0;
    double area = 0;  // square feet
    double misclosure = 0;
};

// Each course "n54.1446e 308.06": quadrant letters, degrees, then two digits
// of minutes and two of seconds.
Walk WalkParcel(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::vector<double> xs = {0};
    std::vector<double> ys = {0};
    Walk walk;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string bearing;
        double feet = 0;
        if (!(fields >> bearing) || bearing[0] == '#') {
            continue;
        }
        fields >> feet;
        const std::size_t point = bearing.find('.');
        const int degrees = std::stoi(bearing.substr(1, point - 1));
        const int minutes = std::stoi(bearing.substr(point + 1, 2));
        const int seconds = std::stoi(bearing.substr(point + 3, 2));
        const double from_meridian = (degrees + minutes / 60.0 + seconds / 3600.0) * std::numbers::pi / 180;
        const double east = feet * std::sin(from_meridian) * (bearing.back() == 'e' ? 1 : -1);
        const double north = feet * std::cos(from_meridian) * (bearing.front() == 'n' ? 1 : -1);
        xs.push_back(xs.back() + east);
        ys.push_back(ys.back() + north);
        walk.perimeter += feet;
    }
    const std::size_t corners = xs.size() - 1;
    for (std::size_t i = 0; i < corners; ++i) {
        const std::size_t j = (i + 1) % corners;
        walk.area += (xs[i] * ys[j] - xs[j] * ys[i]) / 2;
    }
    walk.area = std::fabs(walk.area);
    walk.misclosure = std::hypot(xs.back(), ys.back());
    return walk;
}

// A directory of the running test's own, made under GoogleTest's temporary
// directory with the test's name and the process id in its name and removed
// with everything in it when the test ends, so that tests run in parallel,
// or from other build trees at the same time, never share a file.
class ParcelExample : public testing::Test {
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

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        std::string path = Path(name);
        std::ofstream(path) << text;
        return path;
    }

    // Runs the example on `argument` with its output and errors in files, as
    // a separate process, without a shell. A cross build's tests, which run
    // under an emulator, start the example through it (PARCEL_LAUNCHER).
    Outcome RunParcel(const std::string& argument) const
    {
        // Files of this run's own: a file that the last run's program has
        // only just let go of is never opened again (Wine may still hold it).
        const std::string run = std::to_string(++runs_);
        const std::string out = Path("parcel" + run + ".out");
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
        std::string command = "\"" PARCEL_PROGRAM "\" \"" + argument + "\"";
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
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> words;
#if defined(PARCEL_LAUNCHER)
        std::istringstream launcher(PARCEL_LAUNCHER);
        for (std::string word; launcher >> word;) {
            words.push_back(word);
        }
#endif
        words.emplace_back(PARCEL_PROGRAM);
        words.push_back(argument);
        std::vector<char*> args;
        args.reserve(words.size() + 1);
        for (std::string& word : words) {
            args.push_back(word.data());
        }
        args.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int raw = 0;
        if (spawned != 0 || waitpid(pid, &raw, 0) != pid) {
            return {};
        }
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
#endif
    }

private:
    std::string dir_;
    mutable int runs_ = 0;  ///< programs run so far by this test
};

TEST_F(ParcelExample, ReportsTheShippedParcel)
{
    const Outcome run = RunParcel(PARCEL_FILE);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Walk walk = WalkParcel(PARCEL_FILE);
    const double square_meters_per_square_foot = 0.3047999902464003 * 0.3047999902464003;

    EXPECT_NEAR(Figure(run.out, "perimeter"), walk.perimeter, 0.005);
    EXPECT_NEAR(Figure(run.out, "ft  ("), walk.perimeter * 0.3047999902464003, 0.025);  // meters, on the 0.05 grid
    EXPECT_NEAR(Figure(run.out, "area"), walk.area, 0.025 + 1e-6);                      // on the 0.05 grid
    EXPECT_NEAR(Figure(run.out, "sq ft  ("), walk.area * square_meters_per_square_foot, 0.025 + 1e-6);
    const double ratio = Figure(run.out, "closure     1:");
    EXPECT_NEAR(ratio, std::floor(walk.perimeter / walk.misclosure), walk.perimeter / walk.misclosure * 1e-6);
    EXPECT_GT(ratio, 10000);
    // The first course, as given and as written back in decimal degrees.
    EXPECT_NE(run.out.find("n54.1446e  n54.25e"), std::string::npos) << run.out;
}

TEST_F(ParcelExample, ReportsASquareAsClosedExactly)
{
    const std::string square = "# a square lot\nn0e 100\nn90e 100.00\ns0e 100\nn90w 100\n";
    const Outcome run = RunParcel(WriteFile("square.txt", square));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("closure     closed exactly"), std::string::npos) << run.out;
    EXPECT_NEAR(Figure(run.out, "area"), 10000, 0.025);
    EXPECT_NEAR(Figure(run.out, "perimeter"), 400, 0.005);
}

TEST_F(ParcelExample, RefusesBadInputWithAMessage)
{
    const std::string two_courses = "n45e 100\ns45w 100\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"upper.txt", "n10e 100\n# a comment\nN45E 100\ns10w 100\n", "line 3: not a bearing: N45E"},
        {"distance.txt", "n10e 100\ns10w abc\nn10w 5\n", "line 2: not a distance: abc"},
        {"negative.txt", "n10e 100\ns10w -5\nn10w 5\n", "line 2: not a distance: -5"},
        {"infinite.txt", "n10e 100\ns10w inf\nn10w 5\n", "line 2: not a distance: inf"},
        {"range.txt", "n10e 100\n\nn1e999e 5\ns10w 5\n", "line 3: bearing number out of range: n1e999e"},
        {"fields.txt", "n10e 100 200\ns10w 5\nn10w 5\n", "line 1: expected a bearing and a distance"},
        {"short.txt", two_courses, "a parcel needs at least 3 courses; found 2"},
        {"empty.txt", "", "a parcel needs at least 3 courses; found 0"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel(WriteFile(c.name, c.text));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name << ": no partial report";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << " said: " << run.err;
    }
    const Outcome missing = RunParcel(Path("no-such-parcel.txt"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read " + Path("no-such-parcel.txt")), std::string::npos) << missing.err;
}

}  // namespace
