#include "report/PdfWriter.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "report/GlyphTable.h"
#include "report/PdfFile.h"
#include "report/PdfFont.h"
#include "report/Units.h"

namespace report {

namespace {

using pdf::Ops;
using pdf::PdfFile;
using pdf::PdfFont;
using pdf::Ref;
using pdf::TextString;

constexpr double kPointsPerUnit = kPointsPerInch / kUnitsPerInch;

// ------------------------------------------------------------- resources

// Fonts, pictures and transparency states shared by every page.
class Resources {
public:
    explicit Resources(PdfFile& file) : file_(file) {}

    PdfFont& FontFor(const Font& font)
    {
        // A page set uses a handful of families and styles: the ones met
        // before are found without building the glyph table's key.
        for (const StyleEntry& style : styles_)
            if (style.name == font.name && style.bold == font.bold && style.italic == font.italic)
                return *style.font;
        GlyphTable& table = GlyphTable::Of(font);
        auto [it, added] = fontIndex_.emplace(&table, fonts_.size());
        if (added)
            fonts_.push_back(FontEntry{file_.Reserve(),
                                       std::make_unique<PdfFont>(table, "F" + QByteArray::number(fonts_.size() + 1))});
        PdfFont& found = *fonts_[it->second].font;
        styles_.push_back(StyleEntry{font.name, font.bold, font.italic, &found});
        return found;
    }

    // The name of a picture, written the first time it is drawn.
    QByteArray Image(const QImage& image, bool smooth)
    {
        const auto key = std::make_pair(image.cacheKey(), smooth);
        auto it = images_.find(key);
        if (it == images_.end()) {
            const QByteArray name = "Im" + QByteArray::number(images_.size() + 1);
            const int object = file_.Reserve();
            WriteImage(object, image, smooth);
            it = images_.emplace(key, std::make_pair(name, object)).first;
        }
        return it->second.first;
    }

    // The name of a graphics state drawing with that opacity (0-255).
    QByteArray Opacity(int alpha)
    {
        auto it = opacities_.find(alpha);
        if (it == opacities_.end()) {
            const QByteArray name = "GS" + QByteArray::number(alpha);
            const int object = file_.Reserve();
            Ops body;
            body << "<< /Type /ExtGState /ca " << alpha / 255.0 << "/CA " << alpha / 255.0 << ">>";
            file_.Object(object, body.View());
            it = opacities_.emplace(alpha, std::make_pair(name, object)).first;
        }
        return it->second.first;
    }

    // Writes the fonts and the resource dictionary itself.
    void Write(int object)
    {
        QByteArray body("<< /ProcSet [/PDF /Text /ImageB /ImageC]");
        body += " /Font <<";
        for (const FontEntry& entry : fonts_) {
            entry.font->Write(file_, entry.object);
            body += " /" + entry.font->Name() + ' ' + Ref(entry.object);
        }
        body += " >> /XObject <<";
        for (const auto& [key, image] : images_)
            body += " /" + image.first + ' ' + Ref(image.second);
        body += " >> /ExtGState <<";
        for (const auto& [alpha, state] : opacities_)
            body += " /" + state.first + ' ' + Ref(state.second);
        body += " >> >>";
        file_.Object(object, body);
    }

private:
    void WriteImage(int object, const QImage& source, bool smooth)
    {
        // Colours without their alpha: premultiplied pixels would come out
        // darker where the picture is partly transparent.
        const QImage straight = source.hasAlphaChannel() ? source.convertToFormat(QImage::Format_ARGB32) : source;
        const bool alpha = straight.hasAlphaChannel() && HasTransparency(straight);
        const bool gray = straight.allGray();
        const QImage pixels = straight.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        QByteArray dictionary = ImageDictionary(pixels, gray ? 1 : 3);
        if (smooth)
            dictionary += " /Interpolate true";
        if (alpha) {
            const int mask = file_.Reserve();
            const QImage coverage = straight.convertToFormat(QImage::Format_Alpha8);
            file_.Stream(mask, ImageDictionary(coverage, 1), RowsUp(coverage, 1));
            dictionary += " /SMask " + Ref(mask);
        }
        file_.Stream(object, dictionary, RowsUp(pixels, gray ? 1 : 3));
    }

