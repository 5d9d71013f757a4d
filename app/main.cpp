// The program entry: the application object, its title and the main window.
#include <QApplication>

#include "app/MainWindow.h"
#include "app/QtPortuguese.h"
#include "app/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    app::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("visualizador-xml"));
    const app::TQtPortuguese portuguese;
    app::TForm1 form;
    form.show();  // maximised: the window's own setting
    return QApplication::exec();
}
