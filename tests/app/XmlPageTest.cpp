// The page the pane shows for an XML text: one pass, escaped, folding
// groups, and our own word on what is wrong with a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/XmlPage.h"
#include "fuzz/PageTree.h"
#include "framework/xml/CanonicalXml.h"
#include "framework/xml/XmlText.h"
#include "nfe/OrqaNFe.h"
#include "app/WebEngineSetup.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <QLoggingCategory>

namespace {

using app::BuildXmlPage;

bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

TEST(XmlPage, GroupsFoldLeavesStayOnOneLineAndEverythingIsEscaped) {
    const app::TXmlPage page = BuildXmlPage(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<a x=\"1 &amp; 2\" y='>'>\r\n  <b>S\xC3\xA3o &lt;3</b>\r\n  <c/>\r\n  <d>texto<!-- nota --></d>\r\n</a>");
    EXPECT_EQ(page.problem, "");
    const std::string& html = page.html;
    // One line of preformatted text per line of the tree. The declaration
    // and the comment as they stand; a group: its fold marker (no Tab stop),
    // its start tag, its children in a block and its end tag; a leaf on one
    // line, its text as written (entities shown, not decoded).
    const std::string fold = "<input type=\"checkbox\" class=\"f\" tabindex=\"-1\">";
    // The page's first element: the window's mark of everything selected.
    const std::string mark = "<body><div id=\"tudo\"></div>";
    ASSERT_NE(html.find(mark), std::string::npos);
    const std::string body = html.substr(html.find(mark) + mark.size());
    EXPECT_EQ(body,
              "<em>&lt;?xml version=&quot;1.0&quot; encoding=&quot;UTF-8&quot;?&gt;</em>\n" + fold +
                  "<b>&lt;a <i>x</i>=<u>&quot;1 &amp;amp; 2&quot;</u> <i>y</i>=<u>'&gt;'</u>&gt;</b>"
                  "<div class=\"k\">&lt;b&gt;<s>S\xC3\xA3o &amp;lt;3</s>&lt;/b&gt;\n&lt;c/&gt;\n" +
                  fold + "<b>&lt;d&gt;</b><div class=\"k\"><s>texto</s>\n<em>&lt;!-- nota --&gt;</em></div>"
                  "<b>&lt;/d&gt;</b></div><b>&lt;/a&gt;</b></body></html>");
    // Blanks and line breaks inside a line show as one space: a line of the
    // tree is one line of the page.
    EXPECT_TRUE(Has(BuildXmlPage("<a>\n<b>\r\n   MII\r\n  </b><c x=\"1\r\n\t2\"/></a>").html,
                    "&lt;b&gt;<s> MII </s>&lt;/b&gt;\n&lt;c <i>x</i>=<u>&quot;1 2&quot;</u>/&gt;</div>"));
    // A ticked marker hides the children and the end tag; the page is
    // preformatted text, and no script anywhere.
    EXPECT_TRUE(Has(html, ".f:checked+b+.k,.f:checked+b+.k+b{display:none}"));
    EXPECT_TRUE(Has(html, "white-space:pre;"));
    EXPECT_FALSE(Has(html, "<script"));
}

// The page's text as the browser copies all of it (the window's tests check
// it against the browser itself): the tree's lines without the fold
// markers, entities as written; a ticked marker hides its group's children
// and end tag, and the line break after them when they end the enclosing
// group; the problem's paragraph stands on a line of its own, a blank line
// after it when anything follows.
TEST(XmlPage, ItsTextIsWhatTheBrowserCopiesOfAllOfIt) {
    const struct {
        const char* xml;
        std::vector<int> ticked;
        const char* shown;
    } cases[] = {
        {"<a x=\"1 &amp; 2\"><b>&lt;3</b><c/></a>", {}, "<a x=\"1 &amp; 2\">\n<b>&lt;3</b>\n<c/>\n</a>"},
        // The browser copies a no-break space as a space.
        {"<a><b>1\xC2\xA0" "2\xC2\xA0</b></a>", {}, "<a>\n<b>1 2 </b>\n</a>"},
        {"<a><b><c>1</c></b><d/></a>", {}, "<a>\n<b>\n<c>1</c>\n</b>\n<d/>\n</a>"},
        {"<a><b><c>1</c></b><d/></a>", {1}, "<a>\n<b>\n<d/>\n</a>"},
        {"<a><b><c>1</c></b><d/></a>", {0}, "<a>"},
        {"<a><b><c>1</c></b><d/></a>", {0, 1}, "<a>"},
        {"<a><d/><b><c>1</c></b></a>", {1}, "<a>\n<d/>\n<b></a>"},
        {"<a><e><b><c>1</c></b></e></a>\n<!-- x -->", {2}, "<a>\n<e>\n<b></e>\n</a>\n<!-- x -->"},
        {"<a><e><b><c>1</c></b></e></a>\n<!-- x -->", {1, 2}, "<a>\n<e></a>\n<!-- x -->"},
        // A damaged text: the parser's word on it, what it read up to there,
        // the rest as it stands, and no end tag the text does not hold.
        {"<a><b>", {}, "XML danificado na linha 1, coluna 7: o arquivo termina antes do fim do documento.\n\n<a>\n<b>"},
        {"<a>\n<b>1 < 2</b></a>", {},
         "XML danificado na linha 2, coluna 6: caractere ou marca\xC3\xA7\xC3\xA3o inv\xC3\xA1lida.\n\n<a>\n<b>\n1 < 2</b></a>"},
        {"", {}, "XML danificado na linha 1, coluna 1: o arquivo est\xC3\xA1 vazio."},
    };
    for (const auto& c : cases) {
        const app::TPageText text = BuildXmlPage(c.xml).text;
        EXPECT_EQ(text.Shown(c.ticked), c.shown) << c.xml;
    }
}

// The page's text as the browser copies it, read from the page's body
// after it was built, tag by tag (how the builder used to make it, before
// it wrote the text beside the page): the characters the body's text holds
// (entities decoded, a no-break space as a space); a line break where a
// block begins or ends unless one stands there or nothing follows, another
// after the problem's paragraph; each fold from the line break opening its
// block to the end of its end tag, and over the line break closing the
// enclosing block right after.
app::TPageText CopiedFromBody(std::string_view body) {
    constexpr size_t npos = std::string_view::npos;
    app::TPageText page;
    std::string& text = page.text;
    const auto appendRun = [&text](std::string_view run) {
        for (size_t at = run.find("\xC2\xA0"); at != npos; at = run.find("\xC2\xA0")) {
            text.append(run.substr(0, at));
            text += ' ';
            run.remove_prefix(at + 2);
        }
        text.append(run);
    };
    std::vector<size_t> blocks;
    size_t marker = npos, endTagOf = npos, ended = npos, edgeFrom = npos, edgeTo = npos;
    const auto blockEdge = [&](bool margin) {
        if (edgeTo != text.size()) edgeFrom = text.size();
        if (!text.empty() && text.back() != '\n') text += '\n';
        if (margin) text += '\n';
        edgeTo = text.size();
    };
    size_t k = 0;
    while (k < body.size()) {
        const size_t special = body.find_first_of("<&", k);
        appendRun(body.substr(k, (special == npos ? body.size() : special) - k));
        if (special == npos) break;
        if (body[special] == '&') {
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
            const std::string_view rest = body.substr(special);
            const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                              [rest](const auto& e) { return rest.starts_with(e.first); });
            text += entity == std::end(kEntities) ? '&' : entity->second;
            k = special + (entity == std::end(kEntities) ? 1 : entity->first.size());
            continue;
        }
        const size_t gt = body.find('>', special);
        const std::string_view tag = body.substr(special, gt + 1 - special);
        k = gt + 1;
        if (tag.starts_with("<input")) {
            marker = page.folds.size();
            page.folds.emplace_back();
        } else if (tag == "<div class=\"k\">") {
            page.folds[marker].begin = text.size();
            blocks.push_back(marker);
            blockEdge(false);
        } else if (tag == "</div>") {
            const bool afterGroup = ended != npos && page.folds[ended].end == text.size();
            blockEdge(false);
            if (afterGroup) page.folds[ended].end = text.size();
            endTagOf = blocks.back();
            blocks.pop_back();
        } else if (tag == "</b>" && endTagOf != npos) {
            page.folds[endTagOf].end = text.size();
            ended = endTagOf;
            endTagOf = npos;
        } else if (tag == "<p class=\"erro\">" || tag == "</p>") {
            blockEdge(tag == "</p>");
        }
    }
    if (edgeTo == text.size()) {
        text.resize(edgeFrom);
        for (app::TPageText::TFold& fold : page.folds) {
            fold.begin = std::min(fold.begin, text.size());
            fold.end = std::min(fold.end, text.size());
        }
    }
    return page;
}

