#pragma once
// What the browser pane answers by itself, without waiting on its page:
// copy (Ctrl+C, Ctrl+Insert and the menu's "Copiar"), its context menu (a
// right click, the menu key, Shift+F10) and Tab / Shift+Tab out of it.
//
// The page's process takes seconds over a large tree once all of it is
// selected (a 9 MB NF-e: the browser's copy serialises the selection as
// styled HTML, about 7 s; its menu gathers the selection again, about 5 s;
// Tab searches every element for a Tab stop, and the page has none). The
// selected text is already here: the page reports it whenever the
// selection changes. So copy puts that text on the clipboard as plain text,
// the menu is ours and shows at once, and Tab goes straight to the window's
// next control. Select all stays the page's: the selection lives there.
#include <functional>

#include <QObject>
#include <QPoint>
#include <QString>

class QMenu;
class QWebEngineView;

namespace app {

class TPaneCommands : public QObject {
    Q_OBJECT
public:
    // `tab(next)` moves the focus out of the pane, forwards or backwards.
    TPaneCommands(QWebEngineView* pane, std::function<void(bool next)> tab);

    // The selection's text on the clipboard; with nothing selected the
    // clipboard keeps what it held. Right after a select all that the page
    // has not reported yet, the copy waits for it.
    void Copy();
    void SelectAll();

    // The menu, a document viewer's: "Copiar" (while something is
    // selected) and "Selecionar tudo". It deletes itself once closed.
    QMenu* PopupMenu(const QPoint& global);

    // The selection's text as copied: the page's text less the fold
    // markers, which the browser counts as one object character (U+FFFC)
    // each, at the start of a line before its start tag.
    static QString CopiedText(const QString& selected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QObject* child);
    void CopyNow();
    void Fence(int rounds);

    QWebEngineView* pane_;
    std::function<void(bool)> tab_;
    bool selectAllPending_ = false;  // asked for, not yet reported by the page
    bool copyQueued_ = false;        // a copy waiting for that report
};

}  // namespace app
