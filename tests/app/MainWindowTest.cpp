// Drives the window as a user would: folders, a click on a file, the label,
// temp.xml, the browser pane, "Fechar" and the remembered folder.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ErrorBox.h"
#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "cte/OrqaCTe.h"
#include "nfe/NFePrinter.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "report/QtText.h"
#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A fresh user: home, configuration and cache folders in a temporary place.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = tmp_.Path() + "home";
        fs::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (tmp_.Path() + "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (tmp_.Path() + "cache").c_str(), 1);
    }

    // Shows a new window; returns the text of the error box it raised, if any.
    std::unique_ptr<app::TForm1> Open(QString* errorText = nullptr, QString* errorTitle = nullptr) {
        auto form = std::make_unique<app::TForm1>();
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (errorText) *errorText = box->text();
                if (errorTitle) *errorTitle = box->windowTitle();
                box->accept();
            }
        });
        closer.start();
        form->show();
        closer.stop();
        return form;
    }

    // Runs an action; returns the text of the error box it raised ("" when none).
    template <class Action>
    static std::string ErrorOf(Action&& action) {
        QString text;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        closer.start();
        action();
        closer.stop();
        return report::FromQString(text);
    }

    // A small NF-e of the given model that the collections load.
    void WriteNFe(const std::string& name, const char* model) {
        rtl::WriteFileBytes(home_ + "/" + name,
                            std::string("<NFe><infNFe Id=\"NFe35180834128745000152550010000476121675985748\" "
                                        "versao=\"4.00\"><ide><mod>") +
                                model + "</mod></ide></infNFe></NFe>");
    }

    static bool WaitForLoad(QSignalSpy& spy) {
        if (spy.isEmpty() && !spy.wait(30000)) return false;
        return spy.takeFirst().at(0).toBool();
    }

    static std::string Label(const app::TForm1& form) { return report::FromQString(form.lblModelo->text()); }

    vxtest::TempDir tmp_;
    std::string home_;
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

