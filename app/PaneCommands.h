#pragma once
// What the browser pane answers by itself, without waiting on its page:
// select all and copy (Ctrl+A, Ctrl+C, Ctrl+Insert and the menu's
// "Selecionar tudo" and "Copiar"), its context menu (a right click, the menu
// key, Shift+F10) and Tab / Shift+Tab out of it.
//
// The page's process takes seconds over a large tree once all of it is
// selected (a 9 MB NF-e: the browser's select all marks and repaints every
// element, about 2 s and its process busy for 3 to 9 s more; its copy
// serialises the selection as styled HTML, about 7 s; its menu gathers the
// selection again, about 5 s; Tab searches every element for a Tab stop, and
// the page has none). So select all is the window's own: it clears the
// page's selection and shows the page's mark of everything selected (one
// element); while that mark is on, copy puts the page's text (TPageText)
// less the folded groups' lines on the clipboard, as the browser's copy of
// its own select all would, and the X selection gets the same text. Any
// other selection, its text already here because the page reports it at
// every change, is copied as plain text. The menu is ours and shows at once,
// and Tab goes straight to the window's next control.
#include <functional>
#include <memory>

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>

#include "app/XmlPage.h"

class QMenu;
class QWebEngineView;

namespace app {

class TPaneCommands : public QObject {
    Q_OBJECT
public:
    // `tab(next)` moves the focus out of the pane, forwards or backwards.
    TPaneCommands(QWebEngineView* pane, std::function<void(bool next)> tab);

    // The text of the page at `address`, which the pane is about to show:
    // what select all copies while the pane shows that page.
    void ShowsPage(TPageText text, const QUrl& address);

    // The selection's text on the clipboard; with nothing selected the
    // clipboard keeps what it held. Right after a select all whose text is
    // not known yet (the page says which groups are folded), the copy waits
    // for it.
    void Copy();
    // Everything selected: on a page of ours the window's mark, on any other
    // the browser's own selection.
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
    // A select all by the window's mark: its text, once the page has said
    // which groups are folded.
    struct TAllSelected {
        QString text;
        bool known = false;
        bool copyQueued = false;  // a copy waiting for the text
    };

    void Watch(QObject* child);
    void CopyNow();
    void Fence(int rounds);
    // The mark goes (`onPage`: the page still shows it).
    void Unselect(bool onPage);
    // The mark goes if the page holds a selection of its own, made since
    // the mark came.
    void UnselectForOwnSelection();

    QWebEngineView* pane_;
    std::function<void(bool)> tab_;
    std::shared_ptr<const TPageText> text_;  // of the page at address_
    QUrl address_;
    std::shared_ptr<TAllSelected> all_;  // while the mark is on
    bool selectAllPending_ = false;      // the browser's: asked for, not yet reported by the page
    bool copyQueued_ = false;            // a copy waiting for that report
};

}  // namespace app
