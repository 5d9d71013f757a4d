// The NFC-e receipt printed through its component, checked on the PDF it
// writes: the real samples of the corpus and small documents of our own.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/Util.h"
#include "framework/codes/AccessKey.h"
#include "framework/codes/TimeZone.h"
#include "nfe/NFeException.h"
#include "nfe/NFeModel.h"
#include "nfe_print/DANFCeFortesFr.h"
#include "nfe_print/DANFCeTexts.h"
#include "qrcode/QrCodeError.h"
#include "report/Fonts.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "tests/nfe_print/DANFCeTestSupport.h"
#include "tests/report/PdfTools.h"
#include "tests/support/PaperForms.h"
#include "tests/support/Spellings.h"

namespace {

using nfce_test::NfceXml;
using nfce_test::TNfceSpec;
using nfce_test::TReceiptPrinter;

QString Q(const std::string& text) { return report::ToQString(text); }

// The text without any blank or line break, so that a line the receipt
// wrapped still matches.
QString Compact(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

bool Has(const QString& pdfText, const std::string& expected)
{
    return Compact(pdfText).contains(Compact(Q(expected)));
}

// The texts the QR codes of the PDF's first page decode to.
QStringList QrTexts(const QString& pdf, const std::string& workDir)
{
    const QImage page = reporttest::PdfPageImage(pdf, 1, 110, QString::fromStdString(workDir));
    const QString png = QString::fromStdString(workDir) + QStringLiteral("page.png");
    page.save(png);
    QStringList texts;
    for (const QString& line : reporttest::DecodeBarcodes(png))
        if (line.startsWith(QStringLiteral("QR-Code:")))
            texts << line.mid(8);
    return texts;
}

// Height of the PDF's page in points, from pdfinfo's "W x H pts".
double PageHeightPoints(const QString& pdf)
{
    const QStringList parts = reporttest::PdfInfo(pdf, QStringLiteral("Page size")).split(' ');
    return parts.size() >= 3 ? parts[2].toDouble() : 0;
}

// Prints our own document; gives the PDF's path.
QString PrintSpec(TReceiptPrinter& p, const TNfceSpec& spec)
{
    p.LoadText(NfceXml(spec));
    return p.WritePdf();
}

// The receipt is one page.
void ExpectOnePage(const QString& pdf)
{
    EXPECT_EQ(reporttest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
}

class DANFCeTest : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_TOOL("pdftotext"); }
    rtl::ScopedFormatSettings brazilian_{vxtest::BrazilianSettings()};
};

// ---- the real samples -------------------------------------------------------

// What the receipt of each sample says, as a reader of its XML writes it
// out: the payments and their amounts, the consultation address of the
// issuer's state and environment, the fiscal message, the consumer.
struct SampleReceipt {
    const char* file;
    std::vector<std::string> payments;
    const char* consultation;
    const char* message;
    const char* consumer;
};
const SampleReceipt kSampleReceipts[] = {
    {"spedda__NFCeProd1.xml", {"Programa de fidelidade / Cashback / Crédito Virtual 0,94"},
     "http://www.fazenda.pr.gov.br/nfce/consulta", "",
     "CONSUMIDOR CNPJ: 10.422.724/0001-87 Lumer Informática Serviços Digitais LTDA"},
    {"spednfe__nfce.xml", {"Cartão de Débito 30,00"}, "http://www.fazenda.pr.gov.br/nfce/consulta",
     "EMITIDA EM CONTINGÊNCIA", "CONSUMIDOR CNPJ: 10.422.724/0001-87 Lumer Informática Serviços Digitais LTDA"},
    {"spednfe__nfce_com_qrcode.xml", {"Cartão de Débito 150,00"}, "http://hinternet.sefaz.ba.gov.br/nfce/consulta",
     "EMITIDA EM CONTINGÊNCIA - AMB. HOMOLOG. SEM VALOR FISCAL", "CONSUMIDOR NÃO IDENTIFICADO"},
};

TEST_F(DANFCeTest, EverySampleReceiptShowsItsDocument)
{
    VX_SKIP_WITHOUT_SHARED();
    SKIP_WITHOUT_TOOL("zbarimg");
    const std::vector<std::string> files = vxtest::SampleFiles("nfce");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto row = std::ranges::find_if(kSampleReceipts, [&file](const SampleReceipt& r) {
            return std::filesystem::path(file).filename() == r.file;
        });
        ASSERT_NE(row, std::end(kSampleReceipts)) << "no expected texts for this sample";
        TReceiptPrinter p;
        p.receipt.vTroco = rtl::Currency::FromDouble(1.25);
        p.Load(file);
        const nfe::TNFe& nfe = p.Document();
        const QString pdf = p.WritePdf();
        const QString text = reporttest::PdfText(pdf);
        EXPECT_EQ(reporttest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QStringList faults = reporttest::OverlappingOrOutsideWords(pdf);  // no word over another
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

        // The QR code is exactly the document's own text.
        ASSERT_FALSE(nfe.infNFeSupl.qrCode.empty());
        EXPECT_EQ(QrTexts(pdf, p.dir.Path()), QStringList{Q(nfe.infNFeSupl.qrCode)});

        // Key in groups of four and the consultation address of the issuer's state.
        EXPECT_TRUE(text.contains(Q(vxtest::paper::KeyInGroups(vxtest::paper::AccessKey(nfe.infNFe.ID))))) << text.toStdString();
        EXPECT_TRUE(Has(text, std::string("Consulte pela Chave de Acesso em ") + row->consultation));

        // Items, totals, payments and change.
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const nfe::TProd& prod = nfe.Det.ItemAt(i).Prod;
            EXPECT_TRUE(Has(text, vxtest::paper::ZeroFilled(prod.nItem, 3) + " " + prod.cProd)) << prod.cProd;
            EXPECT_TRUE(Has(text, vxtest::paper::Money(prod.vProd.ToDouble())));
        }
        EXPECT_TRUE(Has(text, "QTD. TOTAL DE ITENS" + vxtest::paper::ZeroFilled(nfe.Det.Count(), 3)));
        EXPECT_TRUE(Has(text, "VALOR TOTAL R$" + vxtest::paper::Money(nfe.Total.ICMSTot.vNF.ToDouble())));
        EXPECT_EQ(nfe.pag.Count(), static_cast<int>(row->payments.size()));
        for (const std::string& payment : row->payments)
            EXPECT_TRUE(Has(text, payment)) << payment;
        EXPECT_TRUE(Has(text, "Troco R$ 1,25"));

        // Environment and emission, and the consumer.
        if (*row->message) {
            EXPECT_TRUE(Has(text, row->message));
        } else {
            EXPECT_FALSE(Has(text, "EMITIDA EM"));
        }
        EXPECT_TRUE(Has(text, row->consumer));
        EXPECT_FALSE(text.contains(QStringLiteral("30/12/1899")));
    }
}

