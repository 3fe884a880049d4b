// The example program on the shipped parcel and on bad files. The figures
// of the report are checked against a walk of the parcel worked out here,
// with the bearing's degrees, minutes and seconds taken from its digits and
// plain trigonometry in feet; the compass-rule adjustment and the closing
// course against traverses worked out by hand; the drawing against the
// report, against the copy in the repository, and (on Linux) against a
// real XML parser and SVG renderer.
#include <gtest/gtest.h>

#include "support.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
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

namespace {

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

struct Walk {
    double perimeter = 0;
    double area = 0;  // square feet
    double misclosure = 0;
    std::vector<double> adjusted_east;  // the compass rule's corners, ending with the point of beginning
    std::vector<double> adjusted_north;
    double adjusted_area = 0;  // square feet
};

// Each course "n54.1446e 308.06": quadrant letters, degrees, then two digits
// of minutes and two of seconds.
Walk WalkParcel(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::vector<double> xs = {0};
    std::vector<double> ys = {0};
    std::vector<double> lengths;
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
        lengths.push_back(feet);
        walk.perimeter += feet;
    }
    const std::size_t corners = xs.size() - 1;
    for (std::size_t i = 0; i < corners; ++i) {
        const std::size_t j = (i + 1) % corners;
        walk.area += (xs[i] * ys[j] - xs[j] * ys[i]) / 2;
    }
    walk.area = std::fabs(walk.area);
    walk.misclosure = std::hypot(xs.back(), ys.back());
    // The compass rule: each corner moves back by the share of the gap that
    // the courses up to it are of the perimeter.
    double walked = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        walked += lengths[i - 1];
        walk.adjusted_east.push_back(xs[i] - xs.back() * walked / walk.perimeter);
        walk.adjusted_north.push_back(ys[i] - ys.back() * walked / walk.perimeter);
    }
    for (std::size_t i = 0; i < corners; ++i) {
        const std::size_t j = (i + corners - 1) % corners;  // the corner before, the point of beginning last
        walk.adjusted_area +=
            (walk.adjusted_east[j] * walk.adjusted_north[i] - walk.adjusted_east[i] * walk.adjusted_north[j]) / 2;
    }
    walk.adjusted_area = std::fabs(walk.adjusted_area);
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

    Outcome RunParcel(const std::string& argument) const
    {
        return RunParcel(std::vector<std::string>{argument});
    }

    // Runs the example on `arguments` with its output and errors in files,
    // as a separate process, without a shell. A cross build's tests, which
    // run under an emulator, start the example through it (PARCEL_LAUNCHER).
    Outcome RunParcel(const std::vector<std::string>& arguments) const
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
        return Spawn(words, out, err);
#endif
    }

#if !defined(_WIN32)
    /// Runs the program words[0] on the rest, output and errors in files.
    static Outcome Spawn(std::vector<std::string> words, const std::string& out, const std::string& err)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

TEST_F(ParcelExample, AdjustsTheShippedParcelByTheCompassRule)
{
    const Outcome run = RunParcel(PARCEL_FILE);
    ASSERT_EQ(run.status, 0) << run.err;
    const Walk walk = WalkParcel(PARCEL_FILE);
    const std::vector<std::vector<std::string>> rows = Table(run.out, "#  direction");
    ASSERT_EQ(rows.size(), walk.adjusted_east.size()) << run.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Shown to hundredths.
        EXPECT_NEAR(std::stod(WithoutGroups(rows[i][3])), walk.adjusted_east[i], 0.005 + 1e-9) << "corner " << i + 1;
        EXPECT_NEAR(std::stod(WithoutGroups(rows[i][4])), walk.adjusted_north[i], 0.005 + 1e-9) << "corner " << i + 1;
    }
    EXPECT_NEAR(Figure(run.out, "adjusted area"), walk.adjusted_area, 0.025 + 1e-6);  // on the 0.05 grid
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
        {"zero.txt", "n10e 100\ns10w 0\nn10w 5\n", "line 2: a course of no length: 0"},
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