// The text written beside the page is what reading the finished page's body
// gives, fold by fold, on awkward and malformed texts and on every sample.
void ExpectTextIsTheBodys(const std::string& xml, const std::string& name) {
    const app::TXmlPage page = BuildXmlPage(xml);
    const std::string_view head = "<div id=\"tudo\"></div>", tail = "</body></html>";
    const std::string_view html = page.html;
    const size_t from = html.find(head) + head.size();
    ASSERT_TRUE(html.ends_with(tail)) << name;
    const app::TPageText expected = CopiedFromBody(html.substr(from, html.size() - tail.size() - from));
    EXPECT_EQ(page.text.text, expected.text) << name;
    ASSERT_EQ(page.text.folds.size(), expected.folds.size()) << name;
    for (size_t k = 0; k < expected.folds.size(); ++k) {
        EXPECT_EQ(page.text.folds[k].begin, expected.folds[k].begin) << name << " fold " << k;
        EXPECT_EQ(page.text.folds[k].end, expected.folds[k].end) << name << " fold " << k;
    }
}

// `depth` groups one inside the other, closed or not.
std::string Nested(int depth, bool closed) {
    std::string text;
    for (int k = 0; k < depth; ++k) text += "<g" + std::to_string(k) + ">";
    for (int k = depth - 1; closed && k >= 0; --k) text += "</g" + std::to_string(k) + ">";
    return text;
}