// The corpus's homologation document in contingency (tpEmis 9), and the same
// document emitted normally.
TEST_F(DANFCeTest, HomologationAndContingencyMessages)
{
    VX_SKIP_WITHOUT_SHARED();
    const std::string xml = rtl::ReadFileBytes(nfce_test::Sample("spednfe__nfce_com_qrcode.xml"));
    const struct {
        const char* tpEmis;
        const char* message;
    } cases[] = {{"<tpEmis>9</tpEmis>", "EMITIDA EM CONTINGÊNCIA - AMB. HOMOLOG. SEM VALOR FISCAL"},
                 {"<tpEmis>1</tpEmis>", "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tpEmis);
        TReceiptPrinter p;
        p.LoadText(rtl::ReplaceAll(xml, "<tpEmis>9</tpEmis>", c.tpEmis));
        const QString text = reporttest::PdfText(p.WritePdf());
        EXPECT_TRUE(Has(text, c.message)) << text.toStdString();
        EXPECT_TRUE(Has(text, "CONSUMIDOR NÃO IDENTIFICADO"));
    }
}

// ---- nothing cut ------------------------------------------------------------

// Every text lies whole inside the roll and inside the band that holds it;
// the QR code is square, a whole number of pixels per module, and drawn
// without smoothing.
void ExpectNothingCut(const report::PageSet& pages)
{
    ASSERT_EQ(pages.PageCount(), 1);
    const report::Page& page = pages.pages[0];
    const QRectF paper(QPointF(0, 0), page.SizeUnits());
    int qrCodes = 0;
    for (const report::PageItem& item : page.items) {
        const QRectF clip = item.clip.isEmpty() ? paper : item.clip.intersected(paper);
        if (const auto* text = std::get_if<report::TextItem>(&item.body)) {
            const report::FontMetrics m = report::MeasureFont(text->font);
            const QPointF start = text->box.topLeft() + text->origin;
            const QRectF ink(start.x(), start.y() - m.ascent, report::MeasureText(text->font, text->text),
                             m.lineHeight);
            EXPECT_TRUE(clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink))
                << text->text.toStdString() << " ink " << ink.left() << "," << ink.top() << " " << ink.width()
                << "x" << ink.height() << " clip " << clip.left() << "," << clip.top() << " " << clip.width()
                << "x" << clip.height();
        } else if (const auto* image = std::get_if<report::ImageItem>(&item.body)) {
            if (image->smooth)
                continue;  // the logo
            ++qrCodes;
            EXPECT_DOUBLE_EQ(image->target.width(), image->target.height());
            EXPECT_EQ(image->image.width(), image->image.height());
            EXPECT_TRUE(clip.contains(image->target));
        }
    }
    EXPECT_EQ(qrCodes, 1);
}

