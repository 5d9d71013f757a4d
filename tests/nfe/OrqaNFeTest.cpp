/*
 * Tests TOrqaNFe: its names and default configuration, the CSC setters, the status code sets and
 * status-change event, and its two-way link with a print component (FakePrinter). It also covers
 * NFC-e QR code addresses and consultation URLs read from the service book, and contingency keys
 * built from a document model. The QR code tests pin the system UTC offset and the shared
 * time-zone settings in SetUp and restore the offset source in TearDown, so the written emission
 * time does not depend on the machine.
 */
#include <gtest/gtest.h>

#include "framework/DFeException.h"
#include "framework/codes/TimeZone.h"
#include "nfe/NFeModel.h"
#include "nfe/NFeServices.h"
#include "nfe/OrqaNFe.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "tests/support/TestSupport.h"

namespace nfe {
namespace {

using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;
using framework::TzorTipoImpressao;

// A print component that links back the way the real ones do and counts
// what it is asked to print.
class FakePrinter : public INFePrinter {
public:
    explicit FakePrinter(TzorTipoImpressao tipo = TzorTipoImpressao::tiRetrato) : tipo_(tipo) {}
    // Unlinking on destruction clears the component's DANFE pointer, which
    // DestroyingEitherSideClearsTheOther checks.
    ~FakePrinter() override { SetOrqaNFe(nullptr); }
    TOrqaNFe* OrqaNFe() const override { return nfe_; }
    // a.SetDANFE(&p) leaves p pointing at a, so the component calls back into this method. The
    // equality check ends that round trip. The old component is cleared only if it still points
    // here, so one that has already taken another printer keeps it.
    void SetOrqaNFe(TOrqaNFe* component) override {
        if (component == nfe_) return;
        TOrqaNFe* old = nfe_;
        nfe_ = component;
        if (old && old->DANFE() == this) old->SetDANFE(nullptr);
        if (component) component->SetDANFE(this);
    }
    TzorTipoImpressao TipoDANFE() const override { return tipo_; }
    void Imprimir(const TNFe* nfe) override {
        ++printed;
        lastDocument = nfe;
    }
    int printed = 0;
    // It starts at a non-null value so that the later check for nullptr proves Imprimir was called
    // and given null.
    const TNFe* lastDocument = reinterpret_cast<const TNFe*>(1);

private:
    TzorTipoImpressao tipo_;
    TOrqaNFe* nfe_ = nullptr;
};

TEST(OrqaNFeTest, NamesAndConfiguration) {
    TOrqaNFe nfe;
    EXPECT_EQ(nfe.About(), "OrqaNFe Ver: 2.0.0a");
    EXPECT_EQ(nfe.GetModelName(), "NFe");
    EXPECT_EQ(nfe.GetNamespaceUri(), "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(nfe.SigningFacade().NameSpaceURI, "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(nfe.Configuracoes().WebServices().ResourceName, "OrqaNFeServicos");
    // The book file that replaces the compiled-in one lies beside the program.
    EXPECT_EQ(nfe.Configuracoes().Arquivos().GetIniServicos(), rtl::ProgramFolder() + "OrqaNFeServicos.ini");
    EXPECT_EQ(nfe.Configuracoes().Geral().ModeloDFCodigo(), 55);
    EXPECT_EQ(nfe.Configuracoes().Geral().VersaoDF(), TzorVersaoDF::ve310);
    EXPECT_TRUE(nfe.Configuracoes().Geral().IncluirQRCodeXMLNFCe);
    nfe.Configuracoes().Geral().SetModeloDF(TzorModeloDF::moNFCe);
    EXPECT_EQ(nfe.Configuracoes().Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(nfe.GetModelName(), "NFCe");
    // The QR-code and consultation keys are addresses, not services, so they have no schema name.
    // An encoded service does have one.
    EXPECT_EQ(nfe.GetServiceSchemaName("URL-QRCode"), "");
    EXPECT_EQ(nfe.GetServiceSchemaName("URL-ConsultaNFCe"), "");
    EXPECT_NE(nfe.GetServiceSchemaName(EncodeServiceNFe(0)), "");
    EXPECT_EQ(nfe.Documents().GetNamePath(), "NotaFiscal");
}

TEST(OrqaNFeTest, IdCscAndCscSetters) {
    TOrqaNFe nfe;
    TGeralConfNFe& g = nfe.Configuracoes().Geral();
    const struct {
        const char* set;
        const char* read;
    } cases[] = {{"1", "000001"}, {"abc", "000000"}, {"1234567", "123456"},
                 {"000042", "000042"}, {"", "000000"}, {"123456", "123456"}};
    for (const auto& c : cases) {
        g.SetIdCSC(c.set);
        EXPECT_EQ(g.IdCSC(), c.read) << c.set;
    }
    // The CSC is kept with leading and trailing spaces and tabs trimmed.
    g.SetCSC("  ABC-123 \t");
    EXPECT_EQ(g.CSC(), "ABC-123");
}

TEST(OrqaNFeTest, StatusSets) {
    for (int cStat : {100, 110, 150, 205, 301, 302, 303}) {
        EXPECT_TRUE(TOrqaNFe::IsConfirmedStatus(cStat)) << cStat;
        EXPECT_TRUE(TOrqaNFe::IsProcessedStatus(cStat)) << cStat;
        EXPECT_FALSE(TOrqaNFe::IsCancelledStatus(cStat)) << cStat;
    }
    for (int cStat : {101, 135, 151, 155}) {
        EXPECT_TRUE(TOrqaNFe::IsCancelledStatus(cStat)) << cStat;
        EXPECT_FALSE(TOrqaNFe::IsConfirmedStatus(cStat)) << cStat;
    }
    for (int cStat : {0, 103, 136, 204, 999}) {
        EXPECT_FALSE(TOrqaNFe::IsConfirmedStatus(cStat) || TOrqaNFe::IsCancelledStatus(cStat)) << cStat;
    }
}

TEST(OrqaNFeTest, StatusChangeFiresOnlyOnChange) {
    TOrqaNFe nfe;
    int fired = 0;
    nfe.OnStatusChange = [&] { ++fired; };
    // Only a change fires the event. 0 to 0 does not, 0 to 9 does, 9 to 9 does not, and 9 to 0
    // does, giving two.
    nfe.SetStatus(0);
    nfe.SetStatus(9);
    nfe.SetStatus(9);
    nfe.SetStatus(0);
    EXPECT_EQ(fired, 2);
    // The mail operation sets 9 while it runs and 0 on every way out.
    EXPECT_THROW(nfe.SendDocumentByMail("a@b", "s", {}, {}, {}, nullptr, ""),
                 framework::EOrqaDFeException);
    EXPECT_EQ(nfe.Status(), 0);
    EXPECT_EQ(fired, 4);
}

// ---- Print component link -------------------------------------------------

TEST(OrqaNFeTest, PrintComponentLinkIsTwoWay) {
    // Two components and two printers are used so that each step can check that moving a link also
    // clears the side it left.
    TOrqaNFe a, b;
    FakePrinter p, q;
    a.SetDANFE(&p);
    EXPECT_EQ(p.OrqaNFe(), &a);

    p.SetOrqaNFe(&b);  // the print component's side moves the link
    EXPECT_EQ(b.DANFE(), &p);
    EXPECT_EQ(a.DANFE(), nullptr);

    b.SetDANFE(&q);  // another print component takes its place
    EXPECT_EQ(q.OrqaNFe(), &b);
    EXPECT_EQ(p.OrqaNFe(), nullptr);

    b.SetDANFE(nullptr);  // unlinking clears the link back
    EXPECT_EQ(q.OrqaNFe(), nullptr);
    EXPECT_EQ(b.DANFE(), nullptr);
}

TEST(OrqaNFeTest, DestroyingEitherSideClearsTheOther) {
    FakePrinter p;
    {
        TOrqaNFe nfe;
        nfe.SetDANFE(&p);
    }
    EXPECT_EQ(p.OrqaNFe(), nullptr);

    TOrqaNFe nfe;
    {
        FakePrinter q;
        q.SetOrqaNFe(&nfe);
        EXPECT_EQ(nfe.DANFE(), &q);
    }
    EXPECT_EQ(nfe.DANFE(), nullptr);
}

TEST(OrqaNFeTest, PrintDocumentsNeedsAPrintComponent) {
    TOrqaNFe nfe;
    try {
        nfe.Documents().PrintDocuments();
        FAIL() << "no exception";
    } catch (const EOrqaNFeException& e) {
        EXPECT_EQ(e.Message(), "Componente DANFE não associado.");
    }
    FakePrinter p(TzorTipoImpressao::tiNFCeA4);
    nfe.SetDANFE(&p);
    // With a printer linked, PrintDocuments makes one Imprimir call for the whole collection
    // rather than one call per item.
    nfe.Documents().PrintDocuments();
    EXPECT_EQ(p.printed, 1);
    EXPECT_EQ(p.lastDocument, nullptr);  // no document: every one of the collection
    // New items take the print component's layout.
    EXPECT_EQ(nfe.Documents().AddItem().Document().Ide.tpImp, TzorTipoImpressao::tiNFCeA4);
}

// ---- NFC-e addresses ------------------------------------------------------

class QrCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The UTC offset is fixed at minus three hours, and the shared time-zone settings are
        // reset to their defaults. The emission time is then written with that offset, and
        // kDateHex stays the same on any machine.
        framework::SetSystemUtcOffsetSource([] { return -3L * 3600; });
        framework::SharedTimeZoneSettings().Assign(framework::TTimeZoneConf());
        // ID "1" appears in the URL as cIdToken=000001. The CSC only feeds the hash.
        nfe.Configuracoes().Geral().SetIdCSC("1");
        nfe.Configuracoes().Geral().SetCSC("SEGREDO");
    }
    void TearDown() override { framework::SetSystemUtcOffsetSource({}); }

    std::string Url(int cUF, TzorTipoAmbiente env, double vICMS, double vNF, const std::string& dest) {
        // The state code is placed in front of a fixed remainder, so each call gets a key for its
        // own state. The Id passed is "NFe" plus that key, and the digest value is "abc=".
        const std::string key = std::to_string(cUF) + "150812345678000190650010000000011000000019";
        return nfe.BuildQrCodeUrl(cUF, env, "abc=", vICMS, vNF, dhEmi, dest, "NFe" + key);
    }

    TOrqaNFe nfe;
    const rtl::TDateTime dhEmi = rtl::EncodeDateTime(2015, 8, 10, 14, 30, 0, 0);
    // The emission date-time as it appears in the SP URL. The RS URL carries the same hex in upper
    // case.
    static constexpr const char* kDateHex = "323031352d30382d31305431343a33303a30302d30333a3030";
};

TEST_F(QrCodeTest, SaoPauloWritesLowerCaseHexAndAnUpperCaseHash) {
    // With Brazilian settings active, the amounts still come out with "." decimals, so the URL
    // does not follow the process's number format.
    rtl::ScopedFormatSettings brazil(vxtest::BrazilianSettings());  // "," decimals, "." thousands
    EXPECT_EQ(Url(35, TzorTipoAmbiente::taHomologacao, 0, 1234.5, "12345678909"),
              std::string("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?"
                          "chNFe=35150812345678000190650010000000011000000019&nVersao=100&tpAmb=2"
                          "&cDest=12345678909&dhEmi=") +
                  kDateHex +
                  "&vNF=1234.50&vICMS=0.00&digVal=6162633d&cIdToken=000001"
                  "&cHashQRCode=6BE5AC6ADCEC5FFD3F0CF1CD1286C6F272597076");
}

TEST_F(QrCodeTest, RioGrandeDoSulWritesUpperCaseHexWithoutRecipient) {
    // A recipient of only blanks is left out, so the URL has no cDest parameter.
    const std::string url = Url(43, TzorTipoAmbiente::taProducao, 1.8, 10, "   ");
    EXPECT_EQ(url, "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?"
                   "chNFe=43150812345678000190650010000000011000000019&nVersao=100&tpAmb=1"
                   "&dhEmi=323031352D30382D31305431343A33303A30302D30333A3030"
                   "&vNF=10.00&vICMS=1.80&digVal=6162633D&cIdToken=000001"
                   "&cHashQRCode=2FF0832CA1E2322CA8AADC18C9BBCC31E4A22FBE");
    EXPECT_EQ(url.find("SEGREDO"), std::string::npos);  // the token is hashed, never written
}

TEST_F(QrCodeTest, MissingCscIsReplacedByTheSubstituteToken) {
    // An empty CSC makes the hash come from the substitute token, so the hash differs from the one
    // produced with the configured CSC.
    nfe.Configuracoes().Geral().SetCSC("");
    const std::string url = Url(43, TzorTipoAmbiente::taProducao, 1.8, 10, "");
    EXPECT_NE(url.find("&cHashQRCode=4047C06CA7915DE1EDF66B8A8162E6867D115BCB"), std::string::npos)
        << url;
}

TEST_F(QrCodeTest, BaseAddressHoldingAQuestionMarkIsJoinedWithAmpersand) {
    // The parameter text replaces the service book. SP's base address already holds "?", so the
    // parameters join it with "&". SC's section only points ("Usar") to a section without a
    // QR-code key, so no base address is found.
    nfe.Configuracoes().WebServices().SetParamsText(
        "[NFCe_SP_P]\nURL-QRCode=https://x.example/q?p=1\n[NFCe_SC_P]\nUsar=NFCe_SVRS_P\n"
        "[NFCe_SVRS_P]\nNfeStatusServico_3.10=https://svrs\n");
    EXPECT_EQ(Url(35, TzorTipoAmbiente::taProducao, 0, 1, "").rfind("https://x.example/q?p=1&chNFe=", 0), 0u);
    // Usar only, to a section without the key: no base address at all.
    EXPECT_EQ(Url(42, TzorTipoAmbiente::taProducao, 0, 1, "").rfind("?chNFe=42", 0), 0u);
}

TEST(NfceAddressTest, CompiledInBookFollowsTheStatesSections) {
    TOrqaNFe nfe;
    // The named file does not exist, so lookups use the compiled-in book.
    nfe.Configuracoes().Arquivos().SetIniServicos("/nonexistent/OrqaNFeServicos.ini");
    using TA = TzorTipoAmbiente;
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(35, TA::taProducao),
              "https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(43, TA::taHomologacao), "www.sefaz.rs.gov.br/nfce/consulta");
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(29, TA::taProducao), "http://www.sefaz.ba.gov.br/nfce/consulta");
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(22, TA::taProducao), "");  // PI: QR-code address only
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(42, TA::taProducao), "");  // SC: "Usar" only
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(32, TA::taHomologacao), "www.sefaz.es.gov.br/nfce/consulta");
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(23, TA::taHomologacao), "www.sefaz.ce.gov.br/nfce/consulta");
    // MG publishes its QR-code address but no consultation address.
    EXPECT_EQ(nfe.LookUpNfceConsultationUrl(31, TA::taProducao), "");
    EXPECT_EQ(nfe.LookUpServiceUrl("NFCe", "MG", 0, "URL-QRCode", TA::taHomologacao),
              "https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml");
    // Returns the exception's message, or "no exception" when the lookup returns normally.
    const auto message = [&](int cUF) {
        try {
            nfe.LookUpNfceConsultationUrl(cUF, TA::taProducao);
        } catch (const framework::EOrqaDFeException& ex) {
            return ex.Message();
        }
        return std::string("no exception");
    };
    // An unknown state code fails with the message for a missing state.
    EXPECT_EQ(message(99), "UF não pode ser vazia");
    // A book whose state section is empty names the section and the resource.
    nfe.Configuracoes().WebServices().SetParamsText("[NFCe_MG_P]\n[NFCe_SP_P]\nURL-QRCode=https://sp\n");
    nfe.LoadServiceBook(false);
    EXPECT_EQ(message(31), "Sessão \"NFCe_MG_P\", não encontrada no arquivo \"OrqaNFeServicos\"");
}

