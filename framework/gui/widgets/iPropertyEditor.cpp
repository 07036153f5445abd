/*
 * Builds a grid of editing rows for the properties that the selected objects have in common and
 * keeps it in step with the selection. Model notifications lead to buildOrUpdate, which collects
 * the targets, finds their nearest common class and either rebuilds the rows or updates them in
 * place. Rows are grouped in m_categories, share m_targets, and are marked where targets differ.
 * Registries decide which item class edits a property type and which callbacks hide or disable a
 * row. Scroll positions are stored by class, the folding of group headers by category.
 */
#include "framework/gui/widgets/iPropertyEditor.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/gui/widgets/iLayerManagerHistoryWidget.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/kestrum/Kestrum.h"
#include "translation/LingweText.h"
#include <algorithm>
#include <climits>
#include <utility>

AMBREL_REGISTER(iPropertyEditor)

namespace {

using lingwe::tr8;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

const char* const InfoIcon = ":/images/info.png";

// A row label that wraps: its height follows the lines its width gives, so that the grid, which
// lays its rows out by the labels' one-line hints, does not cut a second line off.
class PropertyRowLabel : public QLabel {
protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const int needed = heightForWidth(width());
        // heightForWidth gives -1 when the label does not wrap, hence the test. Setting the
        // minimum only on a change stops the resize it causes from repeating itself: if the width
        // calls for two lines of 15 pixels, the minimum becomes 30 once.
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
};

// Shared by all editors. The icon map is a plain pointer that is not owned, so whoever sets it
// must keep the map alive while editors use it.
struct Registries {
    QMap<QString, QStringList> items;
    std::vector<std::pair<std::string, std::string>> callbacks; // insertion order
    const QMap<QString, QString>* icons = nullptr;
};

Registries& registries() {
    // A local static is built at the first call, so registrations made while other static objects
    // are still being initialised find it ready.
    static Registries r;
    return r;
}

// The callback classes registered under exactly `className`, in registration order.
std::vector<std::string> callbackClassesOf(const std::string& className) {
    // The names are copied out, so the callers do not walk the registry while callbacks run, and a
    // callback that registers another cannot upset their loops.
    std::vector<std::string> out;
    for (const auto& [cls, callback] : registries().callbacks)
        if (cls == className)
            out.push_back(callback);
    return out;
}

std::unique_ptr<iPropertyEditorCallBack> newCallback(const std::string& callbackClass) {
    std::unique_ptr<Kestrum> object(Kestrum::newClassOf(callbackClass, "iPropertyEditorCallBack"));
    auto* callback = dynamic_cast<iPropertyEditorCallBack*>(object.get());
    if (!callback)
        return nullptr;
    // Released only once the cast has succeeded; on the null return above, the first pointer still
    // owns the object and deletes it.
    object.release();
    return std::unique_ptr<iPropertyEditorCallBack>(callback);
}

} // namespace

// ---- grid rows -----------------------------------------------------------------------------

iPropertyEditor::iPropertyGridItem::iPropertyGridItem(iPropertyEditor* e, QWidget* w, iPropertyEditorItem* i,
                                                      const iProperty* p)
    : editor(e), widget(w), item(i), property(p) {}

void iPropertyEditor::iPropertyGridItem::slotObjectChanged(Kestrum* object) {
    // The signal belongs to the property, not to one object, so changes outside the selection are
    // dropped here.
    if (!editor->isInTargets(object))
        return;
    // The red mark goes at the first change to a target, without comparing the others; the next
    // buildOrUpdate counts conflicts afresh.
    if (item->getConflict() && label) {
        label->setText(fromStd(property->getAlias()));
        item->setConflict(false);
    }
    if (iBaseModel* model = editor->getViewModel())
        model->postDeferredUpdate();
}

// ---- construction --------------------------------------------------------------------------

