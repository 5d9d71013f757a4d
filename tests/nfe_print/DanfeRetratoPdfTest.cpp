// The portrait DANFE checked on the PDFs it writes: every NF-e of the
// sample corpus, and our own fixtures for the states the corpus lacks.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <memory>

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/nfe_print/DanfePdfSupport.h"
#include "tests/report/PdfTools.h"
#include "tests/support/Spellings.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

// Each test prints through one DanfePrinter, whose danfe holds the print settings and whose dir
// receives the PDFs. The checks read the PDFs back with pdftotext for text and zbarimg for
// barcodes, so SetUp checks for both tools first.
class DanfeRetratoPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TOOL("pdftotext");
        SKIP_WITHOUT_TOOL("zbarimg");
    }
    DanfePrinter printer;
};

// Every NF-e of the sample corpus, one test each.
class DanfeRetratoSample : public DanfeRetratoPdf, public ::testing::WithParamInterface<std::string> {};

// For one corpus file this expects exactly one A4 PDF of at least one page with no overlapping or
// off-page words. It must show the key in groups, the number zero-filled to nine digits and the
// series to three (nNF 47612 prints as Nº 000047612), and pass the shared checks on parties,
// totals, items and notes.
TEST_P(DanfeRetratoSample, PrintsItsBoxesItemsAndKey)
{
    {
        const std::string sample = GetParam();
        const std::vector<QString> pdfs = printer.Print(sample);
        ASSERT_EQ(pdfs.size(), 1u);
        const QString pdf = pdfs[0];
        const nfe::TNFe& nfe = printer.Document();
        const int pages = reporttest::PdfInfo(pdf, QStringLiteral("Pages")).toInt();
        ASSERT_GE(pages, 1);
        EXPECT_TRUE(reporttest::PdfInfo(pdf, QStringLiteral("Page size")).contains(QStringLiteral("A4")));

        // No word over another word, none outside the page.
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

        const QString text = Flat(reporttest::PdfText(pdf));
        // raw keeps RawText's reading next to PdfText's, and ExpectPartiesTotalsItemsAndNotes gets
        // both along with the settings in printer.danfe.
        QString raw = Flat(RawText(pdf));
        EXPECT_TRUE(text.contains(Q(vxtest::paper::KeyInGroups(vxtest::paper::AccessKey(nfe.infNFe.ID)))));
        EXPECT_TRUE(text.contains(Q("Nº " + vxtest::paper::ZeroFilled(nfe.Ide.nNF, 9))));
        EXPECT_TRUE(text.contains(Q("SÉRIE " + vxtest::paper::ZeroFilled(nfe.Ide.serie, 3))));
        ExpectPartiesTotalsItemsAndNotes(text, raw, nfe, printer.danfe);

        // "FL. n/N" on every page, the column titles on the items' pages.
        for (int page = 1; page <= pages; ++page) {
            // Each page is read on its own so the counter is checked where it prints: page 2 of 3
            // must carry FL. 2/3.
            const QString pageText = Flat(reporttest::PdfText(pdf, page));
            EXPECT_TRUE(pageText.contains(QStringLiteral("FL. %1/%2").arg(page).arg(pages))) << page;
        }
        ExpectItemTitlesOnTheItemsPages(pdf, pages, nfe, QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"));

        // Only a homologation-environment document is required to print SEM VALOR FISCAL; the
        // other environments are not checked for it here.
        if (nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao) {

            EXPECT_TRUE(text.contains(QStringLiteral("SEM VALOR FISCAL")));

        }

        // The key box is checked against the expectation kept for this sample's file, given the
        // PDF, its flattened text and the printed document.
        ExpectSampleKeyBox(sample, pdf, text, nfe, printer.dir.Path());
    }
}

// With no sample files found the suite has no instances, and this keeps Google Test from reporting
// that as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DanfeRetratoSample);
// One test per file that vxtest::SampleFiles lists for nfe, each named by SampleTestName.
INSTANTIATE_TEST_SUITE_P(Corpus, DanfeRetratoSample, ::testing::ValuesIn(vxtest::SampleFiles("nfe")),
                         SampleTestName);

// A key holding letters must still print grouped in the text and read back unchanged from page 1's
// CODE-128 barcode.
TEST_F(DanfeRetratoPdf, AKeyWithLettersStillPrintsAndItsBarcodeReadsBack)
{
    const auto pdfs = printer.Print(vxtest::FixturesDir() + "danfe/nfe_cnpj_alfanumerico.xml");
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string key = "35180812ABC34501DE35550010000476121675985748";
    EXPECT_TRUE(Flat(reporttest::PdfText(pdfs[0])).contains(Q(vxtest::paper::KeyInGroups(key))));
    EXPECT_TRUE(PageBarcodes(pdfs[0], 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(key)));
}

// The DANFE prints the document's own number, key, protocol and items
// whatever the file's spelling: escaped markup in a value is printed as
// the text it is, blanks inside tags and processing instructions change
// nothing.
TEST_F(DanfeRetratoPdf, AnySpellingPrintsTheDocumentsOwnNumber)
{
    const std::string file = rtl::ReadFileBytes(vxtest::FixturesDir() +
                                                "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    // Each spelling is a named list of edits that vxtest::Edited applies to the fixture's bytes,
    // each pair giving the text to find and the text to put in its place. Every respelled file
    // must print like the fixture itself.
    const vxtest::Spelling spellings[] = {
        {"escaped markup in a value", {{"<natOp>Bonifica", "<natOp>VENDA &lt;nNF&gt;999&lt;/nNF&gt; Bonifica"}}},
        {"blanks inside tags",
         {{"<NFe xmlns", "<NFe\n xmlns"}, {"<infNFe versao", "<infNFe\r\n versao"}, {"<det nItem", "<det\n nItem"},
          {"<nNF>47612</nNF>", "<nNF >47612</nNF >"}, {"<protNFe xmlns", "<protNFe\n xmlns"}}},
        {"numbers in processing instructions",
         {{"<infNFe ", "<?x <nNF>987654321</nNF>?><infNFe "}, {"<cUF>", "<?x <nNF>987654321</nNF>?><cUF>"}}},
    };
    const QString key = Q(FormatKeyInGroups("35180834128745000152550010000476121675985748"));
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.name);
        const std::string xml = vxtest::Edited(file, s.edits);
        // Every spelling is written over the same spelling.xml in the printer's directory before
        // it is printed.
        const std::string path = printer.dir.Path() + "spelling.xml";
        rtl::WriteFileBytes(path, xml);
        const auto pdfs = printer.Print(path);
        ASSERT_EQ(pdfs.size(), 1u);
        const QString text = Flat(reporttest::PdfText(pdfs[0]));
        // The number stays the fixture's 47612, zero-filled to nine digits. 000000999 would mean
        // the escaped nNF in natOp was read as a tag, and 987654321 that a processing
        // instruction's content was.
        EXPECT_TRUE(text.contains(QStringLiteral("N\u00BA 000047612"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("000000999")));
        EXPECT_FALSE(text.contains(QStringLiteral("987654321")));
        EXPECT_TRUE(text.contains(key));
        EXPECT_TRUE(text.contains(QStringLiteral("135180553190074")));
        // The protocol must still be found with the protNFe tag respelled, so the not-sent warning
        // must not appear.
        EXPECT_FALSE(text.contains(QStringLiteral("N\u00C3O ENVIADA")));
        EXPECT_TRUE(text.contains(QStringLiteral("COOKIES GRANOLA CASTANHA")));
        // Only for the escaped value: the entities come back as the characters < and > and print
        // as text inside natOp's value.
        if (s.name == std::string("escaped markup in a value")) {
            EXPECT_TRUE(Flat(RawText(pdfs[0])).contains(QStringLiteral("VENDA <nNF>999</nNF> Bonifica")));
        }
    }
}

// With NFeCancelada set, NF-e CANCELADA appears twice, as the status and as the bar over the
// items, the cancellation protocol's caption prints, and page 1 carries no barcode at all.
TEST_F(DanfeRetratoPdf, CancelledDocumentShowsTheBarAndNoKeyBarcode)
{
    printer.danfe.NFeCancelada = true;
    const auto pdfs = printer.Print(vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    const QString text = Flat(reporttest::PdfText(pdfs[0]));
    EXPECT_EQ(text.count(QStringLiteral("NF-e CANCELADA")), 2);  // status and bar over the items
    EXPECT_TRUE(text.contains(QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO")));
    EXPECT_TRUE(PageBarcodes(pdfs[0], 1, printer.dir.Path()).isEmpty());
}

// These samples come from the shared directory, and the test is skipped without it. The not-sent
// file prints the warning and SEM VALOR FISCAL. The contingency file captions its key box DADOS DA
// NF-E, prints the contingency notice with its date and time, and carries its key box's data both
// as grouped text and as page 1's CODE-128 barcode.
TEST_F(DanfeRetratoPdf, NotSentAndContingencyDocuments)
{
    VX_SKIP_WITHOUT_SHARED();
    const std::string nfeDir = vxtest::SharedDir() + "samples/nfe/";
    QString text = Flat(reporttest::PdfText(printer.Print(nfeDir + "bfr__nfe_semicolon_line_break.xml")[0]));
    EXPECT_TRUE(text.contains(QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ")));
    EXPECT_TRUE(text.contains(QStringLiteral("SEM VALOR FISCAL")));

    const QString pdf = printer.Print(nfeDir + "spednfe__nfe_layout4_contingencia_sem_assinatura.xml")[0];
    text = Flat(reporttest::PdfText(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("DADOS DA NF-E")));
    EXPECT_TRUE(text.contains(QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")));
    EXPECT_TRUE(text.contains(QStringLiteral("Data / Hora da entrada em contingência: 11/06/2024 23:30:41")));
    const std::string data = "356587165230001190000000005000022257";  // see KeyBoxOfSample
    EXPECT_TRUE(text.contains(Q(vxtest::paper::KeyInGroups(data))));
    EXPECT_TRUE(PageBarcodes(pdf, 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(data)));
}

// The continuation heading belongs on page 2 only. In the semicolon sample no semicolon may be
// left anywhere after the INFORMAÇÕES COMPLEMENTARES heading in the raw text.
TEST_F(DanfeRetratoPdf, AdditionalDataContinuesAfterTheItemsWithoutSemicolons)
{
    VX_SKIP_WITHOUT_SHARED();
    const std::string nfeDir = vxtest::SharedDir() + "samples/nfe/";
    const QString pdf = printer.Print(nfeDir + "bfr__nfe_additional_info_continuation_in_next_page.xml")[0];
    ASSERT_EQ(reporttest::PdfInfo(pdf, QStringLiteral("Pages")).toInt(), 2);
    const QString last = Flat(reporttest::PdfText(pdf, 2));
    EXPECT_TRUE(last.contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_FALSE(Flat(reporttest::PdfText(pdf, 1)).contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES")));

    const QString semicolons = Flat(RawText(printer.Print(nfeDir + "bfr__nfe_semicolon_line_break.xml")[0]));
    const int notes = semicolons.indexOf(QStringLiteral("INFORMAÇÕES COMPLEMENTARES"));
    ASSERT_GE(notes, 0);
    EXPECT_FALSE(semicolons.mid(notes).contains(u';'));
}

// The additional data that goes on past the items' page begins pages of
// its own: they carry no item titles.
TEST_F(DanfeRetratoPdf, PagesBegunByTheAdditionalDataHaveNoItemTitles)
{
    // Load, Edit and PrintLoaded are called in that order so that the edited infCpl is what
    // prints. The 900 words PALAVRA0 to PALAVRA899 push the notes past page 1, which the two-page
    // assertion makes sure of.
    printer.Load(vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    std::string words;
    for (int i = 0; i < 900; ++i)
        words += "PALAVRA" + std::to_string(i) + " ";
    printer.Edit().InfAdic.infCpl = words;
    const QString pdf = printer.PrintLoaded()[0];
    const int pages = reporttest::PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    ASSERT_GE(pages, 2);
    ExpectItemTitlesOnTheItemsPages(pdf, pages, printer.Document(), QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"));
}

}  // namespace
}  // namespace nfe_print
