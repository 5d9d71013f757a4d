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
    connect(pane->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && !awaited_.isEmpty() &&
            info.url() == awaited_) {
            awaited_.clear();
            hide();
        }
    });
}

void TPaneCover::Cover(const QString& text, const QUrl& awaited) {
    awaited_ = awaited;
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
