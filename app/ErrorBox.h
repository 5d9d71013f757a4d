#pragma once
// How the window shows an exception that leaves one of its handlers: a
// message box with an error icon and an OK button, titled with the
// application's title.
#include <exception>

#include <QString>

class QWidget;

namespace app {

// "Visualizador de Arquivos Eletrônicos (XML)"
QString ApplicationTitle();

// The exception's message as the box shows it: a full stop is appended when
// the last character sorts after ".".
QString ExceptionText(const std::exception& e);

void ShowException(QWidget* parent, const std::exception& e);

// Runs a handler; an exception that leaves it ends it there and is shown.
template <class Handler>
void RunHandler(QWidget* parent, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(parent, e);
    }
}

}  // namespace app
