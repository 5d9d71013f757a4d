#pragma once
// TOrqaNFeDANFeRL: the DANFE print component. It prints, or saves as PDF,
// the DANFE of one document or of every document of its linked component,
// one report form per document (see DANFeReportForm.h), on the layout that
// TipoDANFE chooses.
#include <QColor>
#include <cstdint>
#include <string>

#include "nfe_print/DANFEClass.h"

namespace nfe_print {

enum class TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// The vehicle, medicine, weapon and fuel facts an item's detail text shows.
enum class TDetVeiculo {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie,
    dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic,
    dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum class TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};

// A set over an enumeration, one bit per value in declaration order.
template <class E>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }
    static constexpr TEnumSet FromBits(std::uint32_t bits)
    {
        TEnumSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool Has(E v) const { return (bits_ >> static_cast<int>(v)) & 1u; }
    constexpr void Include(E v) { bits_ |= 1u << static_cast<int>(v); }
    constexpr void Exclude(E v) { bits_ &= ~(1u << static_cast<int>(v)); }
    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const TEnumSet&) const = default;

private:
    std::uint32_t bits_ = 0;
};

using TDetVeiculos = TEnumSet<TDetVeiculo>;
using TDetMedicamentos = TEnumSet<TDetMedicamento>;
using TDetArmamentos = TEnumSet<TDetArmamento>;
using TDetCombustiveis = TEnumSet<TDetCombustivel>;

// Fonts of the report forms.
struct TFonte {
    TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
    bool Negrito = false;  // value fields in bold
    int TamanhoFonte_RazaoSocial = 8;
};

class TOrqaNFeDANFeRL : public TOrqaNFeDANFEClass {
public:
    // Margins 0.7 cm, four decimals for quantities and unit prices, the
    // portrait layout.
    TOrqaNFeDANFeRL();

    std::string ClassName() const override { return "TOrqaNFeDANFeRL"; }

    // With a document, its DANFE; with none, the DANFE of every document of
    // the linked component in order, each in its own preview (or print).
    void Imprimir(const nfe::TNFe* nfe = nullptr) override;
    // The same documents written as PDF files in PathPDF, each named
    // DanfePdfFileName(Id) (see DANFeText.h), without a preview; a second
    // document of one key gets its place in the run too
    // (framework::DistinctPdfFileNames).
    void ImprimirDANFEPDF(const nfe::TNFe* nfe = nullptr) override;
    // The event and voiding printouts are not part of this program: their
    // operations keep the base's "não implementado" message.

    // The EAN column exists on the landscape layout only: False is stored
    // while the layout is portrait.
    bool ExibirEAN() const { return exibirEAN_; }
    void SetExibirEAN(bool show);
    // Stores the layout and clears ExibirEAN for the portrait one.
    void ApplyTipoDANFE(framework::TzorTipoImpressao kind);

    std::string MarcadAgua;  // watermark picture file
    int LarguraCodProd = 54;  // width of the product-code column, portrait
    TFonte Fonte;
    TDetVeiculos DetVeiculos = TDetVeiculos::FromBits(26378);
    TDetMedicamentos DetMedicamentos{TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote,
                                     TDetMedicamento::dm_dFab, TDetMedicamento::dm_dVal,
                                     TDetMedicamento::dm_vPMC};
    TDetArmamentos DetArmamentos{TDetArmamento::da_tpArma, TDetArmamento::da_nSerie,
                                 TDetArmamento::da_nCano, TDetArmamento::da_descr};
    TDetCombustiveis DetCombustiveis = TDetCombustiveis::FromBits(0xFF);
    bool QuebraLinhaEmDetalhamentoEspecifico = true;
    bool ExibeCampoFatura = false;
    bool MostraDadosISSQN = true;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;  // kept for stored settings; no layout reads it
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = Qt::white;

private:
    bool exibirEAN_ = false;
};

}  // namespace nfe_print
