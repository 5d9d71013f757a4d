// The landscape DANFE checked on the PDFs it writes: every NF-e of the
// sample corpus, and documents changed in memory for what the corpus lacks.
#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Strings.h"
#include "tests/nfe_print/DanfePdfSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoImpressao;

// Path of the one sample, relative to the fixtures folder, that the tests load and change in
// memory before they print it.
const std::string kSample = "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml";

// The left edge (in points) of the first occurrence of a word on a page,
// from `pdftotext -bbox`; -1 when absent.
double WordLeft(const QString& pdf, int page, const QString& word)
{
    // The same page number goes to both -f and -l, so pdftotext reads that one page only.
    const QString page1 = QString::number(page);
    const QString html = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), page1, QStringLiteral("-l"), page1,
                                  pdf, QStringLiteral("-")})
                             .out;
    // With -bbox, pdftotext writes each word as a <word xMin="..." ...> element. The word is
    // escaped so it matches literally, and the first capture holds its left edge, so only the
    // page's first occurrence counts.
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) +
                                QStringLiteral("</word>"));
    const QRegularExpressionMatch m = re.match(html);
    // -1 stands for "not found", which is why callers assert that a left edge is greater than 0
    // before comparing it.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

class DanfePaisagemPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test is skipped, not failed, when a tool it calls through the support helpers
        // cannot be found.
        SKIP_WITHOUT_TOOL("pdftotext");
        SKIP_WITHOUT_TOOL("zbarimg");
        // The landscape layout is chosen before any test prints; the printer's constructor has
        // already wired the DANFE to its component and PDF folder.
        printer.danfe.ApplyTipoDANFE(TzorTipoImpressao::tiPaisagem);
    }
    DanfePrinter printer;
};

// Every NF-e of the sample corpus, one test each.
class DanfePaisagemSample : public DanfePaisagemPdf, public ::testing::WithParamInterface<std::string> {};

TEST_P(DanfePaisagemSample, PrintsItsBoxesItemsAndKeyOnLandscapePages)
{
    // Print writes one PDF per loaded document, and each corpus file is expected to hold exactly
    // one NF-e.
    const std::vector<QString> pdfs = printer.Print(GetParam());
    ASSERT_EQ(pdfs.size(), 1u);
    const QString pdf = pdfs[0];
    const nfe::TNFe& nfe = printer.Document();
    const int pages = reporttest::PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    ASSERT_GE(pages, 1);
    // An A4 page turned on its side: 297 mm wide, 210 mm high.
    EXPECT_PAGE_SIZE(pdf, 297, 210);

    // No word over another word, none outside the page.
    const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    const QString text = Flat(reporttest::PdfText(pdf));
    const QString raw = Flat(RawText(pdf));
    EXPECT_TRUE(text.contains(Q(vxtest::paper::KeyInGroups(vxtest::paper::AccessKey(nfe.infNFe.ID)))));
    EXPECT_TRUE(text.contains(Q("Nº " + vxtest::paper::GroupedNumber(nfe.Ide.nNF, 9))));
    EXPECT_TRUE(text.contains(Q("SÉRIE " + std::to_string(nfe.Ide.serie))));
    ExpectPartiesTotalsItemsAndNotes(text, raw, nfe, printer.danfe);

    // "FL. n/N" on every page, the stub on page 1, the column titles on the
    // items' pages.
    for (int page = 1; page <= pages; ++page) {
        const QString pageText = Flat(reporttest::PdfText(pdf, page));
        EXPECT_TRUE(pageText.contains(QStringLiteral("FL. %1/%2").arg(page).arg(pages))) << page;
        // The stub's receipt caption must appear on page 1 and nowhere else.
        EXPECT_EQ(pageText.contains(QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR")), page == 1) << page;
    }
    ExpectItemTitlesOnTheItemsPages(pdf, pages, nfe, QStringLiteral("ICMS S.T."));

    // Same guard as the test that zeroes every date: no year 1899 may appear anywhere in the text.
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));

    ExpectSampleKeyBox(GetParam(), pdf, text, nfe, printer.dir.Path());
}

// The corpus can be empty, and this keeps gtest from failing the suite when it has no parameters.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DanfePaisagemSample);
// SampleTestName makes each test's name from its file name, turning every character that is not a
// letter or digit into '_'.
INSTANTIATE_TEST_SUITE_P(Corpus, DanfePaisagemSample, ::testing::ValuesIn(vxtest::SampleFiles("nfe")),
                         SampleTestName);

TEST_F(DanfePaisagemPdf, AKeyWithLettersStillPrintsAndItsBarcodeReadsBack)
{
    const auto pdfs = printer.Print(vxtest::FixturesDir() + "danfe/nfe_cnpj_alfanumerico.xml");
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string key = "35180812ABC34501DE35550010000476121675985748";
    // The PDF's file name is built from the key, letters included.
    EXPECT_TRUE(pdfs[0].endsWith(QStringLiteral("/35180812ABC34501DE35550010000476121675985748-nfe.pdf")));  // named with the key's letters
    EXPECT_TRUE(Flat(reporttest::PdfText(pdfs[0])).contains(Q(vxtest::paper::KeyInGroups(key))));
    // Page 1 rendered at 300 dpi must decode a CODE-128 barcode that holds the whole key.
    EXPECT_TRUE(PageBarcodes(pdfs[0], 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(key)));
}

