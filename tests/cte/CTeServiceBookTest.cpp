// The CT-e component's tax-service look-ups: the service-address book it
// carries (CT-e and CT-e OS), the contingency authorities, the messages, and
// the schema files of the published schema folders.
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "cte/OrqaCTe.h"
#include "framework/DFeException.h"
#include "rtl/Files.h"
#include "tests/support/ServiceAddressLists.h"
#include "tests/support/TestSupport.h"

namespace cte {
namespace {

using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;

// The service names the component looks up for the names the lists use.
std::string BookServiceName(const std::string& listed) {
    // Three list names whose component names cannot be derived by decoding, for example "QRCode"
    // becomes "URL-QRCode".
    static const std::map<std::string, std::string> renamed = {
        {"CteRecepcaoEvento", "RecepcaoEvento"}, {"CteRecepcaoSimp", "CTeRecepcaoSimp"}, {"QRCode", "URL-QRCode"}};
    // The explicit renames take precedence over decoding.
    if (auto it = renamed.find(listed); it != renamed.end()) return it->second;
    bool ok = false;
    // Any other name is decoded to a service kind and encoded back to the component's spelling; a
    // name DecodeServiceCTe rejects is returned unchanged.
    const int kind = DecodeServiceCTe(listed, ok);
    return ok ? EncodeServiceCTe(kind) : listed;
}

// Returns the message of an EOrqaDFeException thrown by call, or "no exception"; other exception
// types propagate to the test.
std::string Message(const std::function<void()>& call) {
    try {
        call();
    } catch (const framework::EOrqaDFeException& e) {
        return e.Message();
    }
    return "no exception";
}

class CTeServiceBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The compiled-in book, and a schema folder the look-ups' schema step can read.
        cte.Configuracoes().Arquivos().SetIniServicos(schemas.Path() + "none.ini");
        cte.Configuracoes().Arquivos().SetPathSchemas(schemas.Path());
        // A placeholder .xsd, so the folder holds a schema file; Messages shows that a folder
        // without one makes LookUpWebServiceUrl throw.
        rtl::WriteFileBytes(schemas.Path() + "leiaute.xsd", "<xs/>");
    }
    // Sets model, state, layout, emission form and environment, the settings LookUpWebServiceUrl
    // and LookUpServiceVersionText depend on.
    void Configure(TModeloCTe model, const char* uf, TVersaoCTe version, TzorTipoEmissao emission,
                   TzorTipoAmbiente env) {
        cte.Configuracoes().Geral().SetModeloDF(model);
        cte.Configuracoes().WebServices().SetUF(uf);
        cte.Configuracoes().Geral().SetVersaoDF(version);
        cte.Configuracoes().Geral().SetFormaEmissao(emission);
        cte.Configuracoes().WebServices().SetAmbiente(env);
    }
    // Declared before cte, so the folder exists before the component and is destroyed after it.
    vxtest::TempDir schemas;
    TOrqaCTe cte;
};

TEST_F(CTeServiceBookTest, EveryPublishedAddressUnderItsServiceAndLayout) {
    // Skipped when the shared data holding the published lists is unavailable.
    VX_SKIP_WITHOUT_SHARED();
    // Expected addresses from the published lists, with each service name mapped by
    // BookServiceName.
    const auto expected = vxtest::ExpectedBookAddresses("cte", BookServiceName);
    EXPECT_GT(expected.size(), 300u);  // the lists were read
    for (const vxtest::PublishedAddress& a : expected) {
        // Each entry's production flag selects the environment passed to the look-up.
        const auto env = a.production ? TzorTipoAmbiente::taProducao : TzorTipoAmbiente::taHomologacao;
        EXPECT_EQ(cte.LookUpServiceUrl(a.model, a.authority, a.layout, a.service, env), a.address)
            << a.list << " " << a.Section() << " " << a.service;
        // The CT-e OS of layout 3.00 answers at the CT-e addresses.
        if (a.model == "CTe" && a.layout == 3.0) {
            // For each 3.00 CT-e entry, the same look-up under "CTeOS" must return the CT-e
            // address.
            EXPECT_EQ(cte.LookUpServiceUrl("CTeOS", a.authority, a.layout, a.service, env), a.address)
                << a.list << " CT-e OS " << a.Section() << " " << a.service;
        }
    }
}

