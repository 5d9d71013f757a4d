#pragma once
// Currency: a fixed-point amount with four decimal places, held as a signed
// 64-bit count of ten-thousandths. Conversion from double rounds to the
// nearest ten-thousandth with ties to even, as the classic run-time does.
#include <compare>
#include <cstdint>

namespace rtl {

class Currency {
public:
    constexpr Currency() = default;
    // Whole units.
    constexpr Currency(int units) : raw_(static_cast<std::int64_t>(units) * 10000) {}
    static Currency FromDouble(double value);
    static constexpr Currency FromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }

    constexpr std::int64_t Raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }
    explicit operator double() const { return ToDouble(); }

    // Sums, differences, products and quotients beyond the range raise
    // EConvertError, as FromDouble does, instead of wrapping around.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Products and quotients are rounded back to four places (ties to even).
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

}  // namespace rtl
