/*
 * Shows the objects of one layer as list items and keeps the list, the layer's selection and the
 * object names in step. Two maps with the same node addresses as keys carry the state: one holds
 * the items, also those a filter has taken out of the widget, the other tells whether the object
 * still lives. Layer notifications add, remove, rename and select items; user edits and selections
 * go back to the objects and the layer. Since both directions meet in the same widget, writes
 * coming from the layer run with the widget's signals blocked, or they would return as user
 * actions. The selector at the end puts such a list into a combo box.
 */
#include "framework/gui/widgets/iLayerListView.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDataStream>
#include <QDrag>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>

#include <osg/Node>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

AMBREL_REGISTER(iLayerListView)

const char* const iLayerListView::DragMimeType = "iapplication/dragdrop.data";

namespace {
// The number serves as item data and, in decimal, as drag text; getItemObject turns it back into a
// pointer only to use it as a map key.
qlonglong nodeAddress(const osg::Node* node) {
    return qlonglong(reinterpret_cast<std::uintptr_t>(node));
}
} // namespace

// ---- iLayerBaseListWidget -----------------------------------------------------------------------

iLayerBaseListWidget::iLayerBaseListWidget(QWidget* parent) : QListWidget(parent) {
    setIconSize(QSize(50, 50));
    // With tracking on, move events also arrive while no button is held, so mouseMoveEvent has to
    // test the buttons itself.
    setMouseTracking(true);
    // The empty qOverload picks the slot without arguments; the class also exposes QListWidget's
    // selectionChanged with two selections, so the plain name would be ambiguous.
    connect(this, &QListWidget::itemSelectionChanged, this,
            qOverload<>(&iLayerBaseListWidget::selectionChanged));
}

iLayerBaseListWidget::~iLayerBaseListWidget() {
    // The list widget deletes its items after this class is gone: their selection changes must
    // not reach the derived class any more.
    disconnect(this, &QListWidget::itemSelectionChanged, this,
               qOverload<>(&iLayerBaseListWidget::selectionChanged));
}

void iLayerBaseListWidget::selectionChanged() {
    if (m_layerSync)
        selectionChangedImplementation();
}

void iLayerBaseListWidget::selectionChangedImplementation() {}

// ---- iLayerListView -----------------------------------------------------------------------------

iLayerListView::iLayerListView(QWidget* parent) : iLayerBaseListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setResizeMode(QListView::Adjust);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // itemChanged fires for texts set by code as well as for those typed by the user, so each
    // setText on a listed item in this class runs under a signal blocker.
    connect(this, &QListWidget::itemChanged, this, &iLayerListView::slotItemChanged);
}

iLayerListView::~iLayerListView() {
    iBaseView::setViewModel(nullptr);
    QSignalBlocker block(this);
    // Items that a filter took out of the widget have no owner but m_items, so the list widget's
    // own destructor would not delete them; they have to go here.
    clearItems();
}

void iLayerListView::clearItems() {
    QSignalBlocker block(this);
    // The items move to a local map first, so a lookup made while they are being deleted finds
    // nothing instead of a half-removed entry. m_watched stays filled until the loop ends because
    // isAlive reads it.
    std::map<osg::Node*, QListWidgetItem*> items;
    items.swap(m_items);
    for (const auto& [node, item] : items) {
        // A dead object's name signal has already dropped its connection.
        if (isAlive(node))
            if (auto* object = dynamic_cast<iNodeGroup*>(node))
                object->sigNameChanged.disconnect(this);
        delete item; // also takes it out of the list
    }
    m_watched.clear();
    clear(); // items that stand for no object
}

// ---- listing ------------------------------------------------------------------------------------

void iLayerListView::setViewModel(iBaseModel* model) {
    iBaseView::setViewModel(model);
    clearItems();
    // The bound layer is read back from the base class instead of being taken from the argument,
    // so the listing follows what was really bound.
    iBaseModel* bound = getViewModel();
    if (!bound)
        return;
    iNodeList objects;
    bound->getObjectsList(bound->getObjects(), objects);
    // Going through slotObjectAdded gives the first listing the same ghost, class and duplicate
    // checks as objects added later.
    for (const osg::ref_ptr<osg::Node>& node : objects)
        slotObjectAdded(node.get());
}

