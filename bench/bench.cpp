// Timings of BuildingShared's operations beside what a caller would write or
// use instead, all in one run. No timing is asserted anywhere: compare the
// rows of one run.
#include <BuildingShared/UnitConverter.h>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(BUILDINGSHARED_BENCH_FMT)
#include <fmt/format.h>
#endif

namespace {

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

// The arithmetic of ToFeet compiled into the benchmark itself.
inline double InlineToFeet(double value)
{
    const double scale = 20.0;
    const double v = value * 3.28084 * scale;
    double n = 0.0;
    if (v >= 0.0) {
        n = std::floor(v + 0.5);
    } else {
        n = std::ceil(v - 0.5);
        if (n == 0.0 || std::isnan(n)) {
            n = 0.0;
        }
    }
    return n / scale;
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

// 4096 values spread by magnitude over 0 to 1e9, each with two decimals.
const std::vector<double>& DisplayValues()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> exponent(-2.0, 9.0);
        std::vector<double> v;
        for (std::size_t i = 0; i < kValues; ++i) {
            v.push_back(std::round(std::pow(10.0, exponent(random)) * 100.0) / 100.0);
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

void DisplayOstream(benchmark::State& state)
{
    const std::locale grouping(kGroupingLocale);
    TimeDisplay(state, [&](double v) {
        std::ostringstream out;
        out.imbue(grouping);
        out << std::fixed << std::setprecision(2) << v;
        return out.str();
    });
}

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
