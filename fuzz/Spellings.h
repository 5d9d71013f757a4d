#pragma once
// A well-formed file written again in another of the spellings XML allows,
// every value the same: each attribute on a line of its own, tabs between a
// tag's name and its attributes, single-quoted values, a blank before the
// tag's end and in end tags, or CR LF and an indented line between every two
// tags. Text, CDATA sections, comments, instructions and the declaration stay
// byte for byte.
#include <string>
#include <string_view>

#include "fuzz/XmlMarkup.h"

namespace vxfuzz {

enum class Spelling { kAttributePerLine, kTabsAfterName, kSingleQuotes, kBlankBeforeClose, kCrLfBetweenTags };

struct NamedSpelling {
    Spelling spelling;
    const char* name;
};
inline constexpr NamedSpelling kEverySpelling[] = {
    {Spelling::kAttributePerLine, "each attribute on its own line"},
    {Spelling::kTabsAfterName, "tabs between a tag's name and its attributes"},
    {Spelling::kSingleQuotes, "single-quoted attribute values"},
    {Spelling::kBlankBeforeClose, "a blank before the tag's end and in end tags"},
    {Spelling::kCrLfBetweenTags, "CR LF and an indented line between every two tags"},
};

inline std::string Indent(int depth) { return std::string(2 * static_cast<std::size_t>(depth), ' '); }

// The file in the spelling; empty when it is not well-formed.
inline std::string Respell(std::string_view text, Spelling spelling) {
    const std::optional<std::vector<XmlItem>> cut = CutIntoItems(text);
    if (!cut) return {};
    const std::vector<XmlItem>& items = *cut;
    // Whether the gap before item i lies where only blanks no value holds
    // stand: inside an element of elements, or outside the root.
    const auto ignorableGapBefore = [&](std::size_t i) {
        const XmlItem& next = items[i];
        const int around = next.kind == XmlItem::kEndTag ? next.match : next.parent;
        return around < 0 || (items[around].hasElements && !items[around].hasText);
    };
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const XmlItem& item = items[i];
        const bool tag = item.IsTag();
        TagSpelling s;
        switch (spelling) {
            case Spelling::kAttributePerLine:
                s.beforeFirstAttribute = s.betweenAttributes = "\n" + Indent(item.depth + 1);
                break;
            case Spelling::kTabsAfterName: s.beforeFirstAttribute = s.betweenAttributes = "\t"; break;
            case Spelling::kSingleQuotes: s.quote = '\''; break;
            case Spelling::kBlankBeforeClose: s.beforeClose = " "; break;
            case Spelling::kCrLfBetweenTags: {
                const bool betweenTwo = i > 0 && i + 1 < items.size();
                if (betweenTwo && IsIgnorableBlank(items, i) && items[i - 1].kind != XmlItem::kText &&
                    items[i + 1].kind != XmlItem::kText) {
                    out += "\r\n" + Indent(items[i + 1].depth);  // a blank between two tags, indented anew
                    continue;
                }
                if (i > 0 && item.kind != XmlItem::kText && items[i - 1].kind != XmlItem::kText &&
                    ignorableGapBefore(i))
                    out += "\r\n" + Indent(item.depth);
                out += item.raw;
                continue;
            }
        }
        out += tag ? SpellTag(item, item.attributes, s) : std::string(item.raw);
    }
    return out;
}

}  // namespace vxfuzz
