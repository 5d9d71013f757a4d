// How the DACTE shows the authority's answer in its protocol, on the PDFs it
// writes on both papers, by the one table of answers: an answer given out of
// time (150) prints exactly as 100, a denial (110, 303) and a cancellation
// (101, 151, and 135, the answer of the registered cancellation) with their
// captions and marks, any other answer with its reason as the mark, a CT-e
// without protocol as never sent.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/cte_print/DacteFixture.h"

namespace {

using framework::TzorTamanhoPapel;

constexpr const char* kReason = "Resposta da Sefaz de teste";

constexpr const char* kNotSent = "CT-E NÃO ENVIADO PARA SEFAZ";
constexpr int kNoProtocol = 0;

struct StatusCase {
    int cStat;
    const char* caption;    // "" for the designed one
    const char* watermark;  // "" for none
    bool protocol;          // the protocol's number prints
};

const StatusCase kCases[] = {
    {100, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "", true},
    {150, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "", true},
    {110, "PROTOCOLO DE DENEGAÇÃO DE USO", "CT-e DENEGADO", true},
    {303, "PROTOCOLO DE DENEGAÇÃO DE USO", "CT-e DENEGADO", true},
    {101, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", "CT-e CANCELADO", true},
    {151, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", "CT-e CANCELADO", true},
    {135, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", "CT-e CANCELADO", true},
    {204, "", kReason, true},
    {kNoProtocol, "", kNotSent, false},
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
        if (cStat == kNoProtocol)
            Document().procCTe = cte::TProcCTe();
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
        for (const char* other : {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "PROTOCOLO DE DENEGAÇÃO DE USO",
                                  "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"})
            EXPECT_EQ(out.text.contains(dactetest::Q(other)), std::string(other) == c.caption) << other;
        EXPECT_EQ(out.text.contains(QStringLiteral("2324240111249023")), c.protocol);
        // The key's barcode whatever the answer.
        const QString key = QStringLiteral("CODE-128:") + QString::fromStdString(vxtest::paper::AccessKey(Document().infCTe.Id));
        EXPECT_TRUE(out.barcodes.contains(key)) << out.barcodes.join(u' ').toStdString();
        for (const char* mark : {"CT-e DENEGADO", "CT-e CANCELADO", kReason, kNotSent})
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
