#pragma once
// The in-memory model of one CT-e (model 57) or CT-e OS (model 67) document:
// a tree of plain data named after the tags of the national layouts (2.00,
// 3.00 and 4.00).
//
//   CTeModelIdent.h  header, identification and service takers, complement,
//                    parties, service values, taxes, authorised parties
//   CTeModelNorm.h   infCTeNorm: cargo, documents and their units, previous
//                    documents, insurance, modals, dangerous goods, new
//                    vehicles, billing, substitution, CT-e OS groups; the
//                    complement and annulment groups
//   Signature.h, ProcCTe.h  the signature and protocol records (the
//                    supplement with the QR code's address in CTeModelIdent.h)
//
// Every group and collection exists for the document's whole life and starts
// with every field at its zero value (empty text, 0, the first value of its
// enumeration, date-time 0): no constructor presets anything, addresses
// included. Collections are rtl::TOwnedList: AddItem appends and returns a
// new item with its own groups and lists, ItemAt gives the item at a
// zero-based index and raises EListError for a bad index. Amounts,
// quantities, percentages and rates are Currency (four decimal places); the
// only double fields are the layout version and the apportioned quantities
// (qtdRat, unidRat).
//
// The model never validates and never raises on content. Copying (Assign, or
// the copy operations it rests on) copies every field; collections get new
// items of their own, groups are copied in place.
#include "cte/CTeModelIdent.h"
#include "cte/CTeModelNorm.h"
#include "cte/ProcCTe.h"
#include "cte/Signature.h"

namespace cte {

class TCTe : public TAssignable<TCTe> {
public:
    TInfCTe infCTe;
    TIde ide;
    TCompl Compl;  // the compl group ("compl" is a reserved word in C++)
    TEmit Emit;  // the emit group ("emit" is a keyword macro in Qt code)
    TToma toma;  // the service taker of a CT-e OS
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TVPrest vPrest;
    TImp imp;
    TInfCTeNorm infCTeNorm;
    TInfCteComp infCteComp;
    TInfCteAnu infCteAnu;
    TautXMLCollection autXML;
    TInfCTeSupl infCTeSupl;
    TProcCTe procCTe;
    TSignature signature;
    // The protocol number and registration time of the registered
    // cancellation event (tpEvento 110111) that came in the same file; empty
    // and 0 when none did.
    std::string nProtCancelamento;
    rtl::TDateTime dhRegCancelamento = 0;
};

}  // namespace cte
