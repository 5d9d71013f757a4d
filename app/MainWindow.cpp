#include "app/MainWindow.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWindow>

#include "app/ElidedLabel.h"
#include "app/ErrorBox.h"
#include "app/FocusFrame.h"
#include "app/FolderControls.h"
#include "app/PaneCommands.h"
#include "app/PaneCover.h"
#include "app/PrintComponents.h"
#include "app/XmlPage.h"
#include "cte/Conhecimentos.h"
#include "cte/OrqaCTe.h"
#include "cte_print/DACTEClass.h"
#include "framework/Util.h"
#include "framework/component/OrqaMail.h"
#include "framework/documents/DocumentPieces.h"
#include "framework/xml/XmlText.h"
#include "nfe/NotasFiscais.h"
#include "nfe/OrqaNFe.h"
#include "nfe_print/DANFCeFortes.h"
#include "nfe_print/DANFeRL.h"
#include "report/PreviewDialog.h"
#include "report/QtText.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFile.h"

// The window's pictures are compiled into the program (forms/forms.qrc).
static void InitFormsResources() { Q_INIT_RESOURCE(forms); }

namespace app {

namespace {

// The maker's address, shown on the top bar and opened by a click on it.
const char* const kMakerAddress = "www.brevantquillo.com.br";

QString Q(const char* cp1252) { return report::ToQString(cp1252); }

// The files shown come from outside: the pane loads local files only and
// never reaches the network on their behalf.
class TLocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data") &&
            scheme != QLatin1String("qrc"))
            info.block(true);
    }
};

// Why the file cannot be read (its first byte), 0 when it can.
int FileError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    char byte;
    const int error = ::read(fd, &byte, 1) < 0 && errno != EAGAIN ? errno : 0;
    ::close(fd);
    return error;
}

QString ToPath(const std::string& path) { return QString::fromUtf8(path.c_str()); }
std::string FromPath(const QString& path) { return path.toUtf8().toStdString(); }

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), tempFolder_(rtl::UserCacheFolder()) {
    InitFormsResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Q("Visualizador de XML (NFe/Cte/NFCe)"));
    CreateDocumentComponents();
    BuildLayout();
    // Shown maximised; un-maximised it keeps a size of its own.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TForm1::~TForm1() = default;

void TForm1::CreateDocumentComponents() {
    using framework::TSSLLib;
    static const char* const kAlertFormat = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

    eMail = std::make_unique<framework::TOrqaMail>();

    NFe = std::make_unique<nfe::TOrqaNFe>();
    NFe->SetMAIL(eMail.get());
    auto& nfeConf = NFe->Configuracoes();
    nfeConf.Geral().SetSSLLib(TSSLLib::libCapicom);
    nfeConf.Geral().SetFormaEmissao(framework::TzorTipoEmissao::teContingencia);
    nfeConf.Geral().SetFormatoAlerta(kAlertFormat);
    nfeConf.Geral().IncluirQRCodeXMLNFCe = false;
    nfeConf.WebServices().Visualizar = true;
    nfeConf.WebServices().SetUF("RS");
    nfeConf.WebServices().SetAmbiente(framework::TzorTipoAmbiente::taProducao);
    nfeConf.WebServices().AguardarConsultaRet = 15000;
    nfeConf.WebServices().AjustaAguardaConsultaRet = true;
    Danfe = CreateDanfe(*NFe);

    CTe = std::make_unique<cte::TOrqaCTe>();
    CTe->SetMAIL(eMail.get());
    auto& cteConf = CTe->Configuracoes();
    cteConf.Geral().SetSSLLib(TSSLLib::libCapicomKestoSoap);
    cteConf.Geral().SetFormatoAlerta(kAlertFormat);
    cteConf.Geral().ValidarDigest = false;
    cteConf.Arquivos().SepararPorMes = true;
    cteConf.Arquivos().EmissaoPathCTe = true;
    cteConf.WebServices().SetUF("RS");
    cteConf.WebServices().AguardarConsultaRet = 0;
    Dacte = CreateDacte(*CTe);

    NFCe = std::make_unique<nfe::TOrqaNFe>();
    auto& nfceConf = NFCe->Configuracoes();
    nfceConf.Geral().SetSSLLib(TSSLLib::libCapicom);
    nfceConf.Geral().SetFormatoAlerta(kAlertFormat);
    nfceConf.Geral().ValidarDigest = false;
    nfceConf.Arquivos().SepararPorMes = true;
    nfceConf.WebServices().SetUF("SP");
    nfceConf.WebServices().AguardarConsultaRet = 0;
    DANFCeFortes = CreateDANFCeFortes(*NFCe);
}


