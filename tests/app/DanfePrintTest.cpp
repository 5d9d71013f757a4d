// "Imprimir" on an NF-e: the window's DANFE previews every loaded document.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFeRL.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class DanfePrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = tmp_.Path() + "home";
        fs::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tmp_.Path() + "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (tmp_.Path() + "cache").c_str(), 1);
    }
    void TearDown() override { report::PreviewDialog::SetShownHook(nullptr); }

    // Clicks "Imprimir"; the text of the message box it raised, "" when none.
    static std::string ClickPrint(app::TForm1& form)
    {
        QString text;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        closer.start();
        form.btnPrint->click();
        closer.stop();
        return report::FromQString(text);
    }

    vxtest::TempDir tmp_;
    std::string home_;
};

TEST_F(DanfePrintTest, ImprimirPreviewsTheDanfeOfTheClickedNFe)
{
    const std::string sample = "35180834128745000152550010000476121675985748-nfe.xml";
    const std::string xml = rtl::ReadFileBytes(vxtest::FixturesDir() + "nfe_reader/" + sample);
    rtl::WriteFileBytes(home_ + "/uma.xml", xml);
    rtl::WriteFileBytes(home_ + "/duas.xml", xml + xml);
    app::TForm1 form;
    form.show();
    ASSERT_EQ(form.NFe->DANFE(), form.Danfe.get());
    ASSERT_EQ(form.Danfe->OrqaNFe(), form.NFe.get());

    std::vector<int> previews;  // page count of each preview shown
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& preview) {
        previews.push_back(preview.PageCount());
        preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("duas.xml")));
    EXPECT_EQ(ClickPrint(form), "");
    EXPECT_EQ(previews, (std::vector<int>{1, 1}));  // one modal preview per document
    EXPECT_EQ(form.Danfe->PathPDF(), home_ + "/");
}

TEST_F(DanfePrintTest, ImprimirOnAnNFeWithNoDocumentShowsTheMessage)
{
    // Model 55, but no document the collection can cut out of the file.
    rtl::WriteFileBytes(home_ + "/vazia.xml", "<nfeProc><NFe><infNFe><ide><mod>55</mod></ide></infNFe>");
    app::TForm1 form;
    form.show();
    int previews = 0;
    report::PreviewDialog::SetShownHook([&](report::PreviewDialog& preview) {
        ++previews;
        preview.reject();
    });
    ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("vazia.xml")));
    ASSERT_EQ(form.CurrentModel(), "55");
    ASSERT_EQ(form.NFe->Documents().Count(), 0);
    EXPECT_EQ(ClickPrint(form), "Nenhuma NF-e carregada para imprimir.");
    EXPECT_EQ(previews, 0);
}

}  // namespace
