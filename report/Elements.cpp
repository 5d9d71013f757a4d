/*
 * Implements the report's elements and turns each one into drawing items. A Container owns its
 * elements through `unique_ptr` and sets each one's parent in Adopt; z-order is the list order,
 * which Find, ForEachElement and Panel::Record walk front to back. Each element's Record computes
 * its box from an origin and the context's growth, then adds items to the RecordContext. Text
 * setters end in TextChanged so an auto-sized Label can re-measure itself. Memo caches its split
 * and wrapped lines and drops them whenever its lines, wrapping or width change. PageInfo records
 * a placeholder whose text is produced later from the page number and the page count.
 */
#include "report/Elements.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "report/Code128.h"
#include "report/QtText.h"
#include "report/ReportError.h"

namespace report {

// ---------------------------------------------------------------- Element

Element::Element(std::string name) : name_(std::move(name)) {}
Element::~Element() = default;

// Copies geometry, tag and flags but leaves the parent null; a copy gets a parent only through
// Adopt.
Element::Element(const Element& other)
    : name_(other.name_), tag_(other.tag_), left_(other.left_), top_(other.top_), width_(other.width_),
      height_(other.height_), visible_(other.visible_), stretchWithBand_(other.stretchWithBand_), parent_(nullptr)
{
}

void Element::SetBounds(double left, double top, double width, double height)
{
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

// Moves this element to the end of its parent's list so that it records last; [a, b, c] with a
// brought forward becomes [b, c, a]. Does nothing without a parent.
void Element::BringToFront()
{
    if (!parent_)
        return;
    auto& list = parent_->elements_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& e) { return e.get() == this; });
    if (it != list.end())
        std::rotate(it, it + 1, list.end());
}

// Moves this element to the front of the list; [a, b, c] with c sent back becomes [c, a, b].
void Element::SendToBack()
{
    if (!parent_)
        return;
    auto& list = parent_->elements_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& e) { return e.get() == this; });
    if (it != list.end())
        std::rotate(list.begin(), it, it + 1);
}

// Copy dispatches to the concrete type; the renamed copy is appended to the same parent, so it
// ends up in front of every sibling.
Element& Element::Clone(std::string newName) const
{
    if (!parent_)
        throw EReportError("O elemento \"" + name_ + "\" não pertence a uma banda");
    std::unique_ptr<Element> copy = Copy();
    copy->name_ = std::move(newName);
    return parent_->Adopt(std::move(copy));
}

QRectF Element::BoxAt(const RecordContext& context, QPointF origin) const
{
    // With stretchWithBand set, the height grows by the band's growth; a height of 20 with growth
    // 12 gives 32.
    return {origin.x() + left_, origin.y() + top_, width_, height_ + (stretchWithBand_ ? context.growth : 0)};
}

// -------------------------------------------------------------- Container

Container::~Container() = default;

Element& Container::Adopt(std::unique_ptr<Element> element)
{
    // Ownership moves into the list; the returned reference stays valid after later Adopts because
    // the element lives on the heap.
    element->parent_ = this;
    elements_.push_back(std::move(element));
    return *elements_.back();
}

Element* Container::Find(std::string_view name) const
{
    // Searches depth-first in list order and checks an element before a panel's children. Returns
    // the first match, or null.
    for (const auto& element : elements_) {
        if (element->Name() == name)
            return element.get();
        if (auto* panel = dynamic_cast<const Panel*>(element.get()))
            if (Element* found = panel->Find(name))
                return found;
    }
    return nullptr;
}

void Container::ForEachElement(const std::function<void(Element&)>& visit) const
{
    // Index loop: a visitor may clone elements into this container.
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        Element& element = *elements_[i];
        visit(element);
        // The visitor sees a panel before its children.
        if (auto* panel = dynamic_cast<Panel*>(&element))
            panel->ForEachElement(visit);
    }
}

void Container::CopyElementsFrom(const Container& other)
{
    // Appends copies after the elements already present; nothing is removed.
    for (const auto& element : other.elements_)
        Adopt(element->Copy());
}

// ------------------------------------------------------------ TextElement

void TextElement::SetFont(const report::Font& font)
{
    font_ = font;
    // Every font and alignment setter ends here, so an auto-sized Label re-measures after each
    // change.
    TextChanged();
}

void TextElement::SetFontName(const std::string& name)
{
    font_.name = name;
    TextChanged();
}

void TextElement::SetFontSize(double points)
{
    font_.size = points;
    TextChanged();
}

