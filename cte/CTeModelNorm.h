/*
 * Holds infCTeNorm's contents as value groups and TOwnedList collections whose items own further
 * lists, down to document, transport unit, cargo unit and seal. Cargo units hang both inside
 * transport units and straight under each document. The unit lists of paper invoices, electronic
 * invoices and other documents alias one pair of collection types, so one routine can fill any of
 * them. Several tags reuse a name with another type elsewhere (vPrest, tpProp, nDoc, serie,
 * modelo), so a field is known only with its owning struct. No struct checks that totals agree or
 * that just one alternative group is filled.
 */
#pragma once
// The data of a normal, substitute or CT-e OS document (infCTeNorm): cargo,
// the transported documents with their transport and cargo units, previous
// documents, insurance, the modals, dangerous goods, new vehicles, billing,
// substitution, the global-document and linked-service data and the CT-e OS
// groups; beside it the complement and annulment data. Every modal group
// exists in every document whatever ide.modal says: the writer and the DACTE
// choose the group by ide.modal.
#include <string>

#include "cte/CTeModelBase.h"

namespace cte {

// ---- Cargo ----------------------------------------------------------------

struct TInfQCollectionItem : TAssignable<TInfQCollectionItem> {
    // One measured quantity; tpMed is free text beside the unit code, so items with the same cUnid
    // can name different measures.
    TUnidMed cUnid{};
    std::string tpMed;
    // A Currency, so a quantity with more than four decimal places cannot be held exactly.
    Currency qCarga;
};
using TInfQCollection = TOwnedList<TInfQCollectionItem>;

struct TInfCarga : TAssignable<TInfCarga> {
    // The cargo's total value, separate from each insurance item's vCarga; nothing keeps the two
    // equal.
    Currency vCarga;
    std::string proPred;
    std::string xOutCat;
    // One item per measured quantity; empty on a new model until AddItem is called.
    TInfQCollection infQ;
};

// ---- Transported documents and their units --------------------------------

struct TlacUnidCargaCollectionItem : TAssignable<TlacUnidCargaCollectionItem> {
    // The cargo-unit and transport-unit seal items are distinct types though alike, so one kind of
    // seal list cannot stand in for the other.
    std::string nLacre;
};
using TlacUnidCargaCollection = TOwnedList<TlacUnidCargaCollectionItem>;

struct TlacUnidTranspCollectionItem : TAssignable<TlacUnidTranspCollectionItem> {
    std::string nLacre;
};
using TlacUnidTranspCollection = TOwnedList<TlacUnidTranspCollectionItem>;

// A cargo unit.
struct TinfUnidCargaCollectionItem : TAssignable<TinfUnidCargaCollectionItem> {
    // Starts at the enumeration's first value; the same item type serves cargo units under a
    // transport unit and directly under a document.
    TzorUnidCarga tpUnidCarga{};
    std::string idUnidCarga;
    TlacUnidCargaCollection lacUnidCarga;
    double qtdRat = 0;  // the apportioned quantity, as read
};
using TinfUnidCargaCollection = TOwnedList<TinfUnidCargaCollectionItem>;
using TinfUnidCargaNFCollection = TinfUnidCargaCollection;
using TinfUnidCargaNFeCollection = TinfUnidCargaCollection;
using TinfUnidCargaOutrosCollection = TinfUnidCargaCollection;

// A transport unit, with the cargo units it carries.
struct TinfUnidTranspCollectionItem : TAssignable<TinfUnidTranspCollectionItem> {
    TzorUnidTransp tpUnidTransp{};
    std::string idUnidTransp;
    TlacUnidTranspCollection lacUnidTransp;
    // The cargo units loaded in this transport unit; they are separate items from any cargo units
    // listed directly under the same document.
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;  // the apportioned quantity, as read
};
using TinfUnidTranspCollection = TOwnedList<TinfUnidTranspCollectionItem>;
using TinfUnidTranspNFCollection = TinfUnidTranspCollection;
using TinfUnidTranspNFeCollection = TinfUnidTranspCollection;
using TinfUnidTranspOutrosCollection = TinfUnidTranspCollection;

// A paper invoice.
struct TInfNFCollectionItem : TAssignable<TInfNFCollectionItem> {
    std::string nRoma;
    std::string nPed;
    // Value-initialised, so a new item holds the first TzorteModeloNF value until set.
    TzorteModeloNF modelo{};
    std::string serie;
    // Text here, while a paper previous document's nDoc is an int.
    std::string nDoc;
    TDateTime dEmi{};
    Currency vBC;
    Currency vICMS;
    Currency vBCST;
    Currency vST;
    Currency vProd;
    Currency vNF;
    // An int, so leading zeros of a CFOP are not kept.
    int nCFOP{};
    Currency nPeso;
    std::string PIN;
    TDateTime dPrev{};
    // Each invoice owns its own unit lists; both types are aliases of the shared transport and
    // cargo unit collections.
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaNFCollection infUnidCarga;
};
using TInfNFCollection = TOwnedList<TInfNFCollectionItem>;

// An electronic invoice.
struct TInfNFeCollectionItem : TAssignable<TInfNFeCollectionItem> {
    // Plain text; the model does not check the key's length or digits.
    std::string chave;
    std::string PIN;
    TDateTime dPrev{};
    TinfUnidTranspNFeCollection infUnidTransp;
    TinfUnidCargaNFeCollection infUnidCarga;
};
using TInfNFeCollection = TOwnedList<TInfNFeCollectionItem>;

// Any other document.
struct TInfOutrosCollectionItem : TAssignable<TInfOutrosCollectionItem> {
    // Starts as tdDeclaracao, the first enumerator, so a new item counts as a declaration until
    // tpDoc is set.
    TzorteTipoDocumento tpDoc{};
    std::string descOutros;
    std::string nDoc;
    TDateTime dEmi{};
    Currency vDocFisc;
    TDateTime dPrev{};
    TinfUnidTranspOutrosCollection infUnidTransp;
    TinfUnidCargaOutrosCollection infUnidCarga;
};
using TInfOutrosCollection = TOwnedList<TInfOutrosCollectionItem>;

// Three independent lists; nothing here requires any of them to be filled or keeps a document out
// of more than one.
struct TInfDoc : TAssignable<TInfDoc> {
    TInfNFCollection infNF;
    TInfNFeCollection infNFe;
    TInfOutrosCollection infOutros;
};

// ---- Previous transport documents -----------------------------------------

struct TIdDocAntPapCollectionItem : TAssignable<TIdDocAntPapCollectionItem> {
    // Starts as daCTRC, the first enumerator, until set.
    TzorteTipoDocumentoAnterior tpDoc{};
    std::string serie;
    std::string subser;
    // An int, unlike the text nDoc of the transported documents.
    int nDoc{};
    TDateTime dEmi{};
};
using TIdDocAntPapCollection = TOwnedList<TIdDocAntPapCollectionItem>;

struct TIdDocAntEleCollectionItem : TAssignable<TIdDocAntEleCollectionItem> {
    std::string chave;
};
using TIdDocAntEleCollection = TOwnedList<TIdDocAntEleCollectionItem>;

// One entry groups the paper and the electronic previous documents; either list, or both, may be
// empty.
struct TIdDocAntCollectionItem : TAssignable<TIdDocAntCollectionItem> {
    TIdDocAntPapCollection idDocAntPap;
    TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = TOwnedList<TIdDocAntCollectionItem>;

struct TEmiDocAntCollectionItem : TAssignable<TEmiDocAntCollectionItem> {
    // One field holds either a CNPJ or a CPF; the model does not tell which.
    std::string CNPJCPF;
    std::string IE;
    std::string UF;
    std::string xNome;
    TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = TOwnedList<TEmiDocAntCollectionItem>;

struct TDocAnt : TAssignable<TDocAnt> {
    TEmiDocAntCollection emiDocAnt;
};

// ---- Insurance ------------------------------------------------------------

struct TSegCollectionItem : TAssignable<TSegCollectionItem> {
    // Value-initialised, so a new item carries TzorteRspSeg's first value until set.
    TzorteRspSeg respSeg{};
    std::string xSeg;
    std::string nApol;
    std::string nAver;
    Currency vCarga;
};
using TSegCollection = TOwnedList<TSegCollectionItem>;

// ---- Road -----------------------------------------------------------------

struct TEmiOCC : TAssignable<TEmiOCC> {
    std::string CNPJ;
    std::string cInt;
    std::string IE;
    std::string UF;
    std::string fone;
};

// A collection order.
struct TOccCollectionItem : TAssignable<TOccCollectionItem> {
    std::string serie;
    // The order number as an int, while serie stays text.
    int nOcc{};
    TDateTime dEmi{};
    // Always present inside each order, even when its fields stay empty.
    TEmiOCC emiOcc;
};
using TOccCollection = TOwnedList<TOccCollectionItem>;

// A toll voucher.
struct TValePedCollectionItem : TAssignable<TValePedCollectionItem> {
    std::string CNPJForn;
    std::string nCompra;
    std::string CNPJPg;
    Currency vValePed;
};
using TValePedCollection = TOwnedList<TValePedCollectionItem>;

// A vehicle's owner.
struct TProp : TAssignable<TProp> {
    std::string CNPJCPF;
    std::string RNTRC;
    std::string xNome;
    std::string IE;
    std::string UF;
    // A TzorteProp, a different type from the vehicle item's tpProp, which is a
    // TzorteTipoPropriedade.
    TzorteProp tpProp{};
};

struct TVeicCollectionItem : TAssignable<TVeicCollectionItem> {
    std::string cInt;
    std::string RENAVAM;
    std::string placa;
    // Tare and capacities are whole numbers; no fraction of a kilogram or cubic metre is held.
    int tara{};
    int capKG{};
    int capM3{};
    // Starts as tpProprio, and tpVeic as tvTracao, the first values of their enumerations.
    TzorteTipoPropriedade tpProp{};
    TzorteTipoVeiculo tpVeic{};
    TzorteTipoRodado tpRod{};
    TzorteTipoCarroceria tpCar{};
    std::string UF;
    // The owner group exists in every vehicle item, also when tpProp says tpProprio.
    TProp Prop;
};
using TVeicCollection = TOwnedList<TVeicCollectionItem>;

struct TLacRodoCollectionItem : TAssignable<TLacRodoCollectionItem> {
    std::string nLacre;
};
using TLacRodoCollection = TOwnedList<TLacRodoCollectionItem>;

// A driver.
struct TMotoCollectionItem : TAssignable<TMotoCollectionItem> {
    std::string xNome;
    std::string CPF;
};
using TMotoCollection = TOwnedList<TMotoCollectionItem>;

struct TRodo : TAssignable<TRodo> {
    std::string RNTRC;
    TDateTime dPrev{};
    // Starts as ltNao, the first value.
    TzorteLotacao lota{};
    // Text; the model does not check its format.
    std::string CIOT;
    TOccCollection occ;
    TValePedCollection valePed;
    TVeicCollection veic;
    TLacRodoCollection lacRodo;
    TMotoCollection moto;
};

// ---- Road, CT-e OS --------------------------------------------------------

struct TPropOS : TAssignable<TPropOS> {
    std::string CNPJCPF;
    // These TAF and NroRegEstadual belong to the owner group; TRodoOS has its own fields of the
    // same names.
    std::string TAF;
    std::string NroRegEstadual;
    std::string xNome;
    std::string IE;
    std::string UF;
    TzorteProp tpProp{};
};

struct TVeicOS : TAssignable<TVeicOS> {
    std::string placa;
    std::string RENAVAM;
    TPropOS prop;
    std::string UF;
};

struct TRodoOS : TAssignable<TRodoOS> {
    // Separate from the fields of the same names in veic.prop; setting one does not set the other.
    std::string TAF;
    std::string NroRegEstadual;
    TVeicOS veic;
};

// ---- Air ------------------------------------------------------------------

struct TTarifa : TAssignable<TTarifa> {
    std::string CL;
    std::string cTar;
    Currency vTar;
};

struct TNatCarga : TAssignable<TNatCarga> {
    std::string xDime;
    int cInfManu{};  // the handling code as one number
    std::string cIMP;
};

struct TAereo : TAssignable<TAereo> {
    // An int, so leading zeros are not kept.
    int nMinu{};
    std::string nOCA;
    TDateTime dPrevAereo{};
    std::string xLAgEmi;
    std::string IdT;
    // The tariff and cargo-nature groups are always present, filled or not.
    TTarifa tarifa;
    TNatCarga natCarga;
};

// ---- Waterway -------------------------------------------------------------

struct TBalsaCollectionItem : TAssignable<TBalsaCollectionItem> {
    std::string xBalsa;
};
using TBalsaCollection = TOwnedList<TBalsaCollectionItem>;

struct TLacreCollectionItem : TAssignable<TLacreCollectionItem> {
    // Seal items of a container; a type separate from the road and unit seal lists.
    std::string nLacre;
};
using TLacreCollection = TOwnedList<TLacreCollectionItem>;

struct TInfNFAquavCollectionItem : TAssignable<TInfNFAquavCollectionItem> {
    std::string serie;
    std::string nDoc;
    // A double, not Currency, so it is not limited to four decimal places.
    double unidRat = 0;
};
using TInfNFAquavCollection = TOwnedList<TInfNFAquavCollectionItem>;

struct TInfNFeAquavCollectionItem : TAssignable<TInfNFeAquavCollectionItem> {
    std::string chave;
    double unidRat = 0;
};
using TInfNFeAquavCollection = TOwnedList<TInfNFeAquavCollectionItem>;

// A container's own invoice lists, separate in type from the transported documents' TInfDoc lists.
struct TInfDocAquav : TAssignable<TInfDocAquav> {
    TInfNFAquavCollection infNF;
    TInfNFeAquavCollection infNFe;
};

// A container.
struct TdetContCollectionItem : TAssignable<TdetContCollectionItem> {
    std::string nCont;
    TLacreCollection Lacre;
    // Each container owns its seals and its invoice lists.
    TInfDocAquav infDoc;
};
using TdetContCollection = TOwnedList<TdetContCollectionItem>;

struct TAquav : TAssignable<TAquav> {
    // A Currency amount, not the TVPrest group that TCTe also calls vPrest.
    Currency vPrest;
    Currency vAFRMM;
    std::string nBooking;
    std::string nCtrl;
    std::string xNavio;
    // One item per barge; empty on a new model.
    TBalsaCollection balsa;
    std::string nViag;
    // Starts as drNorte, and tpNav as tnInterior, their first values.
    TzorteDirecao direc{};
    std::string prtEmb;
    std::string prtTrans;
    std::string prtDest;
    TzorteTipoNavegacao tpNav{};
    std::string irin;
    TdetContCollection detCont;
};

// ---- Railway --------------------------------------------------------------

struct TTrafMut : TAssignable<TTrafMut> {
    // Both start as tmOrigem, the first value.
    TzorteTrafegoMutuo respFat{};
    TzorteTrafegoMutuo ferrEmi{};
};

// A railway's address: no country and no telephone, unlike TEndereco and TEnderEmit.
struct TEnderFerro : TAssignable<TEnderFerro> {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun{};
    std::string xMun;
    int CEP{};
    std::string UF;
};

// A railway involved.
struct TFerroEnvCollectionItem : TAssignable<TFerroEnvCollectionItem> {
    std::string CNPJ;
    std::string cInt;
    std::string IE;
    std::string xNome;
    TEnderFerro enderFerro;
};
using TFerroEnvCollection = TOwnedList<TFerroEnvCollectionItem>;

// A wagon.
struct TDetVagCollectionItem : TAssignable<TDetVagCollectionItem> {
    // The wagon number as an int; capacity and weights are Currency.
    int nVag{};
    Currency cap;
    std::string tpVag;
    Currency pesoR;
    Currency pesoBC;
};
using TDetVagCollection = TOwnedList<TDetVagCollectionItem>;

struct TFerrov : TAssignable<TFerrov> {
    // Starts as ttProprio; trafMut is present whatever tpTraf holds.
    TzorteTipoTrafego tpTraf{};
    TTrafMut trafMut;
    std::string fluxo;  // a text here, unlike the route of the complement
    std::string idTrem;
    Currency vFrete;
    // Separate lists of railways and of wagons, both empty on a new model.
    TFerroEnvCollection ferroEnv;
    TDetVagCollection detVag;
};

// ---- Pipeline and multimodal ----------------------------------------------

struct TDuto : TAssignable<TDuto> {
    Currency vTar;
    // Nothing here keeps dIni at or before dFim.
    TDateTime dIni{};
    TDateTime dFim{};
};

struct TMultimodal : TAssignable<TMultimodal> {
    std::string COTM;
    // Starts as inNaoNegociavel, the first value.
    TzorindNegociavel indNegociavel{};
};

// ---- Dangerous goods, new vehicles, billing -------------------------------

// Quantities included, every field is text.
struct TPeriCollectionItem : TAssignable<TPeriCollectionItem> {
    std::string nONU;
    std::string xNomeAE;
    std::string xClaRisco;
    std::string grEmb;
    // Stored exactly as given, with no Currency rounding.
    std::string qTotProd;
    std::string qVolTipo;
    std::string pontoFulgor;
};
using TPeriCollection = TOwnedList<TPeriCollectionItem>;

struct TVeicNovosCollectionItem : TAssignable<TVeicNovosCollectionItem> {
    // One item per new vehicle; chassis, colour and model codes are text.
    std::string chassi;
    std::string cCor;
    std::string xCor;
    std::string cMod;
    // Unit value and freight are independent; neither is derived from the other.
    Currency vUnit;
    Currency vFrete;
};
using TVeicNovosCollection = TOwnedList<TVeicNovosCollectionItem>;

struct TFat : TAssignable<TFat> {
    std::string nFat;
    Currency vOrig;
    Currency vDesc;
    // Stored, not computed: with vOrig 100 and vDesc 10 set, vLiq still holds 0 until set.
    Currency vLiq;
};

struct TDupCollectionItem : TAssignable<TDupCollectionItem> {
    std::string nDup;
    TDateTime dVenc{};
    // Nothing checks that the instalments add up to fat.vLiq.
    Currency vDup;
};
using TDupCollection = TOwnedList<TDupCollectionItem>;

struct TCobr : TAssignable<TCobr> {
    TFat fat;
    TDupCollection dup;
};

// ---- Substitution, global and linked services -----------------------------

// The taker's paper document.
struct TRefNF : TAssignable<TRefNF> {
    std::string CNPJCPF;
    // Text here, unlike the paper invoice's modelo of type TzorteModeloNF; serie is an int here
    // but text there.
    std::string modelo;
    int serie{};
    int subserie{};
    int nro{};
    Currency valor;
    TDateTime dEmi{};
};

// A taker who is an ICMS taxpayer.
struct TTomaICMS : TAssignable<TTomaICMS> {
    // Three alternative references, all present; nothing here keeps more than one from being
    // filled.
    std::string refNFe;
    TRefNF refNF;
    std::string refCte;
};

// A taker who is not.
struct TTomaNaoICMS : TAssignable<TTomaNaoICMS> {
    std::string refCteAnu;
};

struct TInfCteSub : TAssignable<TInfCteSub> {
    std::string chCte;
    // A field separate from tomaNaoICMS.refCteAnu; the two are not kept in step.
    std::string refCteAnu;
    TTomaICMS tomaICMS;
    TTomaNaoICMS tomaNaoICMS;
    // Value-initialised to tiSim, the first value, so a new model says tiSim until set to tiNao.
    TIndicador indAlteraToma{};
};

struct TinfGlobalizado : TAssignable<TinfGlobalizado> {
    std::string xObs;
};

struct TinfCTeMultimodalCollectionItem : TAssignable<TinfCTeMultimodalCollectionItem> {
    // One key per item; the list is empty on a new model.
    std::string chCTeMultimodal;
};
using TinfCTeMultimodalCollection = TOwnedList<TinfCTeMultimodalCollectionItem>;

struct TinfServVinc : TAssignable<TinfServVinc> {
    TinfCTeMultimodalCollection infCTeMultimodal;
};

// ---- CT-e OS: service and referenced documents ----------------------------

struct TinfServico : TAssignable<TinfServico> {
    std::string xDescServ;
    // A Currency quantity, so four decimal places at most.
    Currency qCarga;
};

struct TinfDocRefCollectionItem : TAssignable<TinfDocRefCollectionItem> {
    // Number, series and subseries are all text here.
    std::string nDoc;
    std::string serie;
    std::string subserie;
    TDateTime dEmi{};
    Currency vDoc;
};
using TinfDocRefCollection = TOwnedList<TinfDocRefCollectionItem>;

// ---- The group as a whole -------------------------------------------------

struct TInfCTeNorm : TAssignable<TInfCTeNorm> {
    TInfCarga infCarga;
    TInfDoc infDoc;
    TDocAnt docAnt;
    TSegCollection seg;
    // rodo and rodoOS are both always present, with different shapes: rodoOS holds a single
    // vehicle, rodo a list.
    TRodo rodo;
    TRodoOS rodoOS;
    TAereo aereo;
    TAquav aquav;
    TFerrov ferrov;
    TDuto duto;
    TMultimodal multimodal;
    TPeriCollection peri;
    TVeicNovosCollection veicNovos;
    TCobr cobr;
    // The substitution, global and linked-service groups exist in every document, whatever tpCTe
    // says.
    TInfCteSub infCteSub;
    TinfGlobalizado infGlobalizado;
    TinfServVinc infServVinc;
    TinfServico infServico;
    TinfDocRefCollection infDocRef;
};

// ---- Complement and annulment ---------------------------------------------

// The CT-e that a complementary CT-e complements.
struct TInfCteComp : TAssignable<TInfCteComp> {
    // The complemented document's access key, as text.
    std::string chave;
};

struct TInfCteAnu : TAssignable<TInfCteAnu> {
    // The annulled document's key and date; dEmi is 0 until set.
    std::string chCTe;
    TDateTime dEmi{};
};

}  // namespace cte
