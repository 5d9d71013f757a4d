#pragma once
// What the tests of the DANFE layouts' PDFs share: a document component with
// its DANFE printing PDFs into a folder of its own, and the PDF's text and
// barcodes.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "framework/codes/DocumentNumberFormats.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "nfe_print/DANFeText.h"
#include "nfe_print/DANFeValues.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "tests/report/PdfTools.h"
#include "tests/support/PaperForms.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {

using reporttest::RunTool;

// A corpus test's name: the sample's file name, letters and digits only.
inline std::string SampleTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = rtl::ExtractFileName(info.param);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

inline QString Q(const std::string& cp1252) { return report::ToQString(cp1252); }

// Every run of white space as one blank.
inline QString Flat(QString text) { return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

// The text of a PDF in drawing order (memo lines stay together).
inline QString RawText(const QString& pdf)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).out;
}

// Barcodes found on a page rendered at 300 dpi.
inline QStringList PageBarcodes(const QString& pdf, int page, const std::string& workDir)
{
    const QString dir = QString::fromStdString(workDir);
    const QImage image = reporttest::PdfPageImage(pdf, page, 300, dir);
    const QString file = dir + QStringLiteral("/barcodes.png");
    image.save(file);
    return reporttest::DecodeBarcodes(file);
}

// How the key box of each NF-e sample prints, as a reader makes it out of
// the XML: a document without a protocol says "NF-E NÃO ENVIADA PARA SEFAZ"
// and shows no key barcode; an authorised one shows its key's barcode; the
// SVC-AN contingency document also the barcode of its contingency data
// (the recipient's state 35, emission 6, its CNPJ, R$ 500,00, no ICMS, no
// ICMS ST, day 25, check digit 7).
struct SampleKeyBox {
    const char* file;
    const char* status;  // "" for none
    bool keyBarcode;
    const char* contingencyBarcode;  // "" for none
};
inline const SampleKeyBox* KeyBoxOfSample(const std::string& path)
{
    static constexpr const char* kNotSent = "NF-E NÃO ENVIADA PARA SEFAZ";
    static constexpr SampleKeyBox kSamples[] = {
        {"bfr__nfe_additional_info_continuation_in_next_page.xml", kNotSent, false, ""},
        {"bfr__nfe_additional_info_continuation_in_product_table.xml", kNotSent, false, ""},
        {"bfr__nfe_semicolon_line_break.xml", kNotSent, false, ""},
        {"bfr__nfe_test_anp.xml", kNotSent, false, ""},
        {"bfr__nfe_test_anvisa.xml", kNotSent, false, ""},
        {"bfr__nfe_test_branch.xml", kNotSent, false, ""},
        {"nfelib__26180875335849000115550010000016871192213331-nfe.xml", "", true, ""},
        {"nfelib__35180834128745000152550010000474501597356342-nfe.xml", "", true, ""},
        {"nfelib__35180834128745000152550010000476121675985748-nfe.xml", "", true, ""},
        {"nfelib__35180834128745000152550010000476861118934859-nfe.xml", "", true, ""},
        {"nfelib__41170706117473000150550010000463202612756525-procNFe.xml", "", true, ""},
        {"nfelib__42211275277525000178550030000276771368212013-procNFe.xml", "", true, ""},
        {"nfelib__nfe_reforma_tributaria.xml", "", true, ""},
        {"spedda__nfe.xml", kNotSent, false, ""},  // its protocol names another key
        {"spednfe__nfe_4.0.xml", "", true, ""},
        {"spednfe__nfe_layout4_com_prot.xml", "", true, ""},
        {"spednfe__nfe_layout4_contingencia_sem_assinatura.xml", "", true, "356587165230001190000000005000022257"},
    };
    const std::string name = rtl::ExtractFileName(path);
    for (const SampleKeyBox& sample : kSamples)
        if (name == sample.file)
            return &sample;
    return nullptr;
}

// The key box of a sample's first page, as KeyBoxOfSample says: the status
// text, the key's barcode shown or not, the contingency data's barcode.
inline void ExpectSampleKeyBox(const std::string& sample, const QString& pdf, const QString& text,
                               const nfe::TNFe& nfe, const std::string& workDir)
{
    const SampleKeyBox* expected = KeyBoxOfSample(sample);
    ASSERT_NE(expected, nullptr) << "no key box written out for " << sample;
    const QStringList codes = PageBarcodes(pdf, 1, workDir);
    const QString key = QStringLiteral("CODE-128:") + Q(vxtest::paper::AccessKey(nfe.infNFe.ID));
    EXPECT_EQ(codes.contains(key), expected->keyBarcode) << codes.join(u' ').toStdString();
    if (*expected->contingencyBarcode) {
        EXPECT_TRUE(codes.contains(QStringLiteral("CODE-128:") + expected->contingencyBarcode))
            << codes.join(u' ').toStdString();
    }
    if (*expected->status) {
        EXPECT_TRUE(text.contains(Q(expected->status)));
    } else {
        EXPECT_FALSE(text.contains(QStringLiteral("NÃO ENVIADA")));
    }
}

