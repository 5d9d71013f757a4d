#pragma once
// The print component of CT-e documents (the DACTE) as the document side
// sees it. The document component (TOrqaCTe) holds a pointer to one,
// through its DACTE link.
//
// The link is two-way and either side sets both:
//   TOrqaCTe::SetDACTE(p) stores p, unlinks the previous print component
//   (its SetOrqaCTe(nullptr), when it still points to this component) and
//   calls p->SetOrqaCTe(this).
//   An implementation's SetOrqaCTe(c) does the mirror steps: nothing for the
//   same component; otherwise store c, call the previous component's
//   SetDACTE(nullptr) when its DACTE() is still this print component, and
//   call c->SetDACTE(this) when c is set.
// A print component calls SetOrqaCTe(nullptr) when it is destroyed; the
// document component calls SetDACTE(nullptr) when it is destroyed.
#include "framework/codes/Conversions.h"

namespace cte {

class TCTe;
class TOrqaCTe;

class ICTePrinter {
public:
    virtual ~ICTePrinter() = default;

    // The linked document component, or none.
    virtual TOrqaCTe* OrqaCTe() const = 0;
    virtual void SetOrqaCTe(TOrqaCTe* component) = 0;

    // The layout the print component prints.
    virtual framework::TzorTipoImpressao TipoDACTE() const = 0;

    // Prints one document, or, with none, every document of the linked
    // component's collection.
    virtual void Imprimir(const TCTe* cte = nullptr) = 0;
};

}  // namespace cte
