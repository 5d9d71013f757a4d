#pragma once
// A banded report: page set-up, bands with their elements and handlers, a
// record source for the detail, and the operations that lay the report out
// once into a page set and show, print or save that page set.
//
// A layout is written as a class that owns a Report, builds its bands and
// elements, and fills them in before-print handlers (see
// docs/report-engine.md).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "report/Band.h"
#include "report/PageSet.h"
#include "report/ReportError.h"
#include "report/Units.h"

namespace report {

class SaveFilter;

enum class PaperSize { A4, A5, Custom };
enum class Orientation { Portrait, Landscape };

struct Margins {
    double top = 10;
    double bottom = 10;
    double left = 10;
    double right = 10;
};

// Paper and margins, in millimetres.
class PageSetup {
public:
    // A4 is 210 x 297 mm and A5 148 x 210 mm upright; landscape turns them.
    void SetPaper(PaperSize paper, Orientation orientation = Orientation::Portrait);
    // A custom sheet (or a roll whose height is set per document).
    void SetCustomSize(double widthMm, double heightMm);
    void SetWidthMm(double widthMm);
    void SetHeightMm(double heightMm);

    PaperSize Paper() const { return paper_; }
    Orientation GetOrientation() const { return orientation_; }
    double WidthMm() const { return widthMm_; }
    double HeightMm() const { return heightMm_; }

    Margins margins;

private:
    PaperSize paper_ = PaperSize::A4;
    Orientation orientation_ = Orientation::Portrait;
    double widthMm_ = 210;
    double heightMm_ = 297;
};

class Report : public RecordSource {
public:
    using ReportHandler = std::function<void(Report& report)>;

    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    // -- set-up --
    PageSetup& Page() { return page_; }
    const PageSetup& Page() const { return page_; }

    // The print job's name and the default name of a saved file.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // The name the preview's "Salvar" offers (Windows-1252, with its
    // extension); empty: the title with the first filter's extension.
    const std::string& SaveFileName() const { return saveFileName_; }
    void SetSaveFileName(std::string name) { saveFileName_ = std::move(name); }
    const std::string& PreviewCaption() const { return previewCaption_; }
    void SetPreviewCaption(std::string caption) { previewCaption_ = std::move(caption); }
    bool PreviewStayOnTop() const { return previewStayOnTop_; }
    void SetPreviewStayOnTop(bool onTop) { previewStayOnTop_ = onTop; }
    // Progress window while printing or saving.
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool show) { showProgress_ = show; }
    // The print dialog before printing directly.
    bool ShowPrintDialog() const { return showPrintDialog_; }
    void SetShowPrintDialog(bool show) { showPrintDialog_ = show; }
    // Empty: the system's default printer.
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(std::string name) { printerName_ = std::move(name); }
    // Copies to print; anything below 1 prints one.
    int Copies() const { return copies_; }
    void SetCopies(int copies) { copies_ = copies; }

    // -- bands --
    Band& AddBand(BandKind kind, std::string name, double height);
    SubDetail& AddSubDetail(std::string name);
    // Band order (which decides the order among bands of one kind).
    void MoveBandAfter(Band& band, const Band& anchor);
    void MoveBandBefore(Band& band, const Band& anchor);
    // Bands of the report itself (not those of sub-details), in order.
    std::vector<Band*> Bands() const;

    Band* FindBand(std::string_view name) const;
    SubDetail* FindSubDetail(std::string_view name) const;
    // An element of any band, panels and sub-details included.
    Element* FindElement(std::string_view name) const;
    // The element of that name and type; raises EReportError when absent.
    template <class T>
    T& Get(std::string_view name) const
    {
        T* found = dynamic_cast<T*>(FindElement(name));
        if (!found)
            throw EReportError("Elemento não encontrado no relatório: " + std::string(name));
        return *found;
    }
    // Every element of every band, in band order (page elements not included).
    void ForEachElement(const std::function<void(Element&)>& visit) const;

