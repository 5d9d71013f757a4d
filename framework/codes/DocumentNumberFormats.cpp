/*
 * Turns the text of a CPF, CNPJ, postal code or telephone number into its printed form. Each
 * formatter first keeps only some characters: ExtractDigits keeps the digits, and CnpjCharacters
 * also keeps a CNPJ's letters. It then fills them to the form's width and lays them out. Lay fills
 * a fixed pattern from the left. ApplyDigitMask fills a mask from the right, which lets
 * FormatPhoneNumber pick its mask by the number of digits. FormatCnpjOrCpf and PaddedCnpjOrCpf
 * choose between CPF and CNPJ by the count that CnpjCharacters returns.
 */
#include "framework/codes/DocumentNumberFormats.h"

#include "framework/Util.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// Lays out the digits (exactly as many as the pattern's "9"s) in the pattern.
std::string Lay(std::string_view digits, std::string_view pattern)
{
    // Each "9" takes the next digit from the left and every other pattern character is copied.
    // Callers therefore fill the digits to the count of "9"s first; digits past that count are not
    // used.
    std::string out;
    out.reserve(pattern.size());
    std::size_t next = 0;
    for (char p : pattern)
        out.push_back(p == '9' ? digits[next++] : p);
    return out;
}

}  // namespace

std::string CnpjCharacters(std::string_view text)
{
    std::string characters;
    // Letters are kept and turned to upper case, so "12abc..." is compared and returned as
    // "12ABC...".
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            characters.push_back(c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c);
    // Only a 14-character result whose last two characters are digits counts as an alphanumeric
    // CNPJ. Anything else falls back to the text's digits alone, so "AB-123" gives "123".
    const bool alphanumeric = characters.size() == 14 && characters[12] >= '0' && characters[12] <= '9' &&
                              characters[13] >= '0' && characters[13] <= '9';
    return alphanumeric ? characters : ExtractDigits(text);
}

std::string PaddedCnpjOrCpf(std::string_view text)
{
    const std::string characters = CnpjCharacters(text);
    const std::size_t n = characters.size();
    // A count of 0 skips this branch and, like 12 or 13, is filled to a CNPJ of 14.
    if (n >= 1 && n <= 11) return FillLeftToWidth(characters, 11, '0');
    if (n < 14) return FillLeftToWidth(characters, 14, '0');
    return characters;
}

std::string FormatCpf(std::string_view text)
{
    // For example, "123456789" is filled to "00123456789" and printed "001.234.567-89".
    return Lay(FillLeftToWidth(ExtractDigits(text), 11, '0'), "999.999.999-99");
}

std::string FormatCnpj(std::string_view text)
{
    // Lay copies whatever character stands at a "9", so "12ABC34501DE35" prints as
    // "12.ABC.345/01DE-35".
    return Lay(FillLeftToWidth(CnpjCharacters(text), 14, '0'), "99.999.999/9999-99");
}

std::string FormatCnpjOrCpf(std::string_view text)
{
    const std::string characters = CnpjCharacters(text);
    if (characters.empty())
        return {};
    if (characters.size() == 14)
        return FormatCnpj(characters);
    // A number longer than a CPF and not a CNPJ is printed whole, never cut
    // into a CPF.
    return characters.size() <= 11 ? FormatCpf(characters) : characters;
}

std::string FormatCep(std::string_view text)
{
    std::string digits = ExtractDigits(text);
    if (digits.size() < 5)
        digits = FillLeftToWidth(digits, 5, '0');
    // For example, "1234" is filled to "01234"; as a five-digit code it becomes "01234000",
    // printed "01234-000".
    digits = digits.size() == 5 ? FillRightToWidth(digits, 8, '0') : FillLeftToWidth(digits, 8, '0');
    return Lay(digits, "99999-999");
}

// to_string drops leading zeros, so 1310100 is filled back to "01310100" and printed "01310-100".
std::string FormatCepFromInteger(long long value) { return FormatCep(std::to_string(value)); }

std::string ApplyDigitMask(std::string_view digits, std::string_view mask)
{
    const std::string_view text = rtl::TrimView(digits);
    std::string out(mask.size(), ' ');
    std::size_t taken = 0;
    // The mask is walked from its last character back, so the text's last characters land in the
    // last "*"s. "33334444" in "(**)****-****" gives "(00)3333-4444".
    for (std::size_t i = mask.size(); i-- > 0;) {
        if (mask[i] != '*') {
            out[i] = mask[i];
            continue;
        }
        out[i] = taken < text.size() ? text[text.size() - 1 - taken] : '0';
        ++taken;
    }
    return out;
}

std::string FormatPhoneNumber(std::string_view number, std::string_view areaCode)
{
    std::string digits = ExtractDigits(number);
    if (digits.empty())
        return {};
    // The zero is recorded before it is stripped; it is used only to recognise the toll-free form
    // below.
    const bool leadingZero = digits.front() == '0';
    digits = StripLeadingZeros(digits);
    if (digits.size() <= 9 && !areaCode.empty())
        digits = std::string(areaCode.substr(0, 2)) + digits;
    // Past 12 digits, the first two are kept as the country code and the zeros after them are
    // dropped. "5505133334444" becomes "555133334444", printed "+55(51)3333-4444".
    if (digits.size() > 12)
        digits = digits.substr(0, 2) + StripLeadingZeros(digits.substr(2));

    struct MaskRow {
        std::size_t maxDigits;
        const char* mask;
    };
    // The mask by the number of digits; the toll-free form is the one
    // exception to the table.
    static constexpr MaskRow kMasks[] = {
        {8, "****-****"},
        {9, "*****-****"},
        {10, "(**)****-****"},
        {11, "(**)*****-****"},
        {12, "+**(**)****-****"},
    };
    // This is the mask for more than 12 digits; ApplyDigitMask drops any digits beyond its 13
    // "*"s.
    const char* mask = "+**(**)*****-****";
    for (const MaskRow& row : kMasks)
        if (digits.size() <= row.maxDigits) {
            mask = row.mask;
            break;
        }
    // For "08001234567" the stripped digits are "8001234567". The mask's eleven "*"s leave one "0"
    // at the front, giving back "0800-123-4567".
    if (digits.size() == 10 && leadingZero && digits.substr(1, 2) == "00")
        mask = "****-***-****";
    return ApplyDigitMask(digits, mask);
}

}  // namespace framework
