#pragma once
// The property grid: the registry properties of the objects selected in one layer, one row per
// property, in collapsible groups by category.
//
// The rows belong to the common class of the selection (the nearest class that every selected
// object is, or derives from); each row's editor is a property item (iPropertyEditorItem)
// created by name from the item class registered for the property's type name. A row whose
// value differs between the selected objects shows its label in red. Callback classes
// registered per object class hide or disable rows and adjust the grid once it is built. The
// scroll position of each common class and the open state of each group are kept in state
// files (iSettings): "<class>PropertyEditor" with "scrollPosX"/"scrollPosY", and
// "<category>PropertyEditor" with "groups/<category>/expanded".
//
// The way of an edit: an item writes into every target between signalBeginObjectsPropertyChanged
// (the host stores its undo step there) and signalEndObjectsPropertyChanged; every written
// object reaches its row (the property's object-changed notification), which clears the row's
// conflict mark and asks the layer for a deferred update; on the layer's next loop the grid
// refreshes values, conflicts and row states for the same rows.
//
// A selection with the same common class keeps the row widgets and only recomputes conflicts
// and labels (and values and states on a refresh); a new common class rebuilds every row.
//
// GUI thread only. The targets are plain pointers to the selected objects: the layer announces
// every removal of a selected object (selection, removal and regrouping notifications), and
// the grid re-reads its selection then.

#include "ambrel_export.h"
#include "framework/scene/viewer/iBaseView.h"

#include "platform/nodwell/sigslot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class iLayerManagerHistoryWidget;
class iPropertyEditorGroup;
class iPropertyEditorItem;
class iScrollWidget;

class AMBREL_EXPORT iPropertyEditor : public QWidget, public iBaseView {
    Q_OBJECT
    KESTRUM_DECLARE(iPropertyEditor, iBaseView, 1)

public:
    // One row of the grid.
    class AMBREL_EXPORT iPropertyGridItem : public iSlot {
    public:
        iPropertyGridItem(iPropertyEditor* editor, QWidget* widget, iPropertyEditorItem* item,
                          const iProperty* property);
        // The property was written on `object`: on a target the conflict mark goes and the
        // layer gets a deferred update.
        void slotObjectChanged(Kestrum* object);

        iPropertyEditor* editor;
        QLabel* label = nullptr; // null until the row is laid out
        QWidget* widget;
        iPropertyEditorItem* item;
        const iProperty* property;
        int conflictCount = 0; // targets whose value differs from the first target's
    };

    // One category: its rows and its group header.
    struct AMBREL_EXPORT iPropertyCategory {
        QString name;  // the properties' category
        QString alias; // the group title
        std::vector<std::unique_ptr<iPropertyGridItem>> items;
        iPropertyEditorGroup* group = nullptr; // set when the rows are laid out
    };

    using iTargetList = std::vector<Kestrum*>;

    iPropertyEditor();
    ~iPropertyEditor() override;

    // Binds the editor to a layer and builds the grid from its selection. A layer that
    // canSetModel refuses (null included) and the layer already bound change nothing.
    void setViewModel(iBaseModel* model) override;
    // Rebuilds (new common class) or updates the rows from the layer's selection; `force`
    // refreshes the values and row states of kept rows.
    void buildOrUpdate(bool force);
    // The value widget of a row by "<declaring class>::<property>"; null when there is none.
    QWidget* findWidgetByProperty(const char* key);
    bool isInTargets(Kestrum* object) const;
    void setTitleHeaderVisible(bool visible);
    bool getTitleHeaderVisible() const;

    // ---- registries ----------------------------------------------------------------------
    // The item class for a property type, and a layer that must exist for it to be used (null
    // or empty: none). False, changing nothing, for an unknown item class or a type already
    // registered: the first registration stays.
    static bool registerPropertyItemClass(const char* typeName, const char* itemClass, const char* layerName);
    // Type name -> [item class, required layer].
    static const QMap<QString, QStringList>& getPropertyItemsMap();
    // Adds a callback class for an object class (no check; repeats and several per class kept).
    static void registerPropertyEditorCallback(const char* className, const char* callbackClass);
    // The callback classes registered under exactly `className`, in registration order.
    static std::vector<std::string> getPropertyEditorCallbacks(const char* className);
    // Class name -> icon path, owned by the caller; null for no icons.
    static void setClassIconsMap(const QMap<QString, QString>* icons);
    // The or of getState of every callback registered under exactly the class's name (bit 1
    // hides, bit 2 disables); 0 without callbacks. A callback class that cannot be created is
    // skipped.
    static unsigned int processPropertyState(const iClass* cls, const iProperty* property,
                                             const std::vector<Kestrum*>& targets);

