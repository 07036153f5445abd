/*
 * Panel around one layer's list of objects: commands to create, delete, duplicate and import, a
 * counter, the list itself and a name search. The model bound by setViewModel() drives the counter
 * and the command states through its notifications, and the commands change that model, storing an
 * undo step first. The list sits in a replaceable place filled by setLayerView(); until then the
 * search has no effect. Focus on the list makes its layer the current one, and the two popups work
 * on the current layer, not on the bound model.
 */
#include "framework/gui/widgets/iLayerCompoundView.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iDBScannerWidget.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>
#include "translation/LingweText.h"

AMBREL_REGISTER(iLayerCompoundView)

const char* const iLayerCompoundView::SelectByPropertyClass = "iSelectByPropertyWidget";

namespace {
using lingwe::tr8;

// Dynamic property that ties a "new" action to the class it creates. The action's text shows only
// the class alias, so newObjectTriggered() reads the real class name from here and ignores actions
// that lack it.
const char* const NewObjectClassProperty = "_newobjectclass";

QToolButton* makeButton(QWidget* parent, const char* icon, const char* tip) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setToolTip(tr8(tip));
    return button;
}

QAction* makeAction(QWidget* parent, const char* icon, const char* text) {
    auto* action = new QAction(QIcon(icon), tr8(text), parent);
    action->setToolTip(tr8(text));
    return action;
}

// Shows `content` in a popup of `parent` titled `title`, at the mouse cursor; the popup and its
// content go when it closes.
void showPopup(QWidget* parent, const char* title, QWidget* content) {
    auto* popup = new iPopupWidget(parent);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setTitle(tr8(title));
    popup->setWidget(content);
    popup->exec(QCursor::pos());
}
} // namespace

iLayerCompoundView::iLayerCompoundView(QWidget* parent) : QGroupBox(parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);

    // 0: the tool bar.
    m_toolBar = new QToolBar(this);
    m_newButton = makeButton(m_toolBar, ":/images/new.png", "Nuovo");
    m_newButton->setPopupMode(QToolButton::InstantPopup);
    // A widget placed in a tool bar is shown and hidden through the action that addWidget()
    // returns, not through the widget, so this action is kept. It stays hidden until
    // updateNewObjectsMenu() finds a class to create.
    m_newAction = m_toolBar->addWidget(m_newButton);
    m_newAction->setVisible(false);
    m_deleteAction = makeAction(this, ":/images/delete.png", "Elimina");
    m_deleteAction->setEnabled(false);
    m_toolBar->addAction(m_deleteAction);
    m_toolBar->addSeparator();
    m_duplicateAction = makeAction(this, ":/images/duplicate.png", "Duplica");
    m_duplicateAction->setEnabled(false);
    m_duplicateAction->setVisible(false);
    m_toolBar->addAction(m_duplicateAction);
    m_importAction = makeAction(this, ":/images/import.png", "Importa da file");
    m_toolBar->addAction(m_importAction);
    connect(m_deleteAction, &QAction::triggered, this, &iLayerCompoundView::deleteSelectedObjects);
    connect(m_duplicateAction, &QAction::triggered, this, &iLayerCompoundView::duplicateSelectedObjects);
    connect(m_importAction, &QAction::triggered, this, &iLayerCompoundView::importFromFiles);
    m_layout->addWidget(m_toolBar);

    // 1: the counter; 2: the inner view's place.
    m_counter = new QLabel(this);
    m_layout->addWidget(m_counter);
    // An empty placeholder that holds index 2 of the layout. It is not an iBaseView, so
    // innerView() gives null and the search slots return early until setLayerView() replaces it.
    m_view = new QWidget(this);
    m_layout->addWidget(m_view);

    // 3: the search row.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr8("Ricerca:"), this));
    m_search = new QLineEdit(this);
    row->addWidget(m_search);
    m_selectFound = makeButton(this, ":/images/select.png", "Seleziona gli oggetti trovati");
    m_selectFound->setCheckable(true);
    row->addWidget(m_selectFound);
    m_refresh = makeButton(this, ":/images/refresh.png", "Aggiorna la ricerca");
    row->addWidget(m_refresh);
    m_clear = makeButton(this, ":/images/cancel.png", "Annulla la ricerca");
    row->addWidget(m_clear);
    m_selectByProperties = makeButton(this, ":/images/selectbyprops.png", "Seleziona per proprieta'");
    row->addWidget(m_selectByProperties);
    m_layout->addLayout(row);

    // Filters at every change of the text, including the one made by clearNameFilter(). The
    // refresh button runs the same slot again with unchanged text.
    connect(m_search, &QLineEdit::textChanged, this, &iLayerCompoundView::searchAndFilterByName);
    connect(m_selectFound, &QToolButton::toggled, this, &iLayerCompoundView::setSelectWhenFiltering);
    connect(m_refresh, &QToolButton::released, this, &iLayerCompoundView::searchAndFilterByName);
    connect(m_clear, &QToolButton::released, this, &iLayerCompoundView::clearNameFilter);
    connect(m_selectByProperties, &QToolButton::released, this, &iLayerCompoundView::selectByProperties);
}