TEST_F(CTeServiceBookTest, ConfiguredStateContingencyModelAndLayout) {
    using TA = TzorTipoAmbiente;
    using TE = TzorTipoEmissao;
    const TModeloCTe CTe = TModeloCTe::moCTe, OS = TModeloCTe::moCTeOS;
    const TVersaoCTe v3 = TVersaoCTe::ve300, v4 = TVersaoCTe::ve400;
    // The service kinds these rows pass to LookUpWebServiceUrl; the schema test below pairs 0, 3
    // and 10 with the cte, inutCTe and cteOS schema files.
    const int recepcao = 0, inutilizacao = 3, status = 5, recepcaoOS = 10;
    const struct {
        const char* name;
        TModeloCTe model;
        const char* uf;
        TVersaoCTe version;
        TE emission;
        TA env;
        int kind;
        const char* url;
        const char* versionText;
    } cases[] = {
        {"own addresses", CTe, "MG", v3, TE::teNormal, TA::taProducao, status,
         "https://cte.fazenda.mg.gov.br/cte/services/CteStatusServico", "3.00"},
        {"own addresses, 4.00", CTe, "MG", v4, TE::teNormal, TA::taProducao, status,
         "https://cte.fazenda.mg.gov.br/cte/services/CTeStatusServicoV4", "4.00"},
        {"4.00 without the service: the 3.00 address", CTe, "MG", v4, TE::teNormal, TA::taProducao, inutilizacao,
         "https://cte.fazenda.mg.gov.br/cte/services/CteInutilizacao", "3.00"},
        {"Usar SVRS", CTe, "BA", v3, TE::teNormal, TA::taHomologacao, status,
         "https://cte-homologacao.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx", "3.00"},
        {"Usar SP", CTe, "PE", v3, TE::teNormal, TA::taProducao, status,
         "https://nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx", "3.00"},
        {"SVC-SP", CTe, "BA", v3, TE::teSVCSP, TA::taProducao, status,
         "https://nfe.fazenda.sp.gov.br/cteWEB/services/CteStatusServico.asmx", "3.00"},
        {"SVC-RS answers at SVRS", CTe, "SP", v4, TE::teSVCRS, TA::taProducao, status,
         "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx", "4.00"},
        {"EPEC of SP: SVC-RS", CTe, "SP", v3, TE::teDPEC, TA::taProducao, status,
         "https://cte.svrs.rs.gov.br/ws/ctestatusservico/CteStatusServico.asmx", "3.00"},
        {"EPEC of BA: SVC-SP", CTe, "BA", v3, TE::teDPEC, TA::taProducao, status,
         "https://nfe.fazenda.sp.gov.br/cteWEB/services/CteStatusServico.asmx", "3.00"},
        {"CT-e OS 4.00", OS, "MG", v4, TE::teNormal, TA::taProducao, recepcao,
         "https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoOSV4", "4.00"},
        {"CT-e OS 3.00", OS, "MG", v3, TE::teNormal, TA::taProducao, recepcaoOS,
         "https://cte.fazenda.mg.gov.br/cte/services/CteRecepcaoOS", "3.00"},
        {"CT-e OS of a state served by SVRS", OS, "BA", v4, TE::teNormal, TA::taProducao, recepcao,
         "https://cte.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx", "4.00"},
        {"CT-e OS of a state served by SP", OS, "RR", v3, TE::teNormal, TA::taHomologacao, status,
         "https://homologacao.nfe.fazenda.sp.gov.br/cteWEB/services/cteStatusServico.asmx", "3.00"},
    };
    // Every row reconfigures the one fixture component before its look-up.
    for (const auto& c : cases) {
        Configure(c.model, c.uf, c.version, c.emission, c.env);
        EXPECT_EQ(cte.LookUpWebServiceUrl(c.kind), c.url) << c.name;
        // The layout text is checked only for normal emission; in the MG inutilizacao row under
        // 4.00, the 3.00 address must come with "3.00".
        if (c.emission == TE::teNormal) {
            EXPECT_EQ(cte.LookUpServiceVersionText(c.kind), c.versionText) << c.name;
        }
    }
}