void TextElement::SetFontStyle(bool bold, bool italic)
{
    font_.bold = bold;
    font_.italic = italic;
    TextChanged();
}

void TextElement::SetBold(bool bold)
{
    font_.bold = bold;
    TextChanged();
}

void TextElement::SetItalic(bool italic)
{
    font_.italic = italic;
    TextChanged();
}

void TextElement::SetAlignment(Alignment alignment)
{
    alignment_ = alignment;
    TextChanged();
}

void TextElement::RecordBackground(const RecordContext& context, const QRectF& box) const
{
    // A fully transparent colour records no background.
    if (color_.alpha() > 0)
        context.Add(RectItem{box, color_, Qt::transparent, 0, PenStyle::Solid});
}

// ------------------------------------------------------------------ Label

void Label::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    TextChanged();
}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    TextChanged();
}

void Label::SetAngle(int degrees)
{
    // Normalises into 0 to 359, so -90 becomes 270; any angle that is not a multiple of 90, such
    // as 45, throws and leaves the angle unchanged.
    const int normalised = ((degrees % 360) + 360) % 360;
    if (normalised % 90 != 0)
        throw EReportError("Ângulo de rótulo não suportado: " + std::to_string(degrees));
    angle_ = normalised;
    TextChanged();
}

double Label::TextWidth() const
{
    double width = 0;
    // The run length is that of the widest line.
    for (const QString& line : SplitLines(ToQString(caption_)))
        width = std::max(width, MeasureText(Font(), line));
    return width;
}

void Label::TextChanged()
{
    if (!autoSize_)
        return;
    const double runLength = TextWidth();
    // Two lines at a line height of 8 give a thickness of 16.
    const double thickness = MeasureFont(Font()).lineHeight * SplitLines(ToQString(caption_)).size();
    const bool upright = angle_ == 0 || angle_ == 180;
    // At 90 or 270 degrees the text runs vertically, so width and height swap roles.
    const double newWidth = upright ? runLength : thickness;
    const double newHeight = upright ? thickness : runLength;
    // The edge named by the alignment stays in place.
    switch (GetAlignment()) {
    case Alignment::Right:
        // Right() and Width() are read before the new size is applied, so the old right edge or
        // centre is kept. Rotated labels keep their left edge.
        if (upright)
            SetLeft(Right() - newWidth);
        break;
    case Alignment::Center:
        if (upright)
            SetLeft(Left() + (Width() - newWidth) / 2);
        break;
    case Alignment::Left: break;
    }
    SetWidth(newWidth);
    SetHeight(newHeight);
}

void Label::ShrinkFontToFit(double maxRight, double minSize)
{
    // Lowers the font a whole point at a time. Right() moves only through TextChanged, that is,
    // only when the label auto-sizes.
    while (Right() > maxRight && Font().size - 1 >= minSize)
        SetFontSize(Font().size - 1);
}

std::unique_ptr<Element> Label::Copy() const { return std::unique_ptr<Element>(new Label(*this)); }

void Label::RecordText(const RecordContext& context, const QRectF& box, const QString& text,
                       std::function<std::string(int, int)> pageText) const
{
    const bool upright = angle_ == 0 || angle_ == 180;
    // For rotated text, placement happens in the run's own frame, with the box's sides swapped.
    const QSizeF runBox = upright ? box.size() : QSizeF(box.height(), box.width());
    const QStringList lines = SplitLines(text);
    const double lineHeight = MeasureFont(Font()).lineHeight;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TextItem item;
        item.box = box;
        item.text = lines[i];
        item.font = Font();
        item.color = FontColor();
        item.angle = angle_;
        item.alignment = GetAlignment();
        item.verticalAlignment = GetVerticalAlignment();
        // Further lines of a caption with explicit breaks follow the first.
        item.origin = PlaceText(Font(), lines[i], runBox, item.alignment, VerticalAlignment::Top);
        const double block = lineHeight * lines.size();
        double top = 0;
        if (item.verticalAlignment == VerticalAlignment::Center)
            top = (runBox.height() - block) / 2;
        else if (item.verticalAlignment == VerticalAlignment::Bottom)
            top = runBox.height() - block;
        item.origin.ry() += top + lineHeight * i;
        // Only PageInfo passes a callback; the text is then filled in per page later.
        item.pageText = pageText;
        context.Add(std::move(item));
    }
}

void Label::Record(const RecordContext& context, QPointF origin) const
{
    const QRectF box = BoxAt(context, origin);
    RecordBackground(context, box);
    // An empty caption records only the background.
    if (!caption_.empty())
        RecordText(context, box, ToQString(caption_), nullptr);
}

