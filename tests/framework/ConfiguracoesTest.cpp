/*
 * Checks the settings tree that each TOrqaDFe owns, reached through Configuracoes() and split into
 * the Geral, WebServices, Certificados and Arquivos sections. The tests cover the defaults and the
 * setters that reject or correct a value. They also cover the setters that write through to the
 * component's signing facade, CopyFrom between two components, and BuildStoragePath, which creates
 * folders on disk. Each test builds its own component, so the only state that outlives a test is
 * folders made under a temporary directory.
 */
#include <gtest/gtest.h>

#include "framework/DFeException.h"
#include "framework/component/Configuracoes.h"
#include "framework/component/OrqaDFe.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace framework {
namespace {

// A component whose model name the storage folders use.
class TModelDFe : public TOrqaDFe {
public:
    // BuildStoragePath adds this model name as a folder when SepararPorModelo is set, as the "NFe"
    // segment in the expected full path shows.
    std::string GetModelName() const override { return "NFe"; }
};

// Pins every default a new root holds. The codes come from the chosen values: UF "SP" reads as 35,
// homologation as 2 and normal emission as 1. Changing any default in the settings classes fails
// here.
TEST(ConfiguracoesTest, FreshRootHoldsTheDefaults) {
    TOrqaDFe dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    EXPECT_EQ(c.WebServices().UF(), "SP");
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    EXPECT_EQ(c.WebServices().Ambiente(), TzorTipoAmbiente::taHomologacao);
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
    EXPECT_EQ(c.Geral().FormaEmissao(), TzorTipoEmissao::teNormal);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libCapicomKestoSoap);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    EXPECT_EQ(c.WebServices().TimeOut(), 5000);
    EXPECT_EQ(c.WebServices().QuebradeLinha, "|");
    EXPECT_EQ(c.WebServices().ResourceName, "OrqaServicos");
    EXPECT_EQ(c.WebServices().TimeZoneConf.ModoDeteccao(), TTimeZoneModoDeteccao::tzSistema);
    EXPECT_TRUE(c.Geral().Salvar && c.Geral().ExibirErroSchema && c.Geral().RetirarAcentos &&
                c.Geral().RetirarEspacos && c.Geral().ValidarDigest);
    EXPECT_FALSE(c.WebServices().Visualizar || c.WebServices().Salvar ||
                 c.WebServices().AjustaAguardaConsultaRet);
    EXPECT_TRUE(c.Certificados().VerificarValidade);
    EXPECT_TRUE(c.Arquivos().Salvar);
    EXPECT_FALSE(c.Arquivos().AdicionarLiteral || c.Arquivos().SepararPorCNPJ ||
                 c.Arquivos().SepararPorModelo || c.Arquivos().SepararPorMes);
}

// The constructor must throw before FAIL is reached, and the exact message text is part of what is
// checked.
TEST(ConfiguracoesTest, RootRefusesAMissingOwner) {
    try {
        TConfiguracoes root(nullptr);
        FAIL() << "no exception";
    } catch (const EOrqaDFeException& e) {
        EXPECT_EQ(e.Message(), "Owner de TConfiguracoes deve ser do tipo TOrqaDFe");
    }
}

// Once "RS" has been accepted, each rejected text (unknown letters, lower case, empty or one
// letter) leaves both UF and UFCodigo as they were. So SetUF ignores bad input rather than
// clearing or throwing.
TEST(ConfiguracoesTest, UfTakesOnlyTheStatesAbbreviations) {
    TOrqaDFe dfe;
    TWebServicesConf& ws = dfe.Configuracoes().WebServices();
    ws.SetUF("RS");
    EXPECT_EQ(ws.UF(), "RS");
    EXPECT_EQ(ws.UFCodigo(), 43);
    for (const char* ignored : {"XX", "EX", "rs", "", "R"}) {
        ws.SetUF(ignored);
        EXPECT_EQ(ws.UF(), "RS") << ignored;
        EXPECT_EQ(ws.UFCodigo(), 43) << ignored;
    }
}

// The numeric codes follow whatever was last set: contingency reads as 2, SVCRS as 7 and
// production as 1.
TEST(ConfiguracoesTest, CodesFollowEmissionTypeAndEnvironment) {
    TOrqaDFe dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    c.Geral().SetFormaEmissao(TzorTipoEmissao::teContingencia);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 2);
    c.Geral().SetFormaEmissao(TzorTipoEmissao::teSVCRS);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 7);
    c.WebServices().SetAmbiente(TzorTipoAmbiente::taProducao);
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 1);
}

