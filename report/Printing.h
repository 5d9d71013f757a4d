#pragma once
// Printing a prepared page set.
#include <QString>
#include <QStringList>
#include <string>

#include "report/PageSet.h"

class QPrinter;
class QWidget;

namespace report {

struct PrintOptions {
    std::string printerName;  // Windows-1252; empty: the system's default printer
    int copies = 1;           // anything below 1 prints one copy
    bool showDialog = false;  // let the user choose printer and copies first
    bool showProgress = false;
    // The file the print dialog offers for "print to file" (a path; empty:
    // the dialog's own choice, from the document's title).
    QString fileOffered;
};

// The printers the system offers (CUPS on Linux): their names and the
// default one (empty when none is set); whether the print service answers
// and whether it took a job.
class PrinterCatalog {
public:
    virtual ~PrinterCatalog();
    virtual QStringList Names() const = 0;
    virtual QString DefaultName() const = 0;
    // A service that is not running lists no printer either.
    virtual bool Answers() const { return true; }
    // Why the print service did not take the job just ended on `printer`
    // (Windows-1252); empty when it took it.
    virtual std::string Refusal(const QPrinter& printer) const;
};

// The catalog printing consults: the system's, unless a test set another
// (nullptr restores the system's).
const PrinterCatalog& Printers();
void SetPrinters(const PrinterCatalog* catalog);

// Prints on the named (or default) printer. When no printer is named and
// none is the default, the print dialog lets the user pick one. Raises
// EReportError when the named printer does not exist, when there is no
// printer at all or the print service does not answer, when the printer
// offers no paper the pages go out on whole, when the printer cannot be
// started, or when the print service does not take the job; false when the
// user cancels the print dialog.
bool PrintPageSet(const PageSet& pages, const PrintOptions& options, QWidget* parent = nullptr);

// Replays the pages on a printer that is already set up, `copies` times
// (once when the printer makes the copies itself), each page on its own
// paper, or placed inside the printable area of a larger one (a receipt's
// roll on an office printer's sheet): see ChoosePaper.
void PrintPageSet(const PageSet& pages, QPrinter& printer, int copies, bool showProgress);

}  // namespace report
