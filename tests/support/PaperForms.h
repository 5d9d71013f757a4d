#pragma once
// A value as a person reading the printed paper writes it out of the XML:
// Brazilian numbers ("1.234,56"), the CPF and the CNPJ with their marks, the
// CEP, an access key in groups of four. Written here on their own, apart
// from the printouts' formatters, so that a fault those formatters share
// cannot pass the tests that compare a printout with them.
#include <cstdio>
#include <string>
#include <string_view>

namespace vxtest::paper {

// Digits grouped by three from the right with ".".
inline std::string GroupThousands(std::string_view digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return out;
}

// The number rounded to `places` decimals: "." every three digits, "," before
// the decimals.
inline std::string Number(double value, int places)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : "," + text.substr(point + 1);
    return sign + GroupThousands(whole) + decimals;
}

inline std::string Money(double value) { return Number(value, 2); }

// The number rounded to `places` decimals, "," before them, no thousands
// marks: "1234,56".
inline std::string Decimal(double value, int places)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// The letters (upper case) and digits of a text.
inline std::string Characters(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            out += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

// "12.345.678/0001-95" for 14 characters (letters of an alphanumeric CNPJ
// kept), "123.456.789-09" for 11 digits, the characters as they are else.
inline std::string CnpjOrCpf(std::string_view text)
{
    const std::string c = Characters(text);
    if (c.size() == 14)
        return c.substr(0, 2) + "." + c.substr(2, 3) + "." + c.substr(5, 3) + "/" + c.substr(8, 4) + "-" + c.substr(12);
    if (c.size() == 11)
        return c.substr(0, 3) + "." + c.substr(3, 3) + "." + c.substr(6, 3) + "-" + c.substr(9);
    return c;
}

// "01001-000".
inline std::string Cep(long long value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08lld", value);
    const std::string digits = buffer;
    return digits.substr(0, 5) + "-" + digits.substr(5);
}

// The characters in groups of four, one blank between groups.
inline std::string KeyInGroups(std::string_view key)
{
    const std::string c = Characters(key);
    std::string out;
    for (std::size_t i = 0; i < c.size(); i += 4)
        out += (i ? " " : "") + c.substr(i, 4);
    return out;
}

// The access key that follows "NFe" or "CTe" in a document's Id: its
// letters (upper case) and digits.
inline std::string AccessKey(std::string_view id)
{
    std::string key = Characters(id);
    if (key.starts_with("NFE") || key.starts_with("CTE"))
        key.erase(0, 3);
    return key;
}

// The name of an NF-e's or NFC-e's PDF as its user finds it in the folder:
// the access key, then "-nfe.pdf".
inline std::string NFePdfName(std::string_view id) { return AccessKey(id) + "-nfe.pdf"; }

// The name of a CT-e's PDF: the digits of its Id, then "-cte.pdf".
inline std::string CTePdfName(std::string_view id)
{
    std::string digits;
    for (char c : id)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits + "-cte.pdf";
}

// A whole number zero-filled to `width` digits: "004".
inline std::string ZeroFilled(long long value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

// A whole number zero-filled to `width` digits, grouped by three: "000.000.004".
inline std::string GroupedNumber(long long value, int width) { return GroupThousands(ZeroFilled(value, width)); }

}  // namespace vxtest::paper
