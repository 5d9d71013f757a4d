// The program entry: the application object, its title and the main window.
#include <QApplication>
#include <QLocale>

#include "app/MainWindow.h"
#include "app/QtPortuguese.h"
#include "app/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    // Qt's own controls and the web engine show numbers and dates in Brazil's
    // formats, like the rest of the program, whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("visualizador-xml"));
    const app::TQtPortuguese portuguese;
    app::TForm1 form;
    form.show();  // maximised: the window's own setting
    return QApplication::exec();
}
