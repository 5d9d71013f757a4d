#pragma once
// TNFeW: writes an NF-e / NFC-e model back as the XML of the national layout
// 2.00, 3.00 or 3.10 through one TGerador, which checks every field against
// its kind, sizes and occurrence and turns each broken rule into an alert.
// The writer adds alerts of its own (invalid codes, too many occurrences)
// and never raises for content; BuildXml is true when no alert was raised.
// A model of a later layout (4.00) is written in layout 3.10, with an alert.
//
// The groups are written in the order the reader reads them (NFeReader.cpp):
// NFeWriter.cpp holds the frame, ide and the closing groups' driver,
// NFeWriterParties.cpp emit to autXML, NFeWriterItems.cpp det and prod,
// NFeWriterTaxes.cpp imposto, NFeWriterTotals.cpp total to cana.
#include <string>
#include <string_view>

#include "framework/codes/Conversions.h"
#include "framework/xml/Gerador.h"
#include "nfe/NFeModel.h"

namespace nfe {

// The writer's own options.
class TNFeWOpcoes {
public:
    bool AjustarTagNro = true;                // "7" is written "007"
    bool GerarTagIPIparaNaoTributado = true;  // IPI group for an untaxed situation too
    bool GerarTXTSimultaneamente = false;     // feed TGerador's TXT side (no template ships)
    bool NormatizarMunicipios = false;        // look municipality names up in files
    framework::TzorTagAssinatura GerarTagAssinatura = framework::TzorTagAssinatura::taSomenteSeAssinada;
    std::string PathArquivoMunicipios;        // folder of MunIBGE-UF<code>.txt, with its separator
    bool ValidarInscricoes = false;           // check IE and SUFRAMA codes
    bool ValidarListaServicos = false;        // check the service-list code
};

// The latest layout the writer knows.
inline constexpr double kLatestWrittenVersion = 3.10;

class TNFeW {
public:
    explicit TNFeW(TNFe& nfe);
    TNFeW(const TNFeW&) = delete;
    TNFeW& operator=(const TNFeW&) = delete;

    framework::TGerador Gerador;
    TNFeWOpcoes Opcoes;
    TNFe& NFe() { return nfe_; }

    // Builds the document into Gerador.ArquivoFormatoXML; writes the key
    // (infNFe.ID, Ide.cDV, Ide.cNF) and the other derived values back into
    // the model. True when Gerador.ListaDeAlertas is empty afterwards (the
    // list is never cleared here).
    bool BuildXml();

    // cMun, xMun and UF of an address in Brazil (country 1058) as they are,
    // of any other country the foreign constants; xMun then looked up.
    void AdjustAddressForCountry(int& cMun, std::string& xMun, std::string& uf, int country) const;
    // The municipality's name from the municipality file of its state when
    // NormatizarMunicipios is set and the file has it; else `name`.
    std::string LookUpMunicipalityName(const std::string& name, const std::string& uf, int cMun) const;

    // The layout version written: the model's, or 3.10 for a later one.
    double WrittenVersion() const { return version_; }

private:
    // Frame and identification (NFeWriter.cpp).
    void BuildAccessKey();
    void WriteIde();
    void WriteNFref();
    void WriteInfNFeSupl();
    void WriteSignature();
    void WriteProtNFe();
    // Parties (NFeWriterParties.cpp).
    void WriteEmit();
    void WriteAvulsa();
    void WriteDest();
    void WriteRetirada();
    void WriteEntrega();
    void WriteAutXml();
    // Items (NFeWriterItems.cpp).
    void WriteDet();
    void WriteProd(const TDetCollectionItem& det);
    void WriteDI(const TProd& prod);
    void WriteDetExport(const TProd& prod);
    void WriteVeicProd(const TveicProd& veic);
    void WriteMed(const TProd& prod);
    void WriteArma(const TProd& prod);
    void WriteComb(const TComb& comb);
    // Taxes (NFeWriterTaxes.cpp).
    void WriteImposto(TDetCollectionItem& det);
    void WriteICMS(TICMS& icms);
    void WriteIPI(TIPI& ipi);
    void WriteII(const TII& ii, const TProd& prod);
    void WritePIS(const TPIS& pis);
    void WritePISST(const TPISST& pisst);
    void WriteCOFINS(const TCOFINS& cofins);
    void WriteCOFINSST(const TCOFINSST& cofinsst);
    void WriteISSQN(const TISSQN& issqn);
    void WriteICMSUFDest(const TICMSUFDest& uf);
    void WriteImpostoDevol(const TDetCollectionItem& det);
    // Totals and the closing groups (NFeWriterTotals.cpp).
    void WriteTotal();
    void WriteTransp();
    void WriteCobr();
    void WritePag();
    void WriteInfAdic();
    void WriteExporta();
    void WriteCompra();
    void WriteCana();

    // Shared steps.
    std::string DateTimeWithOffset(rtl::TDateTime value) const;
    void OccurrenceAlert(std::string_view id, std::string_view tag, std::string_view description,
                         int count, int maximum);
    void InvalidContent(std::string_view id, std::string_view tag, std::string_view description);
    bool IsNFCe() const { return nfe_.Ide.modelo == 65; }
    bool IsNFe() const { return nfe_.Ide.modelo == 55; }

    TNFe& nfe_;
    double version_ = 0;     // the layout version of the run
    std::string versaoStr_;  // versao="x.xx" of the run
    bool v200_ = false, v300_ = false, v310_ = false;
};

}  // namespace nfe