// An interval of 500 still reads back as 1000 and 2500 is kept. A count of 0 or -2 still reads
// back as 5, while 3 is kept.
TEST(ConfiguracoesTest, RetrySettingsAreCorrected) {
    TOrqaDFe dfe;
    TWebServicesConf& ws = dfe.Configuracoes().WebServices();
    ws.SetIntervaloTentativas(500);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    ws.SetIntervaloTentativas(2500);
    EXPECT_EQ(ws.IntervaloTentativas(), 2500u);
    ws.SetTentativas(0);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetTentativas(-2);
    EXPECT_EQ(ws.Tentativas(), 5);
    ws.SetTentativas(3);
    EXPECT_EQ(ws.Tentativas(), 3);
}

// The cases run in order on one object. So "%msg%", which follows an accepted pattern, shows that
// a text without an upper-case token falls back to kDefaultFormatoAlerta, not to the previous
// pattern.
TEST(ConfiguracoesTest, AlertPatternFallsBackWithoutAnyToken) {
    TOrqaDFe dfe;
    TGeralConf& g = dfe.Configuracoes().Geral();
    const struct {
        const char* set;
        std::string_view read;
    } cases[] = {
        {"sem marcas", kDefaultFormatoAlerta},
        {"", kDefaultFormatoAlerta},
        {"%MSG%", "%MSG%"},
        {"[%TAG%]", "[%TAG%]"},
        {"%DESCRICAO% apenas", "%DESCRICAO% apenas"},
        {"%msg%", kDefaultFormatoAlerta},  // tokens are upper case
    };
    for (const auto& c : cases) {
        g.SetFormatoAlerta(c.set);
        EXPECT_EQ(g.GetFormatoAlerta(), c.read) << c.set;
    }
}

// The default folders hang off rtl::ProgramFolder(). SetPathSalvar trims the blanks around the
// text and adds a trailing slash: "  /tmp/x  " reads "/tmp/x/".
TEST(ConfiguracoesTest, DefaultFoldersAreBesideTheProgram) {
    TOrqaDFe dfe;
    TArquivosConf& a = dfe.Configuracoes().Arquivos();
    EXPECT_EQ(a.GetPathSalvar(), rtl::ProgramFolder() + "Docs/");
    EXPECT_EQ(a.GetPathSchemas(), rtl::ProgramFolder() + "Schemas/");
    EXPECT_EQ(a.GetIniServicos(), rtl::ProgramFolder() + "OrqaServicos.ini");
    a.SetPathSalvar("  /tmp/x  ");
    EXPECT_EQ(a.GetPathSalvar(), "/tmp/x/");
}

// The facade starts with the same SSLLib and TimeOut defaults as the settings, and each setter
// below updates it at once. The serial number loses its blanks and is upper-cased, so " ab 12 cd "
// becomes "AB12CD" in both places. GetSenha follows the latest SetSenha.
TEST(ConfiguracoesTest, SettersForwardToTheSigningFacade) {
    TOrqaDFe dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    TSigningFacade& f = dfe.SigningFacade();
    EXPECT_EQ(f.SSLLib, TSSLLib::libCapicomKestoSoap);
    EXPECT_EQ(f.TimeOut, 5000);
    c.Geral().SetSSLLib(TSSLLib::libCapicom);
    c.WebServices().SetProxyHost("proxy");
    c.WebServices().SetProxyPort("8080");
    c.WebServices().SetTimeOut(9000);
    c.Certificados().SetNumeroSerie(" ab 12 cd ");
    c.Certificados().SetArquivoPFX("/certs/a.pfx");
    c.Certificados().SetSenha("segredo");
    EXPECT_EQ(f.SSLLib, TSSLLib::libCapicom);
    EXPECT_EQ(f.ProxyHost, "proxy");
    EXPECT_EQ(f.ProxyPort, "8080");
    EXPECT_EQ(f.TimeOut, 9000);
    EXPECT_EQ(c.Certificados().NumeroSerie(), "AB12CD");
    EXPECT_EQ(f.NumeroSerie, "AB12CD");
    EXPECT_EQ(f.ArquivoPFX, "/certs/a.pfx");
    EXPECT_EQ(f.Senha, "segredo");
    EXPECT_EQ(c.Certificados().GetSenha(), "segredo");
    c.Certificados().SetSenha("outra");
    EXPECT_EQ(c.Certificados().GetSenha(), "outra");
}

