#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "rtl/Currency.h"
#include "rtl/Exceptions.h"

namespace {

// The conversion done the plain way: the product in long double (the x87
// extended format), rounded to a whole number in the default rounding mode;
// nullopt where it leaves the 64-bit range or is not a number.
std::optional<std::int64_t> ReferenceRaw(double value) {
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended expected");
    const long double scaled = std::nearbyintl(static_cast<long double>(value) * 10000.0L);
    if (!(scaled >= -9223372036854775807.0L && scaled <= 9223372036854775807.0L))
        return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

// Checks one value and counts the mismatches (reported with the first few).
struct Comparer {
    long checked = 0;
    long mismatches = 0;
    void operator()(double value) {
        ++checked;
        const std::optional<std::int64_t> expected = ReferenceRaw(value);
        std::optional<std::int64_t> actual;
        try {
            actual = rtl::Currency::FromDouble(value).Raw();
        } catch (const rtl::EConvertError&) {
        }
        if (actual != expected && ++mismatches <= 10)
            ADD_FAILURE() << "value " << std::hexfloat << value << std::defaultfloat << " ("
                          << value << "): expected "
                          << (expected ? std::to_string(*expected) : "an error") << ", got "
                          << (actual ? std::to_string(*actual) : "an error");
    }
};

double FromBits(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

TEST(Currency, FromDoubleMatchesTheExtendedPrecisionConversionForEveryKindOfDouble) {
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    Comparer check;
    std::mt19937_64 random(20261212);

    // Edge values: zeros, the smallest and largest doubles, non-finite ones,
    // exact ties of the product (j / 32 * 10000 = 312.5 j) and the ends of the range.
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                     -1.7976931348623157e308, inf, -inf, std::nan(""), -std::nan(""), 0.00005,
                     -0.00005, 0.00015, 0.00025, 1.23456, 922337203685477.5807,
                     -922337203685477.5808, 922337203685477.0, 1e15, -1e15})
        check(v);
    for (int j = -100000; j <= 100000; ++j) {
        check(j / 32.0);
        check(j / 64.0);
        check(j / 1024.0 + 1e10);
    }
    // Around the limits of the range, ulp by ulp.
    for (double edge : {9223372036854775807.0 / 10000, -9223372036854775807.0 / 10000}) {
        double up = edge, down = edge;
        for (int i = 0; i < 20000; ++i) {
            check(up = std::nextafter(up, inf));
            check(down = std::nextafter(down, -inf));
        }
    }
    // Any bit pattern (subnormals, huge values, NaNs included).
    for (int i = 0; i < 1000000; ++i) check(FromBits(random()));
    // Amounts as documents hold them: up to 15 digits with up to 10 decimals.
    std::uniform_int_distribution<std::int64_t> digits(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int> places(0, 10);
    for (int i = 0; i < 1000000; ++i) check(static_cast<double>(digits(random)) / std::pow(10.0, places(random)));
    // Values spread over every magnitude from 1e-20 to 1e20.
    std::uniform_real_distribution<double> exponent(-20, 20), mantissa(-1, 1);
    for (int i = 0; i < 1000000; ++i) check(mantissa(random) * std::pow(10.0, exponent(random)));
    // Near-ties of large products, where few bits lie below the units: the
    // doubles closest to (n + 0.5) / 10000 and their neighbours.
    std::uniform_int_distribution<std::int64_t> large(std::int64_t{1} << 50, INT64_MAX - 1);
    for (int i = 0; i < 500000; ++i) {
        const double near = (static_cast<long double>(large(random)) + 0.5L) / 10000.0L;
        check(near);
        check(std::nextafter(near, inf));
        check(std::nextafter(near, -inf));
        check(-near);
    }
    EXPECT_EQ(check.mismatches, 0) << "of " << check.checked << " values";
}

TEST(Currency, FromDoubleRoundsTheExactTiesToEven) {
    const struct {
        double in;
        std::int64_t raw;
    } cases[] = {{1 / 32.0, 312}, {3 / 32.0, 938}, {-1 / 32.0, -312}, {5 / 64.0, 781},
                 {0.0, 0},        {-0.0, 0},       {5e-324, 0}};
    for (const auto& c : cases) EXPECT_EQ(rtl::Currency::FromDouble(c.in).Raw(), c.raw) << c.in;
    EXPECT_THROW(rtl::Currency::FromDouble(-922337203685477.5808), rtl::EConvertError);
    EXPECT_THROW(rtl::Currency::FromDouble(std::numeric_limits<double>::infinity()),
                 rtl::EConvertError);
}

}  // namespace
