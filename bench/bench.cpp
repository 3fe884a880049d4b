// Timings of BuildingShared's operations beside what a caller would write or
// use instead, and beside the bare conversion that each text operation
// cannot do without, all in one run. No timing is asserted anywhere: in
// the console format the run ends with the ratios of its rows' CPU times
// (the medians where the run has repetitions).
#include <BuildingShared/UnitConverter.h>

#include "GridRounding.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <locale>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(BUILDINGSHARED_BENCH_FMT)
#include <fmt/format.h>
#endif
#if defined(BUILDINGSHARED_BENCH_PROJ)
#include <proj.h>
#endif
#if defined(BUILDINGSHARED_BENCH_GEOGRAPHICLIB)
#include <GeographicLib/DMS.hpp>
#endif

namespace {

using CorvaneM0200::DVec3d;
using CorvaneM0200::Utf8String;
using CorvaneM0200::Building::Shared::UnitConverter;

constexpr std::size_t kValues = 4096;

// 4096 lengths spread over magnitudes from 1e-3 to 1e6, half of them negative.
const std::vector<double>& QuantityValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> exponent(-3.0, 6.0);
        std::vector<double> v;
        for (std::size_t i = 0; i < kValues; ++i) {
            const double magnitude = std::pow(10.0, exponent(random));
            v.push_back((i % 2 == 0) ? magnitude : -magnitude);
        }
        return v;
    }();
    return values;
}

// The arithmetic of ToFeet compiled into the benchmark itself: the product
// with the library's factor, then the library's own rounding onto the grid.
inline double InlineToFeet(double value)
{
    return CorvaneM0200::Building::Shared::RoundOntoGrid(value * 3.28084);
}

void QuantityBuildingShared(benchmark::State& state)
{
    const std::vector<double>& values = QuantityValues();
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(UnitConverter::ToFeet(value));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void QuantityInline(benchmark::State& state)
{
    const std::vector<double>& values = QuantityValues();
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(InlineToFeet(value));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

// 4096 values spread by magnitude over 0 to 1e9, each with two decimals; a
// quarter of them negative, and one in eight from 1e12 to 1e15, whose texts
// are too long for the string's own buffer and allocate.
const std::vector<double>& DisplayValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> exponent(-2.0, 9.0);
        std::uniform_real_distribution<double> long_exponent(12.0, 15.0);
        std::vector<double> v;
        for (std::size_t i = 0; i < kValues; ++i) {
            const double magnitude = std::pow(10.0, (i % 8 == 7) ? long_exponent(random) : exponent(random));
            const double value = std::round(magnitude * 100.0) / 100.0;
            v.push_back((i % 4 == 1) ? -value : value);
        }
        return v;
    }();
    return values;
}

// Groups of three with ",", the point before the decimals.
struct CommaGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    char do_decimal_point() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

constexpr const char* kGroupingLocale = "en_US.UTF-8";  ///< printf's and iostream's grouping locale

