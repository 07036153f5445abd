/*
 * Decides which panel the control bar shows and keeps at most one in the host layout. A started
 * tool's class, or the common class of the selected nodes, is looked up in a static map that gives
 * the panel's class name, and the panel is created from that name through the Kestrum registry.
 * Tool panels are tied to their tool and have their options loaded on start and saved when the
 * current tool changes or finishes; object panels have neither. Registered callback objects are
 * attached to a new panel and run after its own load and save.
 */
#include "framework/gui/shell/iControlBarManager.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iMainWindow.h"
#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QHBoxLayout>
#include <QScrollBar>

#include <algorithm>
#include <memory>

AMBREL_REGISTER(iControlBarManager)

namespace {
iInteractor* runningInteractor() {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    return manager ? manager->getCurrentInteractor() : nullptr;
}

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// Passing the byte count keeps the length exact, even with a zero byte inside the text.
std::string toStd(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The first registration of a class stays: a second one for the same key returns false and does
// not replace the stored panel class.
bool registerPair(QMap<QString, QString>& map, const char* key, const char* value) {
    const QString name = fromUtf8(key);
    if (map.contains(name))
        return false;
    map.insert(name, fromUtf8(value));
    return true;
}

// On false, value is left as the caller set it.
bool lookUp(const QMap<QString, QString>& map, const char* key, std::string& value) {
    const auto found = map.constFind(fromUtf8(key));
    if (found == map.constEnd())
        return false;
    value = toStd(found.value());
    return true;
}
} // namespace

// The map is built on the first call, so a registration made during static initialisation of
// another source file already finds it constructed. The two accessors below work the same way.
QMap<QString, QString>& iControlBarManager::_tbariamap() {
    static QMap<QString, QString> map;
    return map;
}

QMap<QString, QString>& iControlBarManager::_tbarobjmap() {
    static QMap<QString, QString> map;
    return map;
}

QMultiMap<std::string, std::string>& iControlBarManager::_cbitemscallbacks() {
    static QMultiMap<std::string, std::string> map;
    return map;
}

iControlBarManager::iControlBarManager() {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scroll = new iScrollWidget;
    // The host follows the viewport's size, so a narrow panel gets the whole bar; scrolling starts
    // only when the panel's minimum width exceeds the viewport.
    m_scroll->setWidgetResizable(true);
    // A panel wider than the bar scrolls: with the scroll bar under it (the bar growing by the
    // scroll bar's height) and by dragging.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The range changes when a panel starts or stops overflowing the bar, which is when the height
    // for the scroll bar has to be added or taken away.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &iControlBarManager::fitHeight);
    layout->addWidget(m_scroll);

    auto* hostWidget = new QWidget;
    m_host = new QHBoxLayout(hostWidget);
    m_host->setContentsMargins(0, 0, 0, 0);
    m_host->setSpacing(1);
    m_scroll->setWidget(hostWidget);

    // The connection is made only here, so the interactor manager has to exist before the bar for
    // panel states to be saved on a tool change.
    if (iInteractorManager* manager = iInteractorManager::getInteractorManager())
        manager->sigCurrentInteractorChanging.connect(this, &iControlBarManager::slotCurrentInteractorChanging);
}

iControlBarManager::~iControlBarManager() {
    // The model's signals must not reach a half-destroyed bar.
    iBaseView::setViewModel(nullptr);
}

// The content counts for at least 60, and the scroll bar's height comes on top while there is
// something to scroll. With a scroll bar 15 high, a host needing 48 gives 60 or 75, and one
// needing 70 gives 70 or 85.
void iControlBarManager::fitHeight() {
    const QScrollBar* bar = m_scroll->horizontalScrollBar();
    const QWidget* host = m_scroll->widget();
    const int content = host ? std::max(60, host->minimumSizeHint().height()) : 60;
    setMinimumHeight(content + (bar->maximum() > bar->minimum() ? bar->sizeHint().height() : 0));
}

// ---- registration ---------------------------------------------------------------------------------

bool iControlBarManager::registerInteractorItemClass(const char* toolClass, const char* panelClass) {
    // The results of these checks are not used: the pair is stored whatever they return, unlike in
    // registerItemInitCallBack.
    if (toolClass && panelClass) {
        kestrum::expectClass(toolClass, "control-bar panel (tool class)");
        kestrum::expectClass(panelClass, "control-bar panel");
    }
    return registerPair(_tbariamap(), toolClass, panelClass);
}

bool iControlBarManager::registerObjectItemClass(const char* objectClass, const char* panelClass) {
    if (objectClass && panelClass) {
        kestrum::expectClass(objectClass, "control-bar panel (object class)");
        kestrum::expectClass(panelClass, "control-bar panel");
    }
    return registerPair(_tbarobjmap(), objectClass, panelClass);
}

bool iControlBarManager::registerItemInitCallBack(const char* panelClass, const char* callBackClass) {
    if (!panelClass || !callBackClass)
        return false;
    // The first result is kept instead of returning on it, so that the callback class is checked
    // too when the panel class fails.
    const bool panel = kestrum::expectClass(panelClass, "control-bar panel callback (panel class)", true);
    if (!kestrum::expectClass(callBackClass, "control-bar panel callback", true) || !panel)
        return false;
    QMultiMap<std::string, std::string>& map = _cbitemscallbacks();
    // A pair that is already present counts as success and is not inserted again, so the callback
    // is not listed twice for the panel class.
    if (map.contains(panelClass, callBackClass))
        return true;
    map.insert(panelClass, callBackClass);
    return true;
}

bool iControlBarManager::getObjectItemClass(const char* objectClass, std::string& panelClass) {
    return lookUp(_tbarobjmap(), objectClass, panelClass);
}

bool iControlBarManager::getInteractorItemClass(const char* toolClass, std::string& panelClass) {
    return lookUp(_tbariamap(), toolClass, panelClass);
}

// One state per pair of panel class and tool class: two tools that share iContControlBarItem keep
// separate options, as the tool's class name follows the underscore.
QString iControlBarManager::stateName(const iControlBarItem* panel, const iInteractor* tool) {
    return fromUtf8(panel->getClassName()) + "_" + fromUtf8(tool->getClassName());
}

// ---- panels ---------------------------------------------------------------------------------------

iControlBarItem* iControlBarManager::getCurrentControlItem() const {
    // Null for an empty bar, and also when the first widget is not a panel, since
    // setCurrentControl accepts a plain QWidget.
    QLayoutItem* first = m_host->itemAt(0);
    return first ? dynamic_cast<iControlBarItem*>(first->widget()) : nullptr;
}

void iControlBarManager::removeCurrentControl() {
    while (QLayoutItem* item = m_host->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hiding and unparenting take the panel off the bar at once, while deleteLater puts
            // off its destruction, so a slot of the panel that is still running can return first.
            // Losing its parent also makes an iOCControlBarItem let go of the scroll area.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller. Deleting it does not delete the widget it
        // held.
        delete item;
    }
}

void iControlBarManager::setCurrentControl(QWidget* widget) {
    if (widget)
        m_host->addWidget(widget);
    // The layout is brought up to date at once, so that fitHeight measures the new panel and not
    // the previous content.
    m_host->activate();
    fitHeight();
}

// An empty id list allows panels in every main UI. Otherwise the current UI's id must be listed,
// and without a main window the answer is no.
bool iControlBarManager::canInstantiateControlBarItem() const {
    if (m_mainUIIds.empty())
        return true;
    iMainWindow* window = iMainWindow::getInstance();
    if (!window)
        return false;
    const std::string current = window->getCurMainUIID();
    return std::find(m_mainUIIds.begin(), m_mainUIIds.end(), current) != m_mainUIIds.end();
}

iControlBarItem* iControlBarManager::createItem(const QString& panelClass) {
    // The unique_ptr deletes an object that turns out not to be a panel. After release the caller
    // owns the panel until setCurrentControl puts it into the host layout.
    std::unique_ptr<Kestrum> object(Kestrum::newClass(toStd(panelClass)));
    auto* item = dynamic_cast<iControlBarItem*>(object.get());
    if (!item)
        return nullptr; // not a panel: discarded
    object.release();
    return item;
}

void iControlBarManager::saveItemState(iControlBarItem* item, iInteractor* tool) {
    // When the state cannot be opened for writing, neither the panel nor its callbacks are asked
    // to save.
    iSettings settings(stateName(item, tool), iSettings::iOpenWrite, iSettings::iPlaceUser);
    if (!settings.isOpen())
        return;
    item->saveState(settings);
    callRegisteredItemsSaveStateCB(item, settings);
}

void iControlBarManager::interactorStarted() {
    if (!canInstantiateControlBarItem())
        return;
    iInteractor* tool = runningInteractor();
    if (!tool)
        return;
    const QString panelClass = _tbariamap().value(fromUtf8(tool->getClassName()));
    if (panelClass.isEmpty())
        return; // no panel: the one shown stays
    // Created before the old panel is removed, so a class that gives no panel leaves the bar as it
    // was. The tool is current at this moment, which is how the panel's constructor finds it.
    iControlBarItem* item = createItem(panelClass);
    if (!item)
        return;
    removeCurrentControl();
    // Must come before the state is loaded, because loadState writes to the tool that
    // getInteractor returns. It also marks the panel as a tool's panel for the later saves.
    item->setInteractor(tool);
    callRegisteredItemsInitCB(item);
    {
        iSettings settings(stateName(item, tool), iSettings::iOpenRead, iSettings::iPlaceUser);
        if (settings.isOpen()) {
            item->loadState(settings);
            callRegisteredItemsLoadStateCB(item, settings);
        } else {
            // The registered load callbacks are not run in this case; there are no settings to
            // hand them.
            item->loadFirstState();
        }
        setCurrentControl(item);
    }
}

void iControlBarManager::slotCurrentInteractorChanging() {
    iInteractor* current = runningInteractor();
    if (!current)
        return;
    iControlBarItem* item = getCurrentControlItem();
    // Only a tool's panel has a state file; an object panel (no tool of its own) has none.
    if (item && item->ownInteractor() == current)
        saveItemState(item, current);
}

void iControlBarManager::interactorFinished() {
    if (!canInstantiateControlBarItem())
        return;
    // An immediate tool run over a running tool ("Calcolo" from the ribbon while a results tool
    // runs) has no panel of its own: the running tool's panel stays, with its state.
    if (iInteractor* tool = runningInteractor(); tool && tool->isImmediate()) {
        iInteractorManager* manager = iInteractorManager::getInteractorManager();
        if (manager && manager->getCount() > 0)
            return;
    }
    // Only a tool's panel has a state file; an object panel (no tool of its own) has none.
    if (iControlBarItem* item = getCurrentControlItem())
        if (iInteractor* tool = item->ownInteractor())
            saveItemState(item, tool);
    // With the tool's options saved, the bar falls back to the panel for the selection, or to
    // none.
    layerSelectionChanged();
}

// Shows the panel for the current selection unless a tool holds the bar. A tool that is not
// persistent holds it until its state is ended, closed or canceled; a persistent one lets the
// selection change the panel while it runs.
void iControlBarManager::layerSelectionChanged() {
    if (!canInstantiateControlBarItem())
        return;
    if (iInteractor* tool = runningInteractor()) {
        const int state = tool->getState();
        if (!tool->isPersistent() && state != iInteractor::StateEnded && state != iInteractor::StateClosed &&
            state != iInteractor::StateCanceled)
            return; // a running tool keeps the bar
    }
    // Stays empty without a model, which then clears the bar like an empty selection.
    iNodeList selection;
    if (iBaseModel* model = getViewModel())
        model->getSelectionList(selection);
    if (selection.empty()) {
        removeCurrentControl();
        return;
    }
    // The first node's class is the reference for the rest: three nodes of one class lead to that
    // class's panel, while a single node of another class leaves the bar empty.
    const std::string className = selection.front()->className();
    for (const osg::ref_ptr<osg::Node>& node : selection)
        if (className != node->className()) {
            removeCurrentControl(); // a mixed selection has no panel
            return;
        }
    const QString panelClass = _tbarobjmap().value(QString::fromStdString(className));
    if (panelClass.isEmpty()) {
        removeCurrentControl();
        return;
    }
    if (iControlBarItem* shown = getCurrentControlItem())
        if (fromUtf8(shown->getClassName()) == panelClass)
            return; // the same panel stays, not rebuilt
    // Here the old panel goes first, unlike in interactorStarted: it belongs to another selection,
    // so the bar stays empty if the new one cannot be created.
    removeCurrentControl();
    iControlBarItem* item = createItem(panelClass);
    if (!item)
        return;
    // No setInteractor and no load: the panel has no tool of its own, which is how the save paths
    // recognise it and pass over it.
    callRegisteredItemsInitCB(item);
    setCurrentControl(item);
}

void iControlBarManager::setViewModel(iBaseModel* model) {
    // The panel is taken down before the base lets go of the model.
    if (!model) {
        removeCurrentControl();
        iBaseView::setViewModel(nullptr);
        return;
    }
    // Setting the same model again does nothing, so its signals are not connected a second time.
    if (!canSetModel(model) || model == getViewModel())
        return;
    // The base drops every connection of the old model and stores the new one.
    iBaseView::setViewModel(model);
    model->sigObjectsSelectionChanged.connect(this, &iControlBarManager::layerSelectionChanged);
    model->sigSelectedObjectsRemoved.connect(this, &iControlBarManager::layerSelectionChanged);
    model->sigAllObjectsRemoved.connect(this, &iControlBarManager::layerSelectionChanged);
    // The new model may already have a selection, for which no signal will come.
    layerSelectionChanged();
}

// ---- callbacks ------------------------------------------------------------------------------------

std::vector<std::string> iControlBarManager::callBackClasses(const iControlBarItem* item) {
    // QMultiMap gives the values of a key the most recently inserted first.
    const QList<std::string> names = _cbitemscallbacks().values(item->getClassName());
    // The names are a copy, newest registration first: A registered before B gives B, A. Callbacks
    // can therefore register further classes without disturbing a loop over this list.
    return std::vector<std::string>(names.begin(), names.end());
}

// Finds or creates the panel's one callback of this class, so that init, loadState and saveState
// reach the same object and it can keep data between them.
iControlBarItemCallBack* iControlBarManager::instantiateCallBackItem(const char* className, iControlBarItem* item) {
    if (!className || !item)
        return nullptr;
    if (iControlBarItemCallBack* found = item->findCallBackItem(className))
        return found;
    std::unique_ptr<Kestrum> object(Kestrum::newClass(className));
    auto* callBack = dynamic_cast<iControlBarItemCallBack*>(object.get());
    // If addCallBackItem refuses the object, ownership has not passed to the panel and the
    // unique_ptr deletes it on return.
    if (!callBack || !item->addCallBackItem(callBack))
        return nullptr; // not a callback (or made under another name): discarded
    // The panel owns the callback from here on, and its destructor deletes it.
    object.release();
    return callBack;
}

// The lookup uses the panel's exact class name: a callback registered for iOCControlBarItem is not
// run for an iContControlBarItem, although that class derives from it.
void iControlBarManager::callRegisteredItemsInitCB(iControlBarItem* item) {
    for (const std::string& name : callBackClasses(item))
        if (iControlBarItemCallBack* callBack = instantiateCallBackItem(name.c_str(), item))
            callBack->init(item);
}

// Gets the settings object the panel has just read from, so a callback's entries lie in the same
// state as the panel's and need keys of their own.
void iControlBarManager::callRegisteredItemsLoadStateCB(iControlBarItem* item, iSettings& settings) {
    for (const std::string& name : callBackClasses(item))
        if (iControlBarItemCallBack* callBack = instantiateCallBackItem(name.c_str(), item))
            callBack->loadState(item, settings);
}

void iControlBarManager::callRegisteredItemsSaveStateCB(iControlBarItem* item, iSettings& settings) {
    for (const std::string& name : callBackClasses(item))
        if (iControlBarItemCallBack* callBack = instantiateCallBackItem(name.c_str(), item))
            callBack->saveState(item, settings);
}