TEST(XmlPage, ItsTextIsWhatTheFinishedPageHolds) {
    const std::string texts[] = {
        "",
        " \r\n\t",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "apenas texto",
        "texto antes<a/>",
        "<a/>\nresto",
        "<a><b>1</b><c/></a>",
        "<a><b><c>1</c></b><d/></a>",
        "<a><d/><b><c>1</c></b></a>",
        "<a><e><b><c>1</c></b></e></a>\n<!-- x -->",
        "<a><e><b><c>1</c></b></e></a><f/>",
        std::string(300, '<'),
        Nested(200, true),
        Nested(50, false) + "<x>1</x>",
        "<a>" + std::string(100000, 'v') + "</a>",
        "<a x=\"" + std::string(5000, '&') + "\">" + std::string(5000, '"') + "</a>",
        "<a>&amp; &lt; &gt; &quot; &#38; &#x3C; &nbsp; &unknown;</a>",
        "<a><![CDATA[<b>1</b> ]]> & ]]></a><![CDATA[ solta",
        "<a><!-- <b> --><!-- sem fim</a>",
        "<?pi <a>?><a><?x y?><?sem fim</a>",
        "<!DOCTYPE a [<!ENTITY e \"1\">]><a>&e;</a>",
        "<a>\r\n<b>\r1\r</b>\n\r<c>\n\n2\r\n</c>\r</a>\r",
        "<a>\n<b>\r\n   MII\r\n  </b><c x=\"1\r\n\t2\"/></a>",
        "<a x='1' y = \"2\" z w=\"sem fim><b/></a>",
        "<a x=1 y=\"<\">t</a>",
        "<a>1 < 2 <</a>",
        "<a>\n<b></a>",
        "</a>",
        "<a></b\t\n c></a>",
        "<a>\n<b x=\"1>\n</a>",
        "<a\xC2\xA0" "b>\xC2\xA0\xC2\xA0</a\xC2\xA0" "b><c>",
        "<a>\xC2</a><b>\xA0</b><c x=\"\xC2\">\xA0</c>",
        "<a>1\xC2\xA0" "2\xC2\xA0</a>\xC2\xA0",
        "<a>\t\t<b/>  \n</a>",
        "<NFe><a>1</a></NFe>\r\n<NFe><a>2</a></NFe>",
        "<a><b>",
        "<a><b><c></c></b>",
        "<a></a></a></a>",
        "<a><b/></a>\n<!-- depois -->\n<?fim?>",
        "<a>\x80\xFF\xFE</a>",
    };
    int n = 0;
    for (const std::string& text : texts) ExpectTextIsTheBodys(text, "texto " + std::to_string(n++));
    // Every piece after every other, folded or not.
    const std::string pieces[] = {"<a>", "</a>", "<b>1</b>", "<c/>", "x", "\r\n", "\r", "<!--c-->", "<?p?>",
                                  "<![CDATA[d]]>", "&amp;", "\xC2\xA0", "<", ">", "<e f=\"g\">", "</e >"};
    for (const std::string& p : pieces)
        for (const std::string& q : pieces)
            for (const std::string& r : pieces) ExpectTextIsTheBodys("<r>" + p + q + "<s>" + r + "</s>" + q, p + q + r);
}

