// The window as a user meets it on a desktop: under a window manager. The
// test starts an X server (Xvfb, on a display number the server picks) and
// openbox of its own, runs the window there (tests/window_probe) and ends
// both afterwards, so that it runs beside any other test.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

namespace {

// A helper program that is ended with the test, whatever its outcome.
class TChild {
public:
    QProcess process;
    ~TChild() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

// The first line a program writes, within a minute ("" when none comes).
QString FirstLine(QProcess& process) {
    for (int i = 0; i < 600 && !process.canReadLine(); ++i) process.waitForReadyRead(100);
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// Whether the program writes this line within a minute (among its messages).
bool WritesLine(QProcess& process, const QString& line) {
    for (int i = 0; i < 600; ++i) {
        while (process.canReadLine())
            if (QString::fromLocal8Bit(process.readLine()).trimmed() == line) return true;
        process.waitForReadyRead(100);
    }
    return false;
}

QRect RectAfter(const QString& output, const QString& label) {
    for (const QString& line : output.split(u'\n')) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 5 && parts[0] == label)
            return {parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt()};
    }
    return {};
}

// Opened on a remembered folder that is gone, the window opens maximised and
// the error box stands in its middle; its first file fills the pane.
TEST(WindowUnderAWindowManager, OpensMaximisedWithTheStartErrorInItsMiddle) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    VX_SKIP_UNLESS(!xvfb.isEmpty() && !openbox.isEmpty(), "needs Xvfb and openbox (scripts/install-deps.sh)");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config/visualizador-xml")));
    QFile ini(home.filePath(QStringLiteral("config/visualizador-xml/Config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Geral]\nCaminho=" + home.filePath(QStringLiteral("pendrive")).toUtf8() + "\n");
    ini.close();

    TChild server;
    server.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
    const QString display = FirstLine(server.process);
    ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display number";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), u':' + display);
    env.remove(QStringLiteral("XAUTHORITY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    // openbox runs its start-up command once it manages the screen.
    TChild manager;
    manager.process.setProcessEnvironment(env);
    manager.process.start(openbox, {QStringLiteral("--startup"), QStringLiteral("echo pronto")});
    ASSERT_TRUE(WritesLine(manager.process, QStringLiteral("pronto"))) << "openbox did not start";

    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VX_WINDOW_PROBE), {});
    // The probe waits for each event it needs, two minutes at most each.
    ASSERT_TRUE(probe.waitForFinished(900000));
    const QString output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    ASSERT_EQ(probe.exitCode(), 0) << output.toStdString() << probe.readAllStandardError().toStdString();

    // The window covers the whole area for windows, as maximised windows do
    // (and not its own smaller size).
    const QRect frame = RectAfter(output, QStringLiteral("frame"));
    const QRect available = RectAfter(output, QStringLiteral("available"));
    ASSERT_FALSE(available.isEmpty()) << output.toStdString();
    EXPECT_TRUE(frame.contains(available)) << output.toStdString();
    EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(frame)) << output.toStdString();
    const QRect box = RectAfter(output, QStringLiteral("box"));
    ASSERT_FALSE(box.isEmpty()) << "no error box: " << output.toStdString();
    const QPoint offset = box.center() - frame.center();
    EXPECT_LE(std::abs(offset.x()), frame.width() / 10) << output.toStdString();
    EXPECT_LE(std::abs(offset.y()), frame.height() / 10) << output.toStdString();
    // The first file's page, uncovered, fills the maximised pane (not the
    // size the window had before).
    EXPECT_TRUE(output.contains(QStringLiteral("filled 1\n"))) << output.toStdString();
}

}  // namespace
