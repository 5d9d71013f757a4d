#pragma once
// TCTeW: writes one CT-e (model 57) or CT-e OS (model 67) model as the XML
// text of the national layouts 2.00 and 3.00. Every field goes through
// TGerador, which checks kind, size and occurrence; every broken rule, and
// every code the writer's own checks reject, becomes a line of
// Gerador.ListaDeAlertas instead of an exception. A model of layout 4.00 is
// written in layout 3.00 with an alert saying so.
//
//   CTeWriter.cpp         the frame, ide, compl, complement, annulment, autXML
//   CTeWriterParties.cpp  the parties and their addresses, emit, vPrest, imp
//   CTeWriterNorm.cpp     infCTeNorm: cargo, documents, previous documents ...
//   CTeWriterModal.cpp    infModal and its modal groups
#include <string>

#include "cte/CTeModel.h"
#include "framework/codes/Conversions.h"
#include "framework/xml/Gerador.h"

namespace cte {

// The writer's own options (framework::TGeradorOpcoes are TGerador's).
class TGeradorOpcoes {
public:
    bool AjustarTagNro = true;         // one- and two-digit street numbers zero-filled to three
    bool NormatizarMunicipios = false; // municipality names taken from the MunIBGE-UFnn.txt files
    framework::TzorTagAssinatura GerarTagAssinatura = framework::TzorTagAssinatura::taSomenteSeAssinada;
    std::string PathArquivoMunicipios; // folder of those files, with its trailing separator
    bool ValidarInscricoes = false;    // state registrations and SUFRAMA codes checked
    bool ValidarListaServicos = false; // kept for the configuration; the CT-e has no service list
};

class TCTeW {
public:
    explicit TCTeW(TCTe& cte);
    TCTeW(const TCTeW&) = delete;
    TCTeW& operator=(const TCTeW&) = delete;

    framework::TGerador Gerador;
    TGeradorOpcoes Opcoes;
    TVersaoCTe VersaoDF = TVersaoCTe::ve200;  // set by every run from infCTe.versao

    TCTe& CTe() { return cte_; }

    // Builds the document into Gerador.ArquivoFormatoXML (cleared first; the
    // alert list is not). Sets infCTe.Id, ide.cDV and ide.cCT from the key and
    // 1058 in every party address without a country. True when
    // Gerador.ListaDeAlertas is empty afterwards. Raises only when a
    // date-time does not convert.
    bool BuildXml();

    // The municipality, its name and state of an address: a foreign one
    // (country neither 1058 nor 0) becomes 9999999, "EXTERIOR", "EX". The
    // name then goes through LookUpMunicipalityName.
    void AdjustAddressForCountry(int& cMun, std::string& xMun, std::string& uf, int country) const;
    // The name of the municipality in the options' municipality file of the
    // state, when NormatizarMunicipios is set and the file has the code; the
    // given name otherwise.
    std::string LookUpMunicipalityName(const std::string& name, const std::string& uf, int cMun) const;

private:
    TCTe& cte_;
};

}  // namespace cte
