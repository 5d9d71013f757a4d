#include "framework/xml/XmlText.h"

#include <algorithm>
#include <array>

#include "framework/xml/CanonicalXml.h"
#include "rtl/Cp1252.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// How far into a text IsUtf8Declared looks.
constexpr size_t kDeclarationWindow = 50;


char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Position of `what` in `text` from `from`, letter case ignored (Windows-1252
// letters included); npos when absent.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0) {
    if (what.empty() || from > text.size()) return std::string_view::npos;
    for (size_t i = from; i + what.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && rtl::AnsiUpperChar(text[i + k]) == rtl::AnsiUpperChar(what[k]))
            ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

// The XML declaration at the start of a text (blanks before it tolerated).
struct LeadingDeclaration {
    bool found = false;
    size_t end = 0;             // just after its "?>"
    bool hasEncoding = false;
    std::string_view encoding;  // the value, without quotes
};

LeadingDeclaration FindLeadingDeclaration(std::string_view text) {
    LeadingDeclaration d;
    size_t i = 0;
    while (i < text.size() && IsXmlBlank(text[i])) ++i;
    if (text.size() - i < 6 || !EqualsNoCase(text.substr(i, 5), "<?xml") ||
        !(IsXmlBlank(text[i + 5]) || text[i + 5] == '?'))
        return d;
    const size_t end = ProcessingInstructionEnd(text, i);
    if (end == std::string_view::npos) return d;
    d.found = true;
    d.end = end;
    // encoding <blanks> = <blanks> quote value quote
    const std::string_view decl = text.substr(i, end - i);
    size_t p = FindNoCase(decl, "encoding");
    if (p == std::string_view::npos) return d;
    p += 8;
    while (p < decl.size() && IsXmlBlank(decl[p])) ++p;
    if (p >= decl.size() || decl[p] != '=') return d;
    ++p;
    while (p < decl.size() && IsXmlBlank(decl[p])) ++p;
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return d;
    const size_t valueEnd = decl.find(decl[p], p + 1);
    if (valueEnd == std::string_view::npos) return d;
    d.hasEncoding = true;
    d.encoding = decl.substr(p + 1, valueEnd - p - 1);
    return d;
}

// Whether the text claims to be UTF-8: the exact test, or a leading
// declaration naming UTF-8 in any spelling.
bool ClaimsUtf8(std::string_view text, const LeadingDeclaration& d) {
    return IsUtf8Declared(text) || (d.hasEncoding && EqualsNoCase(d.encoding, "utf-8"));
}

struct EntityPair {
    std::string_view entity;
    std::string_view character;
};

// Replaced one after the other, in this order, each over the whole text.
constexpr std::array<EntityPair, 32> kEntities = {{
    {"&amp;", "&"},        {"&lt;", "<"},         {"&gt;", ">"},
    {"&quot;", "\""},      {"&#39;", "'"},
    {"&aacute;", "\xE1"},  {"&Aacute;", "\xC1"},  {"&acirc;", "\xE2"},   {"&Acirc;", "\xC2"},
    {"&atilde;", "\xE3"},  {"&Atilde;", "\xC3"},  {"&agrave;", "\xE0"},  {"&Agrave;", "\xC0"},
    {"&eacute;", "\xE9"},  {"&Eacute;", "\xC9"},  {"&ecirc;", "\xEA"},   {"&Ecirc;", "\xCA"},
    {"&iacute;", "\xED"},  {"&Iacute;", "\xCD"},
    {"&oacute;", "\xF3"},  {"&Oacute;", "\xD3"},  {"&otilde;", "\xF5"},  {"&Otilde;", "\xD5"},
    {"&ocirc;", "\xF4"},   {"&Ocirc;", "\xD4"},
    {"&uacute;", "\xFA"},  {"&Uacute;", "\xDA"},  {"&uuml;", "\xFC"},    {"&Uuml;", "\xDC"},
    {"&ccedil;", "\xE7"},  {"&Ccedil;", "\xC7"},
    {"&apos;", "'"},
}};

// What replacing each of kEntities over the whole text in turn gives, in one
// pass. Only "&amp;" (the first) can make a new entity: the '&' it leaves,
// with the text after it, may spell a later one ("&amp;lt;" gives "<").
// The others leave characters that no entity holds, and every entity starts
// at its own '&' and holds no other, so their matches never overlap.
std::string ReplaceEntities(std::string_view text) {
    constexpr std::string_view kAmp = "&amp;";
    // The later entity that `rest` spells after its first `skip` characters.
    const auto laterEntity = [](std::string_view rest, std::size_t skip) -> const EntityPair* {
        for (std::size_t k = 1; k < kEntities.size(); ++k)
            if (rest.starts_with(kEntities[k].entity.substr(skip))) return &kEntities[k];
        return nullptr;
    };
    std::string r;
    r.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('&', from)) != std::string_view::npos;) {
        r.append(text, from, at - from);
        if (text.substr(at).starts_with(kAmp)) {
            const EntityPair* e = laterEntity(text.substr(at + kAmp.size()), 1);
            r.append(e ? e->character : "&");
            from = at + kAmp.size() + (e ? e->entity.size() - 1 : 0);
        } else if (const EntityPair* e = laterEntity(text.substr(at), 0)) {
            r.append(e->character);
            from = at + e->entity.size();
        } else {
            r += '&';
            from = at + 1;
        }
    }
    r.append(text, from);
    return r;
}

