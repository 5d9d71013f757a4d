// Opens the window as the program does, on the display it is given (a test
// runs it under a window manager of its own), waits until the browser pane
// has shown a page and the window has settled (each for the event it
// needs, not for a time), and prints what a user sees:
//   frame x y w h
//   available x y w h
//   box x y w h
// (the window's frame, the screen's area for windows and the frame of the
// last message box, which it answers). Exit code 0 when it got that far.
#include <QApplication>
#include <QImage>
#include <string>
#include <QMessageBox>
#include <QTimer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    app::PrepareWebEngine("--disable-gpu");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("visualizador-xml"));
    QRect box;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&box] {
        if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box = shown->frameGeometry();
            shown->accept();
        }
    });
    answer.start(50);
    app::TForm1 form;
    QSignalSpy loaded(form.WBResposta, &QWebEngineView::loadFinished);
    form.show();
    // Each step waits for the event it needs, however busy the machine is:
    // up to two minutes (the bound only keeps a broken window from hanging).
    constexpr int kBound = 120000;
    if (!QTest::qWaitForWindowExposed(&form, kBound)) return 2;
    // A first file large enough that the pane's renderer, which starts with
    // it, is still busy with it while the window manager maximises the
    // window.
    std::string xml = "<a>";
    for (int i = 0; i < 20000; ++i) xml += "<b n=\"" + std::to_string(i) + "\"><c>1</c><d>2</d></b>";
    form.ShowXmlInBrowser(xml + "</a>", form.WBResposta);
    const QWidget* cover = form.WBResposta->findChild<QWidget*>(QStringLiteral("PaneCover"));
    if (!cover || !QTest::qWaitFor([cover] { return !cover->isVisible(); }, kBound)) return 4;
    if (loaded.isEmpty() && !loaded.wait(kBound)) return 3;
    // The window manager answers, and the renderer draws, in their own
    // time. The window covers the area for windows.
    const auto maximised = [&form] { return form.frameGeometry().contains(form.screen()->availableGeometry()); };
    (void)QTest::qWaitFor(maximised, kBound);
    // The error box of the start-up step was shown and answered.
    (void)QTest::qWaitFor([&box] { return !box.isEmpty(); }, kBound);
    // The page's scroll bar stands at the pane's right edge once the pane
    // has drawn the page at the maximised pane's size (never, should the
    // page keep the size the window had before).
    const auto filledPane = [&form] {
        const QImage picture = form.WBResposta->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(picture.width() - 8, y)) < 200) return true;
        return false;
    };
    const bool filled = QTest::qWaitFor(filledPane, kBound);
    const QRect frame = form.frameGeometry();
    const QRect available = form.screen()->availableGeometry();
    std::printf("filled %d\n", filled ? 1 : 0);
    std::printf("frame %d %d %d %d\navailable %d %d %d %d\nbox %d %d %d %d\n", frame.x(), frame.y(), frame.width(),
                frame.height(), available.x(), available.y(), available.width(), available.height(), box.x(), box.y(),
                box.width(), box.height());
    return 0;
}
