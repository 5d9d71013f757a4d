#pragma once
// The fixture of the window's print tests: a fresh user (home, configuration
// and cache folders of its own) and a click on "Imprimir" that reads and
// closes the message box it raises.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainWindow.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "tests/support/TestSupport.h"

namespace apptest {

class PrintClickTest : public ::testing::Test {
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

}  // namespace apptest