// CopyFrom carries the emission type, flags, alert pattern, UF, environment, retries, params,
// password and folder settings. It leaves the target's TimeOut at 5000 and QuebradeLinha at "|",
// so those two still hold the target's defaults after the copy.
TEST(ConfiguracoesTest, CopyTakesEveryPartButTheTransportDetails) {
    TOrqaDFe source, target;
    TConfiguracoes& s = source.Configuracoes();
    s.Geral().SetFormaEmissao(TzorTipoEmissao::teFSDA);
    s.Geral().ValidarDigest = false;
    s.Geral().SetFormatoAlerta("%MSG%");
    s.WebServices().SetUF("RS");
    s.WebServices().SetAmbiente(TzorTipoAmbiente::taProducao);
    s.WebServices().SetTentativas(9);
    s.WebServices().SetTimeOut(1);
    s.WebServices().QuebradeLinha = ";";
    // The text holds two lines split by CR LF, which is why the copy is expected to hold two
    // params.
    s.WebServices().SetParamsText("[A]\r\nx=1");
    s.Certificados().SetSenha("abc");
    s.Arquivos().SetPathSalvar("/tmp/salvar");
    s.Arquivos().SepararPorMes = true;

    target.Configuracoes().CopyFrom(s);
    TConfiguracoes& t = target.Configuracoes();
    EXPECT_EQ(t.Geral().FormaEmissaoCodigo(), 5);
    EXPECT_FALSE(t.Geral().ValidarDigest);
    EXPECT_EQ(t.Geral().GetFormatoAlerta(), "%MSG%");
    EXPECT_EQ(t.WebServices().UFCodigo(), 43);
    EXPECT_EQ(t.WebServices().AmbienteCodigo(), 1);
    EXPECT_EQ(t.WebServices().Tentativas(), 9);
    EXPECT_EQ(t.WebServices().Params().size(), 2u);
    EXPECT_EQ(t.WebServices().TimeOut(), 5000);
    EXPECT_EQ(t.WebServices().QuebradeLinha, "|");
    EXPECT_EQ(t.Certificados().GetSenha(), "abc");
    EXPECT_EQ(t.Arquivos().GetPathSalvar(), "/tmp/salvar/");
    EXPECT_TRUE(t.Arquivos().SepararPorMes);
}

// With no separation flag set, the base path comes back as it was given. With all four flags set,
// the folders nest as CNPJ digits, model name, year and month, then the literal.
// "12.345.678/0001-95" gives "12345678000195", and the date gives "201603". The whole chain is
// created on disk.
TEST(ConfiguracoesTest, StoragePathAddsEachConfiguredFolderOnce) {
    vxtest::TempDir temp;
    TModelDFe dfe;
    TArquivosConf& a = dfe.Configuracoes().Arquivos();
    const rtl::TDateTime date = rtl::EncodeDate(2016, 3, 9);

    EXPECT_EQ(a.BuildStoragePath(temp.Path() + "plain", "NFe", date, "12.345.678/0001-95"),
              temp.Path() + "plain");

    a.SepararPorCNPJ = a.SepararPorModelo = a.SepararPorMes = a.AdicionarLiteral = true;
    const std::string full = a.BuildStoragePath(temp.Path() + "base", "Lit", date, "12.345.678/0001-95");
    EXPECT_EQ(full, temp.Path() + "base/12345678000195/NFe/201603/Lit");
    EXPECT_TRUE(rtl::DirectoryExists(full));

    // The month folder is skipped when the path already holds "201603". The literal is skipped
    // when the path already ends with it, and a trailing slash on the base is not doubled.
    a.SepararPorCNPJ = a.SepararPorModelo = false;
    EXPECT_EQ(a.BuildStoragePath(temp.Path() + "x/201603/y/", "Lit", date, ""),
              temp.Path() + "x/201603/y/Lit");  // year and month already there
    EXPECT_EQ(a.BuildStoragePath(temp.Path() + "z/201603/Lit", "Lit", date, ""),
              temp.Path() + "z/201603/Lit");  // ends with the literal already
    a.SepararPorMes = false;
    a.SepararPorCNPJ = true;
    EXPECT_EQ(a.BuildStoragePath(temp.Path() + "w", "", date, "sem digitos"),
              temp.Path() + "w");  // no CNPJ digits and no certificate
}

// "file" is a plain file, so a folder cannot be made beneath it, and BuildStoragePath raises
// rtl::EInOutError rather than returning the path.
TEST(ConfiguracoesTest, StoragePathThatCannotBeCreatedRaises) {
    vxtest::TempDir temp;
    rtl::WriteFileBytes(temp.Path() + "file", "x");
    TOrqaDFe dfe;
    EXPECT_THROW(dfe.Configuracoes().Arquivos().BuildStoragePath(temp.Path() + "file/sub", "", 0, ""),
                 rtl::EInOutError);
}

}  // namespace
}  // namespace framework