TEST_F(DANFCeTest, NothingIsCutAtTheRollsEdgesOrBands)
{
    std::vector<std::string> xmls;
    if (!vxtest::SharedDir().empty())
        for (const std::string& file : vxtest::SampleFiles("nfce"))
            xmls.push_back(rtl::ReadFileBytes(file));
    TNfceSpec longItems;
    longItems.items = 3;
    longItems.xProd = "PRODUTO COM UMA DESCRICAO BEM COMPRIDA_SEM_ESPACOS_ENTRE_AS_PALAVRAS_DO_FORNECEDOR";
    longItems.vDesc = "1.00";
    longItems.vOutro = "2.00";
    longItems.infCpl = std::string(400, 'X');
    xmls.push_back(NfceXml(longItems));
    for (const std::string& xml : xmls) {
        TReceiptPrinter p;
        p.LoadText(xml);
        SCOPED_TRACE(p.Document().infNFe.ID);
        nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
        ExpectNothingCut(form.PrepareVenda(p.Document(), report::OutputKind::Pdf));
    }
    VX_SKIP_WITHOUT_SHARED();
}

// ---- QR code ----------------------------------------------------------------

// Without a QR text of its own the receipt carries the address that the
// document component builds from the document.
TEST_F(DANFCeTest, ADocumentWithoutQrTextGetsTheBuiltAddress)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.qrCode.clear();
    p.LoadText(NfceXml(spec));
    p.component.Configuracoes().Geral().SetIdCSC("000001");
    p.component.Configuracoes().Geral().SetCSC("TOKEN-DE-TESTE");
    const QStringList codes = QrTexts(p.WritePdf(), p.dir.Path());
    ASSERT_EQ(codes.size(), 1);
    const QString url = codes[0];
    // São Paulo's QR-code address in homologation, as the service book has it.
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=") +
                               nfce_test::kSpecKey + QStringLiteral("&nVersao=100&tpAmb=2")))
        << url.toStdString();
    EXPECT_TRUE(url.contains(QStringLiteral("&cDest=12345678909&dhEmi=")));
    EXPECT_TRUE(url.contains(QStringLiteral("&vNF=50.00&vICMS=0.00&digVal=")));
    EXPECT_TRUE(url.contains(QRegularExpression(QStringLiteral("&cIdToken=000001&cHashQRCode=[0-9A-F]{40}$"))));
    EXPECT_FALSE(url.contains(QStringLiteral("TOKEN-DE-TESTE")));
}

