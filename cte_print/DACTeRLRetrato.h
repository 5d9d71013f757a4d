#pragma once
// The two DACTE layouts: A4 portrait and A5 (210 x 148 mm). Each assembles
// the blocks of DACTeBlocks.h in its order and with its metrics; neither
// fills a box itself.
#include <memory>

#include "cte_print/DACTeBlocks.h"
#include "cte_print/DACTeReportForm.h"

namespace cte_print {

class TfrmDACTeRLRetrato : public TfrmDACTeRL {
public:
    TfrmDACTeRLRetrato();
    static std::unique_ptr<TfrmDACTeRL> Create() { return std::make_unique<TfrmDACTeRLRetrato>(); }

protected:
    explicit TfrmDACTeRLRetrato(bool a5);
    DacteLayout layout_;
};

class TfrmDACTeRLRetratoA5 : public TfrmDACTeRLRetrato {
public:
    TfrmDACTeRLRetratoA5();
    static std::unique_ptr<TfrmDACTeRL> Create() { return std::make_unique<TfrmDACTeRLRetratoA5>(); }
};

}  // namespace cte_print
