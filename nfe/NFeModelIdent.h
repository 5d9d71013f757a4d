#pragma once
// The document header, the identification with its referenced documents and
// the parties of an NF-e / NFC-e document. Plain data named after the tags of
// the national layout; see NFeModel.h for the document as a whole.
#include <string>

#include "framework/codes/Conversions.h"
#include "nfe/Assignable.h"
#include "nfe/NFeConversions.h"

namespace nfe {

using framework::TzorConsumidorFinal;
using framework::TzorCRT;
using framework::TzorDestinoOperacao;
using framework::TzorECFModRef;
using framework::TzorindIEDest;
using framework::TzorIndicadorPagamento;
using framework::TzorPresencaComprador;
using framework::TzorProcessoEmissao;
using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;
using framework::TzorTipoImpressao;

// Foreign addresses: the municipality code, its name and the state that the
// writer puts in place of a Brazilian address.
inline constexpr int CMUN_EXTERIOR = 9999999;
inline constexpr const char* XMUN_EXTERIOR = "EXTERIOR";
inline constexpr const char* UF_EXTERIOR = "EX";

// The infNFe group's attributes.
class TInfNFe : public TAssignable<TInfNFe> {
public:
    TInfNFe() = default;
    // Copying takes the source's version through GetVersao, so a source that
    // was never given a version yields a copy that says 2.0.
    TInfNFe(const TInfNFe& source);
    TInfNFe& operator=(const TInfNFe& source);

    std::string ID;  // the Id attribute: "NFe" followed by the access key

    // The layout version: the stored value when it is above 0, else 2.0.
    // Every version decision of the reader, the writer and the printouts is
    // taken through it.
    double GetVersao() const;
    void SetVersao(double value) { Versao = value; }
    // The root group's attribute text: versao="2.00", versao="3.10" ...
    std::string VersaoStr() const;

private:
    double Versao = 0;
};

// A paper invoice (model 1/1A) referred to.
struct TRefNF : TAssignable<TRefNF> {
    int cUF{};
    std::string AAMM;
    std::string CNPJ;
    int modelo{};
    int serie{};
    int nNF{};
};

// A rural producer's invoice referred to.
struct TRefNFP : TAssignable<TRefNFP> {
    int cUF{};
    std::string AAMM;
    std::string CNPJCPF;
    std::string IE;
    std::string modelo;  // text here, unlike TRefNF
    int serie{};
    int nNF{};
};

// A fiscal-printer coupon referred to.
struct TRefECF : TAssignable<TRefECF> {
    TzorECFModRef modelo{};
    std::string nECF;
    std::string nCOO;
};

// One referenced document.
struct TNFrefCollectionItem : TAssignable<TNFrefCollectionItem> {
    std::string refNFe;
    std::string refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
};
using TNFrefCollection = TOwnedList<TNFrefCollectionItem>;

struct TIde : TAssignable<TIde> {
    int cUF{};
    int cNF{};
    std::string natOp;
    TzorIndicadorPagamento indPag{};
    int modelo{};  // the mod tag
    int serie{};
    int nNF{};
    TDateTime dEmi{};     // date, or date and time where the layout has dhEmi
    // The UTC offset the document's dhEmi is written with ("-04:00"); empty
    // when it has none, or when the model was not read from a document.
    // Only the NFC-e's QR code reads it (TOrqaNFe::BuildQrCodeUrl), so that
    // the code keeps the document's time zone; the writer takes the offset
    // of the issuer's state (framework::UtcOffsetForUf), as for every
    // date-time it writes.
    std::string dhEmiUtcOffset;
    TDateTime dSaiEnt{};  // date, or date and time where the layout has dhSaiEnt
    TDateTime hSaiEnt{};  // exit or entry time of layout 2.00
    TzorTipoNFe tpNF{};
    TzorDestinoOperacao idDest{};
    int cMunFG{};
    TNFrefCollection NFref;
    TzorTipoImpressao tpImp{};
    TzorTipoEmissao tpEmis{};
    int cDV{};
    TzorTipoAmbiente tpAmb{};
    TzorFinalidadeNFe finNFe{};
    TzorConsumidorFinal indFinal{};
    TzorPresencaComprador indPres{};
    TzorProcessoEmissao procEmi{};
    std::string verProc;
    TDateTime dhCont{};
    std::string xJust;
};

// The fields that the issuer's and the recipient's addresses share.
struct TEndereco {
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun{};
    std::string xMun;
    std::string UF;
    int CEP{};  // the postal code as a number
    int cPais{};
    std::string xPais;
    std::string fone;
};

struct TenderEmit : TEndereco, TAssignable<TenderEmit> {};

struct TEmit : TAssignable<TEmit> {
    std::string CNPJCPF;
    std::string xNome;
    std::string xFant;
    TenderEmit EnderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    TzorCRT CRT = TzorCRT::crtRegimeNormal;
};

// Invoice issued by a tax authority.
struct TAvulsa : TAssignable<TAvulsa> {
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    TDateTime dEmi{};
    Currency vDAR;
    std::string repEmi;
    TDateTime dPag{};
};

struct TenderDest : TEndereco, TAssignable<TenderDest> {};

struct TDest : TAssignable<TDest> {
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string xNome;
    TenderDest EnderDest;
    TzorindIEDest indIEDest{};
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string Email;  // the email tag
};

// The fields that a pick-up and a delivery place share.
struct TLocal {
    std::string CNPJCPF;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun{};
    std::string xMun;
    std::string UF;
};

// Pick-up place.
struct TRetirada : TLocal, TAssignable<TRetirada> {};

// Delivery place.
struct TEntrega : TLocal, TAssignable<TEntrega> {};

// A party authorised to obtain the XML.
struct TautXMLCollectionItem : TAssignable<TautXMLCollectionItem> {
    std::string CNPJCPF;
};
using TautXMLCollection = TOwnedList<TautXMLCollectionItem>;

}  // namespace nfe