TEST(XmlPage, ItsTextIsWhatTheFinishedPageHoldsOnEverySample) {
    VX_SKIP_WITHOUT_SHARED();
    size_t files = 0;
    for (const char* kind : {"nfe", "nfce", "cte", "cteos"})
        for (const std::string& path : vxtest::SampleFiles(kind)) {
            ExpectTextIsTheBodys(rtl::ReadFileBytes(path), path);
            ++files;
        }
    // The fuzz target's own inputs that once failed.
    for (const std::string& path : vxtest::RegressionInputs("xml_page")) ExpectTextIsTheBodys(rtl::ReadFileBytes(path), path);
    EXPECT_GT(files, 0u);
}

// The page is built in time linear in the text's size, whatever its shape:
// the characters its searches examine grow as the text does (a search for
// the end of an instruction that ran to the end of the text each time made
// 120 KB of "<?x" take seconds).
TEST(XmlPage, TheWorkGrowsLinearlyOnHostileTexts) {
    const struct {
        const char* name;
        const char* piece;
        const char* before = "";  // what stands before the pieces, and after them
        const char* after = "";
    } shapes[] = {{"unclosed <?x", "<?x "},       {"unclosed <?x before tags", "<?x <a>"},
                  {"unclosed <!--", "<!--<a>"},   {"unclosed quote", "<a \"<b "},
                  {"tags without >", "<a b=1 "},  {"deep nesting", "<a>"},
                  {"stray </", "</a "},           {"instruction without ?", "<?x >"},
                  {"attributes", "<a b=\"<\" c='>' "},
                  // One start tag of many attributes, each read in its turn.
                  {"one tag of many attributes", " b=\"1\" c='>'", "<a", "/>"},
                  {"many attributes, blanks around =", " b = \"1\"", "<a", ">1</a>"},
                  {"many values without quotes", " b=1 c=\"2\"", "<a", "/>"},
                  {"many names without =", " b c=\"2\"", "<a", "/>"}};
    for (const auto& shape : shapes) {
        double perCharacter[3] = {};
        int n = 0;
        for (const std::size_t kb : {100, 200, 400}) {
            std::string text = shape.before;
            while (text.size() < kb * 1000) text += shape.piece;
            text += shape.after;
            const app::TXmlPage page = BuildXmlPage(text);
            perCharacter[n++] = static_cast<double>(page.examined) / static_cast<double>(text.size());
        }
        // A few characters examined per character of the text, the same at
        // every size.
        EXPECT_LE(perCharacter[2], 8.0) << shape.name;
        EXPECT_LE(perCharacter[2], perCharacter[0] * 1.1 + 0.01) << shape.name;
    }
}

TEST(XmlPage, SeveralDocumentsInOneFileAreNotAProblem) {
    EXPECT_EQ(BuildXmlPage("<NFe><a>1</a></NFe>\r\n<NFe><a>2</a></NFe>").problem, "");
}

// A text the readers' parser refuses is named as the readers name it (the
// window gives their word when it has it; the page's own parse says the
// same), with what could be read shown under it.
TEST(XmlPage, ADamagedTextIsNamedAsTheReadersNameIt) {
    const char* texts[] = {
        "",
        " \r\n\t",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "apenas texto",
        "<a>\n<b>1</b>\n<c>",
        "<a>\n<b></a>",
        "</a>",
        "<a>\n<b x=\"1>\n</a>",
        "<a><!-- sem fim</a>",
        "<a>1 < 2</a>",
        "<a/>\nresto",
        "<a>&indefinida;</a>",
        "<p:a/>",
        "<a x=\"1\" x=\"2\"/>",
        "<!DOCTYPE a [<!ENTITY e \"<b>\">]><a>&e;</a>",
    };
    for (const char* text : texts) {
        std::string readers;
        try {
            framework::CanonicalXmlOfBytes(text);
        } catch (const framework::EDamagedXml& e) {
            readers = e.Message();
        }
        ASSERT_FALSE(readers.empty()) << text;
        const app::TXmlPage page = BuildXmlPage(text);
        EXPECT_EQ(page.problem, readers) << text;
        // The page says it too, above what could be read.
        EXPECT_TRUE(Has(page.html, "<p class=\"erro\">")) << text;
    }
}

