// How each printout of an NF-e shows the authority's answer in its protocol,
// on the PDFs it writes: an answer given out of time (150) prints exactly as
// 100, a denial of any kind (110, 303) as a denial, a cancellation as a
// cancellation, any other answer as its reason without protocol.
#include <gtest/gtest.h>

#include "tests/nfe_print/DANFCeTestSupport.h"
#include "tests/nfe_print/DanfePdfSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoImpressao;

// Authorised (100) on 16/08/2018 at 11:55:39, protocol 135180553190074.
const std::string kDocument = "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml";
constexpr const char* kReason = "Resposta da Sefaz de teste";

// What a layout prints for one answer: the protocol's caption ("" for no
// protocol), the status text ("" for none; kReason for the answer's own) and
// whether the key's barcode shows.
struct Printed {
    const char* caption;
    const char* status;
    bool keyBarcode;
};

struct StatusCase {
    int cStat;
    Printed a4;          // portrait and landscape
    Printed simplified;  // which always shows the key's barcode
};

const StatusCase kCases[] = {
    {100, {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "", true}, {"Protocolo de Autorização", "", true}},
    {150, {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "", true}, {"Protocolo de Autorização", "", true}},
    {110, {"PROTOCOLO DE DENEGAÇÃO DE USO", "NF-e DENEGADA", false},
     {"Protocolo de Denegação de Uso", "NF-e DENEGADA", true}},
    {303, {"PROTOCOLO DE DENEGAÇÃO DE USO", "NF-e DENEGADA", false},
     {"Protocolo de Denegação de Uso", "NF-e DENEGADA", true}},
    {101, {"PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO", "NF-e CANCELADA", false},
     {"Protocolo de Homologação de Cancelamento", "NF-e CANCELADA", true}},
    {204, {"", kReason, false}, {"Protocolo de Autorização:", kReason, true}},
};

struct Layout {
    const char* name;
    TzorTipoImpressao kind;
};
const Layout kLayouts[] = {
    {"retrato", TzorTipoImpressao::tiRetrato},
    {"paisagem", TzorTipoImpressao::tiPaisagem},
    {"simplificado", TzorTipoImpressao::tiSimplificado},
};

// A printout's text and barcodes.
struct Output {
    QString text;
    QStringList barcodes;
};

Output PrintWithStatus(DanfePrinter& printer, int cStat)
{
    printer.Load(vxtest::FixturesDir() + kDocument);
    printer.Edit().procNFe.cStat = cStat;
    printer.Edit().procNFe.xMotivo = kReason;
    const std::vector<QString> pdfs = printer.PrintLoaded();
    EXPECT_EQ(pdfs.size(), 1u);
    return {Flat(reporttest::PdfText(pdfs.at(0))), PageBarcodes(pdfs.at(0), 1, printer.dir.Path())};
}

TEST(ProtocolStatusPdf, EveryDanfeLayoutPrintsTheAnswerOfItsProtocol)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    SKIP_WITHOUT_TOOL("zbarimg");
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    for (const Layout& layout : kLayouts) {
        DanfePrinter printer;
        printer.danfe.ApplyTipoDANFE(layout.kind);
        for (const StatusCase& c : kCases) {
            SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(c.cStat));
            const Printed& expected = layout.kind == TzorTipoImpressao::tiSimplificado ? c.simplified : c.a4;
            const Output out = PrintWithStatus(printer, c.cStat);
            const nfe::TNFe& nfe = printer.Document();
            const QString key = QStringLiteral("CODE-128:") + Q(vxtest::paper::AccessKey(nfe.infNFe.ID));
            EXPECT_EQ(out.barcodes.contains(key), expected.keyBarcode) << out.barcodes.join(u' ').toStdString();
            const QString protocol = QStringLiteral("135180553190074 16/08/2018 11:55:39");
            if (*expected.caption) {
                EXPECT_TRUE(out.text.contains(Q(expected.caption))) << out.text.toStdString();
            }
            // The A4 layouts hide the protocol of an answer they do not know.
            EXPECT_EQ(out.text.contains(protocol), *expected.caption != '\0') << out.text.toStdString();
            for (const char* status : {"NF-e DENEGADA", "NF-e CANCELADA", kReason})
                EXPECT_EQ(out.text.contains(Q(status)), std::string(status) == expected.status) << status;
        }
    }
}

// Out of time or in time, an authorised document prints the same page: the
// same text and the same barcodes.
TEST(ProtocolStatusPdf, AnAnswerOutOfTimePrintsAsTheAnswerInTime)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    SKIP_WITHOUT_TOOL("zbarimg");
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        DanfePrinter printer;
        printer.danfe.ApplyTipoDANFE(layout.kind);
        const Output inTime = PrintWithStatus(printer, 100);
        const Output outOfTime = PrintWithStatus(printer, 150);
        EXPECT_EQ(outOfTime.text, inTime.text);
        EXPECT_EQ(outOfTime.barcodes, inTime.barcodes);
    }

    // The receipt of an NFC-e, with its QR code.
    const std::string protocol = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic>"
                                 "<chNFe>" + std::string(nfce_test::kSpecKey) +
                                 "</chNFe><dhRecbto>2024-03-05T10:21:00-03:00</dhRecbto><nProt>135240000000001"
                                 "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>" + kReason +
                                 "</xMotivo></infProt></protNFe>";
    nfce_test::TNfceSpec spec;
    spec.protocol = protocol;
    std::vector<Output> receipts;
    for (int cStat : {100, 150, 110, 303, 101}) {
        SCOPED_TRACE(cStat);
        nfce_test::TReceiptPrinter printer;
        printer.LoadText(nfce_test::NfceXml(spec));
        printer.Document().procNFe.cStat = cStat;
        const QString pdf = printer.WritePdf();
        receipts.push_back({Flat(reporttest::PdfText(pdf)), PageBarcodes(pdf, 1, printer.dir.Path())});
        // Every answer with a protocol prints it with the key, never "not sent".
        const Output& out = receipts.back();
        EXPECT_TRUE(out.text.contains(QStringLiteral("135240000000001"))) << out.text.toStdString();
        EXPECT_TRUE(out.text.contains(Q(vxtest::paper::KeyInGroups(nfce_test::kSpecKey))));
        EXPECT_FALSE(out.text.contains(QStringLiteral("NÃO ENVIADA")));
        EXPECT_TRUE(out.barcodes.contains(QStringLiteral("QR-Code:") + Q(spec.qrCode)))
            << out.barcodes.join(u' ').toStdString();
    }
    EXPECT_EQ(receipts[1].text, receipts[0].text);
    EXPECT_EQ(receipts[1].barcodes, receipts[0].barcodes);
}

}  // namespace
}  // namespace nfe_print
