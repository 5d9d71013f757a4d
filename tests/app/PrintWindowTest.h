#pragma once
// The fixture of the window's print tests: a fresh user (home,
// configuration and cache folders in a temporary place), the window shown
// with its start-up folder, "Imprimir" clicked with any message box it
// raises read and closed, and the preview hook cleared after each test.
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "tests/app/ModalBoxCloser.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/app/FreshUserTest.h"

namespace apptest {

class PrintWindowTest : public FreshUserTest {
protected:
    void TearDown() override { report::PreviewDialog::SetShownHook(nullptr); }

    // Shows the window with its start-up folder listed.
    static void Show(app::TForm1& form)
    {
        apptest::ShowWindow(form);
    }

    // Clicks "Imprimir"; the text of the message box it raised, "" when none.
    static std::string ClickPrint(app::TForm1& form)
    {
        const ModalBoxCloser closer;
        form.btnPrint->click();
        return report::FromQString(closer.LastText());
    }

    // A file of `model` from which the collection cuts no document: the
    // window reads the model, `count` finds the collection empty, the label
    // names no model (and says what the pane says of the file, if
    // anything), and "Imprimir" opens no preview and shows `message`.
    void ExpectNothingToPrint(const std::string& xml, const std::string& model,
                              const std::function<int(app::TForm1&)>& count, const std::string& message)
    {
        rtl::WriteFileBytes(home_ + "/sem-documento.xml", xml);
        app::TForm1 form;
        Show(form);
        int previews = 0;
        report::PreviewDialog::SetShownHook([&](report::PreviewDialog& preview) {
            ++previews;
            preview.reject();
        });
        ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("sem-documento.xml")));
        ASSERT_EQ(form.CurrentModel(), model);
        ASSERT_EQ(count(form), 0);
        const QString problem = form.statusBar()->currentMessage();
        EXPECT_EQ(form.lblModelo->text(), problem.isEmpty() ? QStringLiteral("Modelo: ") : problem);
        EXPECT_EQ(ClickPrint(form), message);
        EXPECT_EQ(previews, 0);
    }

};

}  // namespace apptest