// A traverse of four courses due north, east, south and west, so that
// their latitudes and departures are plain numbers:
//   course     length  latitude  departure
//   1  n0e     200.0    +200.0         0
//   2  n90e    100.6         0    +100.6
//   3  s0e     199.4    -199.4         0
//   4  n90w    100.0         0    -100.0
// The perimeter is 600.0 ft; the courses end 0.6 ft north and 0.6 ft east
// of the point of beginning. The compass rule corrects each course by
// -0.6 x length / 600 = -length / 1000, in latitude and departure alike:
//   1: -0.2    2: -0.1006    3: -0.1994    4: -0.1      (sum -0.6)
// The adjusted latitude and departure, and the corner they lead to:
//   1:    199.8,     -0.2      corner (-0.2,     199.8)
//   2:   -0.1006,  100.4994    corner (100.2994, 199.6994)
//   3: -199.5994,   -0.1994    corner (100.1,      0.1)
//   4:   -0.1,    -100.1       corner (0, 0), the point of beginning
// Their lengths are 199.8001, 100.4995, 199.5995 and 100.1000; their
// bearings 0.0574 degrees west of north (atan(0.2 / 199.8)), 0.0574 north
// of east (so s89.94e), 0.0572 west of south and 0.0572 south of west
// (s89.94w). The shoelace formula over the four corners gives
//   |(-0.2)(199.6994) - (100.2994)(199.8) + (100.2994)(0.1) - (100.1)(199.6994)| / 2
//   = |-39.93988 - 20039.82012 + 10.02994 - 19989.90994| / 2 = 20029.82 sq ft,
// 20,029.80 on the 0.05 grid, or times 0.3047999902464003 squared (feet to
// meters), 1,860.831 sq m, 1,860.85 on the grid.
const char* const kSmallTraverse = "# four courses\nn0e 200\nn90e 100.6\ns0e 199.4\nn90w 100\n";

TEST_F(ParcelExample, AdjustsASmallTraverseByTheCompassRule)
{
    const Outcome run = RunParcel(WriteFile("small.txt", kSmallTraverse));
    ASSERT_EQ(run.status, 0) << run.err;
    const Rows expected = {
        {"1", "n0.06w", "199.80", "-0.20", "199.80"},
        {"2", "s89.94e", "100.50", "100.30", "199.70"},
        {"3", "s0.06w", "199.60", "100.10", "0.10"},
        {"4", "s89.94w", "100.10", "0.00", "0.00"},
    };
    const Rows adjusted = Table(run.out, "#  direction");
    ASSERT_EQ(adjusted.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(adjusted[i], expected[i]) << "course " << i + 1 << " in\n" << run.out;
    }
    EXPECT_NE(run.out.find("\nadjusted by the compass rule\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nadjusted area  20,029.80 sq ft  (1,860.85 sq m)\n"), std::string::npos) << run.out;
}

TEST_F(ParcelExample, ReportsTheClosingCourse)
{
    // The four courses n0e, n90e, s0e, n90w of the lengths given end at
    // (east, north) = (n90e - n90w, n0e - s0e); the closing course runs
    // from there back to (0, 0).
    const struct {
        const char* name;
        const char* courses;
        const char* closing;
        const char* closure;
    } cases[] = {
        // Ends at (0.6, 0.6): back 45 degrees west of south, 0.6 x sqrt 2
        // = 0.8485 ft; 600 / 0.8485 = 707.1.
        {"northeast.txt", kSmallTraverse, "closing     s45.00w  0.85 ft, from corner 4 to the point of beginning",
         "closure     1:707"},
        // Ends at (-0.3, 0.4): back atan(0.3 / 0.4) = 36.87 degrees east of
        // south, 0.5 ft; 599.9 / 0.5 = 1,199.8.
        {"northwest.txt", "n0e 200\nn90e 100\ns0e 199.6\nn90w 100.3\n",
         "closing     s36.87e  0.50 ft, from corner 4 to the point of beginning", "closure     1:1,199"},
        // Ends at (0.3, -0.4): back 36.87 degrees west of north; 600.7 / 0.5.
        {"southeast.txt", "n0e 200\nn90e 100.3\ns0e 200.4\nn90w 100\n",
         "closing     n36.87w  0.50 ft, from corner 4 to the point of beginning", "closure     1:1,201"},
        // Ends at (-0.4, -0.3): back atan(0.4 / 0.3) = 53.13 degrees east of
        // north.
        {"southwest.txt", "n0e 200\nn90e 100\ns0e 200.3\nn90w 100.4\n",
         "closing     n53.13e  0.50 ft, from corner 4 to the point of beginning", "closure     1:1,201"},
        {"square.txt", "n0e 100\nn90e 100\ns0e 100\nn90w 100\n",
         "closing     none: the last course ends on the point of beginning", "closure     closed exactly"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel(WriteFile(c.name, c.courses));
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find(std::string("\n") + c.closing + "\n"), std::string::npos) << c.name << ":\n" << run.out;
        EXPECT_NE(run.out.find(std::string("\n") + c.closure + "\n"), std::string::npos) << c.name << ":\n" << run.out;
    }
}