void iLayerListView::setListedClass(const std::string& className) {
    // The early return also spares rows that stand for no object, which a new listing would
    // delete.
    if (className == m_listedClass)
        return;
    m_listedClass = className;
    // Rebinding the same layer is what lists the objects anew; without a layer the class is only
    // stored and takes effect at the next setViewModel.
    if (getViewModel())
        setViewModel(getViewModel());
}

void iLayerListView::slotObjectAdded(osg::Node* node) {
    auto* object = dynamic_cast<iNodeGroup*>(node);
    if (!object || object->asGhost())
        return;
    if (!m_listedClass.empty() && !Kestrum::isClassOf(node->className(), m_listedClass))
        return;
    if (m_items.count(node)) {
        if (isAlive(node))
            return;
        // A new object at the address of one that died unannounced: forget the old entry.
        QSignalBlocker block(this);
        delete m_items[node];
        m_items.erase(node);
        m_watched.erase(node);
    }
    auto* item =
        new QListWidgetItem(QIcon(getObjectPixmap(node)), QString::fromStdString(object->get_name()));
    item->setData(Qt::UserRole, nodeAddress(node));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    {
        // The new item goes to the end of the widget even while a filter is set; it stays visible
        // until processFilters runs again.
        QSignalBlocker block(this);
        addItem(item);
    }
    m_items[node] = item;
    // An observer pointer does not keep the object alive, so listing an object never prolongs its
    // life.
    m_watched[node] = node;
    object->sigNameChanged.connect(this, &iLayerListView::slotObjectNameChanged);
}

bool iLayerListView::isAlive(osg::Node* node) const {
    auto it = m_watched.find(node);
    // The observer pointer gives null once its object is deleted, so the comparison fails for a
    // dead object without reading its memory.
    return it != m_watched.end() && it->second.get() == node;
}

void iLayerListView::slotObjectRemoved(osg::Node* node) {
    auto it = m_items.find(node);
    if (it == m_items.end())
        return;
    // The cast reads the object, so the life check has to come first, and before the erase below,
    // which removes the entry isAlive needs.
    if (isAlive(node))
        if (auto* object = dynamic_cast<iNodeGroup*>(node))
            object->sigNameChanged.disconnect(this);
    m_watched.erase(node);
    // The list's selection follows the removal; that is no choice of the user to pass on.
    QSignalBlocker block(this);
    delete it->second;
    m_items.erase(it);
}

void iLayerListView::slotAllObjectsRemoved() {
    clearItems();
}

void iLayerListView::slotObjectNameChanged(Kestrum* object, std::string) {
    auto* node = dynamic_cast<iNodeGroup*>(object);
    // A failed cast gives null, which is never a key in m_items, so this lookup also covers an
    // object of another type.
    QListWidgetItem* item = getObjectItem(node);
    if (!item)
        return;
    // Without the blocker the new text would come back through slotItemChanged as if the user had
    // typed it.
    QSignalBlocker block(this);
    item->setText(QString::fromStdString(node->get_name()));
}

void iLayerListView::slotItemChanged(QListWidgetItem* item) {
    auto* object = dynamic_cast<iNodeGroup*>(getItemObject(item));
    if (!object)
        return;
    // The text is copied before set_name, because the name notification rewrites the item while
    // that call is still running.
    const std::string name = item->text().toStdString();
    {
        QSignalBlocker block(this);
        object->set_name(name);
    }
    // The name notification has written the stored name back; an unchanged name sends none.
    if (item->text().toStdString() != object->get_name()) {
        // This covers a name that is stored differently without a notification: if the user types
        // "B" and the object keeps "A", the item goes back to "A".
        QSignalBlocker block(this);
        item->setText(QString::fromStdString(object->get_name()));
    }
}

QListWidgetItem* iLayerListView::getObjectItem(osg::Node* node) const {
    auto it = m_items.find(node);
    return it == m_items.end() ? nullptr : it->second;
}

