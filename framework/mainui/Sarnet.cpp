/*
 * Forwards static calls to the main window, its UI modes, the managers and the application, and
 * keeps the little state that has to outlive a single call in one process-wide record. The
 * launcher's constructor fills that record and wires the managers together; after that, the
 * statics find the window through getMainWindow on each call, so they need no facade object.
 * Ribbon and palette calls take one more step and narrow the mode found by id to SarnetMainUI
 * before they forward. Actions and start-up entries are kept in the record itself, the first by id
 * with the last one winning, the second as a list where the first one wins.
 */
#include "framework/mainui/Sarnet.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/shell/iSlidingDockGadget.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QTranslator>
#include <QVariant>

KESTRUM_REGISTER(Sarnet)

namespace {

// The process-wide state of the facade.
struct FacadeState {
    QString appName;
    QString appVersion;
    QString fileExtension;
    // Not owned and not guarded: only the launcher's constructor writes it, and the facade's
    // destructor leaves it set.
    iApplication* application = nullptr;
    // Guarded: a window destroyed before the facade is never handed out again.
    QPointer<SarnetMainWindow> mainWindow;
    Sarnet* instance = nullptr;
    QMap<QString, QAction*> actions;
    std::vector<iStartupCBItem> startupItems;
};

FacadeState& state() {
    // Built on the first call, so code that runs during static initialisation can already use the
    // record, whatever the order of the translation units.
    static FacadeState s;
    return s;
}

// Text, status tip, icon, extended tool tip and shortcut, as both action makers set them.
void describeAction(QAction* action, const QString& text, const QString& statusTip, const QString& iconPath,
                    const QString& description, const QString& shortcut) {
    action->setText(text);
    action->setStatusTip(statusTip);
    action->setIcon(QIcon(iconPath));
    action->setToolTip(makeExtendedToolTip(text, description));
    // Portable text is read with untranslated key names, so a string such as "Ctrl+S" gives the
    // same shortcut under any interface language.
    action->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
}

// The help page of the action for the dynamic help. Nothing reaches through the facade's
// application: the main window registers its own action before the facade exists.
void registerHelpPage(QAction* action, const QString& page) {
    // The cast also gives null when the running application is of another class or there is none;
    // the page is then dropped and the action is otherwise complete.
    if (qobject_cast<iApplication*>(QCoreApplication::instance()))
        iApplication::addDynamicHelpAction(action, page);
}

} // namespace

// m_launcher stays false here, which keeps the destructor from touching the instance record.
Sarnet::Sarnet() = default;

Sarnet::Sarnet(iApplication* application, SarnetMainWindow* mainWindow, iLayersManager* layersManager,
               iInteractorManager* interactorManager)
    : m_launcher(true) {
    FacadeState& s = state();
    s.application = application;
    s.mainWindow = mainWindow;
    // The window and the interactor manager may each be null. The interactor manager gets the
    // layers manager even without a window, and the layers manager is passed on without a null
    // check.
    if (mainWindow)
        mainWindow->setLayersManager(layersManager);
    if (interactorManager) {
        if (mainWindow)
            mainWindow->setInteractorManager(interactorManager);
        interactorManager->setLayersManager(layersManager);
    }

    const QString appDir = QCoreApplication::applicationDirPath();
    // Installing a translator does not give Qt ownership of it. It moves into m_translator only
    // when both loading and installing succeed; otherwise it is freed at the end of the
    // constructor, the member stays null and the destructor has nothing to remove.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(appDir + "/locale/qt_it.qm") &&
        QCoreApplication::installTranslator(translator.get()))
        m_translator = std::move(translator);

    // Only plug-in look-ups made from here on search this folder.
    QCoreApplication::addLibraryPath(appDir + "/qplugins");

    // These switches are process-wide, and the destructor does not turn them back on.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    iSlidingDockGadget::setAnimEnabled(false);

    // Recorded after the wiring: while the calls above run, getInstance still gives the earlier
    // value, null for a first facade, although getApplication already gives the new application.
    s.instance = this;
    // The window stays hidden while the plug-ins add their modes and buttons, until
    // showMainWindow.
    if (mainWindow)
        mainWindow->hide();
}

Sarnet::~Sarnet() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    // The comparison matters when two launcher facades overlap: if B was constructed after A, the
    // record names B, and destroying A must not clear it.
    if (m_launcher && state().instance == this)
        state().instance = nullptr;
}

