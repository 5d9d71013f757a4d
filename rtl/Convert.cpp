#include "rtl/Convert.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"

namespace rtl {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The classic whole-number syntax: leading blanks, a sign, then decimal
// digits or a "$"/"0x" hexadecimal number, and nothing after.
bool ParseInt64(std::string_view s, std::int64_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16, ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16, i += 2;
    }
    if (i >= s.size()) return false;
    unsigned long long acc = 0;
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    for (; i < s.size(); ++i) {
        const int d = base == 10 ? (IsDigit(s[i]) ? s[i] - '0' : -1) : HexValue(s[i]);
        if (d < 0) return false;
        if (acc > (limit - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) return false;
        acc = acc * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    value = negative ? static_cast<std::int64_t>(0 - acc) : static_cast<std::int64_t>(acc);
    return true;
}

[[noreturn]] void RaiseNotInteger(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' não é um valor inteiro válido");
}

}  // namespace

bool TryStrToInt64(std::string_view s, std::int64_t& value) { return ParseInt64(s, value); }

bool TryStrToInt(std::string_view s, int& value) {
    std::int64_t v;
    if (!ParseInt64(s, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v)) RaiseNotInteger(s);
    return v;
}

std::int64_t StrToInt64(std::string_view s) {
    std::int64_t v;
    if (!TryStrToInt64(s, v)) RaiseNotInteger(s);
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(std::string_view s, double& value) {
    const std::string_view t = TrimView(s);
    const char dec = FormatSettings().DecimalSeparator;
    // Check the syntax ourselves, then convert: most values (up to 15
    // digits, no exponent) exactly as below, the others by strtod in the
    // "C" locale form, whatever locale the process runs under.
    size_t i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t intStart = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    const size_t intEnd = i;
    size_t fracStart = i, fracEnd = i;
    if (i < t.size() && t[i] == dec) {
        fracStart = ++i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        fracEnd = i;
    }
    if (intEnd == intStart && fracEnd == fracStart) return false;
    size_t expStart = i;
    const bool exponent = i < t.size() && (t[i] == 'e' || t[i] == 'E');
    if (exponent) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const size_t expDigits = i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        if (i == expDigits) return false;
    }
    if (i != t.size()) return false;

    // The digits as one whole number over a power of ten: both exact in a
    // double when the number has at most 15 digits, so the one correctly
    // rounded division gives what strtod gives.
    if (!exponent) {
        constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t digits = 0;
        int significant = 0;
        for (size_t k = intStart; k < fracEnd; ++k) {
            if (k == intEnd) k = fracStart;
            if (k == fracEnd) break;
            digits = digits * 10 + static_cast<unsigned>(t[k] - '0');
            if (digits != 0) ++significant;
        }
        const size_t places = fracEnd - fracStart;
        if (significant <= 15 && places <= 15) {
            const double v = static_cast<double>(digits) / kPowersOfTen[places];
            value = negative ? -v : v;
            return true;
        }
    }

    std::string c;
    c.reserve(t.size());
    if (negative) c += '-';
    c.append(t.substr(intStart, intEnd - intStart));
    if (fracStart != intEnd) {
        c += '.';
        c.append(t.substr(fracStart, fracEnd - fracStart));
    }
    if (exponent) {
        c += 'e';
        c.append(t.substr(expStart + 1));
    }
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    errno = 0;
    const double v = strtod_l(c.c_str(), nullptr, cLocale);
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

double StrToFloat(std::string_view s) {
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + std::string(s) + "' não é um valor de ponto flutuante válido");
    return v;
}

double StrToFloatDef(std::string_view s, double def) {
    double v;
    return TryStrToFloat(s, v) ? v : def;
}

int VarToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(Trim(s), v))
        throw EVariantTypeCastError(
            "Não foi possível converter variante do tipo (String) para o tipo (Integer)");
    return v;
}

TDateTime StrToTime(std::string_view s) {
    const TFormatSettings& fs = FormatSettings();
    const std::string_view t = TrimView(s);
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    size_t i = 0;
    auto fail = [&]() -> TDateTime {
        throw EConvertError("'" + std::string(s) + "' não é uma hora válida");
    };
    // Each separator must be followed by a number ("10:30:" is no time).
    bool separatorPending = false;
    while (i < t.size() && count < 3) {
        if (!IsDigit(t[i])) break;
        int v = 0, n = 0;
        while (i < t.size() && IsDigit(t[i]) && n < 4) v = v * 10 + (t[i++] - '0'), ++n;
        parts[count++] = v;
        separatorPending = i < t.size() && t[i] == fs.TimeSeparator && count < 3;
        if (separatorPending) ++i;
        else break;
    }
    if (count == 0 || separatorPending) return fail();
    if (count == 3 && i < t.size() && t[i] == fs.DecimalSeparator) {
        ++i;
        if (i >= t.size() || !IsDigit(t[i])) return fail();
        int v = 0, n = 0;
        while (i < t.size() && IsDigit(t[i])) {
            if (n < 3) v = v * 10 + (t[i] - '0'), ++n;
            ++i;
        }
        while (n++ < 3) v *= 10;
        parts[3] = v;
    }
    const std::string rest = Trim(t.substr(i));
    int hour = parts[0];
    if (!rest.empty()) {
        const bool am = SameText(rest, fs.TimeAMString) || SameText(rest, "AM");
        const bool pm = SameText(rest, fs.TimePMString) || SameText(rest, "PM");
        if (!am && !pm) return fail();
        if (hour > 12 || hour == 0) return fail();
        if (pm && hour != 12) hour += 12;
        if (am && hour == 12) hour = 0;
    }
    if (count < 2 && rest.empty()) return fail();
    TDateTime r;
    if (!TryEncodeTime(hour, parts[1], parts[2], parts[3], r)) return fail();
    return r;
}

}  // namespace rtl