TEST(NfceAddressTest, EveryStateHasBothEnvironmentsInTheBook) {
    TOrqaNFe nfe;
    nfe.Configuracoes().Arquivos().SetIniServicos("/nonexistent/OrqaNFeServicos.ini");
    // Every listed state must have an NFC-e section for both the P and H environments. Some NF-e
    // sections point ("Usar") to a shared section instead of holding their own addresses.
    nfe.LoadServiceBook(true);
    const framework::TServiceBook& book = nfe.ServiceBook();
    for (const char* uf : {"AC", "AL", "AM", "AP", "BA", "DF", "ES", "GO", "MA", "MS", "MT", "PA",
                           "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        for (const char* env : {"P", "H"}) {
            const std::string section = std::string("NFCe_") + uf + "_" + env;
            EXPECT_TRUE(book.SectionExists(section)) << section;
        }
    for (const char* uf : {"AC", "AL", "AP", "DF", "ES", "PB", "RJ", "RN", "RO", "RR", "SC", "SE", "TO"})
        EXPECT_EQ(book.ReadString(std::string("NFe_") + uf + "_P", "Usar"), "NFe_SVRS_P") << uf;
    for (const char* uf : {"MA", "PA", "PI"})
        EXPECT_EQ(book.ReadString(std::string("NFe_") + uf + "_H", "Usar"), "NFe_SVAN_H") << uf;
}

// ---- Contingency data -----------------------------------------------------

TEST(ContingencyKeyTest, PiecesFromTheModel) {
    TOrqaNFe component;
    const struct {
        const char* name;
        TzorTipoNFe tpNF;
        TzorTipoEmissao tpEmis;
        const char* destUf;
        int destMun, emitMun;
        const char* dest;
        std::int64_t vNFRaw, vICMSRaw, vSTRaw;
        int day;
        const char* expected;
    } cases[] = {
        {"recipient abroad", TzorTipoNFe::tnSaida, TzorTipoEmissao::teContingencia, "EX", 9999999,
         4314902, "123", 12345600, 100000, 0, 5, "99200000000000000000000001234561205" "4"},
        {"entry uses the issuer", TzorTipoNFe::tnEntrada, TzorTipoEmissao::teContingencia, "SP",
         3550308, 4314902, " 12345678909 ", 1250, 0, 0, 31, "43200012345678909000000000000122231" "2"},
        {"exit uses the recipient, cents half to even", TzorTipoNFe::tnSaida,
         TzorTipoEmissao::teFSDA, "SP", 3550308, 4314902, "12345678000190", 1350, 10000, 0, 9,
         "35512345678000190000000000000141209" "2"},
    };
    for (const auto& c : cases) {
        TNFe nfe;
        nfe.Ide.tpNF = c.tpNF;
        nfe.Ide.tpEmis = c.tpEmis;
        nfe.Ide.dEmi = rtl::EncodeDate(2016, 1, c.day);
        nfe.Dest.EnderDest.UF = c.destUf;
        nfe.Dest.EnderDest.cMun = c.destMun;
        nfe.Emit.EnderEmit.cMun = c.emitMun;
        nfe.Dest.CNPJCPF = c.dest;
        // Amounts are set through their raw Currency values, so the rounding case starts from an
        // exact raw value and not from a double.
        nfe.Total.ICMSTot.vNF = rtl::Currency::FromRaw(c.vNFRaw);
        nfe.Total.ICMSTot.vICMS = rtl::Currency::FromRaw(c.vICMSRaw);
        nfe.Total.ICMSTot.vST = rtl::Currency::FromRaw(c.vSTRaw);
        EXPECT_EQ(component.ContingencyKey(nfe), c.expected) << c.name;
    }
}

TEST(ContingencyKeyTest, MunicipalityZeroGivesAShortTextAndDigitZero) {
    TOrqaNFe component;
    TNFe nfe;
    nfe.Ide.tpNF = TzorTipoNFe::tnSaida;
    nfe.Ide.tpEmis = TzorTipoEmissao::teNormal;
    nfe.Ide.dEmi = rtl::EncodeDate(2016, 1, 2);
    nfe.Dest.EnderDest.UF = "SP";
    nfe.Dest.EnderDest.cMun = 0;
    nfe.Dest.CNPJCPF = "12345678000190";
    // With municipality zero the key is 35 characters, one short of the 36 in the other cases. The
    // check digit over its first 34 characters cannot be formed: the function reports failure
    // through ok and returns 0, which is the key's last digit.
    const std::string key = component.ContingencyKey(nfe);
    EXPECT_EQ(key, "0012345678000190000000000000002202" "0");
    EXPECT_EQ(key.size(), 35u);
    bool ok = true;
    EXPECT_EQ(NfeContingencyCheckDigit(key.substr(0, 34), ok), 0);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace nfe
