// The DACTE print component: settings, link with the CT-e component, layout
// and page choice, PDF files.
#include <gtest/gtest.h>

#include <QDir>

#include <QFileInfo>

#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/cte_print/DacteFixture.h"
#include "tests/report/PdfTools.h"
#include "tests/support/TestSupport.h"

namespace {

using cte_print::TOrqaCTeDACTEClass;
using cte_print::TOrqaCTeDACTeRL;
using framework::TzorTamanhoPapel;

// Runs the action and returns the message of the rtl::Exception it throws, or an empty string when
// it returns normally, so one EXPECT_EQ can check the message; an exception of any other type is
// not caught and fails the test.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return "";
}

TEST(DACTEClass, DefaultsAndThePdfFolder)
{
    TOrqaCTeDACTeRL d;
    EXPECT_EQ(d.TamanhoPapel, TzorTamanhoPapel::tpA4);
    EXPECT_EQ(d.TipoDACTE(), framework::TzorTipoImpressao::tiSemGeracao);
    EXPECT_TRUE(d.MostrarPreview);
    EXPECT_TRUE(d.MostrarStatus);
    EXPECT_TRUE(d.PrintDialog);
    EXPECT_EQ(d.NumCopias, 1);
    EXPECT_DOUBLE_EQ(d.MargemInferior, 0.8);
    EXPECT_DOUBLE_EQ(d.MargemSuperior, 0.8);
    EXPECT_DOUBLE_EQ(d.MargemEsquerda, 0.6);
    EXPECT_DOUBLE_EQ(d.MargemDireita, 0.51);
    EXPECT_EQ(d.PosCanhoto, framework::TPosRecibo::prCabecalho);
    EXPECT_FALSE(d.CTeCancelada || d.ExibirResumoCanhoto || d.EPECEnviado || d.ExpandirLogoMarca);
    EXPECT_EQ(d.PathPDF(), "");
    // SetPathPDF ends the folder with a slash, so "/tmp/pdfs" reads back as "/tmp/pdfs/"; a folder
    // of only blanks leaves the earlier folder in place rather than clearing it.
    d.SetPathPDF("/tmp/pdfs");
    EXPECT_EQ(d.PathPDF(), "/tmp/pdfs/");
    d.SetPathPDF("   ");  // a blank folder is ignored
    EXPECT_EQ(d.PathPDF(), "/tmp/pdfs/");
    auto c = dactetest::RoadCTe();
    // The expected name keeps only the digits after the Id's "CTe" prefix: "43../../etc/1" gives
    // "431-cte.pdf", so dots, slashes and letters in an Id cannot lead the PDF out of its folder.
    c->infCTe.Id = "CTe43../../etc/1";
    EXPECT_EQ(d.PdfFileName(*c), "/tmp/pdfs/431-cte.pdf");
}

TEST(DACTEClass, BaseOperationsRaiseTheirNames)
{
    // Each base operation raises an exception whose message is a print's name: the event prints
    // give the same names as Imprimir and ImprimirPDF, and so do the report class's voiding
    // prints.
    TOrqaCTeDACTEClass base;
    EXPECT_EQ(MessageOf([&] { base.Imprimir(); }), "Imprimir");
    EXPECT_EQ(MessageOf([&] { base.ImprimirPDF(); }), "ImprimirPDF");
    EXPECT_EQ(MessageOf([&] { base.PrintEvent(); }), "Imprimir");
    EXPECT_EQ(MessageOf([&] { base.PrintEventPdf(); }), "ImprimirPDF");
    TOrqaCTeDACTeRL report;
    EXPECT_EQ(MessageOf([&] { report.PrintVoiding(); }), "Imprimir");
    EXPECT_EQ(MessageOf([&] { report.PrintVoidingPdf(); }), "ImprimirPDF");
}