template <typename Format>
void TimeDisplay(benchmark::State& state, Format format)
{
    const std::vector<double>& values = DisplayValues();
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(format(value));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void DisplayBuildingShared(benchmark::State& state)
{
    TimeDisplay(state, [](double v) { return UnitConverter::PrepareNumberForDisplay(v); });
}

// The bare conversion of the display value, without grouping or a string.
void DisplayToChars(benchmark::State& state)
{
    TimeDisplay(state, [](double v) {
        char text[32];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
        benchmark::DoNotOptimize(text);
        return written.ptr;
    });
}

#if defined(BUILDINGSHARED_BENCH_FMT)
void DisplayFmt(benchmark::State& state)
{
    const std::locale grouping(std::locale::classic(), new CommaGrouping);
    TimeDisplay(state, [&](double v) { return fmt::format(grouping, "{:.2Lf}", v); });
}
#endif

void DisplayPrintfGrouping(benchmark::State& state)
{
    const locale_t grouping = newlocale(LC_ALL_MASK, kGroupingLocale, nullptr);
    const locale_t previous = uselocale(grouping);
    TimeDisplay(state, [](double v) {
        char text[64];
        // The "'" (grouping) flag is POSIX, not ISO C, which -Wpedantic flags.
#pragma GCC diagnostic push
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-non-iso"
#else
#pragma GCC diagnostic ignored "-Wformat"
#endif
        const int length = std::snprintf(text, sizeof text, "%'.2f", v);
#pragma GCC diagnostic pop
        return std::string(text, static_cast<std::size_t>(length));
    });
    uselocale(previous);
    freelocale(grouping);
}

// One stream, set up once and emptied for each value, as a caller would
// keep it.
void DisplayOstream(benchmark::State& state)
{
    std::ostringstream out;
    out.imbue(std::locale(kGroupingLocale));
    out << std::fixed << std::setprecision(2);
    TimeDisplay(state, [&](double v) {
        out.str(std::string());
        out << v;
        return out.str();
    });
}

// ---- Bearings ---------------------------------------------------------------

/// One bearing of a whole number of seconds, in the forms each reader takes
/// and as the direction that each writer is given.
struct BearingCase {
    std::string packed;      ///< n45.3015e, for MeetsAndBoundsStringToDouble
    std::string number;      ///< 45.3015, for std::from_chars
    std::string proj;        ///< 45d30'15"N, for proj_dmstor
    std::string geographic;  ///< 45d30'15", for DMS::Decode
    DVec3d direction;        ///< the direction of the bearing
    double degrees;          ///< its bearing angle in decimal degrees, for std::to_chars
};

// 4096 bearings of whole seconds, degrees 0 to 89, in all four quadrants.
const std::vector<BearingCase>& BearingCases()
{
    static const std::vector<BearingCase> cases = [] {
        std::mt19937_64 random(3);
        std::vector<BearingCase> v;
        for (std::size_t i = 0; i < kValues; ++i) {
            const int degrees = static_cast<int>(random() % 90);
            const int minutes = static_cast<int>(random() % 60);
            const int seconds = static_cast<int>(random() % 60);
            const char* letters = (i % 4 == 0) ? "ne" : (i % 4 == 1) ? "nw" : (i % 4 == 2) ? "sw" : "se";
            char text[64];
            BearingCase c{};
            static_cast<void>(std::snprintf(text, sizeof text, "%d.%02d%02d", degrees, minutes, seconds));
            c.number = text;
            c.packed = letters[0] + c.number + letters[1];
            static_cast<void>(std::snprintf(text, sizeof text, "%dd%02d'%02d\"", degrees, minutes, seconds));
            c.geographic = text;
            c.proj = c.geographic + ((letters[0] == 'n') ? "N" : "S");
            double angle = 0;
            static_cast<void>(UnitConverter::MeetsAndBoundsStringToDouble(angle, c.packed.c_str()));
            c.direction = DVec3d::From(std::cos(angle), std::sin(angle), 0);
            c.degrees = degrees + minutes / 60.0 + seconds / 3600.0;
            v.push_back(c);
        }
        return v;
    }();
    return cases;
}

template <typename Operation>
void TimeBearings(benchmark::State& state, Operation operation)
{
    const std::vector<BearingCase>& cases = BearingCases();
    for (auto _ : state) {
        for (const BearingCase& c : cases) {
            operation(c);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cases.size()));
}

void ParseBuildingShared(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        double angle = 0;
        benchmark::DoNotOptimize(UnitConverter::MeetsAndBoundsStringToDouble(angle, c.packed.c_str()));
        benchmark::DoNotOptimize(angle);
    });
}

void ParseFromChars(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        double value = 0;
        benchmark::DoNotOptimize(std::from_chars(c.number.data(), c.number.data() + c.number.size(), value));
        benchmark::DoNotOptimize(value);
    });
}

void WriteBuildingShared(benchmark::State& state)
{
    Utf8String out;
    TimeBearings(state, [&](const BearingCase& c) {
        UnitConverter::DirectionToMeetsAndBoundsString(out, c.direction);
        benchmark::DoNotOptimize(out.data());
    });
}

constexpr double kDegreesPerRadian = 57.29577951308232;

// The one conversion that the writer cannot do without: the direction's
// angle, as DVec3d::AngleToXY takes it from the +X axis.
void WriteAtan2(benchmark::State& state)
{
    TimeBearings(state,
                 [](const BearingCase& c) { benchmark::DoNotOptimize(std::atan2(c.direction.y, c.direction.x)); });
}

// What the writer cannot do without: the direction's angle and its text
// with two decimals.
void WriteAtan2ToChars(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        char text[32];
        const double degrees = std::atan2(c.direction.y, c.direction.x) * kDegreesPerRadian;
        benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 2));
        benchmark::DoNotOptimize(text);
    });
}

#if defined(BUILDINGSHARED_BENCH_PROJ)
void ParseProj(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        char* stop = nullptr;
        benchmark::DoNotOptimize(proj_dmstor(c.proj.c_str(), &stop));
    });
}

void WriteProj(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        char text[64];
        benchmark::DoNotOptimize(proj_rtodms(text, std::atan2(c.direction.y, c.direction.x), 'N', 'S'));
        benchmark::DoNotOptimize(text);
    });
}
#endif

#if defined(BUILDINGSHARED_BENCH_GEOGRAPHICLIB)
void ParseGeographicLib(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        GeographicLib::DMS::flag indicator = GeographicLib::DMS::NONE;
        benchmark::DoNotOptimize(GeographicLib::DMS::Decode(c.geographic, indicator));
    });
}

void WriteGeographicLib(benchmark::State& state)
{
    TimeBearings(state, [](const BearingCase& c) {
        const double degrees = std::atan2(c.direction.y, c.direction.x) * kDegreesPerRadian;
        benchmark::DoNotOptimize(GeographicLib::DMS::Encode(degrees, GeographicLib::DMS::MINUTE, 2));
    });
}
#endif

