// The DACTE of every CT-e sample, A4 and A5, checked on its PDF: the key in
// groups of four and its barcode, identification, parties, values, taxes,
// cargo, originating documents and watermark states.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "cte_print/DACTeRLRetrato.h"
#include "framework/Util.h"
#include "cte_print/DACTeValues.h"
#include "framework/DocumentNumberFormats.h"
#include "framework/PrintedTexts.h"
#include "report/QtText.h"
#include "rtl/Strings.h"
#include "tests/cte_print/DacteFixture.h"
#include "tests/support/PaperForms.h"
#include "tests/support/TestSupport.h"
#include "tests/report/PdfTools.h"

namespace {

using framework::TzorTamanhoPapel;

QString Q(const std::string& cp1252) { return report::ToQString(cp1252); }

// pdftotext puts runs of blanks between boxes; compare with single blanks.
QString Squeeze(const QString& text) { return text.simplified(); }

// Every non-empty value of the data set of originating documents.
std::vector<std::string> OriginatingDocuments(const cte::TCTe& c)
{
    auto form = cte_print::TfrmDACTeRLRetrato::Create();
    form->Setup(c, cte_print::TDACTeSettings{}, cte_print::TDACTePage::A4);
    form->LoadOriginatingDocuments();
    std::vector<std::string> values;
    report::Table& t = form->cdsDocumentos;
    for (t.First(); !t.Eof(); t.Next())
        for (const char* field : {"TIPO_1", "CNPJCPF_1", "DOCUMENTO_1", "TIPO_2", "CNPJCPF_2", "DOCUMENTO_2"})
            if (!t.Value(field).empty())
                values.push_back(t.Value(field));
    return values;
}

class DacteSamples : public dactetest::DactePdfTest {
protected:
    void SetUp() override
    {
        VX_SKIP_WITHOUT_SHARED();
        DactePdfTest::SetUp();
    }
};

TEST_P(DacteSamples, EverySampleShowsItsDocumentOnThePage)
{
    const bool barcodes =
        reporttest::ToolAvailable(QStringLiteral("zbarimg")) && reporttest::ToolAvailable(QStringLiteral("pdftoppm"));
    for (const std::string& file : vxtest::SampleFiles("cte")) {
        SCOPED_TRACE(file);
        const QString pdf = Print(file);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const cte::TCTe& c = Document();
        const QString text = Squeeze(reporttest::PdfText(pdf));
        auto expect = [&](const std::string& value) {
            if (!value.empty()) {
                EXPECT_TRUE(text.contains(Squeeze(Q(value)))) << value;
            }
        };
        const std::string key = cte_print::AccessKeyOfId(c.infCTe.Id);
        expect(vxtest::paper::KeyInGroups(key));
        expect(vxtest::paper::GroupedNumber(c.ide.nCT, 9));
        expect(framework::DescribeModal(c.ide.modal));
        expect(cte::DescribeTipoServico(c.ide.tpServ));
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
        const cte_print::TaxValues tax = cte_print::DescribeTaxValues(c);
        for (const std::string* v : {&tax.vBC, &tax.pICMS, &tax.vICMS, &tax.redBC, &tax.vICMSST})
            expect(*v);
        expect(vxtest::paper::Money(c.infCTeNorm.infCarga.vCarga.ToDouble()));
        for (const auto& column : cte_print::DescribeQuantities(c))
            for (const std::string& q : column)
                expect(q);
        if (GetParam() != TzorTamanhoPapel::tpA5) {
            expect(c.exped.xNome);
            expect(c.receb.xNome);
            expect(cte_print::TakerName(c));
        }
        if (GetParam() != TzorTamanhoPapel::tpA5) {
            if (!c.exped.xNome.empty())
                expect(vxtest::paper::CnpjOrCpf(c.exped.CNPJCPF));
            if (!c.receb.xNome.empty())
                expect(vxtest::paper::CnpjOrCpf(c.receb.CNPJCPF));
        }
        const bool a5 = GetParam() == TzorTamanhoPapel::tpA5;
        if (c.ide.tpCTe == cte::TzorteTipoCTe::tcNormal && c.ide.modal != framework::TzorteModal::mdAereo)
            expect("S\xC9RIE: " + (a5 ? framework::FormatIntZeroFilled(3, c.ide.serie) : std::to_string(c.ide.serie)));
        // Every originating document, as the data set holds it.
        for (const std::string& value : OriginatingDocuments(c))
            expect(value);
        const std::string watermark = cte_print::WatermarkText(c, false, GetParam() == TzorTamanhoPapel::tpA5);
        expect(watermark);

        // The key's barcode decodes back to the key.
        if (barcodes) {
            const QImage page = reporttest::PdfPageImage(pdf, 1, 200, QString::fromStdString(dir_.Path()));
            const QString png = QString::fromStdString(dir_.Path()) + "page.png";
            page.save(png);
            EXPECT_TRUE(reporttest::DecodeBarcodes(png).contains("CODE-128:" + QString::fromStdString(key)))
                << reporttest::DecodeBarcodes(png).join(",").toStdString();
        }
    }
    VX_SKIP_UNLESS(barcodes, "zbarimg or pdftoppm is not installed: the key barcodes were not read");
}

// A CT-e with many originating documents: every one reaches the PDF, over
// as many pages as it takes, each page with the header.
TEST_P(DacteSamples, ManyOriginatingDocumentsReachThePdf)
{
    const std::string file = vxtest::SharedDir() + "samples/cte/bfr__dacte_test_homolog.xml";
    cte_.Documents().Clear();
    cte_.Documents().LoadDocumentsFromFile(file);
    cte::TCTe& c = cte_.Documents().ItemAt(0).Document();
    for (int n = 0; n < 250; ++n)
        c.infCTeNorm.infDoc.infNFe.AddItem().chave =
            "42240302394910232349234934138491040891" + std::to_string(100000 + n);
    dacte_.ImprimirPDF(&c);
    const QString pdf = QString::fromStdString(dacte_.PdfFileName(c));
    const int pages = reporttest::PdfInfo(pdf, "Pages").toInt();
    EXPECT_GT(pages, 2);
    const QString text = Squeeze(reporttest::PdfText(pdf));
    for (int i = 0; i < c.infCTeNorm.infDoc.infNFe.Count(); ++i) {
        const std::string key = cte_print::FormatKeyInGroups(c.infCTeNorm.infDoc.infNFe.ItemAt(i).chave);
        EXPECT_TRUE(text.contains(Q(key))) << key;
    }
    const QString headerKey = Q(cte_print::FormatKeyInGroups(cte_print::AccessKeyOfId(c.infCTe.Id)));
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(Squeeze(reporttest::PdfText(pdf, page)).contains(headerKey)) << page;
}

INSTANTIATE_TEST_SUITE_P(BothPapers, DacteSamples, ::testing::Values(TzorTamanhoPapel::tpA4, TzorTamanhoPapel::tpA5),
                         [](const ::testing::TestParamInfo<TzorTamanhoPapel>& info) {
                             return std::string(info.param == TzorTamanhoPapel::tpA5 ? "A5" : "A4");
                         });

}  // namespace