iPropertyEditor::iPropertyEditor() : QWidget(nullptr) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(2);

    m_header = new QGroupBox(this);
    auto* headerLayout = new QVBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(2);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(2, 2, 2, 2);
    m_filterButton = new QPushButton(m_header);
    m_filterButton->setMaximumSize(60, 36);
    m_filterButton->setIconSize(QSize(32, 32));
    m_filterButton->setFocusPolicy(Qt::NoFocus);
    m_filterButton->setToolTip(tr8("Cliccare per impostare il filtro sulla selezione"));
    m_headerLabel = new QLabel(m_header);
    m_headerLabel->setTextFormat(Qt::RichText);
    first->addWidget(m_filterButton);
    first->addWidget(m_headerLabel);
    headerLayout->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setContentsMargins(3, 3, 3, 3);
    m_history = new iLayerManagerHistoryWidget(m_header);
    if (iLayersManager* manager = iLayersManager::getInstance())
        m_history->setHistoryManager(manager->getHistoryManager());
    m_goToButton = new QToolButton(m_header);
    m_goToButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_goToButton->setText(tr8("Vai alla sezione..."));
    m_goToButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_goToButton->setPopupMode(QToolButton::InstantPopup);
    m_goToMenu = new QMenu(m_goToButton);
    m_goToButton->setMenu(m_goToMenu);
    connect(m_goToMenu, &QMenu::triggered, this, &iPropertyEditor::goToTriggered);
    second->addWidget(m_history);
    second->addWidget(m_goToButton);
    headerLayout->addLayout(second);
    outer->addWidget(m_header);

    m_scroll = new iScrollWidget(this);
    // The grid box follows the viewport's width, and with no horizontal bar anything wider is cut
    // off; the wrapping labels and the small field minimum in layoutRows serve this.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAllowHorizontalDragging(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridBox = new QGroupBox;
    m_grid = new QGridLayout(m_gridBox);
    m_grid->setContentsMargins(6, 6, 6, 6);
    m_grid->setSpacing(6);
    m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_grid->setColumnMinimumWidth(0, 100);
    m_scroll->setWidget(m_gridBox);
    outer->addWidget(m_scroll);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumWidth(290);
    updateInfo(0, false);
}

iPropertyEditor::~iPropertyEditor() {
    // Disconnects the grid items from the properties, which the editor does not own, while both
    // the items and the grid still exist.
    removeAll();
    m_widgets.clear();
    m_targets.clear();
}

// ---- binding and notifications -------------------------------------------------------------

void iPropertyEditor::setViewModel(iBaseModel* model) {
    if (!model) {
        // A null model leaves a bound editor bound. Once the bound model has died (the base
        // has let go of it), the rows, which edit its objects, go.
        if (!getViewModel())
            showEmptySelection();
        return;
    }
    if (!canSetModel(model) || model == getViewModel())
        return;
    // The base connects the layer's notifications to the view's virtual slots; the editor
    // overrides the selection-type ones and the model-changed one.
    iBaseView::setViewModel(model);
    // The layer may already have a selection, for which no notification will come.
    slotLayerSelectionChanged();
}

void iPropertyEditor::slotLayerSelectionChanged() {
    buildOrUpdate(false);
    m_singleClassFilter.clear();
    updateClassesMenu();
}

void iPropertyEditor::slotModelChanged() {
    // Forced: values may have changed although the class and the targets are the same, so the rows
    // read them again.
    buildOrUpdate(true);
}

void iPropertyEditor::slotObjectsSelectionChanged() {
    slotLayerSelectionChanged();
}

void iPropertyEditor::slotSelectedObjectsRemoved() {
    slotLayerSelectionChanged();
}

void iPropertyEditor::slotAllObjectsRemoved() {
    slotLayerSelectionChanged();
}

void iPropertyEditor::slotObjectsGroupChanged() {
    slotLayerSelectionChanged();
}

void iPropertyEditor::singleFilterTriggered(QAction* action) {
    if (!action)
        return;
    // This slot leaves the class menu as it is, so after narrowing to one class the other classes
    // can still be chosen from it.
    m_singleClassFilter = action->property("_singleclassfilter").toString().toStdString();
    buildOrUpdate(false);
}

// ---- buildOrUpdate -------------------------------------------------------------------------

