/*
 * Builds the option panel of the selected calculation and keeps its four result actions in step
 * with it. The constructor fills the panel, sets the actions' state once and then subscribes to
 * the layer and its calculations. Selection, validity and result signals all end in
 * updateActionsState, which looks up the selection afresh instead of using what the signal
 * carried. The last reason is kept between passes so that the status bar is not written again for
 * an unchanged state.
 */
#include "plugins/Virrel/pCalcControlBarItem.h"

#include "plugins/Virrel/pCalcCommands.h"

#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

} // namespace

pCalcControlBarItem::pCalcControlBarItem() {
    m_runButton = new QToolButton(this);
    m_runButton->setIcon(QIcon(":/images/calculation.png"));
    m_runButton->setIconSize(QSize(32, 32));
    m_runButton->setText(tr8("Esegui"));
    m_runButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_runButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_runButton->setPopupMode(QToolButton::InstantPopup);
    m_runButton->setToolTip(makeExtendedToolTip(
        tr8("Esegui"), tr8("Cliccare per visualizzare le operazioni che e' possibile effettuare sui calcoli selezionati")));
    addWidget(m_runButton, QString());

    m_runMenu = new QMenu(this);
    // An action that is not registered is left out of the menu; the button and its menu exist
    // either way.
    if (QAction* calculate = Sarnet::getAction("Virrel::calculate"))
        m_runMenu->addAction(calculate);
    // The plug-in runs the data check when this action triggers; connecting it here as well
    // would run the check twice.
    if (QAction* check = Sarnet::getAction("Virrel::exceptionCheck"))
        m_runMenu->addAction(check);
    m_runButton->setMenu(m_runMenu);

    // Hands the action back even when it is null, so the member of an unregistered action stays
    // null and updateActionsState passes over it.
    auto add = [this](const char* id) {
        QAction* action = Sarnet::getAction(id);
        if (action)
            addAction(action);
        return action;
    };
    // The pointer is not kept, so the removal of results is not switched on and off with the four
    // actions below.
    add("Virrel::removecalcresults");
    m_checkResultsAction = add("Virrel::risultativerifiche");
    m_diagramsAction = add("Virrel::diagrammi");
    m_reinforcementAction = add("Virrel::armatura");
    m_reportAction = add("Virrel::relazionecalcolo");

    // Has to follow the four assignments above, because it reads those members.
    updateActionsState();
    connectCalcSignals();
}

pCalcControlBarItem::~pCalcControlBarItem() = default;

pCalculationGroup* pCalcControlBarItem::selectedCalcolo() {
    return brenmo::selectedCalculation();
}

void pCalcControlBarItem::updateActionsState() {
    pCalculationGroup* calculation = selectedCalcolo();
    // A null calculation is passed on too. An empty reason is the only thing that switches the
    // actions on.
    const std::string why = brenmo::resultsUnavailableReason(calculation);
    const bool enabled = why.empty();
    // An action off says why in its tool tip; on, it has its own tool tip back (kept on the
    // action, which outlives the panel).
    static const char* const OwnToolTip = "virrelOwnToolTip";
    for (QAction* action : {m_checkResultsAction, m_diagramsAction, m_reinforcementAction, m_reportAction}) {
        if (!action)
            continue;
        // Saved only the first time. On a later pass the action may be showing a reason, and
        // saving that would lose its own tool tip for good.
        if (!action->property(OwnToolTip).isValid())
            action->setProperty(OwnToolTip, action->toolTip());
        action->setEnabled(enabled);
        action->setToolTip(enabled ? action->property(OwnToolTip).toString()
                                   : makeExtendedToolTip(action->text(), QString::fromStdString(why)));
    }
    // The status bar says why the result commands are off, once for each new reason.
    if (!enabled && why != m_lastReason)
        if (auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru")))
            ui->slotWriteStatusMessage(QString::fromStdString(why), 1);
    // Stored on every pass, also when empty, so a reason that comes back after the actions were on
    // is reported again: the sequence A, A, empty, A writes A twice.
    m_lastReason = why;
}

void pCalcControlBarItem::connectCalcSignals() {
    iNodeLayer* layer = iLayersManager::getLayer("mCalcoliLayer");
    if (!layer)
        return;
    // Connected before the early return below, so the panel follows the selection even when no
    // class is found to search for.
    layer->sigObjectsSelectionChanged.connect(this, &pCalcControlBarItem::slotCalcChanged);
    const iClassNameSet classes = korrin::classFamily(pCalculationGroup::staticClassName());
    if (classes.empty())
        return;
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects, &classes);
    for (const auto& node : objects)
        if (auto* calculation = dynamic_cast<pCalculationGroup*>(node.get())) {
            calculation->isValidChanged.connect(this, &pCalcControlBarItem::slotCalcValidChanged);
            calculation->resultsChanged.connect(this, &pCalcControlBarItem::slotCalcResultsChanged);
        }
}

void pCalcControlBarItem::slotCalcChanged() {
    updateActionsState();
}

void pCalcControlBarItem::slotExceptionCheck() {
    virrel::runDataCheck(this);
}
