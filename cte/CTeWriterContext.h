#pragma once
// The state of one TCTeW run and the helpers its group writers share (the
// writer's units only). A group writer is a member of TWriterRun; the
// elements of a group are tables of framework::TWriterField rows.
#include <cstddef>
#include <string>
#include <string_view>

#include "cte/CTeWriter.h"
#include "framework/xml/WriterField.h"

namespace cte::writer {

using framework::TWriterField;
using framework::TXmlValue;
using K = framework::TXmlValueKind;

inline constexpr std::string_view kInvalidContent = "Conteúdo inválido";
inline constexpr std::string_view kCteKeyAlert = "Chave de acesso do CT-e referenciado";
inline constexpr std::string_view kNFeKeyAlert = "Chave de acesso das NF-e referenciadas";

class TWriterRun {
public:
    explicit TWriterRun(TCTeW& writer);

    void Run();

private:
    // Helpers.
    void Open(std::string_view tagText, std::string_view id = {}) { g.WriteGroupTag(tagText, id); }
    void Close(std::string_view tag);
    void Field(const TWriterField& f, const TXmlValue& value) { framework::WriteTableField(g, f, value); }
    void Invalid(const TWriterField& f, std::string_view description = {}) {
        framework::AddFieldAlert(g, f, kInvalidContent, description);
    }
    // The digits of an access key; "Conteúdo inválido" (with alertDescription)
    // when they are not empty and no valid key.
    void KeyField(const TWriterField& f, std::string_view key, std::string_view alertDescription);
    // A state abbreviation, with the UF test.
    void UfField(const TWriterField& f, std::string_view uf, std::string_view alertDescription = {});
    // A state registration: "ISENTO" as it stands (size from 0) when
    // allowExempt, else the digits; tested against uf with ValidarInscricoes.
    void StateRegistrationField(const TWriterField& f, std::string_view ie, std::string_view uf,
                                bool allowExempt);
    // A SUFRAMA code, tested with ValidarInscricoes when not blank.
    void SuframaField(const TWriterField& f, std::string_view code);
    // "ISENTO" exactly (size 6) or the digits (size 8).
    void RntrcField(std::string_view id, std::string_view rntrc);
    // A date-time, with the UTC offset of ide.cUF's state in layout 3.00.
    void DateTimeField(std::string_view id, std::string_view tag, rtl::TDateTime value,
                       std::string_view description);
    // The alert after a repeated group that holds more than max items.
    void Occurrences(std::string_view id, std::string_view tag, int count, int max,
                     std::string_view maxText, std::string_view description);

    // The groups, in the order of the document.
    void Key();
    void Ide();
    void ServiceTaker();
    void Compl();
    void Entrega();
    void Emit();
    void ServiceTakerOS();
    void Parties();
    void VPrest();
    void Imp();
    void Icms();
    void InfCTeNorm();
    void InfCarga();
    void InfDoc();
    void DocAnt();
    void Seg();
    void InfServicoOS();
    void Peri();
    void VeicNovos();
    void Cobr();
    void InfCteSub();
    void InfModal();
    void Rodo();
    void RodoOS();
    void Aereo();
    void Aquav();
    void Ferrov();
    void Duto();
    void Multimodal();
    void ComplementAndAnnulment();
    void AutXml();
    void Supplement();
    void Signature();
    void Protocol();

public:
    TCTeW& w;
    framework::TGerador& g;
    TCTe& m;
    const TGeradorOpcoes& o;
    bool v200 = false;  // layout exactly 2.00
    bool v300 = false;  // layout 3.00 (or a 4.00 model written as 3.00)
    bool model67 = false;
    std::string versaoAttribute;  // versao="..."
};

bool IsBlank(std::string_view text);

}  // namespace cte::writer