// Accented Windows-1252 letters and their base letters, by code range.
struct AccentRange {
    unsigned char first, last;
    char base;
};

constexpr std::array<AccentRange, 14> kAccents = {{
    {0xC0, 0xC4, 'A'}, {0xC7, 0xC7, 'C'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'},
    {0xD1, 0xD1, 'N'}, {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'},
    {0xE0, 0xE4, 'a'}, {0xE7, 0xE7, 'c'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'},
    {0xF1, 0xF1, 'n'}, {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'},
}};

}  // namespace

std::string AnsiTextToUtf8(std::string_view text) { return rtl::AnsiToUtf8(text); }

std::string Utf8TextToAnsi(std::string_view text) {
    return rtl::Utf8ToAnsi(text).value_or(std::string());
}

std::string DecodeTextIfUtf8(std::string_view text, bool isUtf8) {
    if (isUtf8)
        if (auto ansi = rtl::Utf8ToAnsi(text)) return std::move(*ansi);
    return std::string(text);
}

bool IsUtf8Declared(std::string_view text) {
    const std::string head = rtl::LowerCase(text.substr(0, kDeclarationWindow));
    return head.find("encoding=\"utf-8\"") != std::string::npos;
}

std::string EncodeXmlAsUtf8(std::string_view xml) {
    const LeadingDeclaration d = FindLeadingDeclaration(xml);
    if (ClaimsUtf8(xml, d) && rtl::IsWellFormedUtf8(xml)) return std::string(xml);
    const std::string_view body = d.found ? xml.substr(d.end) : xml;
    std::string r(kUtf8Declaration);
    rtl::AppendAnsiToUtf8(r, body);
    return r;
}

XmlBytesForm XmlBytesFormOf(std::string_view bytes) {
    XmlBytesForm form;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) form.bomSize = kUtf8Bom.size();
    const std::string_view b = bytes.substr(form.bomSize);
    const LeadingDeclaration d = FindLeadingDeclaration(b);
    form.claimsUtf8 = ClaimsUtf8(b, d);
    // Another encoding declared: the bytes as they stand.
    form.tryUtf8 = form.bomSize > 0 || form.claimsUtf8 || !d.hasEncoding;
    return form;
}

std::string DecodeXmlBytes(std::string_view bytes) {
    if (HasUtf16Bom(bytes)) {
        try {
            return DecodeXmlBytes(Utf16BytesToUtf8(bytes));
        } catch (const EDamagedXml&) {
            // Not UTF-16 after all: the bytes as they stand, as below.
        }
    }
    const XmlBytesForm form = XmlBytesFormOf(bytes);
    const std::string_view b = bytes.substr(form.bomSize);
    if (!form.tryUtf8) return std::string(b);  // another encoding
    const bool claimsUtf8 = form.claimsUtf8;
    std::string text;
    if (auto ansi = rtl::Utf8ToAnsi(b))
        text = std::move(*ansi);
    else
        text.assign(b);  // not UTF-8 after all: Windows-1252 as it stands
    // The text is Windows-1252 now: a declaration saying UTF-8 would lie.
    // (RemoveFirstProcessingInstruction, in place.)
    if (claimsUtf8) {
        const size_t open = text.find("<?");
        const size_t end = open == std::string::npos ? open : ProcessingInstructionEnd(text, open);
        if (end != std::string::npos) text.erase(open, end - open);
    }
    return text;
}

std::string DecodeUtf8Xml(std::string_view xml) {
    if (!IsUtf8Declared(xml)) return std::string(xml);
    return RemoveFirstProcessingInstruction(DecodeTextIfUtf8(xml, true));
}

size_t ProcessingInstructionEnd(std::string_view text, size_t open, size_t* examined) {
    size_t looked = 0;
    // `what` in `in` from `from`; counts what the search looks at.
    const auto find = [&looked](std::string_view in, std::string_view what, size_t from) {
        const size_t at = in.find(what, from);
        if (from < in.size()) looked += (at == std::string_view::npos ? in.size() : at + what.size()) - from;
        return at;
    };
    // Every search stops at the next "<": a text of many unclosed
    // instructions is still read in time linear in its size.
    const size_t from = std::min(open + 2, text.size());
    const size_t nextTag = find(text, "<", from);
    const std::string_view inside =
        text.substr(from, nextTag == std::string_view::npos ? std::string_view::npos : nextTag - from);
    size_t end = nextTag;
    if (const size_t close = find(inside, "?>", 0); close != std::string_view::npos)
        end = from + close + 2;
    // A malformed instruction (its "?" missing) ends at its own ">", never
    // at a "?>" of the markup that follows.
    else if (const size_t gt = find(inside, ">", 0); gt != std::string_view::npos)
        end = from + gt + 1;
    if (examined) *examined += looked;
    return end;
}

std::string FindFirstProcessingInstruction(std::string_view text) {
    const size_t open = text.find("<?");
    if (open == std::string_view::npos) return {};
    const size_t end = ProcessingInstructionEnd(text, open);
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(open, end - open));
}

std::string RemoveFirstProcessingInstruction(std::string_view text) {
    const std::string pi = FindFirstProcessingInstruction(text);
    if (pi.empty()) return std::string(text);
    const size_t at = text.find(pi);
    std::string r(text.substr(0, at));
    r.append(text.substr(at + pi.size()));
    return r;
}

std::string ReplaceIfPresent(std::string_view text, std::string_view oldText,
                             std::string_view newText) {
    if (oldText.empty() || text.find(oldText) == std::string_view::npos) return std::string(text);
    return rtl::ReplaceAll(text, oldText, newText);
}

std::string ConvertXmlEntities(std::string_view text, bool decode, bool fromUtf8) {
    if (decode) {
        std::string r = DecodeTextIfUtf8(text, fromUtf8);
        if (r.find('&') == std::string::npos) return r;
        return ReplaceEntities(r);
    }
    std::string r;
    r.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            case '\'': r += "&#39;"; break;
            default: r += c; break;
        }
    }
    return r;
}

