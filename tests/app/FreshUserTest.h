#pragma once
// The fixture of the window's tests: a fresh user, whose home,
// configuration and cache folders lie in a temporary place of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include "tests/support/TestSupport.h"

// Texts in a failed check read as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace apptest {

// How long a window test waits for an event it needs: long enough for a
// machine loaded with other builds and tests, which delays the renderer
// and the window manager by tens of seconds.
inline constexpr int kEventWaitMs = 120000;

// Shows the window as the program does and runs its start-up step, which
// waits for the window to stand on the screen.
inline void ShowWindow(QWidget& window)
{
    window.show();
    if (QTest::qWaitForWindowExposed(&window, kEventWaitMs))
        QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

// Makes the window the active one, asking again while it is not: the pane's
// renderer may re-create the native window after a first request, which
// that request then no longer reaches.
inline bool ActivateWindow(QWidget& window)
{
    return QTest::qWaitFor(
        [&window] {
            if (!window.isActiveWindow())
                window.activateWindow();
            return window.isActiveWindow();
        },
        apptest::kEventWaitMs);
}

class FreshUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = tmp_.Path() + "home";
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tmp_.Path() + "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (tmp_.Path() + "cache").c_str(), 1);
    }

    vxtest::TempDir tmp_;
    std::string home_;
};

}  // namespace apptest