void TForm1::BuildLayout() {
    auto* central = new QWidget(this);
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(7, 7, 7, 7);

    // Top bar: logo, title, model label, the maker's caption and address.
    auto* RzPanel1 = new QWidget(central);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFixedHeight(55);
    auto* top = new QHBoxLayout(RzPanel1);
    top->setContentsMargins(4, 2, 4, 2);
    auto* JvImage1 = new QLabel(RzPanel1);
    JvImage1->setObjectName(QStringLiteral("JvImage1"));
    JvImage1->setPixmap(QPixmap(QStringLiteral(":/forms/logo.png")));
    JvImage1->setFixedSize(48, 48);
    auto* RzLabel1 = new QLabel(Q("Visualizador de Arquivos XML"), RzPanel1);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    // A problem longer than the room it has ends in "…" (its tip shows it whole).
    lblModelo = new TElidedLabel(Q("Modelo: "), RzPanel1);
    lblModelo->setObjectName(QStringLiteral("lblModelo"));
    // What the pane says of a file is text, never markup.
    lblModelo->setTextFormat(Qt::PlainText);
    // A longer caption never widens the window.
    lblModelo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblModelo->setMinimumWidth(220);
    lblModelo->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold; color: #1f4e79;"));
    auto* RzLabel3 = new QLabel(Q("Visualize e imprima NF-e, NFC-e e CT-e"), RzPanel1);
    RzLabel3->setObjectName(QStringLiteral("RzLabel3"));
    RzLabel2 = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Q(kMakerAddress)), RzPanel1);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(RzLabel2, &QLabel::linkActivated, this, [this] { RunHandler(this, [this] { RzLabel2Click(); }); });
    top->addWidget(JvImage1);
    top->addWidget(RzLabel1);
    top->addSpacing(24);
    // The label takes the room between the title and the maker's captions:
    // what the pane says of a damaged file is longer than a model.
    top->addWidget(lblModelo, 1);
    auto* right = new QVBoxLayout();
    right->addWidget(RzLabel3, 0, Qt::AlignRight);
    right->addWidget(RzLabel2, 0, Qt::AlignRight);
    top->addLayout(right);
    root->addWidget(RzPanel1);

    // Client area: the browsing controls, a splitter and the browser pane.
    auto* Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setOpaqueResize(true);
    auto* pnl1 = new QWidget(Splitter1);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* left = new QVBoxLayout(pnl1);
    left->setContentsMargins(0, 0, 0, 0);
    Drive = new TDriveList(pnl1);
    Drive->setObjectName(QStringLiteral("Drive"));
    ListaDir = new TFolderList(pnl1);
    ListaDir->setObjectName(QStringLiteral("ListaDir"));
    Arquivos = new TFileList(pnl1);
    Arquivos->setObjectName(QStringLiteral("Arquivos"));
    Arquivos->SetMask(QStringLiteral("*.xml"));
    Arquivos->SetDirectory(ListaDir->Directory(), ListaDir->Place(), ListaDir->Mounts());
    Drive->ShowVolumeOf(ListaDir->Place(), ListaDir->Mounts());
    // The lists and the pane show where the keyboard focus is.
    auto* folders = new TFocusFrame(ListaDir, pnl1);
    folders->setFixedHeight(156);
    left->addWidget(Drive);
    left->addWidget(folders);
    left->addWidget(new TFocusFrame(Arquivos, pnl1), 1);
    BuildBrowser();
    Splitter1->addWidget(pnl1);
    Splitter1->addWidget(new TFocusFrame(WBResposta, Splitter1));
    Splitter1->setSizes({353, 900});
    Splitter1->setStretchFactor(1, 1);
    root->addWidget(Splitter1, 1);

    // The linked controls: drive -> folders -> files.
    // Choosing a drive reads it afresh, also when the lists stand on it.
    connect(Drive, &TDriveList::DriveChosen, this,
            [this](const QString& drive) { RunHandler(this, [&] { ListaDir->Enter(drive); }); });
    // The folder list hands on where its folder really is and the mount
    // table it read: each change reads the table once.
    connect(ListaDir, &TFolderList::DirectoryChanged, this, [this](const QString& folder) {
        Arquivos->SetDirectory(folder, ListaDir->Place(), ListaDir->Mounts());
        Drive->ShowVolumeOf(ListaDir->Place(), ListaDir->Mounts());
        // What the status bar said of a folder or a drive that went holds
        // until the lists show another folder, or the same on another drive.
        if (!folderMessage_.isEmpty() && TShownPlace{folder, Drive->currentText()} != folderMessagePlace_) {
            if (statusBar()->currentMessage() == folderMessage_) statusBar()->clearMessage();
            folderMessage_.clear();
        }
    });
    connect(Arquivos, &TFileList::Click, this, [this] {
        bool done = false;
        RunHandler(this, [&] {
            ArquivosClick();
            done = true;
        });
        // The window holds no file after a failed click: no row stays
        // highlighted as if it were shown, but the keyboard keeps its place.
        // A file that failed because its folder is gone takes the lists off
        // that folder.
        if (!done && !ListaDir->LeaveIfGone()) Arquivos->ClearSelectionLater();
    });
    connect(ListaDir, &TFolderList::FolderGone, this, [this](const QString& folder) {
        ShowFolderMessage(Q("A pasta ") + QDir::toNativeSeparators(folder) + Q(" não existe mais."));
    });
    connect(ListaDir, &TFolderList::DriveRemoved, this, [this](const QString& mountPoint) {
        ShowFolderMessage(Q("A unidade ") + QDir::toNativeSeparators(mountPoint) + Q(" foi removida."));
    });
    // A drive taken out or plugged in while the window is open: the drive
    // list offers what is mounted now, and the lists leave what went.
    auto* mounts = new TMountWatch(this);
    connect(mounts, &TMountWatch::Changed, this, [this] {
        const TMountTable table = ReadCurrentMountTable();
        RunHandler(this, [&] { ListaDir->FollowMounts(table); });
        Drive->Refresh(table);
    });
    // F5 reads the folder again, so that files added meanwhile appear.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] { RunHandler(this, [this] { ListaDir->Refresh(); }); });

    // Bottom: the two buttons.
    auto* Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 4, 0, 4);
    // Alt+I and Alt+F press them from anywhere in the window.
    btnPrint = new QPushButton(Q("&Imprimir"), Panel1);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnSair = new QPushButton(Q("&Fechar"), Panel1);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton* button : {btnPrint, btnSair}) button->setAutoDefault(true);  // Enter presses it
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnSair);
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { btnPrintClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { btnSairClick(); }); });
    root->addWidget(Panel1);

    setCentralWidget(central);

    auto* BarraStatus = new QStatusBar(this);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    auto* credit = new QLabel(Q("Brevant Quillo - Visualizador de XML"), BarraStatus);
    credit->setFixedWidth(300);
    auto* mail = new QLabel(Q("contato@brevantquillo.com.br"), BarraStatus);
    mail->setFixedWidth(200);
    mail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BarraStatus->addWidget(credit);
    BarraStatus->addPermanentWidget(mail);
    setStatusBar(BarraStatus);
}

