#pragma once
// The elements that bands hold: labels, memos, images, lines, frames,
// panels, page numbers and barcodes.
//
// Geometry is in report units (1/96 inch) relative to the parent (a band or
// a panel); texts are Windows-1252. Elements are found by name and carry an
// integer tag, which layouts use to treat groups of elements alike.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/Fonts.h"
#include "report/PageSet.h"
#include "report/Units.h"

namespace report {

class Container;
class Element;

// What an element needs to put itself on a page.
struct RecordContext {
    std::vector<PageItem>* items = nullptr;
    QRectF clip;         // the band's visible area on the page; empty when unclipped
    double growth = 0;   // how much the band grew beyond its height
    // The texts wanted, by their baselines on the page: a band printed in
    // parts over pages asks each time for the part in (textFrom, textTo],
    // and a long memo records only the lines in it.
    double textFrom = -std::numeric_limits<double>::infinity();
    double textTo = std::numeric_limits<double>::infinity();
    void Add(PageItemBody body) const { items->push_back(PageItem{std::move(body), clip}); }
};

class Element {
public:
    explicit Element(std::string name);
    virtual ~Element();
    Element& operator=(const Element&) = delete;

    const std::string& Name() const { return name_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    double Right() const { return left_ + width_; }
    double Bottom() const { return top_ + height_; }
    virtual void SetLeft(double left) { left_ = left; }
    virtual void SetTop(double top) { top_ = top; }
    virtual void SetWidth(double width) { width_ = width < 0 ? 0 : width; }
    virtual void SetHeight(double height) { height_ = height < 0 ? 0 : height; }
    void SetBounds(double left, double top, double width, double height);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // The element's height follows its band when the band grows (column
    // lines beside a growing memo).
    bool StretchWithBand() const { return stretchWithBand_; }
    void SetStretchWithBand(bool stretch) { stretchWithBand_ = stretch; }

    Container* Parent() const { return parent_; }

    // Drawing order among the parent's elements.
    void BringToFront();
    void SendToBack();

    // A copy of this element with every property, under a new name, added
    // to the same parent (in front of the others).
    Element& Clone(std::string newName) const;

    // -- engine side --
    virtual std::unique_ptr<Element> Copy() const = 0;
    // Puts the element on a page; `origin` is the parent's top-left corner.
    virtual void Record(const RecordContext& context, QPointF origin) const = 0;
    // How much taller than its height the element needs to be (a growing
    // memo); 0 for everything else.
    virtual double Growth() const { return 0; }

protected:
    Element(const Element& other);
    QRectF BoxAt(const RecordContext& context, QPointF origin) const;

private:
    friend class Container;
    std::string name_;
    int tag_ = 0;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool stretchWithBand_ = false;
    Container* parent_ = nullptr;
};

// Typed clone: `CloneElement(rllTransQTDE, "rllTransQTDE1")`.
template <class T>
T& CloneElement(const T& source, std::string newName)
{
    return static_cast<T&>(source.Clone(std::move(newName)));
}

// Something that owns elements: a band or a panel.
class Container {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    virtual ~Container();

    template <class T>
    T& Add(std::string name)
    {
        return static_cast<T&>(Adopt(std::make_unique<T>(std::move(name))));
    }
    Element& Adopt(std::unique_ptr<Element> element);

    const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }

    // The element of that name here or inside a panel; nullptr when absent.
    Element* Find(std::string_view name) const;

    // Every element, panels' children included, in drawing order.
    void ForEachElement(const std::function<void(Element&)>& visit) const;

protected:
    void CopyElementsFrom(const Container& other);

private:
    friend class Element;
    std::vector<std::unique_ptr<Element>> elements_;
};

// Common part of the elements that print text.
class TextElement : public Element {
public:
    using Element::Element;

    const report::Font& Font() const { return font_; }
    void SetFont(const report::Font& font);
    void SetFontName(const std::string& name);
    void SetFontSize(double points);
    void SetFontStyle(bool bold, bool italic);
    void SetBold(bool bold);
    void SetItalic(bool italic);

