#include "framework/xml/CanonicalXml.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/AllocationLimit.h"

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
        {"a CDATA section of blanks is text", "<a><b><![CDATA[ ]]></b></a>", "<a><b> </b></a>"},
        {"> and quotes inside values", "<a x='\"&gt;' y=\">'\"><b>t\"</b></a>",
         "<a x=\"&quot;&gt;\" y=\"&gt;'\"><b>t&quot;</b></a>"},
        {"references", "<a>&#50;&#x32;&lt;&amp;&gt;&quot;&apos;&aacute;&Ccedil;</a>", "<a>22&lt;&amp;&gt;&quot;'\xE1\xC7</a>"},
        {"references in a value", "<a x=\"&#x4E;&lt;\"><b/></a>", "<a x=\"N&lt;\"><b></b></a>"},
        {"a code point the code page lacks", "<a>&#x2192;</a>", "<a>?</a>"},
        {"an attribute value's tab and line breaks", "<a x=\"1\t2\r\n3\n4&#10;\"><b/></a>", "<a x=\"1 2 3 4\n\"><b></b></a>"},
        {"a value's line ends as written", "<a>1\r\n2\r3\n4<![CDATA[\r\n]]></a>", "<a>1\r\n2\r3\n4\r\n</a>"},
        {"CDATA as escaped text", "<a><![CDATA[<b>&amp;\"]]></a>", "<a>&lt;b&gt;&amp;amp;&quot;</a>"},
        {"comments dropped", "<a><!-- <b>1</b> -->x<!--y--></a>", "<a>x</a>"},
        {"processing instructions dropped", "<?xml version=\"1.0\"?><a><?x <b>1</b> ?>x</a>", "<a>x</a>"},
        {"a document type dropped, its entities expanded",
         "<!DOCTYPE a [<!ENTITY e \"x<!-- -->y\"><!ENTITY f \"&e;&#38;amp;\"><!ENTITY g \"v\">]>"
         "<a k=\"&g;\"><c>&f;</c><b/></a>",
         "<a k=\"v\"><c>xy&amp;</c><b></b></a>"},
        {"markup inside the document type is not the document",
         "<!DOCTYPE a [<!-- ]> <nNF>9</nNF> --><?p ]> <nNF>8</nNF>?><!ENTITY e \"]><nNF>7</nNF>\">]><a><nNF>1</nNF></a>",
         "<a><nNF>1</nNF></a>"},
        {"an external entity reads as empty",
         "<!DOCTYPE a SYSTEM \"/etc/passwd\" [<!ENTITY x SYSTEM \"/etc/hostname\">]><a>[&x;]</a>", "<a>[]</a>"},
        {"a prefix bound to our namespace", "<p:a xmlns:p=\"http://www.portalfiscal.inf.br/nfe\"><p:b>1</p:b></p:a>",
         "<a><b>1</b></a>"},
        {"a prefix bound elsewhere", "<p:a xmlns:p=\"urn:x\"><p:b>1</p:b></p:a>", "<_:a><_:b>1</_:b></_:a>"},
        {"a default namespace elsewhere", "<r><a xmlns=\"urn:x\"><nNF>9</nNF></a><nNF>1</nNF></r>",
         "<r><_:a><_:nNF>9</_:nNF></_:a><nNF>1</nNF></r>"},
        {"our namespace inside another's element is not ours",
         "<r xmlns:o=\"urn:x\"><o:a><b>1</b><c xmlns=\"http://www.portalfiscal.inf.br/cte\"><d/></c></o:a><b>2</b></r>",
         "<r><_:a><_:b>1</_:b><_:c><_:d></_:d></_:c></_:a><b>2</b></r>"},
        {"a binding ends with its element",
         "<r><p:a xmlns:p=\"http://www.portalfiscal.inf.br/cte\"/><p:b xmlns:p=\"urn:x\">1</p:b></r>",
         "<r><a></a><_:b>1</_:b></r>"},
        {"the signature's prefix", "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:x/></ds:Signature>",
         "<Signature><x></x></Signature>"},
        {"namespace declarations dropped", "<a xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:q=\"urn:y\" b=\"1\"><c/></a>",
         "<a b=\"1\"><c></c></a>"},
        {"an attribute in another namespace", "<a xmlns:q=\"urn:y\" q:Id=\"2\" Id=\"1\"><c/></a>",
         "<a _:Id=\"2\" Id=\"1\"><c></c></a>"},
        {"an attribute of our namespace by a prefix is not ours",
         "<a xmlns:q=\"http://www.portalfiscal.inf.br/nfe\" q:Id=\"2\" Id=\"1\" q:versao=\"3\"><c/></a>",
         "<a _:Id=\"2\" Id=\"1\" _:versao=\"3\"><c></c></a>"},
        {"inside an NF-e, the CT-e's namespace and none are not the NF-e's",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><emit xmlns=\"http://www.portalfiscal.inf.br/cte\">"
         "<xNome>F</xNome></emit><b xmlns=\"\"><c/></b><emit><xNome>R</xNome></emit></NFe>",
         "<NFe><_:emit><_:xNome>F</_:xNome></_:emit><_:b><_:c></_:c></_:b><emit><xNome>R</xNome></emit></NFe>"},
        {"inside a CT-e, the NF-e's namespace is not the CT-e's",
         "<c:CTe xmlns:c=\"http://www.portalfiscal.inf.br/cte\" xmlns:n=\"http://www.portalfiscal.inf.br/nfe\">"
         "<n:ide/><c:ide/></c:CTe>",
         "<CTe><_:ide></_:ide><ide></ide></CTe>"},
        {"documents of each namespace in one wrapper of none",
         "<r><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><a/></NFe><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">"
         "<a/></CTe></r>",
         "<r><NFe><a></a></NFe><CTe><a></a></CTe></r>"},
        {"the signature's namespace is the signature's alone",
         "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
         "<ds:protNFe><ds:x/></ds:protNFe><ds:Signature><ds:SignedInfo/><ds:Object><retEvento/></ds:Object>"
         "</ds:Signature></nfeProc>",
         "<nfeProc><_:protNFe><_:x></_:x></_:protNFe><Signature><SignedInfo></SignedInfo><Object><_:retEvento>"
         "</_:retEvento></Object></Signature></nfeProc>"},
        {"an element inside a field is no part of its value",
         "<a><xNome>UNIMAKE <f xmlns=\"urn:x\">FAKE</f> LTDA</xNome><CNPJ k=\"1\"><xNome>F</xNome>061<b><c>1</c></b>"
         "</CNPJ><g><h>1</h></g></a>",
         "<a><xNome>UNIMAKE  LTDA</xNome><CNPJ>061</CNPJ><g><h>1</h></g></a>"},
        {"a field's blanks between the elements it holds are its text",
         "<a><xNome><f/>A <f/> <f/> B</xNome></a>", "<a><xNome>A   B</xNome></a>"},
        {"a field's attributes never hide its value",
         "<a><nNF xml:space=\"preserve\">1</nNF><vNF x=\"&lt;\" y=\"2\">3</vNF><e z=\"1\"/></a>",
         "<a><nNF>1</nNF><vNF>3</vNF><e z=\"1\"></e></a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(CanonicalXmlOfText(c.input), c.canonical);
        } catch (const framework::EDamagedXml& e) {
            ADD_FAILURE() << e.Message();
        }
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

    EXPECT_EQ(CanonicalXmlOfBytes("<?xml version='1.0' encoding='ISO-8859-1'?><a>\x93\xE7\x94</a>").text,
              "<a>\x93\xE7\x94</a>");
    EXPECT_EQ(CanonicalXmlOfBytes("<?xml version='1.0' encoding='windows-1252'?><a>\x80</a>").text, "<a>\x80</a>");

    const std::string mixed = "<?xml version=\"1.0\"?><a>A\xE7</a><?xml version=\"1.0\" encoding=\"UTF-8\"?><b>\xC3\xA7</b>";
    c = CanonicalXmlOfBytes(mixed);
    EXPECT_FALSE(c.utf8);
    EXPECT_EQ(c.text, "<a>A\xE7</a><b>\xE7</b>");

    // UTF-16 by its byte-order mark, either byte order, its declaration
    // saying so; the marks then refer to the same text as UTF-8.
    const std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>A\u00E7\u00E3o \u20AC \U0001F600</a>";
    for (const bool little : {true, false}) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t u : wide) {
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            bytes += little ? lo : hi;
            bytes += little ? hi : lo;
        }
        const std::string_view watched[] = {"a"};
        c = CanonicalXmlOfBytes(bytes, watched);
        EXPECT_TRUE(c.utf8) << little;
        EXPECT_EQ(c.text, "<a>A\xE7\xE3o \x80 ?</a>") << little;
        ASSERT_EQ(c.marks.size(), 1u);
        EXPECT_TRUE(c.utf8Input.substr(0, c.marks[0].inputEnd).ends_with("</a>"));
        EXPECT_TRUE(c.utf8Input.starts_with("\xEF\xBB\xBF<?xml"));
        bytes.pop_back();
        EXPECT_THROW(CanonicalXmlOfBytes(bytes), framework::EDamagedXml) << little;
        // A lone surrogate on the third line, its lines ending in CR alone.
        const char* loneSurrogate = little ? "<\0a\0>\0\r\0\r\0\x00\xD8<\0/\0a\0>\0" : "\0<\0a\0>\0\r\0\r\xD8\x00\0<\0/\0a\0>";
        try {
            CanonicalXmlOfBytes((little ? "\xFF\xFE" : "\xFE\xFF") + std::string(loneSurrogate, 20));
            ADD_FAILURE() << "read";
        } catch (const framework::EDamagedXml& e) {
            EXPECT_EQ(e.Line(), 3) << little << e.Message();
        }
    }
}