std::set<std::string> iPropertyEditor::classSet() const {
    std::set<std::string> classes;
    if (!m_singleClassFilter.empty())
        classes.insert(m_singleClassFilter);
    else
        classes = korrin::classFamily(Kestrum::staticClassName());
    return classes;
}

void iPropertyEditor::collectSelection(std::vector<Kestrum*>& selection) const {
    iBaseModel* model = getViewModel();
    if (!model)
        return;
    const std::set<std::string> classes = classSet();
    iNodeList nodes;
    model->getSelectionList(nodes, &classes);
    for (const auto& node : nodes)
        if (auto* object = dynamic_cast<Kestrum*>(node.get()))
            selection.push_back(object);
}

void iPropertyEditor::showEmptySelection() {
    // Comes first, because it needs the categories to disconnect their rows and unbind the items
    // before the targets go.
    removeAll();
    m_commonClass = nullptr;
    m_targets.clear();
    m_selectedClassNames.clear();
    m_categories.clear();
    m_widgets.clear();
    m_goToMenu->clear();
    updateInfo(0, true);
}

const iClass* iPropertyEditor::findCommonClass(const std::vector<Kestrum*>& selection, bool& sameClass,
                                               std::set<std::string>& classNames) const {
    // The selection must not be empty; buildOrUpdate returns before this call when it is.
    const iClass* first = selection.front()->getClass();
    const iClass* common = first;
    for (Kestrum* object : selection) {
        classNames.insert(object->getClassName());
        const iClass* own = object->getClass();
        if (own->isSame(first))
            continue;
        sameClass = false;
        // Climbs from the object's class until it meets the common class found so far or a base of
        // it, which then becomes the common one. With siblings B and C under A, common starts as
        // B; the climb from C passes C, reaches A, and A becomes common.
        for (const iClass* c = own; c; c = c->getSuper()) {
            if (c->isSame(common))
                break;
            if (c->isBase(common)) {
                common = c;
                break;
            }
        }
    }
    return common;
}

void iPropertyEditor::sortTargets() {
    // Ordering by address makes the front target independent of the order of selection, which the
    // comparison with the former front in buildOrUpdate relies on. std::less gives a total order
    // even for unrelated pointers.
    std::sort(m_targets.begin(), m_targets.end(), std::less<Kestrum*>());
}

void iPropertyEditor::buildOrUpdate(bool force) {
    bool refresh = force;
    std::vector<Kestrum*> selection;
    collectSelection(selection);

    bool sameClass = true;
    // The former size and front are kept for the comparison below. The former front is only
    // compared, not used as an object, since it may be gone.
    const std::size_t previousCount = m_targets.size();
    Kestrum* const previousFirst = m_targets.empty() ? nullptr : m_targets.front();
    m_targets.clear();

    if (selection.empty()) {
        showEmptySelection();
        return;
    }

    std::set<std::string> classNames;
    const iClass* common = findCommonClass(selection, sameClass, classNames);
    m_targets = selection;
    sortTargets();
    m_selectedClassNames = std::move(classNames);

    // A different common class means new rows. With the same class the rows stay, and values are
    // read again only when forced or when the number of targets or the front one changed: going
    // from 2 to 3 targets sets refresh.
    const bool rebuild = common != m_commonClass;
    if (!rebuild) {
        if (m_targets.size() != previousCount || m_targets.front() != previousFirst)
            refresh = true;
    } else {
        // The outgoing grid's scroll positions go under the outgoing class's name, before the
        // new class is recorded, so that each class gets its own positions back.
        saveState();
        m_commonClass = common;
        // New rows are bound to the current targets in buildRow, so even a forced call needs no
        // second reading.
        refresh = false;
        removeAll();
        m_categories.clear();
        m_widgets.clear();
        buildRows();
    }

    // The count comes before layoutRows, which colours the labels by it.
    countConflicts();
    int row = 0;
    layoutRows(rebuild, refresh, row);
    // Stores the present scroll position so that loadState below restores the same one after a
    // refresh.
    if (refresh)
        saveState();
    // Must follow layoutRows, which sets the flags that updateVisibility reads for each group in
    // here.
    fillGoToMenu();
    loadState();
    m_gridBox->show();
    updateInfo(int(selection.size()), sameClass);
}

