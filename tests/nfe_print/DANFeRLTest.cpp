/*
 * Drives TOrqaNFeDANFeRL, the report-based DANFE, through its defaults, the portrait form's layout
 * limits, its refusals when nothing can be printed, its previews and its PDF output. Documents
 * come from one XML fixture loaded into an nfe::TOrqaNFe linked to the DANFE.
 * report::PreviewDialog's shown hook records each preview's page count and rejects it, so printing
 * never waits on a dialog. Generated PDFs are read back with pdftotext and pdfinfo, and tests
 * needing a missing tool are skipped.
 */
#include <gtest/gtest.h>

#include <QString>

#include "nfe/NFeException.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "nfe_print/DANFeReportForm.h"
#include "nfe_print/DANFeRetrato.h"
#include "report/PreviewDialog.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "tests/report/PdfTools.h"
#include "tests/support/TestSupport.h"

namespace nfe_print {
namespace {

using framework::TzorTipoImpressao;

// The fixture's file name is its access key plus -nfe.xml. The PDF tests expect that key again,
// with -nfe.pdf.
const std::string kSample = "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml";

// Returns the EOrqaNFeException message, or "(nada)" when nothing is thrown, so an unexpected
// success shows up as a mismatch. Any other exception type propagates and fails the test.
std::string Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const nfe::EOrqaNFeException& e) {
        return e.Message();
    }
    return "(nada)";
}

TEST(DANFeRL, DefaultsOfTheReportComponent)
{
    TOrqaNFeDANFeRL danfe;
    EXPECT_DOUBLE_EQ(danfe.MargemDireita, 0.7);
    EXPECT_DOUBLE_EQ(danfe.MargemSuperior, 0.7);
    EXPECT_EQ(danfe.CasasDecimais()._qCom(), 4);
    EXPECT_EQ(danfe.CasasDecimais()._vUnCom(), 4);
    EXPECT_EQ(danfe.TipoDANFE(), TzorTipoImpressao::tiRetrato);
    // The vehicle-detail set is compared as one raw bit value, so any change to its default
    // members breaks this line.
    EXPECT_EQ(danfe.DetVeiculos.Bits(), 26378u);
    EXPECT_TRUE(danfe.DetCombustiveis.Has(TDetCombustivel::dc_vCIDE));
    EXPECT_EQ(danfe.LarguraCodProd, 54);
    EXPECT_EQ(danfe.AltLinhaComun, 30);

    danfe.SetExibirEAN(true);  // no EAN column on the portrait layout
    EXPECT_FALSE(danfe.ExibirEAN());
    // On the landscape layout the EAN flag sticks. Returning to portrait clears it again, so it
    // never survives on a layout without the column.
    danfe.ApplyTipoDANFE(TzorTipoImpressao::tiPaisagem);
    danfe.SetExibirEAN(true);
    EXPECT_TRUE(danfe.ExibirEAN());
    danfe.ApplyTipoDANFE(TzorTipoImpressao::tiRetrato);
    EXPECT_FALSE(danfe.ExibirEAN());

    EXPECT_EQ(Message([&] { danfe.ImprimirResumido(); }), "ImprimirResumido não implementado em: TOrqaNFeDANFeRL");
}

TEST(DANFeRL, LayoutLimitsByKind)
{
    TOrqaNFeDANFeRL danfe;
    // A new portrait form allows 10 additional-data lines. Kind 2 raises this to 12, with lines of
    // 142 and a continuation width of 204. Kind 7 keeps the 204, and kind 1 narrows the data line
    // to 81.
    TfrlDANFeRLRetrato form(danfe);
    EXPECT_EQ(form.MaxAdditionalDataLines, 10);
    form.SetLayoutLimits(2);
    EXPECT_EQ(form.MaxAdditionalDataLines, 12);
    EXPECT_EQ(form.AdditionalDataLineWidth, 142);
    EXPECT_EQ(form.ContinuationLineWidth, 204);
    form.SetLayoutLimits(7);
    EXPECT_EQ(form.ContinuationLineWidth, 204);
    form.SetLayoutLimits(1);
    EXPECT_EQ(form.AdditionalDataLineWidth, 81);
}

TEST(DANFeRL, NothingToPrintGivesAClearMessage)
{
    TOrqaNFeDANFeRL danfe;
    // Without a linked component Imprimir refuses at once. Once a component is linked but empty,
    // both print paths report that no document is loaded. The counter stays 0 because no preview
    // opens.
    EXPECT_EQ(Message([&] { danfe.Imprimir(); }), "Componente NFe não associado.");
    nfe::TOrqaNFe component;
    danfe.SetOrqaNFe(&component);
    int previews = 0;
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& d) {
        ++previews;
        d.reject();
    });
    EXPECT_EQ(Message([&] { danfe.Imprimir(); }), "Nenhuma NF-e carregada para imprimir.");
    EXPECT_EQ(Message([&] { danfe.ImprimirDANFEPDF(); }), "Nenhuma NF-e carregada para imprimir.");
    // The hook is static and its lambda captures a local by reference, so it is cleared before the
    // test ends.
    report::PreviewDialog::SetShownHook(nullptr);
    EXPECT_EQ(previews, 0);
}