TEST_F(MainWindowTest, ARemovedFolderShowsTheErrorBoxAndTheWindowStillOpens) {
    rtl::TIniFile(app::TForm1::ConfigIniPath()).WriteString("Geral", "Caminho", home_ + "/apagada");
    QString text, title;
    auto form = Open(&text, &title);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(report::FromQString(title), "Visualizador de Arquivos Eletrônicos (XML)");
    EXPECT_TRUE(text.contains(QStringLiteral("apagada"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith('.'));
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
        const std::string temp = rtl::ReadFileBytes(app::TForm1::TempXmlPath());
        EXPECT_TRUE(temp.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_EQ(temp.find("<?xml", 5), std::string::npos) << "one declaration only";
        EXPECT_TRUE(rtl::IsWellFormedUtf8(temp));
        EXPECT_TRUE(WaitForLoad(loaded));
        EXPECT_EQ(form->WBResposta->url(), QUrl::fromLocalFile(QString::fromStdString(app::TForm1::TempXmlPath())));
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
        {"utf8-dq.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><mod>55</mod>S\xC3\xA3o</a>", "55", "S\xC3\xA3o"},
        {"utf8-sq.xml", "<?xml version='1.0' encoding='utf-8'?><a><mod>57</mod>S\xC3\xA3o</a>", "57", "S\xC3\xA3o"},
        {"utf8-blank.xml", "<?xml version=\"1.0\" encoding = \"UTF-8\" ?><a><mod>57</mod>S\xC3\xA3o</a>", "57", "S\xC3\xA3o"},
        {"utf8-none.xml", "<a><mod>65</mod>S\xC3\xA3o</a>", "65", "S\xC3\xA3o"},
        {"utf8-bom.xml", "\xEF\xBB\xBF<a><mod>65</mod>S\xC3\xA3o</a>", "65", "S\xC3\xA3o"},
        {"latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xE3o</a>", "l ", "S\xC3\xA3o"},
        // Declared UTF-8 but not: taken as Windows-1252, its false declaration gone.
        {"lying.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>S\xE3o</a>", "\xE3o", "S\xC3\xA3o"},
        {"short.xml", "<a><mod>5</mod></a>", "5<", ""},
        {"nul.xml", std::string("<a><mod>55</mod>\0<mod>65</mod></a>", 35), "55", ""},
    };
    for (const auto& c : cases) rtl::WriteFileBytes(home_ + "/" + c.name, c.bytes);
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Label(*form);
        ASSERT_TRUE(form->Arquivos->SelectName(c.name));
        EXPECT_EQ(form->CurrentModel(), c.model);
        if (c.model != "55" && c.model != "57" && c.model != "65") {
            EXPECT_EQ(Label(*form), before);
        }
        const std::string temp = rtl::ReadFileBytes(app::TForm1::TempXmlPath());
        EXPECT_TRUE(temp.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        EXPECT_EQ(temp.find("<?xml", 5), std::string::npos);
        EXPECT_TRUE(rtl::IsWellFormedUtf8(temp));
        EXPECT_NE(temp.find(c.shownLetters), std::string::npos);
    }
    // The text ends at the NUL byte.
    EXPECT_EQ(rtl::ReadFileBytes(app::TForm1::TempXmlPath()).find("65"), std::string::npos);
}

// A click that fails leaves nothing that "Imprimir" could print: neither the
// previous file's documents nor this file's under the previous model code.
TEST_F(MainWindowTest, AFailedClickClearsTheDocumentsAndTheModel) {
    WriteNFe("boa.xml", "55");
    WriteNFe("outra.xml", "65");
    rtl::WriteFileBytes(home_ + "/ruim.xml",
                        "<NFe><infNFe Id=\"sem digitos\" versao=\"4.00\"><ide><mod>55</mod></ide></infNFe></NFe>");
    const struct {
        const char* name;
        const char* file;
        bool tempXmlBlocked;  // temp.xml cannot be written
        const char* error;    // the start of the error box's text
    } cases[] = {
        {"reading fails", "ruim.xml", false, "Não encontrei o atributo: Id."},
        {"temp.xml fails", "outra.xml", true, "Não foi possível criar o arquivo"},
    };
    auto form = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(app::TForm1::TempXmlPath());
        form->Arquivos->setCurrentRow(-1);
        ASSERT_TRUE(form->Arquivos->SelectName("boa.xml"));
        ASSERT_EQ(form->NFe->Documents().Count(), 1);
        ASSERT_EQ(form->CurrentModel(), "55");
        if (c.tempXmlBlocked) {
            fs::remove(app::TForm1::TempXmlPath());
            fs::create_directories(app::TForm1::TempXmlPath());
        }
        const std::string error = ErrorOf([&] { ASSERT_TRUE(form->Arquivos->SelectName(c.file)); });
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        EXPECT_EQ(form->NFe->Documents().Count(), 0);
        EXPECT_EQ(form->NFCe->Documents().Count(), 0);
        EXPECT_EQ(form->CurrentModel(), "");
        EXPECT_EQ(Label(*form), "Modelo: ");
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

// A folder that went away after the list showed it: the error box, and the
// list stays where it was.
TEST_F(MainWindowTest, EnteringAFolderThatWentAwayShowsTheError) {
    fs::create_directories(home_ + "/sumiu");
    auto form = Open();
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < form->ListaDir->count(); ++i)
        if (form->ListaDir->item(i)->text().trimmed() == QStringLiteral("sumiu")) item = form->ListaDir->item(i);
    ASSERT_NE(item, nullptr);
    fs::remove(home_ + "/sumiu");
    const std::string error = ErrorOf([&] { emit form->ListaDir->itemActivated(item); });
    EXPECT_NE(error.find("sumiu"), std::string::npos) << error;
    EXPECT_EQ(form->ListaDir->Directory().toStdString(), home_);
}

// A CT-e file prints through the CT-e component, which needs its DACTE.
TEST_F(MainWindowTest, ImprimirOnACTeFileAsksTheCTeComponent) {
    VX_SKIP_WITHOUT_SHARED();
    auto form = Open();
    form->ListaDir->SetDirectory(QString::fromStdString(vxtest::SharedDir() + "samples/cte"));
    ASSERT_TRUE(form->Arquivos->SelectName("nfelib__43120178408960000182570010000000041000000047-cte.xml"));
    ASSERT_EQ(form->CTe->Documents().Count(), 1);
    EXPECT_EQ(ErrorOf([&] { form->btnPrint->click(); }), "Componente DACTE não associado.");
}

TEST_F(MainWindowTest, ImprimirBeforeAnyClickDoesNothing) {
    auto form = Open();
    QString text;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    form->btnPrint->click();
    EXPECT_TRUE(text.isEmpty());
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
