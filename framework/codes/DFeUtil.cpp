#include "framework/codes/DFeUtil.h"

#include "framework/AsciiSearch.h"
#include "framework/DFeException.h"
#include "framework/Util.h"
#include "framework/codes/CheckDigits.h"
#include "rtl/Convert.h"
#include "rtl/DateTime.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// The current year's last two decimal digits (2026 gives 26).
int CurrentTwoDigitYear() {
    int year, month, day;
    rtl::DecodeDate(rtl::Now(), year, month, day);
    return rtl::StrToIntDef(rtl::Copy(rtl::IntToStr(year), 3, 2), 0);
}

// Two digits read as a year within the current two-digit year plus or minus
// one, compared as plain integers (no wrap at a century).
bool IsWithinYearWindow(std::string_view twoDigits) {
    const int y = rtl::StrToIntDef(twoDigits, -1000);
    const int current = CurrentTwoDigitYear();
    return current - 1 <= y && y <= current + 1;
}

}  // namespace

std::string FormatAccessKey(std::string_view key) { return FormatKeyInGroups(ExtractDigits(key)); }

std::string FormatKeyInGroups(std::string_view key) {
    std::string result;
    result.reserve(key.size() + key.size() / 4);
    // Every character belongs to a group, the last one included (a count of
    // 4k + 1 ends with a one-character group).
    for (std::size_t start = 0; start < key.size(); start += 4) {
        if (!result.empty()) result += ' ';
        result += key.substr(start, 4);
    }
    return result;
}

std::string AccessKeyOfId(std::string_view id) {
    if (id.size() >= 3 && (rtl::SameText(id.substr(0, 3), "NFe") || rtl::SameText(id.substr(0, 3), "CTe")))
        id.remove_prefix(3);
    std::string key;
    key.reserve(id.size());
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')) key += c;
        else if (u >= 'a' && u <= 'z') key += static_cast<char>(u - ('a' - 'A'));
    }
    return key;
}

bool IsValidImportNumberByYear(std::string_view text) {
    const std::string digits = ExtractDigits(text);
    return digits.size() == 12 && IsWithinYearWindow(digits.substr(0, 2));
}

bool IsValidImportNumberWithCheckDigit(std::string_view text) {
    const std::string digits = ExtractDigits(text);
    if (digits.size() != 11 && digits.size() != 12) return false;
    if (digits[0] != '2' && digits[0] != '4') return false;
    if (!IsWithinYearWindow(digits.substr(1, 2))) return false;
    const std::size_t last = digits.size() - 1;
    return ComputeMod11Digit(digits.substr(0, last), 2, 9) == digits.substr(last);
}

bool IsValidDrawbackNumber(std::string_view text) {
    std::string digits = ExtractDigits(text);
    if (digits.size() == 11) digits.erase(0, 2);
    if (digits.size() != 9 || !IsWithinYearWindow(digits.substr(0, 2))) return false;
    return ComputeMod11Digit(digits.substr(0, 8), 2, 9) == digits.substr(8);
}

bool IsValidExportRegistryNumber(std::string_view text) {
    const std::string digits = ExtractDigits(text);
    if (digits.size() != 12 || !IsWithinYearWindow(digits.substr(0, 2))) return false;
    const int sequence = rtl::StrToIntDef(digits.substr(9, 3), 0);
    return sequence >= 1 && sequence <= 999;
}

bool IsValidRecopiNumber(std::string_view text) {
    const std::string digits = ExtractDigits(text);
    if (digits.size() != 20) return false;
    return ComputeMod11Digit(digits.substr(0, 18), 1, 18) == digits.substr(18, 1) &&
           ComputeMod11Digit(digits.substr(0, 19), 1, 19) == digits.substr(19, 1);
}

bool IsValidNveCode(std::string_view /*code*/) { return true; }

bool IsSignedXml(std::string_view xml) {
    // A document's signature closes it, just before its protocol: its last
    // stretch is looked at first, and the rest (from the start, up to where
    // a signature would run into that stretch) only when it holds none.
    constexpr std::string_view kSignature = "<SIGNATURE";
    constexpr std::size_t kLastStretch = 64 * 1024;
    const std::size_t last = xml.size() > kLastStretch ? xml.size() - kLastStretch : 0;
    if (FindNoCase(xml, kSignature, last) != std::string_view::npos) return true;
    return last > 0 && FindNoCase(xml.substr(0, last + kSignature.size() - 1), kSignature) != std::string_view::npos;
}

std::string ExtractUriFromId(std::string_view xml) {
    const int idPos = rtl::Pos("Id=", xml, 6);
    if (idPos == 0) return {};
    const int open = rtl::Pos("\"", xml, idPos + 2);
    if (open == 0) throw EOrqaDFeException("Não encontrei inicio do URI: aspas inicial");
    const int close = rtl::Pos("\"", xml, open + 1);
    if (close == 0) throw EOrqaDFeException("Não encontrei inicio do URI: aspas final");
    return rtl::Copy(xml, open + 1, close - open - 1);
}

}  // namespace framework
