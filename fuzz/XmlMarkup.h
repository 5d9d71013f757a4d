#pragma once
// A well-formed XML file cut into its items (tags, text, CDATA sections,
// comments, processing instructions, the document type declaration), so
// that a test or a fuzz target can spell the same document another way:
// blanks in tags, other quotes, attributes in another order, comments and
// instructions between items. Only the markup is understood; text, CDATA,
// comments and the declarations of the internal subset stay as bytes.
// Independent of the readers on purpose: it is the yardstick they are
// checked against, not another copy of them.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vxfuzz {

struct XmlAttribute {
    std::string_view name;
    std::string_view value;  // as written between the quotes
    char quote = '"';
};

struct XmlItem {
    enum Kind { kText, kStartTag, kEndTag, kEmptyTag, kCData, kComment, kInstruction, kDeclaration, kDoctype };
    Kind kind = kText;
    std::string_view raw;   // the item's bytes as the file writes them
    std::string_view name;  // of a tag or an instruction
    std::vector<XmlAttribute> attributes;  // of a start, empty tag or the declaration
    int depth = 0;           // the number of elements around the item
    int parent = -1;         // the index of the start tag of the element around it
    int match = -1;          // start tag <-> its end tag
    std::string_view defaultNamespace;  // of an element: its own xmlns or the one around it
    bool hasElements = false;  // a start tag: the element holds other elements
    bool hasText = false;      // a start tag: the element holds text other than blanks, or CDATA
    std::size_t subsetEnd = std::string_view::npos;  // a document type declaration: where in `raw` the `]` closing its internal subset stands

    bool IsTag() const { return kind == kStartTag || kind == kEndTag || kind == kEmptyTag; }
    bool OpensElement() const { return kind == kStartTag || kind == kEmptyTag; }
};

inline bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline bool IsBlankText(std::string_view text) {
    for (char c : text)
        if (!IsXmlBlank(c)) return false;
    return true;
}

namespace detail {

inline bool IsNameChar(char c) {
    return !IsXmlBlank(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && c != '?' &&
           c != '&' && c != '!';
}

inline void SkipBlanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsXmlBlank(text[at])) ++at;
}

inline std::string_view Name(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsNameChar(text[at])) ++at;
    return text.substr(start, at - start);
}

// The attributes of a tag from `at` up to its end ("?>", "/>" or ">"); false
// when they are not well-formed.
inline bool Attributes(std::string_view text, std::size_t& at, std::vector<XmlAttribute>& out) {
    for (;;) {
        const std::size_t before = at;
        SkipBlanks(text, at);
        if (at >= text.size()) return false;
        const char c = text[at];
        if (c == '>' || c == '/' || c == '?') return true;
        if (at == before) return false;  // an attribute must follow a blank
        XmlAttribute attribute;
        attribute.name = Name(text, at);
        if (attribute.name.empty()) return false;
        SkipBlanks(text, at);
        if (at >= text.size() || text[at] != '=') return false;
        ++at;
        SkipBlanks(text, at);
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
        attribute.quote = text[at];
        const std::size_t end = text.find(attribute.quote, at + 1);
        if (end == std::string_view::npos) return false;
        attribute.value = text.substr(at + 1, end - at - 1);
        if (attribute.value.find('<') != std::string_view::npos) return false;
        at = end + 1;
        out.push_back(attribute);
    }
}

// Past a quoted literal that starts at `at`; false when it does not end.
inline bool SkipLiteral(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find(text[at], at + 1);
    if (end == std::string_view::npos) return false;
    at = end + 1;
    return true;
}