// A text the readers' parser reads is never called malformed: a document
// type whose internal subset declares external entities (read as empty),
// entities holding markup, comments and instructions holding "]>", the
// named letters older programs write, documents one after another.
TEST(XmlPage, AWellFormedTextIsNeverCalledMalformed) {
    std::vector<std::string> texts = {
        "<!DOCTYPE a [\n<!ENTITY e SYSTEM \"file:///etc/hostname\">\n]>\n<a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/p.dtd\"> %p; <!ENTITY e \"<b>1</b>\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ATTLIST a x CDATA 'y>'><!-- ]> --><?p ]>?>]>\n<a/>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\">\n<a>&aacute;</a>",
        "<a/>\n<!-- depois -->\n<?fim?>",
        "<NFe><a>1</a></NFe>\r\n<?xml version=\"1.0\"?><NFe><a>2</a></NFe>",
        rtl::ReadFileBytes(vxtest::FixturesDir() + "xml_page/nfe-entidades-externas.xml"),
    };
    for (const std::string& text : texts) {
        ASSERT_NO_THROW(framework::CanonicalXmlOfBytes(text)) << text;
        const app::TXmlPage page = BuildXmlPage(text);
        EXPECT_EQ(page.problem, "") << text;
        EXPECT_FALSE(Has(page.html, "<p class=\"erro\">")) << text;
    }
}

// The local names of the elements the readers read: the start tags of the
// canonical text (where every "<" is markup), foreign ones without "_:".
std::vector<std::string> ReadersElements(const std::string& xml) {
    const std::string canonical = framework::CanonicalXmlOfBytes(xml).text;
    std::vector<std::string> names;
    for (size_t at = canonical.find('<'); at != std::string::npos; at = canonical.find('<', at + 1)) {
        if (canonical[at + 1] == '/') continue;
        std::string name = canonical.substr(at + 1, canonical.find_first_of(" >", at) - at - 1);
        if (name.starts_with("_:")) name.erase(0, 2);
        names.push_back(std::move(name));
    }
    return names;
}

