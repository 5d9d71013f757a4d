/*
 * Pins the text that FormatFloat, FloatToStr and FormatDateTime give for pictures under the
 * Brazilian settings and under foreign ones, whose separators and date layout differ. Table rows
 * are run in loops that print the picture on failure. The last test uses ScopedMachineLocale to
 * change the locale environment variables and the C library locale for its scope. It checks that
 * rtl's settings and conversions stay Brazilian under each locale that is installed, and skips
 * with the missing names otherwise.
 */
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>
#include <limits>

#include <gtest/gtest.h>

#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace {

// One row of a number picture test: the picture, the value and the exact text expected.
struct FloatCase {
    const char* picture;
    double value;
    const char* expected;
};

void ExpectFormats(const FloatCase* begin, const FloatCase* end) {
    // On failure the picture and value are printed, so the failing row can be found in a long
    // table.
    for (const FloatCase* c = begin; c != end; ++c)
        EXPECT_EQ(rtl::FormatFloat(c->picture, c->value), c->expected)
            << "picture " << c->picture << ", value " << c->value;
}

// In a picture ',' and '.' mean grouping and decimal point, and the output writes them with the
// settings' separators. Rounding works on the 15-digit decimal text: 2.675 reads 2.67500000000000,
// and rounding half away from zero gives 2,68.
TEST(FormatFloat, PicturesWithBrazilianSeparators) {
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    // Worked cases: in "00-00", 12345 has one digit more than the picture, so it goes at the first
    // placeholder, giving 123-45. In "00.0E+0", 5 takes two integer digits, giving 50,0 with
    // exponent -1. The minus sign goes before a literal prefix, as in "-R$".
    const FloatCase cases[] = {
        // Grouping and fixed decimals.
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,#0.00", 1234567, "1.234.567,00"},  // one comma anywhere before the point
        {"###,##0.000", 1234567.8915, "1.234.567,892"},
        {"#,##0", 999, "999"},
        {"#,##0", 1000, "1.000"},
        // Rounding half away from zero on the 15 significant digits, not on
        // the binary value (2.675 is stored as 2.67499999...).
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 0.005, "0,01"},
        {"0.00", -0.005, "-0,01"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.49999999, "0"},
        {"0.00", 9.995, "10,00"},
        // A value that rounds to zero is written as zero, without a sign.
        {"0.00", -0.001, "0,00"},
        // Optional digits.
        {"0.##", 1.5, "1,5"},
        {"0.##", 1, "1"},
        {"0.##", 1.239, "1,24"},
        {"#.##", 0, ""},
        {"#.##", 0.5, ",5"},
        {"#", 0, ""},
        {".00", 12.5, "12,50"},
        // Leading zeros: every placeholder after the first "0" is mandatory.
        {"000", 7, "007"},
        {"0#", 5, "05"},
        {"#00%", 5, "05%"},
        {"#00%", 12, "12%"},
        {"#00%", 123, "123%"},
        // Literals, quoted or not; extra integer digits go at the first placeholder.
        {"00-00", 1234, "12-34"},
        {"00-00", 12345, "123-45"},
        {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
        {"R$ #,##0.00", -1234.5, "-R$ 1.234,50"},
        {"\"Total: \"0.0", 3.14, "Total: 3,1"},
        {"'#'0", 7, "#7"},
        {"\"a;b\"0", 5, "a;b5"},
        {"0 kg", 12, "12 kg"},
        // Sections.
        {"0.00;(0.00);\"zero\"", 5, "5,00"},
        {"0.00;(0.00);\"zero\"", -5, "(5,00)"},
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        {"0.00;(0.00);\"zero\"", -0.001, "zero"},
        {"0.00;(0.00);\"zero\"", 0.001, "zero"},
        {"0.00;;zero", -5, "-5,00"},  // an empty section falls back to the first
        {"0.00;(0.00)", 0, "0,00"},
        // Exponent forms.
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.000123, "1,23E-04"},
        {"0.00E-00", 1234.5, "1,23E03"},
        {"0.00E-0", 0.000123, "1,23E-4"},
        {"0.00e+00", 1234.5, "1,23e+03"},
        {"0.00E+00", -1234.5, "-1,23E+03"},
        {"0.00E+00", 0, "0,00E+00"},
        {"00.0E+0", 5, "50,0E-1"},
        {"0.###E+00", 1.5, "1,5E+00"},
        {"0.00E+00", 9.999, "1,00E+01"},
        {"0.00E+00", 1.5e300, "1,50E+300"},
        {"0.0E-0000", 1.5e-300, "1,5E-0300"},
        // Up to 18 integer digits through the picture, beyond that the general text.
        {"#,##0.00", 999000000000000000.0, "999.000.000.000.000.000,00"},
        {"#,##0.00", 1e18, "1E18"},
        {"0", -1e20, "-1E20"},
        {"", 1.5, "1,5"},
    };
    ExpectFormats(std::begin(cases), std::end(cases));
}

