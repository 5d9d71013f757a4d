#pragma once
// What the browser pane shows while it has not yet the file the window
// holds: a cover over the whole pane that says the file is loading, so
// that the pane never goes on showing the previous file beside the new
// file's model label (a large page can take seconds to load, and a page
// still busy with the previous file delays it further). The cover goes when
// the page it waits for first shows (the previous page's picture stays
// until then), or when it has loaded.
#include <QLabel>
#include <QUrl>

class QWebEngineView;

namespace app {

class TPaneCover : public QLabel {
    Q_OBJECT
public:
    // Over `pane`, hidden until Cover; follows the pane's page (set it first).
    explicit TPaneCover(QWebEngineView* pane);

    // Covers the pane, showing `text`, until the pane shows `awaited`; with
    // no address, until the next Cover.
    void Cover(const QString& text, const QUrl& awaited = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Uncover();

    QWebEngineView* pane_;
    QUrl awaited_;
    bool committed_ = false;  // the pane's page is the awaited one
};

}  // namespace app