char BaseLetterOf(char c) {
    const auto b = static_cast<unsigned char>(c);
    for (const AccentRange& a : kAccents)
        if (b >= a.first && b <= a.last) return a.base;
    return c;
}

std::string StripAccents(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    for (const char c : text) {
        const char base = BaseLetterOf(c);
        const bool kept = base == '\b' || base == '\n' || base == '\r' || (base >= ' ' && base <= '~');
        r += kept ? base : ' ';
    }
    return r;
}

std::string ExtractResponseTagText(std::string_view text, std::string_view element,
                                   bool withTags) {
    if (element.empty()) return {};
    for (const std::string_view prefix : {std::string_view(), std::string_view("ns2:")}) {
        const std::string name = std::string(prefix) + std::string(element);
        // "<name" followed by ">", "/" or a blank.
        size_t open = 0;
        for (size_t from = 0;; from = open + 1) {
            open = FindNoCase(text, "<" + name, from);
            if (open == std::string_view::npos) break;
            const size_t after = open + 1 + name.size();
            if (after < text.size() &&
                (text[after] == '>' || text[after] == '/' || IsXmlBlank(text[after])))
                break;
        }
        if (open == std::string_view::npos) continue;
        const size_t openEnd = text.find('>', open);
        if (openEnd == std::string_view::npos) continue;
        if (text[openEnd - 1] == '/')  // <name/>
            return withTags ? std::string(text.substr(open, openEnd + 1 - open)) : std::string();
        const size_t close = FindNoCase(text, "</" + name + ">", openEnd + 1);
        if (close == std::string_view::npos) continue;
        if (withTags) return std::string(text.substr(open, close + name.size() + 3 - open));
        return std::string(text.substr(openEnd + 1, close - openEnd - 1));
    }
    return {};
}

std::string TextBetweenTags(std::string_view text, std::string_view tag, bool ignoreCase) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    auto find = [&](std::string_view what, size_t from) {
        return ignoreCase ? FindNoCase(text, what, from) : text.find(what, from);
    };
    const size_t start = find(open, 0);
    if (start == std::string_view::npos) return {};
    const size_t from = start + open.size();
    const size_t end = find(close, from);
    return std::string(text.substr(from, end == std::string_view::npos ? std::string_view::npos
                                                                         : end - from));
}

std::string StripMarkupTags(std::string_view text) {
    std::string r;
    r.reserve(text.size());
    size_t tagStart = std::string::npos;  // position in r of the last "<" not yet closed
    for (const char c : text) {
        if (c == '>' && tagStart != std::string::npos) {
            r.resize(tagStart);
            tagStart = std::string::npos;
            continue;
        }
        if (c == '<') tagStart = r.size();
        r += c;
    }
    return r;
}

}  // namespace framework
