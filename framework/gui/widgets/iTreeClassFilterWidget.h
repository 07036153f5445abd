#pragma once
// A class filter shaped as a tree: object classes as check boxes nested by inheritance, with
// "Tutti" (tick all) and "Nessuno" (tick none), reporting the ticked classes whenever an item
// is clicked. A registry class (parent "Kestrum", version 1): a user creates it by name and
// fills it with setFilterList. GUI thread only.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QList>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include <string>

class QGroupBox;
class QPushButton;

// The tree of the filter: one column, no header, expanding both ways.
class AMBREL_EXPORT iTreeClassWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit iTreeClassWidget(QWidget* parent = nullptr);
    ~iTreeClassWidget() override;
};

// One class of the tree: its alias and icon in column 0, unchecked after construction.
class AMBREL_EXPORT iTreeClassWidgetItem : public QTreeWidgetItem {
public:
    iTreeClassWidgetItem(const std::string& className, QIcon& icon);
    iTreeClassWidgetItem(const iTreeClassWidgetItem& other);
    iTreeClassWidgetItem& operator=(const iTreeClassWidgetItem& other);
    ~iTreeClassWidgetItem() override;

    const std::string& classname() const { return m_className; }
    // This item when it stands for `name`, else the first hit of a depth-first search over its
    // children in child order, else null.
    iTreeClassWidgetItem* findItem(std::string& name);

private:
    std::string m_className;
};

class AMBREL_EXPORT iTreeClassFilterWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iTreeClassFilterWidget, Kestrum, 1)

public:
    iTreeClassFilterWidget();
    ~iTreeClassFilterWidget() override;

    // Puts the items (the tree owns them from now on) at the top of the tree, then nests each
    // under the item of its parent class, where the tree has one. The first item anchors the
    // tree: only classes whose chain of parents reaches an item already nested or at the top
    // are moved.
    void setFilterList(QList<iTreeClassWidgetItem*>& items);
    // Appends the ticked descendants of `item`, depth first in child order.
    void addItemCheckable(QTreeWidgetItem* item, QList<iTreeClassWidgetItem*>& items);
    // Ticks or clears `item` and all its descendants.
    void setCheckStateChild(QTreeWidgetItem* item, bool checked);

    iTreeClassWidget* getTree() const { return m_tree; }
    QTreeWidgetItem* getRoot() const { return m_root; }
    QGroupBox* getGroupBox() const { return m_group; }
    QPushButton* getAllButton() const { return m_all; }
    QPushButton* getNoneButton() const { return m_none; }

Q_SIGNALS:
    void filtersActive(const QList<iTreeClassWidgetItem*>& items);

public Q_SLOTS:
    // Emits filtersActive with every fully ticked item, top-level items in order, each followed
    // by its ticked descendants.
    void clickedItem(QTreeWidgetItem* item, int col);
    // Tick / clear every item; nothing is emitted until the next click on an item.
    void allFilters();
    void noFilters();

protected:
    // Null when `item` has no children; else the hit of findItem(name) on the first top-level
    // item.
    iTreeClassWidgetItem* findParent(QTreeWidgetItem* item, std::string& name);

private:
    void setAll(bool checked);

    iTreeClassWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    QGroupBox* m_group = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_none = nullptr;
};
