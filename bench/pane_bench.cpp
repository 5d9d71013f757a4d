// From the click on a file to its XML tree shown in the window's pane, for
// NF-e of 990 and 3,960 items (1.9 and 7.4 MB) and a 9 MB one, made in a
// temporary folder from a sample's first item. Also measured, for
// comparison: the browser's own XML viewer on temp.xml (what the pane used
// to show) and a plain escaped text page.
//
// Each is timed twice: until the pane first shows the tree (its picture
// polled every 25 ms) and until the page has loaded with the last item in
// it. The click handler's own time is how long the window does not answer;
// the first paint is when the window first paints after the click (the file
// list's row), which the user sees as the click's answer.
//
// Then, for each file in a window of its own, how long the pane takes to
// answer what a user does in it (tests/app/PaneAnswers.h): Tab and Shift+Tab
// out of it, Ctrl+A (until the pane shows everything selected, once the page
// is done with the click before it), Ctrl+C, a right click for its menu, and Ctrl+A with
// Ctrl+C pressed at once (until the clipboard holds the tree), each waited
// for 60 s at most (--limit SECONDS).
//
// Run under a display: xvfb-run -a build/bench/pane_bench [--no-xml-viewer]
// The XML viewer alternative is given 90 s per file at most.
// pane_bench --html FILE MARKER... times other pages and their answers, to
// try alternatives ("-" as the marker: the load alone).
//
// First, without the window: the page builder (app::BuildXmlPage) on hostile
// texts of 100, 200 and 400 KB (unclosed instructions, comments, tags and
// quotes, deep nesting), in nanoseconds per byte, which must stay flat as
// the size doubles. pane_bench --page-only prints that table alone.
#include <QApplication>
#include <QListWidget>
#include <QWindow>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "app/XmlPage.h"
#include "app/WebEngineSetup.h"
#include "rtl/Files.h"
#include "tests/app/LargeNFe.h"
#include "tests/app/PaneAnswers.h"

namespace {

namespace fs = std::filesystem;

// Whether the pane shows something: a pixel of text on the white page.
bool ShowsText(QWebEngineView* view) {
    // Not while the window covers the pane as it loads.
    if (const auto* cover = view->findChild<QWidget*>(QStringLiteral("PaneCover")); cover && cover->isVisible())
        return false;
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qMax(qRed(line[x]), qMax(qGreen(line[x]), qBlue(line[x]))) < 160) return true;
    }
    return false;
}

// Waits for the pane's load to finish and its text to hold `marker`; the
// milliseconds since `clock` started, or -1 on failure or after `limitMs`.
qint64 firstPaint = -1;

qint64 WaitForText(QWebEngineView* view, const QString& marker, const QElapsedTimer& clock,
                   int limitMs) {
    firstPaint = -1;
    QEventLoop loop;
    bool found = false;
    // The first time the tree stands painted in the pane.
    QTimer paint;
    paint.setInterval(25);
    QObject::connect(&paint, &QTimer::timeout, [&] {
        if (firstPaint < 0 && ShowsText(view)) firstPaint = clock.elapsed();
    });
    paint.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        if (!ok) return loop.quit();
        if (marker == QLatin1String("-")) {  // the load alone
            found = true;
            return loop.quit();
        }
        view->page()->toHtml([&](const QString& text) {
            found = text.contains(marker);
            loop.quit();
        });
    });
    limit.start(limitMs);
    loop.exec();
    QObject::disconnect(view, &QWebEngineView::loadFinished, &loop, nullptr);
    return found ? clock.elapsed() : -1;
}