TEST(DACTEClass, LinkIsTwoWayAndUndoneByEitherSide)
{
    cte::TOrqaCTe first, second;
    auto dacte = std::make_unique<TOrqaCTeDACTeRL>();
    // The link is kept on both sides: pointing the report at a second component clears the first
    // component's link, clearing it from the component clears the report's, and destroying the
    // report clears the component's, so neither side keeps a pointer to a partner it left or that
    // was destroyed.
    dacte->SetOrqaCTe(&first);
    EXPECT_EQ(first.DACTE(), dacte.get());
    dacte->SetOrqaCTe(&second);
    EXPECT_EQ(first.DACTE(), nullptr);
    EXPECT_EQ(second.DACTE(), dacte.get());
    second.SetDACTE(nullptr);
    EXPECT_EQ(dacte->OrqaCTe(), nullptr);
    dacte->SetOrqaCTe(&first);
    dacte.reset();
    EXPECT_EQ(first.DACTE(), nullptr);
}

TEST(DACTEClass, NothingToPrintSaysSo)
{
    // No CT-e and no component: nothing to print, and nothing written.
    vxtest::TempDir dir;
    // With no component linked and no CT-e passed in, both prints return without throwing and
    // write nothing into the PDF folder; only a linked component with no document loaded raises
    // the message below.
    TOrqaCTeDACTeRL unlinked;
    unlinked.SetPathPDF(dir.Path());
    EXPECT_NO_THROW(unlinked.ImprimirPDF());
    EXPECT_NO_THROW(unlinked.Imprimir());
    EXPECT_TRUE(QDir(QString::fromStdString(dir.Path())).isEmpty());
    cte::TOrqaCTe component;
    TOrqaCTeDACTeRL linked;
    linked.SetOrqaCTe(&component);
    EXPECT_EQ(MessageOf([&] { linked.ImprimirPDF(); }), "Nenhum CT-e carregado para imprimir.");
}

TEST(DACTEClass, PrintSettingsReachTheReport)
{
    cte_print::TDACTeSettings s;
    // Zero copies is applied as one, and an empty Impressora leaves the report's printer name
    // empty; the second report shows a count and a printer name passing through as set.
    s.NumCopias = 0;
    s.PrintDialog = false;
    s.MostrarStatus = false;
    report::Report none;
    cte_print::TfrmDACTeRL::ApplyPrintSettings(none, s);
    EXPECT_EQ(none.Copies(), 1);  // below one prints one
    EXPECT_FALSE(none.ShowPrintDialog());
    EXPECT_FALSE(none.ShowProgress());
    EXPECT_EQ(none.PrinterName(), "");
    s.NumCopias = 3;
    s.Impressora = "Laser";
    report::Report three;
    cte_print::TfrmDACTeRL::ApplyPrintSettings(three, s);
    EXPECT_EQ(three.Copies(), 3);
    EXPECT_EQ(three.PrinterName(), "Laser");
}

TEST(DACTEClass, LogoFromFileOrBytesAndABadOneIgnored)
{
    // The logo is tried as a file path, as that file's bytes and as text that is no picture; the
    // last case must still prepare without throwing, leaving the image empty and the issuer's memo
    // with a Left of 10 or less.
    const std::string file = vxtest::FixturesDir() + "../../forms/logo.png";
    auto c = dactetest::RoadCTe();
    struct Case {
        std::string logo;
        bool picture;
    };
    for (const Case& k : {Case{file, true}, Case{rtl::ReadFileBytes(file), true}, Case{"nao e uma figura", false}}) {
        cte_print::TDACTeSettings s;
        s.Logo = k.logo;
        auto form = cte_print::TfrmDACTeRLRetrato::Create();
        form->Setup(*c, s, cte_print::TDACTePage::A4);
        ASSERT_NO_THROW(form->RLCTe.Prepare(report::OutputKind::Pdf));
        EXPECT_EQ(form->RLCTe.Get<report::Image>("rliLogo").HasPicture(), k.picture);
        // Without a picture the issuer's data takes the logo's place.
        EXPECT_EQ(form->RLCTe.Get<report::Memo>("rlmEmitente").Left() > 10, k.picture);
    }
}