// The same kinds of picture write ',' for grouping and '.' for decimals under the foreign
// settings.
TEST(FormatFloat, PicturesWithForeignSeparators) {
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    const FloatCase cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.##", 0.25, "0.25"},
        {"", 0.1, "0.1"},
    };
    ExpectFormats(std::begin(cases), std::end(cases));
}

// A non-finite value ignores the picture and gives the general text.
TEST(FormatFloat, NonFiniteValuesGiveTheGeneralText) {
    EXPECT_EQ(rtl::FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(rtl::FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(rtl::FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

// At most 15 significant digits, so 0.1 + 0.2 prints 0,3. Exponent form starts at 1e15 and below
// 0.0001, with no plus sign or leading zeros in the exponent. -0.0 prints as 0.
TEST(FloatToStr, GeneralTextUpToFifteenDigits) {
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1,5"},
        {-2, "-2"},
        {100, "100"},
        {0.1 + 0.2, "0,3"},
        {1234567.125, "1234567,125"},
        {2.0 / 3.0, "0,666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1,5E-7"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::FloatToStr(c.value), c.expected) << c.value;

    // The nested scope switches only the separator. The exponent rule stays the same.
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    EXPECT_EQ(rtl::FloatToStr(1.5), "1.5");
    EXPECT_EQ(rtl::FloatToStr(1.5e-7), "1.5E-7");
}

struct DateCase {
    const char* picture;
    const char* expected;
};

// Tuesday 5 March 2024, 14:07:09.045.
rtl::TDateTime Sample() { return rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 45); }

// "n" is always minutes, and "m" is minutes right after an hour. "ddddd" is the short date,
// "dddddd" the long date, and "c" both with the time. Any am/pm marker switches to the 12-hour
// clock, and day and month names come from the settings.
TEST(FormatDateTime, PicturesWithBrazilianSettings) {
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    const DateCase cases[] = {
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"},
        {"DD/MM/YYYY", "05/03/2024"},  // letters in any case
        {"d/m/yy", "5/3/24"},
        {"yyyy", "2024"},
        {"yyy", "2024"},
        {"hh:mm", "14:07"},  // "m" right after an hour means minutes
        {"hh:mm:ss", "14:07:09"},
        {"mm/dd hh", "03/05 14"},
        {"h:n:s", "14:7:9"},
        {"z", "45"},
        {"zzz", "045"},
        {"ddd", "ter"},
        {"dddd", "terça-feira"},
        {"mmm", "mar"},
        {"mmmm", "março"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"c", "05/03/2024 14:07:09"},
        {"", "05/03/2024 14:07:09"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h a/p", "2 p"},
        {"hh ampm", "02 PM"},
        {"hh 'am/pm'", "14 am/pm"},  // quoted: literal, and no 12-hour clock
        {"'dia' d", "dia 5"},
        {"\"h\"h", "h14"},
        {"dd.mm.yyyy", "05.03.2024"},
        {"[x] y", "[x] 24"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(rtl::FormatDateTime(c.picture, Sample()), c.expected) << c.picture;

    // At midnight "c" leaves out the time.
    EXPECT_EQ(rtl::FormatDateTime("c", rtl::EncodeDate(2024, 3, 5)), "05/03/2024");
    // Hour 0 shows as 12 am and hour 12 as 12 pm.
    EXPECT_EQ(rtl::FormatDateTime("h:nn am/pm", rtl::EncodeDateTime(2024, 3, 5, 0, 30, 0)),
              "12:30 am");
    EXPECT_EQ(rtl::FormatDateTime("h:nn am/pm", rtl::EncodeDateTime(2024, 3, 5, 12, 0, 0)),
              "12:00 pm");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", 0), "30/12/1899");
}

TEST(FormatDateTime, ValuesOutsideTheDatesRaise) {
    rtl::ScopedFormatSettings br(vxtest::BrazilianSettings());
    // Negative values follow the decoding rule: -0.5 is day 0 at 12:00, because the fraction's
    // size is the time.
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn", -1.25), "29/12/1899 06:00");
    EXPECT_EQ(rtl::FormatDateTime("c", -0.5), "30/12/1899 12:00:00");
    for (double bad : {std::nan(""), 1e12, -693594.0})
        EXPECT_THROW(rtl::FormatDateTime("dd/mm/yyyy", bad), rtl::EConvertError) << bad;
}

// '/' and ':' in a picture are replaced by the settings' separators, and a quoted '/' stays as it
// is. The field order follows the picture, and only "c", "ddddd" and "t" follow the settings'
// layout.
TEST(FormatDateTime, SeparatorsAndLayoutsComeFromTheSettings) {
    // "-" dates in month/day/year order, "." between time parts.
    rtl::ScopedFormatSettings foreign(vxtest::ForeignSettings());
    const DateCase cases[] = {
        {"c", "03-05-2024 14.07.09"},
        {"ddddd", "03-05-2024"},
        {"dd/mm/yyyy", "05-03-2024"},
        {"hh:nn", "14.07"},
        {"t", "14.07"},
        {"dd'/'mm", "05/03"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(rtl::FormatDateTime(c.picture, Sample()), c.expected) << c.picture;
}

// The process locale as the environment names it, and as the C library then
// takes it (what a Qt application does on start); both restored afterwards.
class ScopedMachineLocale {
public:
    // The C locale's name is copied into a string before anything changes. Clearing all four
    // variables and setting only LANG lets LANG decide every category. setlocale(LC_ALL, "") then
    // reads the environment and returns null if the locale is not installed.
    explicit ScopedMachineLocale(const char* name) : savedLocale_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* var : kVariables) {
            const char* v = std::getenv(var);
            saved_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(var);
        }
        setenv("LANG", name, 1);
        installed_ = std::setlocale(LC_ALL, "") != nullptr;
    }
    // Each variable is set back, or unset if it was absent before. Then the saved C locale is
    // restored.
    ~ScopedMachineLocale() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
        std::setlocale(LC_ALL, savedLocale_.c_str());
    }
    bool Installed() const { return installed_; }

private:
    // LC_ALL would override LANG, and LC_NUMERIC and LC_TIME would override it for numbers and
    // dates, so all four are cleared.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"};
    std::string savedLocale_;
    // Has one entry for each of kVariables, in the same order. nullopt marks a variable that was
    // unset.
    std::vector<std::optional<std::string>> saved_;
    bool installed_ = false;
};

// The machine's language changes neither the settings nor what the
// conversions give: Brazil's on every machine.
TEST(FormatSettings, BrazilsWhateverTheMachinesLocale) {
    // Locales that are not installed are collected so the others still run. The skip comes only
    // after the loop.
    std::string missing;
    for (const char* name : {"C.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        ScopedMachineLocale machine(name);
        if (!machine.Installed()) {
            missing += std::string(" ") + name;
            continue;
        }
        const rtl::TFormatSettings& fs = rtl::FormatSettings();
        EXPECT_EQ(fs.DecimalSeparator, ',') << name;
        EXPECT_EQ(fs.ThousandSeparator, '.') << name;
        EXPECT_EQ(fs.ShortDateFormat, "dd/mm/yyyy") << name;
        EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss") << name;
        EXPECT_EQ(rtl::FormatDateTime("c", Sample()), "05/03/2024 14:07:09") << name;
        EXPECT_EQ(rtl::FormatDateTime("ddddd tt", Sample()), "05/03/2024 14:07:09") << name;
        EXPECT_EQ(rtl::FormatDateTime("dddddd", Sample()), "terça-feira, 5 de março de 2024") << name;
        // Every zero is mandatory and ',' groups every three digits: 1687 gives 000.001.687.
        EXPECT_EQ(rtl::FormatFloat("000,000,000", 1687), "000.001.687") << name;
        EXPECT_EQ(rtl::FormatFloat("###,##0.00", 1200), "1.200,00") << name;
        EXPECT_EQ(rtl::FloatToStr(1.0 / 3), "0,333333333333333") << name;
        // Long texts and exponents go through the C library's conversion.
        EXPECT_DOUBLE_EQ(rtl::StrToFloat("1,5e3"), 1500.0) << name;
        // Seventeen significant digits take the long road. The value must not depend on which
        // separator the active C locale reads.
        EXPECT_DOUBLE_EQ(rtl::StrToFloat("12345678901234567,5"), 12345678901234567.5) << name;
    }
    VX_SKIP_UNLESS(missing.empty(), "locales not installed (scripts/install-deps.sh makes them):" + missing);
}

}  // namespace