// --------------------------------------------------------------- PageInfo

std::string PageInfo::TextFor(int page, int count) const
{
    // A formatter, when set, overrides the kind.
    if (formatter_)
        return formatter_(page, count);
    switch (kind_) {
    case Kind::PageNumber: return std::to_string(page);
    case Kind::PageCount: return std::to_string(count);
    // PageOfCount gives "page/count", for example "3/10".
    case Kind::PageOfCount: break;
    }
    return std::to_string(page) + "/" + std::to_string(count);
}

std::unique_ptr<Element> PageInfo::Copy() const { return std::unique_ptr<Element>(new PageInfo(*this)); }

void PageInfo::Record(const RecordContext& context, QPointF origin) const
{
    const QRectF box = BoxAt(context, origin);
    RecordBackground(context, box);
    // The text waits for the page count; the placeholder is replaced when
    // the report has been laid out.
    auto copy = std::shared_ptr<PageInfo>(static_cast<PageInfo*>(Copy().release()));
    // The shared copy keeps the element's settings as they are at record time, and keeps the
    // callback usable after this element changes or is destroyed.
    RecordText(context, box, QStringLiteral(u"0"), [copy](int page, int count) { return copy->TextFor(page, count); });
}

// ------------------------------------------------------------------- Memo

std::string Memo::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Lines are joined with CRLF between them, with no trailing break.
        if (i > 0)
            text += "\r\n";
        text += lines_[i];
    }
    return text;
}

void Memo::LinesChanged()
{
    // Both the explicit and the wrapped caches become stale when the lines change.
    explicit_.reset();
    printed_.reset();
}

void Memo::SetText(std::string_view text)
{
    LinesChanged();
    lines_.clear();
    // An empty text leaves no lines; the explicit cache is rebuilt later, empty.
    if (text.empty())
        return;
    QStringList split = SplitLines(ToQString(text));
    for (const QString& line : split)
        lines_.push_back(FromQString(line));
    // The split result is reused as the explicit cache, which saves a second split.
    explicit_ = std::move(split);
}

void Memo::AddLine(std::string line)
{
    lines_.push_back(std::move(line));
    LinesChanged();
}

void Memo::SetLines(std::vector<std::string> lines)
{
    lines_ = std::move(lines);
    LinesChanged();
}

void Memo::ClearLines()
{
    lines_.clear();
    LinesChanged();
}

void Memo::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    // Wrapping affects only the printed lines; the explicit ones stay cached.
    printed_.reset();
}

void Memo::SetWidth(double width)
{
    // An unchanged width keeps the wrapped cache.
    if (width != Width())
        printed_.reset();
    TextElement::SetWidth(width);
}

const QStringList& Memo::ExplicitLines() const
{
    if (!explicit_) {
        explicit_.emplace();
        // A stored line may itself hold line breaks, so each one is split again.
        for (const std::string& stored : lines_)
            explicit_->append(SplitLines(ToQString(stored)));
    }
    return *explicit_;
}

QStringList Memo::PrintedLines() const
{
    // Returns a copy of the cache; the first call fills it.
    if (printed_)
        return *printed_;
    QStringList printed;
    for (const QString& line : ExplicitLines()) {
        if (wordWrap_)
            printed.append(WrapLine(Font(), line, Width()));
        else
            printed.append(line);
    }
    printed_ = printed;
    return printed;
}

qsizetype Memo::PrintedLineCount(qsizetype limit) const
{
    // Uses the cache when present but never fills it; otherwise it counts wrapped lines only up to
    // `limit`.
    if (printed_)
        return std::min(printed_->size(), limit);
    qsizetype count = 0;
    for (const QString& line : ExplicitLines()) {
        if (count >= limit)
            return limit;
        // The remaining budget `limit - count` lets the wrapping count stop early.
        count += wordWrap_ ? CountWrappedLines(Font(), line, Width(), limit - count) : 1;
    }
    return std::min(count, limit);
}

double Memo::LineHeight() const { return MeasureFont(Font()).lineHeight; }

double Memo::ContentHeight() const { return LineHeight() * PrintedLines().size(); }

double Memo::Growth() const
{
    // A hidden memo or one that does not stretch adds no growth; content of 50 in a 30-high box
    // grows by 20.
    if (!autoStretch_ || !Visible())
        return 0;
    return std::max(0.0, ContentHeight() - Height());
}

std::unique_ptr<Element> Memo::Copy() const { return std::unique_ptr<Element>(new Memo(*this)); }

