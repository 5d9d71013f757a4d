#include "framework/Util.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Convert.h"
#include "rtl/Cp1252.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Cut(std::string_view text, int width) {
    return std::string(text.substr(0, static_cast<size_t>(std::max(width, 0))));
}

// Replaces the process-wide separators for one call and restores them after,
// also when the call raises.
class SeparatorOverride {
public:
    SeparatorOverride(char rtl::TFormatSettings::*first, char firstValue,
                      char rtl::TFormatSettings::*second, char secondValue)
        : first_(first), second_(second),
          savedFirst_(rtl::FormatSettings().*first),
          savedSecond_(rtl::FormatSettings().*second) {
        rtl::FormatSettings().*first_ = firstValue;
        rtl::FormatSettings().*second_ = secondValue;
    }
    ~SeparatorOverride() {
        rtl::FormatSettings().*first_ = savedFirst_;
        rtl::FormatSettings().*second_ = savedSecond_;
    }
    SeparatorOverride(const SeparatorOverride&) = delete;
    SeparatorOverride& operator=(const SeparatorOverride&) = delete;

private:
    char rtl::TFormatSettings::*first_;
    char rtl::TFormatSettings::*second_;
    char savedFirst_;
    char savedSecond_;
};

constexpr std::array<const char*, 8> kDisplayMasks = {
    "#,##0.00",
    "#,###,##0.00",
    "###,###,##0.00",
    "#,###,###,##0.00",
    "#,###,###,###,##0.00",
    "###,###,###,###,##0.00",
    "###,##0.000",
    "#00%",
};

std::string SystemError() { return rtl::SystemErrorText(errno); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// ---- Text -----------------------------------------------------------------

std::string MakeNativeText(std::string_view text) { return std::string(text); }

std::string ExtractDigits(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (IsDigit(c)) digits += c;
    return digits;
}

bool IsAllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsEmptyText(std::string_view text) { return text.empty(); }
bool IsNonEmptyText(std::string_view text) { return !text.empty(); }
bool IsExactlyZero(double value) { return value == 0.0; }
bool IsNonZero(double value) { return value != 0.0; }

std::string FillRightToWidth(std::string_view text, int width, char fill) {
    if (static_cast<int>(text.size()) >= width) return Cut(text, width);
    std::string r(text);
    r.append(static_cast<size_t>(width) - text.size(), fill);
    return r;
}

std::string FillLeftToWidth(std::string_view text, int width, char fill) {
    if (static_cast<int>(text.size()) >= width) return Cut(text, width);
    std::string r(static_cast<size_t>(width) - text.size(), fill);
    r.append(text);
    return r;
}

std::string CenterInWidth(std::string_view text, int width, char fill) {
    if (static_cast<int>(text.size()) >= width) return Cut(text, width);
    std::string r((static_cast<size_t>(width) - text.size()) / 2, fill);
    r.append(text);
    return FillRightToWidth(r, width, fill);
}

std::string ZeroFillLeft(std::string_view text, int width) {
    return FillLeftToWidth(rtl::Trim(text), width, '0');
}

std::string FormatIntZeroFilled(int width, std::int64_t value) {
    return ZeroFillLeft(rtl::IntToStr(value), width);
}

std::string ZeroFillInteger(int width, std::int64_t value) {
    return FormatIntZeroFilled(width, value);
}

std::string ZeroFilledWhole(int width, std::int64_t value) {
    const std::string text = rtl::IntToStr(value);
    return static_cast<int>(text.size()) >= width ? text : ZeroFillLeft(text, width);
}

std::string StripLeadingZeros(std::string_view text) {
    size_t i = 0;
    while (i + 1 < text.size() && text[i] == '0') ++i;
    return std::string(text.substr(i));
}

int FindLastOccurrence(std::string_view part, std::string_view text) {
    if (part.empty()) return 0;
    const size_t p = text.rfind(part);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string ReplaceLineBreaks(std::string_view text, std::string_view lineBreak) {
    if (rtl::TrimView(text).empty()) return std::string(text);
    std::string r;
    r.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            r.append(lineBreak);
        } else if (c == '\n') {
            r.append(lineBreak);
        } else {
            r += c;
        }
    }
    return r;
}