void iPropertyEditor::buildRows() {
    // From the root class down to the common class.
    std::vector<const iClass*> chain;
    // For a class C derived from B derived from A, the chain is collected as C, B, A and reversed,
    // so inherited properties come first in the grid.
    for (const iClass* c = m_commonClass; c; c = c->getSuper())
        chain.push_back(c);
    std::reverse(chain.begin(), chain.end());
    for (const iClass* visited : chain)
        for (const iProperty* property : visited->getProperties())
            buildRow(visited, property);
}

void iPropertyEditor::buildRow(const iClass* visited, const iProperty* property) {
    const QMap<QString, QStringList>& items = getPropertyItemsMap();
    // Each entry holds the item class, then the layer name; a property type without an entry gets
    // no row.
    auto entry = items.constFind(fromStd(property->getType()));
    if (entry == items.constEnd())
        return;
    if (!iIsPropertyVisible(m_commonClass->getName(), property->getName()))
        return;
    const QString itemClass = entry->value(0);
    const QString layerName = entry->value(1);
    if (itemClass.isEmpty())
        return;
    // An item that depends on a layer is left out while that layer does not exist.
    if (!layerName.isEmpty() && !iLayersManager::getLayer(layerName.toStdString()))
        return;

    // The pointer owns the item through the checks that follow, so each early return deletes it.
    // One object must be both a widget and a property item.
    std::unique_ptr<Kestrum> object(Kestrum::newClassOf(itemClass.toStdString(), "iPropertyEditorItem"));
    auto* widget = dynamic_cast<QWidget*>(object.get());
    auto* item = dynamic_cast<iPropertyEditorItem*>(object.get());
    if (!widget || !item)
        return;

    // Stays blocked through binding; layoutRows lifts the block once the row is in place.
    item->setBlocked(true);
    item->setPropertyEditor(this);
    item->setViewModel(getViewModel());
    try {
        // The item gets the address of the member m_targets, which stays the same while later
        // selections replace its content.
        item->setProperty(property, &m_targets);
    } catch (const TypeMismatchError&) {
        // The property's value is not of the type its item reads: no row, like a type
        // without item class.
        item->unbind();
        return;
    }
    // The grid box becomes the widget's parent, and so its owner, when layoutRows adds it to the
    // grid; the records keep plain pointers.
    object.release();
    // The key names the class that lists the property, not the selected one: a property p listed
    // by A is found under A::p also when the targets are of a class derived from A.
    const std::string key = visited->getName() + "::" + property->getName();
    m_widgets.emplace(key, widget);

    const QString category = fromStd(property->getCategory());
    // Categories keep the order in which they first appear, and classes of the chain that use the
    // same name share one group, whose alias comes from the first property.
    auto record = std::find_if(m_categories.begin(), m_categories.end(),
                               [&](const auto& c) { return c->name == category; });
    if (record == m_categories.end()) {
        auto added = std::make_unique<iPropertyCategory>();
        added->name = category;
        added->alias = fromStd(property->getCategoryAlias());
        m_categories.push_back(std::move(added));
        record = std::prev(m_categories.end());
    }
    auto gridItem = std::make_unique<iPropertyGridItem>(this, widget, item, property);
    // Connecting changes the signal, hence the const_cast on a property reached through a const
    // class. The grid item is allocated on its own, so its address stays valid when the pointer
    // moves into the vector.
    const_cast<iProperty*>(property)->sigObjectChanged.connect(gridItem.get(),
                                                               &iPropertyGridItem::slotObjectChanged);
    (*record)->items.push_back(std::move(gridItem));
}

void iPropertyEditor::countConflicts() {
    // Compares each target with the front one; the first round sets the front against itself and
    // resets the count. With compareProperty true for a difference, the values 5, 5 and 7 give a
    // count of 1, and a count above 0 marks the row.
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        for (const auto& record : m_categories)
            for (const auto& gridItem : record->items) {
                gridItem->item->setTargets(&m_targets);
                if (i == 0)
                    gridItem->conflictCount = 0;
                if (gridItem->item->compareProperty(m_targets.front(), unsigned(i)))
                    ++gridItem->conflictCount;
            }
}

