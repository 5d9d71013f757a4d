// The NF-e and NFC-e service-address book the component carries: the
// published addresses under their services and layouts, the states'
// redirections and the contingency authorities.
#include <map>

#include <gtest/gtest.h>

#include "nfe/NFeServices.h"
#include "nfe/OrqaNFe.h"
#include "rtl/Files.h"
#include "tests/support/ServiceAddressLists.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;

// The service names the component looks up for the names the lists use.
std::string BookServiceName(const std::string& listed) {
    static const std::map<std::string, std::string> renamed = {
        {"CscNFCe", "AdministrarCSCNFCe"}, {"RecepcaoEPEC", "EventoEPEC"}, {"NfeConsultaQR", "URL-QRCode"}};
    if (auto it = renamed.find(listed); it != renamed.end()) return it->second;
    bool ok = false;
    const int kind = DecodeServiceNFe(listed, ok);
    return ok ? EncodeServiceNFe(kind) : listed;
}

class NFeServiceBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The compiled-in book, and a schema folder the look-ups' schema step can read.
        nfe.Configuracoes().Arquivos().SetIniServicos(schemas.Path() + "none.ini");
        nfe.Configuracoes().Arquivos().SetPathSchemas(schemas.Path());
        rtl::WriteFileBytes(schemas.Path() + "leiaute.xsd", "<xs/>");
    }
    vxtest::TempDir schemas;
    TOrqaNFe nfe;
};

TEST_F(NFeServiceBookTest, EveryPublishedAddressUnderItsServiceAndLayout) {
    VX_SKIP_WITHOUT_SHARED();
    std::map<std::string, const vxtest::PublishedAddress*> newestQrCode;
    const auto expected = vxtest::ExpectedBookAddresses("nfe", BookServiceName);
    EXPECT_GT(expected.size(), 500u);  // the lists were read
    for (const vxtest::PublishedAddress& a : expected) {
        const auto env = a.production ? TzorTipoAmbiente::taProducao : TzorTipoAmbiente::taHomologacao;
        EXPECT_EQ(nfe.LookUpServiceUrl(a.model, a.authority, a.layout, a.service, env), a.address)
            << a.list << " " << a.Section() << " " << a.service;
        if (a.service == "URL-QRCode") newestQrCode[a.Section()] = &a;
    }
    // The QR-code address is also found without a version, as the receipt asks.
    for (const auto& [section, a] : newestQrCode) {
        const auto env = a->production ? TzorTipoAmbiente::taProducao : TzorTipoAmbiente::taHomologacao;
        EXPECT_EQ(nfe.LookUpServiceUrl(a->model, a->authority, 0, "URL-QRCode", env), a->address) << section;
    }
}

TEST_F(NFeServiceBookTest, ConfiguredStateAuthorityAndEnvironment) {
    using TA = TzorTipoAmbiente;
    using TE = TzorTipoEmissao;
    const int status = 5;  // NfeStatusServico
    const struct {
        TzorModeloDF model;
        const char* uf;
        TE emission;
        TA env;
        const char* expected;
    } cases[] = {
        {TzorModeloDF::moNFe, "SP", TE::teNormal, TA::taProducao, "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico2.asmx"},
        // "Usar": the states served by SVRS and SVAN.
        {TzorModeloDF::moNFe, "AC", TE::teNormal, TA::taProducao, "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx"},
        {TzorModeloDF::moNFe, "MA", TE::teNormal, TA::taHomologacao, "https://hom.sefazvirtual.fazenda.gov.br/NfeStatusServico2/NfeStatusServico2.asmx"},
        {TzorModeloDF::moNFCe, "SC", TE::teNormal, TA::taHomologacao, "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx"},
        // The contingency authorities replace the state.
        {TzorModeloDF::moNFe, "BA", TE::teSVCAN, TA::taProducao, "https://www.svc.fazenda.gov.br/NfeStatusServico2/NfeStatusServico2.asmx"},
        {TzorModeloDF::moNFe, "BA", TE::teSVCRS, TA::taHomologacao, "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico2.asmx"},
    };
    for (const auto& c : cases) {
        nfe.Configuracoes().Geral().SetModeloDF(c.model);
        nfe.Configuracoes().WebServices().SetUF(c.uf);
        nfe.Configuracoes().Geral().SetFormaEmissao(c.emission);
        nfe.Configuracoes().WebServices().SetAmbiente(c.env);
        EXPECT_EQ(nfe.LookUpWebServiceUrl(status), c.expected) << c.uf;
        EXPECT_EQ(nfe.LookUpServiceVersionText(status), "3.10") << c.uf;
    }
}

TEST_F(NFeServiceBookTest, LayoutFourAddresses) {
    const auto P = TzorTipoAmbiente::taProducao;
    EXPECT_EQ(nfe.LookUpServiceUrl("NFe", "SP", 4.0, "NfeStatusServico", P),
              "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx");
    EXPECT_EQ(nfe.LookUpServiceUrl("NFe", "AC", 4.0, "NfeStatusServico", P),
              "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx");
    EXPECT_EQ(nfe.LookUpServiceUrl("NFe", "SVC-AN", 4.0, "NfeStatusServico", P),
              "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx");
    EXPECT_EQ(nfe.LookUpServiceUrl("NFe", "AN", 4.0, EncodeServiceNFe(16), P),
              "https://www.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx");
    EXPECT_EQ(nfe.LookUpServiceUrl("NFe", "AN", 4.0, EncodeServiceNFe(15), P),
              "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
    // CE publishes no layout-4.00 list: its section's older address is the
    // greatest version not above the one asked for.
    double version = 4.0;
    std::string address;
    nfe.LookUpService("NFe", "CE", address, version, "NfeStatusServico", P);
    EXPECT_EQ(address, "https://nfe.sefaz.ce.gov.br/nfe2/services/NfeStatusServico2");
    EXPECT_DOUBLE_EQ(version, 3.1);
}

}  // namespace
}  // namespace nfe
