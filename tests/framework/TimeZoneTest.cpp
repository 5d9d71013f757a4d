/*
 * Tests for the time-zone setting and the offsets it gives. The shared TTimeZoneConf has a
 * detection mode that picks one of three sources: the system offset, a manual "+HH:MM" text, or a
 * per-state table with daylight-saving seasons. The file also tests the calendar helpers that
 * bound those seasons, and the formatting and parsing of XML date-times. The fixture puts in a
 * fixed system offset and resets the shared setting around each test, because tests change both
 * process-wide values.
 */
#include <gtest/gtest.h>

#include "framework/codes/TimeZone.h"
#include "rtl/Exceptions.h"

namespace framework {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

// Every test starts from the shared setting in system mode and a system
// offset of its own choosing, so nothing depends on the machine's zone.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed source makes every system-mode answer "-03:00" unless a test installs another
        // source.
        SetSystemUtcOffsetSource([] { return -3L * 3600; });
        SharedTimeZoneSettings().Assign(TTimeZoneConf());
    }
    // Resets the setting first, then passes an empty source. As the real-offset test shows, an
    // empty source brings back the machine's own offset, so no fixed value leaks into later
    // suites.
    void TearDown() override {
        SharedTimeZoneSettings().Assign(TTimeZoneConf());
        SetSystemUtcOffsetSource({});
    }
    // In tzZOR mode UtcOffsetForUf uses the state table by date instead of the system offset.
    static void UseStateTable() {
        SharedTimeZoneSettings().SetModoDeteccao(TTimeZoneModoDeteccao::tzZOR);
    }
};

// Seconds become sign, two-digit hours and minutes. For example, 19800 = 5*3600 + 30*60 gives
// "+05:30", and -(3*3600 + 1800) gives "-03:30". In system mode UtcOffsetForUf ignores both the
// state and the date.
TEST_F(TimeZoneTest, SystemOffsetComesFromTheInjectedSource) {
    const struct {
        long seconds;
        const char* expected;
    } cases[] = {
        {-3 * 3600, "-03:00"}, {19800, "+05:30"}, {0, "+00:00"},
        {-(3 * 3600 + 1800), "-03:30"}, {14 * 3600, "+14:00"}, {-11 * 3600, "-11:00"},
    };
    for (const auto& c : cases) {
        SetSystemUtcOffsetSource([s = c.seconds] { return s; });
        EXPECT_EQ(SystemUtcOffset(), c.expected);
        EXPECT_EQ(UtcOffsetForUf("SP", EncodeDate(2014, 1, 15)), c.expected);  // no table in this mode
    }
}

// Only the form is checked, because the value depends on the machine: six characters, a sign first
// and ':' at index 3.
TEST_F(TimeZoneTest, RealSystemOffsetHasTheSixCharacterForm) {
    SetSystemUtcOffsetSource({});
    const std::string offset = SystemUtcOffset();
    ASSERT_EQ(offset.size(), 6u);
    EXPECT_TRUE(offset[0] == '+' || offset[0] == '-');
    EXPECT_EQ(offset[3], ':');
}

TEST_F(TimeZoneTest, FreshSettingIsSystemModeWithoutText) {
    const TTimeZoneConf fresh;
    EXPECT_EQ(fresh.ModoDeteccao(), TTimeZoneModoDeteccao::tzSistema);
    EXPECT_EQ(fresh.TimeZoneStr(), "");
}

// In manual mode the text comes back as set. Blank or empty text falls back to the system offset:
// "   " gives the fixture's "-03:00", and after the source changes to +2 h, "" gives "+02:00".
TEST_F(TimeZoneTest, ManualModeGivesItsText) {
    TTimeZoneConf& tz = SharedTimeZoneSettings();
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    tz.SetTimeZoneStr("+14:00");
    EXPECT_EQ(UtcOffsetForUf("SP", EncodeDate(2014, 1, 15)), "+14:00");
    tz.SetTimeZoneStr("-03:00");
    EXPECT_EQ(tz.TimeZoneStr(), "-03:00");
    tz.SetTimeZoneStr("   ");  // blank: the system offset
    EXPECT_EQ(tz.TimeZoneStr(), "-03:00");
    SetSystemUtcOffsetSource([] { return 2L * 3600; });
    tz.SetTimeZoneStr("");
    EXPECT_EQ(tz.TimeZoneStr(), "+02:00");
}

