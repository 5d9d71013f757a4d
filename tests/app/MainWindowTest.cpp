// Drives the window as a user would: folders, a click on a file, the label,
// temp.xml, the browser pane, "Fechar" and the remembered folder.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDialogButtonBox>
#include <QMenu>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QStatusBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <memory>
#include <optional>

#include "app/ElidedLabel.h"
#include "app/ErrorBox.h"
#include "app/FocusFrame.h"
#include "app/FolderControls.h"
#include "app/QtPortuguese.h"
#include "app/MainWindow.h"
#include "app/PaneCommands.h"
#include "cte/OrqaCTe.h"
#include "app/MemoText.h"
#include "nfe/NFePrinter.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFile.h"
#include "tests/app/LargeNFe.h"
#include "tests/app/FreshUserTest.h"
#include "tests/app/ModalBoxCloser.h"
#include "tests/app/PaneAnswers.h"
#include "tests/support/FolderRights.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// A fresh user (FreshUserTest) and the window shown as the program shows it.
class MainWindowTest : public apptest::FreshUserTest {
protected:
    // Shows a new window; returns the text of the error box it raised, if any.
    std::unique_ptr<app::TForm1> Open(QString* errorText = nullptr, QString* errorTitle = nullptr) {
        auto form = std::make_unique<app::TForm1>();
        const apptest::ModalBoxCloser closer;
        apptest::ShowWindow(*form);
        if (errorText) *errorText = closer.LastText();
        if (errorTitle) *errorTitle = closer.LastTitle();
        return form;
    }

    // Runs an action; returns the text of the error box it raised ("" when none).
    template <class Action>
    static std::string ErrorOf(Action&& action) {
        const apptest::ModalBoxCloser closer;
        action();
        return report::FromQString(closer.LastText());
    }

    // A small NF-e of the given model that the collections load.
    void WriteNFe(const std::string& name, const char* model) {
        rtl::WriteFileBytes(home_ + "/" + name,
                            std::string("<NFe><infNFe Id=\"NFe35180834128745000152550010000476121675985748\" "
                                        "versao=\"4.00\"><ide><mod>") +
                                model + "</mod></ide></infNFe></NFe>");
    }

    static bool WaitForLoad(QSignalSpy& spy) {
        if (spy.isEmpty() && !spy.wait(apptest::kEventWaitMs)) return false;
        return spy.takeFirst().at(0).toBool();
    }

    static std::string Label(const app::TForm1& form) { return report::FromQString(form.lblModelo->text()); }

    // The page in the pane, as HTML ("" when it does not come within 20 s).
    // The answer arrives later: what it writes to is shared, not on the stack.
    static QString PaneHtml(const app::TForm1& form) {
        auto html = std::make_shared<std::optional<QString>>();
        form.WBResposta->page()->toHtml([html](const QString& text) { *html = text; });
        (void)QTest::qWaitFor([&] { return html->has_value(); }, apptest::kEventWaitMs);
        return html->value_or(QString());
    }

    // The answer of a script run beside the page's own (which runs none).
    static QVariant PaneScript(const app::TForm1& form, const QString& script) {
        auto answer = std::make_shared<std::optional<QVariant>>();
        form.WBResposta->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                               [answer](const QVariant& v) { *answer = v; });
        (void)QTest::qWaitFor([&] { return answer->has_value(); }, apptest::kEventWaitMs);
        return answer->value_or(QVariant());
    }

    // Waits until the page has answered two scripts, sent one after the
    // other's answer: what the window sent the page before (a key, its own
    // two-round fence of a copy) has been dealt with.
    static void PageAnswered(const app::TForm1& form) {
        for (int round = 0; round < 2; ++round) (void)PaneScript(form, QStringLiteral("0"));
    }

    // The pane's page after an action that loads it.
    template <class Action>
    static QString PaneAfter(const app::TForm1& form, Action&& action) {
        QSignalSpy loaded(form.WBResposta, &QWebEngineView::loadFinished);
        action();
        if (!WaitForLoad(loaded)) return {};
        return PaneHtml(form);
    }

    // Clicks `file`, which loads nothing: no error box comes, and `message`
    // stands on the status bar, the model label (its tip too) and the page,
    // which is returned.
    static QString ClickLoadsNothing(app::TForm1& form, const char* file, const char* message) {
        const apptest::ModalBoxCloser closer;
        const QString page = PaneAfter(form, [&] { ASSERT_TRUE(form.Arquivos->SelectName(file)); });
        EXPECT_EQ(closer.Count(), 0) << closer.LastText().toStdString();
        const QString shown = report::ToQString(message);
        EXPECT_EQ(form.statusBar()->currentMessage(), shown);
        EXPECT_EQ(form.lblModelo->text(), shown);
        EXPECT_EQ(form.lblModelo->toolTip(), report::PlainToolTip(shown));
        EXPECT_TRUE(page.contains(shown.toHtmlEscaped())) << page.left(2000).toStdString();
        EXPECT_EQ(form.NFe->Documents().Count() + form.CTe->Documents().Count() + form.NFCe->Documents().Count(), 0);
        return page;
    }

    // An NF-e of `items` items made from our small sample.
    void WriteLargeNFe(const std::string& name, int items) {
        const std::string sample = rtl::ReadFileBytes(
            vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
        rtl::WriteFileBytes(home_ + "/" + name, apptest::NFeWithItems(sample, items));
    }
};