    // Elements of the page itself rather than of a band (a watermark, a
    // receipt stub running down the page's edge): placed relative to the
    // printable area's top-left corner and drawn beneath the bands on every
    // page, as they stand once that page's page headers have been placed (a
    // page-header handler may move, show or hide them for its page; a change
    // made later in the page holds from the next page on). Found by name like
    // band elements.
    Container& PageElements() { return pageElements_; }
    const Container& PageElements() const { return pageElements_; }

    // Room the bands leave free at the left and right of the printable area
    // (for page elements standing beside them), in report units. Bands are
    // that much narrower and start that much further right; a change made in
    // a handler holds for the bands placed after it.
    void SetBandIndent(double left, double right);
    double BandIndentLeft() const { return bandIndentLeft_; }
    double BandIndentRight() const { return bandIndentRight_; }

    // Run once, before the first page is laid out (page set-up and margins
    // may still change here).
    ReportHandler BeforePrint;

    // -- while the report runs --
    // Current page number, 0 before the first page.
    int PageNumber() const { return pageNumber_; }
    // From a handler: the current page ends. Asked in a before-print
    // handler, the band starts the next page; in an after-print handler, the
    // next band does. Asked while the page footers print, it is ignored.
    void NewPage() { newPageRequested_ = true; }
    bool Running() const { return running_; }
    // From a band's before-print handler: the room left on the current page
    // under the bands placed so far, above the page footers (report units).
    double RoomLeft() const { return roomLeft_; }
    OutputKind Output() const { return output_; }

    // -- running and output --
    // Lays the report out into its page set (running every handler once
    // per placed band) and returns it.
    const PageSet& Prepare(OutputKind output = OutputKind::Print);
    bool Prepared() const { return prepared_; }
    // The prepared pages; raises EReportError before Prepare.
    const PageSet& Pages() const;
    // The last prepared page ends `heightMm` from its top (a roll cut after
    // its last line); what it holds stays where it is. Raises EReportError
    // before Prepare.
    void CutLastPage(double heightMm);

    // The modal preview, from which the user prints or saves; prepares the
    // report when it has not been prepared.
    void Preview();
    // Prints on the chosen printer; prepares when needed. False when the
    // user cancels the print dialog.
    bool Print();

    // Save filters offered by the preview (not owned); with none, the
    // preview offers PDF.
    void AddSaveFilter(SaveFilter& filter) { saveFilters_.push_back(&filter); }
    const std::vector<SaveFilter*>& SaveFilters() const { return saveFilters_; }

private:
    friend class LayoutRun;
    struct Slot {
        Band* band = nullptr;
        SubDetail* subDetail = nullptr;
    };
    std::size_t SlotOf(const Band& band) const;

    PageSetup page_;
    std::string title_;
    std::string saveFileName_;
    std::string previewCaption_;
    bool previewStayOnTop_ = false;
    bool showProgress_ = false;
    bool showPrintDialog_ = false;
    std::string printerName_;
    int copies_ = 1;

    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<std::unique_ptr<SubDetail>> subDetails_;
    std::vector<Slot> order_;
    std::vector<SaveFilter*> saveFilters_;
    Container pageElements_;
    double bandIndentLeft_ = 0;
    double bandIndentRight_ = 0;

    int pageNumber_ = 0;
    bool newPageRequested_ = false;
    double roomLeft_ = 0;
    bool running_ = false;
    bool prepared_ = false;
    OutputKind output_ = OutputKind::Print;
    PageSet pages_;
};

// The engine-wide switch for rotated labels: on the platform the layouts
// were written for it drew them at four times their font size and reduced
// the result, for sharper text. Rotated labels here are always outline text,
// sharp at any resolution, so the switch only records the wish.
void SetRotatedLabelsHighResolution(bool on);
bool RotatedLabelsHighResolution();

}  // namespace report
