#pragma once
// What a user does in the browser pane once it shows a file, and whether the
// pane answers: a click inside it, then Tab (the focus leaves the pane),
// Shift+Tab from there (it comes back) and again (it leaves backwards), a
// click inside it, Ctrl+A once the page is done with that (the pane shows
// everything selected), Ctrl+C (the clipboard holds `copied`), a
// right click (the pane's menu shows), then, the selection cleared by a
// click, Ctrl+A and Ctrl+C pressed at once (the clipboard holds `copied`
// again), and then how long the page's own process stays busy with that
// selection (it answers a script again). The window's tests check that each
// happens; bench/pane_bench times them.
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "app/MainWindow.h"

namespace apptest {

// Whether the pane shows all of its page selected: the selection's blue
// where the page is blank (right of its first line, inside the scroll bar).
inline bool ShowsAllSelected(QWebEngineView* view) {
    const QImage picture = view->grab().toImage();
    return picture.pixelColor(picture.width() - 40, 12) == QColor(0x33, 0x8f, 0xff);
}

// Milliseconds each took; -1 when it did not happen within the limit. Once
// one does not happen, the later ones are not tried (-1).
struct TPaneAnswers {
    qint64 tab = -1, backTab = -1, selectAll = -1, copy = -1, menu = -1, selectAllAndCopy = -1, busyAfter = -1;
};

inline TPaneAnswers AnswersInThePane(app::TForm1& form, const QString& copied, int limitMs) {
    TPaneAnswers r;
    QWebEngineView* view = form.WBResposta;
    QWidget* pane = view->focusProxy();
    const auto timed = [limitMs](auto&& action, auto&& done) -> qint64 {
        QElapsedTimer clock;
        clock.start();
        action();
        return QTest::qWaitFor(done, limitMs) ? clock.elapsed() : -1;
    };
    const auto inPane = [view] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == view || view->isAncestorOf(focus));
    };
    // How long the page takes to answer a script: until it is done with what
    // came before. (The answer may come after the limit, when this function
    // has returned.)
    const auto answers = [&] {
        const auto answered = std::make_shared<bool>(false);
        return timed(
            [&] {
                view->page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                            [answered](const QVariant&) { *answered = true; });
            },
            [answered] { return *answered; });
    };
    const auto clickInside = [&](Qt::MouseButton button) {
        QTest::mouseClick(pane, button, {}, QPoint(pane->width() / 2, 30));
    };
    (void)QTest::qWaitFor(
        [&form] {
            if (!form.isActiveWindow()) form.activateWindow();
            return form.isActiveWindow();
        },
        limitMs);
    clickInside(Qt::LeftButton);
    if (!QTest::qWaitFor(inPane, limitMs)) return r;
    r.tab = timed([&] { QTest::keyClick(pane, Qt::Key_Tab); }, [&] { return !inPane(); });
    if (r.tab < 0) return r;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    if (!QTest::qWaitFor(inPane, limitMs)) return r;
    r.backTab = timed([&] { QTest::keyClick(pane, Qt::Key_Backtab); }, [&] { return !inPane(); });
    if (r.backTab < 0) return r;
    clickInside(Qt::LeftButton);
    if (!QTest::qWaitFor(inPane, limitMs)) return r;
    // Select all's own time: the page has first done with the focus that
    // came back to it (a second on a 9 MB NF-e, whatever the page holds).
    if (answers() < 0) return r;
    r.selectAll = timed([&] { QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier); },
                        [&] { return ShowsAllSelected(view); });
    if (r.selectAll < 0) return r;
    QApplication::clipboard()->clear();
    r.copy = timed([&] { QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier); },
                   [&] { return QApplication::clipboard()->text().contains(copied); });
    if (r.copy < 0) return r;
    const auto menuShown = [view] {
        for (QMenu* m : view->findChildren<QMenu*>())
            if (m->isVisible()) return true;
        return false;
    };
    r.menu = timed([&] { clickInside(Qt::RightButton); }, menuShown);
    for (QMenu* m : view->findChildren<QMenu*>()) m->close();
    if (r.menu < 0) return r;
    clickInside(Qt::LeftButton);
    if (!QTest::qWaitFor([view] { return !ShowsAllSelected(view); }, limitMs)) return r;
    QApplication::clipboard()->clear();
    r.selectAllAndCopy = timed(
        [&] {
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        },
        [&] { return QApplication::clipboard()->text().contains(copied); });
    if (r.selectAllAndCopy < 0) return r;
    // The page answers a script once it is done with the key presses and the
    // frame that paints the selection.
    r.busyAfter = answers();
    return r;
}

}  // namespace apptest
