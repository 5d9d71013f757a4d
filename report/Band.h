#pragma once
// Bands: horizontal strips of a report, printed by kind (page header, title,
// column header, detail, column footer, summary, page footer), and
// sub-details: a group of bands repeated for the records of their own source.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/Elements.h"

namespace report {

class Report;
class SubDetail;
class Table;

enum class BandKind {
    PageHeader,    // top of every page
    Title,         // once, at the start (in a sub-detail: once before its first record)
    ColumnHeader,  // after the headers on every page (in a sub-detail: before its records and on every page they continue on)
    Detail,        // once per record
    ColumnFooter,  // after the details of every page
    Summary,       // once, after the last record
    PageFooter,    // bottom of every page
};

// Where records come from: a count, a table, or a handler asked for each
// record number (1, 2, ...) that answers whether the record exists. One
// record by default.
class RecordSource {
public:
    void SetRecordCount(int count);
    void SetDataSource(Table* table);
    Table* DataSource() const { return table_; }
    // Set: decides alone whether a record exists (the table, if any, only
    // feeds data-bound labels).
    std::function<bool(int recordNumber)> OnDataRecord;

    // Number of the record being printed (1-based), 0 before the first.
    int RecordNumber() const { return current_; }

    // -- engine side --
    void StartRecords();
    bool FetchRecord();
    void AdvanceRecord();

private:
    int count_ = 1;
    Table* table_ = nullptr;
    int current_ = 0;
};

class Band : public Container {
public:
    using BeforePrintHandler = std::function<void(Band& band, bool& printIt)>;
    using AfterPrintHandler = std::function<void(Band& band)>;

    Band(Report& report, SubDetail* group, BandKind kind, std::string name, double height);

    const std::string& Name() const { return name_; }
    BandKind Kind() const { return kind_; }
    // A band may change kind before the report runs (a header becoming a
    // footer); its place among bands of the new kind is its place in the
    // report's band order.
    void SetKind(BandKind kind) { kind_ = kind; }

    double Height() const { return height_; }
    void SetHeight(double height) { height_ = height < 0 ? 0 : height; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // The printable width of the page less the report's band indents, in
    // report units.
    double Width() const;

    // How much the band grows for its memos, and its height with that growth.
    double Growth() const;
    double NeededHeight() const { return height_ + Growth(); }

    // A splittable band (a table's row whose memos grow) that does not fit
    // the room left on a page prints what fits there, cut between lines of
    // its memos, and goes on at the top of the next page; the rest of its
    // elements print with the part they stand in. Other bands move whole.
    bool Splittable() const { return splittable_; }
    void SetSplittable(bool splittable) { splittable_ = splittable; }
    // A splittable band kept together (a table's row) that does not fit the
    // room left moves whole to the next page instead; it splits only where
    // it stands first under its page's column headers, taller than the
    // page's whole room for rows.
    bool KeepTogether() const { return keepTogether_; }
    void SetKeepTogether(bool keep) { keepTogether_ = keep; }
    // The room a split band's part on a following page keeps above its
    // first line (under its frame's top edge), as the band keeps above its
    // memo; 0 by default.
    double SplitLead() const { return splitLead_; }
    void SetSplitLead(double lead) { splitLead_ = lead < 0 ? 0 : lead; }
    // The lowest place at or above `limit` (from the band's top) that cuts
    // no line of a growing memo.
    double SplitPoint(double limit) const;

    Report& Owner() const { return report_; }
    SubDetail* Group() const { return group_; }

    // Run before the band is placed, exactly once each time the band comes
    // up; may refuse the band (printIt = false), change its height, show,
    // hide, move or clone elements, or ask for a new page (the band then
    // starts the next page).
    BeforePrintHandler BeforePrint;
    // Run after the band has been placed; may ask for a new page (the next
    // band starts the next page).
    AfterPrintHandler AfterPrint;

    // Where the band was last placed, in report units from the paper's top.
    double PrintedTop() const { return printedTop_; }
    double PrintedHeight() const { return printedHeight_; }
    void SetPrinted(double top, double height)
    {
        printedTop_ = top;
        printedHeight_ = height;
    }

private:
    Report& report_;
    SubDetail* group_;
    BandKind kind_;
    std::string name_;
    double height_;
    bool visible_ = true;
    bool splittable_ = false;
    bool keepTogether_ = false;
    double splitLead_ = 0;
    double printedTop_ = 0;
    double printedHeight_ = 0;
};

// Bands repeated for the records of their own source, inside the report's
// detail: its Title bands print once before the first record, its column
// headers before the records and on every page they continue on, its details
// once per record and its summaries after the last record. A sub-detail
// without records prints nothing.
class SubDetail : public RecordSource {
public:
    SubDetail(Report& report, std::string name);
    SubDetail(const SubDetail&) = delete;
    SubDetail& operator=(const SubDetail&) = delete;

    const std::string& Name() const { return name_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Kinds allowed: Title, ColumnHeader, Detail, Summary.
    Band& AddBand(BandKind kind, std::string name, double height);
    const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }

    Report& Owner() const { return report_; }

private:
    Report& report_;
    std::string name_;
    bool visible_ = true;
    std::vector<std::unique_ptr<Band>> bands_;
};

}  // namespace report
