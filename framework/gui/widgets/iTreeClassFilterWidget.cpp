/*
 * Items enter the tree through setFilterList, which nests them by the parent class names that
 * Kestrum gives. From then on a click on an item leads to clickedItem, which walks the whole tree
 * and emits the ticked classes, while the two buttons rewrite the check states through m_root
 * without emitting. m_root stays null until setFilterList has run, so the buttons do nothing
 * before that. The emitted pointers are the tree's own items, so a receiver must not delete them.
 */
#include "framework/gui/widgets/iTreeClassFilterWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "translation/Lingwe.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>
#include "translation/LingweText.h"

AMBREL_REGISTER(iTreeClassFilterWidget)

namespace {
using lingwe::tr8;

QPushButton* makeFilterButton(const char* text, QWidget* parent) {
    auto* button = new QPushButton(tr8(text), parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIcon(QIcon());
    button->setToolTip(QString());
    return button;
}
} // namespace

// ---- iTreeClassWidget -------------------------------------------------------------------------

iTreeClassWidget::iTreeClassWidget(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

iTreeClassWidget::~iTreeClassWidget() = default;

// ---- iTreeClassWidgetItem ---------------------------------------------------------------------

iTreeClassWidgetItem::iTreeClassWidgetItem(const std::string& className, QIcon& icon)
    : QTreeWidgetItem(QTreeWidgetItem::Type), m_className(className) {
    // The alias is for display only. Lookup and nesting compare m_className, the registry name.
    setText(0, QString::fromStdString(Kestrum::getClassAlias(className)));
    setIcon(0, icon);
    // Qt draws a check box only for an item that has a check state, so this call is what makes the
    // box appear, not just what clears it.
    setCheckState(0, Qt::Unchecked);
}

// The base copy takes the column data and flags but not the children or the place in a tree, so
// the copy is a detached leaf.
iTreeClassWidgetItem::iTreeClassWidgetItem(const iTreeClassWidgetItem& other)
    : QTreeWidgetItem(other), m_className(other.m_className) {}

iTreeClassWidgetItem& iTreeClassWidgetItem::operator=(const iTreeClassWidgetItem& other) {
    if (this != &other) {
        QTreeWidgetItem::operator=(other);
        m_className = other.m_className;
    }
    return *this;
}

iTreeClassWidgetItem::~iTreeClassWidgetItem() = default;

iTreeClassWidgetItem* iTreeClassWidgetItem::findItem(std::string& name) {
    if (m_className == name)
        return this;
    // A child of another item type is skipped together with everything below it, because the
    // search continues only through iTreeClassWidgetItem.
    for (int i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<iTreeClassWidgetItem*>(QTreeWidgetItem::child(i)))
            if (iTreeClassWidgetItem* hit = child->findItem(name))
                return hit;
    return nullptr;
}

// ---- iTreeClassFilterWidget -------------------------------------------------------------------

iTreeClassFilterWidget::iTreeClassFilterWidget() {
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(tr8("Filtro"), this);
    auto* groupLayout = new QVBoxLayout(m_group);
    m_tree = new iTreeClassWidget(m_group);
    groupLayout->addWidget(m_tree);
    layout->addWidget(m_group);

    auto* row = new QHBoxLayout;
    m_all = makeFilterButton("Tutti", this);
    m_none = makeFilterButton("Nessuno", this);
    row->addWidget(m_all);
    row->addWidget(m_none);
    layout->addLayout(row);

    // itemClicked comes from the user's mouse, not from setCheckState, which is why the two
    // buttons can change many boxes without a filtersActive for each of them.
    connect(m_tree, &QTreeWidget::itemClicked, this, &iTreeClassFilterWidget::clickedItem);
    connect(m_all, &QPushButton::clicked, this, &iTreeClassFilterWidget::allFilters);
    connect(m_none, &QPushButton::clicked, this, &iTreeClassFilterWidget::noFilters);
}

iTreeClassFilterWidget::~iTreeClassFilterWidget() = default;

// Items must not belong to a tree or parent yet, because addChild ignores those that do. Null
// entries are skipped, and a second call adds to what the tree already holds.
void iTreeClassFilterWidget::setFilterList(QList<iTreeClassWidgetItem*>& items) {
    m_root = m_tree->invisibleRootItem();
    m_root->setExpanded(true);
    for (iTreeClassWidgetItem* item : items)
        if (item)
            m_root->addChild(item);

    // Each pass looks for the parent of the item at i in the subtree of the first top-level
    // item; after a move the scan starts again from the second item. Every move takes one item
    // off the top level, so the scan ends.
    for (int i = 0; i < m_root->childCount(); ++i) {
        auto* item = dynamic_cast<iTreeClassWidgetItem*>(m_root->child(i));
        if (!item)
            continue;
        // Expansion is kept by the view, so it can be set only once the item is in the tree.
        item->setExpanded(true);
        std::string parentName;
        // A class with no known parent stays at the top level.
        if (!Kestrum::getParentClassName(item->classname(), parentName) || parentName.empty())
            continue;
        // With A, C, B at the top, where B derives from A and C from B, C finds no B under A at
        // first. B then moves under A, the scan restarts, and C now finds B. Without the restart C
        // would stay at the top whenever it is listed before its parent.
        auto* first = dynamic_cast<iTreeClassWidgetItem*>(m_root->child(0));
        iTreeClassWidgetItem* parent = nullptr;
        if (first) {
            if (first->classname() == parentName) {
                parent = first;
            } else {
                for (int c = 0; c < first->childCount() && !parent; ++c)
                    if (auto* child = dynamic_cast<iTreeClassWidgetItem*>(first->child(c)))
                        parent = child->findItem(parentName);
            }
        }
        // The second test keeps a class that names itself as parent from being put under itself.
        if (!parent || parent == item)
            continue;
        // The item has to leave the top level before addChild, which refuses an item that still
        // has a parent. Leaving the view also drops its expanded state, so that is set again after
        // the move.
        parent->setExpanded(true);
        m_root->takeChild(i);
        parent->addChild(item);
        // The item keeps the expansion it had at the top.
        item->setExpanded(true);
        i = 0;
    }
}

// `item` itself is not tested, so callers check it themselves. The recursion also enters unticked
// children, so a ticked class below an unticked one is still found.
void iTreeClassFilterWidget::addItemCheckable(QTreeWidgetItem* item, QList<iTreeClassWidgetItem*>& items) {
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->checkState(0) == Qt::Checked)
            if (auto* classItem = dynamic_cast<iTreeClassWidgetItem*>(child))
                items.append(classItem);
        addItemCheckable(child, items);
    }
}