// The address built for a document without one carries the document's issue
// time as the document writes it, with its own UTC offset, whatever the
// machine's zone.
TEST_F(DANFCeTest, TheBuiltAddressCarriesTheDocumentsOwnIssueTime)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    struct MachineZone {
        explicit MachineZone(long seconds) { framework::SetSystemUtcOffsetSource([seconds] { return seconds; }); }
        ~MachineZone() { framework::SetSystemUtcOffsetSource({}); }
    };
    for (long machine : {0L, -3L * 3600, 9L * 3600}) {
        SCOPED_TRACE(machine);
        const MachineZone zone(machine);
        TReceiptPrinter p;
        TNfceSpec spec;
        spec.qrCode.clear();
        spec.dhEmi = "2018-10-01T07:28:14-04:00";
        p.LoadText(NfceXml(spec));
        const QStringList codes = QrTexts(p.WritePdf(), p.dir.Path());
        ASSERT_EQ(codes.size(), 1);
        const QRegularExpressionMatch hex =
            QRegularExpression(QStringLiteral("&dhEmi=([0-9a-fA-F]+)&")).match(codes[0]);
        ASSERT_TRUE(hex.hasMatch()) << codes[0].toStdString();
        EXPECT_EQ(QByteArray::fromHex(hex.captured(1).toLatin1()).toStdString(), "2018-10-01T07:28:14-04:00");
    }
}

// Without a QR text of its own and without a document component to build
// the address, the receipt is not printed: never a receipt without its QR
// code.
TEST_F(DANFCeTest, ADocumentWithoutQrTextAndWithoutAComponentIsNotPrinted)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.qrCode.clear();
    p.LoadText(NfceXml(spec));
    nfe_print::TOrqaNFeDANFCeFortes unlinked;
    nfe_print::TOrqaNFeDANFCeFortesFr form(unlinked);
    try {
        form.PrepareVenda(p.Document(), report::OutputKind::Pdf);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Componente OrqaNFe não atribuído");
    }
}

// A QR text no symbol can hold stops the print with the encoder's message:
// no receipt without its QR code, neither in PDF nor in the preview.
TEST_F(DANFCeTest, AQrTextTooLongForTheSymbolStopsThePrint)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.qrCode = "https://nfce.example/qrcode?p=" + std::string(3000, 'A');
    p.LoadText(NfceXml(spec));
    try {
        p.receipt.ImprimirDANFEPDF();
        FAIL() << "no error";
    } catch (const qrcode::EQRCodeError& e) {
        EXPECT_NE(std::string(e.what()).find("Texto longo demais para o QR Code"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(p.receipt.PdfFileName(p.Document())));

    int previews = 0;
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& dialog) {
        ++previews;
        dialog.reject();
    });
    p.receipt.MostrarPreview = true;
    EXPECT_THROW(p.receipt.Imprimir(), qrcode::EQRCodeError);
    report::PreviewDialog::SetShownHook(nullptr);
    EXPECT_EQ(previews, 0);
}

// ---- the roll ---------------------------------------------------------------

TEST(DANFCeRoll, LengthFollowsTheNumberOfItems)
{
    const struct {
        int items, mm;
    } cases[] = {{0, 300}, {1, 300}, {5, 300}, {17, 300}, {18, 304}, {30, 398}, {990, 7924}};
    for (const auto& c : cases)
        EXPECT_EQ(nfe_print::nfce::RollHeightMm(c.items), c.mm) << c.items;
}

// The roll ends a few millimetres after the receipt's last line (the system
// line), however short the receipt: no blank paper is fed after it.
TEST_F(DANFCeTest, TheRollEndsAfterTheLastLine)
{
    double previous = 0;
    for (int items : {1, 4, 30}) {
        SCOPED_TRACE(items);
        TReceiptPrinter p;
        TNfceSpec spec;
        spec.items = items;
        p.LoadText(NfceXml(spec));
        nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
        const report::PageSet& pages = form.PrepareVenda(p.Document(), report::OutputKind::Pdf);
        ASSERT_EQ(pages.PageCount(), 1);
        const double heightMm = pages.pages[0].sizeMm.height();
        double lastLine = 0;  // the bottom of the lowest text, millimetres
        for (const report::PageItem& item : pages.pages[0].items)
            if (const auto* text = std::get_if<report::TextItem>(&item.body))
                lastLine = std::max(lastLine, report::UnitsToMm(text->box.bottom()));
        const double margins = p.receipt.MargemSuperior + p.receipt.MargemInferior;
        EXPECT_GT(heightMm, lastLine);
        EXPECT_LT(heightMm, lastLine + margins + nfe_print::nfce::kRollEndMm + 8);
        EXPECT_GT(heightMm, previous);  // more items, a longer roll
        previous = heightMm;
        if (items == 4) {
            EXPECT_LT(heightMm, 200);  // the length formula alone gives 300 mm
        }
        ExpectNothingCut(pages);
    }
}

