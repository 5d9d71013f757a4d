#include "report/Report.h"

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "report/PreviewDialog.h"
#include "report/Printing.h"
#include "report/QtText.h"
#include "report/Table.h"
#include "report/TextFit.h"

namespace report {

namespace {

bool rotatedLabelsHighResolution = false;

// A report that keeps asking for pages stops here instead of running on.
constexpr int kMaxPages = 10000;

}  // namespace

void SetRotatedLabelsHighResolution(bool on) { rotatedLabelsHighResolution = on; }
bool RotatedLabelsHighResolution() { return rotatedLabelsHighResolution; }

// -------------------------------------------------------------- PageSetup

void PageSetup::SetPaper(PaperSize paper, Orientation orientation)
{
    paper_ = paper;
    orientation_ = orientation;
    double shortSide = widthMm_, longSide = heightMm_;
    switch (paper) {
    case PaperSize::A4: shortSide = 210; longSide = 297; break;
    case PaperSize::A5: shortSide = 148; longSide = 210; break;
    case PaperSize::Custom: return;
    }
    widthMm_ = orientation == Orientation::Portrait ? shortSide : longSide;
    heightMm_ = orientation == Orientation::Portrait ? longSide : shortSide;
}

void PageSetup::SetCustomSize(double widthMm, double heightMm)
{
    paper_ = PaperSize::Custom;
    widthMm_ = widthMm;
    heightMm_ = heightMm;
}

void PageSetup::SetWidthMm(double widthMm)
{
    paper_ = PaperSize::Custom;
    widthMm_ = widthMm;
}

void PageSetup::SetHeightMm(double heightMm)
{
    paper_ = PaperSize::Custom;
    heightMm_ = heightMm;
}

// -------------------------------------------------------------- LayoutRun

// One run of a report: places bands page by page and records them.
class LayoutRun {
public:
    explicit LayoutRun(Report& report) : r_(report) {}

    PageSet Run();

private:
    enum class Phase { Headers, Flow, Footers };

    double Available() const { return contentHeight_ - footerReserve_; }
    bool PageHasFlow() const { return y_ > flowStart_ + 1e-9; }
    // Whether a band already stands under the page's column headers.
    bool PageHasRows() const { return y_ > rowsStart_ + 1e-9; }

    std::vector<Band*> BandsOf(BandKind kind) const;
    void StartPage();
    void FinishPage();
    void BreakPage();
    void PlaceColumnHeaders();
    double ColumnHeadersWithARow() const;
    void PlaceColumnFooters();
    void PlaceBand(Band& band, Phase phase);
    // `texts` narrows the texts recorded to those whose baselines lie in
    // it (RecordContext::textFrom, textTo).
    void Record(Band& band, double top, double height, bool clip,
                std::pair<double, double> texts = {-std::numeric_limits<double>::infinity(),
                                                   std::numeric_limits<double>::infinity()});
    // Records the part [from, to) of a band (band coordinates) whose top
    // stands at `top`: what lies outside the part is clipped away, and a
    // text prints in the part that holds its baseline.
    // A part on a following page keeps `lead` units above its first line,
    // inside its frame (Band::SplitLead).
    void RecordPart(Band& band, double top, double height, double from, double to, double lead = 0);
    bool SplitAcrossPages(Band& band, double height);
    void FillDataFields(Band& band);
    void RunSubDetail(SubDetail& subDetail);
    void RecordPageElements();
    void ResolvePageTexts();

