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

#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "nfe_print/DANFeText.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "tests/report/PdfTools.h"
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
                dir.Path() + DanfePdfFileName(component.Documents().ItemAt(i).Document().infNFe.ID)));
        return pdfs;
    }
    const nfe::TNFe& Document(int i = 0) { return component.Documents().ItemAt(i).Document(); }

    vxtest::TempDir dir;
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
};

}  // namespace nfe_print
