#pragma once
// The prepared pages of a report: each page is a list of drawing items in
// report units (1/96 inch, origin at the paper's top-left corner), replayed
// by the preview, the printer and the save filters without running the
// report again.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "report/Fonts.h"
#include "report/Units.h"

class QPainter;

namespace report {

enum class PenStyle { Solid, Dash, Dot };

struct TextItem {
    QRectF box;             // the element's box; text runs along it (rotated with `angle`)
    QString text;
    Font font;
    QColor color = Qt::black;
    int angle = 0;          // 0, 90 (reads upwards), 180 or 270 (reads downwards)
    QPointF origin;         // start of the baseline in the text's own frame, relative to the box
    Alignment alignment = Alignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    // Set for page numbers and counts: the text is made once the page count
    // is known (page, count) -> Windows-1252 text.
    std::function<std::string(int, int)> pageText;
};

struct LineItem {
    QPointF from;
    QPointF to;
    QColor color = Qt::black;
    double width = 1;
    PenStyle style = PenStyle::Solid;
};

struct RectItem {
    QRectF rect;
    QColor fill = Qt::transparent;       // transparent: not filled
    QColor pen = Qt::transparent;        // transparent: no border
    double penWidth = 1;
    PenStyle style = PenStyle::Solid;
};

struct ImageItem {
    QRectF target;
    QImage image;
    bool smooth = true;  // false: enlarged without smoothing (module bitmaps)
};

using PageItemBody = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct PageItem {
    PageItemBody body;
    QRectF clip;  // empty: not clipped
};

struct Page {
    QSizeF sizeMm;
    std::vector<PageItem> items;

    QSizeF SizeUnits() const { return {MmToUnits(sizeMm.width()), MmToUnits(sizeMm.height())}; }
};

// The pages of one report run.
class PageSet {
public:
    std::string title;  // Windows-1252
    std::vector<Page> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
    bool Empty() const { return pages.empty(); }

    // Every text of a page, top to bottom and left to right, one line per
    // drawn text (for the HTML filter and for checks).
    std::vector<QString> TextsOf(int pageIndex) const;
};

// Places a text in its box by alignment; the result is the start of the
// baseline in the text's own frame (see TextItem::origin).
QPointF PlaceText(const Font& font, const QString& text, const QSizeF& runBox, Alignment alignment,
                  VerticalAlignment verticalAlignment);

// Visits a page's items in order, calling `setClip` with an item's clip
// before the first item and whenever the clip changes: the items of one band
// share its clip, and each change costs the device a graphics state.
template <class SetClip, class Visitor>
void ReplayItems(const Page& page, SetClip&& setClip, Visitor&& visitor)
{
    const QRectF* clip = nullptr;
    for (const PageItem& item : page.items) {
        if (!clip || item.clip != *clip) {
            setClip(item.clip);
            clip = &item.clip;
        }
        std::visit(visitor, item.body);
    }
}

// Draws one page. `scale` is device pixels per report unit; `offset` is where
// the page's corner lies on the device, in device pixels.
void RenderPage(const Page& page, QPainter& painter, double scale, QPointF offset = {});

}  // namespace report
