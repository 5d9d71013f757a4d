/*
 * Tests TOrqaDFe in these areas: looking up service addresses in an INI-style book, and choosing
 * where that book comes from. They also cover error reporting through the log event, saving text
 * files, finding schema files, and sending mail through a linked mail component. BookTest gives
 * the book as text through SetParamsText, so its lookups never read a file or resource.
 * BookSourceTest registers a resource and points the services file into a temporary folder, so a
 * test can show whether the file or the resource was read. The global gServiceFile is read by
 * DFeWithServiceFile::Configure while the component is being built, so it must be set before
 * construction and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/DFeException.h"
#include "framework/component/OrqaDFe.h"
#include "framework/component/OrqaMail.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Resources.h"
#include "tests/support/TestSupport.h"

namespace framework {
namespace {

using TA = TzorTipoAmbiente;

// A component whose book comes from a text, not from a file or a resource.
class BookTest : public ::testing::Test {
protected:
    // Call before the first lookup of each test; gtest builds a new fixture, and so a new
    // component, for every test.
    void SetBook(std::string_view text) { dfe.Configuracoes().WebServices().SetParamsText(text); }
    // The section searched joins model, UF and an environment letter with underscores: "NFCe",
    // "RS" in production gives NFCe_RS_P, and in homologation NFCe_RS_H.
    std::string Url(std::string_view uf, double version, std::string_view service,
                    TA env = TA::taProducao, std::string_view model = "NFCe") {
        return dfe.LookUpServiceUrl(model, uf, version, service, env);
    }
    // Returns the version the lookup settled on, which can be lower than the one asked for (see
    // the fallback test).
    double Version(std::string_view uf, double version, std::string_view service,
                   TA env = TA::taProducao) {
        return dfe.LookUpServiceVersion("NFCe", uf, version, service, env);
    }
    // Any exception type other than EOrqaDFeException passes through and fails the test; the text
    // "no exception" marks a lookup that succeeded.
    std::string ErrorOf(std::string_view uf, std::string_view service, std::string_view model = "NFCe") {
        try {
            Url(uf, 0, service, TA::taProducao, model);
        } catch (const EOrqaDFeException& e) {
            return e.Message();
        }
        return "no exception";
    }
    TOrqaDFe dfe;
};

// Mixes CRLF and LF line ends, a ';' comment line and spaces around '='. It also has a redirect to
// a section that does not exist (NFCe_NADA_P), an empty section (MG), and a lower-case copy of
// NFCe_RS_P whose value is never returned, so the first of two sections that match without regard
// to case is the one read.
constexpr std::string_view kBook =
    "; NFC-e addresses\r\n"
    "[NFCe_RS_P]\r\n"
    "URL-QRCode = https://rs.example/qrcode\r\n"
    "[NFCe_RS_H]\r\n"
    "URL-QRCode=https://rs.example/hom\r\n"
    "[NFCe_SP_P]\n"
    "Status_2.00=https://sp/v200\n"
    "Status_3.10=https://sp/v310\n"
    "Status=https://sp/plain\n"
    "Other_2.00=https://sp/other200\n"
    "[NFCe_AC_P]\n"
    "Usar=NFCe_SVRS_P\n"
    "[NFCe_SVRS_P]\n"
    "Status_3.10=https://svrs/v310\n"
    "[NFCe_TO_P]\n"
    "Usar=NFCe_NADA_P\n"
    "[NFCe_MG_P]\n"
    "\n"
    "[nfce_rs_p]\n"
    "URL-QRCode=https://second/section/ignored\n";

// Version 0 reads the bare key, and the spaces around '=' in the RS line are trimmed from the
// address.
TEST_F(BookTest, OwnKeyWithoutVersionIsReadForVersionZero) {
    SetBook(kBook);
    EXPECT_EQ(Url("RS", 0, "URL-QRCode"), "https://rs.example/qrcode");
    EXPECT_EQ(Url("rs", 0, "url-qrcode"), "https://rs.example/qrcode");  // letter case ignored
    EXPECT_EQ(Url("RS", 0, "URL-QRCode", TA::taHomologacao), "https://rs.example/hom");
    EXPECT_EQ(Version("RS", 0, "URL-QRCode"), 0);
}

// Asking 3.00 where Status_3.10 and Status_2.00 exist skips 3.10 as too high and settles on 2.00.
// Asking 9.00 settles on 3.10. Asking 1.00 finds no versioned key at or below it, so it falls back
// to bare Status and reports version 0.
TEST_F(BookTest, VersionFallsBackToTheGreatestNotAbove) {
    SetBook(kBook);
    const struct {
        double asked;
        const char* url;
        double settled;
    } cases[] = {
        {3.10, "https://sp/v310", 3.10}, {3.00, "https://sp/v200", 2.00},
        {9.00, "https://sp/v310", 3.10}, {2.00, "https://sp/v200", 2.00},
        {1.00, "https://sp/plain", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Url("SP", c.asked, "Status"), c.url) << c.asked;
        EXPECT_DOUBLE_EQ(Version("SP", c.asked, "Status"), c.settled) << c.asked;
    }
    // No key without version: empty address, version 0, no error.
    EXPECT_EQ(Url("SP", 1.00, "Other"), "");
    EXPECT_EQ(Version("SP", 1.00, "Other"), 0);
}

// AC's section holds only Usar=NFCe_SVRS_P, so the lookup continues in that section with the same
// asked version, 3.10.
TEST_F(BookTest, UsarRedirectsOnceWithTheRequestedVersion) {
    SetBook(kBook);
    EXPECT_EQ(Url("AC", 3.10, "Status"), "https://svrs/v310");
    EXPECT_DOUBLE_EQ(Version("AC", 3.10, "Status"), 3.10);
    EXPECT_EQ(Url("AC", 0, "URL-QRCode"), "");     // the other section lacks the key
    // A redirect to a missing section gives an empty address, while a missing section reached
    // directly raises an error (next test).
    EXPECT_EQ(Url("TO", 0, "URL-QRCode"), "");     // the other section is missing
}

// The empty MG section raises the same error as the absent PI section. The message quotes the full
// section name and ResourceName, which is set here so that the text is fixed.
TEST_F(BookTest, MissingOrEmptySectionNamesTheResource) {
    SetBook(kBook);
    dfe.Configuracoes().WebServices().ResourceName = "OrqaNFeServicos";
    EXPECT_EQ(ErrorOf("MG", "URL-QRCode"),
              "Sessão \"NFCe_MG_P\", não encontrada no arquivo \"OrqaNFeServicos\"");
    EXPECT_EQ(ErrorOf("PI", "URL-QRCode"),
              "Sessão \"NFCe_PI_P\", não encontrada no arquivo \"OrqaNFeServicos\"");
    EXPECT_EQ(ErrorOf("", "URL-QRCode"), "UF não pode ser vazia");
    EXPECT_EQ(ErrorOf("RS", "URL-QRCode", ""), "ModeloDFe não pode ser vazio");
}

// The section is empty, so the address is cleared, but the passed version is left as given.
// Compare the lookup with no matching key, which reports 0.
TEST_F(BookTest, ReadServiceKeyOnAMissingSectionKeepsTheVersion) {
    SetBook(kBook);
    std::string address = "old";
    double version = 3.1;
    dfe.ReadServiceKey("NFCe_MG_P", "Status", address, version);
    EXPECT_EQ(address, "");
    EXPECT_DOUBLE_EQ(version, 3.1);
}

// The services file points into an empty temporary folder, so unless a test writes that file, the
// registered resource is what gets read.
class BookSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::RegisterResource("TesteServicosLivro", "[NFCe_RS_P]\r\nURL-QRCode=https://resource\r\n");
        dfe.Configuracoes().WebServices().ResourceName = "TesteServicosLivro";
        dfe.Configuracoes().Arquivos().SetIniServicos(temp.Path() + "TesteServicosLivro.ini");
    }
    // The file and the resource use different addresses for NFCe_RS_P, so the returned address
    // shows which source was read.
    std::string Url() { return dfe.LookUpServiceUrl("NFCe", "RS", 0, "URL-QRCode", TA::taProducao); }
    vxtest::TempDir temp;
    TOrqaDFe dfe;
};

// The book is loaded on the first lookup, not at construction.
TEST_F(BookSourceTest, ResourceServesWhenNoFileIsBesideTheProgram) {
    EXPECT_FALSE(dfe.ServiceBookLoaded());
    EXPECT_EQ(Url(), "https://resource");
    EXPECT_TRUE(dfe.ServiceBookLoaded());
}

// Once the book is loaded it stays in memory, so rewriting the file has no effect.
// LoadServiceBook(false) reuses the params text already held, and only after SetParams({}) clears
// that text does loading read the file again.
TEST_F(BookSourceTest, FileTakesPrecedenceAndIsReadOnce) {
    const std::string path = temp.Path() + "TesteServicosLivro.ini";
    rtl::WriteFileBytes(path, "[NFCe_RS_P]\nURL-QRCode=https://file\n");
    EXPECT_EQ(Url(), "https://file");
    rtl::WriteFileBytes(path, "[NFCe_RS_P]\nURL-QRCode=https://changed\n");
    EXPECT_EQ(Url(), "https://file");
    dfe.LoadServiceBook(false);  // the loaded text is reused
    EXPECT_EQ(Url(), "https://file");
    dfe.Configuracoes().WebServices().SetParams({});
    dfe.LoadServiceBook(false);
    EXPECT_EQ(Url(), "https://changed");
}

// The byte order mark is dropped, so the first section header still matches.
TEST_F(BookSourceTest, FileWithAByteOrderMarkIsReadWithoutIt) {
    rtl::WriteFileBytes(temp.Path() + "TesteServicosLivro.ini",
                        "\xEF\xBB\xBF[NFCe_RS_P]\r\nURL-QRCode=https://file-bom\r\n");
    EXPECT_EQ(Url(), "https://file-bom");
}

// A zero-byte file is treated as no file, and the resource is used instead.
TEST_F(BookSourceTest, EmptyFileCountsAsAbsent) {
    rtl::WriteFileBytes(temp.Path() + "TesteServicosLivro.ini", "");
    EXPECT_EQ(Url(), "https://resource");
}

// With no file (none.ini is never written) and no resource of that name, the rtl exception comes
// through, not EOrqaDFeException.
TEST_F(BookSourceTest, MissingResourceRaises) {
    dfe.Configuracoes().WebServices().ResourceName = "NaoExisteEsteRecurso";
    dfe.Configuracoes().Arquivos().SetIniServicos(temp.Path() + "none.ini");
    EXPECT_THROW(Url(), rtl::EResNotFound);
}

TEST(OrqaDFeTest, AboutAndEmptyNames) {
    TOrqaDFe dfe;
    EXPECT_EQ(dfe.About(), "OrqaDFe Ver: 0.1.0a");
    EXPECT_EQ(dfe.AboutOrqa, TOrqaAboutInfo::OrqaAbout);
    EXPECT_EQ(dfe.GetModelName(), "");
    EXPECT_EQ(dfe.GetNamespaceUri(), "");
}

// The setter stores the callable in the signing facade, and the getter reads it back from there;
// the appended "!" shows it is the same callable. OnTransmitError is a plain field that starts
// empty.
TEST(OrqaDFeTest, TaxServiceEventsAreKept) {
    TOrqaDFe dfe;
    EXPECT_FALSE(dfe.GetOnAntesDeAssinar());
    dfe.SetOnAntesDeAssinar([](std::string& xml, const std::string&, const std::string&) { xml += "!"; });
    ASSERT_TRUE(dfe.SigningFacade().OnAntesDeAssinar);  // held by the signing facade
    std::string xml = "<CTe/>";
    dfe.GetOnAntesDeAssinar()(xml, "CTe", "infCte");
    EXPECT_EQ(xml, "<CTe/>!");
    EXPECT_FALSE(dfe.OnTransmitError);
    dfe.OnTransmitError = [](int, const std::string&, const std::string&, bool&, bool& handled) { handled = true; };
    EXPECT_TRUE(dfe.OnTransmitError);
}

// A component whose service file is named before it is created.
std::string gServiceFile;
// The factory passed to the base constructor builds the TConfiguracoes. It is a static function
// with no input but the owner, so the file name reaches it through gServiceFile.
class DFeWithServiceFile : public TOrqaDFe {
public:
    DFeWithServiceFile() : TOrqaDFe(&Configure) {}
    // Runs while the owner is still being constructed, so the services file is set before the
    // component's book exists.
    static std::unique_ptr<TConfiguracoes> Configure(TOrqaDFe* owner) {
        auto c = std::make_unique<TConfiguracoes>(owner);
        c->Arquivos().SetIniServicos(gServiceFile);
        return c;
    }
};

// Right after construction the book already carries the file name, and ReadString reads the file
// directly. ServiceBookLoaded stays false, so reading through the book object does not count as
// loading.
TEST(OrqaDFeTest, ServiceFileIsInTheBookFromCreation) {
    vxtest::TempDir temp;
    gServiceFile = temp.Path() + "OrqaServicos.ini";
    rtl::WriteFileBytes(gServiceFile, "[NFCe_RS_P]\nURL-QRCode=https://file\n");
    DFeWithServiceFile dfe;
    EXPECT_FALSE(dfe.ServiceBookLoaded());
    EXPECT_EQ(dfe.ServiceBook().FileName(), gServiceFile);
    EXPECT_EQ(dfe.ServiceBook().ReadString("NFCe_RS_P", "URL-QRCode"), "https://file");
    gServiceFile.clear();
}

// ReportError passes "ERRO: " plus the message to OnGerarLog, with the cause's text after a CRLF.
// If the handler sets handled to true, nothing is thrown; if false, the bare message is thrown as
// EOrqaDFeException.
TEST(OrqaDFeTest, ReportErrorGoesToTheLogFirst) {
    TOrqaDFe dfe;
    std::string seen;
    bool markHandled = true;
    dfe.OnGerarLog = [&](const std::string& message, bool& handled) {
        seen = message;
        handled = markHandled;
    };
    const rtl::EConvertError cause("valor inválido");
    EXPECT_NO_THROW(dfe.ReportError("Falhou", &cause));
    EXPECT_EQ(seen, "ERRO: Falhou\r\nvalor inválido");

    markHandled = false;
    try {
        dfe.ReportError("Falhou");
        FAIL() << "no exception";
    } catch (const EOrqaDFeException& e) {
        EXPECT_EQ(e.Message(), "Falhou");
    }
    EXPECT_EQ(seen, "ERRO: Falhou");

    bool handled = true;
    seen.clear();
    dfe.NotifyLog("", handled);  // an empty message is not shown
    // handled comes back false even though it went in true, and the handler is not called.
    EXPECT_FALSE(handled);
    EXPECT_EQ(seen, "");
}

// With false as the third argument, the name is joined to the given folder, and missing folders
// are created. The text is written as UTF-8 behind an XML declaration, with the "<->" markers
// removed.
TEST(OrqaDFeTest, SaveTextFileWritesUtf8IntoTheFolder) {
    vxtest::TempDir temp;
    TOrqaDFe dfe;
    ASSERT_TRUE(dfe.SaveTextFile("a.xml", "<a>Não<-><-></a>", false, temp.Path() + "sub/dir"));
    EXPECT_EQ(rtl::ReadFileBytes(temp.Path() + "sub/dir/a.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>N\xC3\xA3o</a>");
    // Already UTF-8 without a declaration: the declaration is put in front.
    ASSERT_TRUE(dfe.SaveTextFile(temp.Path() + "b.xml", "<b>N\xC3\xA3o</b>", true, "/ignored"));
    EXPECT_EQ(rtl::ReadFileBytes(temp.Path() + "b.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b>N\xC3\xA3o</b>");
    // Default folder.
    dfe.Configuracoes().Arquivos().SetPathSalvar(temp.Path() + "docs");
    // An empty folder argument falls back to the configured PathSalvar.
    ASSERT_TRUE(dfe.SaveTextFile("c.xml", "<c/>", false, ""));
    EXPECT_TRUE(rtl::FileExists(temp.Path() + "docs/c.xml"));
}

// An empty name throws, with "Erro ao salvar." in front of the reason. Writing below a regular
// file fails; because the log handler marks the failure as handled, the call returns false instead
// of throwing.
TEST(OrqaDFeTest, SaveTextFileFailuresAreReported) {
    vxtest::TempDir temp;
    TOrqaDFe dfe;
    try {
        dfe.SaveTextFile("", "<a/>", false, temp.Path());
        FAIL() << "no exception";
    } catch (const EOrqaDFeException& e) {
        EXPECT_EQ(e.Message(), "Erro ao salvar.\r\nNome de arquivo não informado");
    }
    rtl::WriteFileBytes(temp.Path() + "file", "x");
    dfe.OnGerarLog = [](const std::string&, bool& handled) { handled = true; };
    EXPECT_FALSE(dfe.SaveTextFile("a.xml", "<a/>", false, temp.Path() + "file/sub"));
}

// Files are named name_vX.YY.xsd, and a version of 0 means the bare name.xsd. The name matches
// without regard to case, but the returned path keeps the file's own case. The version parameter
// is overwritten with the one found. An empty folder throws; once schemas exist, a miss returns
// empty and sets version 0.
TEST(OrqaDFeTest, SchemaFileByNameAndVersion) {
    vxtest::TempDir temp;
    TOrqaDFe dfe;
    dfe.Configuracoes().Arquivos().SetPathSchemas(temp.Path());
    double v = 3.1;
    EXPECT_THROW(dfe.FindSchemaFile("consStatServ", v), EOrqaDFeException);  // no schema at all
    for (const char* f : {"consStatServ_v2.00.xsd", "consStatServ_v3.10.xsd", "nfe.xsd", "nfe_v3.10.xsd"})
        rtl::WriteFileBytes(temp.Path() + f, "<xs/>");
    const struct {
        const char* name;
        double asked;
        const char* file;
        double settled;
    } cases[] = {
        {"consStatServ", 3.10, "consStatServ_v3.10.xsd", 3.10},
        {"CONSSTATSERV", 3.10, "consStatServ_v3.10.xsd", 3.10},
        {"CONSSTATSERV", 3.00, "consStatServ_v2.00.xsd", 2.00},
        {"consStatServ", 3.00, "consStatServ_v2.00.xsd", 2.00},
        {"consStatServ", 1.00, "", 0},
        {"nfe", 0, "nfe.xsd", 0},
        {"consCad", 2.00, "", 0},
    };
    for (const auto& c : cases) {
        double version = c.asked;
        const std::string found = dfe.FindSchemaFile(c.name, version);
        // An empty expected name means no file, and so an empty result.
        EXPECT_EQ(found, *c.file ? temp.Path() + c.file : std::string()) << c.name << " " << c.asked;
        EXPECT_DOUBLE_EQ(version, c.settled) << c.name << " " << c.asked;
    }
    double none = 1;
    EXPECT_EQ(dfe.FindSchemaFile("", none), "");
}

// Counts calls to Send instead of sending, so the test can inspect the fields SendDocumentByMail
// filled in.
class CapturingMail : public TOrqaMail {
public:
    void Send() override { ++sent; }
    int sent = 0;
};

// Addresses are split on ';' and ','; a quoted part keeps its comma and loses its quotes. Body
// lines are joined with CRLF, and AltBody is the same text with tags removed. The given bytes
// become the first attachment, named by the last argument, and the file paths follow it.
TEST(OrqaDFeTest, MailLinkIsClearedWhenTheMailComponentGoes) {
    TOrqaDFe dfe;
    EXPECT_THROW(dfe.SendDocumentByMail("a@b", "s", {}, {}, {}, nullptr, ""), EOrqaDFeException);
    {
        CapturingMail mail;
        dfe.SetMAIL(&mail);
        const std::string bytes = "<xml/>";
        dfe.SendDocumentByMail("a@x.com;\"b,c@x.com\"", "Assunto", {"<b>Linha</b>", "dois"},
                               {"cc@x.com"}, {"/tmp/a.pdf"}, &bytes, "nota.xml");
        EXPECT_EQ(mail.sent, 1);
        EXPECT_EQ(mail.Addresses, (std::vector<std::string>{"a@x.com", "b,c@x.com"}));
        EXPECT_EQ(mail.Subject, "Assunto");
        EXPECT_EQ(mail.Body, "<b>Linha</b>\r\ndois");
        EXPECT_EQ(mail.AltBody, "Linha\r\ndois");
        ASSERT_EQ(mail.Attachments.size(), 2u);
        EXPECT_EQ(mail.Attachments[0].fileName, "nota.xml");
        EXPECT_EQ(mail.Attachments[0].content, bytes);
        EXPECT_EQ(mail.CC, (std::vector<std::string>{"cc@x.com"}));
        // A second send replaces the address list instead of adding to it.
        dfe.SendDocumentByMail("a@x.com,b@x.com", "s", {}, {}, {}, nullptr, "");
        EXPECT_EQ(mail.Addresses, (std::vector<std::string>{"a@x.com", "b@x.com"}));
    }
    // Destroying the mail component clears the component's link to it.
    EXPECT_EQ(dfe.MAIL(), nullptr);
    TOrqaMail plain;
    dfe.SetMAIL(&plain);
    // A plain, unmodified TOrqaMail is linked here, and sending through it raises
    // EOrqaDFeException.
    EXPECT_THROW(dfe.SendDocumentByMail("a@b", "s", {}, {}, {}, nullptr, ""), EOrqaDFeException);
}

// A component that counts the notices of its mail component's end.
class NoticeCounter : public TOrqaDFe {
public:
    explicit NoticeCounter(int* notices) : notices_(notices) {}
    // Counts each notice, then lets the base handle it; the base clears MAIL.
    void Notification(TOrqaMail* removed) override {
        ++*notices_;
        TOrqaDFe::Notification(removed);
    }

private:
    int* notices_;
};

// The second component is built in the same storage, and so at the same address, as the destroyed
// first one. No notice when the mail goes shows that the first component's destruction removed it
// from the mail's list.
TEST(OrqaDFeTest, ComponentDestroyedBeforeItsMailIsForgotten) {
    int notices = 0;
    auto mail = std::make_unique<CapturingMail>();
    std::optional<NoticeCounter> slot;
    slot.emplace(&notices);
    slot->SetMAIL(mail.get());
    slot.reset();
    // A component that was never linked now lives where the first one was:
    // a mail component that still listed the first would notify it.
    slot.emplace(&notices);
    mail.reset();
    EXPECT_EQ(notices, 0);

    // A linked component that is still alive is told, and drops the link.
    mail = std::make_unique<CapturingMail>();
    slot->SetMAIL(mail.get());
    mail.reset();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(slot->MAIL(), nullptr);
}

}  // namespace
}  // namespace framework
