#pragma once
// A libFuzzer mutator that changes how a well-formed file is spelt, never
// what its elements hold: blanks in tags, quotes, the order of attributes, processing
// instructions and comments holding markup, character references, namespace
// prefixes bound to the element's own namespace, CDATA sections, blanks
// between elements, empty elements written both ways; and attributes no
// reader reads, whose names end or whose values hold another attribute's. Each result is
// well-formed and reads, for an XML parser, as the file did; so any
// difference between what the collections read and what the parser reads is
// a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/XmlMarkup.h"

namespace vxfuzz {

class StructuralMutator {
public:
    StructuralMutator(std::string_view text, const std::vector<XmlItem>& items, std::mt19937& random)
        : text_(text), items_(items), random_(random), out_(items.size()), before_(items.size() + 1),
          touched_(items.size(), false) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            out_[i] = std::string(items[i].raw);
            if (items[i].kind == XmlItem::kDeclaration ||
                (i == 0 && items[i].kind == XmlItem::kText && !IsBlankText(items[i].raw)))
                firstGap_ = i + 1;
            if (items[i].OpensElement()) names_.insert(items[i].name);
        }
    }

    // Applies one change chosen at random; false when the one chosen found
    // nothing to change.
    bool MutateOnce() {
        switch (Below(11)) {
            case 0: return TagBlanks();
            case 1: return Quotes();
            case 2: return Reorder();
            case 3: return InsertMarkupHolder(/*comment=*/false);
            case 4: return InsertMarkupHolder(/*comment=*/true);
            case 5: return Reference();
            case 6: return Prefix();
            case 7: return CData();
            case 8: return BlankBetweenElements();
            case 9: return ForeignAttribute();
            default: return EmptyElement();
        }
    }

    std::string Result() const {
        std::string out;
        for (std::size_t i = 0; i < items_.size(); ++i) out.append(before_[i]).append(out_[i]);
        return out.append(before_[items_.size()]);
    }

