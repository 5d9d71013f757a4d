#pragma once
// The print component of NF-e and NFC-e documents as the document side sees
// it. The DANFE and the NFC-e receipt implement it; the document component
// (TOrqaNFe) holds a pointer to one, through its DANFE link.
//
// The link is two-way and either side sets both:
//   TOrqaNFe::SetDANFE(p) stores p, unlinks the previous print component
//   (its SetOrqaNFe(nullptr), when it still points to this component) and
//   calls p->SetOrqaNFe(this).
//   An implementation's SetOrqaNFe(c) does the mirror steps: nothing for the
//   same component; otherwise store c, call the previous component's
//   SetDANFE(nullptr) when its DANFE() is still this print component, and
//   call c->SetDANFE(this) when c is set.
// A print component calls SetOrqaNFe(nullptr) when it is destroyed; the
// document component calls SetDANFE(nullptr) when it is destroyed.
#include "framework/codes/Conversions.h"

namespace nfe {

class TNFe;
class TOrqaNFe;

class INFePrinter {
public:
    virtual ~INFePrinter() = default;

    // The linked document component, or none.
    virtual TOrqaNFe* OrqaNFe() const = 0;
    virtual void SetOrqaNFe(TOrqaNFe* component) = 0;

    // The layout the print component prints.
    virtual framework::TzorTipoImpressao TipoDANFE() const = 0;

    // Prints one document, or, with none, the documents of the linked
    // component's collection.
    virtual void Imprimir(const TNFe* nfe = nullptr) = 0;
};

}  // namespace nfe