/// The rows in the format that --benchmark_format names, as Google
/// Benchmark's own reporter writes them; after console rows (and only
/// there), the ratio of each operation to the rows it is compared with, the
/// bare conversions and the peers, from CPU time.
class WithRatios : public benchmark::BenchmarkReporter {
public:
    /// `rows` writes the rows; it stays Google Benchmark's to delete.
    explicit WithRatios(benchmark::BenchmarkReporter* rows) : rows_(rows) {}

    bool ReportContext(const Context& context) override { return rows_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        rows_->ReportRuns(runs);
        for (const Run& run : runs) {
            // The median of repetitions, or the one run without them.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((median || run.run_type == Run::RT_Iteration) && !run.error_occurred) {
                const std::string name = run.run_name.function_name;
                if (median || times_.count(name) == 0) {
                    times_[name] = run.GetAdjustedCPUTime();
                }
            }
        }
    }

    void Finalize() override
    {
        rows_->Finalize();
        if (dynamic_cast<benchmark::ConsoleReporter*>(rows_) != nullptr) {
            PrintRatios(rows_->GetOutputStream());
        }
    }

private:
    void PrintRatios(std::ostream& out) const
    {
        static const char* const kRatios[][2] = {
            {"Display/BuildingShared", "Display/to_chars"},   {"Display/BuildingShared", "Display/fmt"},
            {"Parse/BuildingShared", "Parse/from_chars"},     {"Parse/BuildingShared", "Parse/proj_dmstor"},
            {"Parse/BuildingShared", "Parse/GeographicLib"},  {"Write/BuildingShared", "Write/atan2"},
            {"Write/BuildingShared", "Write/atan2_to_chars"}, {"Write/BuildingShared", "Write/proj_rtodms"},
            {"Write/BuildingShared", "Write/GeographicLib"},
        };
        out << "\nRatios of the CPU times above (each row's median where repeated):\n";
        for (const auto& ratio : kRatios) {
            const auto mine = times_.find(ratio[0]);
            const auto other = times_.find(ratio[1]);
            if (mine != times_.end() && other != times_.end() && other->second > 0) {
                out << std::left << std::setw(24) << ratio[0] << " / " << std::setw(22) << ratio[1] << std::right
                    << std::fixed << std::setprecision(3) << mine->second / other->second << '\n';
            }
        }
    }

    benchmark::BenchmarkReporter* rows_;
    std::map<std::string, double> times_;
};

bool HaveGroupingLocale()
{
    const locale_t probe = newlocale(LC_ALL_MASK, kGroupingLocale, nullptr);
    if (probe == nullptr) {
        return false;
    }
    freelocale(probe);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Quantity/BuildingShared", QuantityBuildingShared);
    benchmark::RegisterBenchmark("Quantity/inline", QuantityInline);
    benchmark::RegisterBenchmark("Display/BuildingShared", DisplayBuildingShared);
    benchmark::RegisterBenchmark("Display/to_chars", DisplayToChars);
#if defined(BUILDINGSHARED_BENCH_FMT)
    benchmark::RegisterBenchmark("Display/fmt", DisplayFmt);
#endif
    if (HaveGroupingLocale()) {
        benchmark::RegisterBenchmark("Display/printf_grouping", DisplayPrintfGrouping);
        benchmark::RegisterBenchmark("Display/ostream", DisplayOstream);
    } else {
        static_cast<void>(
            std::fprintf(stderr,
                         "locale %s is not installed: Display/printf_grouping and Display/ostream are left out "
                         "(localedef -i en_US -f UTF-8 en_US.UTF-8)\n",
                         kGroupingLocale));
    }
    benchmark::RegisterBenchmark("Parse/BuildingShared", ParseBuildingShared);
#if defined(BUILDINGSHARED_BENCH_PROJ)
    benchmark::RegisterBenchmark("Parse/proj_dmstor", ParseProj);
#endif
#if defined(BUILDINGSHARED_BENCH_GEOGRAPHICLIB)
    benchmark::RegisterBenchmark("Parse/GeographicLib", ParseGeographicLib);
#endif
    benchmark::RegisterBenchmark("Parse/from_chars", ParseFromChars);
    benchmark::RegisterBenchmark("Write/BuildingShared", WriteBuildingShared);
#if defined(BUILDINGSHARED_BENCH_PROJ)
    benchmark::RegisterBenchmark("Write/proj_rtodms", WriteProj);
#endif
#if defined(BUILDINGSHARED_BENCH_GEOGRAPHICLIB)
    benchmark::RegisterBenchmark("Write/GeographicLib", WriteGeographicLib);
#endif
    benchmark::RegisterBenchmark("Write/atan2", WriteAtan2);
    benchmark::RegisterBenchmark("Write/atan2_to_chars", WriteAtan2ToChars);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The reporter that --benchmark_format (or BENCHMARK_FORMAT) chooses;
    // --benchmark_out gets Google Benchmark's own file reporter.
    WithRatios reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