// A file that is not well formed gives no text: the error names its line
// (counted from the file's start, whichever of its documents it is in, as
// the parser counts lines) and what is wrong, each error of the parser's in
// a text of its own.
TEST(CanonicalXml, ADamagedFileIsRefused) {
    const struct {
        const char* name;
        std::string input;
        long line;
        const char* what;
    } cases[] = {
        {"an end tag that does not close", "<a>\n<det>x</dex>\n</a>", 2, "a tag de fechamento"},
        {"a missing last end tag", "<a>\n<b>1</b>\n", 3, "termina antes do fim"},
        {"a second document cut", "<a>1</a>\n<a>\n<b>2", 3, "termina antes do fim"},
        {"a NUL byte in a value", std::string("<a>\n<nNF>1\0</nNF></a>", 20), 2, "caractere"},
        {"a stray <", "<a>1 < 2</a>", 1, "caractere"},
        {"an undeclared entity", "<a>&foo;</a>", 1, "entidade"},
        {"a bad character reference", "<a>&#0;</a>", 1, "caractere"},
        {"an unclosed comment", "<a>x<!-- <b>", 1, "marcação não terminada"},
        {"an unbound prefix", "<p:a/>", 1, "prefixo"},
        {"repeated attributes", "<a x='1' x='2'/>", 1, "atributo repetido"},
        {"text after the document", "<a/>\n\nx", 3, "sintaxe"},
        {"a second document cut, its lines ending in CR alone", "<a>1</a>\r<a>\r<b>2", 3, "termina antes do fim"},
        {"a second document's line ends CR LF and CR", "<a>1</a>\r\n<a>\r<b>2</c></a>", 3, "a tag de fechamento"},
        {"nothing but blanks", " \n ", 2, "vazio"},
        {"a standalone document using an entity only the built-in subset declares",
         "<?xml version=\"1.0\" standalone=\"yes\"?><a>&atilde;</a>", 1, "entidade não declarada no próprio documento"},
        {"a parameter entity inside a declaration of the internal subset",
         "<!DOCTYPE a [<!ENTITY % p \"CDATA\"><!ATTLIST a b %p; #IMPLIED>]><a/>", 1, "entidade de parâmetro fora"},
        {"an entity that opens an element it does not close", "<!DOCTYPE a [<!ENTITY e \"<b>\">]><a>&e;</b></a>", 1,
         "abre ou fecha marcação fora dela"},
        {"a public identifier with a brace", "<!DOCTYPE a PUBLIC \"{x}\" \"a.dtd\"><a/>", 1, "identificador público"},
        {"a parameter entity holding half a declaration", "<!DOCTYPE a [<!ENTITY % p \"<!ELEMENT a\"> %p; ANY>]><a/>", 1,
         "marcação incompleta"},
        {"an entity bomb",
         "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
         "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><a>&h;</a>",
         1, "expans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const auto read = CanonicalXmlOfBytes(c.input);
            ADD_FAILURE() << "read as " << read.text;
        } catch (const framework::EDamagedXml& e) {
            EXPECT_EQ(e.Line(), c.line);
            const std::string message = e.Message();
            EXPECT_TRUE(message.starts_with("XML danificado na linha " + std::to_string(c.line) + ", coluna ")) << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
    }
}

// The column named is the bad character's own, counted from 1: a bare "&"
// or "<" (the parser stops at the character after it), also on a later
// line, in a later document, and in a text with letters beyond ASCII.
TEST(CanonicalXml, TheColumnIsTheBadCharactersOwn) {
    const struct {
        std::string input;
        long line, column;
    } cases[] = {
        {"<a>123456789012345678901234567 & b</a>", 1, 32},
        {"<a>1 < 2</a>", 1, 6},
        {"<a>\n  x &</a>", 2, 5},
        {"<d>1</d><a>&</a>", 1, 12},
        {"<a>\xC3\xA7\xC3\xA3 & b</a>", 1, 7},
        {"<a>&#0;</a>", 1, 4},
        {"<a b='1' b='2'/>", 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            const auto read = CanonicalXmlOfBytes(c.input);
            ADD_FAILURE() << "read as " << read.text;
        } catch (const framework::EDamagedXml& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Column(), c.column);
        }
    }
}

