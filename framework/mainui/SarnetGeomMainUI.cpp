/*
 * Adds to the base mode's status bar a coordinates label, switches for grid, selection filter and
 * ortho, and the snap toggles, and ties them to one layer found by name. The constructor builds
 * the widgets first and then loads the saved ortho and snap states into them. A click travels
 * through the action's triggered signal to a slot that changes the layer, the viewers or the
 * shared snap objects, and for ortho and snaps also writes the settings. The layer is looked up on
 * each use instead of being kept as a pointer, so its absence just leaves the layer-bound slots
 * without effect.
 */
#include "framework/mainui/SarnetGeomMainUI.h"

#include "framework/mainui/QStatusIndicator.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iClassFilterWidget.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewerEventHandler.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>

#include <map>
#include <set>
#include "translation/LingweText.h"
#include "framework/scene/document/iGeometricGroup.h"

KESTRUM_REGISTER(SarnetGeomMainUI)

namespace {

using lingwe::tr8;

const char* const SnapClassProperty = "_osnapclass";
const char* const SettingsIcon = ":/images/settings.png";

// Makes an action owned by the main window, not by the mode, which is why the destructor deletes
// these by hand. The value of checked counts only for a checkable action, and an empty icon path
// leaves the action without an icon.
QAction* makeAction(const QString& text, const QString& toolTip, const QString& icon, bool checkable,
                    bool checked) {
    auto* action = new QAction(iMainUI::mainWindow());
    action->setText(text);
    action->setToolTip(toolTip);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    action->setCheckable(checkable);
    if (checkable)
        action->setChecked(checked);
    return action;
}

// A plain substring search in the class user data, so a longer word that contains the flag matches
// too. A class without user data has no flags.
bool hasFlag(const std::string& className, const char* flag) {
    std::string data;
    return Kestrum::getClassUserData(className, data) && data.find(flag) != std::string::npos;
}

} // namespace

SarnetGeomMainUI::SarnetGeomMainUI(const std::string& layerName, const std::string& mainUIId)
    : SarnetMainUI(mainUIId), m_layerName(layerName) {
    m_gridAction = makeAction(tr8("Griglia"), tr8("Visualizza/Nasconde la griglia nelle viste grafiche"),
                              QString(), true, true);
    connect(m_gridAction, &QAction::triggered, this, &SarnetGeomMainUI::gridStateChanged);
    m_selFilterAction =
        makeAction(tr8("Filtra"), tr8("Attiva/Disattiva il filtro per le selezioni"), QString(), true, false);
    connect(m_selFilterAction, &QAction::triggered, this, &SarnetGeomMainUI::selectionFilterStateChanged);
    m_selFilterSettingsAction =
        makeAction(tr8("Imposta"), tr8("Imposta il filtro per le selezioni"), SettingsIcon, false, false);
    connect(m_selFilterSettingsAction, &QAction::triggered, this, &SarnetGeomMainUI::selectionFilterTriggered);
    m_snapFilterAction =
        makeAction(tr8("Filtra"), tr8("Attiva/Disattiva il filtro per gli snaps"), QString(), true, false);
    connect(m_snapFilterAction, &QAction::triggered, this, &SarnetGeomMainUI::snapFilterStateChanged);
    m_snapFilterSettingsAction =
        makeAction(QString(), tr8("Imposta il filtro per gli snaps"), SettingsIcon, false, false);
    connect(m_snapFilterSettingsAction, &QAction::triggered, this, &SarnetGeomMainUI::snapFilterTriggered);
    m_orthoAction = makeAction(tr8("Ortho"), tr8("Attiva/disattiva orto"), QString(), true,
                               iViewerEventHandler::getOrthoEnabled());
    connect(m_orthoAction, &QAction::triggered, this, &SarnetGeomMainUI::orthoStateChanged);

    // Coordinates.
    m_coordinates = new QLabel(tr8("Coordinate:"));
    addStatusPermanentWidget(m_coordinates);
    if (iInteractorManager* interactors = iInteractorManager::getInteractorManager())
        interactors->sigInteractorMoved.connect(this, &SarnetGeomMainUI::slotInteractorMoved);

    // Grid.
    m_gridIndicator = new QStatusIndicator(QString());
    m_gridIndicator->addAction(m_gridAction, false, false);
    addStatusPermanentWidget(m_gridIndicator);

    // Selection filter.
    m_selIndicator = new QStatusIndicator(tr8("Selezione"));
    m_selIndicator->addAction(m_selFilterAction, false, false);
    m_selIndicator->addAction(m_selFilterSettingsAction, false, false);
    addStatusPermanentWidget(m_selIndicator);

    // Ortho.
    m_orthoIndicator = new QStatusIndicator(QString());
    m_orthoIndicator->addAction(m_orthoAction, false, false);
    addStatusPermanentWidget(m_orthoIndicator);
    updateOrthoState();

    // Snaps.
    m_snapsIndicator = new QStatusIndicator(tr8("Snaps"));
    m_snapGroup = new QActionGroup(this);
    // A QActionGroup is exclusive by default, which would let just one snap mode be on at a time.
    m_snapGroup->setExclusive(false);
    // These calls need m_snapsIndicator and m_snapGroup, both made above. Without a geometrics
    // layer they return early and the group stays empty.
    registerSnapClass("iGridSnap", "G", tr8("Snap all griglia"), tr8("Effettua lo snap alla griglia"), QString());
    registerSnapClass("iPointSnap", "P", tr8("Snap ai vertici"), tr8("Effettua lo snap ai vertici degli oggetti"),
                      QString());
    registerSnapClass("iNearestSnap", "V", tr8("Snap vicino"), tr8("Effettua lo snap agli oggetti vicini"),
                      QString());
    registerSnapClass("iIntersectionSnap", "I", tr8("Snap alle intersezioni"),
                      tr8("Effettua lo snap alle intersezioni degli oggetti"), QString());
    registerSnapClass("iCentroidSnap", "C", tr8("Snap al centroide"),
                      tr8("Effettua lo snap al centroide degli oggetti"), QString());
    connect(m_snapGroup, &QActionGroup::triggered, this, &SarnetGeomMainUI::snapActionTriggered);
    m_snapsIndicator->addAction(m_snapFilterAction, false, false);
    m_snapsIndicator->addAction(m_snapFilterSettingsAction, false, false);
    addStatusPermanentWidget(m_snapsIndicator);
    // Comes last, since it walks the toggles registered above. It uses setChecked, which does not
    // emit triggered, so loading the states does not write them back.
    updateSnapActions();
}