// The checks run in order: length 6, then the first character, then the fourth, then hour
// -11..+14, then minute 0..59. Each case is reported by the first check it breaks. "003:00" has
// length 6 but no sign, and "-0a:00" fails on the hour because 'a' is no digit.
TEST_F(TimeZoneTest, ManualOffsetValidation) {
    const char* const length = "Tamanho de TimeZone deve ser 6. Ex: -03:00";
    const char* const first = "Primeiro caractere deve ser \"+,-\". Ex: -03:00";
    const char* const fourth = "Quarto caractere deve ser \":\". Ex: -03:00";
    const char* const hour = "Hora deve estar entre -11 a +14. Ex: -03:00";
    const char* const minute = "Minuto deve estar entre 0 a 59. Ex: -03:00";
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"03:00", length},   {"-03:000", length}, {"*03:00", first},  {"003:00", first},
        {"-03-00", fourth},  {"-12:00", hour},    {"+15:00", hour},   {"-0a:00", hour},
        {"-03:60", minute},  {"-03:-1", minute},  {"-03:$A", minute}, {"+03: 5", minute},
    };
    TTimeZoneConf tz;
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    tz.SetTimeZoneStr("-02:00");
    for (const auto& c : cases) {
        try {
            tz.SetTimeZoneStr(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
        // A rejected text throws and keeps the earlier "-02:00".
        EXPECT_EQ(tz.TimeZoneStr(), "-02:00") << "changed by " << c.text;
    }
    for (const char* ok : {"-11:00", "+14:00", "+00:00", "-03:59", "+05:45"}) {
        EXPECT_NO_THROW(tz.SetTimeZoneStr(ok)) << ok;
        EXPECT_EQ(tz.TimeZoneStr(), ok);
    }
}

// Outside manual mode TimeZoneStr is empty and SetTimeZoneStr does no validation. Switching to
// tzZOR empties the text again.
TEST_F(TimeZoneTest, TextIsEmptyOutsideManualMode) {
    TTimeZoneConf tz;
    tz.SetTimeZoneStr("-04:00");
    EXPECT_EQ(tz.TimeZoneStr(), "");
    EXPECT_NO_THROW(tz.SetTimeZoneStr("garbage"));  // not checked outside manual mode
    SetSystemUtcOffsetSource([] { return -4L * 3600; });
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(tz.TimeZoneStr(), "-04:00");
    tz.SetTimeZoneStr("+01:00");
    tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzZOR);
    EXPECT_EQ(tz.TimeZoneStr(), "");
}