void Memo::Record(const RecordContext& context, QPointF origin) const
{
    QRectF box = BoxAt(context, origin);
    const QStringList lines = PrintedLines();
    const double lineHeight = LineHeight();
    if (autoStretch_)
        box.setHeight(std::max(box.height(), lineHeight * lines.size()));
    RecordBackground(context, box);
    // Only whole lines print; a memo that does not grow drops what does not fit.
    const int fitting = lineHeight > 0 ? static_cast<int>(std::floor((box.height() + 0.5) / lineHeight)) : 0;
    const int count = std::min<int>(fitting, static_cast<int>(lines.size()));
    double top = 0;
    if (GetVerticalAlignment() == VerticalAlignment::Center)
        top = (box.height() - lineHeight * count) / 2;
    else if (GetVerticalAlignment() == VerticalAlignment::Bottom)
        top = box.height() - lineHeight * count;
    // Only the lines whose baselines the context asks for, from a line or
    // so before the first of them.
    const double ascent = MeasureFont(Font()).ascent;
    // The baseline of line i is the box top plus the ascent, the alignment offset and i line
    // heights.
    const auto baseline = [&](int i) { return box.top() + (ascent + (top + lineHeight * i)); };
    int first = 0;
    if (std::isfinite(context.textFrom) && lineHeight > 0)
        first = std::clamp(static_cast<int>(std::floor((context.textFrom - baseline(0)) / lineHeight)) - 1, 0, count);
    // Lines below the band's visible part (a band cut at the page's end)
    // would print nothing.
    const double visibleEnd = context.clip.isEmpty() ? std::numeric_limits<double>::infinity() : context.clip.bottom();
    for (int i = first; i < count; ++i) {
        // Stops at the first line whose baseline passes `textTo` or whose top lies below the clip.
        if (baseline(i) > context.textTo || baseline(i) - ascent > visibleEnd)
            break;
        // Skips empty lines and lines whose baseline is at or above `textFrom`, so `textFrom` is
        // exclusive and `textTo` inclusive.
        if (lines[i].isEmpty() || baseline(i) <= context.textFrom)
            continue;
        TextItem item;
        item.box = box;
        item.text = lines[i];
        item.font = Font();
        item.color = FontColor();
        item.alignment = GetAlignment();
        item.origin = PlaceText(Font(), lines[i], box.size(), item.alignment, VerticalAlignment::Top);
        item.origin.ry() += top + lineHeight * i;
        context.Add(std::move(item));
    }
}

// ------------------------------------------------------------------ Image

namespace {

// The picture format of some bytes, by their signature.
const char* SniffPictureFormat(const QByteArray& bytes)
{
    // The detected format is passed to loadFromData; data that matches no signature throws before
    // decoding.
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "JPEG";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "PNG";
    if (bytes.startsWith("BM"))
        return "BMP";
    return nullptr;
}

QImage DecodePicture(const QByteArray& bytes, const std::string& what)
{
    const char* format = SniffPictureFormat(bytes);
    if (!format)
        throw EInvalidGraphic("Formato de imagem desconhecido" + what);
    QImage image;
    if (!image.loadFromData(bytes, format) || image.isNull())
        throw EInvalidGraphic("Imagem inválida" + what);
    return image;
}

}  // namespace

void Image::LoadFromFile(const std::string& fileName)
{
    QFile file(ToQString(fileName));
    // A file that cannot be opened throws rtl::EFOpenError and leaves the picture unchanged.
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::EFOpenError("Não foi possível abrir o arquivo \"" + fileName + "\"");
    SetPicture(DecodePicture(file.readAll(), ": \"" + fileName + "\""));
}

void Image::LoadFromBytes(std::string_view bytes)
{
    SetPicture(DecodePicture(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), ""));
}

void Image::SetPicture(const QImage& picture)
{
    picture_ = picture;
    // With auto size, the element takes the picture's pixel size; a null picture leaves the bounds
    // as they are.
    if (autoSize_ && !picture_.isNull()) {
        SetWidth(picture_.width());
        SetHeight(picture_.height());
    }
}

// Clearing leaves the bounds unchanged, and Record then draws nothing.
void Image::ClearPicture() { picture_ = QImage(); }

void Image::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    // Reapplies the picture so that turning auto size on resizes at once.
    SetPicture(picture_);
}

std::unique_ptr<Element> Image::Copy() const { return std::unique_ptr<Element>(new Image(*this)); }

