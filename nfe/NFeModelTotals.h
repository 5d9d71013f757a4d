/*
 * Plain data groups for the totals, transport, billing, payment, additional-data, export,
 * purchase, sugar-cane and NFC-e supplement parts of one NF-e model, which TNFeR fills group by
 * group. Each group derives from TAssignable over its own type. A repeating tag becomes a
 * TOwnedList of an item struct held by value in its parent, so a vol item owns its lacres and
 * TTransp owns its vol and reboque lists. Enum, integer, date and double fields start
 * value-initialised through {}, while the Currency and string fields rely on their own default
 * constructors.
 */
#pragma once
// The closing groups of an NF-e / NFC-e document: totals, transport, billing,
// payments, additional data, export, purchase, sugar-cane supply and the
// NFC-e supplement.
#include <cstdint>
#include <string>

#include "framework/codes/Conversions.h"
#include "nfe/Assignable.h"
#include "nfe/NFeConversions.h"

namespace nfe {

using framework::TzorBandeiraCartao;
using framework::TzorFormaPagamento;
using framework::TzorIndicadorProcesso;
using framework::TzorModalidadeFrete;
using framework::TzorRegTribISSQN;

// ---------------------------------------------------------------------------
// Totals

struct TICMSTot : TAssignable<TICMSTot> {
    // Filled tag by tag from kICMSTotFields in every layout version, including the
    // interstate-sharing values vFCPUFDest, vICMSUFDest and vICMSUFRemet.
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vBCST;
    Currency vST;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
};

struct TISSQNtot : TAssignable<TISSQNtot> {
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    // Read, like every field after it in this group, only for layout 3 or later; an older document
    // leaves it value-initialised.
    TDateTime dCompet{};
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // Decoded from the cRegTrib text; a missing tag gives the first value of the code table.
    TzorRegTribISSQN cRegTrib{};
};

// Retained federal taxes, filled through kRetTribFields only when the total group has a retTrib
// group.
struct TretTrib : TAssignable<TretTrib> {
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

// Each of the three groups is read only when present inside total; an absent one keeps its earlier
// contents.
struct TTotal : TAssignable<TTotal> {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

// ---------------------------------------------------------------------------
// Transport

// Carrier.
struct TTransporta : TAssignable<TTransporta> {
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    std::string xEnder;
    std::string xMun;
    std::string UF;
};

// ICMS retained on transport.
struct TretTransp : TAssignable<TretTransp> {
    Currency vServ;
    Currency vBCRet;
    // A rate, yet kept as Currency like the amounts around it and read with the same Amount
    // reader.
    Currency pICMSRet;
    Currency vICMSRet;
    std::string CFOP;
    // Parsed as a whole number from its text; a value that is not one fails the whole read instead
    // of giving zero.
    int cMunFG{};
};

// Towing vehicle.
struct TveicTransp : TAssignable<TveicTransp> {
    std::string placa;
    std::string UF;
    std::string RNTC;
};

// Trailer.
struct TreboqueCollectionItem : TAssignable<TreboqueCollectionItem> {
    std::string placa;
    std::string UF;
    std::string RNTC;
};
using TreboqueCollection = TOwnedList<TreboqueCollectionItem>;

// Seal.
struct TLacresCollectionItem : TAssignable<TLacresCollectionItem> {
    std::string nLacre;
};
using TLacresCollection = TOwnedList<TLacresCollectionItem>;

// Transported volumes.
struct TVolCollectionItem : TAssignable<TVolCollectionItem> {
    // Held in 64 bits because fifteen digits pass the range of a 32-bit int (about 2.1e9).
    std::int64_t qVol{};  // up to fifteen digits
    std::string esp;
    std::string marca;
    std::string nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;  // the lacres tag
};
using TVolCollection = TOwnedList<TVolCollectionItem>;

struct TTransp : TAssignable<TTransp> {
    // Decoded from the modFrete text at transp level, before any sub-group of transp is read.
    TzorModalidadeFrete modFrete{};
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    // vagao and balsa are read at the transp level, not from inside any sub-group.
    std::string vagao;
    std::string balsa;
};

// ---------------------------------------------------------------------------
// Billing and payment

// Invoice.
struct TFat : TAssignable<TFat> {
    std::string nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

// Instalment.
struct TDupCollectionItem : TAssignable<TDupCollectionItem> {
    std::string nDup;
    TDateTime dVenc{};
    Currency vDup;
};
using TDupCollection = TOwnedList<TDupCollectionItem>;

struct TCobr : TAssignable<TCobr> {
    TFat Fat;
    // Dup items are gathered at level 1 from the whole document, like Fat, but only when it has a
    // cobr group.
    TDupCollection Dup;
};

// Payment (NFC-e and layout 3.10).
struct TpagCollectionItem : TAssignable<TpagCollectionItem> {
    // A payment code the decoder does not recognise is stored as fpOutro instead of the decoded
    // value.
    TzorFormaPagamento tPag{};
    Currency vPag;
    // tpIntegra, CNPJ, tBand and cAut come only from a card group nested one level below the
    // payment; without it they keep their initial values.
    TtpIntegra tpIntegra{};
    std::string CNPJ;
    TzorBandeiraCartao tBand{};
    std::string cAut;
};
using TpagCollection = TOwnedList<TpagCollectionItem>;

// ---------------------------------------------------------------------------
// Additional data

// Taxpayer's observation.
struct TobsContCollectionItem : TAssignable<TobsContCollectionItem> {
    std::string xCampo;  // an attribute in the XML
    std::string xTexto;
};
using TobsContCollection = TOwnedList<TobsContCollectionItem>;

// Tax authority's observation.
struct TobsFiscoCollectionItem : TAssignable<TobsFiscoCollectionItem> {
    std::string xCampo;  // an attribute in the XML
    std::string xTexto;
};
using TobsFiscoCollection = TOwnedList<TobsFiscoCollectionItem>;

// Referenced process.
struct TprocRefCollectionItem : TAssignable<TprocRefCollectionItem> {
    std::string nProc;
    TzorIndicadorProcesso indProc{};
};
using TprocRefCollection = TOwnedList<TprocRefCollectionItem>;

struct TInfAdic : TAssignable<TInfAdic> {
    std::string infAdFisco;
    std::string infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

// ---------------------------------------------------------------------------
// Export, purchase, sugar cane, NFC-e supplement

// UFembarq and xLocEmbarq serve the layouts before 3.10, the other three 3.10.
struct TExporta : TAssignable<TExporta> {
    std::string UFembarq;  // the UFEmbarq tag
    std::string xLocEmbarq;
    std::string UFSaidaPais;
    std::string xLocExporta;
    std::string xLocDespacho;
};

struct TCompra : TAssignable<TCompra> {
    std::string xNEmp;
    std::string xPed;
    std::string xCont;
};

// Daily supply.
struct TForDiaCollectionItem : TAssignable<TForDiaCollectionItem> {
    // Taken from the dia attribute of forDia, not from a child tag, and it must parse as a whole
    // number or the read throws.
    int dia{};
    // A daily quantity, held as Currency and read as an amount, unlike the three monthly doubles
    // of TCana.
    Currency qtde;
};
using TForDiaCollection = TOwnedList<TForDiaCollectionItem>;

// Deduction.
struct TDeducCollectionItem : TAssignable<TDeducCollectionItem> {
    std::string xDed;
    Currency vDed;
};
using TDeducCollection = TOwnedList<TDeducCollectionItem>;

// Sugar-cane supply. The three monthly quantities are doubles, not amounts.
struct TCana : TAssignable<TCana> {
    std::string safra;
    std::string ref;
    TForDiaCollection fordia;  // the forDia tag
    double qTotMes{};
    double qTotAnt{};
    double qTotGer{};
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
};

// NFC-e supplement.
struct TinfNFeSupl : TAssignable<TinfNFeSupl> {
    std::string qrCode;  // the QR-code text without CDATA markers
};

}  // namespace nfe
