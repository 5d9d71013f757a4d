// Every NF-e and NFC-e of the sample corpus, written in the other spellings
// XML allows (blanks and line breaks in tags, single quotes, line breaks
// between tags), loads into the same documents as the file itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/OrqaNFe.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

// The spellings themselves: markup only is written anew, text, comments and
// the declaration stay as they are.
TEST(NFeSampleSpellings, EachSpellingRewritesTheTagsOnly) {
    const std::string text = "<?xml version=\"1.0\"?>\n<a xmlns=\"n\" b=\"x'y\"><c d=\"1\">t &amp; u</c><e/><!--k--></a>";
    const struct {
        vxfuzz::Spelling spelling;
        std::string expected;
    } cases[] = {
        {vxfuzz::Spelling::kAttributePerLine,
         "<?xml version=\"1.0\"?>\n<a\n  xmlns=\"n\"\n  b=\"x'y\"><c\n    d=\"1\">t &amp; u</c><e/><!--k--></a>"},
        {vxfuzz::Spelling::kTabsAfterName,
         "<?xml version=\"1.0\"?>\n<a\txmlns=\"n\"\tb=\"x'y\"><c\td=\"1\">t &amp; u</c><e/><!--k--></a>"},
        {vxfuzz::Spelling::kSingleQuotes,
         "<?xml version=\"1.0\"?>\n<a xmlns='n' b='x&apos;y'><c d='1'>t &amp; u</c><e/><!--k--></a>"},
        {vxfuzz::Spelling::kBlankBeforeClose,
         "<?xml version=\"1.0\"?>\n<a xmlns=\"n\" b=\"x'y\" ><c d=\"1\" >t &amp; u</c ><e /><!--k--></a >"},
        {vxfuzz::Spelling::kCrLfBetweenTags,
         "<?xml version=\"1.0\"?>\r\n<a xmlns=\"n\" b=\"x'y\">\r\n  <c d=\"1\">t &amp; u</c>\r\n  <e/>\r\n  "
         "<!--k-->\r\n</a>"},
    };
    for (const auto& c : cases) EXPECT_EQ(vxfuzz::Respell(text, c.spelling), c.expected);
    EXPECT_EQ(vxfuzz::Respell("<a><b></a></b>", vxfuzz::Spelling::kSingleQuotes), "") << "not well-formed";
}

TEST(NFeSampleSpellings, EverySampleLoadsTheSameInEverySpelling) {
    VX_SKIP_WITHOUT_SHARED();
    std::vector<std::string> files = vxtest::SampleFiles("nfe");
    for (const std::string& file : vxtest::SampleFiles("nfce")) files.push_back(file);
    vxtest::ExpectEverySpellingReadsTheSame(
        files, [](const std::string& text) { return vxtest::WriteEachDocument<TOrqaNFe>(text); });
}

}  // namespace
}  // namespace nfe