// The tree the pane draws is the tree the readers read. An NF-e that holds
// another in an entity's literal of its document type, the real one after
// the subset: the pane draws the real one, which prints, and shows the
// other as the document type's text; an entity's elements show where the
// parser puts them.
TEST(XmlPage, TheTreeDrawnIsTheTreeTheReadersRead) {
    // (One of the page's fuzz target's regression inputs.)
    const std::string path = vxtest::RegressionFolder("xml_page") + "nfe-falsa-no-doctype.xml";
    const std::string xml = rtl::ReadFileBytes(path);
    const app::TXmlPage page = BuildXmlPage(xml);
    EXPECT_EQ(page.problem, "");
    EXPECT_EQ(vxfuzz::PageElementNames(page.text.text), ReadersElements(xml));
    const std::string& text = page.text.text;
    EXPECT_TRUE(Has(text, "\n<xNome>EMITENTE REAL IMPRESSO</xNome>\n"));
    EXPECT_TRUE(Has(text, "\n<vNF>175.01</vNF>\n"));
    // The other NF-e is text of the document type's line, in its colour.
    const size_t doctype = text.find("\n<!DOCTYPE nfeProc [");
    ASSERT_NE(doctype, std::string::npos);
    const size_t shown = text.find("EMITENTE MOSTRADO NO PAINEL");
    EXPECT_GT(shown, doctype);
    EXPECT_LT(shown, text.find('\n', doctype + 1));
    EXPECT_EQ(text.find("EMITENTE MOSTRADO NO PAINEL", shown + 1), std::string::npos);
    EXPECT_TRUE(Has(page.html, "<em>&lt;!DOCTYPE nfeProc ["));
    // What prints is the same document.
    nfe::TOrqaNFe nfe;
    nfe.Documents().LoadDocumentsFromFile(path);
    ASSERT_EQ(nfe.Documents().Count(), 1);
    EXPECT_EQ(nfe.Documents().ItemAt(0).Document().Emit.xNome, "EMITENTE REAL IMPRESSO");

    const struct {
        const char* xml;
        const char* text;
    } cases[] = {
        // A comment and an instruction in the subset are its text, not the
        // document's; entities hold elements, text and references. (No
        // element here holds text beside elements: the readers take such an
        // element for a field, whose elements are not the document's.)
        {"<!DOCTYPE a [<!ENTITY e \"<b y='&#38;#60;'><c>1</c></b>\"><!-- <d/> --><?p <d/>?>]><a>&e;<d/></a>",
         "<!DOCTYPE a [<!ENTITY e \"<b y='&#38;#60;'><c>1</c></b>\"><!-- <d/> --><?p <d/>?>]>\n<a>\n"
         "<b y=\"&lt;\">\n<c>1</c>\n</b>\n<d/>\n</a>"},
        {"<!DOCTYPE a [<!ENTITY e \"<b>1</b>\">]><a>&e;&e;</a>",
         "<!DOCTYPE a [<!ENTITY e \"<b>1</b>\">]>\n<a>\n<b>1</b>\n<b>1</b>\n</a>"},
        {"<?xml version=\"1.0\"?>\n<!-- <a/> -->\n<a>&#60;b/&#62;<![CDATA[<c/>]]></a>",
         "<?xml version=\"1.0\"?>\n<!-- <a/> -->\n<a>&#60;b/&#62;<![CDATA[<c/>]]></a>"},
    };
    for (const auto& c : cases) {
        const app::TXmlPage shownPage = BuildXmlPage(c.xml);
        EXPECT_EQ(shownPage.text.text, c.text) << c.xml;
        EXPECT_EQ(vxfuzz::PageElementNames(shownPage.text.text), ReadersElements(c.xml)) << c.xml;
    }
}

TEST(XmlPage, TheTreeDrawnIsTheTreeTheReadersReadOnEverySample) {
    VX_SKIP_WITHOUT_SHARED();
    size_t files = 0;
    for (const char* kind : {"nfe", "nfce", "cte", "cteos"})
        for (const std::string& path : vxtest::SampleFiles(kind)) {
            const std::string xml = rtl::ReadFileBytes(path);
            try {
                framework::CanonicalXmlOfBytes(xml);
            } catch (const framework::EDamagedXml&) {
                continue;
            }
            const std::string utf8 = framework::EncodeXmlAsUtf8(framework::DecodeXmlBytes(xml));
            EXPECT_EQ(vxfuzz::PageElementNames(BuildXmlPage(utf8).text.text), ReadersElements(xml)) << path;
            ++files;
        }
    EXPECT_GT(files, 0u);
}

// A name beyond ASCII reads as itself on the page: the page is UTF-8, and
// the problem, in the readers' words, names no element.
TEST(XmlPage, NamesBeyondAsciiReadAsThemselves) {
    const app::TXmlPage page = BuildXmlPage("<a\xC3\xA7\xC3\xA3o>\n<b\xC3\xA9 x=\"1\">");
    EXPECT_EQ(page.problem, "XML danificado na linha 2, coluna 11: o arquivo termina antes do fim do documento.");
    EXPECT_EQ(page.problem.find('\xC3'), std::string::npos);
    EXPECT_TRUE(Has(page.text.text, "\n<a\xC3\xA7\xC3\xA3o>\n<b\xC3\xA9 x=\"1\">"));
}

// The engine's start-up report stays off standard error unless asked for
// (the test runner's main prepares the engine as the program does).
TEST(WebEngineSetup, TheEngineReportIsOffUnlessAskedFor) {
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) GTEST_SKIP() << "QT_LOGGING_RULES asks for it";
    EXPECT_FALSE(QLoggingCategory("qt.webenginecontext").isInfoEnabled());
    EXPECT_FALSE(QLoggingCategory("default").isInfoEnabled());
    EXPECT_FALSE(QLoggingCategory("js").isWarningEnabled());
    EXPECT_TRUE(QLoggingCategory("default").isWarningEnabled());
    EXPECT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--log-level=3"));
}

}  // namespace