// The largest document is longer than a page may be (200 inches, 14,400
// points): it goes on over pages no longer, cut between items (each with
// its discount and surcharge lines), every item in order, the last page cut
// after its last line.
TEST_F(DANFCeTest, NineHundredNinetyItemsOnPagesOfTwoHundredInchesAtMost)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.items = 990;
    spec.vDesc = "1.00";
    spec.vOutro = "0.50";
    p.LoadText(NfceXml(spec));
    nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
    const report::PageSet& pages = form.PrepareVenda(p.Document(), report::OutputKind::Pdf);
    ASSERT_GT(pages.PageCount(), 1);
    int next = 1;  // the item expected next
    for (int page = 0; page < pages.PageCount(); ++page) {
        SCOPED_TRACE(page + 1);
        const report::Page& sheet = pages.pages[static_cast<std::size_t>(page)];
        EXPECT_LE(sheet.sizeMm.height(), nfe_print::nfce::kLongestPageMm);
        // The page's texts in order: each item's line, then its discount
        // and surcharge lines, on the same page.
        int discounts = 0, surcharges = 0, items = 0;
        double lastLine = 0;
        for (const report::PageItem& item : sheet.items) {
            const auto* text = std::get_if<report::TextItem>(&item.body);
            if (!text)
                continue;
            lastLine = std::max(lastLine, report::UnitsToMm(text->box.bottom()));
            EXPECT_LE(text->box.bottom(), sheet.SizeUnits().height());
            if (text->text.startsWith(Q(framework::ZeroPadNumber(next, 3) + " C" + std::to_string(next) + " ")))
                ++items, ++next;
            discounts += text->text == QStringLiteral("Desconto");
            surcharges += text->text == QStringLiteral("Acréscimo");
        }
        EXPECT_EQ(discounts, items);
        EXPECT_EQ(surcharges, items);
        if (page + 1 == pages.PageCount()) {
            EXPECT_LT(sheet.sizeMm.height(), lastLine + 20);
        }
    }
    EXPECT_EQ(next, 991);
    const QString pdf = PrintSpec(p, spec);
    EXPECT_LE(PageHeightPoints(pdf), 14400);
    const QString text = reporttest::PdfText(pdf);
    EXPECT_TRUE(Has(text, "QTD. TOTAL DE ITENS990"));
    EXPECT_TRUE(Has(text, "Brevant Quillo"));
}

// Items that need more room than the roll's formula gives them (long
// descriptions, discounts and surcharges) lengthen the roll: still one page,
// nothing lost.
TEST_F(DANFCeTest, ItemsTallerThanDesignedLengthenTheRoll)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.items = 40;
    spec.xProd = "PRODUTO DE DESCRICAO MUITO LONGA QUE OCUPA VARIAS LINHAS NO CUPOM DO CONSUMIDOR FINAL";
    spec.vDesc = "1.00";
    spec.vOutro = "0.50";
    const QString pdf = PrintSpec(p, spec);
    ExpectOnePage(pdf);
    EXPECT_GT(PageHeightPoints(pdf), nfe_print::nfce::RollHeightMm(40) * 72 / 25.4 + 10);
    const QString text = reporttest::PdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("Acréscimo")), 40);
    EXPECT_TRUE(Has(text, "040 C40 PRODUTO"));
    EXPECT_TRUE(Has(text, "Brevant Quillo"));
}

// The payment types of layout 4.00 print as themselves (a code still unknown
// as "Outro", never as cash), a long one inside its line, and the change the
// document holds prints on the change line.
TEST_F(DANFCeTest, PaymentTypesOfLayout400AndTheDocumentsChange)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.pag = "<pag><detPag><tPag>17</tPag><vPag>100.00</vPag></detPag>"
               "<detPag><tPag>19</tPag><vPag>2.00</vPag></detPag>"
               "<detPag><tPag>07</tPag><vPag>3.00</vPag></detPag><vTroco>10.00</vTroco></pag>";
    p.LoadText(NfceXml(spec));
    const QString text = reporttest::PdfText(p.WritePdf());
    EXPECT_TRUE(Has(text, "Pagamento Instantâneo (PIX)100,00")) << text.toStdString();
    EXPECT_TRUE(Has(text, "Programa de fidelidade / Cashback / Crédito Virtual2,00"));
    EXPECT_TRUE(Has(text, "Outro3,00"));
    EXPECT_FALSE(text.contains(QStringLiteral("Dinheiro")));
    EXPECT_TRUE(Has(text, "Troco R$ 10,00"));

    nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
    ExpectNothingCut(form.PrepareVenda(p.Document(), report::OutputKind::Pdf));
}

