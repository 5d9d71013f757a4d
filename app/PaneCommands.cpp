#include "app/PaneCommands.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "report/QtText.h"

namespace app {

TPaneCommands::TPaneCommands(QWebEngineView* pane, std::function<void(bool next)> tab)
    : QObject(pane), pane_(pane), tab_(std::move(tab)) {
    // The keyboard and the mouse reach the page through a widget that the
    // view creates (anew) when the page's renderer attaches.
    pane->installEventFilter(this);
    for (QObject* child : pane->children()) Watch(child);
    QWebEnginePage* page = pane->page();
    // A click's empty selection may still come before the select all's.
    connect(page, &QWebEnginePage::selectionChanged, this, [this] {
        if (!pane_->page()->hasSelection()) return;
        if (all_) UnselectForOwnSelection();
        selectAllPending_ = false;
        if (copyQueued_) CopyNow();
    });
    // Another page (or the same again) has none of the mark.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { Unselect(false); });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (url != address_) text_.reset();
    });
    // Should the page still ask for its menu, it gets ours.
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu(pane_->mapToGlobal(at)); });
}

void TPaneCommands::Watch(QObject* child) {
    if (child->isWidgetType()) child->installEventFilter(this);
}

void TPaneCommands::ShowsPage(TPageText text, const QUrl& address) {
    Unselect(true);
    text_ = std::make_shared<const TPageText>(std::move(text));
    address_ = address;
}

void TPaneCommands::Copy() {
    if (all_) {
        if (all_->known)
            QApplication::clipboard()->setText(all_->text);
        else
            all_->copyQueued = true;
        return;
    }
    if (!selectAllPending_) return CopyNow();
    // The copy waits for the page to report the selection. Should it not
    // (everything was selected already), the page's answer to a second
    // script, sent once it has answered a first, says it has dealt with the
    // select all: a script's answer can overtake the key press that came
    // before it, as the two travel apart, but the page handles key presses
    // first and has long had that one by then.
    copyQueued_ = true;
    Fence(2);
}

void TPaneCommands::Fence(int rounds) {
    pane_->page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                 [guard = QPointer<TPaneCommands>(this), rounds](const QVariant& answer) {
                                     // No answer: the page went away.
                                     if (!guard || !answer.isValid() || !guard->copyQueued_) return;
                                     if (rounds > 1) return guard->Fence(rounds - 1);
                                     guard->selectAllPending_ = false;
                                     guard->CopyNow();
                                 });
}

void TPaneCommands::CopyNow() {
    copyQueued_ = false;
    const QWebEnginePage* page = pane_->page();
    if (!page || !page->hasSelection()) return;
    QApplication::clipboard()->setText(CopiedText(page->selectedText()));
}

void TPaneCommands::SelectAll() {
    QWebEnginePage* page = pane_->page();
    if (!text_) {  // not a page of ours
        selectAllPending_ = true;
        page->triggerAction(QWebEnginePage::SelectAll);
        return;
    }
    // Nothing to select before the page comes, and nothing more once all is.
    if (page->url() != address_ || all_) return;
    selectAllPending_ = copyQueued_ = false;
    all_ = std::make_shared<TAllSelected>();
    page->runJavaScript(QString::fromLatin1(kShowAllSelected), QWebEngineScript::ApplicationWorld);
    // Which groups are folded, so that their lines are left out, as the
    // browser leaves out hidden text; they stay as they are while the mark
    // is on, as a click takes it off.
    page->runJavaScript(QString::fromLatin1(kTickedMarkers), QWebEngineScript::ApplicationWorld,
                        [guard = QPointer<TPaneCommands>(this), all = all_, text = text_](const QVariant& answer) {
                            if (!guard || guard->all_ != all) return;  // taken off meanwhile
                            if (!answer.isValid()) return guard->Unselect(true);
                            std::vector<int> ticked;
                            for (const QVariant& k : answer.toList()) ticked.push_back(k.toInt());
                            all->text = QString::fromUtf8(text->Shown(ticked));
                            all->known = true;
                            // The X selection, as a selection in the page sets it.
                            QClipboard* clipboard = QApplication::clipboard();
                            if (clipboard->supportsSelection()) clipboard->setText(all->text, QClipboard::Selection);
                            if (all->copyQueued) clipboard->setText(all->text);
                        });
}

