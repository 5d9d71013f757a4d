#include "rtl/DateTime.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

#include "rtl/Exceptions.h"

namespace rtl {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// Days from 1970-01-01 to 1899-12-30 is -25569.
constexpr std::int64_t kUnixEpochDelta = 25569;
TDateTime g_fixedClock = 0;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// The day numbers of 0001-01-01 and 9999-12-31, the dates a TDateTime holds.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kLastDay = 2958465;

// The value as whole days and milliseconds of the day, rounded to the
// millisecond over the whole value, ties to even (so 23:59:59.9999 rolls to
// the next day). Before 1899-12-30 the day counts towards zero and the time
// is the magnitude of the fraction (-1.25 is 1899-12-29 06:00). A value that
// is not a date of the years 1 to 9999 (NaN and infinities included) raises
// EConvertError instead of giving some arbitrary date.
void Split(TDateTime value, std::int64_t& days, std::int64_t& ms) {
    if (!(std::fabs(value) <= static_cast<double>(kLastDay + 1)))
        throw EConvertError("Argumento de data inválido");
    const auto total = static_cast<std::int64_t>(std::rint(value * kMsPerDay));
    days = total / kMsPerDay;
    ms = std::llabs(total) % kMsPerDay;
    if (days < kFirstDay || days > kLastDay) throw EConvertError("Argumento de data inválido");
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    result = static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month),
                                                  static_cast<unsigned>(day)) +
                                    kUnixEpochDelta);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    result = static_cast<TDateTime>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) /
             kMsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Argumento de data inválido");
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, millisecond, r))
        throw EConvertError("Argumento de hora inválido");
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    const TDateTime date = EncodeDate(year, month, day);
    return DateWithTime(date, EncodeTime(hour, minute, second, millisecond));
}

TDateTime DateWithTime(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    std::int64_t days, ms;
    Split(value, days, ms);
    CivilFromDays(days - kUnixEpochDelta, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    std::int64_t days, ms;
    Split(value, days, ms);
    millisecond = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& millisecond) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
}

int DayOfWeek(TDateTime value) {
    std::int64_t days, ms;
    Split(value, days, ms);
    // 1899-12-30 was a Saturday.
    return static_cast<int>(((days - 1) % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime value) {
    std::int64_t days, ms;
    Split(value, days, ms);
    return static_cast<TDateTime>(days);
}

TDateTime TimeOf(TDateTime value) {
    std::int64_t days, ms;
    Split(value, days, ms);
    return static_cast<TDateTime>(ms) / kMsPerDay;
}

TDateTime IncDay(TDateTime value, int days) { return value + days; }

TDateTime IncHour(TDateTime value, std::int64_t hours) {
    return (value * 24.0 + static_cast<double>(hours)) / 24.0;
}

TDateTime Now() {
    if (g_fixedClock != 0) return g_fixedClock;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    const std::time_t t = tv.tv_sec;
    localtime_r(&t, &tm);
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(tv.tv_usec / 1000));
}

TDateTime Today() { return DateOf(Now()); }

void SetClockForTests(TDateTime fixed) { g_fixedClock = fixed; }

}  // namespace rtl