// ---- bands of our own document ----------------------------------------------

TEST_F(DANFCeTest, ReceiptOfOurOwnDocument)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.items = 2;
    spec.vDesc = "2.00";
    const QString text = reporttest::PdfText(PrintSpec(p, spec));
    for (const char* expected :
         {"PADARIA PAULISTA", "PADARIA PAULISTA LTDA 12.345.678/0001-95",
          "AV PAULISTA, 1000 - BELA VISTA - SAO PAULO - SP - 01310-100 - FONE: 1133334444",
          "DOCUMENTO AUXILIAR DA NOTA FISCAL", "DE CONSUMIDOR ELETRÔNICA",
          "#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$", "001 C1 PRODUTO 1",
          "1,00 UN X 10,00 10,00", "Desconto -2,00", "Valor Líquido 8,00", "Dinheiro 60,00",
          "Número 000000042 - Série 001", "Emissão 05/03/2024 10:20:30 - Via Consumidor",
          "CONSUMIDOR CPF: 123.456.789-09 MARIA DA SILVA", "PEDIDO 77", "VOLTE SEMPRE",
          "Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,21", "Brevant Quillo"})
        EXPECT_TRUE(Has(text, expected)) << expected << "\n" << text.toStdString();
    // Emitted normally and never authorised: the warning stands for the key.
    EXPECT_TRUE(Has(text, "NFC-E NÃO ENVIADA PARA SEFAZ"));
    EXPECT_FALSE(text.contains(QStringLiteral("Troco")));
}

TEST_F(DANFCeTest, SummarisedReceiptLeavesOutTheItems)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.vDesc = "1.00";
    p.LoadText(NfceXml(spec));
    const QString text = reporttest::PdfText(p.WritePdf(true));
    EXPECT_FALSE(text.contains(QStringLiteral("#|COD|DESC")));
    EXPECT_FALSE(text.contains(QStringLiteral("PRODUTO 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Desconto")));
    EXPECT_TRUE(Has(text, "QTD. TOTAL DE ITENS005"));
    EXPECT_TRUE(Has(text, "VALOR TOTAL R$50,00"));
    EXPECT_TRUE(Has(text, "CONSUMIDOR CPF: 123.456.789-09"));
}

// A date the document does not hold prints as nothing, never as the day
// count's origin.
TEST_F(DANFCeTest, AMissingDatePrintsEmpty)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.dhEmi.clear();
    spec.protocol = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>1</verAplic><chNFe>" +
                    std::string(nfce_test::kSpecKey) + "</chNFe><nProt>135240000000001</nProt><cStat>100</cStat>"
                    "<xMotivo>Autorizado</xMotivo></infProt></protNFe>";
    const QString text = reporttest::PdfText(PrintSpec(p, spec));
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
    EXPECT_TRUE(Has(text, "Emissão - Via Consumidor"));
    EXPECT_TRUE(Has(text, "Protocolo de Autorização: 135240000000001"));
}

// A receipt whose file holds its registered cancellation prints as
// cancelled; one without prints no such line.
TEST_F(DANFCeTest, ACancellationRegisteredInTheFilePrintsOnTheReceipt)
{
    TNfceSpec spec;
    spec.protocol = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + std::string(nfce_test::kSpecKey) +
                    "</chNFe><nProt>135240000000001</nProt><cStat>100</cStat></infProt></protNFe>";
    const std::string event = "<procEventoNFe versao=\"1.00\"><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
                              "<chNFe>" + std::string(nfce_test::kSpecKey) +
                              "</chNFe><tpEvento>110111</tpEvento><nProt>135240000000002</nProt></infEvento>"
                              "</retEvento></procEventoNFe>";
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        TReceiptPrinter p;
        p.LoadText(NfceXml(spec) + (cancelled ? event : ""));
        ASSERT_EQ(p.component.Documents().Count(), 1);
        const QString text = reporttest::PdfText(p.WritePdf());
        EXPECT_EQ(text.contains(QStringLiteral("NF-e CANCELADA")), cancelled) << text.toStdString();
    }
}