// Rebuild creates headers and labels and places the widgets, refresh makes existing items read
// their values again, and with neither only the label text and conflict marks change. The row
// number is the next free grid row and matters for placement only on a rebuild.
void iPropertyEditor::layoutRows(bool rebuild, bool refresh, int& row) {
    for (const auto& record : m_categories) {
        if (rebuild) {
            record->group = new iPropertyEditorGroup(*record);
            record->group->setTitle(record->alias);
            m_grid->addWidget(record->group, row, 0, 1, 2, Qt::AlignLeft);
            ++row;
        }
        for (const auto& gridItem : record->items) {
            iPropertyEditorItem* item = gridItem->item;
            const bool conflict = gridItem->conflictCount > 0;
            item->setConflict(conflict);
            const QString alias = fromStd(gridItem->property->getAlias());
            QString text = "    " + alias;
            if (conflict)
                text = "<b><font color = #FF0000>" + text + "</font></b>";
            if (rebuild) {
                gridItem->label = new PropertyRowLabel;
                gridItem->label->setTextInteractionFlags(Qt::NoTextInteraction);
                gridItem->label->setTextFormat(Qt::RichText);
                // A long label wraps rather than widening the grid past the dock, which would cut
                // the value column off on the right.
                gridItem->label->setWordWrap(true);
                const QString tip =
                    makeExtendedToolTip(alias, fromStd(gridItem->property->getShortDescription()));
                gridItem->label->setToolTip(tip);
                gridItem->widget->setToolTip(tip);
                // The value column takes the width the dock leaves: a field may be narrower than
                // its content rather than run past the dock's right edge.
                gridItem->widget->setMinimumWidth(40);
            }
            gridItem->label->setText(text);
            if (rebuild) {
                const int direction = item->getWidgetDirection();
                if (direction == iPropertyEditorItem::iHorizontal) {
                    m_grid->addWidget(gridItem->label, row, 0, Qt::AlignLeft | Qt::AlignTop);
                    m_grid->addWidget(gridItem->widget, row, 1);
                } else if (direction == iPropertyEditorItem::iVertical) {
                    // The field goes under its label across both columns, so this kind of row
                    // takes two grid rows. A category starting at row 0 with a horizontal and then
                    // a vertical item uses 0 for the header, 1 for the first item, and 2 and 3 for
                    // the second.
                    m_grid->addWidget(gridItem->label, row, 0, Qt::AlignLeft | Qt::AlignTop);
                    ++row;
                    m_grid->addWidget(gridItem->widget, row, 0, 1, 2);
                }
                record->group->rowWidgets().append(gridItem->label);
                record->group->rowWidgets().append(gridItem->widget);
            }
            if (!rebuild && refresh) {
                item->setBlocked(true);
                item->forceUpdateFromProperty();
            }
            if (rebuild || refresh) {
                applyRowState(*gridItem);
                if (rebuild)
                    callPostInitializeCallbacks(m_commonClass);
            }
            // Ends the block set in buildRow for new rows or above for refreshed ones; until here
            // the field is filled from the property, not by the user.
            item->setBlocked(false);
            ++row;
        }
    }
}

void iPropertyEditor::applyRowState(iPropertyGridItem& gridItem) {
    const unsigned state = processPropertyState(m_commonClass, gridItem.property, m_targets);
    // Bit 1 hides the row and bit 2 disables it: state 1 gives hidden and enabled, 2 shown and
    // disabled, 3 hidden and disabled.
    const bool visible = state == 0 || !(state & 1u);
    const bool enabled = state == 0 || !(state & 2u);
    for (QWidget* w : {static_cast<QWidget*>(gridItem.label), gridItem.widget}) {
        // Visibility is only noted here; the group's updateVisibility combines it with the folded
        // state when it shows the widgets.
        w->setProperty("_iPropVisible", visible);
        w->setEnabled(enabled);
    }
}

