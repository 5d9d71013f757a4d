#include "rtl/Currency.h"

#include <cmath>
#include <string>

#include "rtl/Exceptions.h"

namespace rtl {

namespace {

// n / d rounded to the nearest whole number, ties to even.
std::int64_t DivRoundEven(__int128 n, __int128 d) {
    if (d < 0) n = -n, d = -d;
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0))) q += n < 0 ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

}  // namespace

Currency Currency::FromDouble(double value) {
    // Extended precision for the scaling, then round to nearest, ties to even.
    const long double scaled = std::nearbyintl(static_cast<long double>(value) * 10000.0L);
    // A value beyond the range (or not a number) has no amount: say so rather
    // than wrapping around to some other amount.
    if (!(scaled >= -9223372036854775807.0L && scaled <= 9223372036854775807.0L))
        throw EConvertError("Valor fora do intervalo de um valor monetário: " +
                            std::to_string(value));
    return FromRaw(static_cast<std::int64_t>(scaled));
}

Currency Currency::operator*(Currency o) const {
    return FromRaw(DivRoundEven(static_cast<__int128>(raw_) * o.raw_, 10000));
}

Currency Currency::operator/(Currency o) const {
    if (o.raw_ == 0) throw Exception("Divisão por zero");
    return FromRaw(DivRoundEven(static_cast<__int128>(raw_) * 10000, o.raw_));
}

}  // namespace rtl
