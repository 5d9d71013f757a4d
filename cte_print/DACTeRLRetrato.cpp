/*
 * Builds the A4 portrait and A5 DACTE layouts, which differ only in their metrics and in which
 * blocks they add and in what order. The public A4 and A5 constructors both delegate to the bool
 * constructor, which picks the metrics and hands them to `layout_`. It then sets the layout's band
 * kind and calls the block builders under it: page-header blocks first, then title blocks, then
 * summary blocks. At print time `BeforePrint` loads the originating documents and then runs each
 * step the blocks queued in `layout_.onStart`.
 */
#include "cte_print/DACTeRLRetrato.h"

namespace cte_print {

report::BoxMetrics A4Metrics() { return report::BoxMetrics{}; }

report::BoxMetrics A5Metrics()
{
    report::BoxMetrics m;
    // A5 starts from the default metrics and shrinks only the row and title heights, the gap and
    // the four font sizes.
    m.rowHeight = 16;
    m.titleHeight = 9;
    m.gap = 1;
    m.caption.size = 4.5;
    m.value.size = 6;
    m.text.size = 5.5;
    m.title.size = 5.5;
    return m;
}

using report::BandKind;

TfrmDACTeRLRetrato::TfrmDACTeRLRetrato() : TfrmDACTeRLRetrato(false) {}

TfrmDACTeRLRetrato::TfrmDACTeRLRetrato(bool a5)
    : layout_(*this, a5 ? A5Metrics() : A4Metrics(), a5)
{
    DacteLayout& l = layout_;
    // Every page: the top stubs (page 1) and the header.
    l.kind = BandKind::PageHeader;
    AddStub(l, false);
    AddAirReceipt(l);
    AddHeader(l);
    // Page 1, flowing: a block that does not fit goes to the next page.
    if (!a5) {
        l.kind = BandKind::Title;
        AddParties(l);
        AddCargo(l);
        AddComplement(l);
        AddDangerousGoods(l);
        AddValues(l);
        AddDocuments(l);
        l.kind = BandKind::Summary;
        AddObservations(l);
        AddRoad(l);
        AddRoadFullLoad(l);
        AddAir(l);
        AddWaterway(l);
        AddRailAndPipeline(l);
        AddReservedFields(l);
        AddSystemLine(l);
        AddStub(l, true);
    } else {
        // The A5 list leaves out the dangerous-goods, road, road full-load, waterway and
        // reserved-field blocks, places observations before documents, and ends with the stub
        // before the system line.
        l.kind = BandKind::Title;
        AddParties(l);
        AddCargo(l);
        AddComplement(l);
        AddValues(l);
        AddObservations(l);
        AddDocuments(l);
        l.kind = BandKind::Summary;
        AddRailAndPipeline(l);
        AddAir(l);
        AddStub(l, true);
        AddSystemLine(l);
    }
    // The data set is filled before the `onStart` steps run, so those steps can read
    // `cdsDocumentos`.
    RLCTe.BeforePrint = [this](report::Report&) {
        LoadOriginatingDocuments();
        for (const auto& step : layout_.onStart)
            step();
    };
}

TfrmDACTeRLRetratoA5::TfrmDACTeRLRetratoA5() : TfrmDACTeRLRetrato(true) {}

}  // namespace cte_print
