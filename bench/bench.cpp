// Timings of BuildingShared's operations beside what a caller would write or
// use instead, all in one run. No timing is asserted anywhere: compare the
// rows of one run.
#include <BuildingShared/UnitConverter.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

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

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Quantity/BuildingShared", QuantityBuildingShared);
    benchmark::RegisterBenchmark("Quantity/inline", QuantityInline);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