    Report& r_;
    PageSet set_;
    double contentLeft_ = 0, contentTop_ = 0, contentWidth_ = 0, contentHeight_ = 0;
    double y_ = 0;            // next free position below the content top
    double flowStart_ = 0;    // where the page's flowing bands began
    double rowsStart_ = 0;    // where the page's room under its column headers begins
    double footerReserve_ = 0;
    bool titlesDone_ = false;
    bool inDetails_ = false;
    bool detailsDone_ = false;  // the last record has been placed
    bool columnFootersPlaced_ = false;
    bool pageOpen_ = false;
    std::vector<SubDetail*> activeSubDetails_;
};

std::vector<Band*> LayoutRun::BandsOf(BandKind kind) const
{
    std::vector<Band*> bands;
    for (const auto& slot : r_.order_)
        if (slot.band && slot.band->Kind() == kind)
            bands.push_back(slot.band);
    return bands;
}

PageSet LayoutRun::Run()
{
    const PageSetup& page = r_.page_;
    const Margins& m = page.margins;
    if (page.WidthMm() <= 0 || page.HeightMm() <= 0)
        throw EReportError("Tamanho de página inválido");
    contentLeft_ = MmToUnits(m.left);
    contentTop_ = MmToUnits(m.top);
    contentWidth_ = MmToUnits(page.WidthMm() - m.left - m.right);
    contentHeight_ = MmToUnits(page.HeightMm() - m.top - m.bottom);
    if (contentWidth_ <= 0 || contentHeight_ <= 0 || m.left < 0 || m.right < 0 || m.top < 0 || m.bottom < 0)
        throw EReportError("As margens não deixam espaço para impressão na página");
    set_.title = r_.title_;

    StartPage();
    const double titlesTop = y_;
    for (Band* band : BandsOf(BandKind::Title))
        PlaceBand(*band, Phase::Flow);
    titlesDone_ = true;
    const bool titled = y_ > titlesTop + 1e-9;
    if (titled && y_ + ColumnHeadersWithARow() > Available() + 1e-6) {
        // The column headers open the details: when they and a first row do
        // not fit under the titles, they start the next page with the rows
        // instead of standing alone (or over the page footers) here.
        BreakPage();
    } else {
        PlaceColumnHeaders();
        // Titles print once: a band that does not fit under them moves to
        // the next page, which has their room, rather than being cut here.
        if (titled)
            flowStart_ = titlesTop;
    }

    // Column footers follow the details even when there are no records.
    inDetails_ = true;
    r_.StartRecords();
    while (r_.FetchRecord()) {
        for (std::size_t i = 0; i < r_.order_.size(); ++i) {
            const auto slot = r_.order_[i];
            if (slot.band && slot.band->Kind() == BandKind::Detail)
                PlaceBand(*slot.band, Phase::Flow);
            else if (slot.subDetail)
                RunSubDetail(*slot.subDetail);
        }
        r_.AdvanceRecord();
    }
    PlaceColumnFooters();
    inDetails_ = false;
    detailsDone_ = true;
    for (Band* band : BandsOf(BandKind::Summary))
        PlaceBand(*band, Phase::Flow);
    // A page asked for by the last band still comes, with its headers (and
    // may ask for another).
    while (r_.newPageRequested_)
        BreakPage();
    FinishPage();
    ResolvePageTexts();
    return std::move(set_);
}

void LayoutRun::StartPage()
{
    if (r_.pageNumber_ >= kMaxPages)
        throw EReportError("O relatório ultrapassou o limite de " + std::to_string(kMaxPages) + " páginas");
    ++r_.pageNumber_;
    r_.newPageRequested_ = false;
    set_.pages.push_back(Page{QSizeF(r_.page_.WidthMm(), r_.page_.HeightMm()), {}});
    pageOpen_ = true;
    y_ = 0;
    footerReserve_ = 0;
    columnFootersPlaced_ = false;
    for (Band* band : BandsOf(BandKind::PageHeader))
        PlaceBand(*band, Phase::Headers);
    RecordPageElements();
    // Page footers keep their room from the start; their handlers run at the
    // end of the page.
    for (Band* band : BandsOf(BandKind::PageFooter))
        if (band->Visible())
            footerReserve_ += band->NeededHeight();
    flowStart_ = y_;
    rowsStart_ = y_;
    // Column headers head the rows: a page begun after the last record (by
    // a summary) has none.
    if (titlesDone_ && !detailsDone_)
        PlaceColumnHeaders();
    flowStart_ = y_;
}

void LayoutRun::PlaceColumnHeaders()
{
    for (Band* band : BandsOf(BandKind::ColumnHeader))
        PlaceBand(*band, Phase::Headers);
    for (SubDetail* sub : activeSubDetails_)
        for (const auto& band : sub->Bands())
            if (band->Kind() == BandKind::ColumnHeader)
                PlaceBand(*band, Phase::Headers);
    flowStart_ = y_;
    rowsStart_ = y_;
}

double LayoutRun::ColumnHeadersWithARow() const
{
    double height = 0;
    for (Band* band : BandsOf(BandKind::ColumnHeader))
        if (band->Visible())
            height += band->NeededHeight();
    // The first detail row, of the report or of its first sub-detail, as
    // designed.
    for (const auto& slot : r_.order_) {
        if (slot.band && slot.band->Kind() == BandKind::Detail && slot.band->Visible())
            return height + slot.band->Height();
        if (slot.subDetail && slot.subDetail->Visible())
            for (const auto& band : slot.subDetail->Bands())
                if (band->Kind() == BandKind::Detail && band->Visible())
                    return height + band->Height();
    }
    return height;
}

void LayoutRun::PlaceColumnFooters()
{
    if (columnFootersPlaced_ || !inDetails_)
        return;
    columnFootersPlaced_ = true;
    for (Band* band : BandsOf(BandKind::ColumnFooter))
        PlaceBand(*band, Phase::Headers);
}

void LayoutRun::FinishPage()
{
    if (!pageOpen_)
        return;
    PlaceColumnFooters();
    // Footers are stacked at the bottom of the printable area.
    // Where the footers will stand, known to their handlers before they run.
    double reserved = 0;
    for (Band* band : BandsOf(BandKind::PageFooter))
        if (band->Visible())
            reserved += band->NeededHeight();
    double provisional = std::max(0.0, contentHeight_ - reserved);
    for (Band* band : BandsOf(BandKind::PageFooter))
        if (band->Visible()) {
            band->SetPrinted(contentTop_ + provisional, band->NeededHeight());
            provisional += band->NeededHeight();
        }
    std::vector<Band*> printed;
    for (Band* band : BandsOf(BandKind::PageFooter)) {
        if (!band->Visible())
            continue;
        FillDataFields(*band);
        bool printIt = true;
        if (band->BeforePrint)
            band->BeforePrint(*band, printIt);
        if (printIt && band->Visible())
            printed.push_back(band);
    }
    double total = 0;
    for (Band* band : printed)
        total += band->NeededHeight();
    double top = std::max(0.0, contentHeight_ - total);
    for (Band* band : printed) {
        const double height = band->NeededHeight();
        Record(*band, top, height, top + height > contentHeight_);
        top += height;
        if (band->AfterPrint)
            band->AfterPrint(*band);
    }
    r_.newPageRequested_ = false;
    pageOpen_ = false;
}

void LayoutRun::BreakPage()
{
    FinishPage();
    StartPage();
}

void LayoutRun::FillDataFields(Band& band)
{
    Table* table = band.Group() ? band.Group()->DataSource() : r_.DataSource();
    if (!table || table->Eof())
        return;
    band.ForEachElement([table](Element& element) {
        if (auto* label = dynamic_cast<Label*>(&element); label && !label->DataField().empty())
            label->SetCaption(table->Value(label->DataField()));
    });
}

void LayoutRun::PlaceBand(Band& band, Phase phase)
{
    if (!band.Visible())
        return;
    FillDataFields(band);
    // A page asked for by an earlier band starts before this one.
    if (phase == Phase::Flow && r_.newPageRequested_)
        BreakPage();
    bool printIt = true;
    r_.roomLeft_ = std::max(0.0, Available() - y_);
    if (band.BeforePrint)
        band.BeforePrint(band, printIt);
    if (!printIt || !band.Visible())
        return;
    double height = band.NeededHeight();
    if (phase == Phase::Flow) {
        // Asked for in the handler: the band opens the next page. A band that
        // does not fit goes to the next page, unless the page holds nothing
        // else (then it is cut at the page's end rather than moved forever).
        // There it is measured again: the page's handlers may have resized
        // its elements.
        // A splittable band splits where it stands; one kept together only
        // where no row stands before it under the column headers (taller
        // than the page's room for rows), else it moves whole.
        const auto overflows = [&] { return y_ + height > Available() + 1e-6; };
        const bool splitsHere = band.Splittable() && !(band.KeepTogether() && PageHasRows());
        if (!r_.newPageRequested_ && overflows() && splitsHere && SplitAcrossPages(band, height)) {
            if (band.AfterPrint)
                band.AfterPrint(band);
            return;
        }
        if (r_.newPageRequested_ || (overflows() && PageHasFlow())) {
            BreakPage();
            height = band.NeededHeight();
            if (overflows() && band.Splittable() && SplitAcrossPages(band, height)) {
                if (band.AfterPrint)
                    band.AfterPrint(band);
                return;
            }
        }
    }
    const double room = std::max(0.0, Available() - y_);
    const bool clip = height > room + 1e-6;
    Record(band, y_, height, clip);
    y_ += clip ? room : height;
    if (band.AfterPrint)
        band.AfterPrint(band);
    // A page asked for by a header band comes after the headers.
}

void LayoutRun::Record(Band& band, double top, double height, bool clip, std::pair<double, double> texts)
{
    const double pageTop = contentTop_ + top;
    band.SetPrinted(pageTop, height);
    RecordContext context;
    context.items = &set_.pages.back().items;
    context.growth = band.Growth();
    context.textFrom = texts.first;
    context.textTo = texts.second;
    // Elements show only inside their band (a band collapsed to height 0
    // shows nothing), and a band cut at the page's end only down to there.
    const double visible = std::max(0.0, clip ? std::min(height, contentHeight_ - top) : height);
    if (visible <= 0)
        return;
    // One unit of slack above (and below, unless the band is cut) keeps the
    // pen of a frame or line drawn on the band's edge whole.
    constexpr double kPenSlack = 1;
    context.clip = QRectF(0, pageTop - kPenSlack, MmToUnits(r_.page_.WidthMm()),
                          visible + kPenSlack + (clip ? 0 : kPenSlack));
    const QPointF origin(contentLeft_ + r_.bandIndentLeft_, pageTop);
    for (const auto& element : band.Elements())
        if (element->Visible())
            element->Record(context, origin);
}

bool LayoutRun::SplitAcrossPages(Band& band, double height)
{
    constexpr double kSlack = 1e-6;
    // What the band shows in its designed height (a row's one-line values)
    // prints whole on the first page.
    double cut = band.SplitPoint(Available() - y_);
    if (cut < band.Height() - kSlack || cut <= kSlack)
        return false;
    double shown = 0;
    double lead = 0;  // none on the first part
    for (;;) {
        RecordPart(band, y_ + lead - shown, height, shown, cut, lead);
        y_ += lead + cut - shown;
        shown = cut;
        BreakPage();
        lead = band.SplitLead();
        const double room = Available() - y_ - lead;
        if (height - shown <= room + kSlack)
            break;
        cut = band.SplitPoint(shown + room);
        if (cut <= shown + kSlack)  // one line taller than a page: cut at the page's end
            cut = shown + room;
    }
    RecordPart(band, y_ + lead - shown, height, shown, height, lead);
    y_ += lead + height - shown;
    band.SetPrinted(contentTop_ + y_ - (lead + height - shown), lead + height - shown);
    return true;
}

void LayoutRun::RecordPart(Band& band, double top, double height, double from, double to, double lead)
{
    std::vector<PageItem>& items = set_.pages.back().items;
    const std::size_t before = items.size();
    const double pageTop = contentTop_ + top;
    // Lines and frames reach up over the lead; texts print from the cut.
    const QRectF part(0, pageTop + from - lead, MmToUnits(r_.page_.WidthMm()), to - from + lead);
    Record(band, top, height, false, {pageTop + from, part.bottom()});
    std::vector<PageItem> kept;
    for (std::size_t i = before; i < items.size(); ++i) {
        PageItem& item = items[i];
        if (const auto* text = std::get_if<TextItem>(&item.body)) {
            const double baseline = text->box.top() + text->origin.y();
            if (baseline <= pageTop + from || baseline > part.bottom())
                continue;
        }
        // A bordered frame closes on the part's edges, so each part of a
        // split box prints framed.
        if (auto* rect = std::get_if<RectItem>(&item.body); rect && rect->pen.alpha() > 0) {
            rect->rect = rect->rect.intersected(part);
            if (rect->rect.isEmpty())
                continue;
        }
        // One unit of slack keeps the pen of a line on the part's edge whole.
        item.clip = item.clip.isEmpty() ? part.adjusted(0, -1, 0, 1) : item.clip.intersected(part.adjusted(0, -1, 0, 1));
        kept.push_back(std::move(item));
    }
    items.resize(before);
    std::move(kept.begin(), kept.end(), std::back_inserter(items));
}

void LayoutRun::RunSubDetail(SubDetail& subDetail)
{
    if (!subDetail.Visible())
        return;
    subDetail.StartRecords();
    if (!subDetail.FetchRecord())
        return;
    for (const auto& band : subDetail.Bands())
        if (band->Kind() == BandKind::Title)
            PlaceBand(*band, Phase::Flow);
    for (const auto& band : subDetail.Bands())
        if (band->Kind() == BandKind::ColumnHeader)
            PlaceBand(*band, Phase::Flow);
    activeSubDetails_.push_back(&subDetail);
    do {
        for (const auto& band : subDetail.Bands())
            if (band->Kind() == BandKind::Detail)
                PlaceBand(*band, Phase::Flow);
        subDetail.AdvanceRecord();
    } while (subDetail.FetchRecord());
    activeSubDetails_.pop_back();
    for (const auto& band : subDetail.Bands())
        if (band->Kind() == BandKind::Summary)
            PlaceBand(*band, Phase::Flow);
}

void LayoutRun::RecordPageElements()
{
    std::vector<PageItem> items;
    RecordContext context;
    context.items = &items;
    const QPointF origin(contentLeft_, contentTop_);
    for (const auto& element : r_.pageElements_.Elements())
        if (element->Visible())
            element->Record(context, origin);
    // Beneath everything else on the page.
    auto& page = set_.pages.back().items;
    page.insert(page.begin(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

void LayoutRun::ResolvePageTexts()
{
    const int count = set_.PageCount();
    for (int i = 0; i < count; ++i)
        for (PageItem& item : set_.pages[static_cast<std::size_t>(i)].items) {
            auto* text = std::get_if<TextItem>(&item.body);
            if (!text || !text->pageText)
                continue;
            const std::string made = text->pageText(i + 1, count);
            text->text = ToQString(made);
            // Whole inside its box at any count: smaller where it must.
            Label fit("pageText");
            fit.SetFont(text->font);
            fit.SetAngle(text->angle);
            fit.SetBounds(0, 0, text->box.width(), text->box.height());
            FitWhole(fit, made);
            text->font = fit.Font();
            const bool upright = text->angle == 0 || text->angle == 180;
            const QSizeF runBox = upright ? text->box.size() : QSizeF(text->box.height(), text->box.width());
            text->origin.setX(PlaceText(text->font, text->text, runBox, text->alignment, text->verticalAlignment).x());
            text->pageText = nullptr;
        }
}

// ----------------------------------------------------------------- Report

Report::Report() = default;
Report::~Report() = default;

Band& Report::AddBand(BandKind kind, std::string name, double height)
{
    bands_.push_back(std::make_unique<Band>(*this, nullptr, kind, std::move(name), height));
    order_.push_back(Slot{bands_.back().get(), nullptr});
    return *bands_.back();
}

SubDetail& Report::AddSubDetail(std::string name)
{
    subDetails_.push_back(std::make_unique<SubDetail>(*this, std::move(name)));
    order_.push_back(Slot{nullptr, subDetails_.back().get()});
    return *subDetails_.back();
}

std::size_t Report::SlotOf(const Band& band) const
{
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i].band == &band)
            return i;
    throw EReportError("A banda \"" + band.Name() + "\" não pertence ao relatório");
}

void Report::MoveBandAfter(Band& band, const Band& anchor)
{
    if (&band == &anchor)
        return;
    const Slot slot = order_[SlotOf(band)];
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(SlotOf(band)));
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(SlotOf(anchor)) + 1, slot);
}

