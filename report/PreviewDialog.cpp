#include "report/PreviewDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "report/Printing.h"
#include "report/QtText.h"
#include "report/Report.h"
#include "report/SaveFilters.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace report {

namespace {

PreviewDialog::ShownHook& ShownHookSlot()
{
    static PreviewDialog::ShownHook hook;
    return hook;
}

PreviewDialog::FileNameProvider& FileNameProviderSlot()
{
    static PreviewDialog::FileNameProvider provider;
    return provider;
}

// The folder itself, or its nearest parent that is there (its drive was
// taken out), or the user's home: the file dialog would otherwise open
// wherever it went last, maybe on another drive.
QString ExistingFolderOf(const QString& folder)
{
    const std::string found = rtl::NearestExistingFolder(QFile::encodeName(folder).toStdString());
    return QFile::decodeName(found.empty() ? rtl::HomeFolder().c_str() : found.c_str());
}

QString& SaveFolderSlot()
{
    static QString folder;
    return folder;
}

constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr double kZoomStep = 1.25;
// One notch of a mouse wheel; a touchpad sends smaller steps.
constexpr int kWheelNotch = 120;
// The page counter keeps room for this many digits, so that neither the
// buttons beside it nor the window grow with the report's length.
constexpr int kPageDigits = 4;

QPushButton* MakeButton(QWidget* parent, QHBoxLayout* bar, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // A button may narrow to its text (the style's minimum is wider): the
    // bar of eleven buttons then fits a screen 1024 pixels wide.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) +
                            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) + 8);
    button->setAutoDefault(false);
    bar->addWidget(button);
    return button;
}

// A file name from the report's own name or title: never a path.
QString SuggestedName(const std::string& fileName, const std::string& title, const QString& extension)
{
    QString name = ToQString(fileName).trimmed();
    if (name.isEmpty()) {
        name = ToQString(title).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("relatorio");
        name += u'.' + extension;
    }
    name.replace(u'/', u'_');
    return name;
}

// The widest "Página n de N" the report can show (at least kPageDigits
// digits), so that the buttons beside it stay where they are as the page
// number grows, and the window is as wide for one page as for hundreds.
int PageTextWidth(const QFontMetrics& metrics, int pageCount)
{
    const int digits = std::max(kPageDigits, static_cast<int>(QString::number(std::max(pageCount, 1)).size()));
    int widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        const QString number(digits, QChar(d));
        widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral(u"Página %1 de %1").arg(number)));
    }
    return widest;
}

// A message box whose text (a file's name, an error's message) shows as it
// stands, never taken for markup.
int ShowPlainBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault);
    return box.exec();
}

}  // namespace

void PreviewDialog::SetShownHook(ShownHook hook) { ShownHookSlot() = std::move(hook); }
void PreviewDialog::SetSaveFolder(const QString& folder) { SaveFolderSlot() = folder; }
QString PreviewDialog::SaveFolder() { return SaveFolderSlot(); }
void PreviewDialog::SetFileNameProvider(FileNameProvider provider) { FileNameProviderSlot() = std::move(provider); }

