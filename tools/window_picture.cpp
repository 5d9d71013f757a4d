// window-picture <folder> <file.xml> <picture.png>: opens the window on the
// folder, clicks the file and saves the window as a picture.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>
#include <cstdio>

#include "app/FolderControls.h"
#include "app/MainWindow.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: window-picture <pasta> <arquivo.xml> <figura.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    app::TForm1 window;
    window.resize(1200, 760);
    window.show();
    // The window lists its start-up folder once it stands on the screen;
    // the folder asked for comes after that.
    QElapsedTimer start;
    start.start();
    while (!window.windowHandle()->isExposed() && start.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    window.ListaDir->SetDirectory(QString::fromLocal8Bit(argv[1]));
    // Selecting the entry raises the list's click, as a mouse click does.
    if (!window.Arquivos->SelectName(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "arquivo não encontrado: %s\n", argv[2]);
        return 1;
    }
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 4000)
        app.processEvents(QEventLoop::AllEvents, 50);
    return window.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
