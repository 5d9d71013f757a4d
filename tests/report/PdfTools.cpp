/*
 * Test helpers that run the poppler command-line tools, and where present qpdf and zbarimg,
 * through QProcess, then parse their text output into sizes, words, table rows, images or problem
 * lists. Every tool call goes through RunTool, so a tool that fails to start or times out gives an
 * empty output that the parsers read as no data. PdfPageImage and PdfProblems write their images
 * into a caller-given work folder under fixed names, so later calls overwrite earlier files. Texts
 * and Contains read a laid-out page set directly, with no PDF involved.
 */
#include "PdfTools.h"

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>

#include "report/SaveFilters.h"

namespace reporttest {

// Takes a 1-based page number, as the PDF tools do, and converts it to the 0-based index TextsOf
// expects.
std::vector<std::string> Texts(const report::PageSet& pages, int page) {
    std::vector<std::string> texts;
    for (const QString& text : pages.TextsOf(page - 1)) texts.push_back(text.toStdString());
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

ToolResult RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merged channels put the tool's stderr, where its errors and warnings go, into the same
    // output the callers parse.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolResult result;
    // Allows 10 s to start and 60 s to finish. If either wait fails, the default ToolResult is
    // returned, with no output.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return result;
    // A crashed tool reports -1 instead of an exit code that would mean nothing.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAll());
    return result;
}

// Searches the executable path only; it does not run the tool.
bool ToolAvailable(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QString PdfText(const QString& pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    // A page of 0 or less extracts the whole document. Otherwise -f and -l bound the extraction to
    // that one page.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), args).out;
}

std::vector<PdfWordPage> PdfWords(const QString& pdf)
{
    // The -bbox output puts each page and word element on its own line, which is what the
    // line-by-line matching below relies on.
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    std::vector<PdfWordPage> pages;
    for (const QString& line : html.split(u'\n')) {
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (const QRegularExpressionMatch w = word.match(line); w.hasMatch() && !pages.empty()) {
            const QPointF from(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF to(w.captured(3).toDouble(), w.captured(4).toDouble());
            pages.back().words.push_back({w.captured(5), QRectF(from, to)});
        }
    }
    return pages;
}

// Checks every pair of words on a page, quadratic in the word count. Coordinates are in points, as
// pdftotext reports them.
QStringList OverlappingOrOutsideWords(const QString& pdf)
{
    QStringList faults;
    const std::vector<PdfWordPage> pages = PdfWords(pdf);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PdfWordPage& page = pages[p];
        const QRectF paper(QPointF(0, 0), page.size);
        const QString where = QStringLiteral("page %1: ").arg(p + 1);
        for (std::size_t i = 0; i < page.words.size(); ++i) {
            const PdfWord& a = page.words[i];
            // A half-point tolerance lets words that touch the paper's edge count as inside.
            if (!paper.adjusted(-0.5, -0.5, 0.5, 0.5).contains(a.box))
                faults << where + QStringLiteral("\"%1\" outside the page").arg(a.text);
            for (std::size_t j = i + 1; j < page.words.size(); ++j) {
                const PdfWord& b = page.words[j];
                const QRectF both = a.box.intersected(b.box);
                // A word's box is its font's whole height: the lines of a text
                // may share a sliver of it; more is one word over another.
                const double lower = std::min(a.box.height(), b.box.height());
                const double narrower = std::min(a.box.width(), b.box.width());
                // Example: words 10 and 12 high and 40 and 20 wide, overlapping 4 high and 5 wide.
                // Since 4 > 0.3 x 10 = 3 and 5 > max(0.5, 0.15 x 20) = 3, this is a fault.
                if (both.height() > 0.3 * lower && both.width() > std::max(0.5, 0.15 * narrower))
                    faults << where + QStringLiteral("\"%1\" over \"%2\"").arg(a.text, b.text);
            }
        }
    }
    return faults;
}

// Returns the trimmed value after the first colon of the first line whose key matches, e.g.
// "Pages:   3" gives "3". A missing field gives an empty string.
QString PdfInfo(const QString& pdf, const QString& field)
{
    const QString out = RunTool(QStringLiteral("pdfinfo"), {pdf}).out;
    for (const QString& line : out.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        // Requiring colon > 0 skips lines that start with a colon, which would otherwise match an
        // empty field name.
        if (colon > 0 && line.left(colon).trimmed() == field)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QSizeF PdfPageSizeMm(const QString& pdf)
{
    // pdfinfo writes the size like "595.276 x 841.89 pts (A4)": parts 0 and 2 are the width and
    // height in points.
    const QStringList parts = PdfInfo(pdf, QStringLiteral("Page size")).split(u' ');
    if (parts.size() < 3)
        return {};
    const double mmPerPoint = 25.4 / 72;
    // One point is 25.4 / 72 mm, so 595.276 pt gives 210.0 mm.
    return {parts[0].toDouble() * mmPerPoint, parts[2].toDouble() * mmPerPoint};
}

QString PdfXmp(const QString& pdf) { return RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf}).out; }

QImage PdfPageImage(const QString& pdf, int page, int dpi, const QString& workDir)
{
    const QString prefix = workDir + QStringLiteral("/page");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QStringList DecodeBarcodes(const QString& imageFile)
{
    // --quiet drops zbarimg's summary line, so each non-blank line is one decoded symbol.
    const ToolResult result = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), imageFile});
    QStringList found;
    for (const QString& line : result.out.split(u'\n'))
        if (!line.trimmed().isEmpty())
            found << line.trimmed();
    return found;
}

