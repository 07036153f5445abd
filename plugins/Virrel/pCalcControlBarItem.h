#pragma once
// The option panel of selected calculation objects: the button "Esegui" with the menu of the
// calculation ("Calcolo") and of the data check ("Controllo dati..."), then the buttons of the
// actions "Elimina risultati", "Diagrammi", "Armatura" and "Stampa relazione", those that are
// registered. The result actions are enabled only while the selected calculation
// (brenmo::selectedCalculation: the first selected one) is valid; they are the application's own
// actions, so the state shows wherever they are. While they are off, the status bar says why
// (no calculation selected, or its results out of date). The panel follows the selection of "mCalcoliLayer" and the validity of the
// calculations that layer held when the panel was built.
// Registered as its class name (parent "iControlBarItem", version 1). GUI thread only.

#include "framework/gui/shell/iControlBarItem.h"

#include <string>

class QAction;
class QMenu;
class QToolButton;
class pCalculationGroup;

class pCalcControlBarItem : public iControlBarItem {
    Q_OBJECT
    KESTRUM_DECLARE(pCalcControlBarItem, iControlBarItem, 1)

public:
    pCalcControlBarItem();
    ~pCalcControlBarItem() override;

    // The selected calculation (brenmo::selectedCalculation), or null.
    static pCalculationGroup* selectedCalcolo();
    void updateActionsState();

    QToolButton* getRunButton() const { return m_runButton; }
    QMenu* getRunMenu() const { return m_runMenu; }

public Q_SLOTS:
    void slotExceptionCheck();

protected:
    void connectCalcSignals();
    void slotCalcChanged();
    void slotCalcValidChanged(Kestrum*, bool) { slotCalcChanged(); }
    // New results, or a failed run that left an invalid calculation invalid with a new reason.
    void slotCalcResultsChanged(pCalculationGroup*) { slotCalcChanged(); }

private:
    QToolButton* m_runButton = nullptr;
    QMenu* m_runMenu = nullptr;
    QAction* m_diagramsAction = nullptr;
    QAction* m_reportAction = nullptr;
    QAction* m_reinforcementAction = nullptr;
    QAction* m_checkResultsAction = nullptr;
    // Why the result actions were last found off (empty while they are on).
    std::string m_lastReason;
};
