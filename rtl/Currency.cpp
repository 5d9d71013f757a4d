#include "rtl/Currency.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "rtl/Exceptions.h"

namespace rtl {

namespace {

[[noreturn]] void RaiseResultOutOfRange() {
    throw EConvertError("Resultado fora do intervalo de um valor monetário");
}

std::int64_t CheckedRaw(__int128 raw) {
    if (raw > INT64_MAX || raw < INT64_MIN) RaiseResultOutOfRange();
    return static_cast<std::int64_t>(raw);
}

// n / d rounded to the nearest whole number, ties to even.
std::int64_t DivRoundEven(__int128 n, __int128 d) {
    if (d < 0) n = -n, d = -d;
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0))) q += n < 0 ? -1 : 1;
    return CheckedRaw(q);
}

// p / 2^shift rounded to nearest, ties to even; 0 < shift < 64.
std::uint64_t ShiftRoundEven(std::uint64_t p, int shift) {
    const std::uint64_t rest = p & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    std::uint64_t q = p >> shift;
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    return q;
}

[[noreturn]] void RaiseOutOfRange(double value) {
    // A value beyond the range (or not a number) has no amount: say so rather
    // than wrapping around to some other amount.
    throw EConvertError("Valor fora do intervalo de um valor monetário: " + std::to_string(value));
}

}  // namespace

// The classic run-time forms the product value * 10000 in x87 extended
// precision and rounds it to a whole number, to nearest with ties to even.
// That product is always exact: 10000 = 625 * 2^4 and a double's 53-bit
// significand times 625 stays below 2^63, within the 64-bit significand of the
// extended format. So the exact product is rounded here in integers, which
// gives the same result for every double and is far cheaper than long double
// arithmetic with its rounding-mode switches.
Currency Currency::FromDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) RaiseOutOfRange(value);  // infinities and NaN
    int exponent;  // |value| = significand * 2^exponent
    if (biased == 0) {
        if (significand == 0) return Currency();
        exponent = -1074;
    } else {
        significand |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // |value| * 10000 = product * 2^exponent, exactly.
    std::uint64_t product = significand * 625;
    exponent += 4;
    if (exponent >= 0) {
        if (exponent > 62 || product > (static_cast<std::uint64_t>(INT64_MAX) >> exponent))
            RaiseOutOfRange(value);
        product <<= exponent;
    } else {
        // A shift of 64 or more leaves less than half a unit (product < 2^63).
        product = exponent < -63 ? 0 : ShiftRoundEven(product, -exponent);
    }
    const auto magnitude = static_cast<std::int64_t>(product);
    return FromRaw(negative ? -magnitude : magnitude);
}

Currency Currency::operator+(Currency o) const {
    return FromRaw(CheckedRaw(static_cast<__int128>(raw_) + o.raw_));
}

Currency Currency::operator-(Currency o) const {
    return FromRaw(CheckedRaw(static_cast<__int128>(raw_) - o.raw_));
}

Currency Currency::operator-() const {
    return FromRaw(CheckedRaw(-static_cast<__int128>(raw_)));
}

Currency Currency::operator*(Currency o) const {
    return FromRaw(DivRoundEven(static_cast<__int128>(raw_) * o.raw_, 10000));
}

Currency Currency::operator/(Currency o) const {
    if (o.raw_ == 0) throw Exception("Divisão por zero");
    return FromRaw(DivRoundEven(static_cast<__int128>(raw_) * 10000, o.raw_));
}

}  // namespace rtl
