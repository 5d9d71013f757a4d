#pragma once
// TfrlDANFeRLSimplificado: the simplified DANFE, one narrow column on a
// 90 x 180 mm sheet: the key with its barcode and protocol, the issuer, the
// general data, the recipient with its status line, the items as two-line
// entries, the totals and the approximate tributes. Its texts come from
// SimplificadoValues.h.
#include <memory>

#include "nfe_print/DANFeReportForm.h"

namespace nfe_print {

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
    explicit TfrlDANFeRLSimplificado(const TOrqaNFeDANFeRL& owner);

private:
    void BuildKey();
    void BuildIssuer();
    void BuildGeneralData();
    void BuildRecipient();
    void BuildItems();
    void BuildTotals();

    void RLNFeBeforePrint();
    void FillKey();
    void FillIssuer();
    void FillGeneralData();
    void FillRecipient();
    void FillItem();
    void FillTotals();

    double width_;  // the printable width, in report units
    int currentItem_ = 0;
};

std::unique_ptr<TfrlDANFeRL> CreateSimplificadoForm(const TOrqaNFeDANFeRL& owner);

}  // namespace nfe_print