TEST_F(MainWindowTest, FirstStartOpensTheHomeFolderAndFecharRemembersTheFolder) {
    const std::string docs = home_ + "/notas fiscais";
    fs::create_directories(docs);
    {
        auto form = Open();
        EXPECT_EQ(form->ListaDir->Directory().toStdString(), home_);
        EXPECT_EQ(Label(*form), "Modelo: ");
        EXPECT_FALSE(rtl::FileExists(app::TForm1::ConfigIniPath()));
        form->ListaDir->SetDirectory(QString::fromStdString(docs));
        form->btnSair->click();
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(rtl::TIniFile(app::TForm1::ConfigIniPath()).ReadString("Geral", "Caminho", ""), docs);
    auto again = Open();
    EXPECT_EQ(again->ListaDir->Directory().toStdString(), docs);
}

// "Fechar" closes the window even when the folder cannot be remembered
// (Config.ini cannot be written): the error box says why, then it closes.
TEST_F(MainWindowTest, FecharClosesWhenConfigIniCannotBeWritten) {
    auto form = Open();
    fs::create_directories(app::TForm1::ConfigIniPath());  // a folder where the file should be
    const apptest::ModalBoxCloser closer;
    form->btnSair->click();
    EXPECT_EQ(closer.Count(), 1);
    EXPECT_EQ(report::FromQString(closer.LastText()),
              "Não foi possível criar o arquivo " + app::TForm1::ConfigIniPath() + ". É um diretório.");
    EXPECT_FALSE(form->isVisible());
}

// The program never changes its working folder, whatever folder the lists
// show: a pen drive shown in them can be unmounted.
TEST_F(MainWindowTest, TheWorkingFolderNeverChanges) {
    fs::create_directories(home_ + "/pendrive/notas");
    const QString before = QDir::currentPath();
    ASSERT_NE(before.toStdString(), home_);
    auto form = Open();
    ASSERT_EQ(form->ListaDir->Directory().toStdString(), home_);
    EXPECT_EQ(QDir::currentPath(), before);
    form->ListaDir->SetDirectory(QString::fromStdString(home_ + "/pendrive"));
    EXPECT_EQ(QDir::currentPath(), before);
    // Entered by the keyboard, as a user does.
    const auto found = form->ListaDir->findItems(QStringLiteral("notas"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form->ListaDir->setCurrentItem(found.first());
    QTest::keyClick(form->ListaDir, Qt::Key_Return);
    ASSERT_EQ(form->ListaDir->Directory().toStdString(), home_ + "/pendrive/notas");
    EXPECT_EQ(QDir::currentPath(), before);
}

// One error box, centred on the window and owned by it (so above it), in
// Portuguese down to the system's reason.
static void ExpectOneBoxOn(const apptest::ModalBoxCloser& closer, const app::TForm1& form) {
    EXPECT_EQ(closer.Count(), 1);
    EXPECT_EQ(closer.LastParent(), &form);
    const QRect window = form.frameGeometry();
    const QPoint offset = closer.LastCenter() - window.center();
    EXPECT_LE(std::abs(offset.x()), window.width() / 6) << offset.x();
    EXPECT_LE(std::abs(offset.y()), window.height() / 6) << offset.y();
}

TEST_F(MainWindowTest, ARemovedFolderShowsTheErrorBoxAndTheWindowStillOpens) {
    rtl::TIniFile(app::TForm1::ConfigIniPath()).WriteString("Geral", "Caminho", home_ + "/apagada");
    auto form = std::make_unique<app::TForm1>();
    const apptest::ModalBoxCloser closer;
    apptest::ShowWindow(*form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(report::FromQString(closer.LastTitle()), "Visualizador de Arquivos Eletrônicos (XML)");
    EXPECT_EQ(report::FromQString(closer.LastText()),
              "Não foi possível abrir a pasta " + home_ + "/apagada. Arquivo ou diretório inexistente.");
    ExpectOneBoxOn(closer, *form);
    // The lists show the user's home, not the folder the program started in.
    EXPECT_EQ(form->ListaDir->Directory().toStdString(), home_);
    EXPECT_EQ(form->Arquivos->Directory().toStdString(), home_);
}

TEST_F(MainWindowTest, ClickingSamplesShowsThemAndTheirModel) {
    VX_SKIP_WITHOUT_SHARED();
    const struct {
        const char* folder;
        const char* file;
        const char* label;
    } cases[] = {
        {"nfe", "nfelib__35180834128745000152550010000476121675985748-nfe.xml", "Modelo: 55 - NFe"},
        {"nfce", "spednfe__nfce.xml", "Modelo: 65 - NFCe"},
        {"cte", "spedda__24210231626841000132570010000007811746401259.xml", "Modelo: 57 - CTe"},
    };
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const bool isNFe = std::string(c.folder) != "cte";
        form->ListaDir->SetDirectory(QString::fromStdString(vxtest::SharedDir() + "samples/" + c.folder));
        QSignalSpy loaded(form->WBResposta, &QWebEngineView::loadFinished);
        ASSERT_TRUE(form->Arquivos->SelectName(QString::fromUtf8(c.file)));
        EXPECT_EQ(Label(*form), c.label);
        EXPECT_EQ(form->CurrentModel(), std::string(c.label).substr(8, 2));
        // An NF-e or NFC-e file loads into both NF-e components; a CT-e file
        // into neither, and only a CT-e file into the CT-e component.
        EXPECT_EQ(form->NFe->Documents().Count(), isNFe ? 1 : 0);
        EXPECT_EQ(form->NFCe->Documents().Count(), isNFe ? 1 : 0);
        EXPECT_EQ(form->CTe->Documents().Count(), isNFe ? 0 : 1);
        const std::string temp = rtl::ReadFileBytes(form->TempXmlPath());
        EXPECT_TRUE(temp.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_EQ(temp.find("<?xml", 5), std::string::npos) << "one declaration only";
        EXPECT_TRUE(rtl::IsWellFormedUtf8(temp));
        EXPECT_TRUE(WaitForLoad(loaded));
        EXPECT_EQ(form->WBResposta->url().path(), QString::fromStdString(form->TempPagePath()));
    }
}

// The model is found as the readers find a field: an NF-e whose model is
// written <MOD> is read by the readers and the label names its model. A
// CT-e OS, which no collection loads, is named with a word that the
// program does not print it; a code 67 in a file that holds no CT-e OS
// tells nothing.
TEST_F(MainWindowTest, TheLabelNamesTheModelAsTheReadersReadIt) {
    const std::string nfe = rtl::ReadFileBytes(
        vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    const std::size_t at = nfe.find("<mod>55</mod>");
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* name;
        std::string bytes;
        const char* label;
    } cases[] = {
        {"maiusculas.xml", std::string(nfe).replace(at, 13, "<MOD>55</MOD>"), "Modelo: 55 - NFe"},
        {"cte-os.xml",
         "<CTeOS versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"3.00\" Id=\"CTe"
         "35170799999999999999670000000000261309301440\"><ide><mod>67</mod></ide></infCte></CTeOS>",
         "Modelo: 67 - CT-e OS, que o programa não imprime"},
        {"nada.xml", "<a><mod>67</mod></a>", "Modelo: "},
    };
    for (const auto& c : cases) rtl::WriteFileBytes(home_ + "/" + c.name, c.bytes);
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(form->Arquivos->SelectName(c.name));
        EXPECT_EQ(Label(*form), c.label);
    }
}

// The file list follows the folder list, shows *.xml in any letter case and
// nothing else.
TEST_F(MainWindowTest, FileListShowsXmlFilesOfTheChosenFolder) {
    for (const char* name : {"a.xml", "B.XML", "c.txt", "d.xml.bak"}) rtl::WriteFileBytes(home_ + "/" + name, "<x/>");
    fs::create_directories(home_ + "/sub.xml");
    auto form = Open();
    QStringList names;
    for (int i = 0; i < form->Arquivos->count(); ++i) names << form->Arquivos->item(i)->text();
    EXPECT_EQ(names, QStringList({"a.xml", "B.XML"}));
    EXPECT_EQ(form->Arquivos->FileName(), QString());
    form->Arquivos->SelectName("B.XML");
    EXPECT_EQ(form->Arquivos->FileName().toStdString(), home_ + "/B.XML");
}

// What the window shows of files that are not fiscal documents, or are
// encoded in other ways.
TEST_F(MainWindowTest, ModelCodeAndEncodingsOfOtherFiles) {
    const struct {
        const char* name;
        std::string bytes;
        std::string model;
        std::string shownLetters;  // UTF-8 that temp.xml must hold
    } cases[] = {
        {"utf8-dq.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><mod>55</mod><x>S\xC3\xA3o</x></a>", "55", "S\xC3\xA3o"},
        {"utf8-sq.xml", "<?xml version='1.0' encoding='utf-8'?><a><mod>57</mod><x>S\xC3\xA3o</x></a>", "57", "S\xC3\xA3o"},
        {"utf8-blank.xml", "<?xml version=\"1.0\" encoding = \"UTF-8\" ?><a><mod>57</mod><x>S\xC3\xA3o</x></a>", "57", "S\xC3\xA3o"},
        {"utf8-none.xml", "<a><mod>65</mod><x>S\xC3\xA3o</x></a>", "65", "S\xC3\xA3o"},
        {"utf8-bom.xml", "\xEF\xBB\xBF<a><mod>65</mod><x>S\xC3\xA3o</x></a>", "65", "S\xC3\xA3o"},
        {"latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xE3o</a>", "l ", "S\xC3\xA3o"},
        // Declared UTF-8 but not: taken as Windows-1252, its false declaration gone.
        {"lying.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>S\xE3o</a>", "\xE3o", "S\xC3\xA3o"},
        {"short.xml", "<a><mod>5</mod></a>", "5<", ""},
        // A NUL byte: not XML, so no model.
        {"nul.xml", std::string("<a><mod>55</mod>\0<mod>65</mod></a>", 35), "", ""},
        // The model code is the first <mod> of the markup, as the readers see it.
        {"comment.xml", "<a><!-- <mod>55</mod> --><mod>57</mod></a>", "57", ""},
        {"instruction.xml", "<a><?x <mod>55</mod>?><mod\n>65</mod ></a>", "65", ""},
        {"cdata.xml", "<a><![CDATA[<mod>55</mod>]]></a>", "![", ""},
        {"prefix.xml", "<p:mod xmlns:p=\"http://www.portalfiscal.inf.br/nfe\">57</p:mod>", "57", ""},
        {"reference.xml", "<a><mod>&#53;5</mod></a>", "55", ""},
    };
    for (const auto& c : cases) rtl::WriteFileBytes(home_ + "/" + c.name, c.bytes);
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->lblModelo->setText(QStringLiteral("Modelo: 55 - NFe"));
        ASSERT_TRUE(form->Arquivos->SelectName(c.name));
        EXPECT_EQ(form->CurrentModel(), c.model);
        // None of these files holds a document: the label names no model,
        // whatever the code, and says what the pane says of the file.
        const QString problem = form->statusBar()->currentMessage();
        EXPECT_EQ(form->lblModelo->text(), problem.isEmpty() ? QStringLiteral("Modelo: ") : problem);
        const std::string temp = rtl::ReadFileBytes(form->TempXmlPath());
        EXPECT_TRUE(temp.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_EQ(temp.find("<?xml", 5), std::string::npos);
        EXPECT_TRUE(rtl::IsWellFormedUtf8(temp));
        EXPECT_NE(temp.find(c.shownLetters), std::string::npos);
    }
    // The text ends at the NUL byte.
    EXPECT_EQ(rtl::ReadFileBytes(form->TempXmlPath()).find("65"), std::string::npos);
}

// A click that fails leaves nothing that "Imprimir" could print: neither the
// previous file's documents nor this file's under the previous model code.
TEST_F(MainWindowTest, AFailedClickClearsTheDocumentsThePaneAndTheModel) {
    WriteNFe("boa.xml", "55");
    WriteNFe("outra.xml", "65");
    WriteNFe("sumiu.xml", "55");
    WriteNFe("cano.xml", "55");
    fs::create_symlink(home_ + "/nada", home_ + "/quebrado.xml");
    const std::string missing = ". Arquivo ou diretório inexistente.";
    auto form = Open();
    const struct {
        const char* name;
        const char* file;
        std::string error;  // the error box's text
    } cases[] = {
        {"temp.xml fails", "outra.xml", "Não foi possível criar o arquivo " + form->TempXmlPath() + ". É um diretório."},
        {"file deleted", "sumiu.xml", "Não foi possível abrir o arquivo " + home_ + "/sumiu.xml" + missing},
        {"broken link", "quebrado.xml", "Não foi possível abrir o arquivo " + home_ + "/quebrado.xml" + missing},
        // A named pipe is never opened: reading it would wait for a writer.
        {"special file", "cano.xml", "Não foi possível abrir o arquivo " + home_ + "/cano.xml. Não é um arquivo comum."},
    };
    fs::remove(home_ + "/sumiu.xml");
    fs::remove(home_ + "/cano.xml");
    ASSERT_EQ(mkfifo((home_ + "/cano.xml").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(form->TempXmlPath());
        form->Arquivos->setCurrentRow(-1);
        const QString shown = PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("boa.xml")); });
        ASSERT_TRUE(shown.contains(QStringLiteral("&lt;NFe&gt;")));
        ASSERT_EQ(form->NFe->Documents().Count(), 1);
        ASSERT_EQ(form->CurrentModel(), "55");
        if (std::string(c.name) == "temp.xml fails") {
            fs::remove(form->TempXmlPath());
            fs::create_directories(form->TempXmlPath());
        }
        const apptest::ModalBoxCloser closer;
        const QString after = PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName(c.file)); });
        EXPECT_EQ(report::FromQString(closer.LastText()), c.error);
        ExpectOneBoxOn(closer, *form);
        EXPECT_FALSE(after.contains(QStringLiteral("NFe"))) << after.toStdString();
        EXPECT_EQ(form->NFe->Documents().Count(), 0);
        EXPECT_EQ(form->NFCe->Documents().Count(), 0);
        EXPECT_EQ(form->CurrentModel(), "");
        EXPECT_EQ(Label(*form), "Modelo: ");
    }
}

