// The page the pane shows for an XML text: one pass, escaped, folding
// groups, and our own word on what is wrong with a text.
#include <gtest/gtest.h>

#include <string>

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
    // The declaration and the comment as they stand.
    EXPECT_TRUE(Has(html, "<p class=\"c\">&lt;?xml version=&quot;1.0&quot; encoding=&quot;UTF-8&quot;?&gt;</p>"));
    EXPECT_TRUE(Has(html, "<p class=\"c\">&lt;!-- nota --&gt;</p>"));
    // A group: a <details open> whose summary is its start tag, at the height
    // of its lines (summary, b, c, d's summary, text, comment, d's end, end).
    EXPECT_TRUE(Has(html, "<details open style=\"contain-intrinsic-size:auto 000000144px\"><summary tabindex=\"-1\">&lt;a "
                          "<i>x</i>=<u>&quot;1 &amp;amp; 2&quot;</u> <i>y</i>=<u>'&lt;'</u>&gt;</summary>"));
    EXPECT_TRUE(Has(html, "<p class=\"z\">&lt;/a&gt;</p></details>"));
    // A leaf on one line, its text as written (entities shown, not decoded).
    EXPECT_TRUE(Has(html, "<p>&lt;b&gt;<s>S\xC3\xA3o &amp;lt;3</s>&lt;/b&gt;</p>"));
    EXPECT_TRUE(Has(html, "<p>&lt;c/&gt;</p>"));
    EXPECT_TRUE(Has(html, "<p class=\"x\">texto</p>"));
    // No script anywhere.
    EXPECT_FALSE(Has(html, "<script"));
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
