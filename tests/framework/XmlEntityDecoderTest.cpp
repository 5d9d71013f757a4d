#include "framework/xml/XmlEntityDecoder.h"

#include <gtest/gtest.h>

#include "rtl/Exceptions.h"

namespace {

using framework::DecodeXmlEntities;

TEST(DecodeXmlEntities, DecodesNamedAndNumericReferences) {
    const std::pair<const char*, const char*> cases[] = {
        {"  plain text \r\n", "plain text"},
        {"a &amp; b", "a & b"},
        {"&amp;lt;tag&amp;gt;", "<tag>"},  // the ampersand first, then the rest
        {"&lt;&gt;&quot;&#39;", "<>\"'"},
        {"&#x41;", "A"},
        {"&#x41", "A"},                  // a reference that runs to the end of the text
        {"&#x4142;", "?"},               // U+4142, which Windows-1252 lacks
        {"&#xe9;&#xC9;", "\xE9\xC9"},    // é É
        {"&#x20AC; 10", "\x80 10"},      // the euro sign, 0x80 in Windows-1252
        {"&#233;", "\xE9"},
        {"&#8364;", "\x80"},
        {"&#65;&#66;", "AB"},
        {"&#38;#65;", "&#65;"},          // one pass: a decoded "&" starts nothing
        {"&#x26;lt;", "&lt;"},
        {"&#x110000;", "?"},             // beyond Unicode
        {"&#0;", "?"},
        {"&#12 no semicolon", "&#12 no semicolon"},  // not a decimal reference
        {"&#abc;", "&#abc;"},
        {"R&#", "R&#"},
        {"&AMP; &aacute;", "&AMP; &aacute;"},  // names are matched exactly
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(expected, DecodeXmlEntities(input)) << input;
}

TEST(DecodeXmlEntities, HexReferenceWithoutDigitsRaises) {
    for (const char* input : {"&#x;", "a &#x", "&#xZZ;", "&#x4G;", "&#x 41;"})
        EXPECT_THROW(DecodeXmlEntities(input), rtl::EConvertError) << input;
}

}  // namespace
