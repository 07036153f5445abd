/*
 * Builds the product's main window around one UI mode and connects its show and hide commands to
 * the geometry layer. The constructor registers the mode first, then finds or creates the ribbon
 * tab and its two groups, and fills them from two constant tables. A triggered action calls a slot
 * of the window, which looks the layer up anew and passes the call on. Closing is decided by the
 * registered UI modes, and the version text at the end stands apart from the window.
 */
#include "product/ui/pOndrelMainWindow.h"

#include "product/ui/ondrelAboutBox.h"
#include "product/ui/pOndrelUI.h"

#include "framework/gui/shell/iMainUI.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>

#include <cstdio>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// Null when the layer does not exist or has another type, as dynamic_cast also turns null into
// null. The slots test for this and then do nothing, so the commands can be triggered without a
// document layer.
iGeometricsLayer* geometricsLayer() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// One command of the tab "&Vista": a child of the window with the text, the same tip as status
// tip and tool tip, and the icon; its object name is the slot's.
struct Command {
    // Doubles as the action's object name. It is a plain string, so renaming a slot does not
    // change it, while a wrong slot pointer fails to compile.
    const char* name;
    const char* text;
    const char* tip;
    const char* icon;
    void (pOndrelMainWindow::*slot)();
};

// Texts stand here untranslated; makeCommand passes them through tr8. The rows are inserted in
// table order.
const Command showCommands[] = {
    {"showAll", "Tutti", "Visualizza tutti gli oggetti precedentemente nascosti", ":/images/general/showall.png",
     &pOndrelMainWindow::showAll},
    {"showSelected", "Selezionati", "Visualizza tutti gli oggetti selezionati precedentemente nascosti",
     ":/images/general/showsel.png", &pOndrelMainWindow::showSelected},
};

const Command hideCommands[] = {
    {"hideAll", "Tutti", "Nasconde tutti gli oggetti", ":/images/general/hideall.png", &pOndrelMainWindow::hideAll},
    {"hideSelected", "Selezionati", "Nasconde tutti gli oggetti selezionati", ":/images/general/hidesel.png",
     &pOndrelMainWindow::hideSelected},
    {"hideUnSelected", "Non selezionati", "Nasconde tutti gli oggetti non selezionati",
     ":/images/general/hideunsel.png", &pOndrelMainWindow::hideUnSelected},
};

QAction* makeCommand(pOndrelMainWindow* window, const Command& command) {
    auto* action = new QAction(QIcon(QString::fromLatin1(command.icon)), tr8(command.text), window);
    action->setObjectName(QString::fromLatin1(command.name));
    const QString tip = tr8(command.tip);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    QObject::connect(action, &QAction::triggered, window, command.slot);
    return action;
}

} // namespace

pOndrelMainWindow::pOndrelMainWindow(QWidget* parent, Qt::WindowFlags flags) : SarnetMainWindow(parent, flags) {
    setWindowTitle(Sarnet::getAppVersionString());

    // The UI is handed to addUi before the tab is looked up, and the pointer is used further on to
    // fill the ribbon.
    auto* ui = new pOndrelUI;
    addUi(ui, QStringLiteral("Vesk"), QString::fromLatin1(MainUIId), QIcon());

    // The tab may already be there, so it is searched by id first; -1 means not found. The lambda
    // below copies the index, so it has to come after this step.
    int tab = ui->findRibbonTab(QString::fromLatin1(ViewTabId));
    if (tab == -1)
        tab = ui->addRibbonTab(tr8("&Vista"), QString::fromLatin1(ViewTabId), QIcon());
    // The group of the id, added under `title` when the tab does not have it yet.
    auto group = [ui, tab](const char* id, const char* title) {
        const int found = ui->findRibbon(tab, QString::fromLatin1(id));
        return found != -1 ? found : ui->addRibbon(tab, tr8(title), QString::fromLatin1(id));
    };
    const int show = group(ShowGroupId, "Visualizza");
    for (const Command& command : showCommands)
        ui->insertRibbonAction(tab, show, makeCommand(this, command), QString(), 0, 0);
    const int hide = group(HideGroupId, "Nascondi");
    for (const Command& command : hideCommands)
        ui->insertRibbonAction(tab, hide, makeCommand(this, command), QString(), 0, 0);

    ui->setAboutBox(new ondrelAboutBox(this, Qt::SplashScreen));
}

pOndrelMainWindow::~pOndrelMainWindow() = default;

void pOndrelMainWindow::postInitialize() {
    // The base step runs first, so the layer chosen here is the last one set by this method.
    SarnetMainWindow::postInitialize();
    iLayersManager::setCurrentLayer(std::string("iGeometricsLayer"));
}

void pOndrelMainWindow::showAll() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->showAll();
}

void pOndrelMainWindow::showSelected() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->showSelected();
}

void pOndrelMainWindow::hideAll() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->hideAll();
}

void pOndrelMainWindow::hideSelected() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->hideSelected();
}

void pOndrelMainWindow::hideUnSelected() {
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->hideUnSelected(nullptr);
}

void pOndrelMainWindow::closeEvent(QCloseEvent* event) {
    // Null entries are skipped. A refusal returns before the base handler, which therefore runs
    // only when no mode objected.
    for (iMainUI* ui : getUIList())
        if (ui && !ui->canQuit()) {
            event->ignore();
            return;
        }
    event->accept();
    SarnetMainWindow::closeEvent(event);
}

extern "C" const char* getVersionString() {
    static char text[128] = "";
    // An empty first character marks the buffer as not yet filled. "Vesk - 1.0.4" takes 12
    // characters and the closing zero, well within 128. The buffer is static, so callers must not
    // free it.
    if (text[0] == '\0')
        std::snprintf(text, sizeof text, "%s - %s%s", "Vesk", "1.0.4", "");
    return text;
}
