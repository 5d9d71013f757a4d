#pragma once
// Answers the message boxes that a window raises while an action runs: every
// 20 ms, the modal message box on screen (if any) is recorded and accepted.
// The timer belongs to the object, so nothing of it outlives the test.
#include <QApplication>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QTimer>

#include "tests/support/ShownText.h"

namespace apptest {

class ModalBoxCloser {
public:
    ModalBoxCloser() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++count_;
            text_ = box->text();
            shown_ = vxtest::ShownText(box);
            title_ = box->windowTitle();
            parent_ = box->parentWidget();
            center_ = box->frameGeometry().center();
            box->accept();
        });
        timer_.start();
    }
    ModalBoxCloser(const ModalBoxCloser&) = delete;
    ModalBoxCloser& operator=(const ModalBoxCloser&) = delete;

    // How many boxes were answered, and the last one's text, title, owner
    // and centre on the screen.
    int Count() const { return count_; }
    QString LastText() const { return text_; }
    // What the last box showed of its text (vxtest::ShownText).
    QString LastShownText() const { return shown_; }
    QString LastTitle() const { return title_; }
    const QWidget* LastParent() const { return parent_; }
    QPoint LastCenter() const { return center_; }

private:
    QTimer timer_;
    int count_ = 0;
    QString text_, shown_, title_;
    const QWidget* parent_ = nullptr;
    QPoint center_;
};

}  // namespace apptest
