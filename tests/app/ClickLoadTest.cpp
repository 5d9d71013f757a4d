// What a click on a file loads (app::LoadClickedFile: the file read once,
// its canonical text made once) is what the NF-e, CT-e and NFC-e
// collections, the memo and the model code each read from the file by
// themselves: the same documents, source texts, file names, cancellations,
// errors in the same order, the same memo text and model code.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/MemoText.h"
#include "cte/OrqaCTe.h"
#include "framework/AsciiSearch.h"
#include "framework/codes/TimeZone.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/CanonicalXml.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "report/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "tests/support/TestSupport.h"

namespace {

// The window's three components, the NF-e one with other presets than the
// NFC-e one (each item starts from its own component's).
struct Components {
    Components() {
        for (auto* zone : {&nfe.Configuracoes().WebServices().TimeZoneConf,
                           &nfce.Configuracoes().WebServices().TimeZoneConf,
                           &cte.Configuracoes().WebServices().TimeZoneConf}) {
            zone->SetModoDeteccao(framework::TTimeZoneModoDeteccao::tzManual);
            zone->SetTimeZoneStr("-03:00");
        }
        nfe.Configuracoes().Geral().SetFormaEmissao(framework::TzorTipoEmissao::teContingencia);
        nfe.Configuracoes().WebServices().SetAmbiente(framework::TzorTipoAmbiente::taProducao);
    }
    nfe::TOrqaNFe nfe;
    cte::TOrqaCTe cte;
    nfe::TOrqaNFe nfce;
    app::TMemoText memo;
};

// The code after the first "<mod>" of a canonical text (spelt exactly,
// else in any letter case), or "" when none.
std::string CodeAfterMod(const std::string& canonical) {
    std::size_t at, closing;
    framework::FindField(canonical, "mod", 0, canonical.size(), at, closing);
    return at == std::string::npos ? std::string() : canonical.substr(at + 5, 2);
}

// The model code of the memo's text, by itself: its own markup's, or, when
// its text is not well formed where the file is (a byte-order mark between
// two documents is "?" in it), the file's.
std::string ModelCodeOfMemo(const std::string& path, const std::string& memoText) {
    try {
        framework::CanonicalXmlOfText(memoText);
    } catch (const framework::EDamagedXml&) {
        const std::string code = CodeAfterMod(framework::CanonicalXmlOfBytes(rtl::ReadFileBytes(path)).text);
        if (!code.empty()) return code;
    }
    return app::ModelCodeOf(memoText);
}

// The click as it was: each collection, the memo and the model code reading
// the file by themselves; a reader's refusal of a well-formed file leaves
// every collection empty, its message as the error box shows it.
std::string ClickSeparately(Components& c, const std::string& path) {
    try {
        c.nfe.Documents().Clear();
        c.nfe.Documents().LoadDocumentsFromFile(path);
        c.cte.Documents().Clear();
        c.cte.Documents().LoadDocumentsFromFile(path);
        c.nfce.Documents().Clear();
        c.nfce.Documents().LoadDocumentsFromFile(path);
    } catch (const framework::EDamagedXml&) {
        throw;
    } catch (const rtl::Exception& e) {
        for (nfe::TOrqaNFe* component : {&c.nfe, &c.nfce}) component->Documents().Clear();
        c.cte.Documents().Clear();
        throw rtl::Exception(report::FromQString(app::ExceptionText(e)));
    }
    c.memo.LoadFromFile(path);
    return ModelCodeOfMemo(path, c.memo.Text());
}

// A damaged file raises, for the comparison, what the collections' loads
// raise, and a refused one its refusal (the window shows both in the pane).
std::string ClickOnce(Components& c, const std::string& path) {
    app::TClickedFile clicked = app::LoadClickedFile(path, c.nfe, c.cte, c.nfce, c.memo);
    if (clicked.damage) throw *clicked.damage;
    if (!clicked.refusal.empty()) throw rtl::Exception(clicked.refusal);
    return clicked.model;
}

// `xml` without the values of `tags` (the writer draws a code for a
// document that holds none).
std::string WithoutDrawn(std::string xml, std::initializer_list<const char*> tags) {
    for (const std::string tag : tags) {
        const std::size_t at = xml.find("<" + tag + ">");
        const std::size_t end = xml.find("</" + tag + ">", at);
        if (at != std::string::npos && end != std::string::npos) xml.erase(at, end - at);
    }
    const std::size_t id = xml.find(" Id=\"");
    if (id != std::string::npos) xml.erase(id, xml.find('"', id + 5) - id);
    return xml;
}

// Every document of a collection: its file name, source text and what the
// writer writes from its model (every value), and `more` of it.
template <class Collection, class More>
std::string Described(Collection& documents, More more) {
    std::string out = std::to_string(documents.Count()) + " documentos\n";
    for (int i = 0; i < documents.Count(); ++i) {
        auto& item = documents.ItemAt(i);
        out += "arquivo " + item.FileName + "\nfonte " + item.SourceXml + "\n" + more(item.Document()) + "\n";
        try {
            out += "escrito " + WithoutDrawn(item.BuildDocumentXml(), {"cNF", "cCT", "cDV"}) + "\n";
        } catch (const std::exception& e) {
            out += std::string("ao escrever ") + typeid(e).name() + ": " + e.what() + "\n";
        }
    }
    return out;
}

// What a click left, the error it raised included.
std::string Outcome(const std::function<std::string(Components&, const std::string&)>& click,
                    const std::string& path) {
    struct Restore {
        framework::TTimeZoneConf saved = framework::SharedTimeZoneSettings();
        ~Restore() { framework::SharedTimeZoneSettings().Assign(saved); }
    } restore;
    Components c;
    std::string out;
    bool loaded = false;
    try {
        out += "modelo [" + click(c, path) + "]\n";
        loaded = true;
    } catch (const std::exception& e) {
        out += std::string("erro ") + typeid(e).name() + ": " + e.what() + "\n";
    }
    const auto nfeRead = [](const nfe::TNFe& nfe) {
        return "Id " + nfe.infNFe.ID + " cNF " + std::to_string(nfe.Ide.cNF) + " cancelamento " +
               std::to_string(nfe.Cancelamento.cStat) + " " + nfe.Cancelamento.nProt + " " +
               std::to_string(nfe.Cancelamento.dhRegEvento);
    };
    const auto cteRead = [](const cte::TCTe& cte) {
        return "Id " + cte.infCTe.Id + " cCT " + std::to_string(cte.ide.cCT);
    };
    out += "NFe " + Described(c.nfe.Documents(), nfeRead);
    out += "CTe " + Described(c.cte.Documents(), cteRead);
    out += "NFCe " + Described(c.nfce.Documents(), nfeRead);
    // The window reads the memo only after a click that loaded.
    if (loaded) out += "memo " + c.memo.Text() + "\n";
    return out;
}

void ExpectClickReadsAsSeparateLoads(const std::string& name, const std::string& bytes) {
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "arquivo.xml";
    rtl::WriteFileBytes(path, bytes);
    EXPECT_EQ(Outcome(ClickOnce, path), Outcome(ClickSeparately, path)) << name;
}

std::string Fixture(const std::string& path) { return rtl::ReadFileBytes(vxtest::FixturesDir() + path); }

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

const std::string kNFeKey = "35180834128745000152550010000476121675985748";

std::string CancellationOf(const std::string& key) {
    return "<procEventoNFe versao=\"1.00\"><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>135"
           "</cStat><chNFe>" + key + "</chNFe><tpEvento>110111</tpEvento><dhRegEvento>2018-08-20T10:00:00-03:00"
           "</dhRegEvento><nProt>135180000000001</nProt></infEvento></retEvento></procEventoNFe>";
}

TEST(ClickLoad, ReadsWhatEachLoadReadsByItself) {
    const std::string nfe = Fixture("nfe_reader/" + kNFeKey + "-nfe.xml");
    const std::string cte = Fixture("cte_reader/35190602427026001207570040000522031000522035-cte-multimodal.xml");
    const std::string nfce = Replaced(nfe, "<mod>55</mod>", "<mod>65</mod>");
    const std::string bareNFe = "<NFe><infNFe versao=\"4.00\" Id=\"NFe" + kNFeKey +
                                "\"><ide><mod>55</mod><nNF>7</nNF></ide></infNFe></NFe>";
    const struct {
        std::string name, bytes;
    } cases[] = {
        {"NF-e processada", nfe},
        {"NFC-e", nfce},
        {"CT-e", cte},
        {"duas NF-e processadas", nfe + "\n" + nfe},
        {"NF-e e CT-e", nfe + cte},
        {"CT-e e NF-e sem declaração", cte + bareNFe},
        {"NF-e com cancelamento", Replaced(nfe, "</nfeProc>", "</nfeProc>" + CancellationOf(kNFeKey))},
        {"NF-e com um NUL", nfe + std::string("\0<mod>65</mod>", 14)},
        {"NUL antes do modelo", std::string("<NFe>\0<mod>55</mod></NFe>", 25)},
        {"UTF-16", std::string("\xFF\xFE<\0N\0F\0e\0>\0<\0m\0o\0d\0>\0005\0005\0<\0/\0m\0o\0d\0>\0", 36)},
        {"NF-e cortada ao meio", nfe.substr(0, nfe.size() / 2)},
        {"NF-e cortada num fim de tag", nfe.substr(0, nfe.find("</ide>") + 3)},
        {"NF-e sem Id, depois uma CT-e", "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>" + cte},
        {"CT-e, depois uma NF-e sem Id", cte + "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>"},
        {"vazio", ""},
        {"texto sem marcação", "nada aqui"},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe><a>Ol\xE1</a><mod>65</mod></NFe>"},
        {"declaração que não fecha", "<?xml version=\"1.0\" encoding=\"UTF-8\"> <mod>55</mod> ?><mod>57</mod>"},
        {"UTF-8 inválido", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xE9</x><mod>55</mod>"},
        {"letra fora do Windows-1252", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><\xE2\x98\x83 a=\"1\"><mod>55</mod>?>"},
        {"declaração no meio de uma tag", "<a b='encoding=\"utf-8\"'><mo<?x?>d>55</mod></a>"},
        {"modelo num comentário", "<a><!--<mod>55</mod>--><mod >57</mod ></a>"},
        {"linha dentro do modelo", "<a><mod>\n55</mod><mod>65</mod></a>"},
        {"CR sozinho no modelo", "<a><mod>5\r5</mod></a>"},
        {"sem modelo", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<abc>"},
    };
    for (const auto& c : cases) ExpectClickReadsAsSeparateLoads(c.name, c.bytes);
}

TEST(ClickLoad, ReadsEverySampleAsEachLoadReadsItByItself) {
    VX_SKIP_WITHOUT_SHARED();
    for (const char* kind : {"nfe", "nfce", "cte"})
        for (const std::string& file : vxtest::SampleFiles(kind))
            ExpectClickReadsAsSeparateLoads(file, rtl::ReadFileBytes(file));
}

// The model code read from the file's canonical text where it stands for the
// memo's is the memo's own: awkward pieces put at every place of a small
// document.
TEST(ClickLoad, ModelCodeIsTheMemoTextsOwn) {
    const std::string bases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><?p x?><b>\xC3\xA9</b><mod>55</mod><!--?>--></a>",
        "<a b=\"1\"><![CDATA[<mod>57</mod>]]><mod>65</mod></a>",
    };
    const std::string pieces[] = {
        "\xE2\x98\x83", "\xC2\x80", "\xE9", std::string(1, '\0'), "\r", "\n", "\r\n", "?", "<?", "?>", "<", ">",
        "\xEF\xBB\xBF", "<!--", "<![CDATA[", "<mod>", "&#54;", "&#63;", "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    };
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "modelo.xml";
    for (const std::string& base : bases)
        for (const std::string& piece : pieces)
            for (std::size_t at = 0; at <= base.size(); ++at) {
                rtl::WriteFileBytes(path, std::string(base).insert(at, piece));
                // A file that is not well formed is refused before its model
                // code is asked for.
                const framework::TXmlFile file(path, {nfe::NFeDocumentKind::kTexts.tags});
                if (file.Damage()) continue;
                app::TMemoText memo;
                memo.LoadFromFile(path);
                EXPECT_EQ(app::ModelCodeOf(file, memo.Text()), ModelCodeOfMemo(path, memo.Text()))
                    << "\"" << piece << "\" at " << at << " of " << base;
            }
}

}  // namespace
