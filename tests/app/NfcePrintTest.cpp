// "Imprimir" on an NFC-e file: the window's receipt component previews the
// receipt of the file's first document.
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/app/PrintWindowTest.h"
#include "tests/support/TestSupport.h"

namespace {

// A fresh user; "Imprimir" clicked with its message read.
class NfcePrintTest : public apptest::PrintWindowTest {};

TEST_F(NfcePrintTest, ImprimirPreviewsTheReceiptOfTheFirstDocument) {
    VX_SKIP_WITHOUT_SHARED();
    // A file with two NFC-e documents: only the first is printed.
    const std::string xml = rtl::ReadFileBytes(vxtest::SharedDir() + "samples/nfce/spednfe__nfce.xml");
    const std::string first = "41200323285089000185650010000013051817822496";
    const std::string second =
        rtl::ReplaceAll(xml.substr(xml.find("<NFe")), first, "41200323285089000185650010000013061817822490");
    rtl::WriteFileBytes(home_ + "/nfce.xml", xml + "\n" + second);

    app::TForm1 form;
    EXPECT_EQ(form.NFCe->DANFE(), form.DANFCeFortes.get());
    EXPECT_EQ(form.DANFCeFortes->OrqaNFe(), form.NFCe.get());
    Show(form);
    ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("nfce.xml")));
    ASSERT_EQ(form.CurrentModel(), "65");
    ASSERT_EQ(form.NFCe->Documents().Count(), 2);

    struct Shown {
        bool modal = false;
        int pages = 0;
        QString caption;
    };
    std::vector<Shown> previews;
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& dialog) {
        previews.push_back({dialog.isModal(), dialog.PageCount(), dialog.windowTitle()});
        dialog.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    EXPECT_EQ(ClickPrint(form), "");
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews[0].modal);
    EXPECT_EQ(previews[0].pages, 1);
    // Every printout's preview is captioned alike: printout, document, number.
    EXPECT_EQ(previews[0].caption, report::ToQString("DANFE NFC-e - NFC-e nº 000.001.305"));
}

}  // namespace