    // The entries of an image of 8-bit samples, grey or RGB, whose rows are
    // written as RowsUp writes them.
    static QByteArray ImageDictionary(const QImage& image, int colors)
    {
        const QByteArray width = QByteArray::number(image.width());
        return "/Type /XObject /Subtype /Image /Width " + width + " /Height " + QByteArray::number(image.height()) +
               (colors == 1 ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") +
               " /BitsPerComponent 8 /DecodeParms << /Predictor 12 /Colors " + QByteArray::number(colors) +
               " /Columns " + width + " >>";
    }

    // The samples row after row, without the padding of the image's lines,
    // each row as its difference from the row above (the PNG "Up" filter):
    // pictures enlarged by repeating rows, such as module bitmaps, deflate
    // to a fraction of their size.
    static QByteArray RowsUp(const QImage& image, int bytesPerPixel)
    {
        const qsizetype rowBytes = static_cast<qsizetype>(image.width()) * bytesPerPixel;
        QByteArray data(image.height() * (rowBytes + 1), Qt::Uninitialized);
        auto* out = reinterpret_cast<uchar*>(data.data());
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            const uchar* above = y > 0 ? image.constScanLine(y - 1) : nullptr;
            *out++ = 2;  // the filter of the row: Up
            for (qsizetype x = 0; x < rowBytes; ++x)
                *out++ = static_cast<uchar>(row[x] - (above ? above[x] : 0));
        }
        return data;
    }

    // Whether an ARGB32 image has a pixel that is not fully opaque.
    static bool HasTransparency(const QImage& argb)
    {
        for (int y = 0; y < argb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return true;
        }
        return false;
    }

    struct FontEntry {
        int object = 0;
        std::unique_ptr<PdfFont> font;
    };
    struct StyleEntry {
        std::string name;
        bool bold = false;
        bool italic = false;
        PdfFont* font = nullptr;
    };
    PdfFile& file_;
    std::vector<StyleEntry> styles_;
    std::vector<FontEntry> fonts_;  // in order of first use, so files come out alike
    std::unordered_map<const GlyphTable*, std::size_t> fontIndex_;
    std::map<std::pair<qint64, bool>, std::pair<QByteArray, int>> images_;
    std::map<int, std::pair<QByteArray, int>> opacities_;
};

// ---------------------------------------------------------------- pages

// The operators of one page. Coordinates stay in report units: the page
// starts with a transform to PDF points with the origin at the top-left
// corner and y growing downwards, as in the layout. A clip's items are
// written from the clip's top, so rows that look alike are written alike
// and compress to little. Colours, pens and fonts are written only when
// they change, and where they can outlive the clip's group.
class PageContent {
public:
    // `ops` is emptied and holds the page's operators.
    PageContent(Resources& resources, Ops& ops, double heightPoints) : resources_(resources), ops_(ops)
    {
        ops_.Clear();
        ops_ << "q " << kPointsPerUnit << 0 << 0 << -kPointsPerUnit << 0 << heightPoints << "cm\n";
    }

    QByteArrayView Finish()
    {
        SetClip(QRectF());
        ops_ << "Q\n";
        return ops_.View();
    }

    // The clip of the items that follow; its group opens with its first
    // drawn item.
    void SetClip(const QRectF& clip)
    {
        if (clipOpen_) {
            Restore();
            clipOpen_ = false;
            top_ = 0;
        }
        pendingClip_ = clip;
    }

