#pragma once
// A libFuzzer mutator that changes how a well-formed file is spelt, never
// what its elements hold: blanks in tags, quotes, the order of attributes, processing
// instructions and comments holding markup, character references, namespace
// prefixes bound to the element's own namespace, CDATA sections, blanks
// between elements, empty elements written both ways; attributes no
// reader reads, whose names end or whose values hold another attribute's,
// and attributes on the elements of values; a document type declaration
// whose internal subset holds copies of the document's elements in its
// comments, instructions and literals, and entities that values and
// attribute values refer to, attributes that its attribute lists default
// (taken out of their tags, or overridden by every tag) and entities that
// hold elements whole in their place; copies of elements with other values in a
// foreign namespace or in another of ours; prefixed attributes of our
// namespaces; elements inside fields; UTF-16; the documents joined once more
// after themselves, the copy beginning with a byte-order mark or another
// spelling of the declaration. Each result is well-formed (documents one
// after another) and reads, for a namespace-aware XML parser, as the file
// did; so any difference between what the collections read and what the
// parser reads is a finding.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/XmlMarkup.h"

namespace vxfuzz {

// Our namespaces: the NF-e's, the CT-e's, the XML signature's.
inline constexpr std::string_view kOurNamespaces[] = {
    "http://www.portalfiscal.inf.br/nfe",
    "http://www.portalfiscal.inf.br/cte",
    "http://www.w3.org/2000/09/xmldsig#",
};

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
            if (items[i].kind == XmlItem::kDoctype) doctype_ = i;
            if (items[i].OpensElement() && items[i].depth == 0) root_ = i;
        }
    }

    // Applies one change chosen at random; false when the one chosen found
    // nothing to change.
    bool MutateOnce() {
        switch (Below(18)) {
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
            case 10: return DeclarationHolder();
            case 11: return Entity();
            case 12: return ForeignCopy();
            case 13: return FieldAttribute();
            case 14: return ElementInsideField();
            case 15: return DefaultedAttribute();
            case 16: return ElementInEntity();
            default: return EmptyElement();
        }
    }

    std::string Result() const {
        std::string out;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            out.append(before_[i]);
            if (i == doctype_ && !subset_.empty()) {
                const XmlItem& doctype = items_[i];
                if (doctype.subsetEnd == std::string_view::npos)  // no internal subset yet: one before its ">"
                    out.append(doctype.raw.substr(0, doctype.raw.size() - 1)).append(" [").append(subset_).append("]>");
                else
                    out.append(doctype.raw.substr(0, doctype.subsetEnd)).append(subset_).append(doctype.raw.substr(doctype.subsetEnd));
                continue;
            }
            if (i == root_ && doctype_ == std::string::npos && !subset_.empty())
                out.append("<!DOCTYPE ").append(items_[i].name).append(" [").append(subset_).append("]>");
            out.append(out_[i]);
        }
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
            if (i != std::string::npos && Whole(i).size() <= kLargestCopy)
                return OneIn(2) ? std::string(Whole(i)) : CopyWithOtherValues(i, items_[i].name);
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
            taken |= !AddAttribute(attributes, attributeName, value, quote);
        };
        const std::string fake = "NFe11111111111111111111111111111111111111111111";
        switch (Below(3)) {
            case 0: insert("x" + std::string(name), fake, '"'); break;
            case 1: {
                if (HasPrefixedAttribute(attributes, name)) return false;
                const std::string prefix = UnusedPrefix();
                insert("xmlns:" + prefix, PrefixedAttributeNamespace(prefix), '"');
                insert(prefix + ":" + std::string(name), fake, '\'');
                break;
            }
            default: insert("note", std::string(name) + "='" + fake + "' /> >", '"'); break;
        }
        if (taken) return false;  // an attribute of that name is there already
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    // The namespace of a prefixed attribute added: a foreign one, or one of
    // ours (an attribute with a prefix is never the plain one, whatever its
    // namespace).
    std::string PrefixedAttributeNamespace(const std::string& prefix) {
        return OneIn(2) ? std::string(kOurNamespaces[Below(std::size(kOurNamespaces))]) : "urn:other:" + prefix;
    }

    // Whether one of the attributes is `local` with a prefix: another one
    // could be bound to the same namespace, which a tag may not hold twice.
    static bool HasPrefixedAttribute(const std::vector<XmlAttribute>& attributes, std::string_view local) {
        for (const XmlAttribute& a : attributes)
            if (a.name.find(':') != std::string_view::npos && LocalName(a.name) == local) return true;
        return false;
    }

    // The attribute put among the others at random; false (and nothing
    // added) when one of that name is there already.
    bool AddAttribute(std::vector<XmlAttribute>& attributes, std::string_view name, std::string_view value, char quote) {
        for (const XmlAttribute& a : attributes)
            if (a.name == name) return false;
        attributes.insert(attributes.begin() + static_cast<std::ptrdiff_t>(Below(attributes.size() + 1)),
                          XmlAttribute{strings_.emplace_back(name), strings_.emplace_back(value), quote});
        return true;
    }

    // An attribute on a value's element, which the layouts give none: one of
    // the XML namespace, one no reader reads, one named as the element, one
    // holding the element's end tag, one in a foreign namespace, or the
    // default namespace declared again as it stands.
    bool FieldAttribute() {
        const std::size_t i = Pick([](const XmlItem& item) {
            return (item.kind == XmlItem::kStartTag && !item.hasElements) || item.kind == XmlItem::kEmptyTag;
        });
        if (i == std::string::npos) return false;
        const XmlItem& item = items_[i];
        std::vector<XmlAttribute> attributes = item.attributes;
        const std::string local(LocalName(item.name));
        const char quote = OneIn(2) ? '"' : '\'';
        bool added = false;
        switch (Below(7)) {
            case 0: added = AddAttribute(attributes, "xml:space", "preserve", quote); break;
            case 1: added = AddAttribute(attributes, "a", "b", quote); break;
            case 2: added = AddAttribute(attributes, local, "999", quote); break;
            case 3: added = AddAttribute(attributes, "a", "9&lt;/" + local + "&gt;&lt;" + local + "&gt;8", quote); break;
            case 4: added = AddAttribute(attributes, "a", "9> " + local + "=\"8\"", '\''); break;
            case 5: {
                if (HasPrefixedAttribute(attributes, local)) return false;
                const std::string prefix = UnusedPrefix();
                added = AddAttribute(attributes, "xmlns:" + prefix, PrefixedAttributeNamespace(prefix), quote) &&
                        AddAttribute(attributes, prefix + ":" + local, "999", quote);
                break;
            }
            default:
                added = !item.defaultNamespace.empty() && AddAttribute(attributes, "xmlns", item.defaultNamespace, quote);
                break;
        }
        if (!added) return false;
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    static std::string_view LocalName(std::string_view name) {
        const std::size_t colon = name.find(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }

    // The last item of the element that item i opens.
    std::size_t LastOf(std::size_t i) const {
        return items_[i].kind == XmlItem::kStartTag ? static_cast<std::size_t>(items_[i].match) : i;
    }

    // The element that item i opens, as the file writes it.
    std::string_view Whole(std::size_t i) const {
        const std::size_t begin = static_cast<std::size_t>(items_[i].raw.data() - text_.data());
        const XmlItem& last = items_[LastOf(i)];
        const std::size_t stop = static_cast<std::size_t>(last.raw.data() - text_.data()) + last.raw.size();
        return text_.substr(begin, stop - begin);
    }

    // Whether a text is an access key (44 digits), or an Id holding one.
    static bool IsAccessKey(std::string_view text) {
        if (text.size() == 47 && (text.starts_with("NFe") || text.starts_with("CTe"))) text.remove_prefix(3);
        return text.size() == 44 && text.find_first_not_of("0123456789") == std::string_view::npos;
    }

    // A text with other letters and digits, its references left whole.
    std::string OtherValues(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            if (c == '&') {
                const std::size_t semicolon = text.find(';', k);
                if (semicolon == std::string_view::npos) return out.append(text.substr(k));
                out.append(text.substr(k, semicolon + 1 - k));
                k = semicolon;
            } else if (c >= '0' && c <= '9') {
                out += static_cast<char>('0' + (c - '0' + 1 + static_cast<int>(Below(9))) % 10);
            } else if (c >= 'a' && c <= 'z') {
                out += static_cast<char>('a' + (c - 'a' + 1 + static_cast<int>(Below(25))) % 26);
            } else if (c >= 'A' && c <= 'Z') {
                out += static_cast<char>('A' + (c - 'A' + 1 + static_cast<int>(Below(25))) % 26);
            } else {
                out += c;
            }
        }
        return out;
    }

    // A copy of the element that item i opens holding other values: the same
    // markup with other letters and digits in its texts and attribute values
    // (namespace declarations kept; now and then its access keys too), its
    // outermost tags named `name` and holding `rootAttributes`.
    std::string CopyWithOtherValues(std::size_t i, std::string_view name, const std::vector<XmlAttribute>& rootAttributes) {
        const bool keepKeys = OneIn(2);
        const auto other = [&](std::string_view text) {
            return keepKeys && IsAccessKey(text) ? std::string(text) : OtherValues(text);
        };
        std::deque<std::string> values;
        std::string out;
        const std::size_t last = LastOf(i);
        for (std::size_t k = i; k <= last; ++k) {
            const XmlItem& item = items_[k];
            switch (item.kind) {
                case XmlItem::kText: out += other(item.raw); break;
                case XmlItem::kCData: out += "<![CDATA[" + other(item.raw.substr(9, item.raw.size() - 12)) + "]]>"; break;
                case XmlItem::kStartTag:
                case XmlItem::kEmptyTag: {
                    std::vector<XmlAttribute> attributes = k == i ? rootAttributes : item.attributes;
                    for (XmlAttribute& a : attributes)
                        if (!a.name.starts_with("xmlns") && !a.name.starts_with("xml:")) a.value = values.emplace_back(other(a.value));
                    out += SpellTag(item, attributes, TagSpelling{}, k == i ? name : item.name);
                    break;
                }
                case XmlItem::kEndTag: out += SpellTag(item, {}, TagSpelling{}, k == last ? name : item.name); break;
                default: out += item.raw; break;
            }
        }
        return out;
    }
    std::string CopyWithOtherValues(std::size_t i, std::string_view name) {
        return CopyWithOtherValues(i, name, items_[i].attributes);
    }

    // Another of our namespaces than the one the element that item i opens
    // stands in, when that is one of ours, read as the document's there
    // (an element of no prefix in an element of the same default namespace):
    // an element of it beside item i is not the document's (inside an NF-e
    // only the NF-e's namespace is, inside a signature only the
    // signature's). Empty otherwise.
    std::string_view OtherOfOurNamespaces(std::size_t i) {
        const XmlItem& item = items_[i];
        if (item.parent < 0) return {};
        const XmlItem& parent = items_[item.parent];
        const std::string_view here = item.defaultNamespace;
        if (item.name.find(':') != std::string_view::npos || parent.name.find(':') != std::string_view::npos ||
            parent.defaultNamespace != here ||
            std::find(std::begin(kOurNamespaces), std::end(kOurNamespaces), here) == std::end(kOurNamespaces))
            return {};
        std::string_view other = here;
        while (other == here) other = kOurNamespaces[Below(std::size(kOurNamespaces))];
        // A Signature of the signature's namespace is the document's anywhere.
        if (other == kOurNamespaces[2] && LocalName(item.name) == "Signature") return {};
        return other;
    }

    // A copy of one of the document's elements with other values in a
    // foreign namespace beside it (before it, now and then after): wrapped in
    // a foreign element (whose prefix leaves the copy in the default
    // namespace around it), or under its own name in a foreign namespace,
    // the default one or a prefix's. The namespace is one no document
    // knows, or another of ours where it is not the document's. A parser
    // takes neither for the document's.
    bool ForeignCopy() {
        const std::size_t i = Pick([&](const XmlItem& item) {
            return item.OpensElement() && item.parent >= 0 && !items_[item.parent].hasText;
        });
        if (i == std::string::npos || Whole(i).size() > kLargestCopy) return false;
        const XmlItem& item = items_[i];
        // Namespaces that differ from ours by a letter's case or a last step.
        static constexpr std::string_view kForeign[] = {"urn:other", "http://www.portalfiscal.inf.br/NFe",
                                                        "http://www.portalfiscal.inf.br/cte/outro",
                                                        "http://www.w3.org/2000/09/xmldsig"};
        const std::string_view own = OtherOfOurNamespaces(i);
        const std::string_view uri = !own.empty() && OneIn(2) ? own : kForeign[Below(std::size(kForeign))];
        const std::string prefix = UnusedPrefix();
        std::string copy;
        switch (Below(4)) {
            case 0:
                copy = "<ext xmlns=\"" + std::string(uri) + "\">" + CopyWithOtherValues(i, item.name) + "</ext>";
                break;
            case 1:
                copy = "<" + prefix + ":ext xmlns:" + prefix + "=\"" + std::string(uri) + "\">" +
                       CopyWithOtherValues(i, item.name) + "</" + prefix + ":ext>";
                break;
            case 2: {
                std::vector<XmlAttribute> attributes;
                for (const XmlAttribute& a : item.attributes)
                    if (a.name != "xmlns") attributes.push_back(a);
                attributes.insert(attributes.begin() + static_cast<std::ptrdiff_t>(Below(attributes.size() + 1)),
                                  XmlAttribute{"xmlns", uri, '"'});
                copy = CopyWithOtherValues(i, LocalName(item.name), attributes);
                break;
            }
            default: {
                std::vector<XmlAttribute> attributes = item.attributes;
                AddAttribute(attributes, "xmlns:" + prefix, uri, '"');
                copy = CopyWithOtherValues(i, prefix + ":" + std::string(LocalName(item.name)), attributes);
                break;
            }
        }
        before_[OneIn(4) ? LastOf(i) + 1 : i] += copy;
        return true;
    }

    // Whether a text holds a letter or a digit outside its references: it
    // is text other than blanks whatever the references stand for.
    static bool HoldsLetterOrDigit(std::string_view text) {
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '&') {
                const std::size_t semicolon = text.find(';', k);
                if (semicolon == std::string_view::npos) return false;
                k = semicolon;
            } else if (std::isalnum(static_cast<unsigned char>(text[k]))) {
                return true;
            }
        }
        return false;
    }

    // Whether the element that item j opens names nothing through a prefix
    // declared outside it: a copy of it stands anywhere.
    bool StandsAnywhere(std::size_t j) const {
        const auto prefixed = [](std::string_view name) {
            return name.find(':') != std::string_view::npos && !name.starts_with("xml:") && !name.starts_with("xmlns:");
        };
        for (std::size_t k = j; k <= LastOf(j); ++k) {
            if (!items_[k].IsTag()) continue;
            if (prefixed(items_[k].name)) return false;
            for (const XmlAttribute& a : items_[k].attributes)
                if (prefixed(a.name)) return false;
        }
        return true;
    }

    // An element inside a field's text: a copy of one of the document's
    // elements with other values, a field of its own with another value, or
    // an element of a foreign namespace. A field's value is its own text, so
    // neither the value nor the group around it changes.
    bool ElementInsideField() {
        const std::size_t i = Pick([&](const XmlItem& item) {
            return item.kind == XmlItem::kText && item.parent >= 0 && !items_[item.parent].hasElements &&
                   HoldsLetterOrDigit(item.raw);
        });
        if (i == std::string::npos) return false;
        std::string element;
        switch (Below(3)) {
            case 0: {
                const std::size_t j = Pick([](const XmlItem& item) { return item.OpensElement(); });
                if (j == std::string::npos || Whole(j).size() > kLargestCopy || !StandsAnywhere(j)) return false;
                element = CopyWithOtherValues(j, items_[j].name);
                break;
            }
            case 1: {
                const std::string_view name = LocalName(items_[items_[i].parent].name);
                element = "<" + std::string(name) + ">987654321</" + std::string(name) + ">";
                break;
            }
            default: element = "<f xmlns=\"urn:other\">FALSO <g>1</g></f>"; break;
        }
        const std::string_view text = items_[i].raw;
        const std::size_t at = SplitPoint(text);
        out_[i] = std::string(text.substr(0, at)) + element + std::string(text.substr(at));
        touched_[i] = true;
        return true;
    }

    // A name of an entity that neither the file nor the declarations added
    // hold.
    std::string UnusedEntityName() {
        for (;;) {
            std::string name = "vx" + std::to_string(++entities_) + "e";
            if (text_.find(name) == std::string_view::npos) return name;
        }
    }

    // Declares the entity `name` in the internal subset with `piece` as its
    // text: written as it stands, now and then with a character reference
    // for one of its letters or digits, or with its head another entity's
    // text. False when the piece cannot be one (a reference, a parameter
    // entity's "%", markup, a control character, both quotes).
    bool DeclareEntity(const std::string& name, std::string_view piece) {
        if (piece.empty()) return false;
        for (const char c : piece)
            if (c == '&' || c == '%' || c == '<' || static_cast<unsigned char>(c) < 0x20) return false;
        const char quote = piece.find('"') == std::string_view::npos ? '"' : piece.find('\'') == std::string_view::npos ? '\'' : 0;
        if (!quote) return false;
        std::string head;
        if (OneIn(4)) {
            const std::size_t at = SplitPoint(piece);
            if (at > 0 && at < piece.size()) {
                const std::string inner = UnusedEntityName();
                subset_ += "<!ENTITY " + inner + " " + quote + std::string(piece.substr(0, at)) + quote + ">";
                head = "&" + inner + ";";
                piece.remove_prefix(at);
            }
        }
        std::string literal(piece);
        if (OneIn(3)) {
            const std::size_t at = Below(literal.size());
            const unsigned char c = static_cast<unsigned char>(literal[at]);
            if (std::isalnum(c)) literal.replace(at, 1, "&#" + std::to_string(c) + ";");
        }
        subset_ += "<!ENTITY " + name + " " + quote + head + literal + quote + ">";
        return true;
    }

    // A piece of a value or of an attribute value declared as an entity in
    // the internal subset and referred to in its place.
    bool Entity() {
        const std::string name = UnusedEntityName();
        const std::string reference = "&" + name + ";";
        if (OneIn(2)) {
            const std::size_t i = Pick([](const XmlItem& item) {
                return item.kind == XmlItem::kText && item.parent >= 0 && !IsBlankText(item.raw);
            });
            if (i == std::string::npos) return false;
            const std::string_view text = items_[i].raw;
            std::size_t a = SplitPoint(text), b = SplitPoint(text);
            if (a > b) std::swap(a, b);
            if (!DeclareEntity(name, text.substr(a, b - a))) return false;
            out_[i] = std::string(text.substr(0, a)) + reference + std::string(text.substr(b));
            touched_[i] = true;
            return true;
        }
        const std::size_t i = Pick([](const XmlItem& item) { return item.OpensElement() && !item.attributes.empty(); });
        if (i == std::string::npos) return false;
        std::vector<XmlAttribute> attributes = items_[i].attributes;
        XmlAttribute& attribute = attributes[Below(attributes.size())];
        if (attribute.name.starts_with("xmlns")) return false;
        const std::string_view value = attribute.value;
        std::size_t a = SplitPoint(value), b = SplitPoint(value);
        if (a > b) std::swap(a, b);
        if (!DeclareEntity(name, value.substr(a, b - a))) return false;
        attribute.value = strings_.emplace_back(std::string(value.substr(0, a)) + reference + std::string(value.substr(b)));
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    // A declaration of the internal subset (the document type declaration
    // written when the file has none) holding what would be markup outside
    // it, now and then with a "]>" that does not end the subset: a comment
    // or an instruction holding tags or copies of the document's elements,
    // an entity no value refers to whose text is such a copy, an attribute's
    // default for an element the file does not hold, a declaration of one
    // of its elements.
    bool DeclarationHolder() {
        std::string content = FakeMarkup();
        if (OneIn(2)) content.insert(OneIn(2) ? 0 : content.size(), "]>");
        switch (Below(5)) {
            case 0:
                if (content.find("--") != std::string::npos || content.back() == '-') return false;
                subset_ += "<!--" + content + "-->";
                return true;
            case 1:
                if (content.find("?>") != std::string::npos) return false;
                subset_ += "<?x " + content + "?>";
                return true;
            case 2: {
                if (content.find_first_of("&%") != std::string::npos) return false;
                const char quote = content.find('"') == std::string::npos ? '"' : content.find('\'') == std::string::npos ? '\'' : 0;
                if (!quote) return false;
                subset_ += "<!ENTITY " + UnusedEntityName() + " " + quote + content + quote + ">";
                return true;
            }
            case 3:
                subset_ += "<!ATTLIST vxNone " + UnusedEntityName() + " CDATA \"]> &gt;\">";
                return true;
            default: {
                auto name = names_.begin();
                std::advance(name, static_cast<std::ptrdiff_t>(Below(names_.size())));
                const std::string declaration = "<!ELEMENT " + std::string(*name) + " ";
                if (text_.find(declaration) != std::string_view::npos || subset_.find(declaration) != std::string::npos)
                    return false;
                subset_ += declaration + "ANY>";
                return true;
            }
        }
    }

    // The declaration that gives elements named `element` the default of
    // their attribute `attribute`, as DefaultedAttribute writes it.
    static std::string DefaultDeclaration(std::string_view element, std::string_view attribute) {
        return "<!ATTLIST " + std::string(element) + " " + std::string(attribute) + " ";
    }

    // Whether the internal subset may give elements named `element`
    // defaults: no attribute list of the file or of this change is for
    // them (only the first declaration of an attribute counts).
    bool MayDefaultAttributesOf(std::string_view element) const {
        for (const std::string_view declarations : {text_, std::string_view(subset_)}) {
            for (std::size_t at = declarations.find("<!ATTLIST"); at != std::string_view::npos;
                 at = declarations.find("<!ATTLIST", at + 1)) {
                std::size_t k = at + 9;
                detail::SkipBlanks(declarations, k);
                if (detail::Name(declarations, k) == element) return false;
            }
        }
        return true;
    }

    // An attribute the internal subset defaults (XML gives an element each
    // default of its attribute list that its tag does not set): taken out
    // of its tag and declared as the default of its element's attributes
    // of that name, or declared with another value that the tag, as every
    // tag of that name, sets. Only where every element of that name sets
    // the attribute to the same value, so that no other one gains it. The
    // default namespace (xmlns) moves only where the cutter's namespaces
    // stay true for later changes: at the root, or where it is the one
    // around already.
    bool DefaultedAttribute() {
        const std::size_t i = Pick([](const XmlItem& item) { return item.OpensElement() && !item.attributes.empty(); });
        if (i == std::string::npos) return false;
        const XmlItem& item = items_[i];
        const XmlAttribute& chosen = item.attributes[Below(item.attributes.size())];
        if (chosen.name.starts_with("xmlns:") || !MayDefaultAttributesOf(item.name)) return false;
        if (chosen.name == "xmlns" && item.parent >= 0 && items_[item.parent].defaultNamespace != chosen.value)
            return false;
        for (const XmlItem& other : items_) {
            if (!other.OpensElement() || other.name != item.name) continue;
            const auto same = std::find_if(other.attributes.begin(), other.attributes.end(),
                                           [&](const XmlAttribute& a) { return a.name == chosen.name; });
            if (same == other.attributes.end() || same->value != chosen.value) return false;
        }
        const std::string declaration = "<!ATTLIST " + std::string(item.name) + " " + std::string(chosen.name) +
                                        " CDATA " + chosen.quote;
        if (OneIn(3)) {  // a default every tag overrides
            if (chosen.name == "xmlns") return false;
            subset_ += declaration + OtherValues(chosen.value) + chosen.quote + ">";
            return true;
        }
        std::vector<XmlAttribute> attributes;
        for (const XmlAttribute& a : item.attributes)
            if (a.name != chosen.name) attributes.push_back(a);
        subset_ += declaration + std::string(chosen.value) + chosen.quote + ">";
        out_[i] = SpellAgain(i, attributes);
        return true;
    }

    // An element, as the file writes it, declared as an entity of the
    // internal subset and referred to in its place: its elements are then
    // in the namespaces their prefixes have there. Only where blanks alone
    // stand around it (the element around holds no text), and the element
    // and all it holds untouched, nothing inserted inside it (what later
    // changes insert there stands after the reference, among blanks).
    bool ElementInEntity() {
        const std::size_t i = Pick([&](const XmlItem& item) {
            return item.OpensElement() && item.parent >= 0 && !items_[item.parent].hasText;
        });
        if (i == std::string::npos || Whole(i).size() > kLargestCopy) return false;
        for (std::size_t k = i; k <= LastOf(i); ++k)
            if (touched_[k] || (k > i && !before_[k].empty())) return false;
        // An "&" (but an entity reference's: &amp; or a declared one's,
        // which the replacement text keeps as written), "%" and the quote
        // stand in the declaration as references to their characters, so
        // that the replacement text is the element as written.
        const std::string_view whole = Whole(i);
        std::string literal;
        for (std::size_t k = 0; k < whole.size(); ++k) {
            const char c = whole[k];
            std::size_t end = k + 1;
            if (c == '&' && (!detail::Name(whole, end).empty() && end < whole.size() && whole[end] == ';')) literal += c;
            else if (c == '&') literal += "&#38;";
            else if (c == '%') literal += "&#37;";
            else if (c == '"') literal += "&#34;";
            else literal += c;
        }
        const std::string name = UnusedEntityName();
        subset_ += "<!ENTITY " + name + " \"" + literal + "\">";
        out_[i] = "&" + name + ";";
        for (std::size_t k = i + 1; k <= LastOf(i); ++k) out_[k].clear();
        for (std::size_t k = i; k <= LastOf(i); ++k) touched_[k] = true;
        return true;
    }

    // An element spelt with a prefix bound to its own namespace; not one
    // whose attributes the internal subset may default (the defaults are
    // by the name as written).
    bool Prefix() {
        const std::size_t i = Pick([](const XmlItem& item) {
            return item.OpensElement() && !item.defaultNamespace.empty() &&
                   item.name.find(':') == std::string_view::npos;
        });
        if (i == std::string::npos) return false;
        const XmlItem& item = items_[i];
        if (!MayDefaultAttributesOf(item.name)) return false;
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
    std::size_t doctype_ = std::string::npos;  // the document type declaration's item
    std::size_t root_ = std::string::npos;     // the root element's start tag
    std::string subset_;                // declarations added to the internal subset
    int entities_ = 0;                  // the entities named so far
    static constexpr std::size_t kLargestCopy = 65536;
};

// The encodings a file is written in: UTF-8, or UTF-16 in either byte
// order with its byte-order mark.
enum class Encoding { kUtf8, kUtf16LE, kUtf16BE };

inline Encoding EncodingOf(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return Encoding::kUtf16LE;
    if (bytes.starts_with("\xFE\xFF")) return Encoding::kUtf16BE;
    return Encoding::kUtf8;
}

// UTF-16 bytes (after their mark) as UTF-8; nothing when they are not UTF-16.
inline std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2) return std::nullopt;
    const auto unit = [&](std::size_t k) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
        char32_t code = unit(k);
        if (code >= 0xDC00 && code < 0xE000) return std::nullopt;
        if (code >= 0xD800 && code < 0xDC00) {
            if (k + 4 > bytes.size()) return std::nullopt;
            const char32_t low = unit(k + 2);
            if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            k += 2;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// UTF-8 text as UTF-16 with its byte-order mark (one the text holds at its
// head is that mark); nothing when the text is not UTF-8.
inline std::optional<std::string> Utf8ToUtf16(std::string_view text, bool bigEndian) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string out;
    out.reserve(2 * text.size() + 2);
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    put(0xFEFF);
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || k + length > text.size()) return std::nullopt;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t m = 1; m < length; ++m) {
            const auto next = static_cast<unsigned char>(text[k + m]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        k += length;
        if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
    }
    return out;
}

