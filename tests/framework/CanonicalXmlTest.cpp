#include "framework/CanonicalXml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using framework::CanonicalXmlOfBytes;
using framework::CanonicalXmlOfText;

// Every spelling XML allows becomes the one spelling the readers search.
TEST(CanonicalXml, OneSpellingOfTheMarkup) {
    const struct {
        const char* name;
        std::string input, canonical;
    } cases[] = {
        {"blanks inside tags", "<a\n x = '1'\tb=\"2\" ><c >v</c\r\n></a >", "<a x=\"1\" b=\"2\"><c>v</c></a>"},
        {"an empty element", "<a><b x='1'/><c\n/></a>", "<a><b x=\"1\"></b><c></c></a>"},
        {"blanks alone between tags", "<a>\r\n  <b> v </b>\n</a>\n", "<a><b> v </b></a>"},
        {"blanks beside a CDATA section, a comment or an instruction are text",
         "<a>E <![CDATA[CIA.]]> <!-- x -->LTDA.<![CDATA[K]]> <?p?>E</a>", "<a>E CIA. LTDA.K E</a>"},
        {"> and quotes inside values", "<a x='\"&gt;' y=\">'\">t\"</a>", "<a x=\"&quot;&gt;\" y=\"&gt;'\">t&quot;</a>"},
        {"references", "<a>&#50;&#x32;&lt;&amp;&gt;&quot;&apos;&aacute;&Ccedil;</a>", "<a>22&lt;&amp;&gt;&quot;'\xE1\xC7</a>"},
        {"references in a value", "<a x=\"&#x4E;&lt;\"/>", "<a x=\"N&lt;\"></a>"},
        {"what is no reference stays text", "<a>& &foo; &#xZ; &#12</a>", "<a>&amp; &amp;foo; &amp;#xZ; &amp;#12</a>"},
        {"a code point the code page lacks", "<a>&#x2192;&#0;</a>", "<a>?\?</a>"},
        {"an attribute value's tab and line breaks", "<a x=\"1\t2\r\n3\n4&#10;\"/>", "<a x=\"1 2 3 4\n\"></a>"},
        {"CDATA as escaped text", "<a><![CDATA[<b>&amp;\"]]></a>", "<a>&lt;b&gt;&amp;amp;&quot;</a>"},
        {"comments dropped", "<a><!-- <b>1</b> -->x<!--y--></a>", "<a>x</a>"},
        {"processing instructions dropped", "<?xml version=\"1.0\"?><a><?x <b>1</b> ?>x</a>", "<a>x</a>"},
        {"a document type dropped", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>", "<a></a>"},
        {"a prefix bound to our namespace", "<p:a xmlns:p=\"http://www.portalfiscal.inf.br/nfe\"><p:b>1</p:b></p:a>",
         "<a><b>1</b></a>"},
        {"a prefix bound elsewhere", "<p:a xmlns:p=\"urn:x\"><p:b>1</p:b></p:a>", "<p:a><p:b>1</p:b></p:a>"},
        {"a binding ends with its element",
         "<r><p:a xmlns:p=\"http://www.portalfiscal.inf.br/cte\"/><p:b>1</p:b></r>", "<r><a></a><p:b>1</p:b></r>"},
        {"the signature's prefix", "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/>",
         "<Signature></Signature>"},
        {"namespace declarations dropped", "<a xmlns=\"urn:x\" xmlns:q=\"urn:y\" b=\"1\"/>", "<a b=\"1\"></a>"},
        {"a stray < is text", "<a>1 < 2</a>", "<a>1 &lt; 2</a>"},
        {"an end tag that does not close is text", "<a>x</a y</a>", "<a>x&lt;/a y</a>"},
        {"a start tag without >", "<a><b x=\"1\"<c>v</c></a>", "<a><b x=\"1\"><c>v</c></a>"},
        {"an unclosed comment runs to the end", "<a>x<!-- <b>", "<a>x"},
        {"an instruction that lost its ?", "<?xml version=\"1.0\"><a>x</a><?xml version=\"1.0\"?>", "<a>x</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanonicalXmlOfText(c.input), c.canonical);
    }
}

// A file's bytes are read as UTF-8 when they are well formed UTF-8 and say
// so or say nothing; otherwise as Windows-1252, where a later document that
// declares UTF-8 is read as UTF-8 on its own.
TEST(CanonicalXml, TheBytesOfAFile) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>A\xC3\xA7\xC3\xA3o \xE2\x86\x92</a>";
    auto c = CanonicalXmlOfBytes(utf8);
    EXPECT_TRUE(c.utf8);
    EXPECT_EQ(c.text, "<a>A\xE7\xE3o ?</a>");
    EXPECT_EQ(CanonicalXmlOfBytes("\xEF\xBB\xBF<a>\xC3\xA7</a>").text, "<a>\xE7</a>");
    EXPECT_EQ(CanonicalXmlOfBytes("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3\xA7</a>").text,
              "<a>\xC3\xA7</a>");

    const std::string mixed = "<?xml version=\"1.0\"?><a>A\xE7</a><?xml version=\"1.0\" encoding=\"UTF-8\"?><b>\xC3\xA7</b>";
    c = CanonicalXmlOfBytes(mixed);
    EXPECT_FALSE(c.utf8);
    EXPECT_EQ(c.text, "<a>A\xE7</a><b>\xE7</b>");
}

// A large file's text is made in room guessed from its first stretch: a
// rest that takes more room than that stretch showed (here blanks dropped
// first, references escaped after), or a file read again as Windows-1252
// when a late byte is no UTF-8, still gives the whole text, in a capacity
// close to its size.
TEST(CanonicalXml, ALargeFileIsReadWhole) {
    const std::string head = "<i>\n                                                            <v>\xC3\xA7</v>\n</i>\n";
    const std::string tail = "<w a='&#34;'>\"&amp;\"</w>";
    std::string bytes = "<r>", canonical = "<r>";
    for (int i = 0; i < 8000; ++i) bytes += head, canonical += "<i><v>\xE7</v></i>";
    for (int i = 0; i < 40000; ++i) bytes += tail, canonical += "<w a=\"&quot;\">&quot;&amp;&quot;</w>";
    const struct {
        const char* name;
        std::string bytes, text;
        bool utf8;
    } cases[] = {
        {"UTF-8", bytes + "</r>", canonical + "</r>", true},
        {"read again as Windows-1252", bytes + "<x>\xE7</x></r>", canonical + "<x>\xE7</x></r>", false},
    };
    for (const auto& c : cases) {
        const auto read = CanonicalXmlOfBytes(c.bytes);
        EXPECT_EQ(read.utf8, c.utf8) << c.name;
        std::string expected = c.text;
        if (!c.utf8)  // "ç" was two bytes of Windows-1252
            for (std::size_t at = 0; (at = expected.find("<v>\xE7", at)) != std::string::npos; at += 3)
                expected.replace(at + 3, 1, "\xC3\xA7");
        EXPECT_TRUE(read.text == expected) << c.name << ": " << read.text.size() << " " << expected.size();
        EXPECT_LE(read.text.capacity(), read.text.size() + read.text.size() / 16) << c.name;
    }
}

// The end tags watched are marked where they end in both texts.
TEST(CanonicalXml, WatchedEndTagsAreMarked) {
    const std::string bytes = "<r><!-- </d> --><d >1</d ><e/><d/></r>";
    const std::string_view watched[] = {"d"};
    const auto c = CanonicalXmlOfBytes(bytes, watched);
    EXPECT_EQ(c.text, "<r><d>1</d><e></e><d></d></r>");
    ASSERT_EQ(c.marks.size(), 2u);
    EXPECT_EQ(c.text.substr(0, c.marks[0].textEnd), "<r><d>1</d>");
    EXPECT_EQ(bytes.substr(0, c.marks[0].inputEnd), "<r><!-- </d> --><d >1</d >");
    EXPECT_EQ(c.text.substr(0, c.marks[1].textEnd), "<r><d>1</d><e></e><d></d>");
    EXPECT_EQ(bytes.substr(0, c.marks[1].inputEnd), "<r><!-- </d> --><d >1</d ><e/><d/>");
}

// Runs of bytes are read in bulk: spaces eight at a time, a value up to its
// first byte that is not plain, a name up to its end. Whatever breaks a run
// reads the same at every offset of it, and near the end of the input.
TEST(CanonicalXml, WhatBreaksARunReadsTheSameAtEveryOffset) {
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const struct {
        const char* name;
        std::string declaration, input, canonical;
    } breaks[] = {
        {"a reference", "", "&amp;&#50;&#x33;&lt;&gt;&quot;&aacute;", "&amp;23&lt;&gt;&quot;\xE1"},
        {"no reference", "", "&x; & ", "&amp;x; &amp; "},
        {"escaped characters", "", "\"'>", "&quot;'&gt;"},
        {"UTF-8", utf8, "\xC3\xA7\xE2\x82\xAC\xE2\x86\x92", "\xE7\x80?"},
        {"Windows-1252", "", "\xE7\x80", "\xE7\x80"},
        {"a tab and line breaks", "", "\t\r\nz\n", "\t\r\nz\n"},
        {"markup that is no tag", "", "<!--c--><?p?><![CDATA[<&]]>", "&lt;&amp;"},
        {"a stray <", "", "< ", "&lt; "},
    };
    for (const auto& b : breaks)
        for (std::size_t before = 0; before <= 17; ++before)
            for (const std::size_t after : {0, 1, 7, 8, 9, 16}) {
                SCOPED_TRACE(std::string(b.name) + " after " + std::to_string(before) + " letters, before " +
                             std::to_string(after));
                const std::string x(before, 'x'), y(after, 'y'), spaces(before, ' ');
                EXPECT_EQ(CanonicalXmlOfText(b.declaration + "<a>" + x + b.input + y + "</a>"),
                          "<a>" + x + b.canonical + y + "</a>");
                EXPECT_EQ(CanonicalXmlOfText(b.declaration + "<a>" + spaces + b.input + y + "</a>"),
                          "<a>" + spaces + b.canonical + y + "</a>");
                EXPECT_EQ(CanonicalXmlOfText(b.declaration + "<a x=\"" + x + b.input + y + "\"/>").substr(0, 6 + before),
                          "<a x=\"" + x);
            }

    const struct {
        const char* name;
        std::string between, canonical;
    } blanks[] = {
        {"spaces", " ", ""},       {"a tab", "\t", ""},        {"CR LF", "\r\n", ""},
        {"a line feed", "\n", ""}, {"a text", "v", "v"},     {"a CDATA section", "<![CDATA[ ]]>", " "},
    };
    for (const auto& b : blanks)
        for (std::size_t before = 0; before <= 17; ++before)
            for (const std::size_t after : {0, 1, 7, 8, 9, 16}) {
                SCOPED_TRACE(std::string(b.name) + " after " + std::to_string(before) + " spaces, before " +
                             std::to_string(after));
                const std::string lead(before, ' '), trail(after, ' ');
                const bool text = b.canonical == "v" || b.canonical == " ";
                const std::string kept = text ? lead + b.canonical + trail : "";
                EXPECT_EQ(CanonicalXmlOfText("<a>\n" + lead + b.between + trail + "<b>v</b>\n" + lead + "</a>" + lead),
                          std::string("<a>") + (text ? "\n" : "") + kept + "<b>v</b></a>");
                // Outside every element, blanks next to markup are dropped.
                EXPECT_EQ(CanonicalXmlOfText("<a/>" + lead + b.between + trail),
                          "<a></a>" + (b.canonical == "v" ? kept : b.canonical));
            }

    // Names of every length, broken by a prefix's colon, a UTF-8 letter or
    // the name characters that are no letters anywhere, and the end tags
    // watched among them.
    for (std::size_t before = 0; before <= 17; ++before)
        for (const auto& [letter, read] : {std::pair<std::string, std::string>{"", ""}, {":", ":"}, {"\xC3\xA7", "\xE7"}, {"8-.9", "8-.9"}}) {
            const std::string name = "n" + std::string(before, 'm') + letter + "e";
            const std::string canonical = "n" + std::string(before, 'm') + read + "e";
            // Not watched: the same size and first letter.
            const std::string other = "n" + std::string(before, 'm') + letter + "f";
            const std::string otherRead = "n" + std::string(before, 'm') + read + "f";
            SCOPED_TRACE(name);
            const std::string bytes = utf8 + "<a><" + name + ">v</" + name + "><" + name + "\t/><" + name + "></" + name +
                                      " ><" + other + "></" + other + "></a>";
            const std::string_view watched[] = {"b", canonical};
            const auto c = CanonicalXmlOfBytes(bytes, watched);
            const std::string element = "<" + canonical + ">";
            const std::string end = "</" + canonical + ">";
            EXPECT_EQ(c.text, "<a>" + element + "v" + end + element + end + element + end + "<" + otherRead + "></" +
                                  otherRead + "></a>");
            ASSERT_EQ(c.marks.size(), 3u);
            const std::string endsInInput[] = {"</" + name + ">", "\t/>", " >"};
            for (std::size_t m = 0; m < 3; ++m) {
                EXPECT_EQ(c.text.substr(c.marks[m].textEnd - end.size(), end.size()), end);
                EXPECT_TRUE(bytes.substr(0, c.marks[m].inputEnd).ends_with(endsInInput[m])) << m;
            }
        }
}

// The runs of bytes (blanks, names, values, attribute values) are read
// sixteen at a time where the machine can, eight or one at a time near the
// input's end: a run of every length up to three steps, ended by each
// byte that ends one somewhere, in each place a run stands, in both
// encodings, and the input cut at every byte, reads as the narrow steps
// alone read it.
TEST(CanonicalXml, WideStepsReadAsNarrowOnes) {
    const std::string declarations[] = {"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"};
    const std::string ends[] = {"&amp;", "&#x41;", "&x;", "&",  "\"",       ">",    "<",  "</",   "'",  "=", "/", ":", "8",
                                "9",     "-.",     "\t",  "\n", "\xC3\xA7", "\xE7", "\r\n", "]]>", "<!--", "?>", " ", "x", ""};
    // Where a run stands: "@" is the run and its end.
    const std::string places[] = {
        "<a>@</a>",           // a value
        "<a>\n@<b/></a>",     // blanks between tags, or a value
        "<a>x@</a>",          // a value after a letter
        "<@></a>",            // a name
        "<a></@>",            // an end tag's name
        "<p:a xmlns:p=\"http://www.portalfiscal.inf.br/nfe\"><p:@ x=\"1\"/></p:a>",  // a prefixed name
        "<a b=\"@\" c='@'/>",  // attribute values
        "<a><![CDATA[@]]></a>",
    };
    const std::string runs[] = {"x", " ", "7"};
    for (const std::string& declaration : declarations)
        for (const std::string& place : places)
            for (const std::string& run : runs)
                for (std::size_t size = 0; size <= 49; ++size)
                    for (const std::string& end : ends) {
                        std::string repeated;
                        for (std::size_t k = 0; k < size; ++k) repeated += run;
                        std::string text = declaration;
                        for (const char c : place) text += c == '@' ? repeated + end : std::string(1, c);
                        for (std::size_t cut = declaration.size(); cut <= text.size(); ++cut) {
                            const std::string_view input = std::string_view(text).substr(0, cut);
                            ASSERT_EQ(CanonicalXmlOfText(input), framework::CanonicalXmlOfTextInNarrowSteps(input))
                                << input;
                        }
                    }
}

TEST(CanonicalXml, UnescapeCanonical) {
    EXPECT_EQ(framework::UnescapeCanonical("a&amp;lt;&lt;&gt;&quot;&"), "a&lt;<>\"&");
}

}  // namespace
