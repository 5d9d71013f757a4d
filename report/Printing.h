#pragma once
// Printing a prepared page set.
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
};

// Prints on the named (or default) printer. Raises EReportError when the
// printer does not exist or cannot be started; false when the user cancels
// the print dialog.
bool PrintPageSet(const PageSet& pages, const PrintOptions& options, QWidget* parent = nullptr);

// Replays the pages on a printer that is already set up, `copies` times
// (once when the printer makes the copies itself).
void PrintPageSet(const PageSet& pages, QPrinter& printer, int copies, bool showProgress);

}  // namespace report