void Sarnet::postInitialize() {
    if (SarnetMainWindow* window = getMainWindow()) {
        window->postInitialize();
        window->setCurrentUI(0);
    }
    iLayersManager::setCurrentLayer(std::string("iGeometricsLayer"));
    // Last, so that the application's callbacks run with UI mode 0 and the current layer already
    // set. It asks Qt for the running application and not the pointer stored by the constructor.
    if (auto* application = qobject_cast<iApplication*>(QCoreApplication::instance()))
        application->postInitialize();
}

void Sarnet::showMainWindow() {
    if (SarnetMainWindow* window = getMainWindow())
        window->showMaximized();
}

Sarnet* Sarnet::getInstance() {
    return state().instance;
}

// ---- application ---------------------------------------------------------------------------

void Sarnet::setAppName(const QString& name) {
    state().appName = name;
}

QString Sarnet::getAppName() {
    return state().appName;
}

void Sarnet::setAppVersion(const QString& version) {
    state().appVersion = version;
}

QString Sarnet::getAppVersion() {
    return state().appVersion;
}

void Sarnet::setHandledFileExtension(const QString& extension) {
    state().fileExtension = extension;
}

QString Sarnet::getHandledFileExtension() {
    return state().fileExtension;
}

QString Sarnet::getAppVersionString() {
    // Both values are filled in by one call, in a single pass, so a "%2" inside the name is not
    // taken for a marker: name "A%2" and version "3" give "A%2 - 3".
    return QString("%1 - %2").arg(state().appName, state().appVersion);
}

iApplication* Sarnet::getApplication() {
    return state().application;
}

SarnetMainWindow* Sarnet::getMainWindow() {
    // The guarded pointer is null before the launcher's constructor has run and again once that
    // window is destroyed; both cases fall through to the window class's own record.
    if (state().mainWindow)
        return state().mainWindow;
    return SarnetMainWindow::getInstance();
}

iLayersManager* Sarnet::getLayersManager() {
    // Comes from the manager class itself: the pointer given to the constructor is handed on there
    // but not stored in the record.
    return iLayersManager::getInstance();
}

iInteractorManager* Sarnet::getInteractorManager() {
    return iInteractorManager::getInteractorManager();
}

// ---- actions -------------------------------------------------------------------------------

QMap<QString, QAction*>& Sarnet::getMainActionsMap() {
    // This is the live map, so what a caller inserts or removes is what getAction sees next.
    return state().actions;
}

QAction* Sarnet::addAction(const QString& id, const QString& text, const QString& statusTip,
                           const QString& iconPath, const QString& description, const QString& shortcut,
                           const QString& helpPage) {
    auto* action = new QAction(getMainWindow());
    describeAction(action, text, statusTip, iconPath, description, shortcut);
    registerHelpPage(action, helpPage);
    state().actions[id] = action;
    return action;
}

QAction* Sarnet::addInteractorAction(const QString& id, const QString& interactorClass, const QString& text,
                                     const QString& statusTip, const QString& iconPath,
                                     const QString& description, const QString& shortcut,
                                     const QString& helpPage) {
    SarnetMainWindow* window = getMainWindow();
    kestrum::expectClass(interactorClass.toStdString(), "tool action");
    auto* action = new QAction(window);
    state().actions[id] = action;
    // The class name travels on the action, because the triggered signal carries only the checked
    // flag.
    action->setProperty("interactorClass", interactorClass);
    describeAction(action, text, statusTip, iconPath, description, shortcut);
    registerHelpPage(action, helpPage.isEmpty() ? interactorClass : helpPage);
    // With the window as receiver, Qt drops the connection when either the action or the window is
    // destroyed.
    if (window)
        QObject::connect(action, &QAction::triggered, window, &SarnetMainWindow::interactorActionTriggered);
    return action;
}

QAction* Sarnet::getAction(const QString& id) {
    // The non-const operator[] inserts a default value for an unknown key, which is where the null
    // entry comes from.
    return state().actions[id];
}

// ---- UI modes ------------------------------------------------------------------------------

iMainUI* Sarnet::getMainUI(const QString& mainUIId) {
    SarnetMainWindow* window = getMainWindow();
    return window ? window->getMainUI(mainUIId) : nullptr;
}

void Sarnet::addUi(iMainUI* ui, const QString& id, const QString& title, const QIcon& icon) {
    // The window takes the title before the id, the reverse of this function. Both are QString, so
    // a swap would still compile.
    if (SarnetMainWindow* window = getMainWindow())
        window->addUi(ui, title, id, icon);
}

// ---- ribbon and palettes -------------------------------------------------------------------
// These act only on a main UI mode of the class "SarnetMainUI" (or derived from it) and answer
// their failure value, changing nothing, when the id names no such mode.