// A file may hold several documents one after another, each with or without
// its declaration, comments and instructions after each.
TEST(CanonicalXml, DocumentsOneAfterAnother) {
    const std::string bytes =
        "\xEF\xBB\xBF \n<?xml version=\"1.0\"?>\n<d>1</d><!-- c --><?p?>\n<d>2</d>"
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><d>3</d>\n";
    const std::string_view watched[] = {"d"};
    const auto c = CanonicalXmlOfBytes(bytes, watched);
    EXPECT_EQ(c.text, "<d>1</d><d>2</d><d>3</d>");
    ASSERT_EQ(c.marks.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_EQ(c.marks[m].textEnd, 8 * (m + 1));
        EXPECT_EQ(bytes.substr(c.marks[m].inputEnd - 8, 8), "<d>" + std::to_string(m + 1) + "</d>");
    }
}

// The parser is given a large file a stretch at a time: a value, a tag or a
// reference cut by the end of a stretch reads whole, and its mark stands
// where the tag ends.
TEST(CanonicalXml, WhatAStretchCutsReadsWhole) {
    constexpr std::size_t kStretch = 64 * 1024;
    const std::string pieces[] = {"<d k=\"&#x41;\">\xC3\xA7&amp;</d>", "<!-- c --><d/>"};
    for (const std::string& piece : pieces)
        for (std::size_t cut = 1; cut < piece.size(); ++cut) {
            SCOPED_TRACE(piece + " cut at " + std::to_string(cut));
            std::string bytes = "<r>";
            bytes.append(kStretch - bytes.size() - cut, ' ');
            bytes += piece;
            bytes += "</r>";
            const std::string_view watched[] = {"d"};
            const auto c = CanonicalXmlOfBytes(bytes, watched);
            const std::string read = piece[1] == 'd' ? "<d>\xE7&amp;</d>" : "<d></d>";
            ASSERT_EQ(c.text, "<r>" + read + "</r>");
            ASSERT_EQ(c.marks.size(), 1u);
            EXPECT_EQ(c.marks[0].inputEnd, bytes.size() - 4);
        }
}

