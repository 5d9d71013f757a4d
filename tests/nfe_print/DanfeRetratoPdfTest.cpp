// The portrait DANFE checked on the PDFs it writes: every NF-e of the
// sample corpus, and our own fixtures for the states the corpus lacks.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <memory>

#include "framework/DFeUtil.h"
#include "framework/DocumentNumberFormats.h"
#include "framework/Util.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/DANFeValues.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/report/PdfTools.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

using reporttest::RunTool;

QString Q(const std::string& cp1252) { return report::ToQString(cp1252); }

// Every run of white space as one blank.
QString Flat(QString text) { return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

// The text of a PDF in drawing order (memo lines stay together).
QString RawText(const QString& pdf)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).out;
}

// Barcodes found on a page rendered at 300 dpi.
QStringList PageBarcodes(const QString& pdf, int page, const std::string& workDir)
{
    const QString dir = QString::fromStdString(workDir);
    const QImage image = reporttest::PdfPageImage(pdf, page, 300, dir);
    const QString file = dir + QStringLiteral("/barcodes.png");
    image.save(file);
    return reporttest::DecodeBarcodes(file);
}

// A document component with its DANFE, printing PDFs into a folder of its own.
class DanfePrinter {
public:
    DanfePrinter()
    {
        danfe.SetOrqaNFe(&component);
        danfe.Sistema = "Brevant Quillo";
        danfe.ExibirResumoCanhoto = true;
        danfe.SetPathPDF(dir.Path());
    }
    // Loads the file and writes one PDF per document; their paths in order.
    std::vector<QString> Print(const std::string& xml)
    {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromFile(xml);
        danfe.ImprimirDANFEPDF();
        std::vector<QString> pdfs;
        for (int i = 0; i < component.Documents().Count(); ++i)
            pdfs.push_back(QString::fromStdString(
                dir.Path() + DanfePdfFileName(component.Documents().ItemAt(i).Document().infNFe.ID)));
        return pdfs;
    }
    const nfe::TNFe& Document(int i = 0) { return component.Documents().ItemAt(i).Document(); }