// The snap toggles and their group are not in this list: they are children of the mode, and Qt
// destroys them with it.
SarnetGeomMainUI::~SarnetGeomMainUI() {
    // The six actions are children of the main window, which may outlive the mode.
    for (QAction* action : {m_gridAction, m_selFilterAction, m_selFilterSettingsAction, m_snapFilterAction,
                            m_snapFilterSettingsAction, m_orthoAction})
        delete action;
}

iGeometricsLayer* SarnetGeomMainUI::geometricsLayer() const {
    if (m_layerName.empty())
        return nullptr;
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer(m_layerName));
}

// ---- snaps ---------------------------------------------------------------------------------

iBaseSnap* SarnetGeomMainUI::getSnapObject(const std::string& snapClass) {
    // The snap objects are a shared set reached through static calls; this mode's layer only has
    // to exist. Registering another class replaces the objects, so a pointer from here must not be
    // kept: the toggles remember the class name and ask again.
    if (!geometricsLayer())
        return nullptr;
    if (iBaseSnap* snap = iGeometricsLayer::getSnapObject(snapClass.c_str()))
        return snap;
    // Registering a class makes every snap object anew: the others keep their active flags.
    std::map<std::string, bool> active;
    // With iGridSnap on and iPointSnap off, registering iNearestSnap notes true and false here,
    // and the second loop puts both values back on the new objects. The new class has no entry and
    // keeps its own initial flag.
    for (iBaseSnap* snap : iGeometricsLayer::getSnapObjectsList())
        active[snap->getClassName()] = snap->getActive();
    if (!iGeometricsLayer::registerSnapClass(snapClass.c_str()))
        return nullptr;
    for (iBaseSnap* snap : iGeometricsLayer::getSnapObjectsList()) {
        const auto kept = active.find(snap->getClassName());
        if (kept != active.end())
            snap->setActive(kept->second);
    }
    return iGeometricsLayer::getSnapObject(snapClass.c_str());
}