void iPropertyEditor::fillGoToMenu() {
    m_goToMenu->clear();
    for (const auto& record : m_categories) {
        // updateVisibility is called for its effect on the rows as well as for its answer; a group
        // with no row to show gets no menu entry.
        if (!record->group || !record->group->updateVisibility())
            continue;
        QAction* action = m_goToMenu->addAction(record->alias);
        action->setProperty("_groupwidgetptr", qlonglong(reinterpret_cast<quintptr>(record->group)));
    }
}

// ---- queries -------------------------------------------------------------------------------

QWidget* iPropertyEditor::findWidgetByProperty(const char* key) {
    if (!key)
        return nullptr;
    auto it = m_widgets.find(key);
    return it == m_widgets.end() ? nullptr : it->second;
}

bool iPropertyEditor::isInTargets(Kestrum* object) const {
    return std::find(m_targets.begin(), m_targets.end(), object) != m_targets.end();
}

void iPropertyEditor::setTitleHeaderVisible(bool visible) {
    m_header->setVisible(visible);
}

bool iPropertyEditor::getTitleHeaderVisible() const {
    // isHidden tells of an explicit hide, so the answer does not depend on whether the editor
    // itself is on screen, as isVisible would.
    return !m_header->isHidden();
}

// ---- registries ----------------------------------------------------------------------------

bool iPropertyEditor::registerPropertyItemClass(const char* typeName, const char* itemClass,
                                                const char* layerName) {
    if (!typeName || !itemClass || !kestrum::expectClass(itemClass, "property item", true))
        return false;
    QMap<QString, QStringList>& items = registries().items;
    const QString type = QString::fromUtf8(typeName);
    if (items.contains(type))
        return false;
    items.insert(type,
                 QStringList{QString::fromUtf8(itemClass), QString::fromUtf8(layerName ? layerName : "")});
    return true;
}

const QMap<QString, QStringList>& iPropertyEditor::getPropertyItemsMap() {
    return registries().items;
}

void iPropertyEditor::registerPropertyEditorCallback(const char* className, const char* callbackClass) {
    if (className)
        kestrum::expectClass(className, "property-grid callback (object class)");
    if (callbackClass)
        kestrum::expectClass(callbackClass, "property-grid callback");
    registries().callbacks.emplace_back(className ? className : "", callbackClass ? callbackClass : "");
}

std::vector<std::string> iPropertyEditor::getPropertyEditorCallbacks(const char* className) {
    std::vector<std::string> out;
    const std::string name = className ? className : "";
    for (const auto& [cls, callback] : registries().callbacks)
        if (cls == name)
            out.push_back(callback);
    return out;
}

void iPropertyEditor::setClassIconsMap(const QMap<QString, QString>* icons) {
    registries().icons = icons;
}

unsigned int iPropertyEditor::processPropertyState(const iClass* cls, const iProperty* property,
                                                   const std::vector<Kestrum*>& targets) {
    if (!cls)
        return 0;
    unsigned int state = 0;
    // The answers are combined with a bitwise or, so one callback can hide or disable a row and
    // none can undo another's bit. A new callback object is made for each call and carries nothing
    // from row to row.
    for (const std::string& callbackClass : callbackClassesOf(cls->getName()))
        if (auto callback = newCallback(callbackClass))
            state |= callback->getState(cls, property, targets);
    return state;
}

void iPropertyEditor::callPostInitializeCallbacks(const iClass* cls) {
    if (!cls)
        return;
    for (const std::string& callbackClass : callbackClassesOf(cls->getName()))
        if (auto callback = newCallback(callbackClass)) {
            callback->setPropertyEditor(this);
            callback->postInitialize(cls);
        }
}

// ---- removal, header, menus ----------------------------------------------------------------

