/*
 * Works out the UTC offset text written after XML date-times. UtcOffsetForUf reads the mode of the
 * one shared TTimeZoneConf: tzSistema formats the seconds from a replaceable source, tzManual
 * returns the stored text, and tzZOR looks the state up in a fixed table. For states with a season
 * offset, tzZOR asks IsDaylightSavingTime, which builds each season's bounds from the
 * third-Sunday, Carnival and Easter calculations. The setters of TTimeZoneConf keep the stored
 * text tied to the mode and check manual text before storing it. The shared setting and the offset
 * source are both function-local statics created on first call.
 */
#include "framework/codes/TimeZone.h"

#include <array>
#include <cstdlib>
#include <ctime>

#include "framework/codes/AccessKey.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// Offsets of the states: the usual one and, for the states that kept
// daylight-saving time, the one in force during the season.
struct StateOffset {
    std::string_view uf;
    std::string_view offset;
    std::string_view daylightSavingOffset;  // empty: never in daylight-saving time
};

// Searched linearly by FindStateOffset; a state listed twice would only ever match its first row.
constexpr std::array<StateOffset, 27> kStateOffsets{{
    {"AM", "-04:00", ""}, {"RR", "-04:00", ""}, {"RO", "-04:00", ""},
    {"MT", "-04:00", "-03:00"}, {"MS", "-04:00", "-03:00"},
    {"AP", "-03:00", ""}, {"PA", "-03:00", ""}, {"MA", "-03:00", ""}, {"PI", "-03:00", ""},
    {"TO", "-03:00", ""}, {"CE", "-03:00", ""}, {"RN", "-03:00", ""}, {"PB", "-03:00", ""},
    {"PE", "-03:00", ""}, {"AL", "-03:00", ""}, {"SE", "-03:00", ""}, {"BA", "-03:00", ""},
    {"GO", "-03:00", "-02:00"}, {"MG", "-03:00", "-02:00"}, {"ES", "-03:00", "-02:00"},
    {"RJ", "-03:00", "-02:00"}, {"SP", "-03:00", "-02:00"}, {"PR", "-03:00", "-02:00"},
    {"SC", "-03:00", "-02:00"}, {"RS", "-03:00", "-02:00"}, {"DF", "-03:00", "-02:00"},
    {"AC", "-05:00", ""},
}};

constexpr std::string_view kDefaultOffset = "-03:00";

// The first season without daylight-saving time (decree of April 2019).
constexpr int kFirstSeasonWithoutDaylightSaving = 2019;

// The returned pointer addresses the constexpr table, so it stays valid for the whole run; nullptr
// means the abbreviation is not listed.
const StateOffset* FindStateOffset(std::string_view uf) {
    for (const auto& row : kStateOffsets)
        if (row.uf == uf) return &row;
    return nullptr;
}

long CLibraryUtcOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion yields 0 seconds, which SystemUtcOffset formats as "+00:00".
    if (localtime_r(&now, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

// A function-local static, so the default source exists on the first call whatever the order of
// static initialisation.
std::function<long()>& UtcOffsetSource() {
    static std::function<long()> source = CLibraryUtcOffsetSeconds;
    return source;
}

// A signed decimal whole number (optional sign, then digits only); `fallback`
// for anything else.
int ReadDecimal(std::string_view text, int fallback) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed only when it is the first character; a lone "+" or "-" leaves nothing
    // to read and returns the fallback. Example: "-03" gives -3, "03" gives 3, "0a" gives the
    // fallback.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size()) return fallback;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return fallback;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Raises with the message of the first rule that a manual offset breaks.
void CheckManualOffset(const std::string& text) {
    if (text.size() != 6) throw rtl::Exception("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (text[0] != '+' && text[0] != '-')
        throw rtl::Exception("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (text[3] != ':') throw rtl::Exception("Quarto caractere deve ser \":\". Ex: -03:00");
    // The hour is read with its sign: "-03:00" gives -3 and "+14:00" gives 14. A non-digit yields
    // -99, which fails the range check, so "+1a:00" gets the hour message.
    const int hour = ReadDecimal(std::string_view(text).substr(0, 3), -99);
    if (hour < -11 || hour > 14)
        throw rtl::Exception("Hora deve estar entre -11 a +14. Ex: -03:00");
    const int minute = ReadDecimal(std::string_view(text).substr(4, 2), -99);
    if (minute < 0 || minute > 59)
        throw rtl::Exception("Minuto deve estar entre 0 a 59. Ex: -03:00");
}

}  // namespace

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao mode) {
    // An unchanged mode returns early, so setting the same mode never clears a manual text or
    // refills it.
    if (mode == modoDeteccao_) return;
    modoDeteccao_ = mode;
    if (mode != TTimeZoneModoDeteccao::tzManual)
        timeZoneStr_.clear();
    else if (timeZoneStr_.empty())
        timeZoneStr_ = SystemUtcOffset();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& text) {
    if (text == timeZoneStr_) return;
    // The text is cleared even when the given text is non-empty, which keeps TimeZoneStr empty
    // outside tzManual.
    if (modoDeteccao_ != TTimeZoneModoDeteccao::tzManual) {
        timeZoneStr_.clear();
        return;
    }
    // Blank means empty after Trim, so "  " also stores the system offset. CheckManualOffset
    // raises before the assignment, so rejected text leaves the old value in place.
    if (rtl::Trim(text).empty()) {
        timeZoneStr_ = SystemUtcOffset();
        return;
    }
    CheckManualOffset(text);
    timeZoneStr_ = text;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& source) {
    modoDeteccao_ = source.modoDeteccao_;
    timeZoneStr_ = source.timeZoneStr_;
}

TTimeZoneConf& SharedTimeZoneSettings() {
    static TTimeZoneConf settings;
    return settings;
}

std::string UtcOffsetForUf(std::string_view uf, rtl::TDateTime dateTime) {
    const TTimeZoneConf& settings = SharedTimeZoneSettings();
    // Only tzZOR falls through to the state table; the other two modes ignore both the state and
    // the date.
    switch (settings.ModoDeteccao()) {
        case TTimeZoneModoDeteccao::tzSistema:
            return SystemUtcOffset();
        case TTimeZoneModoDeteccao::tzManual:
            return settings.TimeZoneStr();
        case TTimeZoneModoDeteccao::tzZOR:
            break;
    }
    // "90", "91" and an empty state are all timed as the Federal District.
    if (uf == "90" || uf == "91" || uf.empty()) uf = "DF";
    const StateOffset* row = FindStateOffset(uf);
    if (row == nullptr) return std::string(kDefaultOffset);
    // Example: "SP" on 2018-01-15 is inside the 2017 season and gives "-02:00"; "BA" has no season
    // offset and always gives "-03:00".
    if (!row->daylightSavingOffset.empty() && IsDaylightSavingTime(uf, dateTime))
        return std::string(row->daylightSavingOffset);
    return std::string(row->offset);
}

bool IsDaylightSavingTime(std::string_view uf, rtl::TDateTime dateTime) {
    const StateOffset* row = FindStateOffset(uf);
    if (row == nullptr || row->daylightSavingOffset.empty()) return false;

    int year, month, day;
    rtl::DecodeDate(dateTime, year, month, day);
    // A season is named by the year of its October start. 2018-02-10 belongs to season 2017,
    // 2018-11-01 to season 2018, and any date from October 2019 on gives season 2019 or later.
    const int season = month >= 10 ? year : year - 1;
    if (season >= kFirstSeasonWithoutDaylightSaving) return false;

    // From 00:00 of the first day to 00:00 of the last day, both included.
    return DaylightSavingStart(season) <= dateTime && dateTime <= DaylightSavingEnd(season + 1);
}

std::string SystemUtcOffset() {
    const auto& source = UtcOffsetSource();
    const long seconds = source ? source() : CLibraryUtcOffsetSeconds();
    const long magnitude = std::labs(seconds);
    // The sign comes from the seconds and the digits from their magnitude. Example: -10800 gives
    // "-03:00", and -1800 gives "-00:30" with its minus kept.
    std::string result(1, seconds < 0 ? '-' : '+');
    result += ZeroPadNumber(magnitude / 3600, 2);
    result += ':';
    result += ZeroPadNumber(magnitude % 3600 / 60, 2);
    return result;
}

// An empty function is replaced by the C-library reader, so the source called by SystemUtcOffset
// is never empty after this call.
void SetSystemUtcOffsetSource(std::function<long()> secondsEastOfUtc) {
    UtcOffsetSource() = secondsEastOfUtc ? std::move(secondsEastOfUtc)
                                         : std::function<long()>(CLibraryUtcOffsetSeconds);
}

std::string FormatXmlDateTime(rtl::TDateTime dateTime) {
    int year, month, day, hour, minute, second, millisecond;
    rtl::DecodeDateTime(dateTime, year, month, day, hour, minute, second, millisecond);
    return ZeroPadNumber(year, 4) + "-" + ZeroPadNumber(month, 2) + "-" + ZeroPadNumber(day, 2) +
           "T" + ZeroPadNumber(hour, 2) + ":" + ZeroPadNumber(minute, 2) + ":" +
           ZeroPadNumber(second, 2);
}

std::string UtcOffsetOfXmlDateTime(std::string_view text) {
    text = rtl::TrimView(text);
    // 19 characters for yyyy-mm-ddThh:nn:ss plus 6 for the offset. Only the last six characters
    // are checked; the date part is not.
    if (text.size() < 6 + 19) return {};
    const std::string_view offset = text.substr(text.size() - 6);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if ((offset[0] != '+' && offset[0] != '-') || !digit(offset[1]) || !digit(offset[2]) || offset[3] != ':' ||
        !digit(offset[4]) || !digit(offset[5]))
        return {};
    return std::string(offset);
}

// Steps forward from the 1st to the first day for which DayOfWeek gives 1, then adds two weeks to
// that day.
rtl::TDateTime ThirdSundayOf(int year, int month) {
    rtl::TDateTime first = rtl::EncodeDate(year, month, 1);
    while (rtl::DayOfWeek(first) != 1) first = rtl::IncDay(first);
    return rtl::IncDay(first, 14);
}

rtl::TDateTime DaylightSavingStart(int year) { return ThirdSundayOf(year, 10); }

rtl::TDateTime DaylightSavingEnd(int year) {
    const rtl::TDateTime thirdSunday = ThirdSundayOf(year, 2);
    const rtl::TDateTime carnivalSunday = rtl::IncDay(CarnivalTuesday(year), -2);
    // The two dates are compared for equality, so the week's delay applies only on an exact match.
    return carnivalSunday == thirdSunday ? rtl::IncDay(thirdSunday, 7) : thirdSunday;
}

rtl::TDateTime CarnivalTuesday(int year) { return rtl::IncDay(EasterSunday(year), -47); }

rtl::TDateTime EasterSunday(int year) {
    const int a = (19 * (year % 19) + 24) % 30;
    const int b = (2 * (year % 4) + 4 * (year % 7) + 6 * a + 5) % 7;
    // Example: a + b = 9 gives 31 March, and a + b = 10 gives 1 April.
    if (a + b < 10) return rtl::EncodeDate(year, 3, a + b + 22);
    return rtl::EncodeDate(year, 4, a + b - 9);
}

}  // namespace framework
