#pragma once
// Writes a page set as a PDF file: every item becomes PDF drawing operators,
// every font a subset of the glyphs the pages draw (a TrueType font with a
// map back to the characters, so the text can be searched and copied), every
// picture one image drawn wherever the pages show it.
#include <QByteArray>
#include <QString>
#include <functional>

#include "report/PageSet.h"

namespace report {

// The document information of a PDF; empty fields are left out.
struct PdfDocumentInfo {
    QString title;
    QString author;
    QString keywords;
    QString creator;
    QString producer;
    QByteArray xmpMetadata;  // an XMP packet, or empty
};

// The PDF file of the pages. `pageWritten` is called after each page with
// its index. Raises EReportError when a font cannot be embedded.
QByteArray WritePdf(const PageSet& pages, const PdfDocumentInfo& info,
                    const std::function<void(int)>& pageWritten = {});

}  // namespace report
