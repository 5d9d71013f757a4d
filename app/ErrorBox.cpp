#include "app/ErrorBox.h"

#include <QMessageBox>

#include "report/QtText.h"
#include "rtl/Exceptions.h"

namespace app {

QString ApplicationTitle() { return report::ToQString("Visualizador de Arquivos Eletrônicos (XML)"); }

QString ExceptionText(const std::exception& e) {
    const auto* own = dynamic_cast<const rtl::Exception*>(&e);
    // Our exceptions carry Windows-1252 text; a foreign one may carry anything
    // (the standard library's are ASCII).
    std::string message = own ? own->Message() : std::string(e.what());
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return own ? report::ToQString(message) : QString::fromLocal8Bit(message.c_str());
}

void ShowException(QWidget* parent, const std::exception& e) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ExceptionText(e), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    // A message may quote a file's name or text: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace app
