// "Imprimir" on a CT-e: the window's DACTE previews every loaded document.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/app/PrintWindowTest.h"
#include "tests/support/TestSupport.h"

namespace {

using DactePrintTest = apptest::PrintWindowTest;

TEST_F(DactePrintTest, ImprimirPreviewsTheDacteOfEveryLoadedCTe)
{
    VX_SKIP_WITHOUT_SHARED();
    const std::string xml = rtl::ReadFileBytes(vxtest::SharedDir() +
                                               "samples/cte/nfelib__43120178408960000182570010000000041000000047-cte.xml");
    // The file holds the same CT-e twice back to back, so the collection should cut two documents
    // out of it and printing should open one preview for each.
    rtl::WriteFileBytes(home_ + "/dois.xml", xml + xml);
    app::TForm1 form;
    Show(form);
    // The window's DACTE and its CT-e component must point at each other, or "Imprimir" on
    // form.CTe would not reach form.Dacte.
    ASSERT_EQ(form.CTe->DACTE(), form.Dacte.get());
    ASSERT_EQ(form.Dacte->OrqaCTe(), form.CTe.get());
    EXPECT_EQ(form.Dacte->TamanhoPapel, framework::TzorTamanhoPapel::tpA4);
    EXPECT_TRUE(form.Dacte->PrintDialog);

    std::vector<std::string> captions;  // one modal preview per document
    // The hook runs once per preview shown; clicking "btnClose" ends that modal preview so the
    // print goes on to the next document.
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& preview) {
        EXPECT_TRUE(preview.isModal());
        captions.push_back(report::FromQString(preview.windowTitle()));
        preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("dois.xml")));
    ASSERT_EQ(form.CurrentModel(), "57");
    ASSERT_EQ(form.CTe->Documents().Count(), 2);
    // An empty string means "Imprimir" showed no message.
    EXPECT_EQ(ClickPrint(form), "");
    ASSERT_EQ(captions.size(), 2u);
    // Every printout's preview is captioned alike: printout, document, number.
    EXPECT_EQ(captions[0], "DACTE - CT-e nº 000.000.004");
}

// The file still reads as model 57, but it holds no CT-e element, so printing finds nothing to
// preview and shows the message instead.
TEST_F(DactePrintTest, ImprimirOnACTeWithNoDocumentShowsTheMessage)
{
    // Model 57, but no document the collection can cut out of the file.
    ExpectNothingToPrint("<cteProc><outro><ide><mod>57</mod></ide></outro></cteProc>", "57",
                         [](app::TForm1& form) { return form.CTe->Documents().Count(); },
                         "Nenhum CT-e carregado para imprimir.");
}

}  // namespace
