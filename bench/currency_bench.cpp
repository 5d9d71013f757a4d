// Currency::FromDouble over millions of doubles of every kind: its speed, and
// on machines whose long double is the x87 extended format, a comparison with
// the plain extended-precision conversion (product rounded in the default
// mode). A mismatch fails the run; the unit tests keep a table of the hard
// cases.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rtl/Currency.h"
#include "rtl/Exceptions.h"

namespace {

std::optional<std::int64_t> Convert(double value) {
    try {
        return rtl::Currency::FromDouble(value).Raw();
    } catch (const rtl::EConvertError&) {
        return std::nullopt;
    }
}

double FromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Edge values, exact ties, the range's ends ulp by ulp, random bit patterns,
// amounts as documents hold them, every magnitude and near-ties of large
// products.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        std::mt19937_64 random(20261212);
        const double inf = std::numeric_limits<double>::infinity();
        for (double x : {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308,
                         1.7976931348623157e308, -1.7976931348623157e308, inf, -inf,
                         std::nan(""), -std::nan(""), 0.00005, -0.00005, 0.00015, 0.00025,
                         1.23456, 922337203685477.5807, -922337203685477.5808, 922337203685477.0,
                         1e15, -1e15})
            v.push_back(x);
        for (int j = -100000; j <= 100000; ++j) {
            v.push_back(j / 32.0);
            v.push_back(j / 64.0);
            v.push_back(j / 1024.0 + 1e10);
        }
        for (double edge : {9223372036854775807.0 / 10000, -9223372036854775807.0 / 10000}) {
            double up = edge, down = edge;
            for (int i = 0; i < 20000; ++i) {
                v.push_back(up = std::nextafter(up, inf));
                v.push_back(down = std::nextafter(down, -inf));
            }
        }
        for (int i = 0; i < 1000000; ++i) v.push_back(FromBits(random()));
        std::uniform_int_distribution<std::int64_t> digits(-999999999999999, 999999999999999);
        std::uniform_int_distribution<int> places(0, 10);
        for (int i = 0; i < 1000000; ++i)
            v.push_back(static_cast<double>(digits(random)) / std::pow(10.0, places(random)));
        std::uniform_real_distribution<double> exponent(-20, 20), mantissa(-1, 1);
        for (int i = 0; i < 1000000; ++i)
            v.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
        std::uniform_int_distribution<std::int64_t> large(std::int64_t{1} << 50, INT64_MAX - 1);
        for (int i = 0; i < 500000; ++i) {
            const double near = static_cast<double>((static_cast<long double>(large(random)) + 0.5L) / 10000.0L);
            for (double x : {near, std::nextafter(near, inf), std::nextafter(near, -inf), -near})
                v.push_back(x);
        }
        return v;
    }();
    return values;
}

void BM_FromDouble(benchmark::State& state) {
    const std::vector<double>& values = Values();
    for (auto _ : state)
        for (double x : values) benchmark::DoNotOptimize(Convert(x));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FromDouble)->Unit(benchmark::kMillisecond);

#if LDBL_MANT_DIG == 64
// The product in the x87 extended format, rounded in the default mode;
// nullopt where it leaves the 64-bit range or is not a number.
std::optional<std::int64_t> ExtendedPrecisionRaw(double value) {
    const long double scaled = std::nearbyintl(static_cast<long double>(value) * 10000.0L);
    if (!(scaled >= -9223372036854775807.0L && scaled <= 9223372036854775807.0L))
        return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

void BM_CompareWithExtendedPrecision(benchmark::State& state) {
    const std::vector<double>& values = Values();
    long mismatches = 0;
    std::string first;
    for (auto _ : state) {
        mismatches = 0;
        for (double x : values) {
            if (Convert(x) == ExtendedPrecisionRaw(x)) continue;
            if (mismatches++ == 0) first = std::to_string(x);
        }
    }
    state.counters["values"] = static_cast<double>(values.size());
    state.counters["mismatches"] = static_cast<double>(mismatches);
    if (mismatches != 0)
        state.SkipWithError(("FromDouble differs from the extended-precision conversion, first at " +
                             first).c_str());
}
BENCHMARK(BM_CompareWithExtendedPrecision)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