std::string RemoveAllOccurrences(std::string_view part, std::string_view text) {
    if (part.empty()) return std::string(text);
    return rtl::ReplaceAll(text, part, "");
}

std::string ConvertBytesToHex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(text.size() * 2);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        r += kDigits[b >> 4];
        r += kDigits[b & 0x0F];
    }
    return r;
}

std::string HexTextToBytes(std::string_view hex) {
    const std::string_view t = rtl::TrimView(hex);
    std::string r;
    r.reserve(t.size() / 2);
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        const int hi = HexValue(t[i]), lo = HexValue(t[i + 1]);
        r += hi < 0 || lo < 0 ? ' ' : static_cast<char>(hi * 16 + lo);
    }
    return r;
}

std::string ScrambleWithKey(std::string_view text, std::string_view key) {
    if (key.empty()) throw rtl::Exception("Chave de embaralhamento não informada.");
    std::string r(text);
    for (size_t i = 0; i < r.size(); ++i) {
        const char k = key[i % key.size()];
        if (r[i] != k) r[i] = static_cast<char>(r[i] ^ k);
    }
    return r;
}

void SplitDelimitedText(std::string_view text, std::vector<std::string>& list, char quote,
                        char delimiter) {
    list.clear();
    auto isSkipped = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 1 && b <= 32;
    };
    size_t i = 0;
    while (i < text.size()) {
        std::string field;
        if (text[i] == quote) {
            ++i;
            while (i < text.size()) {
                if (text[i] == quote) {
                    if (i + 1 < text.size() && text[i + 1] == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            const size_t end = std::min(text.find(delimiter, i), text.size());
            field.assign(text.substr(i, end - i));
            i = end;
        }
        list.push_back(std::move(field));
        if (i < text.size() && text[i] == delimiter) {
            if (i + 1 == text.size()) list.emplace_back();
            ++i;
            while (i < text.size() && isSkipped(text[i])) ++i;
        }
    }
}

// ---- Numbers --------------------------------------------------------------

double ParseFloatAnySeparator(std::string_view text) {
    const char dec = rtl::FormatSettings().DecimalSeparator;
    std::string t = rtl::Trim(text);
    for (char& c : t)
        if (c == '.' || c == ',') c = dec;
    return rtl::StrToFloat(t);
}

double ParseFloatOrDefault(std::string_view text, double def) {
    if (text.empty()) return def;
    try {
        return ParseFloatAnySeparator(text);
    } catch (const rtl::EConvertError&) {
        return def;
    }
}

std::string FormatFloatWithDecimalChar(char decimalChar, std::string_view picture, double value) {
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    const std::string formatted =
        picture.empty() ? rtl::FloatToStr(value) : rtl::FormatFloat(picture, value);
    const bool dropThousands = fs.ThousandSeparator != fs.DecimalSeparator;
    std::string r;
    r.reserve(formatted.size());
    for (const char c : formatted) {
        if (dropThousands && c == fs.ThousandSeparator) continue;
        r += c == fs.DecimalSeparator ? decimalChar : c;
    }
    return r;
}

std::string DecimalPicture(int places) {
    if (places <= 0) return "0";
    return "0." + std::string(static_cast<size_t>(places), '0');
}

std::string FormatDisplayNumber(std::string_view picture, double value) {
    SeparatorOverride display(&rtl::TFormatSettings::DecimalSeparator, ',',
                              &rtl::TFormatSettings::ThousandSeparator, '.');
    return rtl::FormatFloat(picture.empty() ? std::string_view("0.00") : picture, value);
}

std::string FormatDisplayAmountByMask(int maskIndex, double value) {
    const bool known = maskIndex >= 0 && maskIndex < static_cast<int>(kDisplayMasks.size());
    return FormatDisplayNumber(known ? kDisplayMasks[static_cast<size_t>(maskIndex)] : "0.00",
                               value);
}

// ---- Dates ----------------------------------------------------------------

std::string FormatDisplayDateTime(std::string_view picture, rtl::TDateTime value) {
    SeparatorOverride display(&rtl::TFormatSettings::DateSeparator, '/',
                              &rtl::TFormatSettings::TimeSeparator, ':');
    return rtl::FormatDateTime(
        picture.empty() ? std::string_view("DD/MM/YYYY hh:nn:ss") : picture, value);
}

std::string FormatDisplayDate(std::string_view picture, rtl::TDateTime value) {
    return FormatDisplayDateTime(picture.empty() ? std::string_view("DD/MM/YYYY") : picture,
                                 rtl::DateOf(value));
}

std::string DisplayDateOrEmpty(rtl::TDateTime value, std::string_view picture) {
    return value == 0 ? std::string() : FormatDisplayDate(picture, value);
}

rtl::TDateTime ParseCompactDateTime(std::string_view text) {
    const std::string t = rtl::Trim(text);
    auto part = [&](int index, int count) { return rtl::StrToIntDef(rtl::Copy(t, index, count), 0); };
    rtl::TDateTime date = 0, time = 0;
    if (!rtl::TryEncodeDate(part(1, 4), part(5, 2), part(7, 2), date) ||
        !rtl::TryEncodeTime(part(9, 2), part(11, 2), part(13, 2), 0, time))
        return 0;
    return rtl::DateWithTime(date, time);
}

// ---- Files ----------------------------------------------------------------

std::string GetApplicationFolder() { return rtl::IncludeTrailingPathDelimiter(rtl::ProgramFolder()); }

std::string EnsureTrailingBackslash(std::string_view folder) {
    const std::string t = rtl::Trim(folder);
    if (t.empty()) return t;
    return rtl::IncludeTrailingPathDelimiter(t);
}

bool HasMatchingFile(const std::string& pathOrMask) {
    // A text holding a NUL (image data passed where a file name may stand)
    // names no file.
    if (pathOrMask.find('\0') != std::string::npos) return false;
    const std::string name = rtl::ExtractFileName(pathOrMask);
    if (name.empty()) return false;
    if (name.find_first_of("*?") == std::string::npos) {
        struct stat st {};
        return name.find("..") == std::string::npos && stat(pathOrMask.c_str(), &st) == 0;
    }
    for (const std::string& entry : rtl::ListFolder(rtl::ExtractFilePath(pathOrMask), name))
        if (entry.find("..") == std::string::npos) return true;
    return false;
}

void ListMatchingFiles(const std::string& mask, std::vector<std::string>& list, bool withFolder) {
    list.clear();
    const std::string folder = rtl::ExtractFilePath(mask);
    for (std::string& entry : rtl::ListFolder(folder, rtl::ExtractFileName(mask))) {
        if (entry.find("..") != std::string::npos) continue;
        list.push_back(withFolder ? folder + entry : std::move(entry));
    }
}

void WriteTextToFile(const std::string& path, std::string_view text, bool append,
                     bool lineBreak) {
    int fd = -1;
    if (append && rtl::FileExists(path)) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            throw rtl::EFOpenError("Não foi possível abrir o arquivo " + rtl::PathToText(path) +
                                   ". " + SystemError());
        if (::lseek(fd, 0, SEEK_END) < 0) {
            const std::string error = SystemError();
            ::close(fd);
            throw rtl::EInOutError("Erro ao gravar o arquivo " + rtl::PathToText(path) + ". " +
                                   error);
        }
    } else {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw rtl::EFCreateError("Não foi possível criar o arquivo " + rtl::PathToText(path) +
                                     ". " + SystemError());
    }
    auto writeAll = [fd](std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    };
    const bool written = writeAll(text) && (!lineBreak || writeAll("\r\n"));
    const std::string error = written ? std::string() : SystemError();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        throw rtl::EInOutError("Erro ao gravar o arquivo " + rtl::PathToText(path) + ". " +
                               (written ? SystemError() : error));
}

}  // namespace framework