TEST(DANFeRL, PrintingPreviewsEveryDocumentInTurn)
{
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
    danfe.SetOrqaNFe(&component);
    const std::string xml = rtl::ReadFileBytes(vxtest::FixturesDir() + kSample);
    // Concatenating the fixture text gives two documents in one load. Imprimir opens one preview
    // per document, in order, and each has a single page.
    component.Documents().LoadDocumentsFromText(xml + xml);
    ASSERT_EQ(component.Documents().Count(), 2);
    std::vector<int> pages;
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& d) {
        pages.push_back(d.PageCount());
        d.reject();
    });
    danfe.Imprimir();
    report::PreviewDialog::SetShownHook(nullptr);
    EXPECT_EQ(pages, (std::vector<int>{1, 1}));
}

TEST(DANFeRL, PdfFilesStayInTheirFolder)
{
    vxtest::TempDir dir;
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
    danfe.SetOrqaNFe(&component);
    std::string xml = rtl::ReadFileBytes(vxtest::FixturesDir() + kSample);
    const std::string id = "NFe35180834128745000152550010000476121675985748";
    // The Id gets a '../../' inside. A PDF name taken literally from the Id would then point two
    // folders up. The file must still appear in sub/pdf under the plain key.
    xml.replace(xml.find(id), id.size(), "NFe../../35180834128745000152550010000476121675985748");
    component.Documents().LoadDocumentsFromText(xml);
    danfe.SetPathPDF(dir.Path() + "sub/pdf");  // created when missing
    danfe.ImprimirDANFEPDF();
    EXPECT_TRUE(rtl::FileExists(dir.Path() + "sub/pdf/35180834128745000152550010000476121675985748-nfe.pdf"));
    // The temp folder's own listing holds no PDF.
    EXPECT_EQ(rtl::ListFolder(dir.Path(), "*.pdf").size(), 0u);
}

// Two documents of one key in a file (the same invoice twice, one with a
// change): each gets its own PDF, the second's name saying it is the file's
// second document, and neither overwrites the other.
TEST(DANFeRL, TwoDocumentsOfOneKeyEachGetTheirOwnPdf)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    vxtest::TempDir dir;
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
    danfe.SetOrqaNFe(&component);
    const std::string xml = rtl::ReadFileBytes(vxtest::FixturesDir() + kSample);
    const std::string path = dir.Path() + "duas.xml";
    // The second copy differs only at the start of infCpl. That gives two documents with one key a
    // difference the PDF text can reveal.
    rtl::WriteFileBytes(path, xml + rtl::ReplaceAll(xml, "<infCpl>SAC |", "<infCpl>SEGUNDA VIA |"));
    component.Documents().LoadDocumentsFromFile(path);
    ASSERT_EQ(component.Documents().Count(), 2);
    danfe.SetPathPDF(dir.Path());
    // Both files go to dir: the first as key-nfe.pdf and the second as key-nfe-2.pdf. The SEGUNDA
    // VIA text tells which document each file holds.
    danfe.ImprimirDANFEPDF();
    const std::string key = "35180834128745000152550010000476121675985748";
    EXPECT_EQ(rtl::ListFolder(dir.Path(), "*.pdf").size(), 2u);
    const QString first = reporttest::PdfText(QString::fromStdString(dir.Path() + key + "-nfe.pdf"));
    const QString second = reporttest::PdfText(QString::fromStdString(dir.Path() + key + "-nfe-2.pdf"));
    EXPECT_FALSE(first.contains(QStringLiteral("SEGUNDA VIA"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("SEGUNDA VIA"))) << second.toStdString();
}

// The PDF's keywords say the emission date, and nothing for a document
// without one (never 30/12/1899).
TEST(DANFeRL, PdfKeywordsWithAndWithoutTheEmissionDate)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    // Brazilian settings fix the formats of the 16/08/2018 date and the 9,06 total in the
    // keywords.
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    vxtest::TempDir dir;
    // Each pass builds a fresh component and DANFE and writes the same file name in dir. The
    // undated pass therefore replaces the dated PDF before reading it back.
    for (const bool dated : {true, false}) {
        nfe::TOrqaNFe component;
        TOrqaNFeDANFeRL danfe;
        danfe.SetOrqaNFe(&component);
        component.Documents().LoadDocumentsFromText(rtl::ReadFileBytes(vxtest::FixturesDir() + kSample));
        // Zeroing dEmi makes the date absent. The keyword then keeps its caption with nothing
        // after it.
        if (!dated) component.Documents().ItemAt(0).Document().Ide.dEmi = 0;
        danfe.SetPathPDF(dir.Path());
        danfe.ImprimirDANFEPDF();
        const QString pdf = QString::fromStdString(dir.Path() + "35180834128745000152550010000476121675985748-nfe.pdf");
        EXPECT_EQ(reporttest::PdfInfo(pdf, "Keywords").toStdString(),
                  QStringLiteral(u"Número:000.047.612; Data de emissão: %1; Destinatário: ROBERTO; "
                                 u"CNPJ: 68834846982; Valor total: 9,06")
                      .arg(dated ? QStringLiteral("16/08/2018") : QString())
                      .toStdString())
            << dated;
    }
}

TEST(DANFeRL, SavingWithoutAFileNameIsRefused)
{
    nfe::TOrqaNFe component;
    TOrqaNFeDANFeRL danfe;
    nfe::TNFe nfe;
    // SaveReportPdf is called directly with the portrait form factory. A file name of only blanks
    // counts as no name and raises the exception.
    EXPECT_EQ(Message([&] { TfrlDANFeRL::SaveReportPdf(&CreateRetratoForm, danfe, nfe, "   "); }),
              "Erro ao gerar PDF. Arquivo não informado");
}

}  // namespace
}  // namespace nfe_print
