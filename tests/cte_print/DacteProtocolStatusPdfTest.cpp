// How the DACTE shows the authority's answer in its protocol, on the PDFs it
// writes on both papers: an answer given out of time (150) prints exactly as
// 100, a denial (110, 303) and a cancellation with their captions and marks,
// any other answer with its reason as the mark.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/cte_print/DacteFixture.h"

namespace {

using framework::TzorTamanhoPapel;

constexpr const char* kReason = "Resposta da Sefaz de teste";

struct StatusCase {
    int cStat;
    const char* caption;    // "" for the designed one
    const char* watermark;  // "" for none
};

const StatusCase kCases[] = {
    {100, "PROTOCOLO DE AUTORIZAÇÃO DE USO", ""},
    {150, "PROTOCOLO DE AUTORIZAÇÃO DE USO", ""},
    {110, "PROTOCOLO DE DENEGAÇÃO DE USO", "CT-e DENEGADO"},
    {303, "PROTOCOLO DE DENEGAÇÃO DE USO", "CT-e DENEGADO"},
    {101, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", "CT-e CANCELADO"},
    {204, "", kReason},
};

class DacteProtocolStatus : public dactetest::DactePdfTest {
protected:
    struct Output {
        QString text;
        QStringList barcodes;
    };

    // The production CT-e of the fixture with the answer given.
    Output PrintWithStatus(int cStat)
    {
        Print(vxtest::FixturesDir() + "dacte/dacte_aereo.xml");
        Document().ide.tpAmb = framework::TzorTipoAmbiente::taProducao;
        Document().procCTe.cStat = cStat;
        Document().procCTe.xMotivo = kReason;
        dacte_.ImprimirPDF(&Document());
        const QString pdf = QString::fromStdString(dir_.Path() + vxtest::paper::CTePdfName(Document().infCTe.Id));
        const QString work = QString::fromStdString(dir_.Path());
        const QString png = work + QStringLiteral("page.png");
        reporttest::PdfPageImage(pdf, 1, 300, work).save(png);
        QString text = reporttest::PdfText(pdf);
        text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        return {text, reporttest::DecodeBarcodes(png)};
    }
};

TEST_P(DacteProtocolStatus, PrintsTheAnswerOfItsProtocol)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    SKIP_WITHOUT_TOOL("pdftoppm");
    const bool a5 = GetParam() == TzorTamanhoPapel::tpA5;
    for (const StatusCase& c : kCases) {
        SCOPED_TRACE(c.cStat);
        const Output out = PrintWithStatus(c.cStat);
        const std::string designed = a5 ? "N° PROTOCOLO" : "Nº PROTOCOLO";
        const std::string caption = *c.caption ? c.caption : designed;
        EXPECT_TRUE(out.text.contains(dactetest::Q(caption))) << out.text.toStdString();
        EXPECT_TRUE(out.text.contains(QStringLiteral("2324240111249023")));
        // The key's barcode whatever the answer.
        const QString key = QStringLiteral("CODE-128:") + QString::fromStdString(vxtest::paper::AccessKey(Document().infCTe.Id));
        EXPECT_TRUE(out.barcodes.contains(key)) << out.barcodes.join(u' ').toStdString();
        for (const char* mark : {"CT-e DENEGADO", "CT-e CANCELADO", kReason})
            EXPECT_EQ(out.text.contains(dactetest::Q(mark)), std::string(mark) == c.watermark) << mark;
        EXPECT_FALSE(out.text.contains(QStringLiteral("DACTE em Contingência")));
    }
    // Out of time or in time, the same page.
    const Output inTime = PrintWithStatus(100);
    const Output outOfTime = PrintWithStatus(150);
    EXPECT_EQ(outOfTime.text, inTime.text);
    EXPECT_EQ(outOfTime.barcodes, inTime.barcodes);
}

// An authorised CT-e issued in contingency prints its protocol, not the
// contingency data and the contingency line, whether authorised in time or
// not.
TEST_P(DacteProtocolStatus, AContingencyCTeAuthorisedOutOfTimePrintsItsProtocol)
{
    for (int cStat : {100, 150}) {
        SCOPED_TRACE(cStat);
        Print(vxtest::FixturesDir() + "dacte/dacte_aereo.xml");
        Document().ide.tpAmb = framework::TzorTipoAmbiente::taProducao;
        Document().ide.tpEmis = framework::TzorTipoEmissao::teFSDA;
        Document().procCTe.cStat = cStat;
        Document().procCTe.xMotivo = kReason;
        dacte_.ImprimirPDF(&Document());
        const QString text = reporttest::PdfText(
            QString::fromStdString(dir_.Path() + vxtest::paper::CTePdfName(Document().infCTe.Id)));
        EXPECT_TRUE(text.contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("DADOS DO CT-E")));
        EXPECT_FALSE(text.contains(QStringLiteral("DACTE em Contingência")));
        EXPECT_FALSE(text.contains(dactetest::Q(kReason)));
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, DacteProtocolStatus, ::testing::Values(TzorTamanhoPapel::tpA4, TzorTamanhoPapel::tpA5),
                         [](const auto& info) { return std::string(info.param == TzorTamanhoPapel::tpA5 ? "A5" : "A4"); });

}  // namespace
