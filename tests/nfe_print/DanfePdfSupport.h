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

#include "framework/DocumentNumberFormats.h"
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