// A damaged NF-e or CT-e (cut inside an item or a party) loads nothing, and
// the label names no model: it says what the pane says of the file.
TEST_F(MainWindowTest, ADamagedFileNamesNoModel) {
    const std::string nfe = rtl::ReadFileBytes(vxtest::FixturesDir() +
                                               "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    rtl::WriteFileBytes(home_ + "/nfe.xml", nfe.substr(0, nfe.find("</prod>", nfe.find("<det "))));
    rtl::WriteFileBytes(home_ + "/cte.xml", "<cteProc><CTe><infCte Id=\"CTe43120178408960000182570010000000041000000047\" "
                                            "versao=\"3.00\"><ide><mod>57</mod><nCT>4</nCT></ide><emit><xNome>Kerber");
    auto form = Open();
    for (const char* name : {"nfe.xml", "cte.xml"}) {
        SCOPED_TRACE(name);
        const apptest::ModalBoxCloser closer;
        ASSERT_TRUE(form->Arquivos->SelectName(name));
        EXPECT_EQ(form->NFe->Documents().Count() + form->CTe->Documents().Count(), 0);
        const QString problem = form->statusBar()->currentMessage();
        EXPECT_EQ(closer.Count(), 0) << closer.LastText().toStdString();
        EXPECT_FALSE(problem.isEmpty()) << "the pane names the damage";
        EXPECT_EQ(form->lblModelo->text(), problem);
    }
}

// A well-formed file that a reader refuses is treated as a damaged one: it
// shows in the pane, the reader's message (naming the field and its value,
// as the document holds it, markup included) is on the label, the status
// bar and the page, no error box comes and nothing loads.
TEST_F(MainWindowTest, AFileAReaderRefusesShowsInThePaneWithTheReadersMessage) {
    const std::string nfe = rtl::ReadFileBytes(vxtest::FixturesDir() +
                                               "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    const std::string dhEmi = "<dhEmi>2018-08-16T11:55:31-03:00</dhEmi>";
    const std::string cte = "<CTe><infCte Id=\"CTe43120178408960000182570010000000041000000047\" versao=\"3.00\">"
                            "<ide><cUF>43</cUF><cCT>00000004</cCT><CFOP>5353</CFOP><natOp>x</natOp><mod>57</mod>"
                            "<serie>1</serie><nCT>4</nCT></ide></infCte></CTe>";
    const struct {
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"sem-id.xml", "<NFe><infNFe Id=\"sem digitos\" versao=\"4.00\"><ide><mod>55</mod></ide></infNFe></NFe>",
         "Não encontrei o atributo: Id."},
        {"sem-cct.xml", Replaced(cte, "<cCT>00000004</cCT>", ""), "'' não é um valor inteiro válido no campo cCT."},
        {"sem-cfop.xml", Replaced(cte, "<CFOP>5353</CFOP>", ""), "'' não é um valor inteiro válido no campo CFOP."},
        {"mod-texto.xml", Replaced(cte, "<mod>57</mod>", "<mod>CT</mod>"),
         "'CT' não é um valor inteiro válido no campo mod."},
        {"emitida-ontem.xml", Replaced(nfe, dhEmi, "<dhEmi>ontem</dhEmi>"),
         "'ontem' não é uma data e hora válida no campo dhEmi."},
        {"emitida-marcacao.xml", Replaced(nfe, dhEmi, "<dhEmi><b>X</b></dhEmi>"),
         "'<b>X</b>' não é uma data e hora válida no campo dhEmi."},
    };
    for (const auto& c : cases) rtl::WriteFileBytes(home_ + "/" + c.file, c.bytes);
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString page = ClickLoadsNothing(*form, c.file, c.message);
        EXPECT_TRUE(page.contains(QStringLiteral("infN")) || page.contains(QStringLiteral("infCte")));
        EXPECT_EQ(form->CurrentModel(), "");
    }
}

// A print component that only counts what it is asked to print.
class TCountingPrinter : public nfe::INFePrinter {
public:
    nfe::TOrqaNFe* OrqaNFe() const override { return component_; }
    void SetOrqaNFe(nfe::TOrqaNFe* component) override {
        if (component == component_) return;
        nfe::TOrqaNFe* old = component_;
        component_ = component;
        if (old && old->DANFE() == this) old->SetDANFE(nullptr);
        if (component) component->SetDANFE(this);
    }
    framework::TzorTipoImpressao TipoDANFE() const override { return framework::TzorTipoImpressao::tiRetrato; }
    void Imprimir(const nfe::TNFe* nfe) override {
        EXPECT_EQ(nfe, nullptr);
        printed += component_ ? component_->Documents().Count() : -1;
    }
    int printed = 0;

private:
    nfe::TOrqaNFe* component_ = nullptr;
};

// "Imprimir" hands the documents to the print component of the clicked
// file's model: NF-e to NFe's, NFC-e to NFCe's, anything else to none.
TEST_F(MainWindowTest, ImprimirPrintsThroughTheComponentOfTheModel) {
    WriteNFe("nfe.xml", "55");
    WriteNFe("nfce.xml", "65");
    rtl::WriteFileBytes(home_ + "/outro.xml", "<?xml version=\"1.0\"?><a/>");
    TCountingPrinter danfe, danfce;  // outlive the window, which unlinks them
    auto form = Open();
    form->NFe->SetDANFE(&danfe);
    form->NFCe->SetDANFE(&danfce);
    const struct {
        const char* file;
        int danfe, danfce;  // documents printed by each after the click
    } cases[] = {{"nfe.xml", 1, 0}, {"nfce.xml", 1, 1}, {"outro.xml", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(form->Arquivos->SelectName(c.file));
        EXPECT_EQ(ErrorOf([&] { form->btnPrint->click(); }), "");
        EXPECT_EQ(danfe.printed, c.danfe);
        EXPECT_EQ(danfce.printed, c.danfce);
    }
    // Without its print component, the collection's message is shown.
    ASSERT_TRUE(form->Arquivos->SelectName("nfe.xml"));
    form->NFe->SetDANFE(nullptr);
    EXPECT_EQ(ErrorOf([&] { form->btnPrint->click(); }), "Componente DANFE não associado.");
}

// An environment variable set (or, with no value, unset) for a test's time.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~TScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A home folder that cannot be written: the pane's files go to the system's
// temporary folder, files show and "Imprimir" prints. Where that cannot be
// written either, a click's error box says why the cache folder could not
// serve, not that a file is missing.
TEST_F(MainWindowTest, AnUnwritableHomeStillShowsAndPrintsFiles) {
    WriteNFe("nfe.xml", "55");
    const std::string temp = tmp_.Path() + "temp";
    fs::create_directories(temp);
    const TScopedEnv tmpdir("TMPDIR", temp);
    const TScopedEnv cache("XDG_CACHE_HOME", home_ + "/.cache");
    {
        const vxtest::UnwritableFolders unwritable({home_});
        TCountingPrinter danfe;
        auto form = Open();
        form->NFe->SetDANFE(&danfe);
        EXPECT_TRUE(form->TempXmlPath().starts_with(temp + "/visualizador-xml-janela-")) << form->TempXmlPath();
        const apptest::ModalBoxCloser closer;
        const QString shown = PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("nfe.xml")); });
        EXPECT_TRUE(shown.contains(QStringLiteral("&lt;NFe&gt;")));
        EXPECT_EQ(form->CurrentModel(), "55");
        form->btnPrint->click();
        EXPECT_EQ(danfe.printed, 1);
        EXPECT_EQ(closer.Count(), 0) << closer.LastText().toStdString();
    }
    {
        const vxtest::UnwritableFolders unwritable({home_, temp});
        auto form = Open();
        EXPECT_EQ(ErrorOf([&] { ASSERT_TRUE(form->Arquivos->SelectName("nfe.xml")); }),
                  "Não foi possível criar a pasta " + home_ + "/.cache/visualizador-xml/janela-" +
                      std::to_string(getpid()) + ". Permissão negada.");
        EXPECT_EQ(Label(*form), "Modelo: ");
    }
}