namespace {

SarnetMainUI* mainUIMode(const QString& mainUIId) {
    // The cast passes null through, so a missing window and a mode of another class both end as
    // null and callers need a single check.
    return qobject_cast<SarnetMainUI*>(Sarnet::getMainUI(mainUIId));
}

} // namespace

// Returns nothing, so unlike the operations below it does not tell the caller whether the mode was
// found.
void Sarnet::addCentralView(const QString& mainUIId, iBaseView* view, const QString& title) {
    if (SarnetMainUI* ui = mainUIMode(mainUIId))
        ui->addCentralView(view, title);
}

int Sarnet::addRibbonTab(const QString& mainUIId, const QString& title, const QString& tabId, const QIcon& icon) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->addRibbonTab(title, tabId, icon) : -1;
}

int Sarnet::findRibbonTab(const QString& mainUIId, const QString& tabId) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->findRibbonTab(tabId) : -1;
}

int Sarnet::insertRibbon(const QString& mainUIId, int tab, int position, const QString& title,
                         const QString& groupId) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    // Only the mode is checked here; tab and position go on as given, so a -1 kept from a failed
    // addRibbonTab reaches the mode as the tab.
    return ui ? ui->insertRibbon(tab, position, title, groupId) : -1;
}

int Sarnet::addRibbon(const QString& mainUIId, int tab, const QString& title, const QString& groupId) {
    // Going through insertRibbon keeps the mode look-up and the failure value in one place.
    return insertRibbon(mainUIId, tab, -1, title, groupId);
}

int Sarnet::findRibbon(const QString& mainUIId, int tab, const QString& groupId) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->findRibbon(tab, groupId) : -1;
}

bool Sarnet::insertRibbonAction(const QString& mainUIId, int tab, int group, QAction* action,
                                const QString& itemId, int row, int column) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    // False covers two cases the caller cannot tell apart: no such mode, in which case nothing is
    // called, or a refusal by the mode itself.
    return ui && ui->insertRibbonAction(tab, group, action, itemId, row, column);
}

bool Sarnet::insertRibbonWidget(const QString& mainUIId, int tab, int group, QWidget* widget,
                                const QString& itemId, int row, int column) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui && ui->insertRibbonWidget(tab, group, widget, itemId, row, column);
}

QWidget* Sarnet::findRibbonWidget(const QString& mainUIId, int tab, int group, const QString& itemId) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->findRibbonWidget(tab, group, itemId) : nullptr;
}

int Sarnet::insertTabbedGroup(const QString& mainUIId, int position, const QString& title,
                              const QString& groupId, const QIcon& icon, const QString& toolTip) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->insertTabbedGroup(position, title, groupId, icon, toolTip) : -1;
}

int Sarnet::findTabbedGroupById(const QString& mainUIId, const QString& groupId) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->findTabbedGroupById(groupId) : -1;
}

int Sarnet::insertTabbedView(const QString& mainUIId, int group, int position, iBaseView* view,
                             const QString& title, const QString& viewId, const QIcon& icon,
                             const QString& toolTip) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    // As with the ribbon, group and position are passed on unchecked, including a -1 from
    // findTabbedGroupById.
    return ui ? ui->insertTabbedView(group, position, view, title, viewId, icon, toolTip) : -1;
}

int Sarnet::findTabbedViewById(const QString& mainUIId, int group, const QString& viewId) {
    SarnetMainUI* ui = mainUIMode(mainUIId);
    return ui ? ui->findTabbedViewById(group, viewId) : -1;
}

// ---- start-up entries ----------------------------------------------------------------------

bool Sarnet::registerStartupCallBack(const std::string& id, const std::string& title,
                                     const std::string& description, const std::string& iconPath,
                                     const std::string& callbackClass, void* data) {
    // The class has to be in the registry before its entry is registered. It is only looked up
    // here; no object is made.
    if (!Kestrum::findClass(callbackClass))
        return false;
    std::vector<iStartupCBItem>& items = state().startupItems;
    // The first entry keeps its id, unlike the actions map: registering "new", "open" and "new"
    // again leaves two entries, and the third call returns false.
    for (const iStartupCBItem& item : items)
        if (item.getId() == id)
            return false;
    // The item takes the icon path before the title, another order than this function's; as all
    // are strings, the compiler would not notice a swap.
    items.emplace_back(id, iconPath, title, description, callbackClass, data);
    return true;
}

const std::vector<iStartupCBItem>& Sarnet::getStartupCbItems() {
    // Later registrations show through this reference, but they may reallocate the vector, so do
    // not keep iterators or element addresses across one.
    return state().startupItems;
}