// Writes the state parent first, then recurses into each child. A null item ends the call at once.
void iTreeClassFilterWidget::setCheckStateChild(QTreeWidgetItem* item, bool checked) {
    if (!item)
        return;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < item->childCount(); ++i)
        setCheckStateChild(item->child(i), checked);
}

iTreeClassWidgetItem* iTreeClassFilterWidget::findParent(QTreeWidgetItem* item, std::string& name) {
    if (!item || item->childCount() == 0)
        return nullptr;
    // `item` only decides whether to search at all. The search starts from the first top-level
    // item, and an empty tree gives null.
    auto* first = dynamic_cast<iTreeClassWidgetItem*>(m_tree->topLevelItem(0));
    return first ? first->findItem(name) : nullptr;
}

// The clicked item and column are ignored: the list is rebuilt from the whole tree each time, and
// it is emitted empty when nothing is ticked. Ticking a parent does not tick its children here.
void iTreeClassFilterWidget::clickedItem(QTreeWidgetItem*, int) {
    QList<iTreeClassWidgetItem*> ticked;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            if (auto* classItem = dynamic_cast<iTreeClassWidgetItem*>(item))
                ticked.append(classItem);
        addItemCheckable(item, ticked);
    }
    Q_EMIT filtersActive(ticked);
}

void iTreeClassFilterWidget::setAll(bool checked) {
    if (!m_root)
        return;
    // The invisible root has no row, and clickedItem starts below it, so its state never shows up
    // in the reported list.
    m_root->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < m_root->childCount(); ++i)
        setCheckStateChild(m_root->child(i), checked);
}

void iTreeClassFilterWidget::allFilters() {
    setAll(true);
}

void iTreeClassFilterWidget::noFilters() {
    setAll(false);
}
