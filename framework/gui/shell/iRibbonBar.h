#pragma once
// The ribbon: a row of tabs, each holding a drag-scrolled row of command groups. Every group is
// a small grid of tool buttons and widgets above a title strip. Tabs, groups and the items of a
// group carry string ids as dynamic properties ("_iribbontabid" on a tab's container,
// "_iribbonid" on a group, "_iribbonwidid" on an item), so that any library can find a tab or a
// group another one made and add its own commands to it. The ids the main-UI framework uses
// read library "::" class "::" name.
//
// A tab page is an iScrollWidget (no scroll bars, the row is dragged) whose content is an
// iRibbonBarContainer; the container's layout holds the tab's groups in order and one stretch
// that always stays last. Indexes of groups are positions in that layout.
//
// The icon given to addTab is not shown: the ribbon's tabs are text only.
//
// iRibbonBar and iRibbonWidget are registered ("iRibbonBar", "iRibbonWidget"; parent "Kestrum",
// version 1).

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QString>
#include <QWidget>

class QAction;
class QGridLayout;
class QIcon;
class QTabWidget;
class iRibbonBarContainer;
class iRibbonWidget;

class AMBREL_EXPORT iRibbonBar : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iRibbonBar, Kestrum, 1)

public:
    static const char* const TabIdProperty;

    explicit iRibbonBar(QWidget* parent = nullptr);

    // Appends a tab page titled `title` with the id `id`; its index.
    int addTab(const QString& title, const QString& id, const QIcon& icon);
    // Nothing happens for a tab that is not a ribbon page.
    void setTabId(int tab, const QString& id);
    // Empty for a tab that is not a ribbon page or has no id.
    QString getTabId(int tab) const;
    // The first tab with this id; -1 when none.
    int findTabById(const QString& id) const;

    // Puts `group` at `pos` of the tab's layout when pos is neither -1 nor past the last item
    // (the stretch), otherwise just before the stretch; the index it went to. -1, with nothing
    // changed, for a null group, a tab that is not a ribbon page or a negative pos other than -1.
    int insertRibbon(int tab, int pos, iRibbonWidget* group);
    int addRibbon(int tab, iRibbonWidget* group) { return insertRibbon(tab, -1, group); }
    // The layout index of the first group of the tab with this id; -1 when none.
    int findRibbonById(int tab, const QString& id) const;
    // The group at that layout index; null for the stretch or a tab that is not a ribbon page.
    iRibbonWidget* getRibbon(int tab, int index) const;

    QTabWidget* tabWidget() const { return m_tabs; }

    // Stored only: nothing reads them.
    int getMaxRows() const { return m_maxRows; }
    void setMaxRows(int rows) { m_maxRows = rows; }
    int getMaxColumns() const { return m_maxColumns; }
    void setMaxColumns(int columns) { m_maxColumns = columns; }

private:
    // The container of a ribbon page; null for any other tab.
    iRibbonBarContainer* container(int tab) const;

    QTabWidget* m_tabs = nullptr;
    int m_maxRows = -1;
    int m_maxColumns = 3;
};

// The row that holds the groups of one tab; it paints nothing of its own.
class AMBREL_EXPORT iRibbonBarContainer : public QWidget {
    Q_OBJECT

public:
    explicit iRibbonBarContainer(QWidget* parent = nullptr);
};

// The title strip under a group's grid, painted in the highlight colours while the group is
// hovered.
class AMBREL_EXPORT iRibbonWidgetTitleBar : public QWidget {
    Q_OBJECT

public:
    iRibbonWidgetTitleBar(const QString& title, iRibbonWidget* group);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The title's width plus 4 by the font's height plus 4.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    iRibbonWidget* m_group;
};

class AMBREL_EXPORT iRibbonWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iRibbonWidget, Kestrum, 1)

public:
    static const char* const IdProperty;
    static const char* const ItemIdProperty;

    explicit iRibbonWidget(const QString& title = QString(), const QString& id = QString(),
                           QWidget* parent = nullptr);

    void setId(const QString& id);
    // Empty when the group has none.
    QString getId() const;
    // Does not repaint.
    void setTitle(const QString& title);
    QString getTitle() const;
    void setRibbonBar(iRibbonBar* bar) { m_ribbonBar = bar; }
    iRibbonBar* ribbonBar() const { return m_ribbonBar; }

    int getMaxRow() const { return m_maxRow; }
    // Items per grid column, at least 1; the grid is laid out again.
    void setMaxRow(int rows);

    // A second action with the id of an existing tool button goes into that button's menu (it
    // becomes a split button); otherwise a new tool button for the action (text beside icon,
    // auto-raise, 18 by 18 icon) takes the next grid place. A null action does nothing. `row`
    // and `column` are not used: places follow from the number of items.
    void addAction(QAction* action, const QString& id = QString(), int row = -1, int column = -1);
    // `w` takes the item id `id` (also an empty one) and the next grid place.
    void addWidget(QWidget* w, const QString& id = QString(), int row = -1, int column = -1);
    // The first item with this id; null when none.
    QWidget* findWidgetById(const QString& id) const;

    bool isHovered() const { return m_hovered; }
    QGridLayout* grid() const { return m_grid; }
    iRibbonWidgetTitleBar* titleBar() const { return m_titleBar; }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Item n of the grid goes to row n mod maxRow, column n div maxRow.
    void inserWidget(QWidget* w);
    // Takes every item out and places them again in their order.
    void relayout();
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* m_grid = nullptr;
    iRibbonWidgetTitleBar* m_titleBar = nullptr;
    iRibbonBar* m_ribbonBar = nullptr;
    bool m_hovered = false;
    int m_maxRow = 2;
};