// A read-only home and no XDG variables: "Fechar" says that the
// configuration folder cannot be made, and why, then closes.
TEST_F(MainWindowTest, FecharNamesTheConfigurationFolderThatCannotBeMade) {
    const std::string temp = tmp_.Path() + "temp";
    fs::create_directories(temp);
    const TScopedEnv tmpdir("TMPDIR", temp);
    const TScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const TScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    const vxtest::UnwritableFolders unwritable({home_});
    auto form = Open();
    EXPECT_EQ(ErrorOf([&] { form->btnSair->click(); }),
              "Não foi possível criar a pasta " + home_ + "/.config. Permissão negada.");
    EXPECT_FALSE(form->isVisible());
}

// A folder that went away after the list showed it: one error box for a
// double click (which also activates the item), and the list stays.
TEST_F(MainWindowTest, EnteringAFolderThatWentAwayShowsTheErrorOnce) {
    fs::create_directories(home_ + "/sumiu");
    auto form = Open();
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < form->ListaDir->count(); ++i)
        if (form->ListaDir->item(i)->text().trimmed() == QStringLiteral("sumiu")) item = form->ListaDir->item(i);
    ASSERT_NE(item, nullptr);
    fs::remove(home_ + "/sumiu");
    const apptest::ModalBoxCloser closer;
    const QPoint at = form->ListaDir->visualItemRect(item).center();
    QTest::mouseClick(form->ListaDir->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form->ListaDir->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(report::FromQString(closer.LastText()),
              "Não foi possível abrir a pasta " + home_ + "/sumiu. Arquivo ou diretório inexistente.");
    ExpectOneBoxOn(closer, *form);
    EXPECT_EQ(form->ListaDir->Directory().toStdString(), home_);
    // The highlight goes back to the folder the lists show.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QListWidgetItem* current = form->ListaDir->currentItem();
        return current && current->data(Qt::UserRole).toString().toStdString() == home_;
    }, apptest::kEventWaitMs));
    EXPECT_FALSE(item->isSelected());
}

// What a file or folder says reaches the user as text, never as markup: a
// folder named like HTML in the error box, the model label (and its tip,
// which shows the label's text whole).
TEST_F(MainWindowTest, TextFromTheFilesShowsAsText) {
    const std::string name = "<h1>Sumiu<img src=x>";
    fs::create_directories(home_ + "/" + name);
    rtl::WriteFileBytes(home_ + "/quebrado.xml", "<notas>\n<nota><valor></nota>\n</notas>");
    auto form = Open();
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < form->ListaDir->count(); ++i)
        if (form->ListaDir->item(i)->text().trimmed() == QString::fromStdString(name)) item = form->ListaDir->item(i);
    ASSERT_NE(item, nullptr);
    fs::remove(home_ + "/" + name);
    {
        const apptest::ModalBoxCloser closer;
        const QPoint at = form->ListaDir->visualItemRect(item).center();
        QTest::mouseClick(form->ListaDir->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(form->ListaDir->viewport(), Qt::LeftButton, {}, at);
        ASSERT_GE(closer.Count(), 1);
        EXPECT_TRUE(closer.LastShownText().contains(QString::fromStdString(home_ + "/" + name)))
            << closer.LastShownText().toStdString();
    }
    const QString markup = QStringLiteral("Modelo: <h1>55</h1><img src=x>");
    form->lblModelo->setText(markup);
    EXPECT_EQ(vxtest::ShownText(form->lblModelo), markup);
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("quebrado.xml")); }).isEmpty());
    EXPECT_TRUE(form->lblModelo->text().startsWith(QStringLiteral("XML danificado")));
    EXPECT_EQ(vxtest::ShownText(form->lblModelo), form->lblModelo->text());
    EXPECT_EQ(vxtest::ShownToolTip(form->lblModelo->toolTip()), form->lblModelo->text());
}

// The list shows regular files and links, never a named pipe or a socket;
// names that are not UTF-8 (Latin-1, from old archives) open, and a name
// with a line break is one row.
TEST_F(MainWindowTest, FileListSkipsSpecialFilesAndOpensLatin1Names) {
    ASSERT_EQ(mkfifo((home_ + "/cano.xml").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = home_ + "/tomada.xml";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    WriteNFe("nota\xE7\xE3o.xml", "55");  // "notação.xml" in Latin-1
    WriteNFe("comum.xml", "65");
    WriteNFe("duas\nlinhas.xml", "55");  // one row, its line break shown
    WriteNFe("com\ttab\x01.xml", "55");
    auto form = Open();
    QStringList names;
    for (int i = 0; i < form->Arquivos->count(); ++i) names << form->Arquivos->item(i)->text();
    EXPECT_EQ(names, QStringList({QStringLiteral("comum.xml"), QStringLiteral(u"com\u2192tab\uFFFD.xml"),
                                  QStringLiteral(u"duas\u21B5linhas.xml"), QStringLiteral(u"notação.xml")}));
    ASSERT_TRUE(form->Arquivos->SelectName(QStringLiteral(u"duas\u21B5linhas.xml")));
    EXPECT_EQ(form->Arquivos->FilePath(), home_ + "/duas\nlinhas.xml");
    EXPECT_EQ(Label(*form), "Modelo: 55 - NFe");
    ASSERT_TRUE(form->Arquivos->SelectName(QStringLiteral(u"notação.xml")));
    EXPECT_EQ(form->Arquivos->FilePath(), home_ + "/nota\xE7\xE3o.xml");
    EXPECT_EQ(Label(*form), "Modelo: 55 - NFe");
    EXPECT_EQ(form->NFe->Documents().Count(), 1);
    ::close(sock);
}

// A 990-item NF-e: the pane shows the whole tree, each group folding
// without script under a click on its marker, and nothing malformed is
// reported.
TEST_F(MainWindowTest, ALargeNFeShowsItsWholeTree) {
    WriteLargeNFe("grande.xml", 990);
    auto form = Open();
    const QString page = PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("grande.xml")); });
    EXPECT_EQ(Label(*form), "Modelo: 55 - NFe");
    EXPECT_TRUE(page.contains(QStringLiteral("<i>nItem</i>=<u>\"990\"</u>")));
    EXPECT_GE(page.count(QStringLiteral("class=\"f\"")), 990);
    EXPECT_TRUE(page.contains(QStringLiteral("<b>&lt;det <i>nItem</i>")));
    EXPECT_FALSE(page.contains(QStringLiteral("class=\"erro\"")));
    EXPECT_TRUE(form->statusBar()->currentMessage().isEmpty());
    EXPECT_FALSE(form->WBResposta->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));

    // A click on the first item's marker folds the item to its start tag;
    // another unfolds it.
    const auto height = [&] { return PaneScript(*form, QStringLiteral("document.body.scrollHeight")).toInt(); };
    const QVariantList marker =
        PaneScript(*form, QStringLiteral("(() => { const d = [...document.querySelectorAll('b')].find("
                                         "b => b.textContent.startsWith('<det ')).previousElementSibling;"
                                         "d.scrollIntoView(); const r = d.getBoundingClientRect();"
                                         "return [r.x + r.width / 2, r.y + r.height / 2]; })()"))
            .toList();
    ASSERT_EQ(marker.size(), 2);
    const QPoint at(qRound(marker[0].toDouble()), qRound(marker[1].toDouble()));
    const int open = height();
    QTest::mouseClick(form->WBResposta->focusProxy(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return height() < open - 18 * 20; }, apptest::kEventWaitMs)) << open;
    QTest::mouseClick(form->WBResposta->focusProxy(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return height() == open; }, apptest::kEventWaitMs)) << open;
}

