#pragma once
// The items of an NF-e / NFC-e document: the product with its specific groups
// (imports, exports, vehicle, medicines, weapons, fuel) and the taxes.
// Unit values (vUnCom, vUnTrib) are doubles; every other number is an amount
// or an integer.
// A document holds thousands of items, each a few kilobytes: the four-byte
// fields (codes, integers) stand in pairs between the eight-byte ones, so that
// an item carries no padding between them.
#include <cstdint>
#include <string>

#include "framework/codes/Conversions.h"
#include "nfe/Assignable.h"
#include "nfe/NFeConversions.h"

namespace nfe {

using framework::TzorCSOSNIcms;
using framework::TzorCSTIcms;
using framework::TzorCstCofins;
using framework::TzorCstIpi;
using framework::TzorCstPis;
using framework::TzorDeterminacaoBaseIcms;
using framework::TzorDeterminacaoBaseIcmsST;
using framework::TzorIndicadorTotal;
using framework::TzorindIncentivo;
using framework::TzorindISS;
using framework::TzorindISSRet;
using framework::TzorISSQNcSitTrib;
using framework::TzorMotivoDesoneracaoICMS;
using framework::TzorOrigemMercadoria;
using framework::TzorTipoIntermedio;
using framework::TzorTipoViaTransp;

// ---------------------------------------------------------------------------
// Product

// Nomenclature of extended value (NVE) code.
struct TNVECollectionItem : TAssignable<TNVECollectionItem> {
    std::string NVE;
};
using TNVECollection = TOwnedList<TNVECollectionItem>;

// One addition of an import declaration.
struct TAdiCollectionItem : TAssignable<TAdiCollectionItem> {
    int nAdicao{};
    int nSeqAdi{};  // the nSeqAdic tag
    std::string cFabricante;
    Currency vDescDI;
    std::string nDraw;
};
using TAdiCollection = TOwnedList<TAdiCollectionItem>;

// One import declaration.
struct TDICollectionItem : TAssignable<TDICollectionItem> {
    std::string nDi;  // the nDI tag
    TDateTime dDi{};  // the dDI tag
    std::string xLocDesemb;
    std::string UFDesemb;
    TDateTime dDesemb{};
    TzorTipoViaTransp tpViaTransp{};
    Currency vAFRMM;
    TzorTipoIntermedio tpIntermedio{};
    std::string CNPJ;
    std::string UFTerceiro;
    std::string cExportador;
    TAdiCollection adi;
};
using TDICollection = TOwnedList<TDICollectionItem>;

// One export detail.
struct TdetExportCollectionItem : TAssignable<TdetExportCollectionItem> {
    std::string nDraw;
    std::string nRE;
    std::string chNFe;
    Currency qExport;
};
using TdetExportCollection = TOwnedList<TdetExportCollectionItem>;

// New vehicle.
struct TveicProd : TAssignable<TveicProd> {
    TzorTipoOperacao tpOP{};
    TzorCondicaoVeiculo condVeic{};
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string pot;
    std::string Cilin;  // the cilin tag
    std::string pesoL;  // weights are text in this group
    std::string pesoB;
    std::string nSerie;
    std::string tpComb;
    std::string nMotor;
    std::string CMT;
    std::string dist;
    int anoMod{};
    int anoFab{};
    std::string tpPint;
    int tpVeic{};
    int espVeic{};
    std::string VIN;
    std::string cMod;
    std::string cCorDENATRAN;
    int lota{};
    int tpRest{};