    vxtest::TempDir dir;
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
};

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

        const QString text = Flat(reporttest::PdfText(pdf));
        QString raw = Flat(RawText(pdf));
        const std::string key = AccessKeyOfId(nfe.infNFe.ID);
        EXPECT_TRUE(text.contains(Q(FormatKeyInGroups(key))));
        EXPECT_TRUE(text.contains(Q(DocumentNumberText(nfe.Ide.nNF))));
        EXPECT_TRUE(text.contains(Q(SeriesText(nfe.Ide.serie))));
        EXPECT_TRUE(raw.contains(Flat(Q(rtl::Trim(nfe.Emit.xNome)))));
        EXPECT_TRUE(raw.contains(Flat(Q(rtl::Trim(nfe.Dest.xNome)))));
        EXPECT_TRUE(text.contains(Q(framework::FormatCnpjOrCpf(nfe.Emit.CNPJCPF))));
        if (!nfe.Dest.CNPJCPF.empty()) {
            EXPECT_TRUE(text.contains(Q(framework::FormatCnpjOrCpf(nfe.Dest.CNPJCPF))));
        }
        EXPECT_TRUE(text.contains(Q(framework::FormatCepFromInteger(nfe.Dest.EnderDest.CEP))));
        EXPECT_TRUE(text.contains(Q(Amount(nfe.Total.ICMSTot.vNF))));
        EXPECT_TRUE(text.contains(Q(Amount(nfe.Total.ICMSTot.vProd))));
        if (nfe.procNFe.cStat == 100) {
            EXPECT_TRUE(text.contains(Q(nfe.procNFe.nProt)));
        }

        // Every item: code, description, quantity and value.
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const nfe::TProd& p = nfe.Det.ItemAt(i).Prod;
            SCOPED_TRACE("item " + std::to_string(i + 1));
            EXPECT_TRUE(text.contains(Q(rtl::Trim(p.cProd))));
            EXPECT_TRUE(raw.contains(Flat(Q(p.xProd))));
            EXPECT_TRUE(text.contains(Q(printer.danfe.FormatQuantity(true, p.qCom.ToDouble()))));
            EXPECT_TRUE(text.contains(Q(Amount(p.vProd - p.vDesc))));
        }

        // Column titles and "FL. n/N" on every page.
        for (int page = 1; page <= pages; ++page) {
            const QString pageText = Flat(reporttest::PdfText(pdf, page));
            EXPECT_TRUE(pageText.contains(QStringLiteral("FL. %1/%2").arg(page).arg(pages))) << page;
            if (nfe.Det.Count() > 0) {
                EXPECT_TRUE(pageText.contains(QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"))) << page;
                EXPECT_EQ(pageText.contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO")), page > 1) << page;
            }
        }

        // The additional data, whole: every word of it is on the pages
        // (the footer block, or its continuation after the items).
        const QString notes = Q(nfe.InfAdic.infAdFisco + " " + nfe.InfAdic.infCpl);
        for (const QString& word : notes.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts))
            EXPECT_TRUE(raw.contains(word)) << word.toStdString();

        if (nfe.Ide.tpAmb == framework::TzorTipoAmbiente::taHomologacao) {

            EXPECT_TRUE(text.contains(QStringLiteral("SEM VALOR FISCAL")));

        }

        const KeyBoxState k = DecideKeyBox(nfe, TDANFeFormSettings::From(printer.danfe), &printer.component);
        const QStringList codes = PageBarcodes(pdf, 1, printer.dir.Path());
        EXPECT_EQ(codes.contains(QStringLiteral("CODE-128:") + Q(key)), k.keyBarcodeVisible) << codes.join(u' ').toStdString();
        if (!k.contingencyBarcode.empty()) {
            EXPECT_TRUE(codes.contains(QStringLiteral("CODE-128:") + Q(k.contingencyBarcode)));
        }
        if (k.statusVisible) {
            EXPECT_TRUE(text.contains(Q(k.statusText)));
        }
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DanfeRetratoSample);
INSTANTIATE_TEST_SUITE_P(Corpus, DanfeRetratoSample, ::testing::ValuesIn(vxtest::SampleFiles("nfe")),
                         [](const auto& info) {
                             std::string name = rtl::ExtractFileName(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(DanfeRetratoPdf, AKeyWithLettersStillPrintsAndItsBarcodeReadsBack)
{
    const auto pdfs = printer.Print(vxtest::FixturesDir() + "danfe/nfe_cnpj_alfanumerico.xml");
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string key = "35180812ABC34501DE35550010000476121675985748";
    EXPECT_TRUE(Flat(reporttest::PdfText(pdfs[0])).contains(Q(FormatKeyInGroups(key))));
    EXPECT_TRUE(PageBarcodes(pdfs[0], 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(key)));
}

TEST_F(DanfeRetratoPdf, CancelledDocumentShowsTheBarAndNoKeyBarcode)
{
    printer.danfe.NFeCancelada = true;
    const auto pdfs = printer.Print(vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    const QString text = Flat(reporttest::PdfText(pdfs[0]));
    EXPECT_EQ(text.count(QStringLiteral("NF-e CANCELADA")), 2);  // status and bar over the items
    EXPECT_TRUE(text.contains(QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO")));
    EXPECT_TRUE(PageBarcodes(pdfs[0], 1, printer.dir.Path()).isEmpty());
}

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
    const std::string data = printer.component.ContingencyKey(printer.Document());
    EXPECT_TRUE(text.contains(Q(framework::FormatAccessKey(data))));
    EXPECT_TRUE(PageBarcodes(pdf, 1, printer.dir.Path()).contains(QStringLiteral("CODE-128:") + Q(data)));
}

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

}  // namespace
}  // namespace nfe_print
