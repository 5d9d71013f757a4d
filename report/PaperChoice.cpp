#include "report/PaperChoice.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>

#include "rtl/Format.h"

namespace report {

namespace {

// Drivers give sizes in points, rounded: A4 is 595 x 842 points, 209.9 x
// 297.0 mm.
constexpr double kSameSizeMm = 1.0;

bool SameSize(const QSizeF& a, const QSizeF& b)
{
    return std::abs(a.width() - b.width()) <= kSameSizeMm && std::abs(a.height() - b.height()) <= kSameSizeMm;
}

// The standard paper of a page's size, upright or across (Custom: none).
QPageSize StandardPaperOf(const QSizeF& pageMm)
{
    const QSizeF portrait(std::min(pageMm.width(), pageMm.height()), std::max(pageMm.width(), pageMm.height()));
    return QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool IsStandardPaper(const QSizeF& pageMm) { return StandardPaperOf(pageMm).id() != QPageSize::Custom; }

bool HoldsInsideMargins(const ListedPaper& paper, const QSizeF& pageMm)
{
    const QMarginsF& m = paper.hardwareMm;
    return pageMm.width() <= paper.sizeMm.width() - m.left() - m.right() + 0.01 &&
           pageMm.height() <= paper.sizeMm.height() - m.top() - m.bottom() + 0.01;
}

// Margins asked of a sheet turned across: its widest hardware margin on
// every side, whichever way the driver turns it.
QMarginsF Across(const QMarginsF& m)
{
    const double widest = std::max({m.left(), m.top(), m.right(), m.bottom()});
    return {widest, widest, widest, widest};
}

PaperChoice OnListed(const PrinterPapers& printer, int index, bool landscape)
{
    PaperChoice choice;
    choice.kind = PaperChoice::Kind::Listed;
    choice.paper = index;
    const ListedPaper& paper = printer.listed[static_cast<std::size_t>(index)];
    choice.sheetMm = paper.sizeMm;
    choice.landscape = landscape;
    choice.marginsMm = landscape ? Across(paper.hardwareMm) : paper.hardwareMm;
    return choice;
}

}  // namespace

PaperChoice ChoosePaper(const QSizeF& pageMm, const PrinterPapers& printer)
{
    const int count = static_cast<int>(printer.listed.size());
    // The page's own paper, as the printer lists it, upright or across.
    for (int i = 0; i < count; ++i)
        if (SameSize(printer.listed[static_cast<std::size_t>(i)].sizeMm, pageMm))
            return OnListed(printer, i, false);
    for (int i = 0; i < count; ++i)
        if (SameSize(printer.listed[static_cast<std::size_t>(i)].sizeMm.transposed(), pageMm))
            return OnListed(printer, i, true);
    PaperChoice choice;
    if (printer.customSizes) {
        choice.kind = PaperChoice::Kind::Custom;
        choice.sheetMm = pageMm;
        choice.marginsMm = printer.customHardwareMm;
        return choice;
    }
    if (IsStandardPaper(pageMm))
        return choice;
    // A size of the page's own that the printer cannot take: the loaded
    // paper, else the smallest listed one, that holds it clear of the
    // hardware margins.
    const auto area = [](const QSizeF& s) { return s.width() * s.height(); };
    int chosen = -1;
    if (printer.loaded >= 0 && printer.loaded < count &&
        HoldsInsideMargins(printer.listed[static_cast<std::size_t>(printer.loaded)], pageMm))
        chosen = printer.loaded;
    else
        for (int i = 0; i < count; ++i) {
            const ListedPaper& paper = printer.listed[static_cast<std::size_t>(i)];
            if (HoldsInsideMargins(paper, pageMm) &&
                (chosen < 0 || area(paper.sizeMm) < area(printer.listed[static_cast<std::size_t>(chosen)].sizeMm)))
                chosen = i;
        }
    if (chosen < 0)
        return choice;
    choice = OnListed(printer, chosen, false);
    choice.kind = PaperChoice::Kind::Placed;
    choice.pageOffsetMm = {choice.marginsMm.left(), choice.marginsMm.top()};
    return choice;
}

std::string PaperSizeText(const QSizeF& sizeMm)
{
    const std::string size =
        rtl::FormatFloat("0.#", sizeMm.width()) + " x " + rtl::FormatFloat("0.#", sizeMm.height()) + " mm";
    return IsStandardPaper(sizeMm) ? StandardPaperOf(sizeMm).key().toStdString() + ", " + size : size;
}

}  // namespace report