// On a 990-item NF-e the pane answers: Tab and Shift+Tab take the focus out
// of it, Ctrl+A selects, Ctrl+C copies the whole tree (also when pressed at
// once after Ctrl+A) and a right click shows the menu (the page once kept its renderer busy for minutes on
// Ctrl+A; bench/pane_bench measures how long each takes).
TEST_F(MainWindowTest, ThePaneAnswersTheKeyboardAndItsMenuOnALargeNFe) {
    WriteLargeNFe("grande.xml", 990);
    auto form = Open();
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("grande.xml")); }).isEmpty());
    const apptest::TPaneAnswers answers =
        apptest::AnswersInThePane(*form, QStringLiteral("<det nItem=\"990\">"), apptest::kEventWaitMs);
    EXPECT_GE(answers.tab, 0);
    EXPECT_GE(answers.backTab, 0);
    EXPECT_GE(answers.selectAll, 0);
    EXPECT_GE(answers.copy, 0);
    EXPECT_GE(answers.menu, 0);
    // Ctrl+C at once after Ctrl+A, before the page has reported its new
    // selection, copies the whole tree all the same.
    EXPECT_GE(answers.selectAllAndCopy, 0);
    // The page is done with that selection in time.
    EXPECT_GE(answers.busyAfter, 0);
    // What was copied is the tree's text, line by line.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\n<mod>55</mod>\n")));
}

// The pane never shows one file beside the label of another: from the click
// until the new file's page shows, the pane shows that it is loading (no
// tree of the previous file), then the new file.
TEST_F(MainWindowTest, ThePaneAndTheLabelShowTheSameFile) {
    WriteLargeNFe("nfe.xml", 990);
    // An NFC-e whose page takes a while to load: its tree, then lines of
    // comments (green), where the NF-e shows the tags' purple.
    std::string comments;
    for (int i = 0; i < 60000; ++i) comments += "<!-- linha " + std::to_string(i) + " -->\n";
    rtl::WriteFileBytes(home_ + "/nfce.xml",
                        "<NFe><infNFe Id=\"NFe35180834128745000152650010000476121675985748\" versao=\"4.00\">"
                        "<ide><mod>65</mod></ide>\n" + comments + "</infNFe></NFe>");
    auto form = Open();
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("nfe.xml")); }).isEmpty());
    // The tags' purple, which the pane shows of any tree, from line `fromY`
    // on: the NFC-e's tree is a few lines, the NF-e's fills the pane.
    const auto showsATree = [&](int fromY = 0) {
        const QImage picture = form->WBResposta->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = fromY; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == QColor(0x88, 0x12, 0x80)) return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsATree(); }, apptest::kEventWaitMs));
    QSignalSpy loaded(form->WBResposta, &QWebEngineView::loadFinished);
    ASSERT_TRUE(form->Arquivos->SelectName("nfce.xml"));
    EXPECT_EQ(Label(*form), "Modelo: 65 - NFCe");
    EXPECT_FALSE(showsATree()) << "the NF-e beside the NFC-e's label";
    // Watched until the NFC-e shows: never a picture of the NF-e meanwhile.
    const bool shown = QTest::qWaitFor([&] {
        EXPECT_FALSE(showsATree(12 * 18)) << "the NF-e beside the NFC-e's label";
        return !loaded.isEmpty() && showsATree();
    }, apptest::kEventWaitMs);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(WaitForLoad(loaded));
    EXPECT_TRUE(PaneHtml(*form).contains(QStringLiteral("&lt;mod&gt;<s>65</s>")));
}

// Each file opens at its top, not at the previous one's scroll position.
TEST_F(MainWindowTest, EachFileOpensAtItsTop) {
    WriteLargeNFe("a.xml", 200);
    WriteLargeNFe("b.xml", 200);
    auto form = Open();
    QWebEnginePage* page = form->WBResposta->page();
    for (const char* name : {"a.xml", "b.xml", "a.xml"}) {
        SCOPED_TRACE(name);
        form->Arquivos->setCurrentRow(-1);
        ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName(name)); }).isEmpty());
        // The view learns the new page's position from its first frames,
        // which a loaded machine may draw after the page has answered: until
        // then it still reports the previous page's. A page opened where the
        // previous one was scrolled never reports the top.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->scrollPosition().y() == 0; }, apptest::kEventWaitMs));
        EXPECT_FALSE(QTest::qWaitFor([&] { return page->scrollPosition().y() > 0; }, 500));
        page->runJavaScript(QStringLiteral("window.scrollTo(0, 20000)"), QWebEngineScript::ApplicationWorld);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->scrollPosition().y() > 1000; }, apptest::kEventWaitMs));
    }
}

// A longer model caption never widens the window (that it opens maximised
// is seen under a window manager: WindowManagerTest.cpp).
TEST_F(MainWindowTest, KeepsItsSizeWhateverTheCaption) {
    WriteNFe("nfce.xml", "65");
    auto form = Open();
    const QSize size = form->size(), least = form->minimumSizeHint();
    ASSERT_TRUE(form->Arquivos->SelectName("nfce.xml"));
    EXPECT_EQ(Label(*form), "Modelo: 65 - NFCe");
    form->lblModelo->setText(QString(300, QLatin1Char('M')));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), size);
    EXPECT_EQ(form->minimumSizeHint(), least);
}

// The keyboard: the focus coming into the file list opens nothing (the
// arrow keys then open the first file); Enter presses a focused button;
// F5, or entering the folder again, shows files added meanwhile.
TEST_F(MainWindowTest, KeyboardFocusEnterAndRefresh) {
    WriteNFe("a.xml", "55");
    auto form = Open();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(form->Arquivos, &focusIn);
    EXPECT_EQ(form->Arquivos->currentItem(), nullptr);
    EXPECT_EQ(form->NFe->Documents().Count(), 0);
    EXPECT_EQ(Label(*form), "Modelo: ");
    QTest::keyClick(form->Arquivos, Qt::Key_Down);
    EXPECT_EQ(Label(*form), "Modelo: 55 - NFe");

    // "Imprimir" previews the DANFE: the preview closes as soon as it shows.
    report::PreviewDialog::SetShownHook([](report::PreviewDialog& preview) { preview.reject(); });
    struct Unhook {
        ~Unhook() { report::PreviewDialog::SetShownHook(nullptr); }
    } unhookPreview;
    for (QPushButton* button : {form->btnPrint, form->btnSair}) {
        const apptest::ModalBoxCloser closer;
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 1) << button->objectName().toStdString();
        QTest::keyClick(button, Qt::Key_Enter);
        EXPECT_EQ(clicked.count(), 2) << button->objectName().toStdString();
    }

    form->show();
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    const auto listed = [&](const char* name) { return !form->Arquivos->findItems(name, Qt::MatchExactly).isEmpty(); };
    WriteNFe("b.xml", "55");
    EXPECT_FALSE(listed("b.xml"));
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(listed("b.xml"));
    WriteNFe("c.xml", "55");
    emit form->ListaDir->itemActivated(form->ListaDir->currentItem());  // the folder itself
    EXPECT_TRUE(listed("c.xml"));
}

