#pragma once
// The UTC offset that the newer NF-e and CT-e layouts append to their
// date-times ("2014-01-15T10:00:00-02:00"): how it is found (from the
// operating system, from the built-in table of Brazilian states, or as a fixed
// text), the process-wide setting that the XML writers read, and the offset of
// a state at a date.
#include <functional>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"

namespace framework {

enum class TTimeZoneModoDeteccao {
    tzSistema,  // the operating system's current offset
    tzZOR,      // by state, with the Brazilian daylight-saving rule
    tzManual,   // the fixed text TimeZoneStr
};

// How the UTC offset is found. TimeZoneStr is empty unless the mode is
// tzManual, and never empty in tzManual.
class TTimeZoneConf {
public:
    TTimeZoneConf() = default;

    TTimeZoneModoDeteccao ModoDeteccao() const { return modoDeteccao_; }
    // Leaving tzManual clears TimeZoneStr; entering it with no text fills it
    // with SystemUtcOffset().
    void SetModoDeteccao(TTimeZoneModoDeteccao mode);

    const std::string& TimeZoneStr() const { return timeZoneStr_; }
    // Outside tzManual the text is cleared whatever is given. In tzManual a
    // blank text stores SystemUtcOffset(); otherwise the text must look like
    // "-03:00" with hours -11..+14 and minutes 0..59, else rtl::Exception is
    // raised and nothing changes.
    void SetTimeZoneStr(const std::string& text);

    // Copies mode and text as they are, without the setters' checks.
    void Assign(const TTimeZoneConf& source);

private:
    TTimeZoneModoDeteccao modoDeteccao_ = TTimeZoneModoDeteccao::tzSistema;
    std::string timeZoneStr_;
};

// The process-wide setting read by UtcOffsetForUf; created on first use in
// tzSistema mode. Meant for the user-interface thread only.
TTimeZoneConf& SharedTimeZoneSettings();

// The offset ("-03:00") for a state abbreviation and a date-time, by the mode
// of SharedTimeZoneSettings(). Never fails: an unknown state gives "-03:00".
std::string UtcOffsetForUf(std::string_view uf, rtl::TDateTime dateTime);
// Whether the state observed daylight-saving time at the date-time. Brazil
// abolished it in 2019: no date from the 2019/2020 season on is inside.
bool IsDaylightSavingTime(std::string_view uf, rtl::TDateTime dateTime);

// The operating system's offset in force now, as "-03:00".
std::string SystemUtcOffset();
// Where SystemUtcOffset() gets the current offset, in seconds east of UTC.
// The default asks the C library (tm_gmtoff of localtime_r); tests set their
// own; an empty function restores the default.
void SetSystemUtcOffsetSource(std::function<long()> secondsEastOfUtc);

// yyyy-mm-ddThh:nn:ss, without fraction or offset.
std::string FormatXmlDateTime(rtl::TDateTime dateTime);
// The UTC offset a date-time of the XML ends with, as written ("-04:00" of
// "2018-10-01T07:28:14-04:00"); empty when it ends with none of the form
// "+hh:mm" or "-hh:mm".
std::string UtcOffsetOfXmlDateTime(std::string_view text);

// Calendar of the daylight-saving seasons.
rtl::TDateTime ThirdSundayOf(int year, int month);
rtl::TDateTime DaylightSavingStart(int year);  // third Sunday of October
// The day on which the season begun in October of year - 1 ends: the third
// Sunday of February, a week later when that is Carnival Sunday.
rtl::TDateTime DaylightSavingEnd(int year);
rtl::TDateTime CarnivalTuesday(int year);  // Easter Sunday minus 47 days
rtl::TDateTime EasterSunday(int year);     // Gauss's formula for 1900-2099

}  // namespace framework