void SarnetGeomMainUI::registerSnapClass(const std::string& snapClass, const QString& text,
                                         const QString& toolTip, const QString& statusTip,
                                         const QString& iconPath) {
    iBaseSnap* snap = getSnapObject(snapClass);
    if (!snap)
        return;
    auto* action = new QAction(this);
    action->setText(text);
    action->setToolTip(toolTip);
    action->setStatusTip(statusTip);
    action->setIcon(QIcon(iconPath));
    action->setCheckable(true);
    action->setChecked(snap->getActive());
    m_snapsIndicator->addAction(action, true, true);
    // The toggle is tied to its snap by class name alone. The slots that apply, save and load
    // snaps read this property back and skip an action without it.
    action->setProperty(SnapClassProperty, QString::fromStdString(snapClass));
    m_snapGroup->addAction(action);
}

// The group passes the clicked toggle after its check mark has flipped, so isChecked is already
// the new value. The settings are then rewritten from all toggles, not just this one.
void SarnetGeomMainUI::snapActionTriggered(QAction* action) {
    const QVariant snapClass = action ? action->property(SnapClassProperty) : QVariant();
    if (!geometricsLayer() || !snapClass.isValid())
        return;
    if (iBaseSnap* snap = getSnapObject(snapClass.toString().toStdString()))
        snap->setActive(action->isChecked());
    saveSnapSettings();
}

// Writes the active flag of the snap objects, not the check marks, with the class name as key. A
// snap that cannot be fetched leaves its key unwritten.
void SarnetGeomMainUI::saveSnapSettings() {
    if (!geometricsLayer())
        return;
    iSettings settings("Snap", iSettings::iOpenWrite);
    if (!settings.isOpen())
        return;
    for (QAction* action : m_snapGroup->actions()) {
        const QVariant snapClass = action->property(SnapClassProperty);
        if (!snapClass.isValid())
            continue;
        if (iBaseSnap* snap = getSnapObject(snapClass.toString().toStdString()))
            settings.write(snapClass.toString(), snap->getActive());
    }
}

// Sets check mark and snap object together. Without a layer or readable settings it returns before
// changing anything, which leaves the toggles as registerSnapClass set them.
void SarnetGeomMainUI::updateSnapActions() {
    if (!geometricsLayer())
        return;
    iSettings settings("Snap", iSettings::iOpenRead);
    if (!settings.isOpen())
        return;
    for (QAction* action : m_snapGroup->actions()) {
        const QVariant snapClass = action->property(SnapClassProperty);
        if (!snapClass.isValid())
            continue;
        // No default: a class the file does not hold is switched off.
        const bool on = settings.read(snapClass.toString()).toBool();
        action->setChecked(on);
        if (iBaseSnap* snap = getSnapObject(snapClass.toString().toStdString()))
            snap->setActive(on);
    }
}

// ---- ortho and grid ------------------------------------------------------------------------

void SarnetGeomMainUI::orthoStateChanged(bool on) {
    // The order matters: saveOrthoState reads the value back from iViewerEventHandler, so the
    // viewers' flag must be set before the save.
    iViewerEventHandler::setOrthoEnabled(on);
    saveOrthoState();
}

void SarnetGeomMainUI::saveOrthoState() {
    iSettings settings("Ortho", iSettings::iOpenWrite);
    if (settings.isOpen())
        settings.write("active", iViewerEventHandler::getOrthoEnabled());
}

// Settings that open but lack the key read as false, so ortho is switched off. Settings that
// cannot be opened leave both the switch and the viewers alone.
void SarnetGeomMainUI::updateOrthoState() {
    iSettings settings("Ortho", iSettings::iOpenRead);
    if (!settings.isOpen())
        return;
    const bool on = settings.read("active").toBool();
    m_orthoAction->setChecked(on);
    iViewerEventHandler::setOrthoEnabled(on);
}

void SarnetGeomMainUI::gridStateChanged(bool) {}

void SarnetGeomMainUI::saveGridState() {}

void SarnetGeomMainUI::updateGridState() {}

// ---- coordinates ---------------------------------------------------------------------------

void SarnetGeomMainUI::slotInteractorMoved(iIAPoint point) {
    m_coordinates->clear();
    const osg::Vec3f p = point.getGlobalPos();
    // Three decimals are always shown: 1.5, -2 and 0.25 become X: 1.500 m, Y: -2.000 m, Z: 0.250
    // m.
    m_coordinates->setText(tr8("Coordinate: <b><font color = #F49C1C>X: %1 m, Y: %2 m, Z: %3 m</font></b>")
                               .arg(QString::number(p.x(), 'f', 3), QString::number(p.y(), 'f', 3),
                                    QString::number(p.z(), 'f', 3)));
}