    void operator()(const TextItem& item)
    {
        if (item.text.isEmpty())
            return;
        SetFill(item.color);
        PdfFont& font = resources_.FontFor(item.font);
        SetFont(font, GlyphTable::EmUnits(item.font));
        OpenClip();
        const bool translucent = BeginOpacity(item.color);
        // The text's own frame: its start, turned by the text's angle; the
        // glyphs' y axis points up, against the page's.
        const QRectF& b = item.box;
        QPointF corner = b.topLeft();
        int cos = 1;
        int sin = 0;
        switch (item.angle) {
        case 90: corner = b.bottomLeft(), cos = 0, sin = -1; break;
        case 180: corner = b.bottomRight(), cos = -1, sin = 0; break;
        case 270: corner = b.topRight(), cos = 0, sin = 1; break;
        default: break;
        }
        const QPointF o = item.origin;
        const QPointF start(corner.x() + cos * o.x() - sin * o.y(), corner.y() + sin * o.x() + cos * o.y());
        ops_ << "BT " << cos << sin << sin << -cos << start.x() << Y(start.y()) << "Tm ";
        font.Encode(item.text, ops_);
        ops_ << " Tj ET\n";
        EndOpacity(translucent);
    }

    void operator()(const LineItem& item)
    {
        SetStroke(item.color, item.width, item.style);
        OpenClip();
        const bool translucent = BeginOpacity(item.color);
        ops_ << item.from.x() << Y(item.from.y()) << "m " << item.to.x() << Y(item.to.y()) << "l S\n";
        EndOpacity(translucent);
    }

    void operator()(const RectItem& item)
    {
        const QRectF& r = item.rect;
        const bool filled = item.fill.alpha() > 0;
        const bool bordered = item.pen.alpha() > 0 && item.penWidth > 0;
        if (filled)
            SetFill(item.fill);
        if (bordered)
            SetStroke(item.pen, item.penWidth, item.style);
        if (filled || bordered)
            OpenClip();
        if (filled) {
            const bool translucent = BeginOpacity(item.fill);
            ops_ << r.x() << Y(r.y()) << r.width() << r.height() << "re f\n";
            EndOpacity(translucent);
        }
        if (bordered) {
            const bool translucent = BeginOpacity(item.pen);
            const double w = SetStroke(item.pen, item.penWidth, item.style);
            // The border lies inside the rectangle.
            ops_ << r.x() + w / 2 << Y(r.y() + w / 2) << r.width() - w << r.height() - w << "re S\n";
            EndOpacity(translucent);
        }
    }

    void operator()(const ImageItem& item)
    {
        if (item.image.isNull())
            return;
        const QByteArray name = resources_.Image(item.image, item.smooth);
        OpenClip();
        const QRectF& t = item.target;
        ops_ << "q " << t.width() << 0 << 0 << -t.height() << t.x() << Y(t.bottom()) << "cm /" << name << " Do Q\n";
    }

private:
    // The thinnest line drawn, in report units.
    static constexpr double kThinnest = 0.04;

    // What the operators have set, starting from what a page starts with:
    // black, lines one unit wide and solid, no font.
    struct State {
        QRgb fill = 0;
        QRgb stroke = 0;
        double lineWidth = 1;
        PenStyle dash = PenStyle::Solid;
        double dashWidth = 1;  // the line width a dash pattern was measured in
        const PdfFont* font = nullptr;
        double fontSize = 0;
    };

    double Y(double y) const { return y - top_; }

    void Save()
    {
        ops_ << "q ";
        saved_.push_back(state_);
    }

    void Restore()
    {
        ops_ << "Q\n";
        state_ = saved_.back();
        saved_.pop_back();
    }

    void OpenClip()
    {
        if (pendingClip_.isEmpty())
            return;
        const QRectF clip = pendingClip_;
        pendingClip_ = QRectF();
        Save();
        top_ = clip.y();
        ops_ << "1 0 0 1 0 " << top_ << "cm " << clip.x() << 0 << clip.width() << clip.height() << "re W n\n";
        clipOpen_ = true;
    }

    void SetFill(const QColor& color)
    {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        if (state_.fill != rgb) {
            ops_ << color.redF() << color.greenF() << color.blueF() << "rg\n";
            state_.fill = rgb;
        }
    }

    void SetFont(const PdfFont& font, double size)
    {
        if (&font != state_.font || size != state_.fontSize) {
            ops_ << "/" << font.Name() << " " << size << "Tf\n";
            state_.font = &font;
            state_.fontSize = size;
        }
    }