TEST_F(ParcelExample, OptionsLeaveOutWhatTheUserTurnsOff)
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
    for (const char* option : {"usage: parcel", "--no-courses", "--no-adjust", "--svg DRAWING", "--help"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
    }

    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } wrong[] = {
        {{"--no-such", PARCEL_FILE}, "unexpected argument --no-such"},
        {{PARCEL_FILE, PARCEL_FILE}, "unexpected argument"},
        {{PARCEL_FILE, "--svg"}, "unexpected argument --svg"},
        {{}, "usage: parcel"},
    };
    for (const auto& c : wrong) {
        const Outcome run = RunParcel(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
    }
}

TEST_F(ParcelExample, WritesTheDrawingInTheRepository)
{
    // Over a file of the same name, which the drawing replaces.
    const std::string drawing = WriteFile("parcel.svg", "an older drawing");
    const Outcome run = RunParcel({"--svg", drawing, PARCEL_FILE});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, RunParcel(PARCEL_FILE).out) << "the drawing changes nothing in the report";
    EXPECT_TRUE(Bytes(drawing) == Bytes(PARCEL_DRAWING))
        << "the program's drawing differs from " PARCEL_DRAWING
           " (made again by build/default/examples/parcel --svg examples/parcel.svg examples/parcel.txt)";
}

TEST_F(ParcelExample, DrawsTheOutlinesAtTheReportsCorners)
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
        const Rows entered = Table(run.out, "#  bearing");
        const Rows adjusted = Table(run.out, "#  direction");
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
        EXPECT_EQ(std::make_pair(adjusted.back()[3], adjusted.back()[4]), beginning) << c.name;
        for (std::size_t i = 0; i < entered.size(); ++i) {
            EXPECT_EQ(entered_points[i + 1], std::make_pair(WithoutGroups(entered[i][4]), WithoutGroups(entered[i][5])))
                << c.name << ", corner " << i + 1;
        }
        for (std::size_t i = 0; i + 1 < adjusted.size(); ++i) {
            EXPECT_EQ(adjusted_points[i + 1],
                      std::make_pair(WithoutGroups(adjusted[i][3]), WithoutGroups(adjusted[i][4])))
                << c.name << ", adjusted corner " << i + 1;
        }
    }
}

TEST_F(ParcelExample, LeavesNoDrawingBehindWhenItFails)
{
    const std::string folder = Path("drawings");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(folder + "/taken.svg");  // a folder where the drawing would go
    const std::string bad = WriteFile("bad.txt", "n10e 100\nN45E 100\ns10w 100\n");
    const std::string good = PARCEL_FILE;
    const std::string huge = WriteFile("huge.txt", "n0e 1e308\nn0e 1e308\ns0e 1e308\n");  // north of the doubles
    const struct {
        std::string input;
        std::string drawing;
        std::string message;
    } cases[] = {
        {bad, folder + "/parcel.svg", "line 2: not a bearing: N45E"},
        {Path("no-such-parcel.txt"), folder + "/parcel.svg", "cannot read"},
        {good, folder + "/no-such-folder/parcel.svg", "cannot write " + folder + "/no-such-folder/parcel.svg"},
        {good, folder + "/taken.svg", "cannot write " + folder + "/taken.svg"},
        {huge, folder + "/parcel.svg", "huge.txt: too large to draw"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunParcel({"--svg", c.drawing, c.input});
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message << ": no report";
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"taken.svg"}) << c.message << ": nothing else left in " << folder;
    }
}

#if !defined(_WIN32)
TEST_F(ParcelExample, DrawingIsWellFormedAndRenders)
{
    const struct {
        const char* name;
        std::string courses;
        std::vector<std::string> options;
    } cases[] = {
        {"shipped", Slurp(PARCEL_FILE), {}},
        {"shipped-entered", Slurp(PARCEL_FILE), {"--no-adjust"}},
        {"small", kSmallTraverse, {}},
        {"square", "# closes exactly\nn0e 100\nn90e 100\ns0e 100\nn90w 100\n", {}},
        {"markup", "# Lots 3 & 4 <\"east\">\nn0e 10\nn90e 10\ns45w 14.14\n", {}},
        {"tiny", "n0e 0.1\nn90e 0.1\ns45w 0.14\n", {}},
        {"straight", "# a corner of 180 degrees\nn0e 50\nn0e 50\nn90e 100\ns45w 141.42\n", {}},
    };
    for (const auto& c : cases) {
        const std::string drawing = Path(std::string(c.name) + ".svg");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--svg", drawing, WriteFile(std::string(c.name) + ".txt", c.courses)});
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

        const std::string image = Path(std::string(c.name) + ".png");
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

TEST_F(ParcelExample, ReadmeShowsTheCommittedDrawing)
{
    // The report above it is held to what the program prints by the README
    // test of the Quick start.
    const std::string readme = Slurp(PARCEL_README);
    EXPECT_NE(readme.find("](examples/parcel.svg)"), std::string::npos) << "the README shows the drawing";
}

}  // namespace