// The receipt prints the document's own number whatever the file's
// spelling: blanks inside tags and processing instructions change nothing.
TEST_F(DANFCeTest, AnySpellingPrintsTheDocumentsOwnNumber)
{
    TNfceSpec spec;
    spec.protocol = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + std::string(nfce_test::kSpecKey) +
                    "</chNFe><nProt>135240000000001</nProt><cStat>100</cStat></infProt></protNFe>";
    const vxtest::Spelling spellings[] = {
        {"blanks inside tags",
         {{"<NFe>", "<NFe\n>"}, {"<infNFe Id", "<infNFe\n Id"}, {"<nNF>42</nNF>", "<nNF\t>42</nNF >"},
          {"<protNFe versao", "<protNFe\r\n versao"}}},
        {"numbers in processing instructions",
         {{"<infNFe ", "<?x <nNF>987654321</nNF>?><infNFe "}, {"<cUF>", "<?x <nNF>987654321</nNF>?><cUF>"}}},
    };
    for (const auto& s : spellings) {
        SCOPED_TRACE(s.name);
        const std::string xml = vxtest::Edited(NfceXml(spec), s.edits);
        TReceiptPrinter p;
        p.LoadText(xml);
        ASSERT_EQ(p.component.Documents().Count(), 1);
        const QString text = reporttest::PdfText(p.WritePdf());
        EXPECT_TRUE(Has(text, "Número 000000042")) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("987654321")));
        EXPECT_TRUE(Has(text, "Protocolo de Autorização: 135240000000001"));
    }
}

// Nothing on the receipt divides by the document's total: a total of 0
// prints as 0,00.
TEST_F(DANFCeTest, AZeroTotalPrints)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.vNF = "0.00";
    spec.pag = "";
    const QString text = reporttest::PdfText(PrintSpec(p, spec));
    EXPECT_TRUE(Has(text, "VALOR TOTAL R$0,00"));
    EXPECT_TRUE(Has(text, "FORMA DE PAGAMENTO"));
    for (const char* bad : {"NaN", "nan", "INF", "inf"})
        EXPECT_FALSE(text.contains(QLatin1String(bad))) << bad;
}

// ---- the component ----------------------------------------------------------

TEST_F(DANFCeTest, PrintsOnlyTheFirstDocumentOfTheCollection)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    std::string three;
    for (const char* n : {"42", "43", "44"})
        three += rtl::ReplaceAll(NfceXml(spec), "<nNF>42</nNF>", std::string("<nNF>") + n + "</nNF>").substr(38);
    p.LoadText(three);
    ASSERT_EQ(p.component.Documents().Count(), 3);
    const QString text = reporttest::PdfText(p.WritePdf());
    EXPECT_TRUE(Has(text, "Número 000000042"));
    EXPECT_FALSE(Has(text, "Número 000000043"));
}

TEST_F(DANFCeTest, WithoutADocumentToPrint)
{
    nfe_print::TOrqaNFeDANFCeFortes receipt;
    try {
        receipt.ImprimirDANFEPDF();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Componente OrqaNFe não atribuído");
    }
    // An empty collection says so, as the DANFE does.
    nfe::TOrqaNFe component;
    receipt.SetOrqaNFe(&component);
    for (const auto print : {&nfe_print::TOrqaNFeDANFCeFortes::Imprimir, &nfe_print::TOrqaNFeDANFCeFortes::ImprimirDANFEPDF}) {
        try {
            (receipt.*print)(nullptr);
            ADD_FAILURE() << "no error";
        } catch (const nfe::EOrqaNFeException& e) {
            EXPECT_STREQ(e.what(), "Nenhuma NF-e carregada para imprimir.");
        }
    }
}

TEST_F(DANFCeTest, PreviewShowsOneReceipt)
{
    TReceiptPrinter p;
    p.LoadText(NfceXml(TNfceSpec{}));
    p.receipt.MostrarPreview = true;
    int pages = -1;
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& dialog) {
        pages = dialog.PageCount();
        dialog.reject();
    });
    p.receipt.Imprimir();
    report::PreviewDialog::SetShownHook(nullptr);
    EXPECT_EQ(pages, 1);
}

