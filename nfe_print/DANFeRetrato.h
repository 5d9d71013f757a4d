#pragma once
// TfrlDANFeRLRetrato: the A4 portrait DANFE, the layout the viewer prints.
//
// The page is made of blocks, each in its own unit (RetratoBlocks.h): the
// receipt stub, the issuer with the key box, the recipient and places, the
// invoice and instalments, taxes and transport, the items, and the footer
// (ISSQN, additional data and its continuation). The form builds the blocks
// in page order, fills them once before the first page from the document,
// and keeps what they share: the key box's state and the page rules.
#include <memory>
#include <vector>

#include "nfe_print/DANFeReportForm.h"

namespace nfe_print {

class RetratoBlock;
struct RetratoContext;
struct RetratoShape;

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    explicit TfrlDANFeRLRetrato(const TOrqaNFeDANFeRL& owner);
    ~TfrlDANFeRLRetrato() override;

    // The current item (0-based) while the item rows print.
    int CurrentItem() const { return currentItem_; }

protected:
    // The same blocks in the shape of another layout, which rearranges them
    // in Arrange once they are filled.
    TfrlDANFeRLRetrato(const TOrqaNFeDANFeRL& owner, const RetratoShape& shape);
    virtual void Arrange(RetratoContext&) {}
    // Fills what the other layout has of its own, before the blocks, so
    // that what it continues reaches the additional data.
    virtual void FillOwnParts(RetratoContext&) {}

private:
    void RLNFeBeforePrint();
    void ApplyFonts();
    void PlaceWatermark();

    std::vector<std::unique_ptr<RetratoBlock>> blocks_;
    std::unique_ptr<RetratoContext> context_;
    int layoutLimits_ = 1;
    bool placesInNotes_ = false;
    int currentItem_ = 0;
};

std::unique_ptr<TfrlDANFeRL> CreateRetratoForm(const TOrqaNFeDANFeRL& owner);

}  // namespace nfe_print
