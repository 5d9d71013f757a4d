#pragma once
// The modal preview window of a prepared report: page navigation, zoom,
// printing and saving.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QResizeEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QWheelEvent;

namespace report {

class Report;
class SaveFilter;
class PdfFilter;

// Buttons carry object names for tests and scripts: btnFirst, btnPrior,
// btnNext, btnLast, btnZoomIn, btnZoomOut, btnFitPage (the whole page in the
// window), btnFitWidth (the page as wide as the window; either kept as the
// window changes its size, until the zoom changes), btnPrint, btnSave,
// btnClose; the page text is lblPage, the page picture lblPageView and the
// area it scrolls in scrPage, which holds the focus first. PgUp/PgDn,
// Home/End and Ctrl+Home/Ctrl+End change pages, and so does the wheel past a
// page's end or top; a page is shown from its top left corner. Ctrl and the
// wheel, + and - (the keypad's too), Ctrl++ and Ctrl+- zoom.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Report& report, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    int CurrentPage() const { return current_ + 1; }
    int PageCount() const;
    void GoToPage(int page);
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);

    // Saves the pages to a file: the filter whose extension the name has,
    // else the first one offered (PDF by default).
    void SaveTo(const QString& fileName);
    // The file "Salvar" offers: the report's own file name (else its title
    // with the first filter's extension) in the folder the user works in
    // (SetSaveFolder, or its nearest parent that is there, else the user's
    // home; without one, the process's current folder).
    QString SuggestedFilePath() const;
    // The folder the user works in, where "Salvar" offers its file (a
    // window sets the folder it shows before it prints; an empty text: none).
    static void SetSaveFolder(const QString& folder);
    static QString SaveFolder();

    // Tests and scripts: called once the dialog is showing (inside its modal
    // loop), so the dialog can be driven without blocking.
    using ShownHook = std::function<void(PreviewDialog&)>;
    static void SetShownHook(ShownHook hook);
    // Replaces the file dialog of the save button: returns the chosen file
    // name, or an empty text for "cancelled". A name without the extension
    // of an offered filter gets the first filter's; an existing file is
    // replaced only when the user says so, else the name is asked again
    // (offered as given).
    using FileNameProvider = std::function<QString(PreviewDialog&, const QString& suggested)>;
    static void SetFileNameProvider(FileNameProvider provider);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void First();
    void Prior();
    void Next();
    void Last();
    void ZoomIn();
    void ZoomOut();
    // The whole page, or its width, in the window, kept so as the window
    // changes its size until the zoom changes otherwise.
    enum class FitMode { None, Page, Width };
    void FitPage();
    void FitWidth();
    void Fit(FitMode mode);
    void ShowAtZoom(double zoom);
    void PrintPages();
    void Save();
    void ShowPage();
    bool PageKey(const QKeyEvent& event);
    bool PageWheel(const QWheelEvent& event);
    // Whole wheel notches in the turns received so far, the rest kept.
    int WheelNotches(int delta);
    QString AskFileName(const QString& offered);
    SaveFilter* FilterFor(const QString& fileName) const;
    bool ConfirmOverwrite(const QString& fileName);
    void ShowError(const std::exception& error);
    std::vector<SaveFilter*> Filters() const;

    Report& report_;
    int current_ = 0;
    double zoom_ = 1.0;
    FitMode fit_ = FitMode::None;
    bool hookCalled_ = false;
    int wheelRest_ = 0;
    std::unique_ptr<PdfFilter> defaultPdf_;
    QLabel* pageLabel_ = nullptr;
    QLabel* pageView_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* prior_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* last_ = nullptr;
};

}  // namespace report
