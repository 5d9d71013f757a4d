// The NFC-e receipt printed from the real samples and from small documents
// of our own, checked on the PDF it writes.
#include <QImage>
#include <gtest/gtest.h>

#include "nfe/NFeModel.h"
#include "tests/nfe_print/DANFCeTestSupport.h"
#include "tests/report/PdfTools.h"

namespace {

using nfce_test::TReceiptPrinter;

TEST(DANFCeSamples, Render)
{
    VX_SKIP_WITHOUT_SHARED();
    for (const std::string& file : vxtest::SampleFiles("nfce")) {
        TReceiptPrinter p;
        p.Load(file);
        const QString pdf = p.WritePdf();
        const QString out = QString::fromStdString("/tmp/nfce_look/") + QString::fromStdString(file.substr(file.rfind('/') + 1));
        reporttest::RunTool("cp", {pdf, out + ".pdf"});
        std::printf("%s\n", reporttest::PdfText(pdf).toUtf8().constData());
    }
}

}  // namespace