TEST(DACTEClass, PaperSizeChoosesLayoutAndPage)
{
    // pdfinfo reads the page size and title of the written file; the Brazilian settings give the
    // number its dot separators, as in 000.000.004. Both A4 choices give 210 by 297 mm pages, A5 a
    // page 210 mm wide and 148 mm high. Every pass writes the same file name for the same CT-e, so
    // the file is removed at the end of each pass for the next existence check to see its own PDF.
    SKIP_WITHOUT_TOOL("pdfinfo");
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());  // the number's separators
    vxtest::TempDir dir;
    auto c = dactetest::RoadCTe();
    struct Case {
        TzorTamanhoPapel paper;
        double heightMm;
    };
    for (const Case& k : {Case{TzorTamanhoPapel::tpA4, 297}, Case{TzorTamanhoPapel::tpA4_2vias, 297},
                          Case{TzorTamanhoPapel::tpA5, 148}}) {
        TOrqaCTeDACTeRL d;
        d.MostrarStatus = false;
        d.TamanhoPapel = k.paper;
        d.SetPathPDF(dir.Path());
        d.ImprimirPDF(c.get());
        const QString pdf = QString::fromStdString(d.PdfFileName(*c));
        ASSERT_TRUE(QFileInfo::exists(pdf));
        EXPECT_PAGE_SIZE(pdf, 210, k.heightMm);
        EXPECT_EQ(reporttest::PdfInfo(pdf, "Title"), dactetest::Q("DACTE - Conhecimento n\xBA 000.000.004"));
        QFile::remove(pdf);
    }
}

// Two CT-e of one key in a file (the same document twice, one with a
// change): each gets its own PDF, the second's name saying it is the file's
// second document, and neither overwrites the other.
TEST(DACTEClass, TwoDocumentsOfOneKeyEachGetTheirOwnPdf)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    vxtest::TempDir dir;
    cte::TOrqaCTe component;
    TOrqaCTeDACTeRL d;
    d.SetOrqaCTe(&component);
    d.MostrarStatus = false;
    const std::string xml = rtl::ReadFileBytes(vxtest::FixturesDir() + "dacte/dacte_aereo.xml");
    const std::string path = dir.Path() + "dois.xml";
    // The file holds the fixture twice, the second copy with its issuer name changed, so the load
    // gives two documents of one key whose PDFs would share a name; the second's name is the
    // first's with "-2" before ".pdf", as "...-cte.pdf" and "...-cte-2.pdf".
    rtl::WriteFileBytes(path, xml + rtl::ReplaceAll(xml, "<xNome>EMPRESA DE TESTE", "<xNome>SEGUNDA VIA DE TESTE"));
    component.Documents().LoadDocumentsFromFile(path);
    ASSERT_EQ(component.Documents().Count(), 2);
    d.SetPathPDF(dir.Path());
    d.ImprimirPDF();
    const std::string first = d.PdfFileName(component.Documents().ItemAt(0).Document());
    ASSERT_EQ(first.substr(first.size() - 8), "-cte.pdf");
    const std::string second = first.substr(0, first.size() - 4) + "-2.pdf";
    EXPECT_EQ(rtl::ListFolder(dir.Path(), "*.pdf").size(), 2u);
    EXPECT_FALSE(reporttest::PdfText(QString::fromStdString(first)).contains(QStringLiteral("SEGUNDA VIA")));
    EXPECT_TRUE(reporttest::PdfText(QString::fromStdString(second)).contains(QStringLiteral("SEGUNDA VIA")));
}

