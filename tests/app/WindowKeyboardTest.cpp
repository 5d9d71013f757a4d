// The window on the keyboard alone: Tab and Shift+Tab reach every control,
// the buttons answer their Alt letters, and the file list's Home, End, PgUp
// and PgDn open the file of the row they name.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "report/PreviewDialog.h"
#include "rtl/Files.h"
#include "tests/app/FreshUserTest.h"
#include "tests/app/ModalBoxCloser.h"

namespace {

class WindowKeyboardTest : public apptest::FreshUserTest {
protected:
    // A small NF-e whose number names it, in the user's home folder.
    void WriteNFe(const std::string& name, int number) {
        rtl::WriteFileBytes(home_ + "/" + name,
                            "<NFe><infNFe Id=\"NFe35180834128745000152550010000476121675985748\" versao=\"4.00\">"
                            "<ide><mod>55</mod><nNF>" +
                                std::to_string(number) + "</nNF></ide></infNFe></NFe>");
    }

    std::unique_ptr<app::TForm1> Open() {
        auto form = std::make_unique<app::TForm1>();
        const apptest::ModalBoxCloser closer;
        apptest::ShowWindow(*form);
        return form;
    }

    // The named control of the window that holds its keyboard focus (the
    // pane's page takes it through a widget of the view's own).
    static QString FocusedControl(const app::TForm1& form) {
        for (QWidget* w = form.focusWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && w->objectName() != QLatin1String("qt_scrollarea_viewport"))
                return w->objectName();
        return {};
    }

    // A key pressed in the window, where its focus is. The window is made
    // active first: another test's window on the same display may have
    // taken that.
    static void Press(app::TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(apptest::ActivateWindow(form));
        ASSERT_NE(form.focusWidget(), nullptr);
        QTest::keyClick(form.focusWidget(), key, modifiers);
    }
};

// Tab goes drive, folders, files, pane, "Imprimir", "Fechar" and round to the
// drive again; Shift+Tab the same way back.
TEST_F(WindowKeyboardTest, TabAndShiftTabReachEveryControl) {
    WriteNFe("nfe.xml", 1);
    auto form = Open();
    QSignalSpy loaded(form->WBResposta, &QWebEngineView::loadFinished);
    ASSERT_TRUE(form->Arquivos->SelectName(QStringLiteral("nfe.xml")));
    ASSERT_TRUE(loaded.wait(apptest::kEventWaitMs));

    const QStringList order = {QStringLiteral("Drive"),     QStringLiteral("ListaDir"), QStringLiteral("Arquivos"),
                               QStringLiteral("WBResposta"), QStringLiteral("btnPrint"), QStringLiteral("btnSair")};
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        form->Drive->setFocus();
        QStringList visited = {FocusedControl(*form)};
        for (int step = 0; step < order.size(); ++step) {
            const QString before = FocusedControl(*form);
            Press(*form, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            // The page hands the focus on once it has no more stops of its own.
            (void)QTest::qWaitFor([&] { return FocusedControl(*form) != before; }, apptest::kEventWaitMs);
            visited << FocusedControl(*form);
        }
        QStringList expected = order;
        if (back) std::reverse(expected.begin() + 1, expected.end());
        expected << QStringLiteral("Drive");
        EXPECT_EQ(visited, expected) << visited.join(u' ').toStdString();
    }
}

// Alt+I prints (the preview opens) and Alt+F closes the window, whichever
// control has the focus.
TEST_F(WindowKeyboardTest, TheButtonsAnswerTheirAltLetters) {
    WriteNFe("nfe.xml", 1);
    auto form = Open();
    ASSERT_TRUE(form->Arquivos->SelectName(QStringLiteral("nfe.xml")));
    form->ListaDir->setFocus();

    int previews = 0;
    report::PreviewDialog::SetShownHook([&previews](report::PreviewDialog& preview) {
        ++previews;
        preview.reject();
    });
    struct Unhook {
        ~Unhook() { report::PreviewDialog::SetShownHook(nullptr); }
    } unhook;
    QSignalSpy printed(form->btnPrint, &QPushButton::clicked);
    // A button pressed by its letter shows itself pressed a moment first.
    Press(*form, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed.count() == 1; }, apptest::kEventWaitMs));
    EXPECT_EQ(previews, 1);

    QSignalSpy closed(form->btnSair, &QPushButton::clicked);
    form->Arquivos->setFocus();
    Press(*form, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, apptest::kEventWaitMs));
    EXPECT_FALSE(form->isVisible());
}

// In a folder just entered (no row current yet), Home, End, PgUp and PgDn go
// to the row they name and open its file.
TEST_F(WindowKeyboardTest, PageKeysInAFreshFileListOpenTheRowTheyName) {
    constexpr int kFiles = 60;
    for (int i = 1; i <= kFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "nota%02d.xml", i);
        WriteNFe(name, i);
    }
    auto form = Open();
    const struct {
        Qt::Key key;
        int row;  // -1: a page down, somewhere past the first rows
    } cases[] = {{Qt::Key_End, kFiles - 1}, {Qt::Key_Home, 0}, {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        form->ListaDir->Refresh();  // the folder entered anew: no row current
        form->ListaDir->setFocus();
        ASSERT_EQ(form->Arquivos->currentItem(), nullptr);
        Press(*form, Qt::Key_Tab);
        ASSERT_EQ(form->focusWidget(), form->Arquivos);
        ASSERT_EQ(form->Arquivos->currentItem(), nullptr);
        Press(*form, c.key);
        const int row = form->Arquivos->currentRow();
        if (c.row >= 0)
            EXPECT_EQ(row, c.row);
        else
            EXPECT_GT(row, 1);
        ASSERT_GE(row, 0);
        // The file of that row is the one loaded.
        EXPECT_NE(rtl::ReadFileBytes(form->TempXmlPath()).find("<nNF>" + std::to_string(row + 1) + "<"),
                  std::string::npos);
    }
}

}  // namespace
