#pragma once
// Helpers of the report tests: the texts of a prepared page, and the
// command-line PDF tools (pdftotext, pdfinfo, pdftoppm, zbarimg) run on the
// files the engine writes.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "report/PageSet.h"
#include "report/Report.h"
#include "tests/support/TestSupport.h"

namespace reporttest {

// The texts of a prepared page (1-based), in reading order.
std::vector<std::string> Texts(const report::PageSet& pages, int page);
bool Contains(const std::vector<std::string>& texts, const std::string& text);

struct ToolResult {
    int exitCode = -1;
    QString out;
};

// Runs a program and waits for it; exit code -1 when it could not start.
ToolResult RunTool(const QString& program, const QStringList& arguments);

bool ToolAvailable(const QString& program);

// Text of a PDF (`pdftotext -layout`), all pages or one (1-based).
QString PdfText(const QString& pdf, int page = 0);
// The words of a PDF with their boxes in points (`pdftotext -bbox`), page
// by page.
struct PdfWord {
    QString text;
    QRectF box;
};
struct PdfWordPage {
    QSizeF size;  // points
    std::vector<PdfWord> words;
};
std::vector<PdfWordPage> PdfWords(const QString& pdf);
// What is wrong with the words of a PDF as a reader holds it: a word outside
// its page, or two words drawn over each other (their boxes sharing more
// than a sliver). One line per fault; empty for a sound file.
QStringList OverlappingOrOutsideWords(const QString& pdf);

// One field of `pdfinfo` ("Pages", "Page size", "Title" ...), trimmed;
// `meta` reads the XMP metadata (`pdfinfo -meta`) as a whole instead.
QString PdfInfo(const QString& pdf, const QString& field);
QString PdfXmp(const QString& pdf);
// The size of a PDF's first page in millimetres, from pdfinfo.
QSizeF PdfPageSizeMm(const QString& pdf);
// Page rendered by pdftoppm at a resolution (dots per inch), as an image.
QImage PdfPageImage(const QString& pdf, int page, int dpi, const QString& workDir);
// Texts decoded by zbarimg from an image file ("CODE-128:123..." lines).
QStringList DecodeBarcodes(const QString& imageFile);

// The rows of `pdfimages -list` (page, num, type, width, height, color, comp,
// bpc, enc, interp, object, ID, ...) and of `pdffonts` (name, type words,
// encoding, emb, sub, uni, object, ID), each split at blanks.
std::vector<QStringList> PdfImageList(const QString& pdf);
std::vector<QStringList> PdfFontList(const QString& pdf);

// What the PDF tools find wrong with a file: the errors and warnings poppler
// prints while reading its information, text and every page's picture, and
// qpdf's structure check where qpdf is installed. Empty for a sound file.
QStringList PdfProblems(const QString& pdf, const QString& workDir);

// Writes a page set as PDF through the engine's filter.
QString WritePdf(const report::PageSet& pages, const QString& path);

// Bounding box of the dark pixels of an image region; null when none.
QRect DarkBox(const QImage& image, const QRect& region = QRect());

}  // namespace reporttest

#define SKIP_WITHOUT_TOOL(program) \
    VX_SKIP_UNLESS(reporttest::ToolAvailable(QStringLiteral(program)), program " is not installed")

// A PDF's page size against one in millimetres, to a tenth of a millimetre
// over the rounding of the size to whole millimetres of the layouts.
#define EXPECT_PAGE_SIZE(pdf, widthMm, heightMm)                 \
    do {                                                         \
        const QSizeF size_ = reporttest::PdfPageSizeMm(pdf);     \
        EXPECT_NEAR(size_.width(), (widthMm), 0.2);              \
        EXPECT_NEAR(size_.height(), (heightMm), 0.2);            \
    } while (false)