// A large file's text is made in room guessed from its first stretch: a
// rest that takes more room than that stretch showed (here blanks dropped
// first, references escaped after), or a file read again as Windows-1252
// when a late byte is no UTF-8, still gives the whole text, in a capacity
// close to its size.
TEST(CanonicalXml, ALargeFileIsReadWhole) {
    const std::string head = "<i>\n                                                            <v>\xC3\xA7</v>\n</i>\n";
    const std::string tail = "<w a='&#34;'><t>\"&amp;\"</t><x/></w>";
    std::string bytes = "<r>", canonical = "<r>";
    for (int i = 0; i < 8000; ++i) bytes += head, canonical += "<i><v>\xE7</v></i>";
    for (int i = 0; i < 40000; ++i) bytes += tail, canonical += "<w a=\"&quot;\"><t>&quot;&amp;&quot;</t><x></x></w>";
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

// Files joined one after another (by cat): each document reads as it
// would alone, with its own byte-order mark and its own declaration in any
// spelling XML allows.
TEST(CanonicalXml, EachJoinedDocumentReadsAsAlone) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string ansi = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<d>\xC7</d>\r\n";
    const std::string utf8 = "<d>\xC3\x87</d>\r\n";
    const struct {
        const char* name;
        std::string input, text;
    } cases[] = {
        {"two UTF-8 files with their marks", bom + "<?xml version=\"1.0\"?>\n" + utf8 + bom + utf8,
         "<d>\xC7</d><d>\xC7</d>"},
        {"a Windows-1252 file, then one with its mark", ansi + bom + utf8, "<d>\xC7</d><d>\xC7</d>"},
        {"then one with its mark and declaration",
         ansi + bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8, "<d>\xC7</d><d>\xC7</d>"},
        {"then one declaring UTF-8 in single quotes", ansi + "<?xml version='1.0' encoding='UTF-8'?>" + utf8,
         "<d>\xC7</d><d>\xC7</d>"},
        {"then one declaring utf-8 with blanks around =",
         ansi + "<?xml version=\"1.0\"\tencoding = \"utf-8\" ?>" + utf8, "<d>\xC7</d><d>\xC7</d>"},
        {"then one declaring nothing", ansi + "<?xml version=\"1.0\"?>" + utf8, "<d>\xC7</d><d>\xC7</d>"},
        {"then one declaring another encoding", ansi + ansi, "<d>\xC7</d><d>\xC7</d>"},
        {"then one with its mark that is not UTF-8", ansi + bom + "<d>\xC7</d>", "<d>\xC7</d><d>\xC7</d>"},
        {"then one declaring UTF-8 that is not", ansi + "<?xml version='1.0' encoding='UTF-8'?><d>\xC7</d>",
         "<d>\xC7</d><d>\xC7</d>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(CanonicalXmlOfBytes(c.input).text, c.text);
        } catch (const framework::EDamagedXml& e) {
            ADD_FAILURE() << e.Message();
        }
    }
}