void TPaneCommands::UnselectForOwnSelection() {
    // The page's reports of its selection and the answers to the window's
    // scripts travel apart, so a report sent before the mark came may arrive
    // after it, even after the mark's text. The page itself is asked: its
    // scripts run in the order they were sent, so this one runs after the
    // mark's, which cleared the page's selection, and finds one only if the
    // page has made it since.
    pane_->page()->runJavaScript(QString::fromLatin1(kHasOwnSelection), QWebEngineScript::ApplicationWorld,
                                 [guard = QPointer<TPaneCommands>(this), all = all_](const QVariant& answer) {
                                     if (guard && guard->all_ == all && answer.toBool()) guard->Unselect(true);
                                 });
}

void TPaneCommands::Unselect(bool onPage) {
    if (!all_) return;
    all_.reset();
    if (onPage)
        pane_->page()->runJavaScript(QString::fromLatin1(kHideAllSelected), QWebEngineScript::ApplicationWorld);
}

QString TPaneCommands::CopiedText(const QString& selected) {
    static constexpr QChar kObject(0xFFFC);
    QString text;
    text.reserve(selected.size());
    bool lineStart = true;  // only blanks since the line began
    for (qsizetype k = 0; k < selected.size(); ++k) {
        const QChar c = selected[k];
        if (c == kObject && lineStart && k + 1 < selected.size() && selected[k + 1] == QLatin1Char('<')) continue;
        text += c;
        lineStart = c == QLatin1Char('\n') || (lineStart && c == QLatin1Char(' '));
    }
    return text;
}

QMenu* TPaneCommands::PopupMenu(const QPoint& global) {
    auto* menu = new QMenu(pane_);
    menu->setObjectName(QStringLiteral("PaneMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(report::ToQString("Copiar"), this, &TPaneCommands::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(all_ || selectAllPending_ || pane_->page()->hasSelection());
    QAction* all = menu->addAction(report::ToQString("Selecionar tudo"), this, &TPaneCommands::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu->popup(global);
    return menu;
}

bool TPaneCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pane_) {
        if (event->type() == QEvent::ChildAdded) Watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (watched != pane_->focusProxy()) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const Qt::KeyboardModifiers others = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
            if (key->matches(QKeySequence::Copy)) {
                Copy();
                return true;
            }
            if (key->matches(QKeySequence::SelectAll)) {
                SelectAll();
                return true;
            }
            // Shift with a key that moves changes the selection (the page has
            // none while the mark is on).
            static constexpr int kMoves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                             Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
            if ((key->modifiers() & Qt::ShiftModifier) && std::ranges::find(kMoves, key->key()) != std::end(kMoves))
                Unselect(true);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & others)) {
                tab_(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
            if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                const QRect area(pane_->mapToGlobal(QPoint(0, 0)), pane_->size());
                PopupMenu(area.contains(QCursor::pos()) ? QCursor::pos() : area.topLeft() + QPoint(20, 20));
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton) {
                // A press in the page drops any selection (or starts a new one).
                if (event->type() == QEvent::MouseButtonPress) Unselect(true);
                return false;
            }
            if (event->type() == QEvent::MouseButtonPress) {
                pane_->setFocus(Qt::MouseFocusReason);  // as a click inside the pane does
                PopupMenu(mouse->globalPosition().toPoint());
            }
            return true;
        }
        case QEvent::ContextMenu:  // after a right press, which showed the menu already
            if (static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                PopupMenu(static_cast<const QContextMenuEvent*>(event)->globalPos());
            return true;
        default:
            return false;
    }
}

}  // namespace app
