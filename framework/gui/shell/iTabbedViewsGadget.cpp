/*
 * Keeps two levels of tabs in step with the current layer: the gadget's tab bar selects a group
 * dock, and the tab widget inside that dock selects a view. One group index serves the tab bar and
 * the dock list alike, so both must be filled at the same position. A choice by the user goes from
 * the tab signals through pageModel to the layers manager; a layer change made elsewhere comes
 * back through slotCurrentLayerChanged, which moves the tabs with their signals blocked so that
 * the two directions do not feed each other.
 */
#include "framework/gui/shell/iTabbedViewsGadget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>

AMBREL_REGISTER(iTabbedViewsGadget)

const char* const iTabbedViewsGadget::ViewIdProperty = "_itabwidgetid";

iTabbedViewsGadget::iTabbedViewsGadget(QWidget* parent, iMainUI* owner) : iSlidingDockGadget(parent, owner) {
    // The connection is tried here and nowhere else in the class, so a manager created later is
    // not followed.
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->currentLayerChanged.connect(this, &iTabbedViewsGadget::slotCurrentLayerChanged);
    connect(tabBar(), &QTabBar::currentChanged, this, &iTabbedViewsGadget::currentGroupChanged);
}

iTabbedViewsGadget::~iTabbedViewsGadget() = default;

int iTabbedViewsGadget::insertGroup(int pos, const QString& title, const QString& id, const QIcon& icon,
                                    const QString& toolTip) {
    if (findGroupById(id) >= 0)
        return -1;
    auto* dock = new iDockWidget(title, nullptr, nullptr, {});
    show();
    dock->setPinnable(true);
    dock->setPinned(true);
    dock->setAllowSelfHide(false);
    dock->hide();
    if (owner())
        owner()->addDockWidget(Qt::LeftDockWidgetArea, dock);
    else if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(true);
    // Hidden again after docking and floating, so that the new group starts out hidden.
    dock->hide();
    dock->setIcon(icon);
    dock->setToolTip(toolTip);

    int index;
    {
        // The first tab put into an empty QTabBar becomes current and emits currentChanged(0).
        // Without the guard currentGroupChanged would run before the dock is in the list.
        iQSigBreak guard(tabBar());
        index = tabBar()->insertTab(pos, icon, title);
    }
    // Takes the index the tab bar returned, not pos: with two groups, pos -1 gives index 2, and
    // the dock must enter the list there.
    insertDockAt(index, dock);
    tabBar()->setTabIcon(index, icon);
    tabBar()->setTabToolTip(index, toolTip);
    tabBar()->setTabData(index, id.isEmpty() ? title : id);

    auto* tabs = new QTabWidget;
    tabs->setMouseTracking(true);
    tabs->setTabPosition(QTabWidget::East);
    connect(tabs, &QTabWidget::currentChanged, this, &iTabbedViewsGadget::currentViewChanged);
    dock->setWidget(tabs);
    // Emitted last, when the dock already holds its tab widget, so a receiver can call insertView
    // for the group at once.
    Q_EMIT groupAdded(index);
    return index;
}

QTabWidget* iTabbedViewsGadget::groupTabs(int group) const {
    iDockWidget* dock = dockAt(group);
    return dock ? qobject_cast<QTabWidget*>(dock->widget()) : nullptr;
}

int iTabbedViewsGadget::insertView(int group, int pos, iBaseView* view, const QString& title,
                                   const QString& id, const QIcon& icon, const QString& toolTip) {
    // A cross-cast from the view interface to its widget side; a null view gives null and is
    // refused below. The id is checked within this group, so another group may hold the same one.
    auto* widget = dynamic_cast<QWidget*>(view);
    QTabWidget* tabs = groupTabs(group);
    if (!widget || !tabs || findViewById(group, id) >= 0)
        return -1;
    widget->setProperty(ViewIdProperty, id.isEmpty() ? title : id);
    int index;
    {
        // The first page of an empty tab widget becomes current by itself; unguarded, that would
        // make its layer the current one merely because the view was added.
        iQSigBreak guard(tabs);
        index = tabs->insertTab(pos, widget, icon, title);
    }
    tabs->setTabToolTip(index, toolTip);
    Q_EMIT viewAdded(group, index);
    return index;
}

