#pragma once
// TOrqaNFeDANFEClass: the base of every print component of NF-e and NFC-e
// documents (the report DANFE, the NFC-e receipt). It holds the two-way link
// with the document component, every print setting with its default, the
// decimal places of item quantities and unit prices, the PDF folder, and the
// item formatters that all layouts share, so that quantities, unit prices,
// product codes and the issuer's name look alike on every printout.
//
// The print operations are virtual; the base versions raise
// EOrqaNFeException "<operation> não implementado em: <class>".
#include <string>
#include <vector>

#include "framework/codes/Conversions.h"
#include "framework/component/PdfFolder.h"
#include "framework/component/PrintSettings.h"
#include "nfe/NFePrinter.h"
#include "rtl/Currency.h"

namespace nfe {
class TNFe;
class TOrqaNFe;
}  // namespace nfe

namespace nfe_print {

enum class TDetFormato { tdetInteger, tdetMascara };
using framework::TPosRecibo;

// Decimal places of the item quantity and unit price: counts from which the
// pictures are built (tdetInteger) or pictures used as they stand
// (tdetMascara).
class TCasasDecimais {
public:
    static constexpr const char* kDefaultMask = "###,###,###,##0.00";

    TDetFormato Formato = TDetFormato::tdetInteger;
    std::string _Mask_qCom = kDefaultMask;
    std::string _Mask_vUnCom = kDefaultMask;

    // 0..4; anything else is stored as 2.
    int _qCom() const { return qCom_; }
    void Set_qCom(int places);
    // 0..10; anything else is stored as 2.
    int _vUnCom() const { return vUnCom_; }
    void Set_vUnCom(int places);

    // The pictures in force: the mask under tdetMascara, else ",#0." followed
    // by the count's zeros (at least one).
    std::string QuantityPicture() const;
    std::string UnitPricePicture() const;

private:
    int qCom_ = 2;
    int vUnCom_ = 2;
};

// The shared settings (framework::TPrintSettings) are published as its own.
class TOrqaNFeDANFEClass : public nfe::INFePrinter, public framework::TPrintSettings {
public:
    TOrqaNFeDANFEClass();
    ~TOrqaNFeDANFEClass() override;
    TOrqaNFeDANFEClass(const TOrqaNFeDANFEClass&) = delete;
    TOrqaNFeDANFEClass& operator=(const TOrqaNFeDANFEClass&) = delete;

    // The class's own name, for the "not implemented" message.
    virtual std::string ClassName() const { return "TOrqaNFeDANFEClass"; }

    // ---- link with the document component (two-way, see nfe/NFePrinter.h)
    nfe::TOrqaNFe* OrqaNFe() const override { return orqaNFe_; }
    void SetOrqaNFe(nfe::TOrqaNFe* component) override;

    // ---- print operations; with no document, every document of OrqaNFe
    void Imprimir(const nfe::TNFe* nfe = nullptr) override;
    virtual void ImprimirResumido(const nfe::TNFe* nfe = nullptr);
    virtual void ImprimirDANFEPDF(const nfe::TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const nfe::TNFe* nfe = nullptr);
    virtual void PrintEvent();
    virtual void PrintEventPdf();
    virtual void PrintVoiding();
    virtual void PrintVoidingPdf();

    // ---- PDF folder: "" while unset; otherwise the folder with a trailing
    // "/". A text that is blank after trimming is ignored.
    std::string PathPDF() const { return pathPDF_.Get(); }
    void SetPathPDF(const std::string& folder) { pathPDF_.Set(folder); }

    // ---- layout
    framework::TzorTipoImpressao TipoDANFE() const override { return tipoDANFE_; }
    void SetTipoDANFE(framework::TzorTipoImpressao kind) { tipoDANFE_ = kind; }

    TCasasDecimais& CasasDecimais() { return casasDecimais_; }
    const TCasasDecimais& CasasDecimais() const { return casasDecimais_; }

    // ---- item formatters
    // A quantity with a fraction (or any quantity when `force` is set) with
    // the quantity picture and "," decimals; a whole one without `force` as
    // the locale's plain number text.
    std::string FormatQuantity(bool force, double value) const;
    // Always with the unit-price picture and "," decimals.
    std::string FormatUnitPrice(double value) const;
    // The trimmed EAN when it is set and UsaCodigoEanImpressao is on, else
    // the trimmed product code.
    std::string SelectProductCode(const std::string& cEAN, const std::string& cProd) const;
    // The trade name when ImprimeNomeFantasia is on and it is set, else the
    // company name.
    std::string SelectIssuerName(const std::string& xNome, const std::string& xFant) const;

    // ---- the NF-e printouts' own settings, with their defaults
    bool ImprimeNomeFantasia = false;
    bool ImprimirTotalLiquido = true;
    std::string ProtocoloNFe;  // printed instead of the document's protocol
    std::string ExibirResumoCanhoto_Texto;
    bool FormularioContinuo = false;
    int TamanhoFonte_DemaisCampos = 10;
    int ProdutosPorPagina = 0;  // kept for stored settings; no layout reads it
    bool ImprimirDetalhamentoEspecifico = true;
    bool NFeCancelada = false;
    bool ImprimirItens = true;
    rtl::Currency vTroco;
    bool ViaConsumidor = true;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;  // kept; no layout reads it
    int RecuoEmpresa = 0;   // kept; no layout reads it
    bool LogoemCima = false;  // kept; no layout reads it
    int TamanhoFonteEndereco = 0;  // issuer's address font size when above 0
    int RecuoLogo = 0;  // kept; no layout reads it
    bool TributosSeparadamente = false;  // kept; no layout reads it
    rtl::Currency vTribFed;  // kept; no layout reads them
    rtl::Currency vTribEst;
    rtl::Currency vTribMun;
    std::string FonteTributos;  // kept; no layout reads them
    std::string ChaveTributos;
    bool ImprimeEmUmaLinha = true;  // kept; no layout reads it
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;

protected:
    [[noreturn]] void RaiseNotImplemented(const std::string& operation) const;
    // The linked component; EOrqaNFeException "Componente NFe não associado."
    // without one.
    nfe::TOrqaNFe& RequireOrqaNFe() const;
    // The document given, or every document of the linked component in
    // order; EOrqaNFeException "Nenhuma NF-e carregada para imprimir." when
    // the collection is empty, so nothing prints blank.
    std::vector<const nfe::TNFe*> DocumentsToPrint(const nfe::TNFe* nfe) const;

private:
    nfe::TOrqaNFe* orqaNFe_ = nullptr;
    framework::TPdfFolder pathPDF_;
    framework::TzorTipoImpressao tipoDANFE_ = framework::TzorTipoImpressao::tiSemGeracao;
    TCasasDecimais casasDecimais_;
};

}  // namespace nfe_print
