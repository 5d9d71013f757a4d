// How each printout of an NF-e shows the authority's answer in its protocol,
// on the PDFs it writes, by the one table of answers: an answer given out of
// time (150) prints exactly as 100; a denial of any kind (110, 303) as a
// denial, a cancellation of any kind (101, 151, and 135, the answer of the
// registered cancellation) as a cancellation, each with its caption, its
// protocol and its red mark; any other answer (204) with its reason and no
// protocol; a document without protocol as never sent.
#include <gtest/gtest.h>

#include "tests/nfe_print/DANFCeTestSupport.h"
#include "tests/nfe_print/DanfePdfSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoImpressao;

// Authorised (100) on 16/08/2018 at 11:55:39, protocol 135180553190074.
const std::string kDocument = "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml";
constexpr const char* kReason = "Resposta da Sefaz de teste";
constexpr int kNoProtocol = 0;

// What a printout prints for one answer: the protocol's caption ("" for
// none; the protocol prints exactly when there is one), the red status text
// or mark ("" for none) and whether the key's barcode shows (on the
// receipt: its QR code).
struct Printed {
    const char* caption;
    const char* status;
    bool keyBarcode;
};

struct StatusCase {
    int cStat;
    Printed a4;          // portrait and landscape
    Printed simplified;  // which shows the key's barcode beside a mark
    Printed receipt;     // whose QR code always prints
};

constexpr const char* kA4Authorised = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
constexpr const char* kA4Denied = "PROTOCOLO DE DENEGAÇÃO DE USO";
constexpr const char* kA4Cancelled = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
constexpr const char* kAuthorised = "Protocolo de Autorização";
constexpr const char* kDenied = "Protocolo de Denegação de Uso";
constexpr const char* kCancelled = "Protocolo de Homologação de Cancelamento";
constexpr const char* kNotSent = "NF-E NÃO ENVIADA PARA SEFAZ";
constexpr const char* kReceiptNotSent = "NFC-E NÃO ENVIADA PARA SEFAZ";

const StatusCase kCases[] = {
    {100, {kA4Authorised, "", true}, {kAuthorised, "", true}, {kAuthorised, "", true}},
    {150, {kA4Authorised, "", true}, {kAuthorised, "", true}, {kAuthorised, "", true}},
    {110, {kA4Denied, "NF-e DENEGADA", false}, {kDenied, "NF-e DENEGADA", true}, {kDenied, "NF-e DENEGADA", true}},
    {303, {kA4Denied, "NF-e DENEGADA", false}, {kDenied, "NF-e DENEGADA", true}, {kDenied, "NF-e DENEGADA", true}},
    {101, {kA4Cancelled, "NF-e CANCELADA", false}, {kCancelled, "NF-e CANCELADA", true},
     {kCancelled, "NF-e CANCELADA", true}},
    {151, {kA4Cancelled, "NF-e CANCELADA", false}, {kCancelled, "NF-e CANCELADA", true},
     {kCancelled, "NF-e CANCELADA", true}},
    {135, {kA4Cancelled, "NF-e CANCELADA", false}, {kCancelled, "NF-e CANCELADA", true},
     {kCancelled, "NF-e CANCELADA", true}},
    {204, {"", kReason, false}, {"", kReason, false}, {"", kReason, true}},
    {kNoProtocol, {"", kNotSent, false}, {"", kNotSent, false}, {"", kReceiptNotSent, true}},
};