void Image::Record(const RecordContext& context, QPointF origin) const
{
    if (picture_.isNull())
        return;
    const QRectF box = BoxAt(context, origin);
    QRectF target;
    // There are three modes. Stretch fills the box; scaled fits the box keeping the aspect ratio,
    // so 200x100 in a 50x50 box becomes 50x25; otherwise the picture keeps its own size at the
    // box's top-left, or is centred when center is set.
    if (stretch_) {
        target = box;
    } else {
        QSizeF size(picture_.width(), picture_.height());
        if (scaled_ && size.width() > 0 && size.height() > 0)
            size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.topLeft(), size);
        if (center_)
            target.moveCenter(box.center());
    }
    RecordContext clipped = context;
    // Only the native-size mode clips, intersecting with any clip the context already has.
    if (!stretch_ && !scaled_) {
        // A picture larger than its box is cut at the box.
        clipped.clip = context.clip.isEmpty() ? box : context.clip.intersected(box);
    }
    clipped.Add(ImageItem{target, picture_, smooth_});
}

// ------------------------------------------------------------------- Line

std::unique_ptr<Element> Line::Copy() const { return std::unique_ptr<Element>(new Line(*this)); }

void Line::Record(const RecordContext& context, QPointF origin) const
{
    const QRectF box = BoxAt(context, origin);
    LineItem item;
    item.color = color_;
    item.width = penWidth_;
    item.style = style_;
    if (orientation_ == Orientation::Horizontal) {
        // The stroke runs through the middle of the box, across its full length.
        const double y = box.top() + box.height() / 2;
        item.from = {box.left(), y};
        item.to = {box.right(), y};
    } else {
        const double x = box.left() + box.width() / 2;
        item.from = {x, box.top()};
        item.to = {x, box.bottom()};
    }
    context.Add(item);
}

// ------------------------------------------------------------------ Frame

std::unique_ptr<Element> Frame::Copy() const { return std::unique_ptr<Element>(new Frame(*this)); }

void Frame::Record(const RecordContext& context, QPointF origin) const
{
    // With the border off, the pen is transparent and only the fill shows.
    context.Add(RectItem{BoxAt(context, origin), fillColor_, border_ ? penColor_ : QColor(Qt::transparent), penWidth_,
                         style_});
}

// ------------------------------------------------------------------ Panel

std::unique_ptr<Element> Panel::Copy() const
{
    // The copy is built field by field and its children are copied through CopyElementsFrom, so
    // each child is a new element parented to the copy.
    auto copy = std::make_unique<Panel>(Name());
    copy->SetBounds(Left(), Top(), Width(), Height());
    copy->SetTag(Tag());
    copy->SetVisible(Visible());
    copy->SetStretchWithBand(StretchWithBand());
    copy->fillColor_ = fillColor_;
    copy->CopyElementsFrom(*this);
    return copy;
}

double Panel::Growth() const
{
    double growth = 0;
    // Hidden children add no growth; the panel grows by the largest growth among its visible
    // children.
    for (const auto& element : Elements())
        if (element->Visible())
            growth = std::max(growth, element->Growth());
    return growth;
}

void Panel::Record(const RecordContext& context, QPointF origin) const
{
    const QRectF box = BoxAt(context, origin);
    if (fillColor_.alpha() > 0)
        context.Add(RectItem{box, fillColor_, Qt::transparent, 0, PenStyle::Solid});
    RecordContext inner = context;
    if (!StretchWithBand())
        inner.growth = 0;
    for (const auto& element : Elements())
        if (element->Visible())
            element->Record(inner, box.topLeft());
}

// ---------------------------------------------------------------- Barcode

void Barcode::SetText(std::string text)
{
    modules_ = EncodeCode128(text);  // validates before anything changes
    text_ = std::move(text);
}

std::unique_ptr<Element> Barcode::Copy() const { return std::unique_ptr<Element>(new Barcode(*this)); }

void Barcode::Record(const RecordContext& context, QPointF origin) const
{
    // An empty text encodes to no modules, so nothing is drawn.
    if (modules_.empty())
        return;
    const QRectF box = BoxAt(context, origin);
    const int total = std::accumulate(modules_.begin(), modules_.end(), 0);
    // Bar and space widths share the box width in proportion to module counts; 90 modules across
    // 180 units gives 2 units per module.
    const double module = box.width() / total;
    double x = box.left();
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        const double width = modules_[i] * module;
        // Even indices are bars and odd ones are spaces; spaces only advance x.
        if (i % 2 == 0)
            context.Add(RectItem{QRectF(x, box.top(), width, box.height()), barColor_, Qt::transparent, 0,
                                 PenStyle::Solid});
        x += width;
    }
}

}  // namespace report
