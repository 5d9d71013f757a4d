#pragma once
// The in-memory model of one NF-e or NFC-e document: a tree of plain data
// named after the tags of the national layout (2.00, 3.00 and 3.10).
//
// Every group and collection exists for the document's whole life; a group
// that the XML leaves out keeps its initial values. Collections are
// TOwnedList: AddItem appends and returns a new item (with its own groups),
// ItemAt gives the item at a zero-based index and raises EListError for a bad
// index. Amounts, quantities, percentages and rates are Currency (four
// decimal places); the few double fields are said where they are declared.
//
// The model never validates and never raises on content. Copying (Assign, or
// the copy operations it rests on) copies every field; collections get new
// items, groups are copied in place.
#include "nfe/NFeModelIdent.h"
#include "nfe/NFeModelItems.h"
#include "nfe/NFeModelTotals.h"
#include "nfe/ProcNFe.h"
#include "nfe/Signature.h"

namespace nfe {

// The registered cancellation of a document (an event 110111 for its key,
// registered by its answer, framework::IsRegisteredEventStatus) that its
// file holds beside it.
struct TCancelamentoNFe : TAssignable<TCancelamentoNFe> {
    int cStat{};  // 0: the file holds no registered cancellation
    std::string nProt;
    TDateTime dhRegEvento{};
    bool Registrado() const { return cStat != 0; }
};

class TNFe : public TAssignable<TNFe> {
public:
    // The whole tree, with both addresses in Brazil (cPais 1058, "BRASIL"),
    // the issuer in the normal tax regime and no layout version stored.
    TNFe();

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    Currency vTroco;  // the change of layout 4.00 (pag/vTroco)
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
    TCancelamentoNFe Cancelamento;  // not part of the document: its file's event
};

}  // namespace nfe
