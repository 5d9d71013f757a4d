// "Imprimir" on an NF-e: the window's DANFE previews every loaded document.
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/app/PrintWindowTest.h"
#include "tests/support/TestSupport.h"

namespace {

// A fresh user; "Imprimir" clicked with its message read.
class DanfePrintTest : public apptest::PrintWindowTest {};

TEST_F(DanfePrintTest, ImprimirPreviewsTheDanfeOfTheClickedNFe)
{
    const std::string sample = "35180834128745000152550010000476121675985748-nfe.xml";
    const std::string xml = rtl::ReadFileBytes(vxtest::FixturesDir() + "nfe_reader/" + sample);
    rtl::WriteFileBytes(home_ + "/uma.xml", xml);
    rtl::WriteFileBytes(home_ + "/duas.xml", xml + xml);
    app::TForm1 form;
    Show(form);
    ASSERT_EQ(form.NFe->DANFE(), form.Danfe.get());
    ASSERT_EQ(form.Danfe->OrqaNFe(), form.NFe.get());

    std::vector<int> previews;  // page count of each preview shown
    QStringList captions, offered;  // the preview's caption, the file "Salvar" offers
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& preview) {
        previews.push_back(preview.PageCount());
        captions << preview.windowTitle();
        offered << preview.SuggestedFilePath();
        preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("duas.xml")));
    EXPECT_EQ(ClickPrint(form), "");
    EXPECT_EQ(previews, (std::vector<int>{1, 1}));  // one modal preview per document
    EXPECT_EQ(form.Danfe->PathPDF(), home_ + "/");
    EXPECT_EQ(captions, QStringList(2, report::ToQString("DANFE - NF-e nº 000.047.612")));
    // "Salvar" offers the folder shown, which is not the program's working
    // folder, for that print only.
    const QString pdf = QString::fromStdString(home_ + "/" + sample.substr(0, 44) + "-nfe.pdf");
    EXPECT_EQ(offered, QStringList(2, pdf));
    EXPECT_EQ(report::PreviewDialog::SaveFolder(), QString());
}


TEST_F(DanfePrintTest, ImprimirOnAnNFeWithNoDocumentShowsTheMessage)
{
    // Model 55, but no document the collection can cut out of the file.
    ExpectNothingToPrint("<nfeProc><outro><ide><mod>55</mod></ide></outro></nfeProc>", "55",
                         [](app::TForm1& form) { return form.NFe->Documents().Count(); },
                         "Nenhuma NF-e carregada para imprimir.");
}

}  // namespace
