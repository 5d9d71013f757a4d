/*
 * Decodes a field's text in three passes: the predefined entities are replaced in a fixed order,
 * any "&#" left is handed to DecodeCharacterReferences, and the result is trimmed.
 * DecodeCharacterReferences copies text up to each "&#" and asks DecodeReferenceAt to append that
 * reference's character, resuming where it says the reference ends.
 */
#include "framework/xml/XmlEntityDecoder.h"

#include "framework/TextConcat.h"
#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

// Past this, accumulation stops, so a long digit run cannot wrap around into a valid code point;
// such values become "?".
constexpr char32_t kMaxCodePoint = 0x10FFFF;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The Windows-1252 character of a code point; "?" for NUL, for code points
// beyond Unicode and for characters the code page lacks.
char CharOfCodePoint(char32_t codePoint) {
    if (codePoint == 0 || codePoint > kMaxCodePoint) return '?';
    return rtl::UnicodeToCp1252(codePoint, '?');
}

[[noreturn]] void InvalidReference(std::string_view piece) {
    throw rtl::EConvertError(Concat({"'", piece, "' não é um valor inteiro válido"}));
}

// Appends the character of the reference that starts at s[amp] ("&#") and
// returns the index after it; returns amp when there is no reference there.
size_t DecodeReferenceAt(std::string_view s, size_t amp, std::string& out) {
    size_t j = amp + 2;
    if (j < s.size() && s[j] == 'x') {
        ++j;
        const size_t semi = s.find(';', j);
        const size_t end = semi == std::string_view::npos ? s.size() : semi;
        // "&#x;" or a bare "&#x" at the end of the text has no digits and is refused.
        if (end == j) InvalidReference(s.substr(amp, end - amp));
        char32_t codePoint = 0;
        for (size_t k = j; k < end; ++k) {
            const int digit = HexValue(s[k]);
            if (digit < 0) InvalidReference(s.substr(amp, end - amp));
            // Every digit is still checked after the cap, so "&#x110000z;" raises, while
            // "&#x110000;" gives "?".
            if (codePoint <= kMaxCodePoint) codePoint = codePoint * 16 + static_cast<char32_t>(digit);
        }
        out += CharOfCodePoint(codePoint);
        // Without a ";" the reference runs to the end of the text, so the whole rest is consumed.
        return semi == std::string_view::npos ? s.size() : semi + 1;
    }
    size_t k = j;
    char32_t codePoint = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
        if (codePoint <= kMaxCodePoint) codePoint = codePoint * 10 + static_cast<char32_t>(s[k] - '0');
        ++k;
    }
    // "&#12a" or "&#" at the end yields amp, leaving the caller to copy it literally.
    if (k == j || k >= s.size() || s[k] != ';') return amp;  // not a decimal reference
    out += CharOfCodePoint(codePoint);
    return k + 1;
}

std::string DecodeCharacterReferences(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const size_t amp = s.find("&#", i);
        if (amp == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, amp - i));
        const size_t next = DecodeReferenceAt(s, amp, out);
        // Copying "&#" and moving past it keeps the scan from finding the same "&#" forever.
        if (next == amp) {
            out += "&#";
            i = amp + 2;
        } else {
            i = next;
        }
    }
    return out;
}

}  // namespace

std::string DecodeXmlEntities(std::string_view text) {
    // Text without "&" skips every replacement and is only trimmed.
    if (text.find('&') == std::string_view::npos) return rtl::Trim(text);
    std::string s = rtl::ReplaceAll(text, "&amp;", "&");
    s = rtl::ReplaceAll(s, "&lt;", "<");
    s = rtl::ReplaceAll(s, "&gt;", ">");
    s = rtl::ReplaceAll(s, "&quot;", "\"");
    s = rtl::ReplaceAll(s, "&#39;", "'");
    // "&amp;#65;" becomes "&#65;" above and then "A" here, because "&amp;" is replaced first.
    if (s.find("&#") != std::string::npos) s = DecodeCharacterReferences(s);
    return rtl::Trim(s);
}

}  // namespace framework