private:
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

    // A random untouched item for which `fits` holds (npos: none found).
    template <class Fits>
    std::size_t Pick(Fits fits) {
        for (int attempt = 0; attempt < 64; ++attempt) {
            const std::size_t i = Below(items_.size());
            if (!touched_[i] && fits(items_[i])) return i;
        }
        return std::string::npos;
    }

    // Blanks as XML allows them in a tag: space, tab, CR, LF.
    std::string Blanks(std::size_t atLeast) {
        static constexpr std::string_view kBlanks[] = {" ", "\t", "\n", "\r\n", "\r", "  "};
        std::string out;
        const std::size_t count = atLeast + Below(3);
        for (std::size_t i = 0; i < count; ++i) out += kBlanks[Below(std::size(kBlanks))];
        return out;
    }

    std::string SpellAgain(std::size_t i, const std::vector<XmlAttribute>& attributes, std::string_view name = {}) {
        TagSpelling s;
        s.beforeFirstAttribute = Blanks(1);
        s.betweenAttributes = Blanks(1);
        s.beforeEquals = Blanks(0);
        s.afterEquals = Blanks(0);
        s.beforeClose = Blanks(0);
        touched_[i] = true;
        return SpellTag(items_[i], attributes, s, name);
    }

    bool TagBlanks() {
        const std::size_t i = Pick([](const XmlItem& item) { return item.IsTag() || item.kind == XmlItem::kDeclaration; });
        if (i == std::string::npos) return false;
        out_[i] = SpellAgain(i, items_[i].attributes);
        return true;
    }

    bool Quotes() {
        const std::size_t i = Pick([](const XmlItem& item) { return !item.attributes.empty(); });
        if (i == std::string::npos) return false;
        std::vector<XmlAttribute> attributes = items_[i].attributes;
        for (XmlAttribute& a : attributes)
            if (OneIn(2)) a.quote = a.quote == '"' ? '\'' : '"';
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    bool Reorder() {
        const std::size_t i = Pick([](const XmlItem& item) { return item.OpensElement() && item.attributes.size() > 1; });
        if (i == std::string::npos) return false;
        std::vector<XmlAttribute> attributes = items_[i].attributes;
        std::shuffle(attributes.begin(), attributes.end(), random_);
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    // Markup that is no markup once it stands in a comment or an
    // instruction: tags of the document's own elements, or a copy of one of
    // its elements whole (a document, a group, a value).
    std::string FakeMarkup() {
        if (OneIn(3)) {
            const std::size_t i = Pick([](const XmlItem& item) { return item.kind == XmlItem::kStartTag; });
            if (i != std::string::npos) {
                const std::size_t begin = static_cast<std::size_t>(items_[i].raw.data() - text_.data());
                const XmlItem& end = items_[items_[i].match];
                const std::size_t stop = static_cast<std::size_t>(end.raw.data() - text_.data()) + end.raw.size();
                if (stop - begin <= 65536) return std::string(text_.substr(begin, stop - begin));
            }
        }
        auto name = names_.begin();
        std::advance(name, static_cast<std::ptrdiff_t>(Below(names_.size())));
        const std::string n(*name);
        switch (Below(5)) {
            case 0: return "<" + n + ">987654321</" + n + ">";
            case 1: return "</" + n + ">";
            case 2: return "<" + n + ">";
            case 3: return "<" + n + " Id=\"NFe11111111111111111111111111111111111111111111\">";
            default: return "<" + n + "/>";
        }
    }

    // Where a text of an element may be split without cutting a reference
    // or a UTF-8 sequence.
    std::size_t SplitPoint(std::string_view text) {
        std::size_t at = Below(text.size() + 1);
        while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        const std::size_t amp = text.rfind('&', at == 0 ? 0 : at - 1);
        if (amp != std::string_view::npos && amp < at) {
            const std::size_t semicolon = text.find(';', amp);
            if (semicolon != std::string_view::npos && semicolon >= at) at = amp;
        }
        return at;
    }

    bool InsertMarkupHolder(bool comment) {
        std::string content = FakeMarkup();
        if (comment) {
            if (content.find("--") != std::string::npos || content.back() == '-') content = "x";
            content = "<!--" + std::string(OneIn(2) ? " " : "") + content + "-->";
        } else {
            if (content.find("?>") != std::string::npos) content = "x";
            static constexpr std::string_view kTargets[] = {"x", "pi", "xml-stylesheet", "nNF", "NFe"};
            content = "<?" + std::string(kTargets[Below(std::size(kTargets))]) + " " + content + "?>";
        }
        // Between two items, or inside a value's text.
        if (OneIn(2)) {
            const std::size_t i = Pick([](const XmlItem& item) { return item.kind == XmlItem::kText && item.parent >= 0; });
            if (i != std::string::npos) {
                const std::size_t at = SplitPoint(items_[i].raw);
                out_[i] = std::string(items_[i].raw.substr(0, at)) + content + std::string(items_[i].raw.substr(at));
                touched_[i] = true;
                return true;
            }
        }
        before_[firstGap_ + Below(before_.size() - firstGap_)] += content;
        return true;
    }

    // One character of a text or an attribute value written as a character
    // reference (decimal or hexadecimal) or a predefined entity.
    std::string AsReference(std::string_view text, std::size_t& at) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xC0) {  // a UTF-8 sequence: its code point
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (at + length > text.size()) return {};
            code = lead & (0x3F >> (length - 1));
            for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        } else if (lead >= 0x80) {
            return {};
        }
        at += length;
        if (code == '>' && OneIn(2)) return "&gt;";
        if (code == '"' && OneIn(2)) return "&quot;";
        if (code == '\'' && OneIn(2)) return "&apos;";
        char buffer[32];
        if (OneIn(2)) std::snprintf(buffer, sizeof buffer, "&#%s%u;", OneIn(4) ? "00" : "", static_cast<unsigned>(code));
        else std::snprintf(buffer, sizeof buffer, OneIn(2) ? "&#x%X;" : "&#x%x;", static_cast<unsigned>(code));
        return buffer;
    }

    // A random place in a text outside its references, not in the middle of
    // a UTF-8 sequence; npos when there is none.
    std::size_t ReferencePoint(std::string_view text) {
        for (int attempt = 0; attempt < 16 && !text.empty(); ++attempt) {
            const std::size_t at = SplitPoint(text);
            if (at >= text.size()) continue;
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '&' || c == '<' || c == '\r' || c == '\n' || c == '\t' || (c >= 0x80 && c < 0xC0)) continue;
            return at;
        }
        return std::string::npos;
    }

    std::string WithReference(std::string_view text, std::size_t at) {
        std::size_t next = at;
        const std::string reference = AsReference(text, next);
        if (reference.empty()) return {};
        return std::string(text.substr(0, at)) + reference + std::string(text.substr(next));
    }

    bool Reference() {
        if (OneIn(2)) {
            const std::size_t i = Pick([](const XmlItem& item) {
                return item.kind == XmlItem::kText && item.parent >= 0 && !IsBlankText(item.raw);
            });
            if (i == std::string::npos) return false;
            const std::size_t at = ReferencePoint(items_[i].raw);
            if (at == std::string::npos) return false;
            std::string changed = WithReference(items_[i].raw, at);
            if (changed.empty()) return false;
            out_[i] = std::move(changed);
            touched_[i] = true;
            return true;
        }
        const std::size_t i = Pick([](const XmlItem& item) { return item.OpensElement() && !item.attributes.empty(); });
        if (i == std::string::npos) return false;
        std::vector<XmlAttribute> attributes = items_[i].attributes;
        XmlAttribute& a = attributes[Below(attributes.size())];
        const std::size_t at = ReferencePoint(a.value);
        if (at == std::string::npos) return false;
        const std::string& changed = strings_.emplace_back(WithReference(a.value, at));
        if (changed.empty()) return false;
        a.value = changed;
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    // A namespace prefix the file does not use.
    std::string UnusedPrefix() const {
        for (int n = 0;; ++n) {
            std::string prefix = n == 0 ? "p" : "ns" + std::to_string(n);
            if (text_.find("xmlns:" + prefix) == std::string_view::npos &&
                text_.find("<" + prefix + ":") == std::string_view::npos)
                return prefix;
        }
    }

    // An attribute the document's readers must not take for another: its
    // name ends with an attribute's name ("xId"), or is that name in another
    // namespace ("q:Id"), or its value holds markup and another attribute
    // ("Id=\"NFe999\" /> >").
    // Only on an element that has attributes: the readers read a value
    // element's text as "<name>text</name>", so that an attribute on an
    // element the layouts give none (which no valid file holds) hides it.
    bool ForeignAttribute() {
        const std::size_t i = Pick([](const XmlItem& item) { return item.OpensElement() && !item.attributes.empty(); });
        if (i == std::string::npos) return false;
        const XmlItem& item = items_[i];
        std::vector<XmlAttribute> attributes = item.attributes;
        const std::string_view name = attributes[Below(attributes.size())].name;
        if (name.find(':') != std::string_view::npos || name.starts_with("xmlns")) return false;
        bool taken = false;
        const auto insert = [&](std::string_view attributeName, std::string_view value, char quote) {
            for (const XmlAttribute& a : attributes) taken |= a.name == attributeName;
            attributes.insert(attributes.begin() + static_cast<std::ptrdiff_t>(Below(attributes.size() + 1)),
                              XmlAttribute{strings_.emplace_back(attributeName), strings_.emplace_back(value), quote});
        };
        const std::string fake = "NFe11111111111111111111111111111111111111111111";
        switch (Below(3)) {
            case 0: insert("x" + std::string(name), fake, '"'); break;
            case 1: {
                const std::string prefix = UnusedPrefix();
                insert("xmlns:" + prefix, "urn:other:" + prefix, '"');
                insert(prefix + ":" + std::string(name), fake, '\'');
                break;
            }
            default: insert("note", std::string(name) + "='" + fake + "' /> >", '"'); break;
        }
        if (taken) return false;  // an attribute of that name is there already
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    // An element spelt with a prefix bound to its own namespace.
    bool Prefix() {
        const std::size_t i = Pick([](const XmlItem& item) {
            return item.OpensElement() && !item.defaultNamespace.empty() &&
                   item.name.find(':') == std::string_view::npos;
        });
        if (i == std::string::npos) return false;
        const XmlItem& item = items_[i];
        if (item.kind == XmlItem::kStartTag && touched_[item.match]) return false;
        const std::string prefix = UnusedPrefix();
        const std::string& name = strings_.emplace_back(prefix + ":" + std::string(item.name));
        const std::string& declaration = strings_.emplace_back("xmlns:" + prefix);
        std::vector<XmlAttribute> attributes = item.attributes;
        attributes.insert(attributes.begin() + static_cast<std::ptrdiff_t>(Below(attributes.size() + 1)),
                          XmlAttribute{declaration, item.defaultNamespace, '"'});
        out_[i] = SpellAgain(i, attributes, name);
        if (item.kind == XmlItem::kStartTag) out_[item.match] = SpellAgain(item.match, {}, name);
        return true;
    }

    // Part of a value's text as a CDATA section.
    bool CData() {
        const std::size_t i = Pick([&](const XmlItem& item) {
            return item.kind == XmlItem::kText && item.parent >= 0 && !items_[item.parent].hasElements;
        });
        if (i == std::string::npos) return false;
        const std::string_view text = items_[i].raw;
        std::size_t a = SplitPoint(text), b = SplitPoint(text);
        if (a > b) std::swap(a, b);
        std::string content;
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (std::size_t k = a; k < b;) {
            if (text[k] != '&') {
                content += text[k++];
                continue;
            }
            bool known = false;
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(k).starts_with(entity)) {
                    content += c;
                    k += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known) return false;  // a character reference: left as it is
        }
        if (content.find("]]>") != std::string::npos) return false;
        out_[i] = std::string(text.substr(0, a)) + "<![CDATA[" + content + "]]>" + std::string(text.substr(b));
        touched_[i] = true;
        return true;
    }

    bool BlankBetweenElements() {
        const std::size_t i = firstGap_ + Below(items_.size() - firstGap_);
        if (i == 0 || i >= items_.size()) return false;
        if (IsIgnorableBlank(items_, i)) {
            if (touched_[i]) return false;
            out_[i] = OneIn(2) ? "\r\n" + std::string(2 * static_cast<std::size_t>(items_[i].depth), ' ') : Blanks(1);
            touched_[i] = true;
            return true;
        }
        const XmlItem& next = items_[i];
        if (next.kind == XmlItem::kText || items_[i - 1].kind == XmlItem::kText) return false;
        const int around = next.kind == XmlItem::kEndTag ? next.match : next.parent;
        if (around >= 0 && (!items_[around].hasElements || items_[around].hasText)) return false;
        before_[i] += Blanks(1);
        return true;
    }

    bool EmptyElement() {
        const std::size_t i = Pick([&](const XmlItem& item) {
            return item.kind == XmlItem::kEmptyTag ||
                   (item.kind == XmlItem::kStartTag && item.match == &item - items_.data() + 1);
        });
        if (i == std::string::npos) return false;
        XmlItem item = items_[i];
        if (item.kind == XmlItem::kEmptyTag) {
            item.kind = XmlItem::kStartTag;
            out_[i] = SpellTag(item, item.attributes, TagSpelling{}) + "</" + std::string(item.name) + ">";
        } else {
            if (touched_[i + 1]) return false;
            item.kind = XmlItem::kEmptyTag;
            out_[i] = SpellTag(item, item.attributes, TagSpelling{});
            out_[i + 1].clear();
            touched_[i + 1] = true;
        }
        touched_[i] = true;
        return true;
    }

    std::string_view text_;
    const std::vector<XmlItem>& items_;
    std::mt19937& random_;
    std::vector<std::string> out_;     // each item as it is written now
    std::vector<std::string> before_;  // what is inserted before item i (the last: after the last item)
    std::vector<bool> touched_;        // items written anew, which no other change may write again
    std::set<std::string_view> names_;  // the elements' names
    std::deque<std::string> strings_;   // texts the changed attributes point into
    std::size_t firstGap_ = 0;          // nothing is inserted before the declaration
};

// The libFuzzer custom mutator's work: the file in `data` spelt otherwise
// by one to four changes, within `maxSize` bytes; its size. A file that is
// not well-formed XML is left as it is.
inline std::size_t MutateSpelling(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto items = CutIntoItems(text);
    if (!items) return size;
    std::mt19937 random(seed);
    for (int attempt = 0; attempt < 8; ++attempt) {
        StructuralMutator mutator(text, *items, random);
        const int changes = 1 + static_cast<int>(random() % 4);
        bool changed = false;
        for (int k = 0; k < changes; ++k) changed |= mutator.MutateOnce();
        if (!changed) continue;
        const std::string result = mutator.Result();
        if (result.size() > maxSize || result == text) continue;
        std::memcpy(data, result.data(), result.size());
        return result.size();
    }
    return size;
}

}  // namespace vxfuzz
