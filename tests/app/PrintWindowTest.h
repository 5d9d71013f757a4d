#pragma once
// The fixture of the window's print tests: a fresh user (home,
// configuration and cache folders in a temporary place), the window shown
// with its start-up folder, "Imprimir" clicked with any message box it
// raises read and closed, and the preview hook cleared after each test.
#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainWindow.h"
#include "tests/app/ModalBoxCloser.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "tests/support/TestSupport.h"

namespace apptest {

class PrintWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = tmp_.Path() + "home";
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tmp_.Path() + "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (tmp_.Path() + "cache").c_str(), 1);
    }
    void TearDown() override { report::PreviewDialog::SetShownHook(nullptr); }

    // Shows the window with its start-up folder listed.
    static void Show(app::TForm1& form)
    {
        form.show();
        QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    }

    // Clicks "Imprimir"; the text of the message box it raised, "" when none.
    static std::string ClickPrint(app::TForm1& form)
    {
        const ModalBoxCloser closer;
        form.btnPrint->click();
        return report::FromQString(closer.LastText());
    }

    vxtest::TempDir tmp_;
    std::string home_;
};

}  // namespace apptest