PreviewDialog::PreviewDialog(Report& report, QWidget* parent)
    : QDialog(parent), report_(report), defaultPdf_(std::make_unique<PdfFilter>())
{
    setObjectName(QStringLiteral("ReportPreview"));
    QString caption = ToQString(report.PreviewCaption());
    if (caption.isEmpty())
        caption = ToQString(report.Title());
    setWindowTitle(caption);
    setModal(true);
    Qt::WindowFlags flags = windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    if (report.PreviewStayOnTop())
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    defaultPdf_->SetTitle(report.Title());

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    first_ = MakeButton(this, bar, "btnFirst", QStringLiteral(u"Primeira"));
    prior_ = MakeButton(this, bar, "btnPrior", QStringLiteral(u"Anterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setAlignment(Qt::AlignCenter);
    pageLabel_->setMinimumWidth(PageTextWidth(pageLabel_->fontMetrics(), PageCount()) + 8);
    bar->addWidget(pageLabel_);
    next_ = MakeButton(this, bar, "btnNext", QStringLiteral(u"Próxima"));
    last_ = MakeButton(this, bar, "btnLast", QStringLiteral(u"Última"));
    bar->addSpacing(12);
    auto* zoomIn = MakeButton(this, bar, "btnZoomIn", QStringLiteral(u"Ampliar"));
    auto* zoomOut = MakeButton(this, bar, "btnZoomOut", QStringLiteral(u"Reduzir"));
    // Short captions, the whole name as the tip: the bar fits a screen 1024
    // pixels wide.
    auto* fitPage = MakeButton(this, bar, "btnFitPage", QStringLiteral(u"Inteira"));
    fitPage->setToolTip(QStringLiteral(u"Página inteira"));
    auto* fitWidth = MakeButton(this, bar, "btnFitWidth", QStringLiteral(u"Largura"));
    fitWidth->setToolTip(QStringLiteral(u"Largura da página"));
    bar->addSpacing(12);
    auto* print = MakeButton(this, bar, "btnPrint", QStringLiteral(u"Imprimir"));
    auto* save = MakeButton(this, bar, "btnSave", QStringLiteral(u"Salvar"));
    bar->addStretch(1);
    auto* close = MakeButton(this, bar, "btnClose", QStringLiteral(u"Fechar"));
    layout->addLayout(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPage"));
    scroll_->setFocusPolicy(Qt::StrongFocus);
    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    pageView_->setObjectName(QStringLiteral("lblPageView"));
    scroll_->setWidget(pageView_);
    layout->addWidget(scroll_, 1);
    // The page first, then the buttons in their order.
    setTabOrder(scroll_, first_);
    scroll_->setFocus();

    connect(first_, &QPushButton::clicked, this, &PreviewDialog::First);
    connect(prior_, &QPushButton::clicked, this, &PreviewDialog::Prior);
    connect(next_, &QPushButton::clicked, this, &PreviewDialog::Next);
    connect(last_, &QPushButton::clicked, this, &PreviewDialog::Last);
    connect(zoomIn, &QPushButton::clicked, this, &PreviewDialog::ZoomIn);
    connect(zoomOut, &QPushButton::clicked, this, &PreviewDialog::ZoomOut);
    connect(fitPage, &QPushButton::clicked, this, &PreviewDialog::FitPage);
    connect(fitWidth, &QPushButton::clicked, this, &PreviewDialog::FitWidth);
    connect(print, &QPushButton::clicked, this, &PreviewDialog::PrintPages);
    connect(save, &QPushButton::clicked, this, &PreviewDialog::Save);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    resize(900, 700);
    ShowPage();
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::PageCount() const { return report_.Pages().PageCount(); }

void PreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!hookCalled_ && ShownHookSlot()) {
        hookCalled_ = true;
        QTimer::singleShot(0, this, [this] { ShownHookSlot()(*this); });
    }
}

void PreviewDialog::GoToPage(int page)
{
    current_ = std::clamp(page, 1, std::max(1, PageCount())) - 1;
    ShowPage();
    // Every page opens at its top left corner.
    scroll_->verticalScrollBar()->setValue(0);
    scroll_->horizontalScrollBar()->setValue(0);
    wheelRest_ = 0;
}

bool PreviewDialog::PageKey(const QKeyEvent& event)
{
    // The keypad's keys count as the others; Shift is how some keyboards
    // type "+".
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_Home: First(); return true;
        case Qt::Key_End: Last(); return true;
        default: break;
        }
    }
    if (modifiers == Qt::NoModifier) {
        switch (event.key()) {
        case Qt::Key_PageDown: Next(); return true;
        case Qt::Key_PageUp: Prior(); return true;
        default: break;
        }
    }
    // + and - zoom, alone (the keypad's too) or with Ctrl; "=" is "+"
    // without Shift, the key it shares.
    const bool control = (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier;
    if (control || (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        switch (event.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: ZoomIn(); return true;
        case Qt::Key_Minus: ZoomOut(); return true;
        default: return false;
        }
    }
    return false;
}

int PreviewDialog::WheelNotches(int delta)
{
    wheelRest_ += delta;
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    return notches;
}

bool PreviewDialog::PageWheel(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (delta == 0)
        return false;
    // Ctrl and the wheel zoom, a step a notch.
    if (event.modifiers() & Qt::ControlModifier) {
        for (int notches = WheelNotches(delta); notches != 0; notches += notches > 0 ? -1 : 1)
            notches > 0 ? ZoomIn() : ZoomOut();
        return true;
    }
    // At a page's end the wheel goes on to the next page, at its top back to
    // the previous one (shown from its end); elsewhere it scrolls the page.
    QScrollBar* vertical = scroll_->verticalScrollBar();
    const bool down = delta < 0;
    const bool atEdge = down ? vertical->value() >= vertical->maximum() : vertical->value() <= vertical->minimum();
    const bool pageBeyond = down ? current_ + 1 < PageCount() : current_ > 0;
    if (!atEdge || !pageBeyond) {
        wheelRest_ = 0;
        return false;
    }
    if (WheelNotches(delta) == 0)
        return true;
    if (down) {
        Next();
    } else {
        Prior();
        vertical->setValue(vertical->maximum());
    }
    return true;
}

void PreviewDialog::keyPressEvent(QKeyEvent* event)
{
    if (PageKey(*event))
        return;
    QDialog::keyPressEvent(event);
}

bool PreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll area would scroll by a screen on PgUp/PgDn and to its ends
    // on Ctrl+Home/Ctrl+End: here they turn the page.
    if (watched == scroll_ && event->type() == QEvent::KeyPress && PageKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel &&
        PageWheel(*static_cast<QWheelEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::SetZoom(double zoom)
{
    fit_ = FitMode::None;
    ShowAtZoom(zoom);
}

void PreviewDialog::ShowAtZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    ShowPage();
}

void PreviewDialog::First() { GoToPage(1); }
void PreviewDialog::Prior() { GoToPage(CurrentPage() - 1); }
void PreviewDialog::Next() { GoToPage(CurrentPage() + 1); }
void PreviewDialog::Last() { GoToPage(PageCount()); }
void PreviewDialog::ZoomIn() { SetZoom(zoom_ * kZoomStep); }
void PreviewDialog::ZoomOut() { SetZoom(zoom_ / kZoomStep); }
void PreviewDialog::FitPage() { Fit(FitMode::Page); }
void PreviewDialog::FitWidth() { Fit(FitMode::Width); }

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A fitted page stays fitted as the window changes its size.
    if (fit_ != FitMode::None)
        Fit(fit_);
}

void PreviewDialog::Fit(FitMode mode)
{
    fit_ = mode;
    const bool widthOnly = mode == FitMode::Width;
    if (PageCount() == 0)
        return;
    const QSizeF page = report_.Pages().pages[static_cast<std::size_t>(current_)].SizeUnits();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    // The room without scroll bars, a pixel short so that rounding the
    // picture's size never calls for one.
    const QSize room = scroll_->maximumViewportSize() - QSize(1, 1);
    double zoom = room.width() / page.width();
    if (!widthOnly)
        zoom = std::min(zoom, room.height() / page.height());
    else if (page.height() * zoom > room.height())  // the page scrolls: its bar takes room
        zoom = (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / page.width();
    ShowAtZoom(zoom);
}

void PreviewDialog::ShowPage()
{
    const PageSet& pages = report_.Pages();
    const int count = pages.PageCount();
    pageLabel_->setText(QStringLiteral(u"Página %1 de %2").arg(count == 0 ? 0 : CurrentPage()).arg(count));
    first_->setEnabled(current_ > 0);
    prior_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < count);
    last_->setEnabled(current_ + 1 < count);
    if (count == 0) {
        pageView_->clear();
        return;
    }
    const Page& page = pages.pages[static_cast<std::size_t>(current_)];
    const QSizeF size = page.SizeUnits() * zoom_;
    QImage image(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())),
                 QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(kUnitsPerInch * zoom_ / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        RenderPage(page, painter, zoom_);
    }
    pageView_->setPixmap(QPixmap::fromImage(image));
    pageView_->resize(image.size());
}

std::vector<SaveFilter*> PreviewDialog::Filters() const
{
    std::vector<SaveFilter*> filters = report_.SaveFilters();
    if (filters.empty())
        filters.push_back(defaultPdf_.get());
    return filters;
}

SaveFilter* PreviewDialog::FilterFor(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (SaveFilter* filter : Filters())
        if (suffix.compare(filter->Extension(), Qt::CaseInsensitive) == 0 ||
            (filter->Extension() == QStringLiteral("html") && suffix.compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0))
            return filter;
    return nullptr;
}

void PreviewDialog::SaveTo(const QString& fileName)
{
    SaveFilter* chosen = FilterFor(fileName);
    if (!chosen)
        chosen = Filters().front();
    chosen->SetFilePath(fileName);
    chosen->FilterPages(report_.Pages());
}

QString PreviewDialog::SuggestedFilePath() const
{
    const QDir folder = SaveFolderSlot().isEmpty() ? QDir::current() : QDir(ExistingFolderOf(SaveFolderSlot()));
    return folder.filePath(
        SuggestedName(report_.SaveFileName(), report_.Title(), Filters().front()->Extension()));
}

bool PreviewDialog::ConfirmOverwrite(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    const QString question = QStringLiteral(u"O arquivo \"%1\" já existe.\nDeseja substituí-lo?")
                                 .arg(QDir::toNativeSeparators(fileName));
    return ShowPlainBox(this, QMessageBox::Question, QStringLiteral(u"Salvar como"), question,
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void PreviewDialog::ShowError(const std::exception& error)
{
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    const QString text = own ? ToQString(own->Message()) : QString::fromLocal8Bit(error.what());
    ShowPlainBox(this, QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}

QString PreviewDialog::AskFileName(const QString& offered)
{
    if (FileNameProviderSlot())
        return FileNameProviderSlot()(*this, offered);
    const std::vector<SaveFilter*> filters = Filters();
    QStringList patterns;
    for (SaveFilter* filter : filters)
        patterns << QStringLiteral("%1 (*.%2)").arg(ToQString(filter->DisplayName()), filter->Extension());
    QString pattern;
    // Overwriting is asked afterwards, once the name has its extension.
    QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral(u"Salvar como"), offered,
                                                    patterns.join(QStringLiteral(";;")), &pattern,
                                                    QFileDialog::DontConfirmOverwrite);
    // A name typed without an offered extension gets the chosen filter's.
    if (!fileName.isEmpty() && !FilterFor(fileName)) {
        const qsizetype at = patterns.indexOf(pattern);
        fileName += u'.' + filters[at >= 0 ? static_cast<std::size_t>(at) : 0]->Extension();
    }
    return fileName;
}

void PreviewDialog::Save()
{
    try {
        // "Não" to replacing a file goes back to the file dialog, with the
        // name given, so that another can be chosen.
        QString fileName = SuggestedFilePath();
        do {
            fileName = AskFileName(fileName);
            if (fileName.isEmpty())
                return;
            if (!FilterFor(fileName))
                fileName += u'.' + Filters().front()->Extension();
        } while (!ConfirmOverwrite(fileName));
        SaveTo(fileName);
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void PreviewDialog::PrintPages()
{
    try {
        PrintOptions options;
        options.printerName = report_.PrinterName();
        options.copies = report_.Copies();
        options.showDialog = true;
        options.showProgress = report_.ShowProgress();
        options.fileOffered = SuggestedFilePath();
        PrintPageSet(report_.Pages(), options, this);
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

}  // namespace report