iLayerCompoundView::~iLayerCompoundView() {
    // The children go after this class: a focus change while they are deleted must not reach it.
    disconnect(qApp, &QApplication::focusChanged, this, &iLayerCompoundView::widgetFocusChanged);
    // Done here, while the actions that setViewModel() disables still exist and the model can
    // still be told to drop its connection to this object.
    setViewModel(nullptr);
}

iBaseView* iLayerCompoundView::innerView() const {
    // A cast across from QWidget to the view interface, which only works for widgets that derive
    // from both. Callers must handle null.
    return dynamic_cast<iBaseView*>(m_view.data());
}

// ---- binding ------------------------------------------------------------------------------------

void iLayerCompoundView::setViewModel(iBaseModel* model) {
    // The old model has to be released before the base class call, because getViewModel() returns
    // the new one afterwards.
    if (iBaseModel* old = getViewModel()) {
        old->sigInstantiableClassesChanged.disconnect(this);
        m_duplicateAction->setVisible(false);
    }
    iBaseView::setViewModel(model); // also the selection and objects-changed notifications
    iBaseModel* bound = getViewModel();
    if (!bound) {
        m_deleteAction->setEnabled(false);
        m_duplicateAction->setEnabled(false);
        return;
    }
    // Notifications only tell of later changes, so the counter, the "new" button and the command
    // states are brought up to date by hand for the model just bound.
    updateCounter();
    bound->sigInstantiableClassesChanged.connect(this, &iLayerCompoundView::slotInstantiableClassesChanged);
    updateNewObjectsMenu();
    slotLayerSelectionChanged();
    // Duplicate is offered for every model but the one with this id; whether it is enabled is
    // decided separately by the selection.
    m_duplicateAction->setVisible(bound->getModelId() != "iGeometricsLayer");
}

void iLayerCompoundView::setLayerView(QWidget* view) {
    auto* base = dynamic_cast<iBaseView*>(view);
    // Refusing the view already in place matters: the code below deletes the widget at index 2 and
    // would then insert a deleted one.
    if (!base || view == m_view)
        return;
    // takeAt() passes the layout item to the caller and does not touch its widget, so both are
    // deleted here. Inserting the new view at the same index keeps it between the counter and the
    // search row.
    if (QLayoutItem* item = m_layout->takeAt(2)) {
        delete item->widget();
        delete item;
    }
    base->setViewModel(getViewModel());
    m_layout->insertWidget(2, view);
    m_view = view;
    // The connection is unique, so swapping views several times still gives one call per focus
    // change. The slot compares with m_view at that moment and therefore needs no new connection
    // for a new view.
    connect(qApp, &QApplication::focusChanged, this, &iLayerCompoundView::widgetFocusChanged,
            Qt::UniqueConnection);
}

void iLayerCompoundView::widgetFocusChanged(QWidget*, QWidget* now) {
    iBaseModel* model = getViewModel();
    // Only focus on the list widget itself counts, not focus on the search field or the buttons.
    // Using those leaves the current layer as it is.
    if (now && now == m_view && innerView() && model)
        iLayersManager::setCurrentLayer(model->getModelId());
}

// ---- counter and command states -----------------------------------------------------------------

void iLayerCompoundView::updateCounter() {
    iBaseModel* model = getViewModel();
    if (!model)
        return;
    m_counter->setText(
        tr8("Numero di oggetti: <font color = #F49C1C>%1</font>").arg(qint64(model->getObjectsCount())));
}

void iLayerCompoundView::slotObjectsGroupChanged() {
    updateCounter();
    // Removing the selected objects empties the selection without a selection notification.
    slotLayerSelectionChanged();
}

void iLayerCompoundView::slotObjectsSelectionChanged() {
    slotLayerSelectionChanged();
}

