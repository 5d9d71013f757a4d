// The sheet each page goes out on, for printers as their drivers describe
// them: the document's own paper kept on every printer that has it, never
// asked with margins the hardware cannot print in, and a receipt's roll
// placed clear of an office printer's dead margin.
#include <gtest/gtest.h>

#include "report/PaperChoice.h"

namespace {

using namespace report;
using Kind = PaperChoice::Kind;

const QSizeF kA4(210, 297);
const QSizeF kA4Landscape(297, 210);
const QSizeF kA5(148, 210);
const QSizeF kLetter(215.9, 279.4);
const QSizeF kLegal(215.9, 355.6);
const QSizeF kA3(297, 420);
const QSizeF kReceipt(74, 182);      // a receipt of a few items
const QSizeF kLongReceipt(74, 330);  // longer than an A4 sheet's printable area
const QSizeF kRoll80(80, 297);

// 12 points on every side: CUPS's Generic PostScript driver.
const QMarginsF kPostScript(12 / 72.0 * 25.4, 12 / 72.0 * 25.4, 12 / 72.0 * 25.4, 12 / 72.0 * 25.4);
const QMarginsF kNone;
// A thermal roll printer: its head prints 74 mm of an 80 mm roll.
const QMarginsF kRollHead(3, 0, 3, 0);

// A driver listing `papers` with the same hardware margins, `loaded` the one
// its queue prints on.
PrinterPapers Driver(std::vector<QSizeF> papers, const QMarginsF& margins, int loaded, bool customSizes)
{
    PrinterPapers printer;
    for (const QSizeF& size : papers)
        printer.listed.push_back({size, margins});
    printer.loaded = loaded;
    printer.customSizes = customSizes;
    printer.customHardwareMm = margins;
    return printer;
}

// CUPS's Generic PostScript driver: no size of one's own, 4.2 mm margins.
PrinterPapers PostScriptQueue(const QSizeF& queuePaper)
{
    return Driver({kLetter, kLegal, kA4, kA5, kA3}, kPostScript, queuePaper == kLetter ? 0 : 2, false);
}

bool AtLeast(const QMarginsF& asked, const QMarginsF& hardware)
{
    return asked.left() >= hardware.left() && asked.top() >= hardware.top() && asked.right() >= hardware.right() &&
           asked.bottom() >= hardware.bottom();
}

TEST(PaperChoice, TheDocumentsPaperOnEveryPrinterNeverInsideTheHardwareMargins)
{
    const struct {
        const char* name;
        PrinterPapers printer;
        QSizeF page;
        Kind kind;
        QSizeF sheet;          // portrait
        bool landscape;
        QPointF offset;        // the page's corner on the sheet
    } cases[] = {
        // The DANFE and the DACTE keep A4 whatever the queue's paper.
        {"A4 on a Letter queue", PostScriptQueue(kLetter), kA4, Kind::Listed, kA4, false, {}},
        {"A4 on an A4 queue", PostScriptQueue(kA4), kA4, Kind::Listed, kA4, false, {}},
        {"A5 DACTE", PostScriptQueue(kLetter), kA5, Kind::Listed, kA5, false, {}},
        {"landscape A4", PostScriptQueue(kLetter), kA4Landscape, Kind::Listed, kA4, true, {}},
        {"A4 as the driver rounds it", Driver({QSizeF(209.9, 297.0)}, kPostScript, 0, false), kA4, Kind::Listed,
         QSizeF(209.9, 297.0), false, {}},
        {"A4 on a printer taking any size", Driver({kLetter}, kNone, 0, true), kA4, Kind::Custom, kA4, false, {}},
        {"A4 where a printer taking any size has margins", Driver({kLetter}, kPostScript, 0, true), kA4,
         Kind::Custom, kA4, false, {}},
        // The receipt on an office printer's sheet: inside its printable area.
        {"receipt on a Letter queue", PostScriptQueue(kLetter), kReceipt, Kind::Placed, kLetter, false,
         {kPostScript.left(), kPostScript.top()}},
        {"receipt on an A4 queue", PostScriptQueue(kA4), kReceipt, Kind::Placed, kA4, false,
         {kPostScript.left(), kPostScript.top()}},
        {"receipt longer than the loaded sheet", PostScriptQueue(kA4), kLongReceipt, Kind::Placed, kLegal, false,
         {kPostScript.left(), kPostScript.top()}},
        {"receipt, no paper loaded", Driver({kA3, kA4}, kPostScript, -1, false), kReceipt, Kind::Placed, kA4, false,
         {kPostScript.left(), kPostScript.top()}},
        // On a roll printer (or a PDF printer), the roll itself.
        {"receipt on a roll printer", Driver({kRoll80}, kRollHead, 0, true), kReceipt, Kind::Custom, kReceipt, false,
         {}},
        {"receipt on a PDF printer", Driver({kA4, kLetter}, kNone, 0, true), kReceipt, Kind::Custom, kReceipt,
         false, {}},
        {"receipt on a roll of its own width", Driver({QSizeF(74, 297)}, kNone, 0, false), kReceipt, Kind::Placed,
         QSizeF(74, 297), false, {}},
        {"receipt on an 80 mm roll taking no other size", Driver({kRoll80}, kRollHead, 0, false), kReceipt,
         Kind::Placed, kRoll80, false, {kRollHead.left(), 0}},
        // Where the paper cannot be had, nothing is chosen: the user is told.
        {"A4 on a Letter-only printer", Driver({kLetter, kLegal}, kPostScript, 0, false), kA4, Kind::Missing, {},
         false, {}},
        {"A4 never placed on A3", Driver({kA3}, kNone, 0, false), kA4, Kind::Missing, {}, false, {}},
        {"receipt wider than the printable area", Driver({kRoll80}, QMarginsF(4, 0, 4, 0), 0, false),
         QSizeF(76, 182), Kind::Missing, {}, false, {}},
        {"receipt longer than every paper", Driver({kA4}, kPostScript, 0, false), QSizeF(74, 1000), Kind::Missing,
         {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PaperChoice choice = ChoosePaper(c.page, c.printer);
        ASSERT_EQ(choice.kind, c.kind);
        if (c.kind == Kind::Missing)
            continue;
        EXPECT_NEAR(choice.sheetMm.width(), c.sheet.width(), 0.01);
        EXPECT_NEAR(choice.sheetMm.height(), c.sheet.height(), 0.01);
        EXPECT_EQ(choice.landscape, c.landscape);
        EXPECT_NEAR(choice.pageOffsetMm.x(), c.offset.x(), 0.01);
        EXPECT_NEAR(choice.pageOffsetMm.y(), c.offset.y(), 0.01);
        const QMarginsF hardware = c.kind == Kind::Custom
                                       ? c.printer.customHardwareMm
                                       : c.printer.listed[static_cast<std::size_t>(choice.paper)].hardwareMm;
        EXPECT_TRUE(AtLeast(choice.marginsMm, hardware));
        if (c.kind == Kind::Listed) {
            EXPECT_EQ(choice.sheetMm, c.printer.listed[static_cast<std::size_t>(choice.paper)].sizeMm);
        }
        if (c.kind == Kind::Placed) {
            // The whole page inside the printable area.
            EXPECT_GE(choice.pageOffsetMm.x(), hardware.left());
            EXPECT_GE(choice.pageOffsetMm.y(), hardware.top());
            EXPECT_LE(choice.pageOffsetMm.x() + c.page.width(), c.sheet.width() - hardware.right() + 0.01);
            EXPECT_LE(choice.pageOffsetMm.y() + c.page.height(), c.sheet.height() - hardware.bottom() + 0.01);
        }
    }
}

TEST(PaperChoice, APaperIsNamedByItsStandardNameAndItsSizeInBrazilsFormat)
{
    EXPECT_EQ(PaperSizeText(QSizeF(210, 297)), "A4, 210 x 297 mm");
    EXPECT_EQ(PaperSizeText(QSizeF(297, 210)), "A4, 297 x 210 mm");
    EXPECT_EQ(PaperSizeText(QSizeF(74, 182.5)), "74 x 182,5 mm");
}

}  // namespace