void Report::MoveBandBefore(Band& band, const Band& anchor)
{
    if (&band == &anchor)
        return;
    const Slot slot = order_[SlotOf(band)];
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(SlotOf(band)));
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(SlotOf(anchor)), slot);
}

std::vector<Band*> Report::Bands() const
{
    std::vector<Band*> bands;
    for (const auto& slot : order_)
        if (slot.band)
            bands.push_back(slot.band);
    return bands;
}

Band* Report::FindBand(std::string_view name) const
{
    for (const auto& band : bands_)
        if (band->Name() == name)
            return band.get();
    for (const auto& sub : subDetails_)
        for (const auto& band : sub->Bands())
            if (band->Name() == name)
                return band.get();
    return nullptr;
}

SubDetail* Report::FindSubDetail(std::string_view name) const
{
    for (const auto& sub : subDetails_)
        if (sub->Name() == name)
            return sub.get();
    return nullptr;
}

void Report::SetBandIndent(double left, double right)
{
    bandIndentLeft_ = left < 0 ? 0 : left;
    bandIndentRight_ = right < 0 ? 0 : right;
}

Element* Report::FindElement(std::string_view name) const
{
    for (const auto& slot : order_) {
        if (slot.band) {
            if (Element* found = slot.band->Find(name))
                return found;
        } else {
            for (const auto& band : slot.subDetail->Bands())
                if (Element* found = band->Find(name))
                    return found;
        }
    }
    return pageElements_.Find(name);
}