    double SetStroke(const QColor& color, double width, PenStyle style)
    {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        if (state_.stroke != rgb) {
            ops_ << color.redF() << color.greenF() << color.blueF() << "RG\n";
            state_.stroke = rgb;
        }
        const double w = std::max(width, kThinnest);
        if (w != state_.lineWidth) {
            ops_ << w << "w\n";
            state_.lineWidth = w;
        }
        // Dashes and dots measured in line widths, with flat ends.
        if (style != state_.dash || (style != PenStyle::Solid && w != state_.dashWidth)) {
            switch (style) {
            case PenStyle::Dash: ops_ << "[" << 4 * w << 2 * w << "] 0 d\n"; break;
            case PenStyle::Dot: ops_ << "[" << w << 2 * w << "] 0 d\n"; break;
            case PenStyle::Solid: ops_ << "[] 0 d\n"; break;
            }
            state_.dash = style;
            state_.dashWidth = w;
        }
        return w;
    }

    bool BeginOpacity(const QColor& color)
    {
        if (color.alpha() >= 255)
            return false;
        Save();
        ops_ << "/" << resources_.Opacity(color.alpha()) << " gs\n";
        return true;
    }

    void EndOpacity(bool translucent)
    {
        if (translucent)
            Restore();
    }

    Resources& resources_;
    Ops& ops_;
    State state_;
    std::vector<State> saved_;
    QRectF pendingClip_;  // empty: none
    bool clipOpen_ = false;
    double top_ = 0;  // where the open clip's items are written from
};

QByteArray PdfDate(const QDateTime& time)
{
    const int offset = time.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : (offset > 0 ? "+" : "-") +
                                              QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + "'" +
                                              QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + "'";
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ")";
}

}  // namespace

QByteArray WritePdf(const PageSet& pages, const PdfDocumentInfo& info, const std::function<void(int)>& pageWritten)
{
    PdfFile file;
    const int catalog = file.Reserve();
    const int pageTree = file.Reserve();
    const int resourcesObject = file.Reserve();
    Resources resources(file);
    Ops pageOps;  // one buffer for every page's operators
    QByteArray kids;
    for (int i = 0; i < pages.PageCount(); ++i) {
        const Page& page = pages.pages[static_cast<std::size_t>(i)];
        const QSizeF size = page.SizeUnits() * kPointsPerUnit;
        PageContent content(resources, pageOps, size.height());
        ReplayItems(page, [&content](const QRectF& clip) { content.SetClip(clip); }, content);
        const int pageObject = file.Reserve();
        const int contents = file.Reserve();
        file.Stream(contents, QByteArrayView(), content.Finish());
        Ops box;
        box << "[0 0 " << size.width() << size.height() << "]";
        file.Object(pageObject, "<< /Type /Page /Parent " + Ref(pageTree) + " /MediaBox " +
                                    box.ToByteArray() +
                                    " /Resources " + Ref(resourcesObject) + " /Contents " + Ref(contents) + " >>");
        kids += Ref(pageObject) + ' ';
        if (pageWritten)
            pageWritten(i);
    }
    resources.Write(resourcesObject);
    file.Object(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.PageCount()) +
                              " >>");

    QByteArray catalogBody = "<< /Type /Catalog /Pages " + Ref(pageTree);
    if (!info.xmpMetadata.isEmpty()) {
        const int metadata = file.Reserve();
        file.Stream(metadata, "/Type /Metadata /Subtype /XML", info.xmpMetadata, false);
        catalogBody += " /Metadata " + Ref(metadata);
    }
    file.Object(catalog, catalogBody + " >>");

    QByteArray infoBody = "<<";
    const std::pair<const char*, const QString*> fields[] = {{"Title", &info.title},     {"Author", &info.author},
                                                             {"Keywords", &info.keywords}, {"Creator", &info.creator},
                                                             {"Producer", &info.producer}};
    for (const auto& [key, value] : fields)
        if (!value->isEmpty())
            infoBody += " /" + QByteArray(key) + ' ' + TextString(*value);
    infoBody += " /CreationDate " + PdfDate(QDateTime::currentDateTime()) + " >>";
    const int infoObject = file.Reserve();
    file.Object(infoObject, infoBody);
    return file.Finish(catalog, infoObject);
}

}  // namespace report
