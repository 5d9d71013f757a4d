#include "PdfTools.h"

#include <algorithm>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "report/SaveFilters.h"

namespace reporttest {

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
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAll());
    return result;
}

bool ToolAvailable(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QString PdfText(const QString& pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), args).out;
}

std::vector<PdfWord> PdfWords(const QString& pdf)
{
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    QSizeF size;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const double left = m.captured(3).toDouble();
        const double top = m.captured(4).toDouble();
        words.push_back({page, QRectF(left, top, m.captured(5).toDouble() - left, m.captured(6).toDouble() - top), size,
                         m.captured(7)});
    }
    return words;
}

QString PdfInfo(const QString& pdf, const QString& field)
{
    const QString out = RunTool(QStringLiteral("pdfinfo"), {pdf}).out;
    for (const QString& line : out.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && line.left(colon).trimmed() == field)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QSizeF PdfPageSizeMm(const QString& pdf)
{
    const QStringList parts = PdfInfo(pdf, QStringLiteral("Page size")).split(u' ');
    if (parts.size() < 3)
        return {};
    const double mmPerPoint = 25.4 / 72;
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
    const auto check = [&problems](const QString& program, const QStringList& arguments) {
        const ToolResult result = RunTool(program, arguments);
        if (result.exitCode != 0)
            problems << program + QStringLiteral(" ended with ") + QString::number(result.exitCode);
        for (const QString& line : result.out.split(u'\n'))
            if (line.contains(QStringLiteral("Error")) || line.contains(QStringLiteral("Warning")))
                problems << program + QStringLiteral(": ") + line;
    };
    check(QStringLiteral("pdfinfo"), {pdf});
    check(QStringLiteral("pdftotext"), {pdf, QStringLiteral("/dev/null")});
    check(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                       workDir + QStringLiteral("/problems")});
    if (ToolAvailable(QStringLiteral("qpdf"))) {
        const ToolResult result = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        if (result.exitCode != 0)
            problems << QStringLiteral("qpdf: ") + result.out;
    }
    return problems;
}

QString WritePdf(const report::PageSet& pages, const QString& path)
{
    report::PdfFilter filter;
    filter.SetFilePath(path);
    filter.FilterPages(pages);
    return path;
}

QRect DarkBox(const QImage& image, const QRect& region)
{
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
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace reporttest