    // The fuel's text: tpComb read as a whole number (0 when it is not one);
    // 1 to 18 give their fixed texts, anything else gives tpComb unchanged.
    std::string CombDescricao() const;
};

// One lot of the product (layout 4.00 keeps the lots here, not in med).
struct TrastroCollectionItem : TAssignable<TrastroCollectionItem> {
    std::string nLote;
    Currency qLote;
    TDateTime dFab{};
    TDateTime dVal{};
    std::string cAgreg;
};
using TrastroCollection = TOwnedList<TrastroCollectionItem>;

// One medicine: a batch up to layout 3.10, the ANVISA code and the maximum
// price from 4.00.
struct TmedCollectionItem : TAssignable<TmedCollectionItem> {
    std::string cProdANVISA;
    std::string xMotivoIsencao;
    std::string nLote;
    Currency qLote;
    TDateTime dFab{};
    TDateTime dVal{};
    Currency vPMC;
};
using TmedCollection = TOwnedList<TmedCollectionItem>;

// One weapon.
struct TarmaCollectionItem : TAssignable<TarmaCollectionItem> {
    TzorTipoArma tpArma{};
    std::string nSerie;
    std::string nCano;
    std::string descr;
};
using TarmaCollection = TOwnedList<TarmaCollectionItem>;

struct TCIDE : TAssignable<TCIDE> {
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

// The ICMSComb group.
struct TICMSComb : TAssignable<TICMSComb> {
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

struct TICMSInter : TAssignable<TICMSInter> {
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

struct TICMSCons : TAssignable<TICMSCons> {
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    std::string UFcons;
};

// Pump totaliser.
struct Tencerrante : TAssignable<Tencerrante> {
    int nBico{};
    int nBomba{};
    int nTanque{};
    Currency vEncIni;
    Currency vEncFin;
};

// Fuel.
struct TComb : TAssignable<TComb> {
    int cProdANP{};
    Currency pMixGN;
    std::string CODIF;
    Currency qTemp;
    std::string UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;  // the ICMSComb tag
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

struct TProd : TAssignable<TProd> {
    std::string cProd;
    std::string cEAN;
    std::string xProd;
    std::string NCM;
    TNVECollection NVE;
    std::string EXTIPI;
    std::string CFOP;
    std::string uCom;
    Currency qCom;
    double vUnCom{};
    Currency vProd;
    std::string cEANTrib;
    std::string uTrib;
    Currency qTrib;
    double vUnTrib{};
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TzorIndicadorTotal IndTot{};
    int nItem{};  // the item's number (nItem attribute of det)
    TDICollection DI;
    std::string xPed;
    std::string nItemPed;
    TdetExportCollection detExport;
    TrastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    std::string nRECOPI;
    std::string nFCI;
    std::string CEST;
};

// ---------------------------------------------------------------------------
// Taxes

// One class for every ICMS variant. CST holds the situation of the normal
// regime (cstPart10, cstPart90 and cstRep41 stand for the partition and
// repass groups), CSOSN that of the simplified regime.
struct TICMS : TAssignable<TICMS> {
    TzorOrigemMercadoria orig{};
    TzorCSTIcms CST{};
    TzorCSOSNIcms CSOSN{};
    TzorDeterminacaoBaseIcms modBC{};
    TzorDeterminacaoBaseIcmsST modBCST{};
    TzorMotivoDesoneracaoICMS motDesICMS{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    std::string UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
};

struct TIPI : TAssignable<TIPI> {
    std::string clEnq;
    std::string CNPJProd;
    std::string cSelo;
    std::int64_t qSelo{};  // up to twelve digits
    TzorCstIpi CST{};
    std::string cEnq;
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

struct TII : TAssignable<TII> {
    Currency vBc;  // the vBC tag
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

struct TPIS : TAssignable<TPIS> {
    TzorCstPis CST{};
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

struct TPISST : TAssignable<TPISST> {
    Currency vBc;   // the vBC tag
    Currency pPis;  // the pPIS tag
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
};

struct TCOFINS : TAssignable<TCOFINS> {
    TzorCstCofins CST{};
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;  // no tag of the layout carries it
    Currency vAliqProd;
    Currency qBCProd;
};

struct TCOFINSST : TAssignable<TCOFINSST> {
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
};

struct TISSQN : TAssignable<TISSQN> {
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG{};
    TzorISSQNcSitTrib cSitTrib{};
    std::string cListServ;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TzorindISSRet indISSRet{};
    TzorindISS indISS{};
    Currency vISSRet;
    std::string cServico;
    int cMun{};
    int cPais{};
    std::string nProcesso;
    TzorindIncentivo indIncentivo{};
};

// ICMS share of the destination state.
struct TICMSUFDest : TAssignable<TICMSUFDest> {
    Currency vBCUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

struct TImposto : TAssignable<TImposto> {
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

// ---------------------------------------------------------------------------
// Item

struct TDetCollectionItem : TAssignable<TDetCollectionItem> {
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;     // percentage of the goods returned (impostoDevol)
    Currency vIPIDevol;  // IPI returned (impostoDevol)
    std::string infAdProd;
};
using TDetCollection = TOwnedList<TDetCollectionItem>;

}  // namespace nfe