// The text with the XML declaration's encoding, when it names one, set to
// `encoding`.
inline std::string WithDeclaredEncoding(std::string_view text, std::string_view encoding) {
    std::string out(text);
    const std::size_t start = out.find("<?xml");
    if (start == std::string::npos || start > 3) return out;
    const std::size_t end = out.find("?>", start);
    std::size_t at = out.find("encoding", start);
    if (end == std::string::npos || at == std::string::npos || at > end) return out;
    at = out.find_first_of("\"'", at);
    if (at == std::string::npos || at > end) return out;
    const std::size_t close = out.find(out[at], at + 1);
    if (close == std::string::npos || close > end) return out;
    return out.replace(at + 1, close - at - 1, encoding);
}

// The text, in UTF-8, written in `encoding`; nothing when it cannot be.
inline std::optional<std::string> Encoded(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::kUtf8) return WithDeclaredEncoding(text, "UTF-8");
    return Utf8ToUtf16(WithDeclaredEncoding(text, "UTF-16"), encoding == Encoding::kUtf16BE);
}

// Whether the text is UTF-8.
inline bool IsUtf8(std::string_view text) { return Utf8ToUtf16(text, false).has_value(); }

// The declarations a later document of a file begins with: the byte-order
// mark Windows programs write, single quotes, blanks around "=" and before
// "?>", or the mark alone.
inline constexpr std::string_view kLaterDocumentHeads[] = {
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<?xml version='1.0' encoding='UTF-8'?>",
    "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' standalone='no'?>",
    "<?xml version = \"1.0\" encoding = \"UTF-8\" ?>",
    "<?xml\tversion='1.0'\nencoding = 'UTF-8'?>",
    "\xEF\xBB\xBF",
};