// What the A4 layouts print alike, found in a PDF's text (`pdftotext
// -layout`, flattened) and raw text: the parties, the totals, the protocol,
// every item (code as stored, description, quantity and value) and every
// word of the additional data (in the footer or its continuation).
inline void ExpectPartiesTotalsItemsAndNotes(const QString& text, const QString& raw, const nfe::TNFe& nfe,
                                             const TOrqaNFeDANFeRL& danfe)
{
    EXPECT_TRUE(raw.contains(Flat(Q(rtl::Trim(nfe.Emit.xNome)))));
    EXPECT_TRUE(raw.contains(Flat(Q(rtl::Trim(nfe.Dest.xNome)))));
    EXPECT_TRUE(text.contains(Q(vxtest::paper::CnpjOrCpf(nfe.Emit.CNPJCPF))));
    if (!nfe.Dest.CNPJCPF.empty()) {
        EXPECT_TRUE(text.contains(Q(vxtest::paper::CnpjOrCpf(nfe.Dest.CNPJCPF))));
    }
    EXPECT_TRUE(text.contains(Q(vxtest::paper::Cep(nfe.Dest.EnderDest.CEP))));
    EXPECT_TRUE(text.contains(Q(vxtest::paper::Money(nfe.Total.ICMSTot.vNF.ToDouble()))));
    EXPECT_TRUE(text.contains(Q(vxtest::paper::Money(nfe.Total.ICMSTot.vProd.ToDouble()))));
    if (nfe.procNFe.cStat == 100) {
        EXPECT_TRUE(text.contains(Q(nfe.procNFe.nProt)));
    }
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const nfe::TProd& p = nfe.Det.ItemAt(i).Prod;
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_TRUE(text.contains(Q(rtl::Trim(p.cProd))));
        EXPECT_TRUE(raw.contains(Flat(Q(p.xProd))));
        EXPECT_TRUE(text.contains(Q(vxtest::paper::Number(p.qCom.ToDouble(), danfe.CasasDecimais()._qCom()))));
        EXPECT_TRUE(text.contains(Q(vxtest::paper::Money((p.vProd - p.vDesc).ToDouble()))));
    }
    const QString notes = Q(nfe.InfAdic.infAdFisco + " " + nfe.InfAdic.infCpl);
    for (const QString& word : notes.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts))
        EXPECT_TRUE(raw.contains(word)) << word.toStdString();
}

// The text of one page of a PDF in drawing order, flattened.
inline QString PageRawText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return Flat(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), number,
                                                      QStringLiteral("-l"), number, pdf, QStringLiteral("-")})
                    .out);
}

// The item column titles (`titles`) head the pages the items print on, from
// page 1 to the last page that prints an item's description,
// "CONTINUAÇÃO DOS DADOS DO PRODUTO" from page 2; the
// pages the additional data goes on to after the last item have none, nor
// any item's code.
inline void ExpectItemTitlesOnTheItemsPages(const QString& pdf, int pages, const nfe::TNFe& nfe, const QString& titles)
{
    if (nfe.Det.Count() == 0)
        return;
    int itemsPages = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString raw = PageRawText(pdf, page);
        for (int i = 0; i < nfe.Det.Count() && itemsPages < page; ++i) {
            const QString description = Flat(Q(rtl::Trim(nfe.Det.ItemAt(i).Prod.xProd))).left(12);
            if (description.size() >= 4 && raw.contains(description))
                itemsPages = page;
        }
    }
    EXPECT_GE(itemsPages, 1);
    for (int page = 1; page <= pages; ++page) {
        const QString pageText = Flat(reporttest::PdfText(pdf, page));
        EXPECT_EQ(pageText.contains(titles), page <= itemsPages) << page;
        EXPECT_EQ(pageText.contains(QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO")), page > 1 && page <= itemsPages)
            << page;
        if (page <= itemsPages)
            continue;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const std::string code = rtl::Trim(nfe.Det.ItemAt(i).Prod.cProd);
            if (code.size() >= 4) {
                EXPECT_FALSE(pageText.contains(Q(code))) << "page " << page << ": " << code;
            }
        }
    }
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
        Load(xml);
        return PrintLoaded();
    }
    // Loads the file for a test to change its documents (Edit) before
    // PrintLoaded.
    void Load(const std::string& xml)
    {
        component.Documents().Clear();
        component.Documents().LoadDocumentsFromFile(xml);
    }
    nfe::TNFe& Edit(int i = 0) { return component.Documents().ItemAt(i).Document(); }
    std::vector<QString> PrintLoaded()
    {
        danfe.ImprimirDANFEPDF();
        std::vector<QString> pdfs;
        for (int i = 0; i < component.Documents().Count(); ++i)
            pdfs.push_back(QString::fromStdString(
                dir.Path() + vxtest::paper::NFePdfName(component.Documents().ItemAt(i).Document().infNFe.ID)));
        return pdfs;
    }
    const nfe::TNFe& Document(int i = 0) { return component.Documents().ItemAt(i).Document(); }

    vxtest::TempDir dir;
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
};

}  // namespace nfe_print
