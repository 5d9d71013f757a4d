// "Imprimir" on an NFC-e file: the window's receipt component previews the
// receipt of the file's first document.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class NfcePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = tmp_.Path() + "home";
        fs::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tmp_.Path() + "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (tmp_.Path() + "cache").c_str(), 1);
    }
    void TearDown() override { report::PreviewDialog::SetShownHook(nullptr); }

    vxtest::TempDir tmp_;
    std::string home_;
};

TEST_F(NfcePrintTest, ImprimirPreviewsTheReceiptOfTheFirstDocument) {
    VX_SKIP_WITHOUT_SHARED();
    // A file with two NFC-e documents: only the first is printed.
    const std::string xml = rtl::ReadFileBytes(vxtest::SharedDir() + "samples/nfce/spednfe__nfce.xml");
    const std::string first = "41200323285089000185650010000013051817822496";
    const std::string second = rtl::ReplaceAll(xml.substr(xml.find("<NFe")), first, "41200323285089000185650010000013061817822490");
    rtl::WriteFileBytes(home_ + "/nfce.xml", xml + "\n" + second);

    app::TForm1 form;
    EXPECT_EQ(form.NFCe->DANFE(), form.DANFCeFortes.get());
    EXPECT_EQ(form.DANFCeFortes->OrqaNFe(), form.NFCe.get());
    form.show();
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
    QString error;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            error = box->text();
            box->accept();
        }
    });
    closer.start();
    form.btnPrint->click();
    closer.stop();

    EXPECT_EQ(error, QString());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews[0].modal);
    EXPECT_EQ(previews[0].pages, 1);
    EXPECT_EQ(previews[0].caption, QString::fromStdString(first));  // the job is named after the key
}

}  // namespace
