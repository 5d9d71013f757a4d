#pragma once
// The blocks of the portrait DANFE. Each block builds its bands and
// elements (its geometry, mostly as tables of captioned boxes) and fills
// them from the document through the value functions of DANFeValues.h.
//
// To change a printed box: find its block below, then its row in the
// block's box table (geometry) or its line in the block's Fill (value).
#include <memory>
#include <string>
#include <vector>

#include "nfe_print/DANFeValues.h"
#include "report/Boxes.h"
#include "report/Report.h"

namespace nfe_print {

class TfrlDANFeRL;

// Widths and heights every block shares, in report units.
namespace retrato {
inline constexpr double kWidth = 740;        // the page's printable width at 7 mm margins
inline constexpr double kTitleHeight = 11;   // a block's title line
inline constexpr int kTitleTag = 30;
inline constexpr int kCaptionTag = 10;
inline constexpr int kValueTag = 703;
inline constexpr int kConsultationTag = 704;
inline constexpr int kItemTag = 705;
inline constexpr int kCourierTag = 20;
}  // namespace retrato

// The first row of the tax box as a page lays it out, in that page's own
// units: the left of its first box, the dividers of the approximate
// tributes' and the products' boxes, the width of an ICMS box with and
// without the tributes' box, the width of the page's blocks, and how many
// of them a unit of the built (portrait) block becomes on the page.
struct TaxRowShape {
    double start = 0;
    double tributes = 460;
    double products = 573;
    double withTributes = 116;
    double withoutTributes = 144;
    double blockWidth = retrato::kWidth;
    double printScale = 1;
};

// What changes in the blocks when the landscape page prints them (it widens
// them afterwards; see DANFePaisagem.h).
struct RetratoShape {
    bool stubBand = true;        // the receipt stub as a band over the page
    int layoutLimits = 1;        // TfrlDANFeRL::SetLayoutLimits
    bool landscapeItems = false; // EAN and substituted-ICMS columns, the code as stored
    int instalmentsPerRow = 4;
    int instalmentSlots = kInstalmentSlots;
    double instalmentRowStep = 13;  // from one row of instalments to the next
    double instalmentBandMargin = 17;  // the instalments' band beyond their frame
    bool addressTakesLogoRoom = true;  // the issuer's address widens without a logo
    bool placesInNotes = false;  // pick-up and delivery places in the additional data
    double widening = 1;         // how much wider the blocks print than they are built
    TaxRowShape taxRow;
};

// What the blocks share while the report is filled.
struct RetratoContext {
    const nfe::TNFe& nfe;
    const TDANFeFormSettings& settings;
    const TOrqaNFeDANFeRL& owner;
    TfrlDANFeRL& form;
    report::Report& report;
    KeyBoxState keyBox;
    bool placesInNotes = false;
    // What did not fit its box even at the smallest size, with the box's
    // caption: it continues in the additional data (filled last).
    std::vector<std::string> overflow;
};

// What did not fit its box continues in the additional data after the
// box's caption: "CAPTION: (...) rest", its line breaks as " - "; nothing
// for an empty rest.
void ContinueInNotes(RetratoContext& context, const std::string& caption, const std::string& rest);
// Sets a label's value (fitted, see report::SetFittedCaption); what does not
// fit continues in the additional data after `caption`.
void PutLabelValue(RetratoContext& context, report::Label& label, const std::string& caption,
                   const std::string& text, double minSize = report::kSmallestLegibleSize);
// Sets the value label `name` of a captioned box in `band` (fitted, see
// report::SetFittedCaption); what does not fit continues in the additional
// data after the box's caption.
void PutBoxValue(RetratoContext& context, report::Container& band, const std::string& name,
                 const std::string& text, double minSize = report::kSmallestLegibleSize);
// Puts every value of a fill table in its box of `band`, in table order,
// as PutBoxValue does.
template <class Values>
void PutBoxValues(RetratoContext& context, report::Container& band, std::span<const report::Fill<Values>> rows,
                  const Values& values)
{
    report::FillBoxes(band, rows, values, [&context](report::Container& b, const char* name, const std::string& text) {
        PutBoxValue(context, b, name, text);
    });
}

class RetratoBlock {
public:
    virtual ~RetratoBlock() = default;
    // Fills the block once, before the first page.
    virtual void Fill(RetratoContext& context) = 0;
    // Once every block is filled and the layout has arranged them (their
    // heights final): what depends on the room page 1 leaves, or on all
    // that the blocks continued in the additional data. In block order.
    virtual void Settle(RetratoContext&) {}
};

// Whether a text fits `label` at its font's size or lowered down to
// `minSize` (report::SetFittedCaption); the label keeps its font.
FitsLine FitsOn(report::Label& label, double minSize);

// A block title ("DESTINATÁRIO / REMETENTE") at the top of a band.
report::Label& AddBlockTitle(report::Container& band, const char* name, const char* text);
// A one-line label at its place, its height that of its font.
report::Label& AddText(report::Container& band, const char* name, double left, double top, double width,
                       const report::Font& font, int tag, report::Alignment alignment = report::Alignment::Left,
                       const char* text = "");
// A horizontal or vertical line from (left, top) over `length` units.
report::Line& AddLine(report::Container& band, const char* name, double left, double top, double length,
                      bool vertical);
// Fonts the blocks use.
report::Font TimesFont(double size, bool bold = false);
// A band of `kind` holding a block title (named after the band + "Titulo")
// and, under it, a grid of captioned boxes; the band is as high as both.
report::Band& AddBoxBand(report::Report& report, report::BandKind kind, const char* band, const char* title,
                         const char* grid, int rows, double rowHeight, std::span<const report::Box> boxes);
// The grid of a block whose boxes start under its title.
report::BoxGrid BlockGrid(const char* name, double top, int rows, double rowHeight);

// The room page 1 leaves for the title band `title` as the blocks stand:
// the printable height less the page headers and footers, the other title
// bands and the column headers with a first row of items under them.
double FirstPageRoom(const report::Report& report, const report::Band& title);
// The band grows by `by` units at its foot, and with it every element that
// stretches with it (its frame, the lines down its last row, a turned
// title).
void GrowBand(report::Band& band, double by);

// The continuation of the additional data as high as its title and first
// line: its memo grows the band by the rest of its lines (the band splits
// across pages between them). Called again after its font changes.
void SizeContinuation(report::Band& band);

// Each block's builder adds its bands to the report in page order;
// `rowHeight` is the height of a row of header boxes (AltLinhaComun).
std::unique_ptr<RetratoBlock> BuildStubBlock(report::Report& report);
std::unique_ptr<RetratoBlock> BuildIssuerBlock(report::Report& report, double rowHeight,
                                               const RetratoShape& shape = {});
std::unique_ptr<RetratoBlock> BuildPartiesBlock(report::Report& report, double rowHeight);
std::unique_ptr<RetratoBlock> BuildBillingBlock(report::Report& report, double rowHeight,
                                                const RetratoShape& shape = {});
std::unique_ptr<RetratoBlock> BuildTaxesBlock(report::Report& report, double rowHeight,
                                              const RetratoShape& shape = {});
std::unique_ptr<RetratoBlock> BuildTransportBlock(report::Report& report, double rowHeight);
std::unique_ptr<RetratoBlock> BuildItemsBlock(report::Report& report, const RetratoShape& shape = {});
std::unique_ptr<RetratoBlock> BuildFooterBlock(report::Report& report);

}  // namespace nfe_print