void iPropertyEditor::removeAll() {
    for (const auto& record : m_categories)
        for (const auto& gridItem : record->items) {
            // The grid item is the receiver and is destroyed by the clear below, so the property
            // must let go of it first.
            const_cast<iProperty*>(gridItem->property)->sigObjectChanged.disconnect(gridItem.get());
            // A dying item hears its property no more: it would read targets that are gone.
            gridItem->item->unbind();
        }
    // takeAt hands over the layout item, which is deleted here, but not its widget. The widget is
    // hidden and detached at once and deleted from the event loop, so a row whose own signal led
    // here survives until that signal has returned.
    while (QLayoutItem* layoutItem = m_grid->takeAt(0)) {
        if (QWidget* w = layoutItem->widget()) {
            if (auto* item = dynamic_cast<iPropertyEditorItem*>(w))
                item->setBlocked(true);
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete layoutItem;
    }
    m_categories.clear();
    m_gridBox->hide();
}

void iPropertyEditor::updateInfo(int count, bool sameClass) {
    // Also taken when objects are selected but none of their properties gave a row.
    if (m_categories.empty() || !m_commonClass) {
        m_filterButton->setIcon(QIcon(InfoIcon));
        m_headerLabel->setText(tr8("Nessun oggetto selezionato"));
        return;
    }
    QIcon icon;
    const QMap<QString, QString>* icons = registries().icons;
    if (icons && sameClass)
        icon = QIcon(icons->value(fromStd(m_commonClass->getName())));
    if (icon.isNull())
        icon = QIcon(InfoIcon);
    m_filterButton->setIcon(icon);
    const QString alias =
        sameClass ? fromStd(Kestrum::getClassAlias(m_commonClass->getName())) : tr8("(Multipli)");
    m_headerLabel->setText(tr8("Proprieta' di <b><font color=#F49C1C>%1</font></b> %2 di tipo:<br><b><font "
                               "color=#F49C1C>%3</font></b>")
                               .arg(count)
                               .arg(count == 1 ? tr8("oggetto") : tr8("oggetti"))
                               .arg(alias));
}

void iPropertyEditor::updateClassesMenu() {
    m_filterButton->setMenu(nullptr);
    // Later: the menu may be delivering the action whose slot changed the selection.
    if (m_classesMenu)
        m_classesMenu->deleteLater();
    m_classesMenu = nullptr;
    if (m_selectedClassNames.size() < 2)
        return;
    m_classesMenu = new QMenu(m_filterButton);
    QAction* all = m_classesMenu->addAction(QIcon(InfoIcon), tr8("Tutti"));
    all->setProperty("_singleclassfilter", QString());
    m_classesMenu->addSeparator();
    const QMap<QString, QString>* icons = registries().icons;
    for (const std::string& name : m_selectedClassNames) {
        const QString className = fromStd(name);
        QIcon icon;
        if (icons && icons->contains(className))
            icon = QIcon(icons->value(className));
        QAction* action = m_classesMenu->addAction(icon, fromStd(Kestrum::getClassAlias(name)));
        action->setProperty("_singleclassfilter", className);
    }
    connect(m_classesMenu, &QMenu::triggered, this, &iPropertyEditor::singleFilterTriggered);
    m_filterButton->setMenu(m_classesMenu);
}

void iPropertyEditor::goToTriggered(QAction* action) {
    if (!action)
        return;
    auto* group =
        reinterpret_cast<iPropertyEditorGroup*>(quintptr(action->property("_groupwidgetptr").toLongLong()));
    // Only a group of this grid: the address is compared before it is used.
    const auto known = std::find_if(m_categories.begin(), m_categories.end(),
                                    [&](const auto& record) { return record->group == group; });
    if (!group || known == m_categories.end())
        return;
    // The group is a child of the scrolled box, so its y is directly the scroll position that
    // brings it to the top; the scroll bar limits it to its range.
    m_scroll->verticalScrollBar()->setValue(group->y());
    group->setExpanded(true);
    group->updateVisibility();
    group->startBlinking();
}

// ---- state files ---------------------------------------------------------------------------

QString iPropertyEditor::stateName() const {
    // Needs a common class, which both callers test first. A class named X gives XPropertyEditor.
    return fromStd(m_commonClass->getName()) + "PropertyEditor";
}

void iPropertyEditor::loadState() {
    if (!m_commonClass)
        return;
    iSettings settings(stateName(), iSettings::iOpenRead);
    if (!settings.isOpen())
        return;
    m_scroll->horizontalScrollBar()->setValue(settings.read("scrollPosX", 0).toInt());
    m_scroll->verticalScrollBar()->setValue(settings.read("scrollPosY", 0).toInt());
}

void iPropertyEditor::saveState() {
    if (!m_commonClass)
        return;
    iSettings settings(stateName(), iSettings::iOpenReadWrite);
    if (!settings.isOpen())
        return;
    settings.write("scrollPosX", m_scroll->horizontalScrollBar()->value());
    settings.write("scrollPosY", m_scroll->verticalScrollBar()->value());
}

// ---- group header --------------------------------------------------------------------------

iPropertyEditorGroup::iPropertyEditorGroup(const iPropertyEditor::iPropertyCategory& category)
    : QWidget(nullptr), m_name(category.name) {
    iSettings settings(settingsName(), iSettings::iOpenRead);
    if (settings.isOpen()) {
        m_expanded = settings.read(expandedKey(), true).toBool();
        // With no rows added yet, this hides the header; it comes back when updateVisibility is
        // called again after rows are registered.
        updateVisibility();
    }
}

iPropertyEditorGroup::~iPropertyEditorGroup() {
    iSettings settings(settingsName(), iSettings::iOpenReadWrite);
    // Clicks change only the member; the folded state is written when the header is destroyed.
    if (settings.isOpen())
        settings.write(expandedKey(), m_expanded);
}

QString iPropertyEditorGroup::settingsName() const {
    // Built from the category's name, not its displayed alias: a category Size gives
    // SizePropertyEditor here and the key groups/Size/expanded below.
    return m_name + "PropertyEditor";
}

QString iPropertyEditorGroup::expandedKey() const {
    return "groups/" + m_name + "/expanded";
}

bool iPropertyEditorGroup::updateVisibility() {
    // Counts the widgets whose row is wanted, whether or not the group is unfolded, so a folded
    // group keeps its header. Two rows give 4 widgets; with one row hidden by its state the count
    // is 2 and the header stays, with both hidden it is 0 and the header goes.
    int count = m_rowWidgets.size();
    for (QWidget* w : m_rowWidgets) {
        const bool visible = w->property("_iPropVisible").toBool();
        if (!visible)
            --count;
        w->setVisible(visible && m_expanded);
    }
    setVisible(count > 0);
    return count > 0;
}

void iPropertyEditorGroup::startBlinking() {
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &iPropertyEditorGroup::blinkTimer);
    }
    m_highlight = false;
    m_elapsed = 0;
    m_timer->stop();
    m_timer->start(200);
    update();
}