// An empty or damaged file: the pane still shows what could be read, and
// the message that refuses its documents says what is wrong, there and on
// the status bar; nothing is loaded, so nothing prints.
TEST_F(MainWindowTest, EmptyAndDamagedFilesSayWhatIsWrong) {
    rtl::WriteFileBytes(home_ + "/vazio.xml", "");
    rtl::WriteFileBytes(home_ + "/quebrado.xml", "<notas>\n<nota><valor></nota>\n</notas>");
    const std::string nfe = rtl::ReadFileBytes(vxtest::FixturesDir() +
                                               "/nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    rtl::WriteFileBytes(home_ + "/nfe-cortada.xml", nfe.substr(0, nfe.rfind("</nfeProc>")));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"vazio.xml", "XML danificado na linha 1, coluna 1: o arquivo está vazio."},
        {"quebrado.xml", "XML danificado na linha 2, coluna 16: a tag de fechamento não corresponde à tag aberta."},
        {"nfe-cortada.xml", "XML danificado na linha 210, coluna 1: o arquivo termina antes do fim do documento."},
    };
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ClickLoadsNothing(*form, c.file, c.message);
    }
    // Where the label has no room for the whole message, it ends in "…";
    // its tip still holds it whole.
    form->setWindowState(Qt::WindowNoState);
    form->resize(640, 480);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->lblModelo->width() < 400; }, apptest::kEventWaitMs));
    const auto* label = qobject_cast<app::TElidedLabel*>(form->lblModelo);
    ASSERT_NE(label, nullptr);
    const QString shown = label->ShownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(form->lblModelo->text().startsWith(shown.chopped(1)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    EXPECT_EQ(form->lblModelo->toolTip(), report::PlainToolTip(form->lblModelo->text()));
}

TEST_F(MainWindowTest, ImprimirBeforeAnyClickDoesNothing) {
    auto form = Open();
    const apptest::ModalBoxCloser closer;
    form->btnPrint->click();
    EXPECT_EQ(closer.Count(), 0);
}

// The files shown come from outside: no script runs in the pane and a local
// page reaches nothing remote.
TEST_F(MainWindowTest, ThePaneRunsNoScriptAndReachesNothingRemote) {
    auto form = Open();
    const QWebEngineSettings* settings = form->WBResposta->page()->settings();
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
}

// Two windows at once: each shows, reloads and prints its own file, and
// removes its files when it closes; the files of a process that ended
// without closing its windows go when the next window opens, those of a
// process that runs stay.
TEST_F(MainWindowTest, TwoWindowsKeepTheirOwnFiles) {
    WriteNFe("nfe.xml", "55");
    WriteNFe("nfce.xml", "65");
    const std::string cache = rtl::UserCacheFolder();
    const std::string gone = cache + "janela-2147483647-abcdef", running = cache + "janela-" +
                                                                           std::to_string(getppid()) + "-abcdef";
    for (const std::string& folder : {gone, running}) {
        fs::create_directories(folder);
        rtl::WriteFileBytes(folder + "/temp.xml", "<a/>");
    }
    auto first = Open();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(running + "/temp.xml"));
    auto second = Open();
    ASSERT_FALSE(PaneAfter(*first, [&] { ASSERT_TRUE(first->Arquivos->SelectName("nfe.xml")); }).isEmpty());
    ASSERT_FALSE(PaneAfter(*second, [&] { ASSERT_TRUE(second->Arquivos->SelectName("nfce.xml")); }).isEmpty());
    EXPECT_NE(first->TempXmlPath(), second->TempXmlPath());
    EXPECT_NE(first->TempPagePath(), second->TempPagePath());
    EXPECT_NE(rtl::ReadFileBytes(first->TempXmlPath()).find("<mod>55</mod>"), std::string::npos);
    EXPECT_NE(rtl::ReadFileBytes(second->TempXmlPath()).find("<mod>65</mod>"), std::string::npos);
    const QString again = PaneAfter(*first, [&] { first->WBResposta->reload(); });
    EXPECT_TRUE(again.contains(QStringLiteral(">55<"))) << again.toStdString();
    EXPECT_EQ(Label(*first), "Modelo: 55 - NFe");

    const fs::path firstFolder = fs::path(first->TempXmlPath()).parent_path();
    const std::string secondXml = second->TempXmlPath();
    first.reset();
    EXPECT_FALSE(fs::exists(firstFolder));
    EXPECT_TRUE(fs::exists(secondXml));
}

// The pane's menu is a document viewer's, in Portuguese: copy (when
// something is selected) and select all. Copy (the menu's, Ctrl+C or
// Ctrl+Insert) puts the selected text on the clipboard, line by line as the
// pane shows it; with nothing selected the clipboard keeps what it held.
TEST_F(MainWindowTest, ThePaneMenuCopiesAndSelectsAll) {
    WriteNFe("nfe.xml", "55");
    auto form = Open();
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("nfe.xml")); }).isEmpty());
    // The window a user clicks in is the active one.
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    QWidget* pane = form->WBResposta->focusProxy();
    QWebEnginePage* page = form->WBResposta->page();
    QClipboard* clipboard = QApplication::clipboard();
    const auto menuOnRightClick = [&]() -> QMenu* {
        QMenu* menu = nullptr;
        QTest::mouseClick(pane, Qt::RightButton, {}, QPoint(40, 40));
        const bool shown = QTest::qWaitFor([&] {
            for (QMenu* m : form->WBResposta->findChildren<QMenu*>())
                if (m->isVisible()) menu = m;
            return menu != nullptr;
        }, apptest::kEventWaitMs);
        return shown ? menu : nullptr;
    };
    QMenu* menu = menuOnRightClick();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    EXPECT_EQ(texts, QStringList({report::ToQString("Copiar"), report::ToQString("Selecionar tudo")}));
    EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "nothing is selected yet";
    menu->close();
    // The menu key shows it too.
    QTest::keyClick(pane, Qt::Key_Menu);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QMenu* m : form->WBResposta->findChildren<QMenu*>())
            if (m->isVisible()) return true;
        return false;
    }, apptest::kEventWaitMs));
    for (QMenu* m : form->WBResposta->findChildren<QMenu*>()) m->close();
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    PageAnswered(*form);
    EXPECT_EQ(clipboard->text(), QStringLiteral("antes")) << "a copy of nothing";

    // The model's value selected by a drag across it: just it is copied.
    const QVariantList value = PaneScript(*form, QStringLiteral(
        "(() => { const r = [...document.querySelectorAll('s')].find(s => s.textContent == '55')"
        ".getBoundingClientRect(); return [r.left + 1, r.right - 1, r.y + r.height / 2]; })()")).toList();
    ASSERT_EQ(value.size(), 3);
    const int y = qRound(value[2].toDouble());
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(qRound(value[0].toDouble()), y));
    QTest::mouseMove(pane, QPoint(qRound(value[1].toDouble()), y));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(qRound(value[1].toDouble()), y));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->selectedText() == QStringLiteral("55"); }, apptest::kEventWaitMs))
        << page->selectedText().toStdString();
    QTest::keyClick(pane, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text() == QStringLiteral("55"); }, apptest::kEventWaitMs))
        << clipboard->text().toStdString();

    // Everything: the tree's lines, with no trace of the fold markers.
    menu = menuOnRightClick();
    ASSERT_NE(menu, nullptr);
    menu->actions().at(1)->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return apptest::ShowsAllSelected(form->WBResposta); }, apptest::kEventWaitMs));
    menu = menuOnRightClick();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().at(0)->isEnabled());
    menu->actions().at(0)->trigger();
    menu->close();
    const QString tree = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe>\n<infNFe Id=\"NFe35180834128745000152550010000476121675985748\" versao=\"4.00\">\n<ide>\n"
        "<mod>55</mod>\n</ide>\n</infNFe>\n</NFe>");
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text() == tree; }, apptest::kEventWaitMs))
        << clipboard->text().toStdString();
}

