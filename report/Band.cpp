/*
 * RecordSource steps through records that come from a handler, a table or a plain count. Band
 * measures its width from the report's page, its growth from its elements and where it can be
 * split between memo lines. SubDetail owns bands of the kinds it allows. A record run starts with
 * StartRecords, then FetchRecord before each record and AdvanceRecord after it, which moves a
 * table's cursor.
 */
#include "report/Band.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "report/Elements.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/Table.h"

namespace report {

// ----------------------------------------------------------- RecordSource

void RecordSource::SetRecordCount(int count)
{
    // A negative count means no records. Clearing the table lets the count decide again.
    count_ = count < 0 ? 0 : count;
    table_ = nullptr;
}

// count_ is kept, but while a table is set FetchRecord asks the table instead.
void RecordSource::SetDataSource(Table* table) { table_ = table; }

void RecordSource::StartRecords()
{
    current_ = 0;
    if (table_)
        table_->First();
}

bool RecordSource::FetchRecord()
{
    const int next = current_ + 1;
    bool exists;
    // Precedence: handler, then table, then count. Example, count 3: the fetches give records 1,
    // 2, 3 and then false.
    if (OnDataRecord)
        exists = OnDataRecord(next);
    else if (table_)
        exists = !table_->Eof();
    else
        exists = next <= count_;
    // On false current_ keeps the last record's number.
    if (exists)
        current_ = next;
    return exists;
}

void RecordSource::AdvanceRecord()
{
    // A count or a handler has no cursor, so only a table moves.
    if (table_)
        table_->Next();
}

// ------------------------------------------------------------------- Band

Band::Band(Report& report, SubDetail* group, BandKind kind, std::string name, double height)
    : report_(report), group_(group), kind_(kind), name_(std::move(name)), height_(height < 0 ? 0 : height)
{
}

double Band::Width() const
{
    const PageSetup& page = report_.Page();
    const double width = MmToUnits(page.WidthMm() - page.margins.left - page.margins.right) -
                         report_.BandIndentLeft() - report_.BandIndentRight();
    // Indents wider than the printable width give 0 rather than a negative width.
    return width < 0 ? 0 : width;
}

double Band::Growth() const
{
    double growth = 0;
    // Invisible elements add nothing, and the band grows by the largest single growth, not by the
    // sum.
    for (const auto& element : Elements())
        if (element->Visible())
            growth = std::max(growth, element->Growth());
    return growth;
}

double Band::SplitPoint(double limit) const
{
    // Tolerance so a cut lying on a line boundary, up to floating-point error, is not counted as
    // cutting that line.
    constexpr double kSlack = 1e-6;
    // The line grids of the growing memos, each measured once.
    struct Lines {
        double top, height, end;
    };
    std::vector<Lines> grids;
    for (const auto& element : Elements()) {
        // Only visible auto-stretching memos with a positive line height set line boundaries;
        // other elements never move the cut.
        const auto* memo = dynamic_cast<const Memo*>(element.get());
        if (memo && memo->Visible() && memo->AutoStretch() && memo->LineHeight() > 0)
            grids.push_back({memo->Top(), memo->LineHeight(), memo->Top() + memo->ContentHeight()});
    }
    double cut = limit;
    // Moving the cut up to one memo's line top may cut a line of another
    // memo: go on until no line is cut.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Lines& lines : grids) {
            // A cut at or above a memo's top, or at or below its content's end, cuts none of its
            // lines.
            if (cut <= lines.top + kSlack || cut >= lines.end - kSlack)
                continue;
            // Snaps down to the top of the line holding the cut. Example: top 10, line height 12,
            // cut 40 gives 10 + 12·floor(2.5) = 34.
            const double lineTop = lines.top + lines.height * std::floor((cut - lines.top) / lines.height + kSlack);
            if (lineTop < cut - kSlack) {
                // The cut only moves up, and only to a line top, so the loop ends once one pass
                // leaves every memo's line whole.
                cut = lineTop;
                moved = true;
            }
        }
    }
    return cut;
}

// -------------------------------------------------------------- SubDetail

SubDetail::SubDetail(Report& report, std::string name) : report_(report), name_(std::move(name)) {}

Band& SubDetail::AddBand(BandKind kind, std::string name, double height)
{
    // Page headers and footers and column footers belong to the report; here they raise
    // EReportError naming the band.
    if (kind != BandKind::Title && kind != BandKind::ColumnHeader && kind != BandKind::Detail &&
        kind != BandKind::Summary)
        throw EReportError("Tipo de banda não permitido em um sub-detalhe: " + name);
    // Held through unique_ptr, so the returned reference stays valid as the vector grows.
    bands_.push_back(std::make_unique<Band>(report_, this, kind, std::move(name), height));
    return *bands_.back();
}

}  // namespace report