// The PDF's keywords say the emission date, and nothing for a CT-e without
// one (never 30/12/1899).
TEST(DACTEClass, PdfKeywordsWithAndWithoutTheEmissionDate)
{
    SKIP_WITHOUT_TOOL("pdfinfo");
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());
    vxtest::TempDir dir;
    for (const bool dated : {true, false}) {
        auto c = dactetest::RoadCTe();
        // A zero dhEmi leaves the date of the keywords empty while the rest of the text stays as
        // it is; streaming dated marks a failure with the pass it came from.
        if (!dated) c->ide.dhEmi = 0;
        TOrqaCTeDACTeRL d;
        d.MostrarStatus = false;
        d.SetPathPDF(dir.Path());
        d.ImprimirPDF(c.get());
        const QString pdf = QString::fromStdString(d.PdfFileName(*c));
        EXPECT_EQ(reporttest::PdfInfo(pdf, "Keywords").toStdString(),
                  QStringLiteral(u"Número:000.000.004; Data de emissão: %1; Destinatário: DESTINATARIO EXEMPLO; "
                                 u"CNPJ: 12345678909")
                      .arg(dated ? QStringLiteral("27/03/2024") : QString())
                      .toStdString())
            << dated;
        QFile::remove(pdf);
    }
}

}  // namespace

namespace {

// Escaped markup in a loaded CT-e's value is printed as the text it is: it
// can neither change the document's number nor vanish from the nature of
// the operation.
TEST(DACTEClass, EscapedMarkupPrintsAsTextAndTheNumberIsTheDocuments)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    const rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());  // the number's separators
    std::string xml = rtl::ReadFileBytes(
        vxtest::FixturesDir() + "cte_reader/35190602427026001207570040000522031000522035-cte-multimodal.xml");
    const std::string natOp = "<natOp>";
    ASSERT_NE(xml.find(natOp), std::string::npos);
    // The escaped markup loads as plain text and must print as that text, while the printed number
    // stays the document's own 000.022.222 and never 999; simplified() joins the line breaks
    // pdftotext puts in, so a match is not split.
    xml.replace(xml.find(natOp), natOp.size(), "<natOp>FRETE &lt;nCT&gt;999&lt;/nCT&gt; ");
    cte::TOrqaCTe component;
    ASSERT_TRUE(component.Documents().LoadDocumentsFromText(xml));
    const cte::TCTe& c = component.Documents().ItemAt(0).Document();
    vxtest::TempDir dir;
    TOrqaCTeDACTeRL d;
    d.MostrarStatus = false;
    d.SetPathPDF(dir.Path());
    d.ImprimirPDF(&c);
    const QString text = reporttest::PdfText(QString::fromStdString(d.PdfFileName(c))).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("000.022.222"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("000.000.999")));
    EXPECT_TRUE(text.contains(QStringLiteral("FRETE <nCT>999</nCT>")));
}

// A key with the letters of an alphanumeric CNPJ prints whole, and its
// barcode decodes back to the 44 characters.
TEST(DACTEClass, KeyWithLettersPrintsAndItsBarcodeDecodes)
{
    SKIP_WITHOUT_TOOL("zbarimg");
    SKIP_WITHOUT_TOOL("pdftoppm");
    vxtest::TempDir dir;
    auto c = dactetest::RoadCTe();
    // The letters survive in the printed key, grouped by four, and in the CODE-128 barcode that
    // zbarimg decodes from an image of page 1, while the PDF's name keeps only the key's digits.
    const std::string key = "422403LWNDT383000182570020003396861082134657";
    c->infCTe.Id = "CTe" + key;
    ASSERT_EQ(key.size(), 44u);
    TOrqaCTeDACTeRL d;
    d.MostrarStatus = false;
    d.SetPathPDF(dir.Path());
    d.ImprimirPDF(c.get());
    const QString pdf = QString::fromStdString(d.PdfFileName(*c));
    EXPECT_TRUE(pdf.endsWith("/422403383000182570020003396861082134657-cte.pdf")) << pdf.toStdString();
    EXPECT_TRUE(reporttest::PdfText(pdf).simplified().contains("4224 03LW NDT3 8300 0182 5700 2000 3396 8610 8213 4657"));
    const QImage page = reporttest::PdfPageImage(pdf, 1, 200, QString::fromStdString(dir.Path()));
    const QString png = QString::fromStdString(dir.Path()) + "page.png";
    page.save(png);
    EXPECT_TRUE(reporttest::DecodeBarcodes(png).contains("CODE-128:" + QString::fromStdString(key)))
        << reporttest::DecodeBarcodes(png).join(",").toStdString();
}

}  // namespace