// Select all is the window's own (the browser's marks every element, seconds
// on a large tree), yet copying it gives what the browser's own copy of its
// own select all gives, byte for byte: the tree's lines, those of folded
// groups left out as the browser leaves out hidden text. The X selection
// gets the same text.
TEST_F(MainWindowTest, SelectAllCopiesWhatTheBrowsersOwnSelectAllCopies) {
    WriteLargeNFe("grande.xml", 990);
    const struct {
        const char* name;
        std::string text;
    } small[] = {
        {"entidades.xml", "<?xml version=\"1.0\"?>\n<a x=\"1 &amp; 2\" y='>'>\r\n  <b>S\xC3\xA3o &lt;3\xC2\xA0" "fim\tx</b>\r\n"
                          "  <c/>\n<d>texto<!-- nota --></d><e><f><g>1</g></f></e>\n</a>\n<!-- depois -->"},
        {"aberto.xml", "<a><b><c>1</c><d>"},
        {"trocado.xml", "<a><b>1</b></c>texto<e><f/></e></a>"},
        {"vazio.xml", ""},
    };
    for (const auto& f : small) rtl::WriteFileBytes(home_ + "/" + f.name, f.text);
    auto form = Open();
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    QWidget* pane = form->WBResposta->focusProxy();
    QWebEnginePage* page = form->WBResposta->page();
    QClipboard* clipboard = QApplication::clipboard();
    // What the clipboard holds after `copy`, "" when nothing comes.
    const auto copied = [&](auto&& copy) {
        clipboard->clear();
        copy();
        (void)QTest::qWaitFor([&] { return !clipboard->text().isEmpty(); }, apptest::kEventWaitMs);
        return clipboard->text();
    };
    const auto compare = [&](const std::string& what) {
        SCOPED_TRACE(what);
        QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(pane->width() - 30, pane->height() - 30));
        const QString browsers = copied([&] {
            page->triggerAction(QWebEnginePage::SelectAll);
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->hasSelection(); }, apptest::kEventWaitMs));
            page->triggerAction(QWebEnginePage::Copy);
        });
        ASSERT_FALSE(browsers.isEmpty());
        QTest::mouseClick(pane, Qt::LeftButton, {}, QPoint(pane->width() - 30, pane->height() - 30));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->hasSelection(); }, apptest::kEventWaitMs));
        // The browser's select all put its text in the X selection: only
        // ours may put it back.
        const bool xSelection = clipboard->supportsSelection();
        if (xSelection) {
            clipboard->setText(QStringLiteral("antes"), QClipboard::Selection);
            ASSERT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("antes"));
        }
        const QString ours = copied([&] {
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        });
        qsizetype at = 0;  // where they part
        while (at < ours.size() && at < browsers.size() && ours[at] == browsers[at]) ++at;
        EXPECT_TRUE(ours == browsers) << ours.size() << " against " << browsers.size() << " characters, from "
                                      << at << " ours:\n" << ours.mid(at - 200, 400).toStdString()
                                      << "\nthe browser's:\n" << browsers.mid(at - 200, 400).toStdString()
                                      << "\ncharacters there: " << (at < ours.size() ? ours[at].unicode() : 0) << " against "
                                      << (at < browsers.size() ? browsers[at].unicode() : 0);
        EXPECT_FALSE(page->hasSelection()) << "the browser selected every element";
        if (xSelection) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text(QClipboard::Selection) == ours; }, apptest::kEventWaitMs))
                << clipboard->text(QClipboard::Selection).left(200).toStdString();
        }
    };
    const auto show = [&](const char* name) {
        ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName(name)); }).isEmpty());
    };
    // Ticks the markers before the start tags that begin with `tag`, the
    // n-th of each (as a click on them does).
    const auto fold = [&](const QString& picks) {
        ASSERT_EQ(PaneScript(*form, QStringLiteral(
                                        "(() => { const f = [...document.getElementsByClassName('f')];"
                                        " const at = (t, n) => f.filter(m => m.nextElementSibling.textContent"
                                        ".startsWith(t))[n]; const p = [%1]; p.forEach(m => m.checked = true);"
                                        " return p.length; })()").arg(picks)).toInt(),
                  picks.count(QLatin1Char('(')));
    };
    for (const auto& f : small) {
        show(f.name);
        compare(f.name);
    }
    show("entidades.xml");
    fold(QStringLiteral("at('<e>', 0), at('<f>', 0)"));
    compare("entidades.xml, <e> folded with <f> inside");
    show("aberto.xml");
    fold(QStringLiteral("at('<b>', 0)"));
    compare("aberto.xml, <b> folded");

    show("grande.xml");
    compare("990 items");
    // The first item, the second's ICMS, the third item and its ICMS, the
    // last item and the protocol (the last group of the root).
    fold(QStringLiteral("at('<det ', 0), at('<ICMS>', 1), at('<det ', 2), at('<ICMS>', 2), at('<det ', 989),"
                        " at('<protNFe', 0)"));
    compare("990 items, six groups folded");
    fold(QStringLiteral("at('<nfeProc', 0)"));
    compare("990 items, the root folded");
}

// The window's select all goes when the user presses the mouse in the pane,
// selects otherwise (Shift with a key that moves, or in the page), or opens
// another file; a copy then copies what is selected, or keeps the
// clipboard as it was when nothing is.
TEST_F(MainWindowTest, SelectAllGoesWithAClickAnotherSelectionOrAnotherFile) {
    WriteLargeNFe("a.xml", 3);
    WriteLargeNFe("b.xml", 3);
    fs::create_symlink(home_ + "/nada", home_ + "/ruim.xml");
    auto form = Open();
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("a.xml")); }).isEmpty());
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    // The view makes a new widget for the page when an emptied pane shows a page again.
    const auto pane = [&] { return form->WBResposta->focusProxy(); };
    QWebEnginePage* page = form->WBResposta->page();
    QClipboard* clipboard = QApplication::clipboard();
    const auto shown = [&] { return apptest::ShowsAllSelected(form->WBResposta); };
    const auto selectAll = [&] {
        QTest::keyClick(pane(), Qt::Key_A, Qt::ControlModifier);
        return QTest::qWaitFor(shown, apptest::kEventWaitMs);
    };
    // Once the mark has gone, a copy keeps what the clipboard held.
    const auto copyKeeps = [&] {
        clipboard->setText(QStringLiteral("antes"));
        QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
        PageAnswered(*form);
        return clipboard->text() == QStringLiteral("antes");
    };
    const struct {
        const char* what;
        std::function<void()> action;
    } cases[] = {
        {"a click", [&] { QTest::mouseClick(pane(), Qt::LeftButton, {}, QPoint(pane()->width() - 30, 30)); }},
        {"Shift+Down", [&] { QTest::keyClick(pane(), Qt::Key_Down, Qt::ShiftModifier); }},
        {"another file", [&] {
             ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("b.xml")); }).isEmpty());
             form->WBResposta->setFocus();
         }},
        // The pane is emptied: nothing of the previous file is copied.
        {"a file that cannot be read", [&] {
             QSignalSpy loaded(form->WBResposta, &QWebEngineView::loadFinished);
             EXPECT_EQ(ErrorOf([&] { ASSERT_TRUE(form->Arquivos->SelectName("ruim.xml")); }),
                       "Não foi possível abrir o arquivo " + home_ + "/ruim.xml. Arquivo ou diretório inexistente.");
             ASSERT_TRUE(WaitForLoad(loaded));
             ASSERT_TRUE(apptest::ActivateWindow(*form));
             form->WBResposta->setFocus();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(selectAll());
        c.action();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(); }, apptest::kEventWaitMs));
        EXPECT_EQ(PaneScript(*form, QStringLiteral("document.getElementById('tudo').className")).toString(),
                  QString());
        EXPECT_FALSE(page->hasSelection());
        EXPECT_TRUE(copyKeeps());
    }
    // A selection the page makes of its own (here by script) takes the mark
    // off, and a copy then copies that selection. The page reports it apart
    // from the answers to the window's scripts, so the report may come
    // before the page has told which groups are folded: a few rounds, each
    // right after the mark shows.
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("a.xml")); }).isEmpty());
    form->WBResposta->setFocus();
    for (const QString& value : {QStringLiteral("55"), QStringLiteral("35"), QStringLiteral("55"), QStringLiteral("35")}) {
        SCOPED_TRACE(value.toStdString());
        ASSERT_TRUE(selectAll());
        ASSERT_EQ(PaneScript(*form, QStringLiteral("(() => { const s = [...document.querySelectorAll('s')]"
                                                   ".find(s => s.textContent == '%1'); getSelection()"
                                                   ".selectAllChildren(s); return getSelection().toString(); })()")
                                        .arg(value))
                      .toString(),
                  value);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(); }, apptest::kEventWaitMs));
        QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text() == value; }, apptest::kEventWaitMs))
            << clipboard->text().toStdString();
    }
}

