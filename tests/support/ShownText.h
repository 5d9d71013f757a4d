#pragma once
// What a label, a message box or a tooltip shows of its text: the text as it
// stands, or the characters of the HTML that Qt takes it for (a text that
// looks like HTML, "<h1>", is HTML to a label or tooltip that guesses). The
// label's is what a screen reader reads of it.
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QTextDocument>

namespace vxtest {

inline QString ShownText(QLabel* label) {
    QAccessibleInterface* shown = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    return shown ? shown->text(QAccessible::Name) : QString();
}

inline QString ShownText(QMessageBox* box) {
    return ShownText(box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr);
}

// A tooltip is HTML when Qt::mightBeRichText says so (QToolTip's rule).
inline QString ShownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

}  // namespace vxtest