void Report::ForEachElement(const std::function<void(Element&)>& visit) const
{
    for (const auto& slot : order_) {
        if (slot.band)
            slot.band->ForEachElement(visit);
        else
            for (const auto& band : slot.subDetail->Bands())
                band->ForEachElement(visit);
    }
}

const PageSet& Report::Prepare(OutputKind output)
{
    if (running_)
        throw EReportError("O relatório já está em execução");
    output_ = output;
    running_ = true;
    prepared_ = false;
    pageNumber_ = 0;
    newPageRequested_ = false;
    try {
        if (BeforePrint)
            BeforePrint(*this);
        pages_ = LayoutRun(*this).Run();
    } catch (...) {
        running_ = false;
        pages_ = PageSet();
        throw;
    }
    running_ = false;
    prepared_ = true;
    return pages_;
}

const PageSet& Report::Pages() const
{
    if (!prepared_)
        throw EReportError("O relatório não foi preparado");
    return pages_;
}

void Report::CutLastPage(double heightMm)
{
    if (!prepared_ || pages_.pages.empty())
        throw EReportError("O relatório não foi preparado");
    pages_.pages.back().sizeMm.setHeight(heightMm);
}

void Report::Preview()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EReportError("A visualização de impressão exige a interface gráfica");
    if (!prepared_)
        Prepare(OutputKind::Print);
    PreviewDialog dialog(*this);
    dialog.exec();
}

bool Report::Print()
{
    if (!prepared_)
        Prepare(OutputKind::Print);
    PrintOptions options;
    options.printerName = printerName_;
    options.copies = copies_;
    options.showDialog = showPrintDialog_;
    options.showProgress = showProgress_;
    return PrintPageSet(pages_, options);
}

}  // namespace report