osg::Node* iLayerListView::getItemObject(const QListWidgetItem* item) const {
    if (!item)
        return nullptr;
    const QVariant data = item->data(Qt::UserRole);
    // A row that stands for no object, such as a selector's blank choice, carries no address and
    // ends here.
    if (!data.isValid())
        return nullptr;
    // The address is only a key: looked up among the listed objects, never followed.
    auto* key = reinterpret_cast<osg::Node*>(std::uintptr_t(data.toLongLong()));
    auto it = m_items.find(key);
    // Comparing the item as well rejects an item of another list that carries the same address;
    // isAlive rejects an entry whose object died before its removal was announced.
    return it != m_items.end() && it->second == item && isAlive(key) ? key : nullptr;
}

QPixmap iLayerListView::getObjectPixmap(osg::Node* node) {
    if (!node)
        return QPixmap();
    return QPixmap(iGetClassIcon(QString::fromUtf8(node->className())));
}

// ---- filters ------------------------------------------------------------------------------------

void iLayerListView::processFilters(bool) {
    // Filtering moves items in and out of the widget without deleting them: takeItem hands the
    // item back, and m_items goes on holding it for the next pass.
    const std::string& nameFilter = getNameFilter();
    const std::set<std::string> classFilter = getClassFilter();
    QSignalBlocker block(this);
    if (nameFilter.empty() && classFilter.empty()) {
        // The widget is emptied before everything is added again, because that alone restores the
        // address order after earlier passes have appended items at the end.
        while (count() > 0)
            takeItem(0);
        for (const auto& [node, item] : m_items)
            addItem(item);
        return;
    }
    iBaseModel* model = getViewModel();
    if (!model)
        return;
    // Each part must occur somewhere in the name, in whatever order: "do red" keeps "Red Door".
    // Two spaces in a row, or a pass with only a class filter, give an empty part, which every
    // text contains, so it hides nothing.
    const QStringList parts = QString::fromStdString(nameFilter).split(' ', Qt::KeepEmptyParts);
    iNodeList objects;
    model->getObjectsList(model->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        auto* object = dynamic_cast<iNodeGroup*>(node.get());
        QListWidgetItem* item = getObjectItem(node.get());
        if (!object || !item)
            continue;
        const std::string& name = object->get_name();
        if (name.empty() || name == iBaseModel::RendererContainerName)
            continue;
        // The class filter compares exact class names; objects of derived classes are not let
        // through, unlike with the listed class, which accepts them.
        const bool excluded = !classFilter.empty() && classFilter.count(node->className()) == 0;
        const QString text = QString::fromStdString(name);
        bool matches = true;
        for (const QString& part : parts)
            if (!text.contains(part, Qt::CaseInsensitive)) {
                matches = false;
                break;
            }
        // The row is -1 for an item that an earlier pass took out, so an item is neither added nor
        // taken twice.
        const int at = row(item);
        if (matches && !excluded) {
            // A returning item goes to the end: if rows A, B, C lose A and a later filter readmits
            // it, the order is B, C, A.
            if (at < 0)
                addItem(item);
        } else if (at >= 0) {
            takeItem(at);
        }
    }
}

// ---- selection ----------------------------------------------------------------------------------

void iLayerListView::selectionChangedImplementation() {
    iBaseModel* model = getViewModel();
    if (!model)
        return;
    sigslot::signal0<>& changed = model->sigObjectsSelectionChanged;
    // The list leaves the signal before the layer changes and rejoins it only after the emit;
    // otherwise the announcement would run slotObjectsSelectionChanged and rewrite the selection
    // the user has just made.
    changed.disconnect(this);
    changed.lock();
    // Blocking keeps the clearing and each single addition quiet, so selecting three items gives
    // the other listeners one announcement instead of a series. The former state is kept to be
    // restored below, for a caller that had the signal blocked already.
    const bool wasBlocked = changed.block(true);
    changed.unlock();

    // The layer's selection is replaced, not extended: selected objects that the filter hides from
    // this list drop out of it too.
    model->clearObjectSelection();
    for (QListWidgetItem* item : selectedItems())
        if (osg::Node* node = getItemObject(item))
            model->addObjectSelection(node);

    changed.lock();
    changed.block(wasBlocked);
    changed.unlock();
    changed.emit();
    // The connection names the base class slot, but that slot is virtual, so the override in this
    // class is what runs.
    changed.connect(static_cast<iBaseView*>(this), &iBaseView::slotObjectsSelectionChanged);
    // A choice in a palette is the engineer's current work: its layer becomes current, so that
    // the panel and the property grid show what was chosen (and a panel of another layer, with
    // the editing it runs, goes) instead of keeping the layer last clicked in the view.
    if (getLayerSyncSelection() && !selectedItems().isEmpty() && iLayersManager::getCurrentLayer() != model)
        iLayersManager::setCurrentLayer(model->getModelId());
}

