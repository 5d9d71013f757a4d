#include "rtl/FormatSettings.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

#include "rtl/Cp1252.h"

namespace rtl {

namespace {

std::string LocaleText(locale_t loc, nl_item item) {
    const char* s = nl_langinfo_l(item, loc);
    if (!s) return {};
    // Locale texts are UTF-8 on any sane system; keep ASCII when not.
    if (auto ansi = Utf8ToAnsi(s)) return *ansi;
    return s;
}

// A strftime-style date layout ("%d/%m/%Y", "%m/%d/%y", "%Y-%m-%d") as a
// picture ("dd/mm/yyyy"), and its separator.
std::string DatePictureFromStrftime(const std::string& fmt, char& separator) {
    std::string out;
    separator = '/';
    bool sepSeen = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            switch (fmt[++i]) {
                case 'd': case 'e': out += "dd"; break;
                case 'm': out += "mm"; break;
                case 'Y': out += "yyyy"; break;
                case 'y': out += "yy"; break;
                case 'D': out += "mm/dd/yy"; break;
                case 'F': out += "yyyy-mm-dd"; if (!sepSeen) separator = '-', sepSeen = true; break;
                default: break;
            }
        } else {
            if (!sepSeen) separator = fmt[i], sepSeen = true;
            out += fmt[i] == separator ? '/' : fmt[i];
        }
    }
    return out.empty() ? "dd/mm/yyyy" : out;
}

// A strftime-style time layout ("%H:%M:%S", "%r", "%I:%M:%S %p") as a
// picture ("hh:nn:ss", "hh:nn:ss ampm"), and its separator.
std::string TimePictureFromStrftime(const std::string& fmt, char& separator) {
    std::string out;
    separator = ':';
    bool sepSeen = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            switch (fmt[++i]) {
                case 'H': case 'I': out += "hh"; break;
                case 'k': case 'l': out += "h"; break;
                case 'M': out += "nn"; break;
                case 'S': out += "ss"; break;
                case 'p': case 'P': out += "ampm"; break;
                case 'T': out += "hh:nn:ss"; break;
                case 'R': out += "hh:nn"; break;
                case 'r': out += "hh:nn:ss ampm"; break;
                default: break;
            }
        } else if (fmt[i] == ' ') {
            out += ' ';
        } else {
            if (!sepSeen) separator = fmt[i], sepSeen = true;
            if (fmt[i] == separator) out += ':';
            else {
                const char quote = fmt[i] == '"' ? '\'' : '"';
                out += quote;
                out += fmt[i];
                out += quote;
            }
        }
    }
    return out.empty() ? "hh:nn:ss" : out;
}

// The long time picture without its seconds.
std::string WithoutSeconds(std::string picture) {
    const auto s = picture.find("ss");
    if (s == std::string::npos) return picture;
    const size_t from = s > 0 && picture[s - 1] == ':' ? s - 1 : s;
    picture.erase(from, s + 2 - from);
    return picture;
}

TFormatSettings& Current() {
    static TFormatSettings settings = FormatSettingsFromLocale();
    return settings;
}

}  // namespace

TFormatSettings FormatSettingsFromLocale() {
    TFormatSettings fs;
    auto envLocale = [](int category, const char* env) -> std::string {
        for (const char* name : {"LC_ALL", env, "LANG"}) {
            const char* v = std::getenv(name);
            if (v && *v) return v;
        }
        (void)category;
        return "C";
    };
    locale_t numeric = newlocale(LC_NUMERIC_MASK, envLocale(LC_NUMERIC, "LC_NUMERIC").c_str(), nullptr);
    if (numeric) {
        const std::string dec = LocaleText(numeric, RADIXCHAR);
        const std::string thou = LocaleText(numeric, THOUSEP);
        if (dec.size() == 1) fs.DecimalSeparator = dec[0];
        if (thou.size() == 1) fs.ThousandSeparator = thou[0];
        else fs.ThousandSeparator = fs.DecimalSeparator == ',' ? '.' : ',';
        freelocale(numeric);
    }
    locale_t time = newlocale(LC_TIME_MASK, envLocale(LC_TIME, "LC_TIME").c_str(), nullptr);
    if (time) {
        char sep = '/';
        fs.ShortDateFormat = DatePictureFromStrftime(LocaleText(time, D_FMT), sep);
        fs.DateSeparator = sep;
        char timeSep = ':';
        fs.LongTimeFormat = TimePictureFromStrftime(LocaleText(time, T_FMT), timeSep);
        fs.ShortTimeFormat = WithoutSeconds(fs.LongTimeFormat);
        fs.TimeSeparator = timeSep;
        for (int i = 0; i < 12; ++i) {
            fs.ShortMonthNames[i] = LocaleText(time, ABMON_1 + i);
            fs.LongMonthNames[i] = LocaleText(time, MON_1 + i);
        }
        for (int i = 0; i < 7; ++i) {
            fs.ShortDayNames[i] = LocaleText(time, ABDAY_1 + i);
            fs.LongDayNames[i] = LocaleText(time, DAY_1 + i);
        }
        const std::string am = LocaleText(time, AM_STR), pm = LocaleText(time, PM_STR);
        if (!am.empty()) fs.TimeAMString = am;
        if (!pm.empty()) fs.TimePMString = pm;
        freelocale(time);
    }
    return fs;
}

TFormatSettings& FormatSettings() { return Current(); }

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& settings) : saved_(Current()) {
    Current() = settings;
}

ScopedFormatSettings::~ScopedFormatSettings() { Current() = saved_; }

}  // namespace rtl
