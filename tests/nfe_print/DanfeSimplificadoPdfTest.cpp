// The simplified DANFE checked on the PDFs it writes: every NF-e of the
// sample corpus, and documents changed in memory for what the corpus lacks.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "rtl/Strings.h"
#include "tests/nfe_print/DanfePdfSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoImpressao;

// The fixture path, relative to vxtest::FixturesDir(), of the one NF-e that the in-memory edits
// start from.
const std::string kSample = "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml";

class DanfeSimplificadoPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TOOL("pdftotext");
        SKIP_WITHOUT_TOOL("zbarimg");
        // Switching to the simplified layout in SetUp makes every print in these tests use it.
        printer.danfe.ApplyTipoDANFE(TzorTipoImpressao::tiSimplificado);
    }
    DanfePrinter printer;
};

class DanfeSimplificadoSample : public DanfeSimplificadoPdf, public ::testing::WithParamInterface<std::string> {};

// For one corpus file this expects one PDF on a 90 by 180 mm page with no overlapping or off-page
// words. It checks the key in groups, the number and series, both parties' names, the issuer's
// CNPJ or CPF, the total, the tributes line and each item's description, quantity and value.
TEST_P(DanfeSimplificadoSample, PrintsKeyPartiesItemsTotalsAndTributes)
{
    const std::vector<QString> pdfs = printer.Print(GetParam());
    ASSERT_EQ(pdfs.size(), 1u);
    const QString pdf = pdfs[0];
    const nfe::TNFe& nfe = printer.Document();
    // 90 x 180 mm, upright.
    EXPECT_PAGE_SIZE(pdf, 90, 180);

    // No word over another word, none outside the page.
    const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    const QString text = Flat(reporttest::PdfText(pdf));
    const QString raw = Flat(RawText(pdf));
    namespace paper = vxtest::paper;
    const std::string key = paper::AccessKey(nfe.infNFe.ID);
    EXPECT_TRUE(text.contains(Q(paper::KeyInGroups(key))));
    // The number is grouped rather than zero-filled as on the A4 layouts, and the series is
    // zero-filled to three digits.
    EXPECT_TRUE(text.contains(Q("Número: " + paper::GroupedNumber(nfe.Ide.nNF, 9) +
                                " - Série: " + paper::ZeroFilled(nfe.Ide.serie, 3))));
    EXPECT_TRUE(raw.contains(Flat(Q(rtl::Trim(nfe.Emit.xNome)))));  // the company name, not the trade name
    EXPECT_TRUE(raw.contains(Flat(Q(rtl::Trim(nfe.Dest.xNome)))));
    EXPECT_TRUE(text.contains(Q("CNPJ: " + paper::CnpjOrCpf(nfe.Emit.CNPJCPF))));
    EXPECT_TRUE(text.contains(Q(paper::Money(nfe.Total.ICMSTot.vNF.ToDouble()))));
    const double vNF = nfe.Total.ICMSTot.vNF.ToDouble();
    const double vTotTrib = nfe.Total.ICMSTot.vTotTrib.ToDouble();
    // Worked example: vTotTrib 12.34 with vNF 100 must read Valor aprox. dos tributos:
    // 12,34(12,34%)(Fonte: IBPT). With vNF 0 the share in brackets is left out, so nothing is
    // divided by zero.
    EXPECT_TRUE(raw.contains(Q("Valor aprox. dos tributos: " + paper::Decimal(vTotTrib, 2) +
                               (vNF > 0 ? "(" + paper::Decimal(vTotTrib / vNF * 100, 2) + "%)" : "") +
                               "(Fonte: IBPT)")));
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));

    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const nfe::TProd& p = nfe.Det.ItemAt(i).Prod;
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_TRUE(raw.contains(Flat(Q(p.xProd))));
        // The quantity is formatted with the number of decimal places the settings give for qCom.
        EXPECT_TRUE(text.contains(Q(paper::Number(p.qCom.ToDouble(), printer.danfe.CasasDecimais()._qCom()))));
        EXPECT_TRUE(text.contains(Q(paper::Money(p.vProd.ToDouble()))));
    }
    // The key as the A4 layouts' key box prints it: its barcode, or for a
    // document never sent the warning in the barcode's place.
    const SampleKeyBox* keyBox = KeyBoxOfSample(GetParam());
    ASSERT_NE(keyBox, nullptr) << "no key box written out for " << GetParam();
    EXPECT_EQ(PageBarcodes(pdf, 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(key)),
              keyBox->keyBarcode);
    EXPECT_EQ(text.contains(QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ")), *keyBox->status != '\0');
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DanfeSimplificadoSample);
INSTANTIATE_TEST_SUITE_P(Corpus, DanfeSimplificadoSample, ::testing::ValuesIn(vxtest::SampleFiles("nfe")),
                         SampleTestName);

TEST_F(DanfeSimplificadoPdf, AKeyWithLettersStillPrintsAndItsBarcodeReadsBack)
{
    const auto pdfs = printer.Print(vxtest::FixturesDir() + "danfe/nfe_cnpj_alfanumerico.xml");
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string key = "35180812ABC34501DE35550010000476121675985748";
    EXPECT_TRUE(Flat(reporttest::PdfText(pdfs[0])).contains(Q(vxtest::paper::KeyInGroups(key))));
    EXPECT_TRUE(PageBarcodes(pdfs[0], 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(key)));
}

TEST_F(DanfeSimplificadoPdf, ItemsNumberedByPositionWithTheirAdditionalTextAndNoDateThatIsNotThere)
{
    // Item 0 gets the additional text LOTE 42, and a copy of it follows as SEGUNDO PRODUTO without
    // one. vTotTrib 2.5 over a zero vNF and both dates set to 0 exercise the layout's handling of
    // missing values.
    printer.Load(vxtest::FixturesDir() + kSample);
    nfe::TNFe& nfe = printer.Edit();
    nfe.Det.ItemAt(0).infAdProd = "LOTE 42";
    nfe::TDetCollectionItem& second = nfe.Det.AddItem();
    second.Assign(nfe.Det.ItemAt(0));
    second.Prod.xProd = "SEGUNDO PRODUTO";
    second.infAdProd.clear();
    nfe.Total.ICMSTot.vTotTrib = rtl::Currency::FromDouble(2.5);
    nfe.Total.ICMSTot.vNF = rtl::Currency();
    nfe.Ide.dEmi = 0;
    nfe.procNFe.dhRecbto = 0;
    // RawText is kept unflattened here so the regular expression can see that InfAd: LOTE 42
    // stands on its own line right under item 001's line.
    const QString raw = RawText(printer.PrintLoaded()[0]);
    EXPECT_FALSE(raw.contains(QStringLiteral("1899")));
    EXPECT_TRUE(Flat(raw).contains(QStringLiteral("Emissão: ")));
    // Items are numbered by position in three digits, so the copy prints as 002.
    EXPECT_TRUE(raw.contains(QStringLiteral("002 ")));
    EXPECT_TRUE(raw.contains(QStringLiteral("SEGUNDO PRODUTO")));
    // The item's additional text on a line of its own, under its item.
    EXPECT_TRUE(raw.contains(QRegularExpression(QStringLiteral("\n001 [^\n]*\nInfAd: LOTE 42\n")))) << raw.toStdString();
    // A zero total: the tributes without a share of it.
    EXPECT_TRUE(Flat(raw).contains(QStringLiteral("Valor aprox. dos tributos: 2,50(Fonte: IBPT)")));
}

}  // namespace
}  // namespace nfe_print
