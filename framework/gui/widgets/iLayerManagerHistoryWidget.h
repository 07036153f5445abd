#pragma once
// Back and forward buttons over the history of current layers kept by the layers manager. A
// click moves one step; holding a button down opens its menu of the layers before (nearest
// first) or after the current one, and choosing one goes there. The property editor shows the
// pair in its header.
//
// The widget follows the history's change notification; it does not own the history, and
// forgets it when the history is destroyed first.
//
// GUI thread only.

#include "ambrel_export.h"
#include "platform/nodwell/sigslot.h"

#include <QWidget>

class Kestrum;
class QAction;
class QMenu;
class QToolButton;
class iLayerManagerHistory;

class AMBREL_EXPORT iLayerManagerHistoryWidget : public QWidget, public iSlot {
    Q_OBJECT

public:
    // Both buttons disabled until a history is set.
    explicit iLayerManagerHistoryWidget(QWidget* parent = nullptr);
    ~iLayerManagerHistoryWidget() override;

    // Leaves the former history and follows `history` (null allowed), refreshing at once.
    void setHistoryManager(iLayerManagerHistory* history);
    iLayerManagerHistory* getHistoryManager() const { return m_history; }

    QToolButton* getBackButton() const { return m_back; }
    QToolButton* getForwardButton() const { return m_forward; }
    QMenu* getBackMenu() const { return m_backMenu; }
    QMenu* getForwardMenu() const { return m_forwardMenu; }

    // Refills both menus (each action's text the entry's class alias, its history index in
    // "_historylayerindex") and enables each button when the history can move that way.
    void slotUpdateState();

protected Q_SLOTS:
    void prevClicked(bool checked = false);
    void nextClicked(bool checked = false);
    // The history goes to the action's "_historylayerindex" when it has a valid one.
    void prevNextMenuTriggered(QAction* action);

private:
    void slotHistoryDestroyed(Kestrum* history);

    iLayerManagerHistory* m_history = nullptr; // not owned
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QMenu* m_backMenu = nullptr;
    QMenu* m_forwardMenu = nullptr;
};