// Assign copies the mode and text without validating them. In the shared setting, a manual text
// answers for any state.
TEST_F(TimeZoneTest, AssignCopiesWithoutChecks) {
    TTimeZoneConf source;
    source.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    source.SetTimeZoneStr("+05:30");
    TTimeZoneConf target;
    target.Assign(source);
    EXPECT_EQ(target.ModoDeteccao(), TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(target.TimeZoneStr(), "+05:30");
    SharedTimeZoneSettings().Assign(source);
    EXPECT_EQ(UtcOffsetForUf("BA", EncodeDate(2014, 1, 15)), "+05:30");
}

// SP, RS, DF, "90", "91" and the empty code go from -02:00 in summer to -03:00 in winter. MT and
// MS are one hour behind them. AM, RR and RO stay at -04:00, BA and PE at -03:00, and AC at
// -05:00. Unknown codes and lowercase "sp" get -03:00 all year, so the lookup depends on letter
// case.
TEST_F(TimeZoneTest, StateTableOffsets) {
    UseStateTable();
    const auto summer2014 = EncodeDateTime(2014, 1, 15, 10, 0, 0);
    const auto winter2014 = EncodeDateTime(2014, 7, 15, 10, 0, 0);
    const struct {
        const char* uf;
        const char* inSummer;
        const char* inWinter;
    } cases[] = {
        {"SP", "-02:00", "-03:00"}, {"RS", "-02:00", "-03:00"}, {"DF", "-02:00", "-03:00"},
        {"90", "-02:00", "-03:00"}, {"91", "-02:00", "-03:00"}, {"", "-02:00", "-03:00"},
        {"MT", "-03:00", "-04:00"}, {"MS", "-03:00", "-04:00"},
        {"AM", "-04:00", "-04:00"}, {"RR", "-04:00", "-04:00"}, {"RO", "-04:00", "-04:00"},
        {"BA", "-03:00", "-03:00"}, {"PE", "-03:00", "-03:00"}, {"AC", "-05:00", "-05:00"},
        {"EX", "-03:00", "-03:00"}, {"sp", "-03:00", "-03:00"}, {"XX", "-03:00", "-03:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcOffsetForUf(c.uf, summer2014), c.inSummer) << c.uf;
        EXPECT_EQ(UtcOffsetForUf(c.uf, winter2014), c.inWinter) << c.uf;
    }
}

// The end day at 00:00:00 still counts as daylight time and one second later does not. The start
// day counts as daylight time from 00:00.
TEST_F(TimeZoneTest, DaylightSavingBoundaries) {
    UseStateTable();
    const struct {
        rtl::TDateTime when;
        const char* expected;
    } cases[] = {
        // Season 2013/2014 ends on the third Sunday of February 2014 (not Carnival).
        {EncodeDateTime(2014, 2, 15, 23, 59, 59), "-02:00"},
        {EncodeDateTime(2014, 2, 16, 0, 0, 0), "-02:00"},
        {EncodeDateTime(2014, 2, 16, 0, 0, 1), "-03:00"},
        {EncodeDateTime(2014, 2, 16, 10, 0, 0), "-03:00"},
        // Season 2014/2015: Carnival Sunday is the third Sunday, so it ends a week later.
        {EncodeDateTime(2015, 2, 15, 12, 0, 0), "-02:00"},
        {EncodeDateTime(2015, 2, 21, 23, 0, 0), "-02:00"},
        {EncodeDateTime(2015, 2, 22, 0, 0, 0), "-02:00"},
        {EncodeDateTime(2015, 2, 22, 0, 1, 0), "-03:00"},
        // Season 2015/2016 starts on the third Sunday of October 2015.
        {EncodeDateTime(2015, 10, 17, 23, 59, 0), "-03:00"},
        {EncodeDateTime(2015, 10, 18, 0, 0, 0), "-02:00"},
        // Season 2011/2012 also moved past Carnival: 19 to 26 February.
        {EncodeDateTime(2012, 2, 25, 12, 0, 0), "-02:00"},
        {EncodeDateTime(2012, 2, 26, 12, 0, 0), "-03:00"},
        // The last season, 2018/2019, follows the rule to its end.
        {EncodeDateTime(2019, 1, 15, 12, 0, 0), "-02:00"},
        {EncodeDateTime(2019, 2, 17, 0, 0, 0), "-02:00"},
        {EncodeDateTime(2019, 2, 18, 0, 0, 0), "-03:00"},
        // No daylight-saving time from 2019/2020 on.
        {EncodeDateTime(2019, 10, 20, 0, 0, 0), "-03:00"},
        {EncodeDateTime(2019, 12, 15, 12, 0, 0), "-03:00"},
        {EncodeDateTime(2020, 1, 15, 12, 0, 0), "-03:00"},
        {EncodeDateTime(2025, 1, 15, 12, 0, 0), "-03:00"},
        {EncodeDateTime(2030, 11, 1, 12, 0, 0), "-03:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtcOffsetForUf("SP", c.when), c.expected) << FormatXmlDateTime(c.when);
    // Only states in the daylight group report daylight time; BA never does.
    EXPECT_FALSE(IsDaylightSavingTime("SP", EncodeDate(2020, 1, 15)));
    EXPECT_FALSE(IsDaylightSavingTime("BA", EncodeDate(2014, 1, 15)));
    EXPECT_TRUE(IsDaylightSavingTime("MS", EncodeDate(2014, 1, 15)));
}

// Carnival Tuesday lies 47 days before Easter: 20 April 2014 minus 47 days is 4 March. The season
// ends on February's third Sunday, or a week later when that Sunday is Carnival Sunday. In 2015
// Carnival Tuesday is 17 February, so Sunday the 15th is the third Sunday and the end moves to the
// 22nd. In 2016 Carnival Sunday is the 7th, so the end stays on the 21st.
TEST(DaylightSavingCalendar, EasterCarnivalAndSundays) {
    const struct {
        int year;
        rtl::TDateTime easter;
        rtl::TDateTime carnival;
        rtl::TDateTime seasonEnd;
    } cases[] = {
        {2012, EncodeDate(2012, 4, 8), EncodeDate(2012, 2, 21), EncodeDate(2012, 2, 26)},
        {2014, EncodeDate(2014, 4, 20), EncodeDate(2014, 3, 4), EncodeDate(2014, 2, 16)},
        {2015, EncodeDate(2015, 4, 5), EncodeDate(2015, 2, 17), EncodeDate(2015, 2, 22)},
        {2016, EncodeDate(2016, 3, 27), EncodeDate(2016, 2, 9), EncodeDate(2016, 2, 21)},
        {2019, EncodeDate(2019, 4, 21), EncodeDate(2019, 3, 5), EncodeDate(2019, 2, 17)},
        {2024, EncodeDate(2024, 3, 31), EncodeDate(2024, 2, 13), EncodeDate(2024, 2, 18)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EasterSunday(c.year), c.easter) << c.year;
        EXPECT_EQ(CarnivalTuesday(c.year), c.carnival) << c.year;
        EXPECT_EQ(DaylightSavingEnd(c.year), c.seasonEnd) << c.year;
    }
    EXPECT_EQ(ThirdSundayOf(2015, 10), EncodeDate(2015, 10, 18));
    EXPECT_EQ(ThirdSundayOf(2015, 2), EncodeDate(2015, 2, 15));  // the month begins on a Sunday
    EXPECT_EQ(ThirdSundayOf(2014, 3), EncodeDate(2014, 3, 16));
    EXPECT_EQ(DaylightSavingStart(2013), EncodeDate(2013, 10, 20));
}

// Seconds are truncated, so 999 ms disappears, and no offset is appended.
TEST(FormatXmlDateTime, TwoDigitPartsWithoutOffset) {
    EXPECT_EQ(FormatXmlDateTime(EncodeDateTime(2014, 1, 5, 7, 8, 9)), "2014-01-05T07:08:09");
    EXPECT_EQ(FormatXmlDateTime(EncodeDateTime(2018, 12, 31, 23, 59, 59, 999)), "2018-12-31T23:59:59");
    EXPECT_EQ(FormatXmlDateTime(EncodeDate(2020, 2, 29)), "2020-02-29T00:00:00");
}

// An offset is returned only where a sign, two digits, ':' and two digits follow a time; a
// trailing blank is allowed. "Z", "-0400", a missing sign or a bare "-03:00" give "".
TEST(UtcOffsetOfXmlDateTime, TheOffsetAsWrittenOrNone) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"2018-10-01T07:28:14-04:00", "-04:00"}, {"2018-10-01T07:28:14+05:30", "+05:30"},
        {"2018-10-01T07:28:14.123-02:00 ", "-02:00"}, {"2018-10-01T07:28:14", ""},
        {"2018-10-01T07:28:14Z", ""}, {"-03:00", ""}, {"2018-10-01T07:28:14-0400", ""}, {"", ""},
        // Where only the sign is missing, the rest is no offset.
        {"2018-10-01T07:28:14 04:00", ""}, {"2018-10-01T07:28:1404:00", ""}, {"2018-10-01T07:28:14*04:00", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UtcOffsetOfXmlDateTime(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace framework
