#pragma once
// TfrlDANFeRLPaisagem: the A4 landscape DANFE. It prints the portrait
// page's blocks (DANFeRetrato.h) in their landscape shape (EAN and
// substituted-ICMS item columns, five instalments to a row, the pick-up and
// delivery places among the additional data) widened over the landscape
// width, with the receipt stub running down the left edge of page 1 (the
// right edge when the stub goes to the foot). From page 2 on the stub is
// gone and the blocks widen over its room.
#include <memory>

#include "nfe_print/DANFeRetrato.h"

namespace nfe_print {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
public:
    explicit TfrlDANFeRLPaisagem(const TOrqaNFeDANFeRL& owner);

    // The stub panel and the divider beside it, in report units.
    static constexpr double kStubWidth = 57;
    static constexpr double kDividerWidth = 16;

private:
    void BuildStub();
    void Arrange(RetratoContext& context) override;
    void FillOwnParts(RetratoContext& context) override;
    void FillStub(RetratoContext& context);
    void FreeStubRoom();
    double PrintableWidth() const;

    double stubLeft_ = 0;
};

std::unique_ptr<TfrlDANFeRL> CreatePaisagemForm(const TOrqaNFeDANFeRL& owner);

}  // namespace nfe_print
