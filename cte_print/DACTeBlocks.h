#pragma once
// The blocks of the DACTE. Each block adds its bands to the report (their
// geometry, mostly as tables of captioned boxes, and the rule by which each
// band prints) and fills them once, when the report starts, from the value
// functions of DACTeValues.h. The A4 and A5 layouts call the same blocks
// with their own metrics.
//
// To change a printed box: find its block here, then its row in the
// block's box table (geometry) or in its fill table (value).
#include <functional>
#include <string>
#include <vector>

#include "report/Boxes.h"
#include "cte_print/DACTeReportForm.h"
#include "cte_print/DACTeValues.h"

namespace cte_print {

// The DACTE's widths, heights and fonts on an A4 page and on the compact A5
// sheet.
report::BoxMetrics A4Metrics();
report::BoxMetrics A5Metrics();

// What the blocks of one layout share while the report runs.
struct DacteLayout {
    DacteLayout(TfrmDACTeRL& owner, const report::BoxMetrics& metrics, bool compact)
        : form(owner), m(metrics), a5(compact)
    {
    }

    TfrmDACTeRL& form;
    report::BoxMetrics m;
    bool a5 = false;

    report::Report& Report() const { return form.RLCTe; }
    const cte::TCTe& CTe() const { return form.CTe(); }
    const TDACTeSettings& Settings() const { return form.Settings(); }
    bool Page1() const { return form.RLCTe.PageNumber() == 1; }
    bool Normal() const { return CTe().ide.tpCTe == cte::TzorteTipoCTe::tcNormal; }
    bool Air() const { return CTe().ide.modal == framework::TzorteModal::mdAereo; }
    // The originating documents print (the compact layout: for a normal
    // CT-e; the A4 one: also for a complement or a substitute).
    bool PrintsDocuments() const
    {
        const auto tpCTe = CTe().ide.tpCTe;
        return a5 ? tpCTe == cte::TzorteTipoCTe::tcNormal : tpCTe != cte::TzorteTipoCTe::tcAnulacao;
    }

    // The kind of the bands the next blocks add: page headers, then the
    // flowing page-1 blocks as titles and the blocks after the documents as
    // summaries, so that a block that does not fit moves to the next page.
    report::BandKind kind = report::BandKind::PageHeader;

    // What a box filled before the observations could not hold, as
    // "CAPTION: (...) rest" entries the observations print after their own
    // text (set by the steps of `onStart`).
    std::vector<std::string> continued;

    // Steps run once when the report starts, in the order the blocks were added.
    std::vector<std::function<void()>> onStart;
    // A band of the current kind, printed by `rule` (asked each time it comes up).
    report::Band& AddBand(const char* name, double height, std::function<bool()> rule = {});
};

// Context of the fill tables.
struct FillContext {
    const cte::TCTe& cte;
    const TDACTeSettings& settings;
};

// Receipt stubs: at the top and at the bottom, and the air receipt.
void AddStub(DacteLayout& l, bool bottom);
void AddAirReceipt(DacteLayout& l);
// Issuer, identification, key barcode, protocol.
void AddHeader(DacteLayout& l);
// Operation, route and parties (the A5 layout: sender and recipient only).
void AddParties(DacteLayout& l);
// Cargo, quantities and insurance (the A5 layout: its first insurance and
// the tax situation).
void AddCargo(DacteLayout& l);
void AddComplement(DacteLayout& l);
void AddDangerousGoods(DacteLayout& l);
// Service value components and totals; the A4 layout also the taxes.
void AddValues(DacteLayout& l);
// Originating documents: a column header and one detail row per data-set
// row (the compact layout: four rows a page).
void AddDocuments(DacteLayout& l);
// Observations and the watermark (the A5 layout: with the road data and
// the tax authority's field).
void AddObservations(DacteLayout& l);
// Modal data.
void AddRoad(DacteLayout& l);
void AddRoadFullLoad(DacteLayout& l);
void AddAir(DacteLayout& l);
void AddWaterway(DacteLayout& l);
void AddRailAndPipeline(DacteLayout& l);
// Issuer's reserved field and the tax authority's field.
void AddReservedFields(DacteLayout& l);
// Print time and system line.
void AddSystemLine(DacteLayout& l);

}  // namespace cte_print