// Every caption and status a printout may print, of which one at most is
// expected.
struct Layout {
    const char* name;
    TzorTipoImpressao kind;  // the receipt's is the one it ignores
    bool receipt;
};
const Layout kLayouts[] = {
    {"retrato", TzorTipoImpressao::tiRetrato, false},
    {"paisagem", TzorTipoImpressao::tiPaisagem, false},
    {"simplificado", TzorTipoImpressao::tiSimplificado, false},
    {"nfce", TzorTipoImpressao::tiRetrato, true},
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

const Printed& ExpectedOn(const Layout& layout, const StatusCase& c)
{
    if (layout.receipt)
        return c.receipt;
    return layout.kind == TzorTipoImpressao::tiSimplificado ? c.simplified : c.a4;
}

// A printout's text and barcodes.
struct Output {
    QString text;
    QStringList barcodes;
};

Output PrintWithStatus(DanfePrinter& printer, int cStat)
{
    printer.Load(vxtest::FixturesDir() + kDocument);
    if (cStat == kNoProtocol)
        printer.Edit().procNFe = nfe::TProcNFe();
    printer.Edit().procNFe.cStat = cStat;
    printer.Edit().procNFe.xMotivo = kReason;
    const std::vector<QString> pdfs = printer.PrintLoaded();
    EXPECT_EQ(pdfs.size(), 1u);
    return {Flat(reporttest::PdfText(pdfs.at(0))), PageBarcodes(pdfs.at(0), 1, printer.dir.Path())};
}

// The receipt of an NFC-e with a protocol (135240000000001, 05/03/2024
// 10:21:00) and its QR code.
nfce_test::TNfceSpec ReceiptSpec()
{
    nfce_test::TNfceSpec spec;
    spec.protocol = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic>"
                    "<chNFe>" + std::string(nfce_test::kSpecKey) +
                    "</chNFe><dhRecbto>2024-03-05T10:21:00-03:00</dhRecbto><nProt>135240000000001"
                    "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>" + kReason +
                    "</xMotivo></infProt></protNFe>";
    return spec;
}

Output PrintReceiptWithStatus(int cStat)
{
    nfce_test::TReceiptPrinter printer;
    printer.LoadText(nfce_test::NfceXml(ReceiptSpec()));
    if (cStat == kNoProtocol)
        printer.Document().procNFe = nfe::TProcNFe();
    printer.Document().procNFe.cStat = cStat;
    printer.Document().procNFe.xMotivo = kReason;
    const QString pdf = printer.WritePdf();
    return {Flat(reporttest::PdfText(pdf)), PageBarcodes(pdf, 1, printer.dir.Path())};
}

class ProtocolStatusPdf : public ::testing::TestWithParam<Layout> {};

TEST_P(ProtocolStatusPdf, PrintsTheAnswerOfItsProtocol)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    SKIP_WITHOUT_TOOL("zbarimg");
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    const Layout& layout = GetParam();
    const std::vector<const char*> captions =
        layout.receipt || layout.kind == TzorTipoImpressao::tiSimplificado
            ? std::vector<const char*>{kAuthorised, kDenied, kCancelled}
            : std::vector<const char*>{kA4Authorised, kA4Denied, kA4Cancelled};
    const char* notSent = layout.receipt ? kReceiptNotSent : kNotSent;
    DanfePrinter printer;
    printer.danfe.ApplyTipoDANFE(layout.kind);
    for (const StatusCase& c : kCases) {
        SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(c.cStat));
        const Printed& expected = ExpectedOn(layout, c);
        const Output out = layout.receipt ? PrintReceiptWithStatus(c.cStat) : PrintWithStatus(printer, c.cStat);
        const std::string text = out.text.toStdString();
        // The key's barcode; the receipt's QR code, whatever the answer.
        const QString key = layout.receipt ? QStringLiteral("QR-Code:") + Q(ReceiptSpec().qrCode)
                                           : QStringLiteral("CODE-128:") + Q(vxtest::paper::AccessKey(
                                                                               printer.Document().infNFe.ID));
        EXPECT_EQ(out.barcodes.contains(key), expected.keyBarcode) << out.barcodes.join(u' ').toStdString();
        for (const char* caption : captions)
            EXPECT_EQ(out.text.contains(Q(caption)), std::string(caption) == expected.caption)
                << caption << "\n" << text;
        // The protocol under its caption; none for an answer that authorises,
        // denies and cancels nothing.
        const QString protocol = layout.receipt ? QStringLiteral("135240000000001 05/03/2024 10:21:00")
                                                : QStringLiteral("135180553190074 16/08/2018 11:55:39");
        EXPECT_EQ(out.text.contains(protocol), *expected.caption != '\0') << text;
        if (layout.receipt && *expected.caption) {
            EXPECT_TRUE(out.text.contains(Q(std::string(expected.caption) + ": ") + protocol)) << text;
        }
        for (const char* status : {"NF-e DENEGADA", "NF-e CANCELADA", kReason, notSent})
            EXPECT_EQ(out.text.contains(Q(status)), std::string(status) == expected.status) << status << "\n" << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Printouts, ProtocolStatusPdf, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Out of time or in time, an authorised document prints the same page: the
// same text and the same barcodes.
TEST(ProtocolStatusPdfOutOfTime, AnAnswerOutOfTimePrintsAsTheAnswerInTime)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    SKIP_WITHOUT_TOOL("zbarimg");
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Output inTime, outOfTime;
        if (layout.receipt) {
            inTime = PrintReceiptWithStatus(100);
            outOfTime = PrintReceiptWithStatus(150);
        } else {
            DanfePrinter printer;
            printer.danfe.ApplyTipoDANFE(layout.kind);
            inTime = PrintWithStatus(printer, 100);
            outOfTime = PrintWithStatus(printer, 150);
        }
        EXPECT_EQ(outOfTime.text, inTime.text);
        EXPECT_EQ(outOfTime.barcodes, inTime.barcodes);
    }
}

}  // namespace
}  // namespace nfe_print