// The logo from a file or from the bytes the setting holds, at its set size
// or its own, centred and never wider than the roll.
TEST_F(DANFCeTest, LogoSizes)
{
    TReceiptPrinter p;
    p.LoadText(NfceXml(TNfceSpec{}));
    QImage wide(1000, 200, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    const QString file = QString::fromStdString(p.dir.Path() + "logo.png");
    ASSERT_TRUE(wide.save(file));
    const std::string bytes = rtl::ReadFileBytes(file.toStdString());
    const double band = report::MmToUnits(74 - 0.6 - 0.51);
    const struct {
        std::string logo;
        int width, height;
        bool expand;
        double expectedWidth, expectedHeight;
    } cases[] = {
        {file.toStdString(), 0, 0, false, band, band / 5},  // its own size, cut down to the band
        {bytes, 80, 40, false, 80, 16},                      // the set box, proportions kept
        {bytes, 80, 40, true, band, band / 5},               // expanded: its own size again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        p.receipt.Logo = c.logo;
        p.receipt.TamanhoLogoWidth = c.width;
        p.receipt.TamanhoLogoHeight = c.height;
        p.receipt.ExpandirLogoMarca = c.expand;
        nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
        const report::PageSet& pages = form.PrepareVenda(p.Document(), report::OutputKind::Pdf);
        const report::ImageItem* logo = nullptr;
        for (const report::PageItem& item : pages.pages[0].items)
            if (const auto* image = std::get_if<report::ImageItem>(&item.body); image && image->smooth)
                logo = image;
        ASSERT_NE(logo, nullptr);
        EXPECT_NEAR(logo->target.width(), c.expectedWidth, 0.5);
        EXPECT_NEAR(logo->target.height(), c.expectedHeight, 0.5);
        const double pageCentre = report::MmToUnits(0.6) + band / 2;
        EXPECT_NEAR(logo->target.center().x(), pageCentre, 0.5);
    }
}

TEST_F(DANFCeTest, ALogoThatIsNoPictureStopsThePrint)
{
    TReceiptPrinter p;
    p.LoadText(NfceXml(TNfceSpec{}));
    p.receipt.Logo = "isto não é uma figura";
    EXPECT_ANY_THROW(p.receipt.ImprimirDANFEPDF());
    EXPECT_FALSE(std::filesystem::exists(p.receipt.PdfFileName(p.Document())));
}

TEST_F(DANFCeTest, CancelledReceipt)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    spec.dest = "<dest><idEstrangeiro>AB123</idEstrangeiro><xNome>JOHN SMITH</xNome></dest>";
    p.LoadText(NfceXml(spec));
    nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
    const auto& pages = form.PrepareCancelamento(p.Document(), report::OutputKind::Pdf);
    const QString text = reporttest::PdfText(reporttest::WritePdf(pages, QString::fromStdString(p.dir.Path() + "c.pdf")));
    for (const char* expected :
         {"CNPJ:12345678000195 IE:111111111111", "DANFE NFC-e - Documento Auxiliar",
          "da Nota Fiscal Eletrônica para Consumidor Final", "DOCUMENTO CANCELADO",
          "CONSUMIDOR ID Estrangeiro: AB123 JOHN SMITH", "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
          "3524 0312 3456 7800 0195 6500 1000 0000 4210 0000 0420"})
        EXPECT_TRUE(Has(text, expected)) << expected << "\n" << text.toStdString();
}

// A taxpayer's message longer than the cancelled receipt's roll lengthens
// it: one page, the QR code still at its end.
TEST_F(DANFCeTest, CancelledReceiptWithALongMessage)
{
    TReceiptPrinter p;
    TNfceSpec spec;
    for (int i = 0; i < 150; ++i)
        spec.infCpl += "LINHA " + std::to_string(i) + ";";
    p.LoadText(NfceXml(spec));
    nfe_print::TOrqaNFeDANFCeFortesFr form(p.receipt);
    const report::PageSet& pages = form.PrepareCancelamento(p.Document(), report::OutputKind::Pdf);
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_GT(pages.pages[0].sizeMm.height(), nfe_print::nfce::kMinimumRollHeightMm);
    ExpectNothingCut(pages);
}

}  // namespace
