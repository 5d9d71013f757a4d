#pragma once
// The size of the PDF files a print wrote into a folder: the printout
// benchmarks report it as their "pdf" counter, beside the time.
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace bench {

inline double PdfBytesIn(const QString& folder)
{
    double bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        bytes += static_cast<double>(file.size());
    return bytes;
}

}  // namespace bench