// ---- filters -------------------------------------------------------------------------------

void SarnetGeomMainUI::selectionFilterStateChanged(bool on) {
    // The selection filter belongs to this one layer, whereas the snap filter is switched through
    // a static call and is not tied to m_layerName.
    if (iGeometricsLayer* layer = geometricsLayer())
        layer->setSelectionFilterActive(on);
}

void SarnetGeomMainUI::snapFilterStateChanged(bool on) {
    if (geometricsLayer())
        iGeometricsLayer::setSnapFilterActive(on);
}

void SarnetGeomMainUI::selectionFilterTriggered(bool) {
    openFilterPopup(false);
}

void SarnetGeomMainUI::snapFilterTriggered(bool) {
    openFilterPopup(true);
}

// Builds a new popup at each opening, which deletes itself on closing, and leaves the applying to
// the slot connected to filtersActive. The snap popup insists on a geometrics layer; the selection
// popup opens for a layer of any kind found under the name.
void SarnetGeomMainUI::openFilterPopup(bool snap) {
    iNodeLayer* layer = m_layerName.empty() ? nullptr : iLayersManager::getLayer(m_layerName);
    if (snap)
        layer = dynamic_cast<iGeometricsLayer*>(layer);
    if (!layer)
        return;

    auto* popup = new iPopupWidget(iMainUI::mainWindow());
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* filter = new iClassFilterWidget;
    filter->setTitle(tr8(snap ? "Imposta filtro snap" : "Imposta filtro selezione"));
    if (snap)
        connect(filter, &iClassFilterWidget::filtersActive, this, &SarnetGeomMainUI::snapFilterChanged);
    else
        connect(filter, &iClassFilterWidget::filtersActive, this, &SarnetGeomMainUI::selectionFilterChanged);

    iClassNameSet candidates = korrin::classFamily(iGeometricGroup::staticClassName());
    const std::set<std::string> current = snap ? iGeometricsLayer::getSnapFilter() : layer->getSelectionFilter();
    const char* hidden = snap ? "isnapfilterhidden" : "iselfilterhidden";

    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects, &candidates);
    std::set<std::string> listed;
    for (const auto& node : objects) {
        auto* object = dynamic_cast<iNodeGroup*>(node.get());
        if (!object)
            continue;
        const std::string className = object->getClassName();
        // insert reports false for a class already seen: objects of classes A, B and A give two
        // entries. The name is noted before the hidden test, so a hidden class is looked up just
        // once too.
        if (!listed.insert(className).second)
            continue;
        if (hasFlag(className, hidden))
            continue;
        const QString name = QString::fromStdString(className);
        const QString alias = QString::fromStdString(Kestrum::getClassAlias(className));
        auto* item = new iClassFilterItem;
        item->setIcon(QIcon(QPixmap(iGetClassIcon(name))));
        item->setText(alias);
        item->setToolTip(alias);
        // The entry shows the alias but carries the class name as data, which is what the slots
        // that apply the filter collect.
        item->setData(name);
        item->setChecked(current.count(className) > 0);
        filter->addFilterItem(item);
    }
    popup->setWidget(filter);
    popup->exec(QCursor::pos());
}

void SarnetGeomMainUI::selectionFilterChanged(QList<iClassFilterItem*> items) {
    iGeometricsLayer* layer = geometricsLayer();
    if (!layer)
        return;
    std::set<std::string> classes;
    for (iClassFilterItem* item : items)
        if (item->isChecked())
            classes.insert(item->data().toString().toStdString());
    layer->setSelectionFilter(classes);
    // setChecked does not emit triggered, so the slot behind the switch is called by hand to bring
    // the layer in step. Both follow whether the list has entries: an empty list switches the
    // filter off.
    m_selFilterAction->setChecked(!items.isEmpty());
    selectionFilterStateChanged(!items.isEmpty());
}

void SarnetGeomMainUI::snapFilterChanged(QList<iClassFilterItem*> items) {
    if (!geometricsLayer())
        return;
    std::set<std::string> classes;
    for (iClassFilterItem* item : items)
        if (item->isChecked())
            classes.insert(item->data().toString().toStdString());
    // The classes are stored before the filter is switched on, so it does not start with an old
    // set. As in selectionFilterChanged, only checked entries are taken over.
    iGeometricsLayer::setSnapFilter(classes);
    m_snapFilterAction->setChecked(!items.isEmpty());
    snapFilterStateChanged(!items.isEmpty());
}