void iLayerCompoundView::slotLayerSelectionChanged() {
    iBaseModel* model = getViewModel();
    if (!model)
        return;
    const unsigned count = model->getSelectionCount();
    m_deleteAction->setEnabled(count > 0);
    // A single object must carry the Cloneable flag. Larger selections are not examined: with
    // three objects, none of them cloneable, the command is still enabled, and
    // duplicateSelectedObjects() withdraws its undo step when nothing was copied.
    bool duplicable = count > 0;
    if (count == 1) {
        iNodeList selected;
        model->getSelectionList(selected);
        duplicable =
            !selected.empty() && iNodeGroup::isNodeFlagSet(selected.front().get(), iNodeFlag::Cloneable);
    }
    m_duplicateAction->setEnabled(duplicable);
}

// ---- new object ---------------------------------------------------------------------------------

void iLayerCompoundView::slotInstantiableClassesChanged() {
    updateNewObjectsMenu();
}

void iLayerCompoundView::updateNewObjectsMenu() {
    // The button's menu and default action go (later: one of them may be in delivery).
    m_newButton->setMenu(nullptr);
    if (m_newMenu)
        m_newMenu->deleteLater();
    m_newMenu = nullptr;
    if (m_defaultAction) {
        m_newButton->setDefaultAction(nullptr);
        // setDefaultAction() also adds the action to the button's own list, and passing null does
        // not take it out again, so it is removed separately.
        m_newButton->removeAction(m_defaultAction);
        m_defaultAction->deleteLater();
    }
    m_defaultAction = nullptr;
    // A default action lends the button its icon and tool tip, and these outlast it, so the
    // neutral ones are put back.
    m_newButton->setIcon(QIcon(":/images/new.png"));
    m_newButton->setToolTip(tr8("Nuovo"));

    iBaseModel* model = getViewModel();
    const std::vector<std::string> classes =
        model ? model->getInstantiableClasses() : std::vector<std::string>();
    if (classes.empty()) {
        m_newAction->setVisible(false);
        return;
    }
    // With one class the button creates the object directly; with two or more it opens a menu with
    // one entry per class. Either way newObjectTriggered() receives an action carrying the class
    // name.
    if (classes.size() == 1) {
        auto* action = new QAction(m_newButton->icon(),
                                   QString::fromStdString(Kestrum::getClassAlias(classes[0])), this);
        action->setProperty(NewObjectClassProperty, QString::fromStdString(classes[0]));
        m_newButton->setDefaultAction(action);
        // Needed again because setDefaultAction() has just replaced the tool tip with the one of
        // the action, which is the class alias.
        m_newButton->setToolTip(tr8("Nuovo"));
        m_defaultAction = action;
        // Once, however often the menu is rebuilt: one press makes one object.
        connect(m_newButton, &QToolButton::triggered, this, &iLayerCompoundView::newObjectTriggered,
                Qt::UniqueConnection);
    } else {
        auto* menu = new QMenu(this);
        // The button passes on what its menu triggers: only the menu's own signal makes objects.
        disconnect(m_newButton, &QToolButton::triggered, nullptr, nullptr);
        for (const std::string& name : classes) {
            QAction* action = menu->addAction(QString::fromStdString(Kestrum::getClassAlias(name)));
            action->setProperty(NewObjectClassProperty, QString::fromStdString(name));
        }
        connect(menu, &QMenu::triggered, this, &iLayerCompoundView::newObjectTriggered);
        m_newButton->setMenu(menu);
        m_newMenu = menu;
    }
    m_newAction->setVisible(true);
}

void iLayerCompoundView::newObjectTriggered(QAction* action) {
    iBaseModel* model = getViewModel();
    const QVariant property = action ? action->property(NewObjectClassProperty) : QVariant();
    if (!model || !property.isValid())
        return;
    const std::string className = property.toString().toStdString();
    // Stored before the object is added, so that undo returns to the layer without it.
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->storeForUndo(std::string(iTranslate("Nuovo ")) + Kestrum::getClassAlias(className));
    iNodeGroup* object = model->addNewInstantiableObject(className);
    if (!object)
        return;
    // The new object becomes the whole selection, so a following delete or duplicate acts on it
    // alone.
    model->clearObjectSelection();
    model->addObjectSelection(object);
    if (auto* list = qobject_cast<QListWidget*>(m_view.data()))
        list->scrollToBottom();
}

// ---- delete and duplicate -----------------------------------------------------------------------