int iTabbedViewsGadget::findGroupById(const QString& id) const {
    for (int i = 0; i < tabBar()->count(); ++i)
        if (tabBar()->tabData(i).toString() == id)
            return i;
    return -1;
}

int iTabbedViewsGadget::findViewById(int group, const QString& id) const {
    QTabWidget* tabs = groupTabs(group);
    if (!tabs)
        return -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->property(ViewIdProperty).toString() == id)
            return i;
    return -1;
}

iBaseModel* iTabbedViewsGadget::pageModel(QTabWidget* tabs, int index) {
    // QTabWidget::widget returns null for an index out of range, so callers may pass -1 for an
    // empty group.
    auto* view = tabs ? dynamic_cast<iBaseView*>(tabs->widget(index)) : nullptr;
    return view ? view->getViewModel() : nullptr;
}

// Writes group and index on a match and leaves them untouched when it returns false.
bool iTabbedViewsGadget::findViewByModelId(const QString& modelId, int& group, int& index) const {
    const std::string wanted = modelId.toStdString();
    for (int g = 0; g < tabBar()->count(); ++g) {
        QTabWidget* tabs = groupTabs(g);
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            iBaseModel* model = pageModel(tabs, i);
            if (model && model->getModelId() == wanted) {
                group = g;
                index = i;
                return true;
            }
        }
    }
    return false;
}

void iTabbedViewsGadget::showView(int group, int index) {
    // Group first, page last: changing the group can make the layer of its old page current, and
    // changing the page afterwards puts the wanted layer in its place.
    tabBar()->setCurrentIndex(group);
    showDock(group, true);
    if (QTabWidget* tabs = groupTabs(group))
        tabs->setCurrentIndex(index);
}

void iTabbedViewsGadget::currentGroupChanged(int index) {
    if (!isVisible())
        return;
    QTabWidget* tabs = groupTabs(index);
    // A group without a tab widget or without pages asks for page -1, gets no model and leaves the
    // current layer alone.
    iBaseModel* model = pageModel(tabs, tabs ? tabs->currentIndex() : -1);
    if (!model)
        return;
    iLayersManager::setCurrentLayer(model->getModelId());
    // A model was found, so the dock and its tab widget exist and need no further check.
    dockAt(index)->setWindowTitle(tabs->tabText(tabs->currentIndex()));
}

void iTabbedViewsGadget::currentViewChanged(int index) {
    // The tab widget is known through sender() alone, so the slot has to be reached by a signal;
    // in a direct call tabs is null and nothing happens.
    auto* tabs = qobject_cast<QTabWidget*>(sender());
    iBaseModel* model = pageModel(tabs, index);
    if (!model)
        return;
    iLayersManager::setCurrentLayer(model->getModelId());
    // The dock that holds this tab widget (the current group's, when the user chose the page).
    for (iDockWidget* dock : dockList())
        if (dock->widget() == tabs)
            dock->setWindowTitle(tabs->tabText(index));
}

void iTabbedViewsGadget::slotCurrentLayerChanged(iBaseModel* model) {
    if (!isVisible() || !model)
        return;
    // If the group shows page 0 and the model is on page 2, an unblocked setCurrentIndex(g) would
    // run currentGroupChanged and make the layer of page 0 current.
    iQSigBreak guard(tabBar());
    for (int g = 0; g < tabBar()->count(); ++g) {
        QTabWidget* tabs = groupTabs(g);
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (pageModel(tabs, i) != model)
                continue;
            tabBar()->setCurrentIndex(g);
            iQSigBreak pageGuard(tabs);
            tabs->setCurrentIndex(i);
            // The dock shows the title of the page it now shows, not of the one it showed.
            if (iDockWidget* dock = dockAt(g))
                dock->setWindowTitle(tabs->tabText(i));
            return;
        }
    }
}