    // ---- what the grid shows -----------------------------------------------------------------
    const iTargetList& getTargets() const { return m_targets; }
    const iClass* getCommonClass() const { return m_commonClass; }
    const std::set<std::string>& getSelectedClassNames() const { return m_selectedClassNames; }
    const std::string& getSingleClassFilter() const { return m_singleClassFilter; }
    const std::vector<std::unique_ptr<iPropertyCategory>>& getCategories() const { return m_categories; }
    QLabel* getHeaderLabel() const { return m_headerLabel; }
    QPushButton* getClassFilterButton() const { return m_filterButton; }
    QToolButton* getGoToButton() const { return m_goToButton; }
    QMenu* getGoToMenu() const { return m_goToMenu; }
    iScrollWidget* getScrollWidget() const { return m_scroll; }
    QGroupBox* getGridBox() const { return m_gridBox; }
    QGridLayout* getGridLayout() const { return m_grid; }
    iLayerManagerHistoryWidget* getHistoryWidget() const { return m_history; }

    // The layer's model-changed notification: an update with refresh.
    void slotModelChanged() override;
    // The selection-type notifications of the layer reach slotLayerSelectionChanged.
    void slotObjectsSelectionChanged() override;
    void slotSelectedObjectsRemoved() override;
    void slotAllObjectsRemoved() override;
    void slotObjectsGroupChanged() override;

    // Around every write of an item into the targets (the property written).
    sigslot::signal1<iProperty*> signalBeginObjectsPropertyChanged;
    sigslot::signal1<iProperty*> signalEndObjectsPropertyChanged;

public Q_SLOTS:
    // buildOrUpdate(false) with the class filter still active, then the filter emptied and the
    // class menu rebuilt.
    void slotLayerSelectionChanged();
    // Scrolls to the group of the action, opens it and makes it blink.
    void goToTriggered(QAction* action);
    // Shows the objects of the action's class alone.
    void singleFilterTriggered(QAction* action);

protected:
    void removeAll();
    void updateInfo(int count, bool sameClass);
    void updateClassesMenu();
    void callPostInitializeCallbacks(const iClass* cls);
    void loadState();
    void saveState();

private:
    // The steps of buildOrUpdate, in their order.
    std::set<std::string> classSet() const;
    void collectSelection(std::vector<Kestrum*>& selection) const;
    void showEmptySelection();
    const iClass* findCommonClass(const std::vector<Kestrum*>& selection, bool& sameClass,
                                  std::set<std::string>& classNames) const;
    void sortTargets();
    void buildRows();
    void buildRow(const iClass* visited, const iProperty* property);
    void countConflicts();
    void layoutRows(bool rebuild, bool refresh, int& row);
    void applyRowState(iPropertyGridItem& gridItem);
    void fillGoToMenu();
    QString stateName() const;

    iTargetList m_targets;
    const iClass* m_commonClass = nullptr;
    std::set<std::string> m_selectedClassNames;
    std::string m_singleClassFilter;
    std::vector<std::unique_ptr<iPropertyCategory>> m_categories;
    std::map<std::string, QWidget*> m_widgets;

    QGroupBox* m_header = nullptr;
    QPushButton* m_filterButton = nullptr;
    QLabel* m_headerLabel = nullptr;
    iLayerManagerHistoryWidget* m_history = nullptr;
    QToolButton* m_goToButton = nullptr;
    QMenu* m_goToMenu = nullptr;
    QMenu* m_classesMenu = nullptr;
    iScrollWidget* m_scroll = nullptr;
    QGroupBox* m_gridBox = nullptr;
    QGridLayout* m_grid = nullptr;
};

// The header of one category group: a rounded bar with the title and an arrow; a click opens
// or closes the group.
class AMBREL_EXPORT iPropertyEditorGroup : public QWidget {
    Q_OBJECT

public:
    // Takes the record's category name and restores the group's open state.
    explicit iPropertyEditorGroup(const iPropertyEditor::iPropertyCategory& category);
    // Stores the open state.
    ~iPropertyEditorGroup() override;

    // Shows the row widgets that are visible ("_iPropVisible") while the group is open and hides
    // the others; the group itself is shown when at least one row is visible, and that is the
    // answer.
    bool updateVisibility();

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }
    QList<QWidget*>& rowWidgets() { return m_rowWidgets; }
    const QString& getTitle() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& getName() const { return m_name; }
    // Starts the blink: highlight off, 0 ms elapsed, the timer (re)started at 200 ms.
    void startBlinking();
    bool isHighlighted() const { return m_highlight; }
    float getBlinkElapsed() const { return m_elapsed; }
    QTimer* getBlinkTimer() const { return m_timer; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // 200 ms more and the highlight toggled; at 1400 ms the timer stops and the highlight goes
    // off.
    void blinkTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString settingsName() const;
    QString expandedKey() const;

    bool m_expanded = true;
    QList<QWidget*> m_rowWidgets;
    QString m_title;
    QString m_name;
    QTimer* m_timer = nullptr;
    bool m_highlight = false;
    float m_elapsed = 0;
};