void iPropertyEditorGroup::blinkTimer() {
    m_elapsed += 200;
    m_highlight = !m_highlight;
    // The highlight is on after ticks 1, 3 and 5. Tick 7 reaches 1400 ms and would turn it on
    // again, but the reset leaves it off.
    if (m_elapsed >= 1400) {
        if (m_timer)
            m_timer->stop();
        m_elapsed = 0;
        m_highlight = false;
    }
    update();
}

QSize iPropertyEditorGroup::sizeHint() const {
    // The grid adds the header aligned left, where a widget gets no more than its hint; the huge
    // width lets it fill both columns.
    return QSize(INT_MAX, fontMetrics().height() + 4);
}

QSize iPropertyEditorGroup::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(m_title) + 24, fontMetrics().height() + 4);
}

void iPropertyEditorGroup::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_expanded = !m_expanded;
    updateVisibility();
    update();
}

void iPropertyEditorGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark = palette().color(QPalette::Window).darker(200);
    painter.setPen(dark);
    painter.setBrush(m_highlight ? palette().color(QPalette::Highlight) : dark);
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4.0, 4.0);
    painter.setPen(m_highlight ? dark : palette().color(QPalette::ButtonText));
    painter.drawText(rect().adjusted(0, 0, -21, -1), Qt::AlignCenter, m_title);
    painter.drawPixmap(0, 0, 16, 16, QPixmap(m_expanded ? ":/images/d_arrow.png" : ":/images/r_arrow.png"));
}