    const QColor& FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color) { fontColor_ = color; }
    // Background colour; transparent (the default) paints nothing.
    const QColor& Color() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }

    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment);
    VerticalAlignment GetVerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(VerticalAlignment alignment) { verticalAlignment_ = alignment; }

protected:
    TextElement(const TextElement&) = default;
    virtual void TextChanged() {}
    void RecordBackground(const RecordContext& context, const QRectF& box) const;

private:
    report::Font font_;
    QColor fontColor_ = Qt::black;
    QColor color_ = Qt::transparent;
    Alignment alignment_ = Alignment::Left;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Top;
};

// One text (explicit line breaks allowed), optionally rotated.
class Label : public TextElement {
public:
    using TextElement::TextElement;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Width (and height) follow the text; the edge named by the alignment
    // stays where it is.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    // 0, 90 (reads upwards), 180 or 270 (reads downwards).
    int Angle() const { return angle_; }
    void SetAngle(int degrees);

    // The field of the band's data source whose value the label shows.
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string field) { dataField_ = std::move(field); }

    // Width of the caption's widest line in report units.
    double TextWidth() const;
    // The room its text runs along: the width, or the height when turned.
    double RunLength() const { return angle_ == 0 || angle_ == 180 ? Width() : Height(); }

    // Lowers the font size one point at a time, while the label's right edge
    // lies beyond `maxRight` and the size is above `minSize`.
    void ShrinkFontToFit(double maxRight, double minSize);

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;

protected:
    Label(const Label&) = default;
    void TextChanged() override;
    void RecordText(const RecordContext& context, const QRectF& box, const QString& text,
                    std::function<std::string(int, int)> pageText) const;

private:
    std::string caption_;
    bool autoSize_ = false;
    int angle_ = 0;
    std::string dataField_;
};

// Page number and page count: "1/3" by default, or any text a formatter
// makes of (page, count); whole inside its box at any count (smaller where
// the count makes it wider than the box).
class PageInfo : public Label {
public:
    enum class Kind { PageNumber, PageCount, PageOfCount };
    using Formatter = std::function<std::string(int page, int count)>;

    using Label::Label;

    Kind InfoKind() const { return kind_; }
    void SetKind(Kind kind) { kind_ = kind; }
    // Replaces the kind's text; may be set in a handler.
    void SetFormatter(Formatter formatter) { formatter_ = std::move(formatter); }

    std::string TextFor(int page, int count) const;

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;

private:
    Kind kind_ = Kind::PageOfCount;
    Formatter formatter_;
};

// Lines of text, word-wrapped to the width; may grow the band.
class Memo : public TextElement {
public:
    using TextElement::TextElement;

    const std::vector<std::string>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    void AddLine(std::string line);
    void SetLines(std::vector<std::string> lines);
    void ClearLines();
    // The lines joined by CR LF; setting splits at CR LF, lone CR and LF.
    std::string Text() const;
    void SetText(std::string_view text);

    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    // The band grows when the text needs more height than the memo has.
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool stretch) { autoStretch_ = stretch; }

    // The lines as they print: explicit breaks applied, wrapped to the width.
    // Wrapped once for each text, font and width, however often asked.
    QStringList PrintedLines() const;
    // How many lines print, counted up to `limit`: a text not wrapped yet
    // is wrapped only that far.
    qsizetype PrintedLineCount(qsizetype limit) const;
    double LineHeight() const;
    double ContentHeight() const;
    // Height := what the text needs.
    void FitHeight() { SetHeight(ContentHeight()); }

    void SetWidth(double width) override;
    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;
    double Growth() const override;

protected:
    void TextChanged() override { printed_.reset(); }

private:
    // The lines split at their breaks, as Qt strings, made once a text.
    const QStringList& ExplicitLines() const;
    void LinesChanged();

    std::vector<std::string> lines_;
    bool wordWrap_ = true;
    bool autoStretch_ = false;
    mutable std::optional<QStringList> explicit_;  // ExplicitLines, once asked
    mutable std::optional<QStringList> printed_;   // PrintedLines, once asked
};

