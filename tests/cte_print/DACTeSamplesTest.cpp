// The DACTE of every CT-e sample, A4 and A5, checked on its PDF: the key in
// groups of four and its barcode, identification, parties, values, taxes,
// cargo, originating documents and watermark states.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "report/QtText.h"
#include "rtl/Strings.h"
#include "tests/cte_print/DacteFixture.h"
#include "tests/support/PaperForms.h"
#include "tests/support/TestSupport.h"
#include "tests/report/PdfTools.h"

namespace {

using framework::TzorTamanhoPapel;

// Expected texts are Windows-1252 bytes, like the document's strings. This turns them into QString
// so they can be searched in the PDF's text.
QString Q(const std::string& cp1252) { return report::ToQString(cp1252); }

// pdftotext puts runs of blanks between boxes; compare with single blanks.
QString Squeeze(const QString& text) { return text.simplified(); }

// What the DACTE of each CT-e sample prints, as a reader makes it out of the
// XML: modal, service, service taker, the ICMS boxes that hold a value, the
// quantities, the watermark (alike on both papers) and the originating
// documents (type and number, then the key in groups of four; or type,
// sender's CNPJ / CPF and document).
struct SampleDacte {
    const char* file;
    const char* modal;
    const char* service;
    const char* taker;
    // Each entry of taxes, quantities and documents is looked for on its own, in any order; an
    // empty list checks nothing.
    std::vector<std::string> taxes;
    std::vector<std::string> quantities;
    const char* watermark;
    std::vector<std::string> documents;
};
const char* const kHomologation = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
const char* const kRoad = "RODOVIÁRIO";
const std::vector<std::string> kBfrQuantities = {"209,800", "0,000", "14,000/UNIDADE", "0,000/PARES"};
const std::vector<std::string> kBfrDocuments = {"NF-E 849104089", "0239 4910 2323 4923 9234 9341 3849 1040 8918 8414 9930"};
// Every file that SampleFiles lists needs a row here, found by its bare file name, or the test
// fails.
const SampleDacte kSampleDactes[] = {
    {"bfr__dacte_cnpj_alfanumerico.xml", kRoad, "NORMAL", "INDUSTRIA FANTASMA DE TESTE", {"221,19", "12,00", "26,54"},
     kBfrQuantities, kHomologation, kBfrDocuments},
    {"bfr__dacte_icms_st.xml", kRoad, "NORMAL", "INDUSTRIA FANTASMA DE TESTE", {"221,19", "12,00", "20,00"},
     kBfrQuantities, kHomologation, kBfrDocuments},
    {"bfr__dacte_test_homolog.xml", kRoad, "NORMAL", "INDUSTRIA FANTASMA DE TESTE", {"221,19", "12,00", "26,54"},
     kBfrQuantities, kHomologation, kBfrDocuments},
    {"bfr__dacte_test_without_compl.xml", kRoad, "NORMAL", "INDUSTRIA FANTASMA DE TESTE", {"221,19", "12,00", "26,54"},
     kBfrQuantities, kHomologation, kBfrDocuments},
    {"bfr__dacte_tomador_outros.xml", kRoad, "NORMAL", "EMPRESA TESTE LTDA", {"221,19", "12,00", "26,54"},
     {"1.072,020", "1.056,880", "1.056,800", "5,000", "128,000/VOLUME(S)"}, kHomologation, kBfrDocuments},
    {"nfelib__35190602427026001207570040000522031000522035-cte-multimodal.xml", "MULTIMODAL", "GTV",
     "XXXXXXXXXXXXXXXXXXXXXXXXX", {"11.807,75", "7,00", "826,54"}, {"19.939,630", "0,000", "1.341,000/VOLUME"},
     "CT-E NÃO ENVIADO PARA SEFAZ", {"NF-E 999999999", "9999 9999 9999 9999 9999 9999 9999 9999 9999 9999 9999"}},
    {"nfelib__43120178408960000182570010000000041000000047-cte.xml", kRoad, "NORMAL", "KERBER E CIA. LTDA.",
     {"2.300,00", "12,00", "276,00"}, {"9,300"}, kHomologation, {}},
    {"nfelib__51160624686092000173570010000000031000000020-cte.XML", kRoad, "GTV", "ROGERIO MARCIO TOLARDO", {},
     {"50,000"}, kHomologation, {"Outros", "723.045.539-15", "NOTA FISCAL MANUAL Doc.: 123456"}},
    {"spedda__24210231626841000132570010000007811746401259.xml", kRoad, "NORMAL", "L T DE SOUSA eamp; CIA LTDA",
     {"2.420,21", "12,00", "290,42", "50,00"}, {"13.000,000"}, "CT-e CANCELADO",
     {"NF-E 000000508", "2421 0234 5336 1100 0117 5500 1000 0005 0816 8453 5350"}},
};

class DacteSamples : public dactetest::DactePdfTest {
protected:
    void SetUp() override
    {
        // The shared-data check runs before the base SetUp, so without the samples the test skips
        // before the pdftotext check and the component wiring.
        VX_SKIP_WITHOUT_SHARED();
        DactePdfTest::SetUp();
    }
};

TEST_P(DacteSamples, EverySampleShowsItsDocumentOnThePage)
{
    // The barcode check needs pdftoppm to render the page and zbarimg to read it; if either is
    // missing, only the text checks run.
    const bool barcodes =
        reporttest::ToolAvailable(QStringLiteral("zbarimg")) && reporttest::ToolAvailable(QStringLiteral("pdftoppm"));
    for (const std::string& file : vxtest::SampleFiles("cte")) {
        SCOPED_TRACE(file);
        const auto row = std::ranges::find_if(kSampleDactes, [&file](const SampleDacte& r) {
            // filename() drops the folders of the listed path before it is compared with the
            // table's name.
            return std::filesystem::path(file).filename() == r.file;
        });
        ASSERT_NE(row, std::end(kSampleDactes)) << "no expected texts for this sample";
        const QString pdf = Print(file);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const cte::TCTe& c = Document();
        const QString text = Squeeze(reporttest::PdfText(pdf));
        // Empty values are skipped, so absent parties and missing fields check nothing. Both sides
        // are squeezed, so the blanks inside an expected value match any run of blanks in the PDF.
        auto expect = [&](const std::string& value) {
            if (!value.empty()) {
                EXPECT_TRUE(text.contains(Squeeze(Q(value)))) << value;
            }
        };
        // The key comes from the document's Id, and the page must show it in groups of four.
        const std::string key = vxtest::paper::AccessKey(c.infCTe.Id);
        expect(vxtest::paper::KeyInGroups(key));
        expect(vxtest::paper::GroupedNumber(c.ide.nCT, 9));
        expect(row->modal);
        expect(row->service);
        for (const auto* name : {&c.rem.xNome, &c.dest.xNome})
            expect(*name);
        // Numbers print in full, letters of an alphanumeric CNPJ included.
        if (c.Emit.CNPJ.find_first_not_of("0123456789") != std::string::npos)
            expect(rtl::AnsiUpperCase(c.Emit.CNPJ.substr(0, 2)) + "." +
                   rtl::AnsiUpperCase(c.Emit.CNPJ.substr(2, 3)));
        expect(vxtest::paper::CnpjOrCpf(c.rem.CNPJCPF));
        expect(vxtest::paper::CnpjOrCpf(c.dest.CNPJCPF));
        expect(vxtest::paper::Money(c.vPrest.vTPrest.ToDouble()));
        expect(vxtest::paper::Money(c.vPrest.vRec.ToDouble()));
        for (const std::string& tax : row->taxes)
            expect(tax);
        expect(vxtest::paper::Money(c.infCTeNorm.infCarga.vCarga.ToDouble()));
        for (const std::string& quantity : row->quantities)
            expect(quantity);
        // On A5 the expedidor's and recebedor's names, the taker and their CNPJ / CPF are not
        // looked for.
        if (GetParam() != TzorTamanhoPapel::tpA5) {
            expect(c.exped.xNome);
            expect(c.receb.xNome);
            expect(row->taker);
        }
        if (GetParam() != TzorTamanhoPapel::tpA5) {
            // A party's CNPJ / CPF is looked for only when the party has a name.
            if (!c.exped.xNome.empty())
                expect(vxtest::paper::CnpjOrCpf(c.exped.CNPJCPF));
            if (!c.receb.xNome.empty())
                expect(vxtest::paper::CnpjOrCpf(c.receb.CNPJCPF));
        }
        const bool a5 = GetParam() == TzorTamanhoPapel::tpA5;
        // Only a normal CT-e that is not air prints its series. Series 1 reads "SÉRIE: 001" on A5
        // and "SÉRIE: 1" on A4.
        if (c.ide.tpCTe == cte::TzorteTipoCTe::tcNormal && c.ide.modal != framework::TzorteModal::mdAereo)
            expect("S\xC9RIE: " + (a5 ? vxtest::paper::ZeroFilled(c.ide.serie, 3) : std::to_string(c.ide.serie)));
        for (const std::string& document : row->documents)
            expect(document);
        expect(row->watermark);

        // The key's barcode decodes back to the key.
        if (barcodes) {
            // Page 1 is rendered at 200 dpi into the test's folder. The list of decoded symbols
            // must hold the key as CODE-128, and on failure every symbol found is printed.
            const QImage page = reporttest::PdfPageImage(pdf, 1, 200, QString::fromStdString(dir_.Path()));
            const QString png = QString::fromStdString(dir_.Path()) + "page.png";
            page.save(png);
            EXPECT_TRUE(reporttest::DecodeBarcodes(png).contains("CODE-128:" + QString::fromStdString(key)))
                << reporttest::DecodeBarcodes(png).join(",").toStdString();
        }
    }
    // Skipping after the loop lets the text checks run on every sample before the test is reported
    // as skipped for the missing tools.
    VX_SKIP_UNLESS(barcodes, "zbarimg or pdftoppm is not installed: the key barcodes were not read");
}

// A CT-e with many originating documents: every one reaches the PDF, over
// as many pages as it takes, each page with the header.
TEST_P(DacteSamples, ManyOriginatingDocumentsReachThePdf)
{
    const std::string file = vxtest::SharedDir() + "samples/cte/bfr__dacte_test_homolog.xml";
    // Clearing first makes ItemAt(0) the CT-e of this file.
    cte_.Documents().Clear();
    cte_.Documents().LoadDocumentsFromFile(file);
    cte::TCTe& c = cte_.Documents().ItemAt(0).Document();
    // This adds 250 NF-e keys, each a 38-character stem followed by a six-digit number from 100000
    // to 100249. Every key is therefore 44 characters long and distinct.
    for (int n = 0; n < 250; ++n)
        c.infCTeNorm.infDoc.infNFe.AddItem().chave =
            "42240302394910232349234934138491040891" + std::to_string(100000 + n);
    dacte_.ImprimirPDF(&c);
    const QString pdf = QString::fromStdString(dacte_.PdfFileName(c));
    // The PDF's page count comes from its Pages field; more than two pages show that the documents
    // spilled over.
    const int pages = reporttest::PdfInfo(pdf, "Pages").toInt();
    EXPECT_GT(pages, 2);
    const QString text = Squeeze(reporttest::PdfText(pdf));
    // The loop counts every NF-e of the CT-e, including the sample's own, and each key must appear
    // grouped in fours.
    for (int i = 0; i < c.infCTeNorm.infDoc.infNFe.Count(); ++i) {
        const std::string key = vxtest::paper::KeyInGroups(c.infCTeNorm.infDoc.infNFe.ItemAt(i).chave);
        EXPECT_TRUE(text.contains(Q(key))) << key;
    }
    const QString headerKey = Q(vxtest::paper::KeyInGroups(vxtest::paper::AccessKey(c.infCTe.Id)));
    // Each page's own text must hold the CT-e's grouped key, so the header repeats on every page.
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(Squeeze(reporttest::PdfText(pdf, page)).contains(headerKey)) << page;
}

// Every test runs once per paper, and the name suffix is A4 or A5.
INSTANTIATE_TEST_SUITE_P(BothPapers, DacteSamples, ::testing::Values(TzorTamanhoPapel::tpA4, TzorTamanhoPapel::tpA5),
                         [](const ::testing::TestParamInfo<TzorTamanhoPapel>& info) {
                             return std::string(info.param == TzorTamanhoPapel::tpA5 ? "A5" : "A4");
                         });

}  // namespace
