#include "app/FocusFrame.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

namespace {
constexpr int kWidth = 2;
}

TFocusFrame::TFocusFrame(QWidget* control, QWidget* parent) : QFrame(parent), control_(control) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kWidth, kWidth, kWidth, kWidth);
    layout->addWidget(control);
    setFocusProxy(control);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TFocusFrame::FocusChanged(QWidget* now) {
    const bool inside = now && (now == control_ || control_->isAncestorOf(now));
    if (inside == focused_) return;
    focused_ = inside;
    update();
}

void TFocusFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!focused_) return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
}

}  // namespace app
