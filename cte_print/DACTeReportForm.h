#pragma once
// TfrmDACTeRL: the base of the two DACTE layouts (A4 portrait and A5). It
// owns the report, the PDF filter and the data set of originating documents
// (two documents a row), holds the document and the copied settings, and
// runs one layout per document for the preview, the printer or a PDF file.
#include <functional>
#include <memory>
#include <string>

#include "cte/CTeModel.h"
#include "cte_print/DACTeSettings.h"
#include "report/Report.h"
#include "report/SaveFilters.h"
#include "report/Table.h"

namespace cte_print {

// The page a layout prints on.
enum class TDACTePage { A4, A5 };

class TfrmDACTeRL {
public:
    // The data set's fields and their sizes.
    static constexpr int kTipoSize = 14;
    static constexpr int kCnpjCpfSize = 70;
    static constexpr int kDocumentoSize = 33;

    TfrmDACTeRL();
    virtual ~TfrmDACTeRL();
    TfrmDACTeRL(const TfrmDACTeRL&) = delete;
    TfrmDACTeRL& operator=(const TfrmDACTeRL&) = delete;

    report::Report RLCTe;
    report::PdfFilter RLPDFFilter1;
    report::Table cdsDocumentos;

    const cte::TCTe& CTe() const { return *cte_; }
    const TDACTeSettings& Settings() const { return settings_; }
    // Before the report runs: the document (not owned), the settings, the
    // page and the settings' margins.
    void Setup(const cte::TCTe& cte, const TDACTeSettings& settings, TDACTePage page);

    // Fills the data set from the document (only before the first page):
    // paper invoices, electronic invoices, other documents, then each
    // previous issuer's paper and electronic documents, two a row; the
    // cursor ends on the first row.
    void LoadOriginatingDocuments();

    using Factory = std::function<std::unique_ptr<TfrmDACTeRL>()>;
    // Preview (MostrarPreview) or print one document on a fresh form.
    static void PrintReport(const Factory& factory, const cte::TCTe& cte, const TDACTeSettings& settings,
                            TDACTePage page);
    // Progress window, printer (when named), copies (at least one) and the
    // print dialog, from the settings.
    static void ApplyPrintSettings(report::Report& report, const TDACTeSettings& settings);
    // Writes one document's DACTE to the file (the name as given).
    static void SaveReportPdf(const Factory& factory, const std::string& fileName, const TDACTeSettings& settings,
                              const cte::TCTe& cte, TDACTePage page);

private:
    void PrepareDocumentsDataSet();
    const cte::TCTe* cte_ = nullptr;
    TDACTeSettings settings_;
};

}  // namespace cte_print
