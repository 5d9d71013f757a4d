#pragma once
// Qt's own texts (the print dialog, the file dialog of "Salvar", standard
// buttons and menus) in Brazilian Portuguese whatever the machine's language:
// Qt's translations as Debian ships them (qt6-translations-l10n).
#include <QTranslator>

namespace app {

// Installed while the object lives.
class TQtPortuguese {
public:
    TQtPortuguese();
    ~TQtPortuguese();
    TQtPortuguese(const TQtPortuguese&) = delete;
    TQtPortuguese& operator=(const TQtPortuguese&) = delete;

    // Whether Qt's translations were found and installed.
    bool Loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace app
