// The program entry: the application object, its title and the main window.
#include <QApplication>
#include <unistd.h>

#include "app/MainWindow.h"

int main(int argc, char* argv[]) {
    // The web engine's renderer refuses to start as root with its sandbox on;
    // only then is it turned off.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("visualizador-xml"));
    app::TForm1 form;
    form.showMaximized();
    return QApplication::exec();
}
