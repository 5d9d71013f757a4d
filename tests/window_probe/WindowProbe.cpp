// Opens the window as the program does, on the display it is given (a test
// runs it under a window manager of its own), waits until the browser pane
// has shown a page and the window has settled, and prints what a user sees:
//   frame x y w h
//   available x y w h
//   box x y w h
// (the window's frame, the screen's area for windows and the frame of the
// last message box, which it answers). Exit code 0 when it got that far.
#include <QApplication>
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
    if (!QTest::qWaitForWindowExposed(&form, 20000)) return 2;
    form.ShowXmlInBrowser("<a><b>1</b></a>", form.WBResposta);
    if (loaded.isEmpty() && !loaded.wait(30000)) return 3;
    // The window manager answers asynchronously: let it.
    QTest::qWait(1500);
    const QRect frame = form.frameGeometry();
    const QRect available = form.screen()->availableGeometry();
    std::printf("frame %d %d %d %d\navailable %d %d %d %d\nbox %d %d %d %d\n", frame.x(), frame.y(), frame.width(),
                frame.height(), available.x(), available.y(), available.width(), available.height(), box.x(), box.y(),
                box.width(), box.height());
    return 0;
}