// A picture from a file or from bytes (JPEG, PNG, BMP).
class Image : public Element {
public:
    using Element::Element;

    // Raises rtl::EFOpenError for a missing file and EInvalidGraphic for
    // one that holds no readable picture.
    void LoadFromFile(const std::string& fileName);
    // Raises EInvalidGraphic for bytes that are no JPEG, PNG or BMP picture.
    void LoadFromBytes(std::string_view bytes);
    void SetPicture(const QImage& picture);
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }

    // Stretch: the picture fills the box. Scaled: it fits the box keeping
    // its proportions. Center: centred in the box. AutoSize: the box takes
    // the picture's size (one pixel per unit).
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch) { stretch_ = stretch; }
    bool Scaled() const { return scaled_; }
    void SetScaled(bool scaled) { scaled_ = scaled; }
    bool Center() const { return center_; }
    void SetCenter(bool center) { center_ = center; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Off for bitmaps whose pixels are modules (QR codes): enlarged without
    // smoothing.
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth) { smooth_ = smooth; }

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;

private:
    QImage picture_;
    bool stretch_ = false;
    bool scaled_ = false;
    bool center_ = false;
    bool autoSize_ = false;
    bool smooth_ = true;
};

// A horizontal or vertical line through the middle of its box.
class Line : public Element {
public:
    enum class Orientation { Horizontal, Vertical };
    using Element::Element;

    Orientation GetOrientation() const { return orientation_; }
    void SetOrientation(Orientation orientation) { orientation_ = orientation; }
    PenStyle Style() const { return style_; }
    void SetStyle(PenStyle style) { style_ = style; }
    double PenWidth() const { return penWidth_; }
    void SetPenWidth(double width) { penWidth_ = width; }
    const QColor& Color() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;

private:
    Orientation orientation_ = Orientation::Horizontal;
    PenStyle style_ = PenStyle::Solid;
    double penWidth_ = 1;
    QColor color_ = Qt::black;
};

// A rectangle: border, fill or both.
class Frame : public Element {
public:
    using Element::Element;

    bool Border() const { return border_; }
    void SetBorder(bool border) { border_ = border; }
    const QColor& PenColor() const { return penColor_; }
    void SetPenColor(const QColor& color) { penColor_ = color; }
    double PenWidth() const { return penWidth_; }
    void SetPenWidth(double width) { penWidth_ = width; }
    PenStyle Style() const { return style_; }
    void SetStyle(PenStyle style) { style_ = style; }
    // Transparent (the default): not filled.
    const QColor& FillColor() const { return fillColor_; }
    void SetFillColor(const QColor& color) { fillColor_ = color; }

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;

private:
    bool border_ = true;
    QColor penColor_ = Qt::black;
    double penWidth_ = 1;
    PenStyle style_ = PenStyle::Solid;
    QColor fillColor_ = Qt::transparent;
};

// A box of elements placed relative to it.
class Panel : public Element, public Container {
public:
    using Element::Element;

    const QColor& FillColor() const { return fillColor_; }
    void SetFillColor(const QColor& color) { fillColor_ = color; }

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;
    double Growth() const override;

private:
    QColor fillColor_ = Qt::transparent;
};

// A Code 128 barcode filling its box.
class Barcode : public Element {
public:
    using Element::Element;

    const std::string& Text() const { return text_; }
    // Digits only: subset C (an odd count ends with one digit in subset B);
    // letters and other visible ASCII characters: subset B, with subset C
    // for long runs of digits (see Code128.h). Raises EReportError for any
    // other character; an empty text prints nothing.
    void SetText(std::string text);
    const QColor& BarColor() const { return barColor_; }
    void SetBarColor(const QColor& color) { barColor_ = color; }

    std::unique_ptr<Element> Copy() const override;
    void Record(const RecordContext& context, QPointF origin) const override;

private:
    std::string text_;
    std::vector<int> modules_;
    QColor barColor_ = Qt::black;
};

}  // namespace report
