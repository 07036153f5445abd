/*
 * Fills two button menus from a layer history and turns clicks into moves of that history. A
 * refill starts from empty menus and stores each entry's history index on its action, where the
 * menu slot reads it back. The click slots change nothing on screen themselves: the history moves,
 * its historyChanged signal calls slotUpdateState, and that renews menus and button states. The
 * history is held by a plain pointer, so the sigDestroyed connection is what tells the widget to
 * drop it.
 */
#include "framework/gui/widgets/iLayerManagerHistoryWidget.h"

#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/scene/document/iLayersManager.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include "translation/LingweText.h"

namespace {
using lingwe::tr8;

QToolButton* makeHistoryButton(QWidget* parent, const char* icon, const char* title, const char* description,
                        QMenu* menu) {
    auto* button = new QToolButton(parent);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setPopupMode(QToolButton::DelayedPopup);
    button->setIcon(QIcon(icon));
    button->setToolTip(makeExtendedToolTip(tr8(title), tr8(description)));
    button->setMenu(menu);
    return button;
}

void addEntry(QMenu* menu, const std::string& layerName, int index) {
    QAction* action = menu->addAction(QString::fromStdString(Kestrum::getClassAlias(layerName)));
    action->setProperty("_historylayerindex", index);
}

// Empties the menu. The actions go later: the one chosen may still be in delivery when the
// history's notification refills the menus.
void clearMenu(QMenu* menu) {
    // A copy of the list, since removeAction changes the menu's own list during the loop. A
    // removed action is still a child of the menu, so it goes with the menu if the deferred
    // deletion has not run by then.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        menu->removeAction(action);
        action->deleteLater();
    }
}
} // namespace

iLayerManagerHistoryWidget::iLayerManagerHistoryWidget(QWidget* parent) : QWidget(parent) {
    m_backMenu = new QMenu(this);
    m_forwardMenu = new QMenu(this);
    m_back = makeHistoryButton(
        this, ":/images/back.png", "Torna indietro",
        "Torna al database precedente (Tenere premuto il pulsante sinistro del mouse per la lista)",
        m_backMenu);
    m_forward = makeHistoryButton(
        this, ":/images/forward.png", "Vai avanti",
        "Torna al database successivo (Tenere premuto il pulsante sinistro del mouse per la lista)",
        m_forwardMenu);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_back);
    layout->addWidget(m_forward);
    connect(m_back, &QToolButton::clicked, this, &iLayerManagerHistoryWidget::prevClicked);
    connect(m_forward, &QToolButton::clicked, this, &iLayerManagerHistoryWidget::nextClicked);
    connect(m_backMenu, &QMenu::triggered, this, &iLayerManagerHistoryWidget::prevNextMenuTriggered);
    connect(m_forwardMenu, &QMenu::triggered, this, &iLayerManagerHistoryWidget::prevNextMenuTriggered);
    slotUpdateState();
}

iLayerManagerHistoryWidget::~iLayerManagerHistoryWidget() {
    // The history is not owned and may live on, so its signals must lose this receiver here.
    disconnect_all();
}

void iLayerManagerHistoryWidget::setHistoryManager(iLayerManagerHistory* history) {
    // Also runs when the same history is set again, which keeps one connection to each signal
    // instead of two.
    if (m_history) {
        m_history->historyChanged.disconnect(this);
        m_history->sigDestroyed.disconnect(this);
    }
    m_history = history;
    if (m_history) {
        slotUpdateState();
        m_history->historyChanged.connect(this, &iLayerManagerHistoryWidget::slotUpdateState);
        m_history->sigDestroyed.connect(this, &iLayerManagerHistoryWidget::slotHistoryDestroyed);
    } else {
        slotUpdateState();
    }
}

void iLayerManagerHistoryWidget::slotHistoryDestroyed(Kestrum*) {
    // Cleared before the refresh, so that slotUpdateState takes its null branch and does not query
    // a history in destruction.
    m_history = nullptr;
    slotUpdateState();
}

void iLayerManagerHistoryWidget::slotUpdateState() {
    clearMenu(m_backMenu);
    clearMenu(m_forwardMenu);
    if (!m_history) {
        m_back->setEnabled(false);
        m_forward->setEnabled(false);
        return;
    }
    const int current = m_history->getCurrentIndex();
    const bool canBack = m_history->canGoPrev();
    const bool canForward = m_history->canGoNext();
    if (canBack) {
        // Counting down relies on getPrevClasses giving the nearest entry first. With current
        // index 3 the back menu gets 2, 1, 0 and the forward menu below gets 4, 5 and so on.
        int index = current - 1;
        for (const std::string& name : m_history->getPrevClasses())
            addEntry(m_backMenu, name, index--);
    }
    if (canForward) {
        int index = current + 1;
        for (const std::string& name : m_history->getNextClasses())
            addEntry(m_forwardMenu, name, index++);
    }
    m_back->setEnabled(canBack);
    m_forward->setEnabled(canForward);
}

void iLayerManagerHistoryWidget::prevClicked(bool) {
    if (m_history)
        m_history->goPrev();
}

void iLayerManagerHistoryWidget::nextClicked(bool) {
    if (m_history)
        m_history->goNext();
}

void iLayerManagerHistoryWidget::prevNextMenuTriggered(QAction* action) {
    if (!m_history || !action)
        return;
    bool ok = false;
    // Read before goTo, whose notification empties the menus. An action without a usable number
    // leaves ok false, and the history then stays where it is.
    const int index = action->property("_historylayerindex").toInt(&ok);
    if (ok)
        m_history->goTo(index);
}