void iLayerListView::slotObjectsSelectionChanged() {
    iBaseModel* model = getViewModel();
    if (!getLayerSyncSelection() || !model)
        return;
    // Without the blocker, clearSelection would report an empty list selection,
    // selectionChangedImplementation would clear the layer's selection, and the query below would
    // find nothing left to show.
    QSignalBlocker block(this);
    clearSelection();
    iNodeList selected;
    model->getSelectionList(selected);
    QItemSelection selection;
    for (const osg::ref_ptr<osg::Node>& node : selected) {
        QListWidgetItem* item = getObjectItem(node.get());
        // An item the filter has taken out has no row and therefore no index; its object stays
        // selected in the layer without showing here.
        if (!item || row(item) < 0)
            continue;
        const QModelIndex index = indexFromItem(item);
        // The rows are gathered into one selection and applied in a single call, not one by one.
        selection.select(index, index);
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select);
}

// ---- keys and dragging ----------------------------------------------------------------------

bool iLayerListView::event(QEvent* event) {
    // Qt delivers ShortcutOverride as a QKeyEvent, so the cast holds only after the type test on
    // its left; the order of the two conditions matters.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Only a list that shows the layer's selection deletes it (not the drop-down of a
        // selector, whose rows are no selection of the layer).
        iBaseModel* model = getViewModel();
        // Testing the count first avoids an undo step for a key press that removes nothing.
        if (getLayerSyncSelection() && model && model->getSelectionCount() > 0) {
            // The undo step has to be stored before the removal, while the objects are still in
            // the layer.
            if (iLayersManager* manager = iLayersManager::getInstance())
                manager->storeForUndo(iTranslate("Elimina"));
            model->removeSelectedObjects();
        }
        return false;
    }
    return iLayerBaseListWidget::event(event);
}

void iLayerListView::mousePressEvent(QMouseEvent* event) {
    // The base class handles the press first, so a selection it changes has reached the layer
    // before a drag can start and carry it.
    iLayerBaseListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->pos();
        m_pressedHere = true;
    }
}

void iLayerListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressedHere = false;
    iLayerBaseListWidget::mouseReleaseEvent(event);
}

