#include "rtl/Format.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "rtl/FormatSettings.h"

namespace rtl {

namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a value

constexpr int kSignificantDigits = 15;
// Above this many integer digits a picture gives up and the general text is used.
constexpr int kMaxPictureIntegerDigits = 18;

// value = 0.digits x 10^exponent; digits without leading or trailing zeros,
// empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

void DropTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d = Decimal{};
}

// The finite value to 15 significant digits (correctly rounded by the C++
// library, whatever locale the process runs under).
Decimal ToDecimal(double value) {
    Decimal d;
    if (value == 0) return d;
    d.negative = value < 0;
    char buf[48] = {};
    std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific,
                  kSignificantDigits - 1);
    // "d.dddddddddddddde+xx"
    d.digits.push_back(buf[0]);
    d.digits.append(buf + 2, kSignificantDigits - 1);
    d.exponent = std::atoi(buf + 2 + (kSignificantDigits - 1) + 1) + 1;
    DropTrailingZeros(d);
    return d;
}

// Keeps `count` significant digits, rounding half away from zero.
void RoundToDigits(Decimal& d, int count) {
    if (static_cast<int>(d.digits.size()) <= count) return;
    if (count < 0) {
        d = Decimal{};
        return;
    }
    const bool up = d.digits[static_cast<size_t>(count)] >= '5';
    d.digits.resize(static_cast<size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') --i;
        if (i < 0) {
            d.digits = "1";
            ++d.exponent;
        } else {
            d.digits.resize(static_cast<size_t>(i) + 1);
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    DropTrailingZeros(d);
}

void RoundToDecimals(Decimal& d, int decimals) { RoundToDigits(d, d.exponent + decimals); }

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value > 0 ? "INF" : "-INF";
}

// ---------------------------------------------------------------------------
// Number pictures

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The sections of a picture, split at the ";" outside quotes.
std::vector<std::string_view> SplitSections(std::string_view picture) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (IsQuote(c)) {
            const size_t close = picture.find(c, i + 1);
            i = close == std::string_view::npos ? picture.size() - 1 : close;
        } else if (c == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(picture.substr(start));
    return sections;
}

// What a section asks for.
struct NumberPicture {
    int digitCount = 0;       // "0" and "#" placeholders of the mantissa
    int decimalIndex = -1;    // placeholders before the decimal point
    int firstZero = INT_MAX;  // placeholder index of the first "0"
    int lastZero = 0;         // placeholder index just after the last "0"
    bool thousands = false;
    bool scientific = false;

    int Decimals() const { return digitCount - decimalIndex; }
    // Integer digits written even when they are leading zeros.
    int MinIntegerDigits() const { return firstZero < decimalIndex ? decimalIndex - firstZero : 0; }
    // Decimals written even when they are trailing zeros.
    int MinDecimals() const { return lastZero > decimalIndex ? lastZero - decimalIndex : 0; }
};

// Whether an exponent starts at `i` ("E+" or "E-", any case).
bool IsExponentAt(std::string_view s, size_t i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

NumberPicture ScanSection(std::string_view section) {
    NumberPicture p;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (IsQuote(c)) {
            const size_t close = section.find(c, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
        } else if (c == '0') {
            p.firstZero = std::min(p.firstZero, p.digitCount);
            p.lastZero = ++p.digitCount;
        } else if (c == '#') {
            ++p.digitCount;
        } else if (c == '.') {
            if (p.decimalIndex < 0) p.decimalIndex = p.digitCount;
        } else if (c == ',') {
            if (p.decimalIndex < 0) p.thousands = true;
        } else if (IsExponentAt(section, i)) {
            p.scientific = true;
            i += 1;
            while (i + 1 < section.size() && section[i + 1] == '0') ++i;
        }
    }
    if (p.decimalIndex < 0) p.decimalIndex = p.digitCount;
    return p;
}

// The digits to place: the integer digits and the decimals, plus the exponent
// for the exponent form.
struct Placed {
    std::string integer;
    std::string fraction;
    int exponent = 0;
};

std::string PadLeft(std::string s, int width) {
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

std::string PadRight(std::string s, int width) {
    if (static_cast<int>(s.size()) < width) s.append(static_cast<size_t>(width) - s.size(), '0');
    return s;
}

Placed PlaceFixed(const Decimal& d, const NumberPicture& p) {
    Placed r;
    if (d.exponent > 0) {
        r.integer = d.digits.substr(0, static_cast<size_t>(d.exponent));
        r.integer = PadRight(r.integer, d.exponent);
        if (static_cast<int>(d.digits.size()) > d.exponent)
            r.fraction = d.digits.substr(static_cast<size_t>(d.exponent));
    } else if (!d.digits.empty()) {
        r.fraction = std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
    }
    r.integer = PadLeft(r.integer, p.MinIntegerDigits());
    r.fraction = PadRight(r.fraction, p.MinDecimals());
    return r;
}

Placed PlaceScientific(const Decimal& d, const NumberPicture& p) {
    Placed r;
    const auto split = std::min(d.digits.size(), static_cast<size_t>(p.decimalIndex));
    r.integer = d.digits.substr(0, split);
    if (!d.digits.empty()) r.integer = PadRight(r.integer, p.decimalIndex);
    r.fraction = d.digits.substr(split);
    r.integer = PadLeft(r.integer, p.MinIntegerDigits());
    r.fraction = PadRight(r.fraction, p.MinDecimals());
    r.exponent = d.digits.empty() ? 0 : d.exponent - p.decimalIndex;
    return r;
}

// Walks the section, writing literals where they stand and the digits at the
// placeholders. Integer digits beyond the placeholders go at the first one.
std::string ApplySection(std::string_view section, const NumberPicture& p, const Placed& v,
                         bool minus) {
    const TFormatSettings& fs = FormatSettings();
    const bool group = p.thousands && !p.scientific;
    const int intCount = static_cast<int>(v.integer.size());
    std::string out;
    if (minus) out += '-';

    // The integer digit whose place value is `place` (1 = units).
    auto putInteger = [&](int place) {
        out += v.integer[static_cast<size_t>(intCount - place)];
        if (group && place > 1 && (place - 1) % 3 == 0) out += fs.ThousandSeparator;
    };

    int placeholder = 0;
    bool excessDone = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (IsQuote(c)) {
            const size_t close = section.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? section.size() : close;
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            if (!excessDone) {
                for (int place = intCount; place > p.decimalIndex; --place) putInteger(place);
                excessDone = true;
            }
            if (placeholder < p.decimalIndex) {
                const int place = p.decimalIndex - placeholder;
                if (place <= intCount) putInteger(place);
            } else {
                const auto f = static_cast<size_t>(placeholder - p.decimalIndex);
                if (f < v.fraction.size()) {
                    if (f == 0) out += fs.DecimalSeparator;
                    out += v.fraction[f];
                }
            }
            ++placeholder;
        } else if (c == '.' || c == ',') {
            // Placed by the digits.
        } else if (p.scientific && IsExponentAt(section, i)) {
            out += c;
            const char sign = section[++i];
            if (v.exponent < 0)
                out += '-';
            else if (sign == '+')
                out += '+';
            int width = 0;
            while (i + 1 < section.size() && section[i + 1] == '0') ++i, ++width;
            out += PadLeft(std::to_string(std::abs(v.exponent)), std::min(width, 4));
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Date-time pictures

struct DateTimeParts {
    int year, month, day, hour, minute, second, millisecond, dayOfWeek;
};

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (UpperAscii(s[at + k]) != UpperAscii(prefix[k])) return false;
    return true;
}

bool IsHalfDayAt(std::string_view s, size_t at) {
    return StartsWithNoCase(s, at, "AM/PM") || StartsWithNoCase(s, at, "A/P") ||
           StartsWithNoCase(s, at, "AMPM");
}

void AppendNumber(std::string& out, int value, int digits) {
    out += PadLeft(std::to_string(value), digits);
}

// Nested layouts (short date inside "c", and so on) go two levels deep at most.
constexpr int kMaxNesting = 2;

void AppendDateTime(std::string& out, std::string_view fmt, const DateTimeParts& v,
                    const TFormatSettings& fs, int level) {
    char lastToken = ' ';
    bool twelveHour = false;
    size_t i = 0;
    auto countRun = [&](char starter) {
        int count = 1;
        while (i < fmt.size() && fmt[i] == starter) ++i, ++count;
        return count;
    };
    auto nested = [&](const std::string& layout) {
        if (level < kMaxNesting) AppendDateTime(out, layout, v, fs, level + 1);
    };
    while (i < fmt.size()) {
        const char starter = fmt[i++];
        char token = UpperAscii(starter);
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        switch (token) {
            case 'Y': {
                const int count = countRun(starter);
                if (count <= 2)
                    AppendNumber(out, v.year % 100, 2);
                else
                    AppendNumber(out, v.year, 4);
                break;
            }
            case 'M': {
                const int count = countRun(starter);
                if (count <= 2)
                    AppendNumber(out, v.month, count);
                else if (count == 3)
                    out += fs.ShortMonthNames[static_cast<size_t>(v.month - 1)];
                else
                    out += fs.LongMonthNames[static_cast<size_t>(v.month - 1)];
                break;
            }
            case 'D': {
                const int count = countRun(starter);
                if (count <= 2)
                    AppendNumber(out, v.day, count);
                else if (count == 3)
                    out += fs.ShortDayNames[static_cast<size_t>(v.dayOfWeek - 1)];
                else if (count == 4)
                    out += fs.LongDayNames[static_cast<size_t>(v.dayOfWeek - 1)];
                else if (count == 5)
                    nested(fs.ShortDateFormat);
                else
                    nested(fs.LongDateFormat);
                break;
            }
            case 'H': {
                const int count = countRun(starter);
                // A 12-hour clock when the next "a" (outside quotes, before
                // any other hour) starts an am/pm.
                char quote = 0;
                for (size_t k = i; k < fmt.size(); ++k) {
                    const char c = fmt[k];
                    if (quote) {
                        if (c == quote) quote = 0;
                    } else if (IsQuote(c)) {
                        quote = c;
                    } else if (c == 'a' || c == 'A') {
                        if (IsHalfDayAt(fmt, k)) twelveHour = true;
                        break;
                    } else if (c == 'h' || c == 'H') {
                        break;
                    }
                }
                int h = v.hour;
                if (twelveHour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
                AppendNumber(out, h, std::min(count, 2));
                break;
            }
            case 'N':
                AppendNumber(out, v.minute, std::min(countRun(starter), 2));
                break;
            case 'S':
                AppendNumber(out, v.second, std::min(countRun(starter), 2));
                break;
            case 'Z':
                AppendNumber(out, v.millisecond, std::min(countRun(starter), 3));
                break;
            case 'T':
                nested(countRun(starter) == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat);
                break;
            case 'C':
                countRun(starter);
                nested(fs.ShortDateFormat);
                if (v.hour || v.minute || v.second || v.millisecond) {
                    out += ' ';
                    nested(fs.LongTimeFormat);
                }
                break;
            case 'A': {
                const size_t at = i - 1;
                const bool pm = v.hour >= 12;
                if (StartsWithNoCase(fmt, at, "AM/PM")) {
                    out.append(fmt.substr(at + (pm ? 3 : 0), 2));
                    i = at + 5;
                    twelveHour = true;
                } else if (StartsWithNoCase(fmt, at, "A/P")) {
                    out += fmt[at + (pm ? 2 : 0)];
                    i = at + 3;
                    twelveHour = true;
                } else if (StartsWithNoCase(fmt, at, "AMPM")) {
                    out += pm ? fs.TimePMString : fs.TimeAMString;
                    i = at + 4;
                    twelveHour = true;
                } else {
                    out += starter;
                }
                break;
            }
            case '/':
                if (fs.DateSeparator) out += fs.DateSeparator;
                break;
            case ':':
                if (fs.TimeSeparator) out += fs.TimeSeparator;
                break;
            case '"':
            case '\'': {
                const size_t close = fmt.find(starter, i);
                const size_t end = close == std::string_view::npos ? fmt.size() : close;
                out.append(fmt.substr(i, end - i));
                i = end == fmt.size() ? end : end + 1;
                break;
            }
            default:
                out += starter;
                break;
        }
    }
}

}  // namespace

std::string FloatToStr(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const Decimal d = ToDecimal(value);
    if (d.digits.empty()) return "0";
    const char dec = FormatSettings().DecimalSeparator;
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent > kSignificantDigits || d.exponent < -3) {
        out += d.digits[0];
        if (n > 1) out += dec + d.digits.substr(1);
        const int e = d.exponent - 1;
        out += 'E';
        if (e < 0) out += '-';
        out += std::to_string(std::abs(e));
    } else if (d.exponent <= 0) {
        out += '0';
        out += dec;
        out.append(static_cast<size_t>(-d.exponent), '0');
        out += d.digits;
    } else {
        out += PadRight(d.digits.substr(0, static_cast<size_t>(std::min(n, d.exponent))),
                        d.exponent);
        if (n > d.exponent) out += dec + d.digits.substr(static_cast<size_t>(d.exponent));
    }
    return out;
}

std::string FormatFloat(std::string_view picture, double value) {
    if (picture.empty() || !std::isfinite(value)) return FloatToStr(value);
    const std::vector<std::string_view> sections = SplitSections(picture);
    auto sectionFor = [&](size_t index) {
        return index < sections.size() && !sections[index].empty() ? sections[index] : sections[0];
    };

    size_t chosen = value > 0 ? 0 : (value < 0 ? 1 : 2);
    std::string_view section = sectionFor(chosen);
    if (section.empty()) return FloatToStr(value);
    NumberPicture p = ScanSection(section);

    Decimal d = ToDecimal(value);
    if (p.scientific)
        RoundToDigits(d, std::clamp(p.digitCount, 1, kSignificantDigits));
    else
        RoundToDecimals(d, p.Decimals());
    if (!p.scientific && d.exponent > kMaxPictureIntegerDigits) return FloatToStr(value);

    if (d.digits.empty() && chosen != 2) {
        // Rounded to zero: written as zero, without a sign.
        chosen = 2;
        section = sectionFor(chosen);
        if (section.empty()) return FloatToStr(0);
        p = ScanSection(section);
    }
    const bool minus = d.negative && section.data() == sections[0].data();
    const Placed placed = p.scientific ? PlaceScientific(d, p) : PlaceFixed(d, p);
    return ApplySection(section, p, placed, minus);
}

std::string FormatDateTime(std::string_view picture, TDateTime value) {
    DateTimeParts v{};
    DecodeDateTime(value, v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond);
    v.dayOfWeek = DayOfWeek(value);
    std::string out;
    AppendDateTime(out, picture.empty() ? std::string_view("c") : picture, v, FormatSettings(), 0);
    return out;
}

}  // namespace rtl