// A document type declaration from its "<!DOCTYPE" at `at`: its name, an
// external identifier, and an internal subset whose declarations, comments
// and instructions may hold "]" and ">" in their literals and texts. Sets
// `at` past its ">" and `subsetEnd` to the position of the subset's "]";
// false when it is not one.
inline bool Doctype(std::string_view text, std::size_t& at, std::size_t& subsetEnd) {
    const auto word = [&](std::size_t& k) {  // a name or keyword, which "[" ends here
        const std::size_t start = k;
        while (k < text.size() && IsNameChar(text[k]) && text[k] != '[') ++k;
        return k > start;
    };
    std::size_t k = at + 9;
    const std::size_t before = k;
    SkipBlanks(text, k);
    if (k == before || !word(k)) return false;
    subsetEnd = std::string_view::npos;
    for (;;) {  // the external identifier's keywords and literals, up to "[" or ">"
        SkipBlanks(text, k);
        if (k >= text.size()) return false;
        const char c = text[k];
        if (c == '"' || c == '\'') {
            if (!SkipLiteral(text, k)) return false;
        } else if (c == '[' || c == '>') {
            break;
        } else if (!word(k)) {
            return false;
        }
    }
    if (text[k] == '[') {
        ++k;
        for (;;) {
            SkipBlanks(text, k);
            if (k >= text.size()) return false;
            const std::string_view rest = text.substr(k);
            if (rest.front() == ']') break;
            if (rest.starts_with("<!--")) {
                const std::size_t end = text.find("-->", k + 4);
                if (end == std::string_view::npos) return false;
                k = end + 3;
            } else if (rest.starts_with("<?")) {
                const std::size_t end = text.find("?>", k + 2);
                if (end == std::string_view::npos) return false;
                k = end + 2;
            } else if (rest.starts_with("<!")) {  // a markup declaration: up to its ">", outside its literals
                k += 2;
                while (k < text.size() && text[k] != '>') {
                    if (text[k] == '"' || text[k] == '\'') {
                        if (!SkipLiteral(text, k)) return false;
                    } else {
                        ++k;
                    }
                }
                if (k >= text.size()) return false;
                ++k;
            } else if (rest.front() == '%') {  // a parameter entity reference
                const std::size_t end = text.find(';', k);
                if (end == std::string_view::npos) return false;
                k = end + 1;
            } else {
                return false;
            }
        }
        subsetEnd = k - at;
        ++k;
        SkipBlanks(text, k);
    }
    if (k >= text.size() || text[k] != '>') return false;
    at = k + 1;
    return true;
}

}  // namespace detail

// The items of a well-formed file, in file order; nothing when the text is
// not one. A byte-order mark at the head is a text item of its own; a
// reference to an entity the internal subset declares is text.
inline std::optional<std::vector<XmlItem>> CutIntoItems(std::string_view text) {
    using namespace detail;
    std::vector<XmlItem> items;
    std::vector<int> open;  // indexes of the start tags still open
    bool rootSeen = false, doctypeSeen = false;
    std::size_t at = 0;
    const auto push = [&](XmlItem item) {
        item.depth = static_cast<int>(open.size());
        item.parent = open.empty() ? -1 : open.back();
        items.push_back(item);
    };
    while (at < text.size()) {
        if (text[at] != '<') {
            const std::size_t end = std::min(text.find('<', at), text.size());
            XmlItem item;
            item.raw = text.substr(at, end - at);
            if (item.raw.find("]]>") != std::string_view::npos) return std::nullopt;
            if (!IsBlankText(item.raw)) {
                if (open.empty() && !(at == 0 && item.raw == "\xEF\xBB\xBF")) return std::nullopt;
                if (!open.empty()) items[open.back()].hasText = true;
            }
            push(item);
            at = end;
            continue;
        }
        const std::string_view rest = text.substr(at);
        XmlItem item;
        std::size_t end = 0;
        if (rest.starts_with("<!--")) {
            end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return std::nullopt;
            end += 3;
            item.kind = XmlItem::kComment;
        } else if (rest.starts_with("<![CDATA[")) {
            if (open.empty()) return std::nullopt;
            end = text.find("]]>", at + 9);
            if (end == std::string_view::npos) return std::nullopt;
            end += 3;
            item.kind = XmlItem::kCData;
            items[open.back()].hasText = true;
        } else if (rest.starts_with("<?")) {
            std::size_t k = at + 2;
            item.name = Name(text, k);
            if (item.name.empty()) return std::nullopt;
            const bool declaration = item.name == "xml";
            if (declaration) {
                if (!items.empty() && !(items.size() == 1 && items[0].kind == XmlItem::kText && !IsBlankText(items[0].raw)))
                    return std::nullopt;
                if (!Attributes(text, k, item.attributes) || !text.substr(k).starts_with("?>")) return std::nullopt;
                end = k + 2;
            } else {
                end = text.find("?>", k);
                if (end == std::string_view::npos) return std::nullopt;
                end += 2;
            }
            item.kind = declaration ? XmlItem::kDeclaration : XmlItem::kInstruction;
        } else if (rest.starts_with("</")) {
            std::size_t k = at + 2;
            item.name = Name(text, k);
            SkipBlanks(text, k);
            if (open.empty() || k >= text.size() || text[k] != '>' || items[open.back()].name != item.name)
                return std::nullopt;
            end = k + 1;
            item.kind = XmlItem::kEndTag;
            item.match = open.back();
            items[open.back()].match = static_cast<int>(items.size());
            item.defaultNamespace = items[open.back()].defaultNamespace;
            item.raw = text.substr(at, end - at);
            open.pop_back();
            push(item);
            at = end;
            continue;
        } else if (rest.starts_with("<!DOCTYPE")) {
            if (rootSeen || doctypeSeen) return std::nullopt;
            doctypeSeen = true;
            end = at;
            if (!Doctype(text, end, item.subsetEnd)) return std::nullopt;
            item.kind = XmlItem::kDoctype;
        } else if (rest.starts_with("<!")) {
            return std::nullopt;
        } else {
            std::size_t k = at + 1;
            item.name = Name(text, k);
            if (item.name.empty() || !Attributes(text, k, item.attributes)) return std::nullopt;
            if (text.substr(k).starts_with("/>")) {
                item.kind = XmlItem::kEmptyTag;
                end = k + 2;
            } else if (text[k] == '>') {
                item.kind = XmlItem::kStartTag;
                end = k + 1;
            } else {
                return std::nullopt;
            }
            if (open.empty()) {
                if (rootSeen) return std::nullopt;
                rootSeen = true;
            } else {
                items[open.back()].hasElements = true;
            }
            item.defaultNamespace = open.empty() ? std::string_view() : items[open.back()].defaultNamespace;
            for (const XmlAttribute& a : item.attributes)
                if (a.name == "xmlns") item.defaultNamespace = a.value;
            item.raw = text.substr(at, end - at);
            push(item);
            if (item.kind == XmlItem::kStartTag) open.push_back(static_cast<int>(items.size()) - 1);
            at = end;
            continue;
        }
        item.raw = text.substr(at, end - at);
        push(item);
        at = end;
    }
    if (!open.empty() || !rootSeen) return std::nullopt;
    return items;
}

