#include "report/PdfWriter.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "report/GlyphTable.h"
#include "report/TrueTypeFont.h"
#include "report/Units.h"

namespace report {

namespace {

// ------------------------------------------------------------ PDF syntax

// A number as PDF writes it: at most three decimals, no trailing zeros.
void AppendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value))
        value = 0;
    const double rounded = std::round(value * 1000) / 1000;
    char buffer[40];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 3);
    if (error != std::errc())
        end = buffer + 1, buffer[0] = '0';
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    out.append(buffer, end - buffer);
}

// A stream of PDF operators: numbers and words, each followed by a blank.
class Ops {
public:
    Ops& operator<<(int value) { return *this << static_cast<double>(value); }
    Ops& operator<<(double value)
    {
        AppendNumber(data_, value);
        data_.append(' ');
        return *this;
    }
    Ops& operator<<(const char* word)
    {
        data_.append(word);
        return *this;
    }
    Ops& operator<<(const QByteArray& bytes)
    {
        data_.append(bytes);
        return *this;
    }
    QByteArray& Data() { return data_; }

private:
    QByteArray data_;
};

// A text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray TextString(const QString& text)
{
    QByteArray out("<FEFF");
    out.reserve(6 + 4 * text.size());
    for (const QChar c : text)
        out.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    out.append('>');
    return out;
}

QByteArray Deflate(const QByteArray& data)
{
    // qCompress puts the length before the zlib stream a PDF wants.
    return qCompress(data, 1).mid(4);
}

QByteArray Ref(int object) { return QByteArray::number(object) + " 0 R"; }

// The file being written: numbered objects and the table of where each one
// starts.
class PdfFile {
public:
    PdfFile()
    {
        out_.reserve(1 << 16);
        out_.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }

    int Reserve()
    {
        offsets_.push_back(-1);
        return static_cast<int>(offsets_.size());
    }

    void Object(int id, const QByteArray& body)
    {
        Begin(id);
        out_.append(body);
        out_.append("\nendobj\n");
    }

    // A stream object; `dictionary` holds its entries without the length.
    void Stream(int id, QByteArray dictionary, const QByteArray& data, bool compress = true)
    {
        compress = compress && !data.isEmpty();
        const QByteArray bytes = compress ? Deflate(data) : data;
        if (compress)
            dictionary += " /Filter /FlateDecode";
        Begin(id);
        out_.append("<< ");
        out_.append(dictionary);
        out_.append(" /Length ");
        out_.append(QByteArray::number(bytes.size()));
        out_.append(" >>\nstream\n");
        out_.append(bytes);
        out_.append("\nendstream\nendobj\n");
    }