void iLayerCompoundView::deleteSelectedObjects() {
    iBaseModel* model = getViewModel();
    // Checked before the undo step is stored, so that a call with nothing selected leaves no empty
    // step behind.
    if (!model || model->getSelectionCount() == 0)
        return;
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->storeForUndo(iTranslate("Elimina"));
    model->removeSelectedObjects();
}

void iLayerCompoundView::duplicateSelectedObjects() {
    iBaseModel* model = getViewModel();
    if (!model || model->getSelectionCount() == 0)
        return;
    // The step is stored before the copies change the layer and withdrawn when none could be
    // made (no selected object may be cloned): the document is then as it was, modified or not.
    iLayersManager* manager = iLayersManager::getInstance();
    if (manager)
        manager->storeForUndo(iTranslate("Duplica"));
    iNodeList copies;
    if (!model->cloneSelectedObjects(copies, true, nullptr, true) && manager)
        manager->cancelUndoStore();
}

// ---- name search --------------------------------------------------------------------------------

void iLayerCompoundView::searchAndFilterByName() {
    iBaseView* view = innerView();
    if (!view)
        return;
    view->setFilterByName(m_search->text().toUtf8().toStdString());
    // With the select button on, the selection follows the search: each change of the text
    // replaces it with the objects found.
    if (view->getSelectObjectsWhenFiltering())
        selectFoundObjects();
}

void iLayerCompoundView::clearNameFilter() {
    // Clearing emits textChanged, which runs searchAndFilterByName() with empty text. A field that
    // is already empty emits nothing, and no filtering takes place.
    m_search->clear();
}

void iLayerCompoundView::setSelectWhenFiltering(bool select) {
    iBaseView* view = innerView();
    if (!view)
        return;
    view->setSelectObjectsWhenFiltering(select);
    // Switching off drops the whole selection, including objects picked by hand. Switching on
    // filters first and selects afterwards, so that selectFoundObjects() reads the list as the
    // filter left it.
    if (!select)
        if (iBaseModel* model = getViewModel())
            model->clearObjectSelection();
    view->processFilters(select);
    if (select)
        selectFoundObjects();
}

void iLayerCompoundView::selectFoundObjects() {
    auto* list = dynamic_cast<iLayerListView*>(m_view.data());
    iBaseModel* model = getViewModel();
    if (!list || !model)
        return;
    // The selection signal is blocked while the selection is rebuilt, so that 200 rows lead to one
    // notification at the end instead of one for each step. Rows without an object are skipped,
    // and an empty list leaves nothing selected.
    sigslot::signal0<>& changed = model->sigObjectsSelectionChanged;
    changed.lock();
    const bool wasBlocked = changed.block(true);
    changed.unlock();
    model->clearObjectSelection();
    for (int row = 0; row < list->count(); ++row)
        if (osg::Node* node = list->getItemObject(list->item(row)))
            model->addObjectSelection(node);
    changed.lock();
    // Restores the state found at the start instead of simply unblocking. If a caller had already
    // blocked the signal, it stays blocked and the notification is left to that caller.
    changed.block(wasBlocked);
    changed.unlock();
    if (!wasBlocked)
        changed.emit();
}

// ---- popups -------------------------------------------------------------------------------------

void iLayerCompoundView::selectByProperties() {
    iNodeLayer* layer = iLayersManager::getCurrentLayer();
    if (!layer)
        return;
    // The pointer owns the new object until it proves to be a widget; if it is not one, it is
    // deleted on return. After release() the popup takes it over.
    std::unique_ptr<Kestrum> made(Kestrum::newClass(SelectByPropertyClass));
    auto* panel = dynamic_cast<QWidget*>(made.get());
    if (!panel)
        return;
    made.release();
    // The panel takes its layers through its setLayers(const std::vector<iNodeLayer*>&), found
    // by name: this library builds without the panel's declaration.
    const std::vector<iNodeLayer*> layers{layer};
    // A direct call finishes before the popup opens, so the panel has its layer when it appears
    // and the local vector outlives the call.
    QMetaObject::invokeMethod(panel, "setLayers", Qt::DirectConnection,
                              Q_ARG(std::vector<iNodeLayer*>, layers));
    showPopup(this, "Seleziona per proprieta'", panel);
}

void iLayerCompoundView::importFromFiles() {
    iNodeLayer* layer = iLayersManager::getCurrentLayer();
    if (!layer)
        return;
    auto* scanner = new iDBScannerWidget;
    // The filter holds only the id of the current layer, so the scanner collects objects from that
    // layer of the chosen files and from no other.
    scanner->setLayerFilter({layer->getModelId()});
    showPopup(this, "Importa elementi", scanner);
}