namespace {

// The rows of a tool's table, below its heading and the line of dashes.
std::vector<QStringList> TableRows(const QString& out)
{
    std::vector<QStringList> rows;
    bool body = false;
    for (const QString& line : out.split(u'\n')) {
        if (body && !line.trimmed().isEmpty())
            rows.push_back(line.split(u' ', Qt::SkipEmptyParts));
        // The flag is set after its own line is tested, so the dash line itself is never taken as
        // a row. Cells split on spaces, so a value that contains spaces spans several cells.
        body = body || line.startsWith(QStringLiteral("----"));
    }
    return rows;
}

}  // namespace

std::vector<QStringList> PdfImageList(const QString& pdf)
{
    return TableRows(RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).out);
}

std::vector<QStringList> PdfFontList(const QString& pdf)
{
    return TableRows(RunTool(QStringLiteral("pdffonts"), {pdf}).out);
}

QStringList PdfProblems(const QString& pdf, const QString& workDir)
{
    QStringList problems;
    // Each tool counts against the PDF both through a non-zero exit and through any output line
    // that says Error or Warning.
    const auto check = [&problems](const QString& program, const QStringList& arguments) {
        const ToolResult result = RunTool(program, arguments);
        if (result.exitCode != 0)
            problems << program + QStringLiteral(" ended with ") + QString::number(result.exitCode);
        for (const QString& line : result.out.split(u'\n'))
            if (line.contains(QStringLiteral("Error")) || line.contains(QStringLiteral("Warning")))
                problems << program + QStringLiteral(": ") + line;
    };
    check(QStringLiteral("pdfinfo"), {pdf});
    // The text goes to /dev/null; only the parse and its diagnostics matter here.
    check(QStringLiteral("pdftotext"), {pdf, QStringLiteral("/dev/null")});
    // Rendering at 20 dpi keeps this cheap; the images land in the work folder under the
    // "problems" prefix.
    check(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                       workDir + QStringLiteral("/problems")});
    // qpdf is optional: without it, only the poppler tools judge the file.
    if (ToolAvailable(QStringLiteral("qpdf"))) {
        const ToolResult result = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        if (result.exitCode != 0)
            problems << QStringLiteral("qpdf: ") + result.out;
    }
    return problems;
}

// Returns the path it was given so a caller can write and check in one expression. Errors from
// FilterPages propagate to the test.
QString WritePdf(const report::PageSet& pages, const QString& path)
{
    report::PdfFilter filter;
    filter.SetFilePath(path);
    filter.FilterPages(pages);
    return path;
}

QRect DarkBox(const QImage& image, const QRect& region)
{
    // A null region means the whole image; any other region is clipped to the image.
    const QRect area = region.isNull() ? image.rect() : region.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // If no pixel is darker than gray 128, right is still -1 and a null QRect is returned.
    // Otherwise the box runs from the first to the last dark pixel, both inclusive.
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace reporttest
