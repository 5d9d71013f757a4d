#include "report/QtText.h"

#include <QList>
#include <QTextDocument>

#include "rtl/Cp1252.h"

namespace report {

QString ToQString(std::string_view cp1252)
{
    QString result;
    result.reserve(static_cast<qsizetype>(cp1252.size()));
    for (unsigned char byte : cp1252)
        result.append(QChar(static_cast<char16_t>(rtl::Cp1252ToUnicode(byte))));
    return result;
}

std::string FromQString(const QString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t codePoint : text.toUcs4())
        result.push_back(rtl::UnicodeToCp1252(codePoint, '?'));
    return result;
}

QString PlainToolTip(const QString& text) { return text.isEmpty() ? text : Qt::convertFromPlainText(text); }

}  // namespace report
