/*
 * Draws prepared pages through a QPainter and lists their texts. RenderPage sets the render hints,
 * wraps the painter in an ItemPainter that maps report units to device pixels by scale and offset,
 * and lets ReplayItems switch the clip and visit each item in order. Texts are drawn as glyph runs
 * from GlyphTable at the reference size and scaled, so they land at the advances the layout
 * measured. PlaceText turns alignment into a baseline start from the font's metrics, and TextsOf
 * gives a page's texts in reading order.
 */
#include "report/PageSet.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "report/GlyphTable.h"

namespace report {

namespace {

// Solid, and any value not listed, falls through to a solid line.
Qt::PenStyle ToQt(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::Solid: break;
    }
    return Qt::SolidLine;
}

QPen MakePen(const QColor& color, double width, PenStyle style, double scale)
{
    QPen pen(color);
    // The width is scaled to device pixels with a floor of 0.5, so a 1-unit line at scale 0.3 is
    // drawn 0.5 pixels wide instead of 0.3.
    pen.setWidthF(std::max(width * scale, 0.5));
    pen.setStyle(ToQt(style));
    // Flat caps stop a line exactly at its end points instead of running half a pen width past
    // them.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

class ItemPainter {
public:
    ItemPainter(QPainter& painter, double scale, QPointF offset)
        : painter_(painter), scale_(scale), offset_(offset)
    {
    }

    // Device point = offset + p × scale; with offset (10, 0) and scale 2, the point (5, 5) maps to
    // (20, 10).
    QPointF Map(QPointF p) const { return offset_ + p * scale_; }
    // Only the corner takes the offset; the size is just scaled.
    QRectF Map(const QRectF& r) const { return {Map(r.topLeft()), r.size() * scale_}; }

    void operator()(const TextItem& item) const
    {
        if (item.text.isEmpty())
            return;
        // The transform alone is put back afterwards: saving and restoring
        // the whole painter state costs a PDF a graphics state per text.
        const QTransform saved = painter_.worldTransform();
        // Text takes only the pen's colour: a line's pen of that colour
        // stays, so lines and texts in turn do not switch pens all the time.
        if (painter_.pen().style() == Qt::NoPen || painter_.pen().color() != item.color)
            painter_.setPen(item.color);
        const QRectF& b = item.box;
        // The origin goes to the box corner that becomes the top-left of the text's own frame,
        // then the frame is rotated; any angle other than 90, 180 or 270 is drawn unrotated from
        // the top-left.
        switch (item.angle) {
        case 90:
            painter_.translate(Map(b.bottomLeft()));
            painter_.rotate(-90);
            break;
        case 180:
            painter_.translate(Map(b.bottomRight()));
            painter_.rotate(180);
            break;
        case 270:
            painter_.translate(Map(b.topRight()));
            painter_.rotate(90);
            break;
        default:
            painter_.translate(Map(b.topLeft()));
            break;
        }
        // Drawn at kTextScale pixels per unit and scaled down to the device,
        // glyph by glyph at the advances the layout measured.
        painter_.scale(scale_ / kTextScale, scale_ / kTextScale);
        // Overwritten by Run with the factor from the reference size to the font's size.
        double size = 1;
        const QGlyphRun run = GlyphTable::Of(item.font).Run(item.font, item.text, size);
        // The origin is in report units, so in this frame it is multiplied by kTextScale; the
        // following scale enlarges the reference-size run to the font's size.
        painter_.translate(item.origin * kTextScale);
        painter_.scale(size, size);
        painter_.drawGlyphRun(QPointF(0, 0), run);
        // Only the transform is put back; the pen set above stays for the following items.
        painter_.setWorldTransform(saved);
    }

    void operator()(const LineItem& item) const
    {
        // Each line sets its own pen, since texts and rectangles may have changed it.
        painter_.setPen(MakePen(item.color, item.width, item.style, scale_));
        painter_.drawLine(Map(item.from), Map(item.to));
    }

    void operator()(const RectItem& item) const
    {
        const QRectF r = Map(item.rect);
        // A fill with alpha 0 means no fill; the same holds for the border's colour below.
        if (item.fill.alpha() > 0)
            painter_.fillRect(r, item.fill);
        if (item.pen.alpha() > 0 && item.penWidth > 0) {
            const double w = std::max(item.penWidth * scale_, 0.5);
            painter_.setPen(MakePen(item.pen, item.penWidth, item.style, scale_));
            painter_.setBrush(Qt::NoBrush);
            // The border is inset by half its width so the stroke lies inside the rectangle: with
            // w = 2 each side moves in by 1.
            painter_.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        }
    }

    void operator()(const ImageItem& item) const
    {
        if (item.image.isNull())
            return;
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth);
        painter_.drawImage(Map(item.target), item.image);
        // Set back to true, the value RenderPage gave it, so the next image starts smooth.
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }

private:
    QPainter& painter_;
    double scale_;
    QPointF offset_;
};

}  // namespace

QPointF PlaceText(const Font& font, const QString& text, const QSizeF& runBox, Alignment alignment,
                  VerticalAlignment verticalAlignment)
{
    const FontMetrics metrics = MeasureFont(font);
    const double width = MeasureText(font, text);
    double x = 0;
    switch (alignment) {
    // With a box 100 wide and a text 60 wide, Center gives x = 20 and Right gives 40; a text wider
    // than the box gets a negative x.
    case Alignment::Center: x = (runBox.width() - width) / 2; break;
    case Alignment::Right: x = runBox.width() - width; break;
    case Alignment::Left: break;
    }
    // The baseline lies one ascent below the top. Center puts the line in the middle: height 30,
    // line height 14 and ascent 11 give y = 8 + 11 = 19. Bottom keeps the descent above the box's
    // lower edge.
    double y = metrics.ascent;
    switch (verticalAlignment) {
    case VerticalAlignment::Center: y = (runBox.height() - metrics.lineHeight) / 2 + metrics.ascent; break;
    case VerticalAlignment::Bottom: y = runBox.height() - metrics.descent; break;
    case VerticalAlignment::Top: break;
    }
    return {x, y};
}

void RenderPage(const Page& page, QPainter& painter, double scale, QPointF offset)
{
    // Saved and restored around the whole page, so hints, clip, pen and brush set while drawing do
    // not outlast it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ItemPainter itemPainter(painter, scale, offset);
    ReplayItems(
        page,
        [&](const QRectF& clip) {
            // An empty clip means the item is not clipped, so clipping is turned off instead of
            // clipping to nothing.
            if (clip.isEmpty())
                painter.setClipping(false);
            else
                painter.setClipRect(itemPainter.Map(clip));
        },
        itemPainter);
    painter.restore();
}

std::vector<QString> PageSet::TextsOf(int pageIndex) const
{
    std::vector<std::pair<QPointF, QString>> found;
    // An index outside the pages gives an empty list.
    if (pageIndex < 0 || pageIndex >= PageCount())
        return {};
    for (const PageItem& item : pages[static_cast<std::size_t>(pageIndex)].items)
        if (const auto* text = std::get_if<TextItem>(&item.body); text && !text->text.isEmpty())
            found.emplace_back(text->box.topLeft() + (text->angle == 0 ? text->origin : QPointF()), text->text);
    // Texts compare by y first, and by x only at exactly the same y. The sort is stable, so texts
    // at the same point keep their item order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.y() != b.first.y())
            return a.first.y() < b.first.y();
        return a.first.x() < b.first.x();
    });
    std::vector<QString> texts;
    for (auto& f : found)
        texts.push_back(f.second);
    return texts;
}

}  // namespace report