    QByteArray Finish(int catalog, int info)
    {
        const qsizetype xref = out_.size();
        out_.append("xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        for (const qint64 offset : offsets_)
            out_.append(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
        out_.append("trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " + Ref(catalog) +
                    " /Info " + Ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        return std::move(out_);
    }

private:
    void Begin(int id)
    {
        offsets_[static_cast<std::size_t>(id - 1)] = out_.size();
        out_.append(QByteArray::number(id) + " 0 obj\n");
    }

    QByteArray out_;
    std::vector<qint64> offsets_;
};

// ----------------------------------------------------------------- fonts

// The embeddable form of a font's table, read once per program run.
const TrueTypeFont& ProgramOf(const GlyphTable& table)
{
    static std::unordered_map<const GlyphTable*, std::unique_ptr<TrueTypeFont>> programs;  // GUI thread only
    auto& program = programs[&table];
    if (!program)
        program = std::make_unique<TrueTypeFont>(table.RawFont());
    return *program;
}

// One font of the document: the glyphs its texts use, numbered in order of
// first use (0 stays the missing glyph), and a character for each.
class PdfFont {
public:
    PdfFont(GlyphTable& table, QByteArray name)
        : table_(table), program_(ProgramOf(table)), name_(std::move(name)), glyphs_{0}, characters_{0}
    {
        subsetIndex_.emplace(0, 0);
    }

    const QByteArray& Name() const { return name_; }

    // The text as a hexadecimal string of subset glyph numbers.
    QByteArray Encode(const QString& text)
    {
        QByteArray out;
        out.reserve(2 + 4 * text.size());
        out.append('<');
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const QChar c : text) {
            const quint32 glyph = table_.GlyphOf(c).index;
            auto [it, added] = subsetIndex_.emplace(glyph, static_cast<quint32>(glyphs_.size()));
            if (added) {
                glyphs_.push_back(glyph);
                characters_.push_back(c.unicode());
            }
            const quint32 n = it->second;
            out.append(kHex[(n >> 12) & 0xF]).append(kHex[(n >> 8) & 0xF]).append(kHex[(n >> 4) & 0xF]).append(kHex[n & 0xF]);
        }
        out.append('>');
        return out;
    }

    void Write(PdfFile& file, int fontObject)
    {
        std::vector<quint32> glyphs = glyphs_;
        const QByteArray program = program_.Subset(glyphs);
        const double toThousandths = 1000.0 / program_.UnitsPerEm();
        const QByteArray baseName = Tag(glyphs) + '+' + QByteArray::fromStdString(program_.PostScriptName());

        const int descendant = file.Reserve();
        const int descriptor = file.Reserve();
        const int fontFile = file.Reserve();
        const int toUnicode = file.Reserve();
        file.Object(fontObject, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName +
                                    " /Encoding /Identity-H /DescendantFonts [" + Ref(descendant) +
                                    "] /ToUnicode " + Ref(toUnicode) + " >>");
        Ops widths;
        widths << "[0 [";
        for (const quint32 glyph : glyphs)
            widths << program_.AdvanceOf(glyph) * toThousandths;
        widths << "]]";
        file.Object(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseName +
                                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                    " /FontDescriptor " + Ref(descriptor) + " /CIDToGIDMap /Identity /DW 0 /W " +
                                    widths.Data() + " >>");
        const QRect box = program_.BoundingBox();
        Ops descriptorBody;
        descriptorBody << "<< /Type /FontDescriptor /FontName /" << baseName << " /Flags "
                       << double(4 | (program_.FixedPitch() ? 1 : 0) | (program_.ItalicAngle() != 0 ? 64 : 0))
                       << "/FontBBox [" << box.left() * toThousandths << box.top() * toThousandths
                       << box.right() * toThousandths << box.bottom() * toThousandths << "] /ItalicAngle "
                       << program_.ItalicAngle() << "/Ascent " << program_.Ascent() * toThousandths << "/Descent "
                       << program_.Descent() * toThousandths << "/CapHeight " << program_.CapHeight() * toThousandths
                       << "/StemV 80 /FontFile2 " << Ref(fontFile) << " >>";
        file.Object(descriptor, descriptorBody.Data());
        file.Stream(fontFile, "/Length1 " + QByteArray::number(program.size()), program);
        file.Stream(toUnicode, QByteArray(), ToUnicodeMap());
    }

private:
    // The six capital letters that mark a subset, from the glyphs it holds.
    static QByteArray Tag(const std::vector<quint32>& glyphs)
    {
        quint32 hash = 2166136261u;
        for (const quint32 glyph : glyphs)
            hash = (hash ^ glyph) * 16777619u;
        QByteArray tag;
        for (int i = 0; i < 6; ++i, hash /= 26)
            tag.append(static_cast<char>('A' + hash % 26));
        return tag;
    }

    // The character each subset glyph stands for, for searching and copying.
    QByteArray ToUnicodeMap() const
    {
        QByteArray map(
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
        const auto hex4 = [](quint32 n) { return QByteArray::number(n | 0x10000, 16).mid(1).toUpper(); };
        std::vector<std::pair<quint32, char16_t>> entries;
        for (std::size_t i = 1; i < characters_.size(); ++i)
            entries.emplace_back(static_cast<quint32>(i), characters_[i]);
        for (std::size_t start = 0; start < entries.size(); start += 100) {
            const std::size_t end = std::min(entries.size(), start + 100);
            map += QByteArray::number(static_cast<qulonglong>(end - start)) + " beginbfchar\n";
            for (std::size_t i = start; i < end; ++i)
                map += '<' + hex4(entries[i].first) + "> <" + hex4(entries[i].second) + ">\n";
            map += "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return map;
    }

    GlyphTable& table_;
    const TrueTypeFont& program_;
    QByteArray name_;
    std::vector<quint32> glyphs_;        // subset number -> glyph of the font
    std::vector<char16_t> characters_;   // subset number -> character
    std::unordered_map<quint32, quint32> subsetIndex_;
};

// ------------------------------------------------------------- resources

// Fonts, pictures and transparency states shared by every page.
class Resources {
public:
    explicit Resources(PdfFile& file) : file_(file) {}

    PdfFont& FontFor(const Font& font)
    {
        GlyphTable& table = GlyphTable::Of(font);
        auto& entry = fonts_[&table];
        if (!entry.font) {
            entry.object = file_.Reserve();
            entry.font = std::make_unique<PdfFont>(table, "F" + QByteArray::number(fonts_.size()));
        }
        return *entry.font;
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
            file_.Object(object, body.Data());
            it = opacities_.emplace(alpha, std::make_pair(name, object)).first;
        }
        return it->second.first;
    }

    // Writes the fonts and the resource dictionary itself.
    void Write(int object)
    {
        QByteArray body("<< /ProcSet [/PDF /Text /ImageB /ImageC]");
        body += " /Font <<";
        for (auto& [table, entry] : fonts_) {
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
        const bool alpha = source.hasAlphaChannel() && HasTransparency(source);
        // Colours without their alpha: premultiplied pixels would come out
        // darker where the picture is partly transparent.
        const QImage straight = alpha ? source.convertToFormat(QImage::Format_ARGB32) : source;
        const bool gray = straight.allGray();
        const QImage pixels = straight.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        const int rowBytes = pixels.width() * (gray ? 1 : 3);
        QByteArray data;
        data.reserve(static_cast<qsizetype>(rowBytes) * pixels.height());
        for (int y = 0; y < pixels.height(); ++y)
            data.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
        QByteArray dictionary = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(pixels.width()) +
                                " /Height " + QByteArray::number(pixels.height()) + " /ColorSpace " +
                                (gray ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8";
        if (smooth)
            dictionary += " /Interpolate true";
        if (alpha) {
            const int mask = file_.Reserve();
            const QImage coverage = source.convertToFormat(QImage::Format_Alpha8);
            QByteArray maskData;
            for (int y = 0; y < coverage.height(); ++y)
                maskData.append(reinterpret_cast<const char*>(coverage.constScanLine(y)), coverage.width());
            file_.Stream(mask, "/Type /XObject /Subtype /Image /Width " + QByteArray::number(coverage.width()) +
                                   " /Height " + QByteArray::number(coverage.height()) +
                                   " /ColorSpace /DeviceGray /BitsPerComponent 8",
                         maskData);
            dictionary += " /SMask " + Ref(mask);
        }
        file_.Stream(object, dictionary, data);
    }

    static bool HasTransparency(const QImage& image)
    {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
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
    PdfFile& file_;
    std::map<const GlyphTable*, FontEntry> fonts_;
    std::map<std::pair<qint64, bool>, std::pair<QByteArray, int>> images_;
    std::map<int, std::pair<QByteArray, int>> opacities_;
};

// ---------------------------------------------------------------- pages

// The operators of one page. Coordinates stay in report units: the page
// starts with a transform to PDF points with the origin at the top-left
// corner and y growing downwards, as in the layout.
class PageContent {
public:
    PageContent(Resources& resources, double heightPoints) : resources_(resources)
    {
        const double scale = kPointsPerInch / kUnitsPerInch;
        ops_ << "q " << scale << 0 << 0 << -scale << 0 << heightPoints << "cm\n";
    }

    QByteArray Finish()
    {
        SetClip(QRectF());
        ops_ << "Q\n";
        return std::move(ops_.Data());
    }

    void SetClip(const QRectF& clip)
    {
        if (clipped_) {
            ops_ << "Q\n";
            ForgetState();
        }
        clipped_ = !clip.isEmpty();
        if (clipped_)
            ops_ << "q " << clip.x() << clip.y() << clip.width() << clip.height() << "re W n\n";
    }

    void operator()(const TextItem& item)
    {
        if (item.text.isEmpty())
            return;
        const bool translucent = BeginOpacity(item.color);
        SetFill(item.color);
        PdfFont& font = resources_.FontFor(item.font);
        const double size = GlyphTable::EmUnits(item.font);
        if (&font != font_ || size != fontSize_) {
            ops_ << "/" << font.Name() << " " << size << "Tf\n";
            font_ = &font;
            fontSize_ = size;
        }
        // The text's own frame: its start, turned by the text's angle; the
        // glyphs' y axis points up, against the page's.
        const QRectF& b = item.box;
        QPointF corner = b.topLeft();
        double cos = 1;
        double sin = 0;
        switch (item.angle) {
        case 90: corner = b.bottomLeft(), cos = 0, sin = -1; break;
        case 180: corner = b.bottomRight(), cos = -1, sin = 0; break;
        case 270: corner = b.topRight(), cos = 0, sin = 1; break;
        default: break;
        }
        const QPointF o = item.origin;
        const QPointF start(corner.x() + cos * o.x() - sin * o.y(), corner.y() + sin * o.x() + cos * o.y());
        ops_ << "BT " << cos << sin << sin << -cos << start.x() << start.y() << "Tm " << font.Encode(item.text)
             << " Tj ET\n";
        EndOpacity(translucent);
    }

    void operator()(const LineItem& item)
    {
        const bool translucent = BeginOpacity(item.color);
        SetStroke(item.color, item.width, item.style);
        ops_ << item.from.x() << item.from.y() << "m " << item.to.x() << item.to.y() << "l S\n";
        EndOpacity(translucent);
    }

    void operator()(const RectItem& item)
    {
        const QRectF& r = item.rect;
        if (item.fill.alpha() > 0) {
            const bool translucent = BeginOpacity(item.fill);
            SetFill(item.fill);
            ops_ << r.x() << r.y() << r.width() << r.height() << "re f\n";
            EndOpacity(translucent);
        }
        if (item.pen.alpha() > 0 && item.penWidth > 0) {
            const bool translucent = BeginOpacity(item.pen);
            const double w = SetStroke(item.pen, item.penWidth, item.style);
            // The border lies inside the rectangle.
            ops_ << r.x() + w / 2 << r.y() + w / 2 << r.width() - w << r.height() - w << "re S\n";
            EndOpacity(translucent);
        }
    }

    void operator()(const ImageItem& item)
    {
        if (item.image.isNull())
            return;
        const QByteArray name = resources_.Image(item.image, item.smooth);
        const QRectF& t = item.target;
        ops_ << "q " << t.width() << 0 << 0 << -t.height() << t.x() << t.bottom() << "cm /" << name << " Do Q\n";
    }

private:
    // The thinnest line drawn, in report units.
    static constexpr double kThinnest = 0.04;

    void ForgetState()
    {
        fill_.reset();
        stroke_.reset();
        lineWidth_ = -1;
        dash_ = -1;
        font_ = nullptr;
        fontSize_ = 0;
    }

    void SetFill(const QColor& color)
    {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        if (fill_ != rgb) {
            ops_ << color.redF() << color.greenF() << color.blueF() << "rg\n";
            fill_ = rgb;
        }
    }

    double SetStroke(const QColor& color, double width, PenStyle style)
    {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        if (stroke_ != rgb) {
            ops_ << color.redF() << color.greenF() << color.blueF() << "RG\n";
            stroke_ = rgb;
        }
        const double w = std::max(width, kThinnest);
        if (w != lineWidth_) {
            ops_ << w << "w\n";
            lineWidth_ = w;
            dash_ = -1;
        }
        const int dash = static_cast<int>(style);
        if (dash != dash_) {
            // Dashes and dots measured in line widths, with flat ends.
            switch (style) {
            case PenStyle::Dash: ops_ << "[" << 4 * w << 2 * w << "] 0 d\n"; break;
            case PenStyle::Dot: ops_ << "[" << w << 2 * w << "] 0 d\n"; break;
            case PenStyle::Solid: ops_ << "[] 0 d\n"; break;
            }
            dash_ = dash;
        }
        return w;
    }

    bool BeginOpacity(const QColor& color)
    {
        if (color.alpha() >= 255)
            return false;
        ops_ << "q /" << resources_.Opacity(color.alpha()) << " gs\n";
        return true;
    }

    void EndOpacity(bool translucent)
    {
        if (!translucent)
            return;
        ops_ << "Q\n";
        ForgetState();
    }

    Resources& resources_;
    Ops ops_;
    bool clipped_ = false;
    std::optional<QRgb> fill_;
    std::optional<QRgb> stroke_;
    double lineWidth_ = -1;
    int dash_ = -1;
    const PdfFont* font_ = nullptr;
    double fontSize_ = 0;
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
    QByteArray kids;
    for (int i = 0; i < pages.PageCount(); ++i) {
        const Page& page = pages.pages[static_cast<std::size_t>(i)];
        const double width = page.sizeMm.width() * kPointsPerInch / kMillimetresPerInch;
        const double height = page.sizeMm.height() * kPointsPerInch / kMillimetresPerInch;
        PageContent content(resources, height);
        bool first = true;
        QRectF clip;
        for (const PageItem& item : page.items) {
            if (first || item.clip != clip) {
                content.SetClip(item.clip);
                clip = item.clip;
                first = false;
            }
            std::visit(content, item.body);
        }
        const int pageObject = file.Reserve();
        const int contents = file.Reserve();
        file.Stream(contents, QByteArray(), content.Finish());
        Ops box;
        box << "[0 0 " << width << height << "]";
        file.Object(pageObject, "<< /Type /Page /Parent " + Ref(pageTree) + " /MediaBox " + box.Data() +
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