// A file of several large documents is written in room guessed once, for
// the whole file, from the first large one.
TEST(CanonicalXml, SeveralLargeDocumentsTakeRoomForTheFile) {
    std::string document = "<?xml version=\"1.0\"?>\n<r>";
    while (document.size() < 100 * 1024) document += "<i>v</i>";
    document += "</r>\n";
    std::string file;
    for (int d = 0; d < 10; ++d) file += document;
    vxtest::AllocationLimit limit(2 * file.size());
    const auto read = CanonicalXmlOfBytes(file);
    EXPECT_EQ(read.text.size(), 10 * (document.size() - 23));
    EXPECT_LE(limit.LargestAsked(), file.size() + file.size() / 8);
}

// A head that expands an entity a hundredfold shows a rate the rest of the
// file does not keep: the room guessed is bounded by what the bytes left
// can make, and the text grows past it as any other.
TEST(CanonicalXml, RoomGuessedFromAnExpandingHeadIsBounded) {
    const std::string value(100, 'x');
    std::string head = "<!DOCTYPE r [<!ENTITY e \"" + value + "\">]><r><f>";
    std::string text = "<r><f>";
    for (int n = 0; n < 20000; ++n) {
        head += "&e;";
        text += value;
    }
    head += "</f>";
    text += "</f>";
    std::string rest;
    while (rest.size() < 4 * 1024 * 1024) rest += "<i>v</i>";
    const std::string file = head + rest + "</r>";
    text += rest + "</r>";
    // Room for the rest at the head's rate would be 32 bytes a byte.
    vxtest::AllocationLimit limit(8 * file.size());
    try {
        const auto read = CanonicalXmlOfBytes(file);
        EXPECT_EQ(read.text.size(), text.size());
        EXPECT_TRUE(read.text == text);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

// No exception leaves the parser's handlers: memory that lacks while the
// text is written stops the parser, and the load says so in its own words.
TEST(CanonicalXml, MemoryThatLacksIsSaid) {
    std::string file = "<r>";
    while (file.size() < 40 * 1024) file += "<i a=\"1\">v</i>";
    file += "</r>";
    vxtest::AllocationLimit limit(16 * 1024);
    try {
        CanonicalXmlOfBytes(file);
        ADD_FAILURE() << "read";
    } catch (const framework::EXmlNoMemory& e) {
        EXPECT_EQ(e.Message(), "Memória insuficiente para ler o XML.");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

// An end tag inside a field is no end tag of the document's: it goes with
// the element it closes, and is not marked.
TEST(CanonicalXml, AnEndTagInsideAFieldIsNotMarked) {
    const std::string_view watched[] = {"d"};
    const auto c = CanonicalXmlOfBytes("<r><f>x<d>1</d></f><d>2</d></r>", watched);
    EXPECT_EQ(c.text, "<r><f>x</f><d>2</d></r>");
    ASSERT_EQ(c.marks.size(), 1u);
    EXPECT_EQ(c.text.substr(0, c.marks[0].textEnd), "<r><f>x</f><d>2</d>");
}

TEST(CanonicalXml, UnescapeCanonical) {
    EXPECT_EQ(framework::UnescapeCanonical("a&amp;lt;&lt;&gt;&quot;&"), "a&lt;<>\"&");
}

}  // namespace