// How a tag is spelt: what stands before each attribute, around its "=" and
// before the tag's end, and the quote of the values (0: each keeps its own).
struct TagSpelling {
    std::string beforeFirstAttribute = " ";
    std::string betweenAttributes = " ";
    std::string beforeEquals, afterEquals;
    std::string beforeClose;  // before ">", "/>" or "?>", and in an end tag
    char quote = 0;
};

// An attribute value written in the quote `quote`: the other quote stays as
// it is, this one becomes a character reference.
inline std::string QuotedValue(const XmlAttribute& attribute, char quote) {
    std::string out(1, quote);
    for (char c : attribute.value) {
        if (c == quote) out += quote == '"' ? "&quot;" : "&apos;";
        else out += c;
    }
    out += quote;
    return out;
}

// A tag (or the declaration) written again, spelt as `spelling` says; the
// attributes in the order given.
inline std::string SpellTag(const XmlItem& item, const std::vector<XmlAttribute>& attributes,
                            const TagSpelling& spelling, std::string_view name = {}) {
    if (name.empty()) name = item.name;
    std::string out;
    switch (item.kind) {
        case XmlItem::kEndTag: return out.append("</").append(name).append(spelling.beforeClose).append(">");
        case XmlItem::kDeclaration: out.append("<?"); break;
        default: out.append("<"); break;
    }
    out.append(name);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const XmlAttribute& a = attributes[i];
        out.append(i == 0 ? spelling.beforeFirstAttribute : spelling.betweenAttributes);
        out.append(a.name).append(spelling.beforeEquals).append("=").append(spelling.afterEquals);
        out.append(QuotedValue(a, spelling.quote ? spelling.quote : a.quote));
    }
    out.append(spelling.beforeClose);
    switch (item.kind) {
        case XmlItem::kEmptyTag: return out.append("/>");
        case XmlItem::kDeclaration: return out.append("?>");
        default: return out.append(">");
    }
}

// Whether a text between two items is a blank that no value holds: it stands
// in an element that holds elements and no text (or outside the root), so an
// XML parser's reader of values never sees it.
inline bool IsIgnorableBlank(const std::vector<XmlItem>& items, std::size_t index) {
    const XmlItem& item = items[index];
    if (item.kind != XmlItem::kText || !IsBlankText(item.raw)) return false;
    if (item.parent < 0) return true;
    const XmlItem& parent = items[item.parent];
    return parent.hasElements && !parent.hasText;
}

// Where the documents of a file of several begin, one after another: at a
// byte-order mark, or at an XML declaration that no such mark stands before
// (the first document at 0, whatever it begins with). `isDocument(piece)`
// says whether a piece is one well-formed document; the pieces, in order,
// each from one beginning to the next; nothing when the text is not
// documents one after another.
template <class IsDocument>
std::vector<std::string_view> SplitDocuments(std::string_view text, IsDocument isDocument) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text.substr(at).starts_with("\xEF\xBB\xBF")) {
            starts.push_back(at);
            at += 2;
        } else if (text.substr(at).starts_with("<?xml") && at + 5 < text.size() && IsXmlBlank(text[at + 5])) {
            starts.push_back(at);
        }
    }
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (const std::size_t start : starts) {
        if (!isDocument(text.substr(begin, start - begin))) continue;
        pieces.push_back(text.substr(begin, start - begin));
        begin = start;
    }
    if (!isDocument(text.substr(begin))) return {};
    pieces.push_back(text.substr(begin));
    return pieces;
}

}  // namespace vxfuzz
