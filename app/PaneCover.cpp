#include "app/PaneCover.h"

#include <QEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace app {

TPaneCover::TPaneCover(QWebEngineView* pane) : QLabel(pane), pane_(pane) {
    setObjectName(QStringLiteral("PaneCover"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
    setPalette(colours);
    setTextFormat(Qt::PlainText);
    hide();
    pane->installEventFilter(this);
    // The cover goes once the page it waits for shows: at its first frame
    // that fills the pane (the contents take its size; a renderer that has
    // just started may draw its first frames at the pane's size before the
    // window was maximised), or at the end of its load should no such frame
    // come first.
    QWebEnginePage* page = pane->page();
    connect(page, &QWebEnginePage::urlChanged, this,
            [this](const QUrl& url) { committed_ = !awaited_.isEmpty() && url == awaited_; });
    connect(page, &QWebEnginePage::contentsSizeChanged, this, [this](const QSizeF& size) {
        // Less a vertical scroll bar's width, with room to spare.
        constexpr int kScrollBar = 40;
        if (committed_ && size.width() * pane_->zoomFactor() >= pane_->width() - kScrollBar) Uncover();
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && !awaited_.isEmpty() &&
            info.url() == awaited_)
            Uncover();
    });
}

void TPaneCover::Uncover() {
    awaited_.clear();
    committed_ = false;
    hide();
}

void TPaneCover::Cover(const QString& text, const QUrl& awaited) {
    awaited_ = awaited;
    committed_ = false;
    setText(text);
    setGeometry(pane_->rect());
    raise();
    show();
}

bool TPaneCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pane_ && event->type() == QEvent::Resize) setGeometry(pane_->rect());
    return QLabel::eventFilter(watched, event);
}

}  // namespace app