TEST_F(DanfePaisagemPdf, EanColumnOnlyWhenAskedFor)
{
    printer.Load(vxtest::FixturesDir() + kSample);
    // PrintLoaded prints without reloading the file, so this EAN stays in the document for both
    // prints below.
    printer.Edit().Det.ItemAt(0).Prod.cEAN = "7891234567895";
    QString text = Flat(reporttest::PdfText(printer.PrintLoaded()[0]));
    EXPECT_FALSE(text.contains(QStringLiteral("7891234567895")));
    EXPECT_FALSE(text.contains(QStringLiteral(" EAN ")));

    // The same edited document is printed again, now with the EAN column turned on.
    printer.danfe.SetExibirEAN(true);
    text = Flat(reporttest::PdfText(printer.PrintLoaded()[0]));
    EXPECT_TRUE(text.contains(QStringLiteral("7891234567895")));
    EXPECT_TRUE(text.contains(QStringLiteral(" EAN ")));
}

TEST_F(DanfePaisagemPdf, FifteenInstalmentsAndThePlacesAmongTheAdditionalData)
{
    printer.danfe.ExibeCampoFatura = true;
    printer.Load(vxtest::FixturesDir() + kSample);
    nfe::TNFe& nfe = printer.Edit();
    // Sixteen instalments, one more than the slots hold. For example, i = 16 gives D116, due
    // 16/09/2018, worth 10 + 16 = 26,00, which is the entry expected among the additional data.
    for (int i = 1; i <= 16; ++i) {
        nfe::TDupCollectionItem& dup = nfe.Cobr.Dup.AddItem();
        dup.nDup = "D" + std::to_string(100 + i);
        dup.dVenc = rtl::EncodeDate(2018, 9, i);
        dup.vDup = rtl::Currency::FromDouble(10 + i);
    }
    nfe.Retirada.xLgr = "RUA DA RETIRADA";
    nfe.Retirada.nro = "7";
    nfe.Retirada.xBairro = "CENTRO";
    nfe.Retirada.xMun = "Campinas";
    nfe.Retirada.UF = "SP";
    nfe.Entrega.xLgr = "AVENIDA DA ENTREGA";
    nfe.Entrega.nro = "0";
    nfe.Entrega.xBairro = "JARDIM";
    nfe.Entrega.xMun = "Santos";
    nfe.Entrega.UF = "SP";
    const QString pdf = printer.PrintLoaded()[0];
    const QString text = Flat(reporttest::PdfText(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("D115")));
    // D116 must print exactly once, in the additional data, and never in an instalment slot as
    // well.
    EXPECT_EQ(text.count(QStringLiteral("D116")), 1);  // beyond the slots: in the additional data

    // Raw text keeps a memo's lines in drawing order, so whole phrases can be found in it.
    const QString raw = Flat(RawText(pdf));
    EXPECT_TRUE(raw.contains(QStringLiteral("DUPLICATAS: D116 - 16/09/2018 - 26,00")));
    const int pickUp = raw.indexOf(QStringLiteral("LOCAL DE RETIRADA: RUA DA RETIRADA, 7 - CENTRO - Campinas-SP"));
    // The delivery's number "0" is expected to be left out of the address, while the pick-up's
    // number 7 prints after a comma.
    const int delivery = raw.indexOf(QStringLiteral("LOCAL DE ENTREGA: AVENIDA DA ENTREGA - JARDIM - Santos-SP"));
    EXPECT_GE(pickUp, 0);
    // The pick-up place must come before the delivery place in drawing order.
    EXPECT_GT(delivery, pickUp);
    EXPECT_FALSE(raw.contains(QStringLiteral("LOCAL ENTREGA")));  // no place boxes
}

TEST_F(DanfePaisagemPdf, ADocumentWithoutDatesPrintsNoneAndItsNumberIsGrouped)
{
    printer.Load(vxtest::FixturesDir() + kSample);
    nfe::TNFe& nfe = printer.Edit();
    // Zeroed dates must print as nothing, not as a date.
    nfe.Ide.dEmi = 0;
    nfe.Ide.dSaiEnt = 0;
    nfe.procNFe.dhRecbto = 0;
    nfe.Ide.nNF = 123;
    nfe.Ide.serie = 1;
    const QString text = Flat(reporttest::PdfText(printer.PrintLoaded()[0]));
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
    // 123 is padded to nine digits and grouped by threes with dots.
    EXPECT_TRUE(text.contains(QStringLiteral("Nº 000.000.123")));
    EXPECT_TRUE(text.contains(QStringLiteral("SÉRIE 1 ")));
}

TEST_F(DanfePaisagemPdf, PagesAfterTheFirstHaveNoStubAndUseItsRoom)
{
    // Skipped when the shared samples folder is not available.
    VX_SKIP_WITHOUT_SHARED();
    const QString pdf =
        printer.Print(vxtest::SharedDir() + "samples/nfe/bfr__nfe_additional_info_continuation_in_next_page.xml")[0];
    // This sample's additional data runs onto a second page.
    ASSERT_EQ(reporttest::PdfInfo(pdf, QStringLiteral("Pages")).toInt(), 2);
    // The issuer's box starts right of the stub on page 1, and its caption
    // (centred in the box) further left on page 2, where the box is wider
    // and starts at the margin.
    const QString caption = QStringLiteral("EMITENTE");
    const double first = WordLeft(pdf, 1, caption);
    const double second = WordLeft(pdf, 2, caption);
    ASSERT_GT(second, 0);
    // At least 20 points further left on page 2, because there the box starts at the margin
    // instead of beside the stub.
    EXPECT_GT(first, second + 20);
    EXPECT_TRUE(Flat(reporttest::PdfText(pdf, 1)).contains(QStringLiteral("RECEBEMOS DE")));
    // The stub's "RECEBEMOS DE" text appears on page 1 only.
    EXPECT_FALSE(Flat(reporttest::PdfText(pdf, 2)).contains(QStringLiteral("RECEBEMOS DE")));
}

}  // namespace
}  // namespace nfe_print
