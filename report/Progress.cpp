#include "report/Progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {

ProgressWindow::ProgressWindow(bool enabled, const QString& caption, int pageCount)
{
    if (!enabled || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setObjectName(QStringLiteral("ReportProgress"));
    dialog_->setWindowTitle(caption);
    dialog_->setLabelText(QStringLiteral(u"Gerando páginas..."));
    dialog_->setCancelButton(nullptr);
    dialog_->setRange(0, pageCount);
    dialog_->setMinimumDuration(0);
    dialog_->setValue(0);
    dialog_->show();
    QCoreApplication::processEvents();
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Step(int index)
{
    if (!dialog_)
        return;
    dialog_->setLabelText(QStringLiteral(u"Página %1 de %2").arg(index + 1).arg(dialog_->maximum()));
    dialog_->setValue(index + 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace report