// An empty pane, so that the next page's first paint can be seen.
void Blank(QWebEngineView* view) {
    QEventLoop loop;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    view->setHtml(QString());
    loop.exec();
    QObject::disconnect(view, &QWebEngineView::loadFinished, &loop, nullptr);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The milliseconds since `clock` started at the first paint of `widget`
// (-1 before it), from its making on.
class TFirstPaint : public QObject {
public:
    TFirstPaint(QWidget* widget, const QElapsedTimer& clock) : clock_(clock) { widget->installEventFilter(this); }
    qint64 At() const { return at_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && at_ < 0) at_ = clock_.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
    qint64 at_ = -1;
};

std::string Sample() {
    const char* name = "35180834128745000152550010000476121675985748-nfe.xml";
    const fs::path shared = fs::path(VX_SOURCE_DIR) / "../shared/samples/nfe" / (std::string("nfelib__") + name);
    if (fs::exists(shared)) return rtl::ReadFileBytes(shared.string());
    return rtl::ReadFileBytes(std::string(VX_SOURCE_DIR) + "/tests/fixtures/nfe_reader/" + name);
}

// The page builder's time per byte on texts made of one piece repeated.
void PageBuildTable() {
    const struct {
        const char* name;
        const char* piece;
    } texts[] = {{"unclosed <?x", "<?x "},      {"unclosed <!--", "<!--<a>"}, {"unclosed quote", "<a \"<b "},
                 {"tags without >", "<a b=1 "}, {"deep nesting", "<a>"},      {"stray </", "</a "}};
    std::printf("Building the pane's page: nanoseconds per byte (best of 3) at 100, 200 and 400 KB.\n");
    std::printf("%-16s %10s %10s %10s\n", "text", "100 KB", "200 KB", "400 KB");
    for (const auto& t : texts) {
        std::printf("%-16s", t.name);
        for (const std::size_t kb : {100, 200, 400}) {
            std::string text;
            while (text.size() < kb * 1000) text += t.piece;
            double best = 1e300;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer clock;
                clock.start();
                const app::TXmlPage page = app::BuildXmlPage(text);
                best = std::min(best, static_cast<double>(clock.nsecsElapsed()));
                if (page.html.empty()) std::printf("!");
            }
            std::printf(" %10.1f", best / static_cast<double>(text.size()));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

std::string Figures(const apptest::TPaneAnswers& r, int limitMs) {
    const auto part = [limitMs](qint64 ms) {
        return ms < 0 ? "> " + std::to_string(limitMs / 1000) + " s" : std::to_string(ms) + " ms";
    };
    return "Tab " + part(r.tab) + ", Shift+Tab " + part(r.backTab) + ", Ctrl+A " + part(r.selectAll) +
           ", Ctrl+C " + part(r.copy) + ", menu " + part(r.menu) + ", Ctrl+A and Ctrl+C at once " +
           part(r.selectAllAndCopy) + ", then the page busy " + part(r.busyAfter);
}

}  // namespace

int main(int argc, char** argv) {
    PageBuildTable();
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--page-only") return 0;
    app::PrepareWebEngine();
    QApplication application(argc, argv);
    const bool xmlViewer = !QApplication::arguments().contains(QStringLiteral("--no-xml-viewer"));
    const fs::path dir = fs::temp_directory_path() / ("pane-bench-" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(dir / "config");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);

    const std::string sample = Sample();
    const struct {
        const char* name;
        int items;
    } files[] = {{"itens-990.xml", 990},
                 {"itens-3960.xml", 3960},
                 {"nfe-9mb.xml", apptest::ItemsForSize(sample, 9 * 1000 * 1000)}};
    for (const auto& f : files) rtl::WriteFileBytes((dir / f.name).string(), apptest::NFeWithItems(sample, f.items));

    // How long an action in the pane is waited for (--limit SECONDS).
    int limitMs = 60000;
    if (const qsizetype at = QApplication::arguments().indexOf(QStringLiteral("--limit")); at > 0)
        limitMs = QApplication::arguments().value(at + 1).toInt() * 1000;
    app::TForm1 form;
    form.show();
    // The window's start-up step, once it stands on the screen.
    while (!form.windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    // --html FILE MARKER...: only time the given pages (alternatives tried by hand).
    if (const qsizetype at = QApplication::arguments().indexOf(QStringLiteral("--html")); at > 0) {
        const QStringList args = QApplication::arguments().mid(at + 1);
        for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
            Blank(form.WBResposta);
            QElapsedTimer clock;
            clock.start();
            form.WBResposta->load(QUrl::fromLocalFile(args[i]));
            const qint64 loaded = WaitForText(form.WBResposta, args[i + 1], clock, 120000);
            if (qEnvironmentVariableIsSet("PANE_BENCH_SHOT"))  // a picture of the pane, to look at
                form.WBResposta->grab().save(qEnvironmentVariable("PANE_BENCH_SHOT"));
            std::printf("%s: painted %lld ms, loaded %lld ms\n", qPrintable(args[i]),
                        static_cast<long long>(firstPaint), static_cast<long long>(loaded));
            std::fflush(stdout);
            if (loaded >= 0 && args[i + 1] != QLatin1String("-")) {
                const apptest::TPaneAnswers answers = apptest::AnswersInThePane(form, args[i + 1], limitMs);
                std::printf("    %s\n", Figures(answers, limitMs).c_str());
                std::fflush(stdout);
            }
        }
        return 0;
    }
    form.ListaDir->SetDirectory(QString::fromStdString(dir.string()));
    std::printf("Milliseconds from the click to the window's first paint, to the end of the click handler,\n"
                "and from the click (or the load) to the tree painted / to the page loaded.\n");
    std::printf("%-14s %6s %8s | %11s | %13s | %-15s | %-15s | %s\n", "file", "items", "size", "first paint",
                "click handler", "our page", "plain text page", "browser XML viewer");
    const auto pair = [](qint64 painted, qint64 loaded) {
        const auto part = [](qint64 ms) { return ms < 0 ? std::string("-") : std::to_string(ms); };
        return part(painted) + " / " + part(loaded);
    };
    for (const auto& f : files) {
        // The last item's number, as every page's HTML holds it.
        const QString last = QStringLiteral("\"%1\"").arg(f.items);
        const auto size = fs::file_size(dir / f.name);
        // Our page, through the window's own click; the handler's time is
        // the time the window does not answer.
        Blank(form.WBResposta);
        form.Arquivos->setCurrentRow(-1);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const TFirstPaint rowPainted(form.Arquivos->viewport(), clock);
        form.Arquivos->SelectName(QString::fromLatin1(f.name));
        const qint64 handler = clock.elapsed();
        const qint64 loaded = WaitForText(form.WBResposta, last, clock, 60000);
        const std::string ours = pair(firstPaint, loaded);
        const qint64 firstPaintOfClick = rowPainted.At();
        // A plain escaped text page of the same file.
        std::string pre = "<!DOCTYPE html><meta charset=\"utf-8\"><pre>";
        for (char c : rtl::ReadFileBytes(form.TempXmlPath())) {
            if (c == '<') pre += "&lt;";
            else if (c == '&') pre += "&amp;";
            else pre += c;
        }
        const std::string prePath = (dir / "pre.html").string();
        rtl::WriteFileBytes(prePath, pre);
        Blank(form.WBResposta);
        clock.restart();
        form.WBResposta->load(QUrl::fromLocalFile(QString::fromStdString(prePath)));
        const qint64 plainLoaded = WaitForText(form.WBResposta, last, clock, 60000);
        const std::string plain = pair(firstPaint, plainLoaded);
        // The browser's own XML viewer on temp.xml.
        std::string viewer = "not measured";
        if (xmlViewer) {
            Blank(form.WBResposta);
            clock.restart();
            form.WBResposta->load(QUrl::fromLocalFile(QString::fromStdString(form.TempXmlPath())));
            const qint64 viewerLoaded = WaitForText(form.WBResposta, last, clock, 90000);
            viewer = viewerLoaded < 0 && firstPaint < 0 ? "nothing within 90 s" : pair(firstPaint, viewerLoaded);
        }
        std::printf("%-14s %6d %6.1fMB | %8lld ms | %10lld ms | %-15s | %-15s | %s\n", f.name, f.items,
                    static_cast<double>(size) / 1e6, static_cast<long long>(firstPaintOfClick),
                    static_cast<long long>(handler), ours.c_str(), plain.c_str(), viewer.c_str());
        std::fflush(stdout);
    }
    form.close();
    // The pane's answers to the keyboard and the menu, each file in a window
    // of its own, so that a pane still busy with one file does not delay the
    // next.
    std::printf("\nAnswers in the pane once it shows the file (a click inside it first):\n");
    for (const auto& f : files) {
        auto window = std::make_unique<app::TForm1>();
        window->show();
        while (!window->windowHandle()->isExposed()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        window->ListaDir->SetDirectory(QString::fromStdString(dir.string()));
        QElapsedTimer clock;
        clock.start();
        window->Arquivos->SelectName(QString::fromLatin1(f.name));
        const QString last = QStringLiteral("\"%1\"").arg(f.items);
        if (WaitForText(window->WBResposta, last, clock, 60000) < 0) {
            std::printf("%-14s the page did not load\n", f.name);
            continue;
        }
        const apptest::TPaneAnswers answers =
            apptest::AnswersInThePane(*window, QStringLiteral("nItem=\"%1\"").arg(f.items), limitMs);
        std::printf("%-14s %s\n", f.name, Figures(answers, limitMs).c_str());
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}