void TForm1::BuildBrowser() {
    // The page belongs to the view and the profile to the window, which frees
    // its central widget (and so the page) before the profile.
    WBResposta = new QWebEngineView();
    WBResposta->setObjectName(QStringLiteral("WBResposta"));
    auto* profile = new QWebEngineProfile(this);  // off the record: nothing kept on disk
    profile->setUrlRequestInterceptor(new TLocalOnlyInterceptor(profile));
    auto* page = new QWebEnginePage(profile, WBResposta);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    WBResposta->setPage(page);
    paneCover_ = new TPaneCover(WBResposta);
    // Select all, copy, the menu and Tab answer at once, whatever the page is
    // busy with.
    paneCommands_ = new TPaneCommands(WBResposta, [this](bool next) { focusNextPrevChild(next); });
}

bool TForm1::event(QEvent* event) {
    // The browser pane makes Qt re-create the window's native window once
    // its renderer attaches (for OpenGL), and the window manager then meets
    // a new window that is not maximised: give it the state the window has.
    if (event->type() == QEvent::WinIdChange && shown_)
        if (QWindow* handle = windowHandle()) {
            handle->setWindowStates(windowState());
            if (!startQueued_) handle->installEventFilter(this);
        }
    return QMainWindow::event(event);
}

bool TForm1::focusNextPrevChild(bool next) {
    // The pane's page takes the focus through a widget that the view creates
    // (anew) when its renderer attaches, and Qt's own Tab order would put it
    // after the buttons: the window keeps its order itself.
    const std::array<QWidget*, 6> stops = {Drive, ListaDir, Arquivos, WBResposta, btnPrint, btnSair};
    const QWidget* focused = focusWidget();
    const auto at = std::find_if(stops.begin(), stops.end(), [focused](const QWidget* stop) {
        return focused && (stop == focused || stop->isAncestorOf(focused));
    });
    if (at == stops.end()) return QMainWindow::focusNextPrevChild(next);
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        const std::ptrdiff_t index = ((at - stops.begin()) + (next ? step : n - step)) % n;
        QWidget* stop = stops[static_cast<std::size_t>(index)];
        if (stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The window's first exposure: it stands on the screen where and as
    // large as the window manager put it.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
        !startQueued_) {
        startQueued_ = true;
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { RunHandler(this, [this] { FormShow(); }); },
                                  Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // FormShow runs once the window stands on the screen, placed and sized
    // by the window manager, so that an error box is centred on it and above
    // it.
    windowHandle()->installEventFilter(this);
}

std::string TForm1::ConfigIniPath() { return rtl::UserConfigFolder() + "Config.ini"; }
std::string TForm1::TempXmlPath() const { return tempFolder_.Path() + "temp.xml"; }
std::string TForm1::TempPagePath() const { return tempFolder_.Path() + "temp.html"; }

void TForm1::FormShow() {
    const rtl::TIniFile ini(ConfigIniPath());
    const std::string folder = ini.ReadString("Geral", "Caminho", rtl::HomeFolder());
    try {
        ListaDir->SetDirectory(ToPath(folder));
    } catch (...) {
        // A remembered folder that is gone (a removed USB drive): the lists
        // show the user's home rather than wherever the program started.
        try {
            ListaDir->SetDirectory(ToPath(rtl::HomeFolder()));
        } catch (...) {
        }
        throw;
    }
}

TClickedFile LoadClickedFile(const std::string& path, nfe::TOrqaNFe& nfe, cte::TOrqaCTe& cte, nfe::TOrqaNFe& nfce,
                             TMemoText& memo) {
    nfe.Documents().Clear();
    // Read once, with the closing tags of both kinds watched in its one
    // canonical pass; the NF-e and NFC-e collections cut it alike and share
    // its text (and so the index of its tags) as well.
    const framework::TXmlFile file(path, {nfe::NFeDocumentKind::kTexts.tags, cte::CTeDocumentKind::kTexts.tags});
    // The memo's text first, which raises nothing (and is read only once
    // the click has loaded): it is made while the collections hold nothing
    // of this file yet, so that its copies of the text add less to the
    // click's peak memory.
    memo.LoadFromBytes(file.Bytes());
    if (const framework::EDamagedXml* damage = file.Damage()) {
        cte.Documents().Clear();
        nfce.Documents().Clear();
        return {std::string(), *damage, std::string()};
    }
    std::string model = ModelCodeOf(file, memo.Text());
    try {
        nfe.Documents().LoadDocumentsFromFile(file);
        cte.Documents().Clear();
        cte.Documents().LoadDocumentsFromFile(file);
        nfce.Documents().Clear();
        nfce.Documents().LoadDocumentsFromFile(file);
    } catch (const rtl::Exception& e) {
        // A well-formed file that a reader refuses loads nothing either.
        for (nfe::TOrqaNFe* component : {&nfe, &nfce}) component->Documents().Clear();
        cte.Documents().Clear();
        return {std::string(), std::nullopt, report::FromQString(ExceptionText(e))};
    }
    const bool cteOS = model == cte::EncodeModeloCTe(cte::TModeloCTe::moCTeOS) && cte::HoldsCTeOS(file.Text());
    return {std::move(model), std::nullopt, std::string(), cteOS};
}

TXmlPage WritePaneFiles(const std::string& text, const std::string& xmlPath, const std::string& pagePath,
                        std::string_view refusal) {
    const std::string encoded = framework::EncodeXmlAsUtf8(text);
    framework::WriteTextToFile(xmlPath, encoded, false, false);
    // The browser's own XML viewer takes minutes on a large NF-e and can run
    // out of memory: the pane shows a page of our own instead.
    TXmlPage page = BuildXmlPage(encoded, refusal);
    framework::WriteTextToFile(pagePath, page.html, false, false);
    page.html = std::string();
    return page;
}

template <class Action>
void TForm1::ForCollectionOf(const std::string& code, Action&& action) {
    if (code == "55")
        action(NFe->Documents());
    else if (code == "57")
        action(CTe->Documents());
    else if (code == "65")
        action(NFCe->Documents());
}

void TForm1::ClearDocuments() {
    for (nfe::TOrqaNFe* component : {NFe.get(), NFCe.get()}) component->Documents().Clear();
    CTe->Documents().Clear();
    ShowModel({}, false, {});
    // The pane shows nothing until the next file, even while its page is
    // still busy with the previous one.
    paneCover_->Cover(QString());
    WBResposta->setHtml(QString());
    statusBar()->clearMessage();
}

void TForm1::ShowModel(const std::string& code, bool loaded, const std::string& paneProblem) {
    // The label names a model only when its collection holds the file's
    // documents, so that it never promises what "Imprimir" cannot print,
    // and a CT-e OS, which no collection holds, when the file holds one
    // (`loaded`), saying that it is not printed; for a file that did not
    // load it says what the pane says of it. A code that is none of these
    // tells nothing about the file: the label then reads "Modelo: " rather
    // than the previous file's model.
    static const struct {
        std::string_view code;
        std::string_view kind;
    } kModels[] = {{"55", "NFe"}, {"57", "CTe"}, {"65", "NFCe"}, {"67", cte::kCTeOSNotPrinted}};
    currentModel_ = code;
    std::string caption = loaded || paneProblem.empty() ? "Modelo: " : paneProblem;
    for (const auto& m : kModels)
        if (loaded && code == m.code) caption.append(code).append(" - ").append(m.kind);
    lblModelo->setText(report::ToQString(caption));
    // A long problem may not fit the title bar: its tip shows it whole (as
    // the status bar does).
    lblModelo->setToolTip(report::PlainToolTip(lblModelo->text()));
}

void TForm1::ArquivosClick() {
    const std::string path = Arquivos->FilePath();
    if (path.empty()) return;
    ShowLoading();
    emit LoadStarting();
    std::string model;
    bool cteOS = false;
    try {
        // A file on a network share is asked first off the window's thread:
        // one that does not answer is not read.
        if (ListaDir->Mounts().MayHang(ListaDir->Place()) &&
            AskWithin([path] { return FileError(path); }) == ETIMEDOUT)
            throw rtl::EFOpenError("Não foi possível abrir o arquivo " + rtl::PathToText(path) + ". " +
                                   rtl::SystemErrorText(ETIMEDOUT));
        if (IsSpecialFile(path))
            throw rtl::EFOpenError("Não foi possível abrir o arquivo " + rtl::PathToText(path) +
                                   ". Não é um arquivo comum");
        // The file's bytes are let go before the pane's page is made. A
        // damaged file loads no document: the pane shows what it holds and,
        // as the status bar does, what is wrong with it.
        TClickedFile clicked = LoadClickedFile(path, *NFe, *CTe, *NFCe, MemoResp);
        model = std::move(clicked.model);
        cteOS = clicked.cteOS;
        ShowXmlInBrowser(MemoResp.Text(), WBResposta, clicked.damage ? clicked.damage->Message() : clicked.refusal);
    } catch (...) {
        // Neither "Imprimir" nor the pane and the label may go on showing
        // the previous file as if it were this one.
        ClearDocuments();
        throw;
    }
    bool loaded = cteOS;
    ForCollectionOf(model, [&loaded](const auto& documents) { loaded = documents.Count() > 0; });
    ShowModel(model, loaded, paneProblem_);
}

void TForm1::ShowLoading() {
    // A mouse press makes the row current before it highlights it.
    Arquivos->SelectCurrentRow();
    ShowModel({}, false, {});
    paneCover_->Cover(Q("Carregando o arquivo..."));
    // The window paints what changed now, not once the load has ended: the
    // updates that showing a widget leaves for later, then the painting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void TForm1::ShowXmlInBrowser(const std::string& text, QWebEngineView* browser, std::string_view refusal) {
    const std::string pagePath = TempPagePath();
    TXmlPage page = WritePaneFiles(text, TempXmlPath(), pagePath, refusal);
    paneProblem_ = page.problem;
    if (page.problem.empty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(report::ToQString(page.problem));
    // A new address each time, so that every file opens at its top rather
    // than at the previous one's scroll position.
    QUrl url = QUrl::fromLocalFile(ToPath(pagePath));
    url.setQuery(QStringLiteral("n=%1").arg(++pagesShown_));
    // Until the page has loaded, the pane says so rather than show the
    // previous file beside this file's model.
    if (browser == WBResposta) {
        paneCover_->Cover(Q("Carregando o arquivo..."), url);
        paneCommands_->ShowsPage(std::move(page.text), url);  // what select all copies
    }
    browser->load(url);
}

void TForm1::btnPrintClick() {
    // The PDF folder follows the folder shown (a blank one is ignored), and
    // so does the folder where the preview's "Salvar" offers its file, for
    // this print.
    Danfe->SetPathPDF(FromPath(ListaDir->Directory()));
    const QString savedBefore = report::PreviewDialog::SaveFolder();
    const auto restore = qScopeGuard([&savedBefore] { report::PreviewDialog::SetSaveFolder(savedBefore); });
    report::PreviewDialog::SetSaveFolder(ListaDir->Directory());
    // Each model code prints the documents of its own component; any other
    // code (none before the first click) prints nothing.
    ForCollectionOf(currentModel_, [](auto& documents) { documents.PrintDocuments(); });
}

void TForm1::btnSairClick() {
    // A folder that cannot be remembered (a read-only configuration folder)
    // does not keep the window open: the error box says why, then it closes.
    try {
        const std::string path = ConfigIniPath();
        // A configuration folder that could not be made (a read-only home):
        // the box names the folder and why, not the file it would hold.
        rtl::CreateFolders(rtl::ExtractFilePath(path));
        rtl::TIniFile ini(path);
        ini.WriteString("Geral", "Caminho", FromPath(ListaDir->Directory()));
    } catch (const std::exception& e) {
        ShowException(this, e);
    }
    close();
}

void TForm1::ShowFolderMessage(const QString& text) {
    folderMessage_ = text;
    folderMessagePlace_ = {ListaDir->Directory(), Drive->currentText()};
    statusBar()->showMessage(text);
}

void TForm1::RzLabel2Click() { OpenWebPage(Q(kMakerAddress)); }

void TForm1::OpenWebPage(const QString& address) {
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + address));
}

}  // namespace app
