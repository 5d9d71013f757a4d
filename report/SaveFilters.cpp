#include "report/SaveFilters.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cmath>

#include "report/PdfWriter.h"
#include "report/Progress.h"
#include "report/QtText.h"
#include "report/ReportError.h"
#include "rtl/Files.h"

namespace report {

// ------------------------------------------------------------- SaveFilter

SaveFilter::~SaveFilter() = default;

void SaveFilter::SetFileName(const std::string& fileName) { path_ = ToQString(fileName); }

void SaveFilter::CheckTarget(const PageSet& pages) const
{
    if (path_.trimmed().isEmpty())
        throw EReportError("Nome de arquivo não informado (" + displayName_ + ")");
    if (pages.Empty())
        throw EReportError("O relatório não tem páginas para salvar");
}

// -------------------------------------------------------------- PdfFilter

namespace {

QString XmlEscape(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

namespace {

// A file that could not be created or written: the message with the
// system's reason, as errno gives it right after the failure (none when it
// gives none).
[[noreturn]] void ThrowFileError(const char* what, const QString& path, int error)
{
    std::string message = std::string(what) + " \"" + FromQString(path) + "\"";
    if (error != 0)
        message += ". " + rtl::SystemErrorText(error);
    throw rtl::EFCreateError(message);
}

}  // namespace

PdfFilter::PdfFilter() : SaveFilter("Documento PDF") {}

QByteArray PdfFilter::XmpMetadata(const QString& fallbackTitle) const
{
    const QString title = title_.empty() ? fallbackTitle : ToQString(title_);
    QString xmp;
    xmp += QStringLiteral(u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          u"<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          u"<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          u"<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          u"xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n");
    xmp += QStringLiteral(u"<dc:format>application/pdf</dc:format>\n");
    xmp += QStringLiteral(u"<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
               .arg(XmlEscape(title));
    if (!author_.empty())
        xmp += QStringLiteral(u"<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(XmlEscape(ToQString(author_)));
    if (!keywords_.empty())
        xmp += QStringLiteral(u"<pdf:Keywords>%1</pdf:Keywords>\n").arg(XmlEscape(ToQString(keywords_)));
    if (!creator_.empty())
        xmp += QStringLiteral(u"<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(XmlEscape(ToQString(creator_)));
    xmp += QStringLiteral(u"</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xmp.toUtf8();
}

void PdfFilter::FilterPages(const PageSet& pages)
{
    CheckTarget(pages);
    const QString path = FilePath();
    // Written under a temporary name and renamed at the end, so that a
    // failure leaves no half-written file behind.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        ThrowFileError("Não foi possível criar o arquivo", path, errno);
    PdfDocumentInfo info;
    info.title = title_.empty() ? ToQString(pages.title) : ToQString(title_);
    info.author = ToQString(author_);
    info.keywords = ToQString(keywords_);
    info.creator = ToQString(creator_);
    info.producer = ToQString(kEngineBanner);
    info.xmpMetadata = XmpMetadata(ToQString(pages.title));
    ProgressWindow progress(ShowProgress(), QStringLiteral(u"Salvando PDF"), pages.PageCount());
    const QByteArray pdf = WritePdf(pages, info, [&progress](int page) { progress.Step(page); });
    errno = 0;
    if (file.write(pdf) != pdf.size() || !file.commit())
        ThrowFileError("Não foi possível gravar o arquivo", path, errno);
}

// ------------------------------------------------------------- HtmlFilter

namespace {

QString Px(double units) { return QString::number(units, 'f', 2) + QStringLiteral("px"); }

QString CssColor(const QColor& color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

QString CssBorderStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return QStringLiteral("dashed");
    case PenStyle::Dot: return QStringLiteral("dotted");
    case PenStyle::Solid: break;
    }
    return QStringLiteral("solid");
}

QString GenericFamily(const QString& family)
{
    if (family.contains(QStringLiteral("Mono"), Qt::CaseInsensitive) ||
        family.contains(QStringLiteral("Courier"), Qt::CaseInsensitive))
        return QStringLiteral("monospace");
    if (family.contains(QStringLiteral("Serif"), Qt::CaseInsensitive) &&
        !family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive))
        return QStringLiteral("serif");
    if (family.contains(QStringLiteral("Times"), Qt::CaseInsensitive))
        return QStringLiteral("serif");
    return QStringLiteral("sans-serif");
}

class HtmlItemWriter {
public:
    explicit HtmlItemWriter(QString& out) : out_(out) {}

    void operator()(const TextItem& item) const
    {
        if (item.text.isEmpty())
            return;
        const FontMetrics metrics = MeasureFont(item.font);
        const QString family = ResolveFontFamily(item.font.name);
        QString style = QStringLiteral("font-family:'%1','%2',%3;font-size:%4pt;color:%5;line-height:%6;")
                            .arg(family.toHtmlEscaped(), ToQString(item.font.name).toHtmlEscaped(),
                                 GenericFamily(family))
                            .arg(item.font.size, 0, 'f', 2)
                            .arg(CssColor(item.color), Px(metrics.lineHeight));
        if (item.font.bold)
            style += QStringLiteral("font-weight:bold;");
        if (item.font.italic)
            style += QStringLiteral("font-style:italic;");
        const QPointF start(item.origin.x(), item.origin.y() - metrics.ascent);
        QPointF anchor = item.box.topLeft();
        QString transform;
        switch (item.angle) {
        case 90: anchor = item.box.bottomLeft(); transform = QStringLiteral("rotate(-90deg) "); break;
        case 180: anchor = item.box.bottomRight(); transform = QStringLiteral("rotate(180deg) "); break;
        case 270: anchor = item.box.topRight(); transform = QStringLiteral("rotate(90deg) "); break;
        default: break;
        }
        style += QStringLiteral("left:%1;top:%2;transform-origin:0 0;transform:%3translate(%4,%5);")
                     .arg(Px(anchor.x()), Px(anchor.y()), transform, Px(start.x()), Px(start.y()));
        out_ += QStringLiteral("<span style=\"%1\">%2</span>\n").arg(style, item.text.toHtmlEscaped());
    }

    void operator()(const LineItem& item) const
    {
        const bool horizontal = std::abs(item.from.y() - item.to.y()) < std::abs(item.from.x() - item.to.x());
        const double x = std::min(item.from.x(), item.to.x());
        const double y = std::min(item.from.y(), item.to.y());
        const QString border = QStringLiteral("%1 %2 %3").arg(Px(item.width), CssBorderStyle(item.style),
                                                             CssColor(item.color));
        if (horizontal)
            out_ += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:0;border-top:%4\"></div>\n")
                        .arg(Px(x), Px(y - item.width / 2), Px(std::abs(item.to.x() - item.from.x())), border);
        else
            out_ += QStringLiteral("<div style=\"left:%1;top:%2;width:0;height:%3;border-left:%4\"></div>\n")
                        .arg(Px(x - item.width / 2), Px(y), Px(std::abs(item.to.y() - item.from.y())), border);
    }

    void operator()(const RectItem& item) const
    {
        QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;box-sizing:border-box;")
                            .arg(Px(item.rect.left()), Px(item.rect.top()), Px(item.rect.width()),
                                 Px(item.rect.height()));
        if (item.fill.alpha() > 0)
            style += QStringLiteral("background:%1;").arg(CssColor(item.fill));
        if (item.pen.alpha() > 0 && item.penWidth > 0)
            style += QStringLiteral("border:%1 %2 %3;").arg(Px(item.penWidth), CssBorderStyle(item.style),
                                                           CssColor(item.pen));
        out_ += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
    }

    void operator()(const ImageItem& item) const
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        item.image.save(&buffer, "PNG");
        out_ += QStringLiteral("<img alt=\"\" style=\"left:%1;top:%2;width:%3;height:%4;%5\" "
                               "src=\"data:image/png;base64,%6\">\n")
                    .arg(Px(item.target.left()), Px(item.target.top()), Px(item.target.width()),
                         Px(item.target.height()),
                         item.smooth ? QString() : QStringLiteral("image-rendering:pixelated;"),
                         QString::fromLatin1(png.toBase64()));
    }

private:
    QString& out_;
};

}  // namespace

HtmlFilter::HtmlFilter() : SaveFilter("Página da Web (HTML)") {}

QString HtmlFilter::ToHtml(const PageSet& pages)
{
    QString out;
    out += QStringLiteral(
               "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
               "body{background:#808080;margin:0;padding:8px}\n"
               ".page{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden}\n"
               ".page *{position:absolute;margin:0;padding:0;white-space:pre}\n"
               "</style>\n</head>\n<body>\n")
               .arg(ToQString(pages.title).toHtmlEscaped());
    HtmlItemWriter writer(out);
    for (int i = 0; i < pages.PageCount(); ++i) {
        const Page& page = pages.pages[static_cast<std::size_t>(i)];
        const QSizeF size = page.SizeUnits();
        out += QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3\">\n")
                   .arg(i + 1)
                   .arg(Px(size.width()), Px(size.height()));
        for (const PageItem& item : page.items)
            std::visit(writer, item.body);
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

void HtmlFilter::FilterPages(const PageSet& pages)
{
    CheckTarget(pages);
    const QString path = FilePath();
    ProgressWindow progress(ShowProgress(), QStringLiteral(u"Salvando HTML"), 1);
    const QByteArray html = ToHtml(pages).toUtf8();
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit())
        ThrowFileError("Não foi possível criar o arquivo", path, errno);
    progress.Step(0);
}

}  // namespace report
