#pragma once
// The document header, the identification with the service taker, the
// complementary data, the parties, the service values and the taxes of a
// CT-e / CT-e OS document. Plain data named after the tags of the national
// layouts; see CTeModel.h for the document as a whole.
#include <string>

#include "cte/CTeModelBase.h"

namespace cte {

// Foreign addresses: the municipality code, its name and the state that the
// writer puts in place of a Brazilian address.
inline constexpr int CMUN_EXTERIOR = 9999999;
inline constexpr const char* XMUN_EXTERIOR = "EXTERIOR";
inline constexpr const char* UF_EXTERIOR = "EX";

// The infCte group's attributes.
struct TInfCTe : TAssignable<TInfCTe> {
    std::string Id;     // "CTe" followed by the 44-digit access key
    double versao = 0;  // the layout version as read or set; 0 on a new model
    // The root element of the document read, "CTe" or "CTeOS"; empty on a
    // new model, whose model number (67 for a CT-e OS) decides its root.
    std::string root;

    // The root group's attribute text: versao="3.00", versao="4.00" ...; a
    // model without a version says versao="2.00".
    std::string VersaoStr() const;
};

// The supplement that follows infCte from layout 3.00a on: the address the
// DACTE's QR code holds.
struct TInfCTeSupl : TAssignable<TInfCTeSupl> {
    std::string qrCodCTe;  // without CDATA markers and surrounding blanks
};

// The address of a party (postal code before state; no telephone).
struct TEndereco : TAssignable<TEndereco> {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun{};
    std::string xMun;
    int CEP{};
    std::string UF;
    int cPais{};
    std::string xPais;
};

// The service taker named by its role (toma03 / toma3).
struct TToma03 : TAssignable<TToma03> {
    TzorteTomador Toma{};
};

// The service taker given in full (toma4).
struct TToma4 : TAssignable<TToma4> {
    TzorteTomador toma{};
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string xFant;
    std::string fone;
    TEndereco enderToma;
    std::string email;
};

// The service taker of a CT-e OS (toma).
struct TToma : TAssignable<TToma> {
    std::string CNPJCPF;
    TzorindIEDest indIEToma{};
    std::string IE;
    std::string xNome;
    std::string xFant;
    std::string fone;
    TEndereco enderToma;
    std::string email;
};

struct TIde : TAssignable<TIde> {
    int cUF{};
    int cCT{};
    int CFOP{};
    std::string natOp;
    TzorteFormaPagamento forPag{};
    int modelo{};  // the mod tag: 57 or 67
    int serie{};
    int nCT{};
    TDateTime dhEmi{};
    TzorTipoImpressao tpImp{};
    TzorTipoEmissao tpEmis{};
    int cDV{};
    TzorTipoAmbiente tpAmb{};
    TzorteTipoCTe tpCTe{};
    TzorProcessoEmissao procEmi{};
    std::string verProc;
    TIndicador indGlobalizado{};
    std::string refCTe;
    int cMunEnv{};
    std::string xMunEnv;
    std::string UFEnv;
    TzorteModal modal{};
    TzorteTipoServico tpServ{};
    int cMunIni{};
    std::string xMunIni;
    std::string UFIni;
    int cMunFim{};
    std::string xMunFim;
    std::string UFFim;
    TzorteRetira retira{};
    std::string xDetRetira;
    TzorindIEDest indIEToma{};
    TToma03 toma03;
    TToma4 toma4;
    TDateTime dhCont{};
    std::string xJust;
};

// ---- Complementary data ---------------------------------------------------

struct TPassCollectionItem : TAssignable<TPassCollectionItem> {
    std::string xPass;
};
using TPassCollection = TOwnedList<TPassCollectionItem>;

// The route.
struct TFluxo : TAssignable<TFluxo> {
    std::string xOrig;
    TPassCollection pass;
    std::string xDest;
    std::string xRota;
};

struct TSemData : TAssignable<TSemData> {
    TzorteTipoDataPeriodo tpPer{};
};
struct TComData : TAssignable<TComData> {
    TzorteTipoDataPeriodo tpPer{};
    TDateTime dProg{};
};
struct TNoPeriodo : TAssignable<TNoPeriodo> {
    TzorteTipoDataPeriodo tpPer{};
    TDateTime dIni{};
    TDateTime dFim{};
};
struct TSemHora : TAssignable<TSemHora> {
    TzorteTipoHorarioIntervalo tpHor{};
};
struct TComHora : TAssignable<TComHora> {
    TzorteTipoHorarioIntervalo tpHor{};
    TDateTime hProg{};  // a time
};
struct TNoInter : TAssignable<TNoInter> {
    TzorteTipoHorarioIntervalo tpHor{};
    TDateTime hIni{};  // times
    TDateTime hFim{};
};

// The planned delivery. TipoData and TipoHora are no tags: they tell which
// date group (semData; comData for tdNaData, tdAteData, tdApartirData;
// noPeriodo; none for tdNaoInformado) and which time group (semHora; comHora
// for thNoHorario, thAteHorario, thApartirHorario; noInter; none for
// thNaoInformado) the document carries.
struct TEntrega : TAssignable<TEntrega> {
    TzorteTipoDataPeriodo TipoData{};
    TzorteTipoHorarioIntervalo TipoHora{};
    TSemData semData;
    TComData comData;
    TNoPeriodo noPeriodo;
    TSemHora semHora;
    TComHora comHora;
    TNoInter noInter;
};

// A taxpayer's or tax authority's observation; xCampo is an attribute.
struct TObsContCollectionItem : TAssignable<TObsContCollectionItem> {
    std::string xCampo;
    std::string xTexto;
};
using TObsContCollection = TOwnedList<TObsContCollectionItem>;
struct TObsFiscoCollectionItem : TAssignable<TObsFiscoCollectionItem> {
    std::string xCampo;
    std::string xTexto;
};
using TObsFiscoCollection = TOwnedList<TObsFiscoCollectionItem>;

struct TCompl : TAssignable<TCompl> {
    std::string xCaracAd;
    std::string xCaracSer;
    std::string xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    std::string origCalc;
    std::string destCalc;
    std::string xObs;
    TObsContCollection ObsCont;
    TObsFiscoCollection ObsFisco;
};

// ---- Parties --------------------------------------------------------------

// The issuer's address (no country; with the telephone).
struct TEnderEmit : TAssignable<TEnderEmit> {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun{};
    std::string xMun;
    int CEP{};
    std::string UF;
    std::string fone;
};

struct TEmit : TAssignable<TEmit> {
    std::string CNPJ;
    std::string IE;
    std::string xNome;
    std::string xFant;
    TEnderEmit enderEmit;
};

// The pick-up place (locColeta) and the delivery place (locEnt).
struct TLocal {
    std::string CNPJCPF;
    std::string xNome;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun{};
    std::string xMun;
    std::string UF;
};
struct TLocColeta : TLocal, TAssignable<TLocColeta> {};
struct TLocEnt : TLocal, TAssignable<TLocEnt> {};

// The sender.
struct TRem : TAssignable<TRem> {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string xFant;
    std::string fone;
    TEndereco enderReme;
    std::string email;
    TLocColeta locColeta;
};

// The shipper.
struct TExped : TAssignable<TExped> {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string fone;
    TEndereco enderExped;
    std::string email;
};

// The receiver.
struct TReceb : TAssignable<TReceb> {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string fone;
    TEndereco enderReceb;
    std::string email;
};

// The recipient.
struct TDest : TAssignable<TDest> {
    std::string CNPJCPF;
    std::string IE;
    std::string xNome;
    std::string fone;
    std::string ISUF;
    TEndereco enderDest;
    std::string email;
    TLocEnt locEnt;
};

// ---- Values and taxes -----------------------------------------------------

struct TCompCollectionItem : TAssignable<TCompCollectionItem> {
    std::string xNome;
    Currency vComp;
};
using TCompCollection = TOwnedList<TCompCollectionItem>;

struct TVPrest : TAssignable<TVPrest> {
    Currency vTPrest;  // the service total
    Currency vRec;     // the amount receivable
    TCompCollection Comp;
};

struct TCST00 : TAssignable<TCST00> {
    TzorCSTIcms CST{};
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
};
struct TCST20 : TAssignable<TCST20> {
    TzorCSTIcms CST{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
};
// ICMS45 holds the exempt situations 40, 41 and 51.
struct TCST45 : TAssignable<TCST45> {
    TzorCSTIcms CST{};
};
struct TCST60 : TAssignable<TCST60> {
    TzorCSTIcms CST{};
    Currency vBCSTRet;
    Currency vICMSSTRet;
    Currency pICMSSTRet;
    Currency vCred;
};
struct TCST90 : TAssignable<TCST90> {
    TzorCSTIcms CST{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    Currency vCred;
};
struct TICMSOutraUF : TAssignable<TICMSOutraUF> {
    TzorCSTIcms CST{};
    Currency pRedBCOutraUF;
    Currency vBCOutraUF;
    Currency pICMSOutraUF;
    Currency vICMSOutraUF;
};
struct TICMSSN : TAssignable<TICMSSN> {
    int indSN{};
};

// SituTrib is no tag: it tells which one group the document carries (ICMS00
// for cst00, ICMS20 for cst20, ICMS45 for cst40, cst41 and cst51, ICMS60,
// ICMS90, ICMSOutraUF for cstICMSOutraUF, ICMSSN for cstICMSSN).
struct TICMS : TAssignable<TICMS> {
    TzorCSTIcms SituTrib{};
    TCST00 ICMS00;
    TCST20 ICMS20;
    TCST45 ICMS45;
    TCST60 ICMS60;
    TCST90 ICMS90;
    TICMSOutraUF ICMSOutraUF;
    TICMSSN ICMSSN;
};

// The ICMS share of the state where the service ends.
struct TICMSUFFim : TAssignable<TICMSUFFim> {
    Currency vBCUFFim;
    Currency pFCPUFFim;
    Currency pICMSUFFim;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFFim;
    Currency vICMSUFFim;
    Currency vICMSUFIni;
};

// Federal taxes.
struct TinfTribFed : TAssignable<TinfTribFed> {
    Currency vPIS;
    Currency vCOFINS;
    Currency vIR;
    Currency vINSS;
    Currency vCSLL;
};

struct TImp : TAssignable<TImp> {
    TICMS ICMS;
    Currency vTotTrib;
    std::string infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
};

// A party authorised to obtain the XML.
struct TautXMLCollectionItem : TAssignable<TautXMLCollectionItem> {
    std::string CNPJCPF;
};
using TautXMLCollection = TOwnedList<TautXMLCollectionItem>;

}  // namespace cte
