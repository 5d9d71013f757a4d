#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/xml/XmlText.h"
#include "rtl/Cp1252.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace framework;

// "Não" as Windows-1252 and as UTF-8.
const std::string kAnsiBody = "<a>N\xE3o</a>";
const std::string kUtf8Body = "<a>N\xC3\xA3o</a>";
const std::string kDecl = std::string(kUtf8Declaration);

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

TEST(XmlText, IsUtf8DeclaredIsTheExactTest) {
    const struct { std::string text; bool expected; } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", true},
        {"<?XML VERSION=\"1.0\" ENCODING=\"Utf-8\"?><a/>", true},
        {"<?xml version=\"1.0\" encoding='UTF-8'?><a/>", false},
        {"<?xml version=\"1.0\" encoding = \"UTF-8\"?><a/>", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", false},
        {"<a/>", false},
        // encoding="utf-8" (16 characters) ending at the 50th character, then at the 51st.
        {std::string(34, ' ') + "encoding=\"UTF-8\"", true},
        {std::string(35, ' ') + "encoding=\"UTF-8\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUtf8Declared(c.text), c.expected) << c.text;
}

TEST(XmlText, EncodeXmlAsUtf8GivesWellFormedUtf8WithOneDeclaration) {
    const struct { std::string text; std::string expected; } cases[] = {
        // No declaration: converted and given one.
        {kAnsiBody, kDecl + kUtf8Body},
        // Another encoding's declaration is replaced, not kept behind ours.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kAnsiBody, kDecl + "\n" + kUtf8Body},
        {"  <?xml version='1.0'?>" + kAnsiBody, kDecl + kUtf8Body},
        // Declared UTF-8 but in fact Windows-1252: converted, declaration replaced.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kAnsiBody, kDecl + kUtf8Body},
        {"<?xml version=\"1.0\" encoding='utf-8'?>" + kAnsiBody, kDecl + kUtf8Body},
        // Declared UTF-8 and really UTF-8: unchanged, whatever the quoting.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kUtf8Body,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kUtf8Body},
        {"<?xml version=\"1.0\" encoding = 'UTF-8'?>" + kUtf8Body,
         "<?xml version=\"1.0\" encoding = 'UTF-8'?>" + kUtf8Body},
        // Another processing instruction is not a declaration and stays.
        {"<?xml-stylesheet href=\"a.xsl\"?>" + kAnsiBody,
         kDecl + "<?xml-stylesheet href=\"a.xsl\"?>" + kUtf8Body},
        {"", kDecl},
    };
    for (const auto& c : cases) {
        const std::string r = EncodeXmlAsUtf8(c.text);
        EXPECT_EQ(r, c.expected) << c.text;
        EXPECT_TRUE(rtl::IsWellFormedUtf8(r)) << c.text;
        EXPECT_EQ(CountOf(r, "<?xml "), 1) << c.text;
    }
}

TEST(XmlText, DecodeXmlBytesShowsUtf8FilesInAnySpelling) {
    const struct { const char* name; std::string bytes; std::string expected; } cases[] = {
        {"double quotes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kUtf8Body, kAnsiBody},
        {"single quotes", "<?xml version='1.0' encoding='utf-8'?>" + kUtf8Body, kAnsiBody},
        {"blanks around =", "<?xml version=\"1.0\" encoding = \"Utf-8\" ?>\n" + kUtf8Body,
         "\n" + kAnsiBody},
        {"byte-order mark", "\xEF\xBB\xBF" + kUtf8Body, kAnsiBody},
        {"mark and declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kUtf8Body,
         kAnsiBody},
        {"no declaration", kUtf8Body, kAnsiBody},
        {"declaration without encoding", "<?xml version=\"1.0\"?>" + kUtf8Body,
         "<?xml version=\"1.0\"?>" + kAnsiBody},
        // Not well-formed UTF-8: taken as Windows-1252, nothing lost.
        {"UTF-8 declared, Windows-1252 inside",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kAnsiBody, kAnsiBody},
        {"no declaration, Windows-1252", kAnsiBody, kAnsiBody},
        {"mark, then Windows-1252", "\xEF\xBB\xBF" + kAnsiBody, kAnsiBody},
        // Another encoding declared: byte for byte, declaration kept.
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kAnsiBody,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kAnsiBody},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        const std::string text = DecodeXmlBytes(c.bytes);
        EXPECT_EQ(text, c.expected) << c.name;
        // Back out for the browser pane: well-formed, one declaration, same letters.
        const std::string out = EncodeXmlAsUtf8(text);
        EXPECT_TRUE(rtl::IsWellFormedUtf8(out)) << c.name;
        EXPECT_EQ(CountOf(out, "<?xml "), 1) << c.name;
        if (!c.expected.empty()) {
            EXPECT_NE(out.find(kUtf8Body), std::string::npos) << c.name;
        }
    }
}

TEST(XmlText, SampleFilesSurviveTheRoundTrip) {
    VX_SKIP_WITHOUT_SHARED();
    int seen = 0;
    for (const char* kind : {"nfe", "nfce", "cte", "cteos"}) {
        for (const std::string& path : vxtest::SampleFiles(kind)) {
            const std::string bytes = rtl::ReadFileBytes(path);
            ASSERT_TRUE(rtl::IsWellFormedUtf8(bytes)) << path;
            const std::string text = DecodeXmlBytes(bytes);
            EXPECT_FALSE(IsUtf8Declared(text)) << path;  // Windows-1252 from here on
            // Out again: our declaration, then the file's own content unchanged.
            std::string_view content = bytes;
            if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
            if (content.substr(0, 5) == "<?xml") content.remove_prefix(content.find("?>") + 2);
            // (Characters that Windows-1252 lacks, such as the stray C1 control
            // in one CT-e sample, become "?" in memory.)
            const std::string representable = rtl::AnsiToUtf8(*rtl::Utf8ToAnsi(content));
            EXPECT_EQ(EncodeXmlAsUtf8(text), kDecl + representable) << path;
            ++seen;
        }
    }
    VX_SKIP_UNLESS(seen > 0, "no sample files");
}

TEST(XmlText, DecodeUtf8Xml) {
    const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // Declared UTF-8: converted and the declaration removed.
    EXPECT_EQ(DecodeUtf8Xml(declared + kUtf8Body), kAnsiBody);
    // Declared UTF-8 but single-byte: kept as Windows-1252, not lost.
    EXPECT_EQ(DecodeUtf8Xml(declared + kAnsiBody), kAnsiBody);
    // Only the first processing instruction goes.
    EXPECT_EQ(DecodeUtf8Xml(declared + "<a/>" + declared + "<b/>"), "<a/>" + declared + "<b/>");
    // Not declared in the exact spelling: unchanged.
    const std::string single = "<?xml version='1.0' encoding='UTF-8'?>" + kUtf8Body;
    EXPECT_EQ(DecodeUtf8Xml(single), single);
}

TEST(XmlText, CodePageConversions) {
    EXPECT_EQ(AnsiTextToUtf8("A\xE7\xE3o \x80"), "A\xC3\xA7\xC3\xA3o \xE2\x82\xAC");
    const struct { std::string utf8; std::string ansi; } cases[] = {
        {"A\xC3\xA7\xC3\xA3o", "A\xE7\xE3o"},
        {"\xE2\x82\xAC", "\x80"},          // euro sign
        {"\xC4\x80", "?"},                 // a letter Windows-1252 lacks
        {"\xF0\x9F\x98\x80", "?"},         // four-byte sequence
        {"", ""},
        {"N\xE3o", ""},                    // not well-formed: the empty text
        {"\xC3", ""},                      // ends inside a sequence
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8TextToAnsi(c.utf8), c.ansi) << c.utf8;

    EXPECT_EQ(DecodeTextIfUtf8("N\xC3\xA3o", true), "N\xE3o");
    EXPECT_EQ(DecodeTextIfUtf8("N\xC3\xA3o", false), "N\xC3\xA3o");
    EXPECT_EQ(DecodeTextIfUtf8("N\xE3o", true), "N\xE3o");  // flagged, but single-byte: kept
}

TEST(XmlText, ProcessingInstructions) {
    const struct { const char* text; const char* found; const char* removed; } cases[] = {
        {"a<?x?>b<?x?>", "<?x?>", "ab<?x?>"},
        {"<?\?>z", "<?\?>", "z"},
        {"<?>?>z", "<?>?>", "z"},  // "?>" must start two characters after "<?"
        {"<?x", "", "<?x"},
        {"abc", "", "abc"},
        // Without its "?", a declaration ends at its own ">" (or where the
        // next tag starts), never at a later "?>".
        {"<?xml version=\"1.0\"><a/><?xml?><b/>", "<?xml version=\"1.0\">", "<a/><?xml?><b/>"},
        {"<?xml version=\"1.0\" <a/><?xml?>", "<?xml version=\"1.0\" ", "<a/><?xml?>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFirstProcessingInstruction(c.text), c.found) << c.text;
        EXPECT_EQ(RemoveFirstProcessingInstruction(c.text), c.removed) << c.text;
    }
    EXPECT_EQ(ReplaceIfPresent("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(ReplaceIfPresent("abc", "B", "x"), "abc");
}

TEST(XmlText, EntitiesDecodeInOrder) {
    const struct { std::string text; bool fromUtf8; std::string expected; } cases[] = {
        {"&amp;lt;", false, "<"},  // each pass works on the result of the one before
        {"&lt;a&gt; &quot;x&quot; &#39;y&apos;", false, "<a> \"x\" 'y'"},
        {"&aacute;&Aacute;&atilde;&ecirc;&iacute;&otilde;&Ocirc;&uuml;&ccedil;&Ccedil;", false,
         "\xE1\xC1\xE3\xEA\xED\xF5\xD4\xFC\xE7\xC7"},
        {"&AACUTE; &#233; &AMP;", false, "&AACUTE; &#233; &AMP;"},  // exact names only
        {"N\xC3\xA3o &amp; sim", true, "N\xE3o & sim"},
        {"N\xE3o &amp; sim", true, "N\xE3o & sim"},  // flagged UTF-8 but single-byte: kept
        {"N\xC3\xA3o", false, "N\xC3\xA3o"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertXmlEntities(c.text, true, c.fromUtf8), c.expected) << c.text;

    EXPECT_EQ(ConvertXmlEntities("a&b<c>\"d'e", false, false), "a&amp;b&lt;c&gt;&quot;d&#39;e");
    EXPECT_EQ(ConvertXmlEntities("&lt;", false, true), "&amp;lt;");
    EXPECT_EQ(ConvertXmlEntities("A\xE7\xE3o", false, false), "A\xE7\xE3o");  // accents stay
}

// The entities replaced the plain way, one after the other over the whole
// text, against the reader's one pass, on random runs of entity pieces.
TEST(XmlText, EntitiesDecodeAsPassAfterPassWould) {
    const std::vector<std::string> entities = {
        "&amp;", "&lt;", "&gt;", "&quot;", "&#39;", "&aacute;", "&Aacute;", "&acirc;", "&Acirc;",
        "&atilde;", "&Atilde;", "&agrave;", "&Agrave;", "&eacute;", "&Eacute;", "&ecirc;",
        "&Ecirc;", "&iacute;", "&Iacute;", "&oacute;", "&Oacute;", "&otilde;", "&Otilde;",
        "&ocirc;", "&Ocirc;", "&uacute;", "&Uacute;", "&uuml;", "&Uuml;", "&ccedil;", "&Ccedil;",
        "&apos;"};
    const std::vector<std::string> characters = {
        "&", "<", ">", "\"", "'", "\xE1", "\xC1", "\xE2", "\xC2", "\xE3", "\xC3", "\xE0", "\xC0",
        "\xE9", "\xC9", "\xEA", "\xCA", "\xED", "\xCD", "\xF3", "\xD3", "\xF5", "\xD5", "\xF4",
        "\xD4", "\xFA", "\xDA", "\xFC", "\xDC", "\xE7", "\xC7", "'"};
    const std::vector<std::string> pieces = {"&", "amp;", "&amp;", "lt;", "&lt", ";", "x", "#39;",
                                             "&#39", "apos;", "Ccedil;", "&C", "uuml;", "&amp;amp;",
                                             "gt;", "&gt;", "a", " ", "&#"};
    vxtest::TSeededDraw next(2024);
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (std::uint32_t n = next(12); n > 0; --n) text += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
        std::string expected = text;
        for (size_t k = 0; k < entities.size(); ++k) expected = rtl::ReplaceAll(expected, entities[k], characters[k]);
        ASSERT_EQ(expected, ConvertXmlEntities(text, true, false)) << text;
    }
}

TEST(XmlText, StripAccents) {
    const struct { std::string text; std::string expected; } cases[] = {
        {"A\xE7\xE3o", "Acao"},
        {"N\xB0 e N\xBA", "N  e N "},  // degree sign and ordinal indicator
        {"\xC0\xC1\xC2\xC3\xC4\xC5", "AAAAA "},
        {"\xC7\xD1\xDD\xDF\xE9\xEF\xF1\xF6\xFC\xFD", "CN  einou "},
        {"a\tb\x01", "a b "},
        {"a\r\nb\b~", "a\r\nb\b~"},
        {"\x7F\x80\xA0", "   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripAccents(c.text), c.expected) << c.text;
        EXPECT_EQ(StripAccents(c.text).size(), c.text.size());
    }
    EXPECT_EQ(BaseLetterOf('\xE3'), 'a');
    EXPECT_EQ(BaseLetterOf('x'), 'x');
}

TEST(XmlText, TagTextHelpers) {
    const std::string resp =
        "<ret><cStatus>1</cStatus><ns2:cStat>100</ns2:cStat><XMOTIVO a=\"1\">ok</XMOTIVO></ret>";
    EXPECT_EQ(ExtractResponseTagText(resp, "cStat", false), "100");
    EXPECT_EQ(ExtractResponseTagText(resp, "cStat", true), "<ns2:cStat>100</ns2:cStat>");
    EXPECT_EQ(ExtractResponseTagText(resp, "xMotivo", false), "ok");
    EXPECT_EQ(ExtractResponseTagText(resp, "xMotivo", true), "<XMOTIVO a=\"1\">ok</XMOTIVO>");
    EXPECT_EQ(ExtractResponseTagText(resp, "cStatus", false), "1");
    EXPECT_EQ(ExtractResponseTagText(resp, "chNFe", false), "");
    EXPECT_EQ(ExtractResponseTagText("<a><b/></a>", "b", true), "<b/>");

    EXPECT_EQ(TextBetweenTags("<a>x</a>", "a", false), "x");
    EXPECT_EQ(TextBetweenTags("<a>xyz", "a", false), "xyz");
    EXPECT_EQ(TextBetweenTags("<A>x</A>", "a", true), "x");
    EXPECT_EQ(TextBetweenTags("<A>x</A>", "a", false), "");

    EXPECT_EQ(StripMarkupTags("<p>Ol\xE1 <b>mundo</b></p>"), "Ol\xE1 mundo");
    EXPECT_EQ(StripMarkupTags("a<b<c>d"), "a<bd");
    EXPECT_EQ(StripMarkupTags("1 > 0 < 2"), "1 > 0 < 2");
}

}  // namespace
