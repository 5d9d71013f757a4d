#pragma once
// TOrqaCTe: the CT-e document component. It owns the CT-e configuration and
// the collection of loaded documents, holds the link to one print component
// (the DACTE), and computes what the printout needs from the model: the
// DACTE's contingency data.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cte/CTeConfiguracoes.h"
#include "cte/CTeException.h"
#include "cte/CTePrinter.h"
#include "cte/Conhecimentos.h"
#include "framework/component/OrqaDFe.h"

namespace cte {

class TOrqaCTe : public framework::TOrqaDFe {
public:
    TOrqaCTe();
    ~TOrqaCTe() override;

    // "OrqaCTe Ver: 2.0.0a".
    std::string GetAbout() const override;
    // "CTeOS" for a CT-e OS configuration, "CTe" otherwise.
    std::string GetModelName() const override;
    // The national CT-e layout's namespace.
    std::string GetNamespaceUri() const override;
    // The schema of a known service name, else "".
    std::string GetServiceSchemaName(std::string_view service) const override;

    TConfiguracoesCTe& Configuracoes() const {
        return static_cast<TConfiguracoesCTe&>(TOrqaDFe::Configuracoes());
    }
    TConhecimentos& Documents() { return *documents_; }
    const TConhecimentos& Documents() const { return *documents_; }

    // The linked print component (not owned); see cte/CTePrinter.h.
    ICTePrinter* DACTE() const { return dacte_; }
    void SetDACTE(ICTePrinter* printer);

    // The 36 digits the DACTE prints as its contingency barcode: UF of the
    // service taker (99 abroad, else the first two digits of its
    // municipality code), emission type (2 contingency or EPEC, 5 FS-DA, else
    // 0), the taker's CNPJ/CPF (14; zeros abroad), vTPrest in cents (14),
    // own ICMS and other-state ICMS flags (1 present, 2 absent), the day of
    // emission (2) and the check digit. The taker is toma4 when it has a
    // CNPJ/CPF, else the party toma03 names; with tmOutros there is none and
    // the UF and CNPJ pieces are left out.
    std::string ContingencyKey(const TCTe& cte) const;

    // Protocol status sets, by the one table of answers
    // (framework/codes/ProtocolStatus.h): confirmed, the authorised answers
    // (100, 150); processed, the authorised and the denied ones (110, 205,
    // 301, 302, 303); cancelled (101, 135, 151, 155).
    static bool IsConfirmedStatus(int cStat);
    static bool IsProcessedStatus(int cStat);
    using TOrqaDFe::IsCancelledStatus;

    // Tax-service side (the program never transmits). The address of a
    // service kind for the configured model, UF, layout version and
    // environment; under contingency emission the UF is the contingency
    // authority's: SVC-AN, SVC-RS or SVC-SP for those emission types, and for
    // EPEC SVC-RS when the UF is PE, SP, MS or MT, else SVC-SP.
    std::string LookUpWebServiceUrl(int serviceKind);
    // The version the book settles on for the configured UF, as "0.00".
    std::string LookUpServiceVersionText(int serviceKind);
    // The schema file of a service kind (FindSchemaFile).
    std::string FindServiceSchemaFile(int serviceKind, double version);
    // PathSchemas + the schema's name + "_v" + the version ("0.00") +
    // ".xsd", written as the file in that folder is (the published names
    // differ in letter case: "cte_v3.00.xsd"); "" for version 0.
    std::string SchemaFilePath(TSchemaCTe schema, double version) const;

private:
    static std::unique_ptr<framework::TConfiguracoes> CreateCTeConfiguration(framework::TOrqaDFe* owner);
    // The configured UF, or the contingency authority the emission type names.
    std::string ConfiguredServiceUf() const;

    std::unique_ptr<TConhecimentos> documents_;
    ICTePrinter* dacte_ = nullptr;
};

}  // namespace cte
