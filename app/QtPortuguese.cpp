/*
 * Keeps a translator of Qt's Brazilian Portuguese catalogue installed from construction, when
 * found, until destruction.
 */
#include "app/QtPortuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace app {

TQtPortuguese::TQtPortuguese() {
    // "qt_pt_BR" gathers the catalogues of every Qt module.
    loaded_ = translator_.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
}

TQtPortuguese::~TQtPortuguese() {
    // Only a translator that both loaded and installed is removed.
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace app
