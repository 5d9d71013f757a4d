#pragma once
// The one bridge between the document layer's Windows-1252 text and Qt's
// Unicode strings. Every text the report engine receives is Windows-1252.
#include <QString>
#include <string>
#include <string_view>

namespace report {

// Windows-1252 bytes as a Qt string.
QString ToQString(std::string_view cp1252);

// A Qt string as Windows-1252 bytes; characters the code page lacks become '?'.
std::string FromQString(const QString& text);

// A tooltip that shows `text` as it stands: QToolTip takes a text that looks
// like HTML (a file's "<h1>") for HTML, so the text goes as an HTML
// paragraph of its characters.
QString PlainToolTip(const QString& text);

}  // namespace report
