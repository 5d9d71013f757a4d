/*
 * Provides the shared base of the NF-e print components: decimal-place rules turned into number
 * pictures, the link to the document component, print operations that throw until a subclass
 * overrides them, and the item formatters. TCasasDecimais clamps the stored counts and yields a
 * picture, either its own mask or one built by CountPicture, which FormatQuantity and
 * FormatUnitPrice hand to FormatDisplayNumber. DocumentsToPrint resolves which documents a print
 * call covers, and it reaches the linked component through RequireOrqaNFe only when no document is
 * passed.
 */
#include "nfe_print/DANFEClass.h"

#include "framework/Util.h"
#include "framework/component/ComponentLink.h"
#include "nfe/NFeException.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace nfe_print {

namespace {

std::string CountPicture(int places)
{
    // A count of 0 or less still gets one zero, so places 3 gives ",#0.000" and places 0 gives
    // ",#0.0".
    return ",#0." + std::string(places > 0 ? static_cast<std::size_t>(places) : 1u, '0');
}

}  // namespace

// Out-of-range input is replaced rather than rejected, so 5 and -1 both store 2.
void TCasasDecimais::Set_qCom(int places) { qCom_ = places >= 0 && places <= 4 ? places : 2; }

void TCasasDecimais::Set_vUnCom(int places) { vUnCom_ = places >= 0 && places <= 10 ? places : 2; }

std::string TCasasDecimais::QuantityPicture() const
{
    return Formato == TDetFormato::tdetMascara ? _Mask_qCom : CountPicture(qCom_);
}

std::string TCasasDecimais::UnitPricePicture() const
{
    return Formato == TDetFormato::tdetMascara ? _Mask_vUnCom : CountPicture(vUnCom_);
}

TOrqaNFeDANFEClass::TOrqaNFeDANFEClass() = default;

// Goes through the same relinking path as any other SetOrqaNFe call before the object goes away.
TOrqaNFeDANFEClass::~TOrqaNFeDANFEClass() { SetOrqaNFe(nullptr); }

void TOrqaNFeDANFEClass::SetOrqaNFe(nfe::TOrqaNFe* component)
{
    framework::RelinkPartner<nfe::INFePrinter>(orqaNFe_, component, this, &nfe::TOrqaNFe::DANFE, &nfe::TOrqaNFe::SetDANFE);
}

void TOrqaNFeDANFEClass::RaiseNotImplemented(const std::string& operation) const
{
    throw nfe::EOrqaNFeException(operation + " não implementado em: " + ClassName());
}

void TOrqaNFeDANFEClass::Imprimir(const nfe::TNFe*) { RaiseNotImplemented("Imprimir"); }
void TOrqaNFeDANFEClass::ImprimirResumido(const nfe::TNFe*) { RaiseNotImplemented("ImprimirResumido"); }
void TOrqaNFeDANFEClass::ImprimirDANFEPDF(const nfe::TNFe*) { RaiseNotImplemented("ImprimirDANFEPDF"); }
void TOrqaNFeDANFEClass::ImprimirDANFEResumidoPDF(const nfe::TNFe*)
{
    RaiseNotImplemented("ImprimirDANFEResumidoPDF");
}
void TOrqaNFeDANFEClass::PrintEvent() { RaiseNotImplemented("Imprimir"); }
void TOrqaNFeDANFEClass::PrintEventPdf() { RaiseNotImplemented("ImprimirPDF"); }
void TOrqaNFeDANFEClass::PrintVoiding() { RaiseNotImplemented("Imprimir"); }
void TOrqaNFeDANFEClass::PrintVoidingPdf() { RaiseNotImplemented("ImprimirPDF"); }

std::string TOrqaNFeDANFEClass::FormatQuantity(bool force, double value) const
{
    // Truncating to a long long gives the whole part, so 3.25 leaves a fraction of 0.25 and takes
    // the picture, while 3.0 without force goes to FloatToStr.
    const double whole = static_cast<double>(static_cast<long long>(value));
    if (value - whole > 0 || force)
        return framework::FormatDisplayNumber(casasDecimais_.QuantityPicture(), value);
    return rtl::FloatToStr(value);
}

std::string TOrqaNFeDANFEClass::FormatUnitPrice(double value) const
{
    return framework::FormatDisplayNumber(casasDecimais_.UnitPricePicture(), value);
}

std::string TOrqaNFeDANFEClass::SelectProductCode(const std::string& cEAN, const std::string& cProd) const
{
    return !cEAN.empty() && UsaCodigoEanImpressao ? rtl::Trim(cEAN) : rtl::Trim(cProd);
}

std::string TOrqaNFeDANFEClass::SelectIssuerName(const std::string& xNome, const std::string& xFant) const
{
    return ImprimeNomeFantasia && !xFant.empty() ? xFant : xNome;
}

nfe::TOrqaNFe& TOrqaNFeDANFEClass::RequireOrqaNFe() const
{
    if (!orqaNFe_)
        throw nfe::EOrqaNFeException("Componente NFe não associado.");
    return *orqaNFe_;
}

std::vector<const nfe::TNFe*> TOrqaNFeDANFEClass::DocumentsToPrint(const nfe::TNFe* nfe) const
{
    // A given document is printed alone and the linked component is not consulted, so this path
    // works even when no component is linked.
    if (nfe)
        return {nfe};
    const nfe::TNotasFiscais& documents = RequireOrqaNFe().Documents();
    if (documents.Count() == 0)
        throw nfe::EOrqaNFeException("Nenhuma NF-e carregada para imprimir.");
    std::vector<const nfe::TNFe*> list;
    list.reserve(static_cast<std::size_t>(documents.Count()));
    // Takes a pointer to each item's document in collection order, without copying it.
    for (int i = 0; i < documents.Count(); ++i)
        list.push_back(&documents.ItemAt(i).Document());
    return list;
}

}  // namespace nfe_print