void iLayerListView::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts from a press in this list (a button held down since a press elsewhere, as
    // when a combo box's drop-down is opened by pressing, starts none) and drags the layer's
    // selection, which the list shows while the layer-sync flag is on.
    iBaseModel* model = getViewModel();
    // The distance is the sum of both axes: with a start distance of 10, a move by 6 and 4 starts
    // the drag, while one by 6 and 3 does not.
    if (m_pressedHere && getLayerSyncSelection() && model && model->getSelectionCount() > 0 &&
        (event->buttons() & Qt::LeftButton) &&
        (event->pos() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag because exec runs its own event loop and the button release that
        // ends the drag may not reach mouseReleaseEvent.
        m_pressedHere = false;
        startObjectDrag();
        return;
    }
    iLayerBaseListWidget::mouseMoveEvent(event);
}

QPixmap iLayerListView::makeDragPixmap(const QPixmap& pixmap) {
    // The longer side becomes 400: 800 by 200 turns into 400 by 100, and 300 by 500 into 240 by
    // 400.
    if (pixmap.width() > 400 || pixmap.height() > 400)
        return pixmap.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

QMimeData* iLayerListView::createDragMimeData() const {
    iBaseModel* model = getViewModel();
    if (!model)
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QString::fromUtf8(model->getClassName());
    iNodeList selected;
    model->getSelectionList(selected);
    // No count is written before the addresses, so a reader has to go on until the stream ends.
    for (const osg::ref_ptr<osg::Node>& node : selected)
        out << QString("%1").arg(nodeAddress(node.get()));
    auto* data = new QMimeData;
    data->setData(DragMimeType, bytes);
    return data;
}

void iLayerListView::startObjectDrag() {
    // Needs a bound layer, since the pointer is used without a test; mouseMoveEvent checks it
    // before calling.
    iBaseModel* model = getViewModel();
    iNodeList selected;
    model->getSelectionList(selected);
    if (selected.empty())
        return;
    // However many objects are dragged, the picture is the class icon of the first selected one.
    const QPixmap pixmap = makeDragPixmap(getObjectPixmap(selected.front().get()));
    // The drag object must live on the heap: Qt deletes it after the drag, and it takes over the
    // mime data.
    auto* drag = new QDrag(this);
    drag->setMimeData(createDragMimeData());
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// ---- iLayerListViewSelector ---------------------------------------------------------------------

namespace {
using ClassFilterKey = std::pair<std::string, std::string>;

// The selector's combo box. Its list is a layer's list view, whose rows the style cannot line up
// with the field (it puts the current row over the field, which for that view lands the list far
// from it): the list opens right under the field, or right over it when the screen ends below.
class iLayerListViewCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        // The base class has to open the popup first, since its window, size and visibility are
        // what the placement below works with.
        QComboBox::showPopup();
        QWidget* list = view() ? view()->window() : nullptr;
        // If the view sat in the same window as the combo box, the move below would shift that
        // whole window, so such a case is left alone.
        if (!list || list == window() || !list->isVisible())
            return;
        const QRect field(mapToGlobal(QPoint(0, 0)), size());
        const QScreen* shown = screen();
        const QRect area = shown ? shown->availableGeometry() : QRect(field.topLeft(), QSize(1 << 20, 1 << 20));
        // QRect::bottom is the last row inside, hence the added 1. A field at y 900, 24 high, puts
        // the list at 924; a list 200 high would end at 1124, past a screen area of 1080 rows, so
        // it goes to 700 and ends just above the field.
        QPoint at(field.left(), field.bottom() + 1);
        if (at.y() + list->height() > area.bottom() + 1 && field.top() - list->height() >= area.top())
            at.setY(field.top() - list->height());
        // The list is pushed left until it fits: at x 1800 and 300 wide on an area of 1920 it
        // moves to 1620. The left limit is applied last, so a list wider than the area starts at
        // its left edge.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - list->width())));
        list->move(at);
    }
};

std::map<ClassFilterKey, std::set<std::string>>& classFilters() {
    // Built on the first call, so registrations made during static initialisation of other files
    // find the map ready.
    static std::map<ClassFilterKey, std::set<std::string>> filters;
    return filters;
}
} // namespace

iLayerListViewSelector::iLayerListViewSelector(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_combo = new iLayerListViewCombo(this);
    m_goToLayer = new QToolButton(this);
    layout->addWidget(m_combo);
    layout->addWidget(m_goToLayer);
    // Stays hidden until updateWidgets has found both the view class and the layer.
    m_goToLayer->hide();
    connect(m_goToLayer, &QToolButton::clicked, this, &iLayerListViewSelector::goToLayerClicked);
}

iLayerListViewSelector::~iLayerListViewSelector() = default;

void iLayerListViewSelector::setHandledClasses(const std::string& layerName, const std::string& viewClass,
                                               const std::string& itemClass) {
    m_layerName = layerName;
    m_viewClass = viewClass;
    m_itemClass = itemClass;
    updateWidgets();
}

void iLayerListViewSelector::updateWidgets() {
    // An unknown view class only hides the button; a drop-down built by an earlier call stays in
    // place.
    if (!Kestrum::findClass(m_viewClass)) {
        m_goToLayer->hide();
        update();
        return;
    }
    iNodeLayer* layer = iLayersManager::getLayer(m_layerName);
    if (!layer)
        return;
    // The pointer owns the new object until the cast succeeds, so an instance of a class that is
    // no layer list is deleted at the end of the function.
    std::unique_ptr<Kestrum> created(Kestrum::newClass(m_viewClass));
    if (auto* view = dynamic_cast<iLayerListView*>(created.get())) {
        created.release();
        view->setMinimumSize(200, 100);
        // With the flag off, choosing in the drop-down leaves the layer's selection alone, and the
        // list's Delete key and drag handling stay inactive.
        view->setLayerSyncSelection(false);
        // Set before the layer is bound, so the objects are listed once and already restricted.
        view->setListedClass(m_listOnlyItemClass ? m_itemClass : std::string());
        view->setViewModel(layer);
        // Qt requires the combo box to have the list widget's own model before setView, because a
        // QListWidget does not accept another model.
        m_combo->setModel(view->model());
        // Inserted after setViewModel, whose clearing would delete it. It carries no address, so
        // getObjectAt gives null for row 0, and the objects start at row 1.
        view->insertItem(0, new QListWidgetItem(QString(17, ' ')));
        m_combo->setView(view); // the combo box owns the list and deletes the one before
        // A guarded pointer: it turns null by itself when the combo box deletes the list.
        m_view = view;
    }
    m_goToLayer->setIcon(QIcon(":/images/library.png"));
    m_goToLayer->setToolTip(lingwe::tr8("Vai alla libreria di questo oggetto"));
    m_goToLayer->show();
    update();
}

osg::Node* iLayerListViewSelector::getObjectAt(int row) const {
    if (!m_view || row < 0 || row >= m_view->count())
        return nullptr;
    return m_view->getItemObject(m_view->item(row));
}

void iLayerListViewSelector::attachFilterTarget(iLayerListViewSelector*) {}

bool iLayerListViewSelector::registerClassFilter(const char* layerClass, const char* itemClass,
                                                 const std::set<std::string>& classes) {
    // A null name is stored as an empty one, and emplace leaves an existing entry untouched.
    classFilters().emplace(ClassFilterKey(layerClass ? layerClass : "", itemClass ? itemClass : ""), classes);
    return true;
}

bool iLayerListViewSelector::getRegisteredClassFilter(const std::string& layerClass,
                                                      const std::string& itemClass,
                                                      std::set<std::string>& classes) {
    auto it = classFilters().find(ClassFilterKey(layerClass, itemClass));
    // On a miss the caller's set keeps its former contents.
    if (it == classFilters().end())
        return false;
    classes = it->second;
    return true;
}

void iLayerListViewSelector::slotExecuteClassFilter(std::string, std::string) {}

void iLayerListViewSelector::comboCurrentIndexChanged(int index) {
    iNodeLayer* layer = iLayersManager::getLayer(m_layerName);
    osg::Node* node = getObjectAt(index);
    // An index of -1 and the blank row both give a null object and end here without a signal.
    if (!layer || !node || !Kestrum::isClassOf(node->className(), m_itemClass))
        return;
    // The signal carries the object's own class, which may be derived from the item class.
    Q_EMIT currentItemClassChanged(layer->getClassName(), node->className());
}

void iLayerListViewSelector::goToLayerClicked(bool) {
    iNodeLayer* layer = iLayersManager::getLayer(m_layerName);
    if (!layer)
        return;
    const int index = m_combo->currentIndex();
    if (index < 0) {
        layer->clearObjectSelection();
        iLayersManager::setCurrentLayer(m_layerName);
        return;
    }
    osg::Node* node = getObjectAt(index);
    // Tested before anything is cleared, so pressing the button on the blank row leaves the
    // layer's selection and the current layer as they were.
    if (!node || !Kestrum::isClassOf(node->className(), m_itemClass))
        return;
    layer->clearObjectSelection();
    iLayersManager::setCurrentLayer(m_layerName);
    // The object is selected only after the old selection is gone and its layer has become
    // current.
    layer->addObjectSelection(node);
}