// The copied text is the page's text less the fold markers: the browser
// gives each marker as an object character (U+FFFC) at the start of its
// line, before the start tag; the same character in the file's own text
// stays.
TEST(PaneCommands, TheCopiedTextHasNoFoldMarkers) {
    const QChar marker(0xFFFC);
    const struct {
        QString selected, copied;
    } cases[] = {
        {marker + QStringLiteral("<a>\n") + marker + QStringLiteral("<b>\n<c>1</c>\n</b>\n</a>"),
         QStringLiteral("<a>\n<b>\n<c>1</c>\n</b>\n</a>")},
        {QStringLiteral("  ") + marker + QStringLiteral("<b>"), QStringLiteral("  <b>")},
        {QStringLiteral("<c>x") + marker + QStringLiteral("</c>"), QStringLiteral("<c>x") + marker + "</c>"},
        {marker + QStringLiteral("\n") + marker, marker + QStringLiteral("\n") + marker},
        {QStringLiteral("1</c>\n<d>") + marker + QStringLiteral("<e>"),
         QStringLiteral("1</c>\n<d>") + marker + QStringLiteral("<e>")},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(app::TPaneCommands::CopiedText(c.selected), c.copied) << c.selected.toStdString();
}

// Qt's own texts (print and file dialogs, buttons) in Portuguese while the
// translations are installed, whatever the machine's language.
TEST(QtPortuguese, QtsDialogsSpeakPortuguese) {
    {
        const app::TQtPortuguese portuguese;
        ASSERT_TRUE(portuguese.Loaded());
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Salvar como"));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
}

// On the keyboard: type-ahead finds a folder by its name, the focus shows
// around the list or pane that has it, and the pane's fold markers are no
// Tab stops (a large NF-e has thousands).
TEST_F(MainWindowTest, KeyboardTypeAheadFocusMarkAndTabInThePane) {
    fs::create_directories(home_ + "/work");
    fs::create_directories(home_ + "/arquivo");
    WriteLargeNFe("nfe.xml", 3);
    auto form = Open();
    // The pane's first page, before the window is made active: the pane's
    // renderer re-creates the native window when it first attaches.
    ASSERT_FALSE(PaneAfter(*form, [&] { ASSERT_TRUE(form->Arquivos->SelectName("nfe.xml")); }).isEmpty());
    ASSERT_TRUE(apptest::ActivateWindow(*form));

    form->ListaDir->setFocus();
    form->ListaDir->keyboardSearch(QStringLiteral("work"));
    ASSERT_NE(form->ListaDir->currentItem(), nullptr);
    EXPECT_EQ(form->ListaDir->currentItem()->text(), QStringLiteral("work"));

    const auto frameOf = [](QWidget* control) { return qobject_cast<app::TFocusFrame*>(control->parentWidget()); };
    const auto marked = [](app::TFocusFrame* frame) {
        const QImage picture = frame->grab().toImage();
        return picture.pixelColor(0, picture.height() / 2) == frame->palette().color(QPalette::Highlight);
    };
    ASSERT_NE(frameOf(form->Arquivos), nullptr);
    ASSERT_NE(frameOf(form->WBResposta), nullptr);
    form->Arquivos->setFocus();
    EXPECT_TRUE(marked(frameOf(form->Arquivos)));
    EXPECT_FALSE(marked(frameOf(form->WBResposta)));

    form->WBResposta->setFocus();
    EXPECT_TRUE(marked(frameOf(form->WBResposta)));
    EXPECT_FALSE(marked(frameOf(form->Arquivos)));
    const auto activeTag = [&] {
        auto tag = std::make_shared<std::optional<QString>>();
        form->WBResposta->page()->runJavaScript(
            QStringLiteral("document.activeElement ? document.activeElement.tagName : ''"),
            QWebEngineScript::ApplicationWorld, [tag](const QVariant& v) { *tag = v.toString(); });
        (void)QTest::qWaitFor([&] { return tag->has_value(); }, apptest::kEventWaitMs);
        return tag->value_or(QStringLiteral("?"));
    };
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form->WBResposta->focusProxy(), Qt::Key_Tab);
        PageAnswered(*form);
        EXPECT_NE(activeTag(), QStringLiteral("INPUT")) << i;
    }
}

// The highlighted row is the file the window holds: after an error box
// about a file, no row stays highlighted; a click below the list's last
// entry keeps the row of the file shown.
TEST_F(MainWindowTest, AFailedFileLeavesNoRowHighlighted) {
    WriteNFe("boa.xml", "55");
    fs::create_symlink(home_ + "/nada", home_ + "/ruim.xml");
    auto form = Open();
    ASSERT_TRUE(form->Arquivos->SelectName("boa.xml"));
    // A click below the last entry leaves the row of the file shown.
    QTest::mouseClick(form->Arquivos->viewport(), Qt::LeftButton, {},
                      QPoint(10, form->Arquivos->viewport()->height() - 5));
    EXPECT_EQ(form->Arquivos->selectedItems().size(), 1);
    const auto found = form->Arquivos->findItems(QStringLiteral("ruim.xml"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const apptest::ModalBoxCloser closer;
    const auto clickRuim = [&] {
        QTest::mouseClick(form->Arquivos->viewport(), Qt::LeftButton, {},
                          form->Arquivos->visualItemRect(found.first()).center());
    };
    clickRuim();
    EXPECT_EQ(closer.Count(), 1);
    EXPECT_EQ(Label(*form), "Modelo: ");
    // The highlight goes once the click has ended; the row stays current.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Arquivos->selectedItems().isEmpty(); }, apptest::kEventWaitMs));
    EXPECT_EQ(form->Arquivos->currentItem(), found.first());
    // A click on it tries the file again.
    clickRuim();
    EXPECT_EQ(closer.Count(), 2);
}

// The keyboard keeps its place after a file that fails to open: Down goes
// to the row below it, also when the failing file is the first, and Up to
// the row above.
TEST_F(MainWindowTest, DownAfterAFileThatFailsGoesToTheNextRow) {
    fs::create_symlink(home_ + "/nada", home_ + "/a.xml");
    WriteNFe("b.xml", "55");
    fs::create_symlink(home_ + "/nada", home_ + "/c.xml");
    WriteNFe("d.xml", "65");
    auto form = Open();
    ASSERT_TRUE(apptest::ActivateWindow(*form));
    form->Arquivos->setFocus();
    const apptest::ModalBoxCloser closer;
    const struct {
        Qt::Key key;
        const char* shown;  // the current row after the key
        int boxes;          // error boxes so far
        const char* model;
    } steps[] = {
        {Qt::Key_Down, "a.xml", 1, ""}, {Qt::Key_Down, "b.xml", 1, "55"}, {Qt::Key_Down, "c.xml", 2, ""},
        {Qt::Key_Down, "d.xml", 2, "65"}, {Qt::Key_Up, "c.xml", 3, ""}, {Qt::Key_Up, "b.xml", 3, "55"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        QTest::keyClick(form->Arquivos, step.key);
        // What the failed click leaves has been done once nothing is highlighted.
        if (std::string(step.model).empty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return form->Arquivos->selectedItems().isEmpty(); },
                                        apptest::kEventWaitMs));
        }
        ASSERT_NE(form->Arquivos->currentItem(), nullptr);
        EXPECT_EQ(form->Arquivos->currentItem()->text(), QString::fromLatin1(step.shown));
        EXPECT_EQ(closer.Count(), step.boxes);
        EXPECT_EQ(form->CurrentModel(), step.model);
    }
}

// The hidden text box: every CR LF, lone CR and lone LF becomes CR LF, and
// the text ends at the first NUL byte.
TEST(MemoText, LineBreaksBecomeCrLfAndTheTextEndsAtNul) {
    vxtest::TempDir dir;
    const std::string path = dir.Path() + "quebras.xml";
    rtl::WriteFileBytes(path, std::string("a\nb\rc\r\nd\r\r\n\n\0e\nf", 16));
    app::TMemoText memo;
    memo.LoadFromFile(path);
    EXPECT_EQ(memo.Text(), "a\r\nb\r\nc\r\nd\r\n\r\n\r\n");
    const struct {
        std::string text, expected;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"}, {"\nab", "\r\nab"}, {"ab\r", "ab\r\n"},
        {"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"}, {"uma linha", "uma linha"}, {"", ""},
    };
    for (const auto& c : cases) {
        memo.SetText(c.text);
        EXPECT_EQ(memo.Text(), c.expected) << c.text;
    }
}

// The text box reads its text sixteen bytes at a time: every break, CR and
// LF, and every pair of them, at every place of texts that span several
// such blocks, and mixed texts of every length, give what a byte by byte
// reading gives.
TEST(MemoText, LineBreaksAreReadAlikeAtEveryPlace) {
    const auto byteByByte = [](const std::string& text) {
        std::string out;
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
                out += "\r\n";
                ++k;
            } else if (text[k] == '\r' || text[k] == '\n') {
                out += "\r\n";
            } else {
                out += text[k];
            }
        }
        return out;
    };
    std::vector<std::string> texts;
    for (const std::string breaks : {"\r", "\n", "\r\n", "\n\r", "\r\r", "\n\n"})
        for (std::size_t size : {33u, 48u, 70u})
            for (std::size_t at = 0; at < size; ++at) {
                texts.push_back(std::string(size, 'x').insert(at, breaks));
                texts.push_back(std::string(size, '\n').insert(at, breaks));
                texts.push_back(std::string(size, '\r').insert(at, breaks));
            }
    std::uint32_t seed = 39;
    for (std::size_t size = 0; size < 120; ++size)
        for (int round = 0; round < 20; ++round) {
            std::string text;
            for (std::size_t k = 0; k < size; ++k) {
                seed = seed * 1664525u + 1013904223u;
                text += "ab\r\n\xE9"[(seed >> 24) % 5];
            }
            texts.push_back(text);
        }
    app::TMemoText memo;
    for (const std::string& text : texts) {
        memo.SetText(text);
        ASSERT_EQ(memo.Text(), byteByByte(text)) << ::testing::PrintToString(text);
    }
}

TEST(ErrorBox, AppendsAFullStopAfterALetterOrDigit) {
    EXPECT_EQ(app::ExceptionText(rtl::Exception("Falhou")), QStringLiteral("Falhou."));
    EXPECT_EQ(app::ExceptionText(rtl::Exception("Componente DANFE não associado.")),
              report::ToQString("Componente DANFE não associado."));
    EXPECT_EQ(app::ExceptionText(rtl::Exception("Erro!")), QStringLiteral("Erro!"));
    EXPECT_EQ(app::ExceptionText(rtl::Exception("código 7")), report::ToQString("código 7."));
    EXPECT_EQ(app::ExceptionText(rtl::Exception("")), QString());
}

}  // namespace
