#pragma once
// The program's single window: drive, folder and file lists on the left, the
// browser pane showing the clicked file on the right, the model label on top
// and the "Imprimir" / "Fechar" buttons below.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "app/MemoText.h"
#include "app/WindowFolder.h"
#include "app/XmlPage.h"
#include "framework/xml/CanonicalXml.h"

namespace framework {
class TOrqaMail;
}
namespace nfe {
class TOrqaNFe;
}
namespace cte {
class TOrqaCTe;
}
namespace cte_print {
class TOrqaCTeDACTeRL;
}
namespace nfe_print {
class TOrqaNFeDANFeRL;
class TOrqaNFeDANFCeFortes;
}

class QLabel;
class QPushButton;
class QStatusBar;
class QWebEngineView;

namespace app {

// What a click on a file loads: its text into the memo, then its
// documents into the NF-e, CT-e and NFC-e collections (each cleared just
// before, in that order), exactly as if each loaded the file by itself
// (TMemoText::LoadFromFile, LoadDocumentsFromFile), but reading the file and
// making its canonical text once; returns the file's model code
// (ModelCodeOf the memo's text). The errors are those of reading the file
// (the memo's raises none of its own). A file that is not well formed
// loads no document: its memo text is made, and `damage` says what is wrong
// (what each collection's load would raise). Nor does a well-formed file
// that a collection's reader refuses: `refusal` is the reader's message, as
// an error box would show it, and the collections are left empty. Either
// way the model code is empty. `cteOS`: the model code is a CT-e OS's and
// the file holds one (cte::HoldsCTeOS), which no collection loads.
struct TClickedFile {
    std::string model;
    std::optional<framework::EDamagedXml> damage;
    std::string refusal;
    bool cteOS = false;
};
TClickedFile LoadClickedFile(const std::string& path, nfe::TOrqaNFe& nfe, cte::TOrqaCTe& cte, nfe::TOrqaNFe& nfce,
                             TMemoText& memo);

// What the pane shows of a click's text (the memo's): `xmlPath` gets the text
// as UTF-8 with exactly one declaration (framework::EncodeXmlAsUtf8),
// `pagePath` the pane's page of that (BuildXmlPage, naming `refusal` as its
// problem when given); returns the page, whose html is not kept.
TXmlPage WritePaneFiles(const std::string& text, const std::string& xmlPath, const std::string& pagePath,
                        std::string_view refusal = {});

class TDriveList;
class TPaneCommands;
class TPaneCover;
class TFolderList;
class TFileList;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The event handlers, in the order of their steps.
    void FormShow();
    void ArquivosClick();
    void btnPrintClick();
    void btnSairClick();
    void RzLabel2Click();

    // Writes temp.xml (UTF-8, one declaration) and makes the browser show it,
    // through a page of our own (temp.html) that opens at its top; a file
    // that is empty or not well formed also names its problem on the status
    // bar.
    void ShowXmlInBrowser(const std::string& text, QWebEngineView* browser, std::string_view refusal = {});
    static void OpenWebPage(const QString& address);

    // The model code of the file last clicked ("55", "57", "65" or anything
    // else the file held).
    const std::string& CurrentModel() const { return currentModel_; }

    // Where the window keeps its files: Config.ini for the user, temp.xml
    // and temp.html in a folder of this window's own in the user's cache
    // folder (TWindowFolder), so that two windows never show each other's
    // file.
    static std::string ConfigIniPath();
    std::string TempXmlPath() const;
    std::string TempPagePath() const;

    // The document components: NF-e files load into both NFe and NFCe (each
    // keeps the documents its print component prints), CT-e files into CTe.
    std::unique_ptr<framework::TOrqaMail> eMail;
    std::unique_ptr<nfe::TOrqaNFe> NFe;
    // The DANFE, linked both ways with NFe.
    std::unique_ptr<nfe_print::TOrqaNFeDANFeRL> Danfe;
    std::unique_ptr<cte::TOrqaCTe> CTe;
    // The DACTE, linked both ways with CTe.
    std::unique_ptr<cte_print::TOrqaCTeDACTeRL> Dacte;
    std::unique_ptr<nfe::TOrqaNFe> NFCe;
    // The NFC-e receipt, linked both ways with NFCe.
    std::unique_ptr<nfe_print::TOrqaNFeDANFCeFortes> DANFCeFortes;

    // The controls, by the names the window's layout gives them.
    TDriveList* Drive = nullptr;
    TFolderList* ListaDir = nullptr;
    TFileList* Arquivos = nullptr;
    QWebEngineView* WBResposta = nullptr;
    QLabel* lblModelo = nullptr;
    QLabel* RzLabel2 = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSair = nullptr;

signals:
    // A click's file starts to load: the window has painted the click's
    // answer (the row highlighted, the pane covered) by then.
    void LoadStarting();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go drive, folders, files, pane, "Imprimir", "Fechar".
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildBrowser();
    void CreateDocumentComponents();
    void ClearDocuments();
    // What a click shows before its file loads, however long that takes:
    // its row highlighted, the pane covered, the label naming no model;
    // painted at once.
    void ShowLoading();
    // The model code of the click, whether its collection loaded the file's
    // documents, and the pane's word on the file ("" when it reads whole).
    void ShowModel(const std::string& code, bool loaded, const std::string& paneProblem);
    // The lists have left a folder that is gone, or a drive was taken out
    // from under them: the status bar says so until the lists show another
    // folder (or the same on another drive).
    void ShowFolderMessage(const QString& text);
    // Runs `action` on the collection of the model code ("55" NFe's, "57"
    // CTe's, "65" NFCe's); any other code has none.
    template <class Action>
    void ForCollectionOf(const std::string& code, Action&& action);

    TPaneCover* paneCover_ = nullptr;  // over the pane while it loads
    TPaneCommands* paneCommands_ = nullptr;  // what the pane answers by itself
    TMemoText MemoResp;
    TWindowFolder tempFolder_;
    std::string currentModel_;
    std::string paneProblem_;  // what the pane's page says is wrong with the file shown
    // Where the lists stand: the folder shown and the drive the drive box
    // names.
    struct TShownPlace {
        QString folder;
        QString drive;
        bool operator==(const TShownPlace&) const = default;
    };
    QString folderMessage_;            // the status bar's word on a folder or drive that went
    TShownPlace folderMessagePlace_;   // where the lists stood when it was said
    bool shown_ = false;
    bool startQueued_ = false;  // FormShow is on its way
    int pagesShown_ = 0;
};

}  // namespace app
