#pragma once
// Which sheet a printed page goes out on, and where it stands on it, decided
// from what a printer's driver says it offers: no printer is needed to decide.
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <string>
#include <vector>

namespace report {

// A paper a printer lists, portrait, in millimetres, with the margins along
// its edges that the printer cannot print in.
struct ListedPaper {
    QSizeF sizeMm;
    QMarginsF hardwareMm;
};

// What a printer offers.
struct PrinterPapers {
    std::vector<ListedPaper> listed;
    // The paper the printer prints on unless told otherwise (the queue's
    // paper, or the one chosen in the print dialog): an index of `listed`,
    // -1 when unknown.
    int loaded = -1;
    // It takes a size of the document's own, with these hardware margins.
    bool customSizes = false;
    QMarginsF customHardwareMm;
};

// The sheet a page goes out on.
struct PaperChoice {
    enum class Kind {
        Listed,    // one of the printer's papers, the page's own size
        Custom,    // the page's own size, asked as a size of its own
        Placed,    // a larger paper of the printer, the page inside its printable area
        Missing,   // no paper the page can go out on whole
    };
    Kind kind = Kind::Missing;
    int paper = -1;         // the index of the listed paper (Listed, Placed)
    QSizeF sheetMm;         // the sheet: a listed paper upright, or the page's own size
    bool landscape = false; // the page lies across the sheet
    QMarginsF marginsMm;    // the margins to ask for: the hardware's, never less
    QPointF pageOffsetMm;   // where the page's top-left corner stands on the sheet

    bool Available() const { return kind != Kind::Missing; }
};

// Chooses the sheet for a page of `pageMm` (width x height, as it is read):
// the page's own paper where the printer lists it or takes sizes of one's
// own, asked with the printer's smallest margins (a page's content keeps
// to its own margins); a page whose size is no standard paper (a receipt's
// roll) goes, failing that, on the loaded paper, else on the smallest
// listed one, placed inside its printable area. A standard paper (A4, A5,
// Letter...) is never swapped for another.
PaperChoice ChoosePaper(const QSizeF& pageMm, const PrinterPapers& printer);

// A page's size as a message names it: "A4, 210 x 297 mm", "74 x 151 mm".
std::string PaperSizeText(const QSizeF& sizeMm);

}  // namespace report
