// The page the pane shows for an XML text: one pass, escaped, folding
// groups, and our own word on what is wrong with a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/XmlPage.h"
#include "app/WebEngineSetup.h"

#include <QLoggingCategory>

namespace {

using app::BuildXmlPage;

bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

TEST(XmlPage, GroupsFoldLeavesStayOnOneLineAndEverythingIsEscaped) {
    const app::TXmlPage page = BuildXmlPage(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<a x=\"1 &amp; 2\" y='<'>\r\n  <b>S\xC3\xA3o &lt;3</b>\r\n  <c/>\r\n  <d>texto<!-- nota --></d>\r\n</a>");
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
                  "<b>&lt;a <i>x</i>=<u>&quot;1 &amp;amp; 2&quot;</u> <i>y</i>=<u>'&lt;'</u>&gt;</b>"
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
        {"<a><b>", {}, "XML malformado na linha 1: <b> n\xC3\xA3o foi fechado.\n\n<a>\n<b>\n</b>\n</a>"},
        {"", {}, "Arquivo vazio: n\xC3\xA3o h\xC3\xA1 XML para mostrar."},
    };
    for (const auto& c : cases) {
        const app::TPageText text = BuildXmlPage(c.xml).text;
        EXPECT_EQ(text.Shown(c.ticked), c.shown) << c.xml;
    }
}

// The page is built in time linear in the text's size, whatever its shape:
// the characters its searches examine grow as the text does (a search for
// the end of an instruction that ran to the end of the text each time made
// 120 KB of "<?x" take seconds).
TEST(XmlPage, TheWorkGrowsLinearlyOnHostileTexts) {
    const struct {
        const char* name;
        const char* piece;
    } shapes[] = {{"unclosed <?x", "<?x "},       {"unclosed <?x before tags", "<?x <a>"},
                  {"unclosed <!--", "<!--<a>"},   {"unclosed quote", "<a \"<b "},
                  {"tags without >", "<a b=1 "},  {"deep nesting", "<a>"},
                  {"stray </", "</a "},           {"instruction without ?", "<?x >"},
                  {"attributes", "<a b=\"<\" c='>' "}};
    for (const auto& shape : shapes) {
        double perCharacter[3] = {};
        int n = 0;
        for (const std::size_t kb : {100, 200, 400}) {
            std::string text;
            while (text.size() < kb * 1000) text += shape.piece;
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

// What is wrong, in our own words, with the line where it shows.
TEST(XmlPage, EmptyAndMalformedTextsNameTheirProblem) {
    const struct {
        const char* xml;
        const char* problem;
    } cases[] = {
        {"", "Arquivo vazio: não há XML para mostrar."},
        {" \r\n\t", "Arquivo vazio: não há XML para mostrar."},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Arquivo vazio: não há XML para mostrar."},
        {"apenas texto", "O arquivo não contém XML."},
        {"<a>\n<b>1</b>\n<c>", "XML malformado na linha 3: <c> não foi fechado."},
        {"<a>\n<b></a>", "XML malformado na linha 2: esperava </b>, encontrou </a>."},
        {"</a>", "XML malformado na linha 1: </a> sem marca de abertura."},
        {"<a>\n<b x=\"1>\n</a>", "XML malformado na linha 2: marca sem \">\"."},
        {"<a><!-- sem fim</a>", "XML malformado na linha 1: comentário sem \"-->\"."},
        {"<a>1 < 2</a>", "XML malformado na linha 1: \"<\" fora de uma marca."},
        {"<a/>\nresto", "XML malformado na linha 2: texto fora do elemento raiz."},
    };
    for (const auto& c : cases) {
        const app::TXmlPage page = BuildXmlPage(c.xml);
        EXPECT_EQ(page.problem, c.problem) << c.xml;
        // The page says it too, above what could be read.
        EXPECT_TRUE(Has(page.html, "<p class=\"erro\">")) << c.xml;
    }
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