// The text without its byte-order mark and XML declaration.
inline std::string_view WithoutDeclaration(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.starts_with("<?xml")) text.remove_prefix(std::min(text.size(), text.find("?>") + 2));
    return text;
}

// A UTF-8 text as ISO-8859-1, declaring so, when every character it holds
// is one of that code page's printable ones (none of U+0080..U+009F, where
// it and Windows-1252 differ); nothing otherwise.
inline std::optional<std::string> AsLatin1(std::string_view text) {
    std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    text = WithoutDeclaration(text);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto lead = static_cast<unsigned char>(text[k]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        if ((lead != 0xC2 && lead != 0xC3) || k + 1 >= text.size()) return std::nullopt;
        const char32_t code = (lead & 0x1F) << 6 | (static_cast<unsigned char>(text[++k]) & 0x3F);
        if (code < 0xA0) return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}

// The documents of a UTF-8 text once more after them, as a file of several
// joined by copying them one after another: the first of the copy beginning
// with one of kLaterDocumentHeads in place of its own mark and declaration.
// Now and then a single document before the copy is in ISO-8859-1
// (declaring so), so that the file is UTF-8 only in part.
inline std::string JoinedAgain(std::string_view text, bool single, std::mt19937& random) {
    const std::string_view body = WithoutDeclaration(text);
    static constexpr std::string_view kBetween[] = {"\n", "\r\n", ""};
    std::optional<std::string> latin1;
    if (single && random() % 2 == 0) latin1 = AsLatin1(text);
    std::string out = latin1 ? *latin1 : std::string(text);
    out.append(kBetween[random() % std::size(kBetween)]);
    out.append(kLaterDocumentHeads[random() % std::size(kLaterDocumentHeads)]);
    return out.append(body);
}

// The largest file whose documents are joined once more after themselves.
inline constexpr std::size_t kLargestJoined = 256 * 1024;

// The libFuzzer custom mutator's work: the file in `data` spelt otherwise
// by one to four changes, within `maxSize` bytes; its size. A file that is
// not well-formed XML (or well-formed documents one after another) is left
// as it is. A UTF-16 file is changed as UTF-8 and written back in its
// encoding; now and then a file of one document changes encoding (UTF-8,
// UTF-16 in either byte order), its declaration saying which. In a file of
// several documents one of them is changed; now and then a UTF-8 file's
// documents are joined once more after themselves.
inline std::size_t MutateSpelling(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Encoding encoding = EncodingOf(bytes);
    std::string decoded;
    if (encoding != Encoding::kUtf8) {
        std::optional<std::string> utf8 = Utf16ToUtf8(bytes.substr(2), encoding == Encoding::kUtf16BE);
        if (!utf8) return size;
        decoded = WithDeclaredEncoding(*utf8, "UTF-8");
    }
    const std::string_view text = encoding == Encoding::kUtf8 ? bytes : std::string_view(decoded);
    const std::vector<std::string_view> documents =
        SplitDocuments(text, [](std::string_view piece) { return CutIntoItems(piece).has_value(); });
    if (documents.empty()) return size;
    std::mt19937 random(seed);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::size_t chosen = random() % documents.size();
        const std::string_view document = documents[chosen];
        // A document of a file that is UTF-8 only in part is changed only
        // when it is UTF-8 (the changes read characters as UTF-8).
        if (documents.size() > 1 && !IsUtf8(document)) continue;
        const auto items = CutIntoItems(document);
        StructuralMutator mutator(document, *items, random);
        const int changes = 1 + static_cast<int>(random() % 4);
        bool changed = false;
        for (int k = 0; k < changes; ++k) changed |= mutator.MutateOnce();
        Encoding to = encoding;
        if (documents.size() == 1 && random() % (encoding == Encoding::kUtf8 ? 16 : 8) == 0)
            to = static_cast<Encoding>(random() % 3);
        // Joined again only while the file stays small: each join doubles it.
        const bool join = to == Encoding::kUtf8 && encoding == Encoding::kUtf8 && documents.size() < 4 &&
                          text.size() < kLargestJoined && random() % 12 == 0 && IsUtf8(text);
        if (!changed && to == encoding && !join) continue;
        std::string result(text.substr(0, static_cast<std::size_t>(document.data() - text.data())));
        result.append(mutator.Result());
        result.append(text.substr(static_cast<std::size_t>(document.data() - text.data()) + document.size()));
        if (join) result = JoinedAgain(result, documents.size() == 1, random);
        const std::optional<std::string> written =
            to == Encoding::kUtf8 && encoding == Encoding::kUtf8 ? std::optional<std::string>(result) : Encoded(result, to);
        if (!written || written->size() > maxSize || *written == bytes) continue;
        std::memcpy(data, written->data(), written->size());
        return written->size();
    }
    return size;
}

}  // namespace vxfuzz