TEST_F(CTeServiceBookTest, Messages) {
    const auto P = TzorTipoAmbiente::taProducao;
    // An empty model and an empty state are rejected with their own messages before any section is
    // sought.
    EXPECT_EQ(Message([&] { cte.LookUpServiceUrl("", "SP", 3, "CTeStatusServico", P); }),
              "ModeloDFe não pode ser vazio");
    EXPECT_EQ(Message([&] { cte.LookUpServiceUrl("CTe", "", 3, "CTeStatusServico", P); }),
              "UF não pode ser vazia");
    // The section sought is built from model, state and "P" for production, so an unknown state XX
    // reports "CTe_XX_P" as not found.
    EXPECT_EQ(Message([&] { cte.LookUpServiceUrl("CTe", "XX", 3, "CTeStatusServico", P); }),
              "Sessão \"CTe_XX_P\", não encontrada no arquivo \"OrqaCTeServicos\"");
    // A section whose redirection lacks the service gives no address, and no error.
    EXPECT_EQ(cte.LookUpServiceUrl("CTe", "BA", 3, "ServicoQueNaoExiste", P), "");
    // An empty folder replaces the fixture's schema folder.
    vxtest::TempDir empty;
    cte.Configuracoes().Arquivos().SetPathSchemas(empty.Path());
    // Service kind 5 now fails at the schema step, and the message ends with "\r\n" and the folder
    // path.
    EXPECT_EQ(Message([&] { cte.LookUpWebServiceUrl(5); }),
              "Nenhum arquivo de Schema encontrado na pasta: \r\n" + empty.Path());
}

// Each row names a published schema folder, a service kind, the version asked and the file
// expected, or "" when none is expected.
TEST(CTeSchemaFilesTest, PublishedFoldersWhateverTheLetterCase) {
    VX_SKIP_WITHOUT_SHARED();
    const struct {
        const char* folder;
        int kind;
        double asked;
        const char* file;
    } cases[] = {
        {"cte-3.00", 0, 3.0, "cte_v3.00.xsd"},
        {"cte-3.00", 0, 3.1, "cte_v3.00.xsd"},  // the greatest version not above
        {"cte-3.00", 3, 3.0, "inutCTe_v3.00.xsd"},
        {"cte-3.00", 10, 4.0, "cteOS_v3.00.xsd"},
        {"cte-3.00", 1, 3.0, "consReciCTe_v3.00.xsd"},
        {"cte-4.00", 7, 4.0, "eventoCTe_v4.00.xsd"},
        {"cte-4.00", 4, 4.0, "consSitCTe_v4.00.xsd"},
        {"cte-4.00", 0, 3.0, ""},
    };
    for (const auto& c : cases) {
        // A fresh component per row, so no schema path carries over from the previous row.
        TOrqaCTe cte;
        const std::string folder = vxtest::SharedDir() + "xsd/" + c.folder + "/";
        cte.Configuracoes().Arquivos().SetPathSchemas(folder);
        // An empty expected file name means the result must be an empty string, not the folder
        // path alone.
        EXPECT_EQ(cte.FindServiceSchemaFile(c.kind, c.asked), *c.file ? folder + c.file : std::string())
            << c.folder << " " << c.kind << " " << c.asked;
    }
    TOrqaCTe cte;
    const std::string folder = vxtest::SharedDir() + "xsd/cte-4.00/";
    cte.Configuracoes().Arquivos().SetPathSchemas(folder);
    // SchemaFilePath builds the file name from the schema kind and the version, so version 4
    // yields the "_v4.00.xsd" names.
    EXPECT_EQ(cte.SchemaFilePath(TSchemaCTe::schCTe, 4), folder + "cte_v4.00.xsd");
    EXPECT_EQ(cte.SchemaFilePath(TSchemaCTe::schcteModalRodoviario, 4), folder + "cteModalRodoviario_v4.00.xsd");
    EXPECT_EQ(cte.SchemaFilePath(TSchemaCTe::schInutCTe, 4), folder + "inutCTe_v4.00.xsd");
    EXPECT_EQ(cte.SchemaFilePath(TSchemaCTe::schconsReciCTe, 4), folder + "consReciCTe_v4.00.xsd");  // not published
    // Version 0 gives an empty path.
    EXPECT_EQ(cte.SchemaFilePath(TSchemaCTe::schCTe, 0), "");
}

}  // namespace
}  // namespace cte
