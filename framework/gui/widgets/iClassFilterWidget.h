#pragma once
// Three small panels that pick a set of object classes with toggle buttons, each with an all
// ("Tutti") and a none ("Nessuno") button:
//  - iClassFilterWidget: a grid of iClassFilterItem buttons that a client fills (the status bar's
//    selection and snap filters, one item per geometric class);
//  - iClassSelectorWidget: one button per object class present in a list of layers; the checked
//    classes form its class filter (the select-by-properties panel uses it);
//  - iGeometricsRendererOptionsWidget: one button per geometric class of the layer
//    "iGeometricsLayer" that has a renderer; an unchecked class is not drawn in the views.
// All three are registry classes (parent "Kestrum", version 1) that the registry creates without
// parent widget. Texts pass through the translation layer; class labels are the class aliases.
//
// GUI thread only.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QVBoxLayout;
class iNodeLayer;

// A checkable button, checked after construction, carrying what it stands for (a class name,
// for instance) as one value.
class AMBREL_EXPORT iClassFilterItem : public QPushButton {
    Q_OBJECT

public:
    explicit iClassFilterItem(QWidget* parent = nullptr);
    ~iClassFilterItem() override;

    QVariant data() const { return m_data; }
    void setData(QVariant data) { m_data = std::move(data); }

private:
    QVariant m_data;
};

class AMBREL_EXPORT iClassFilterWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iClassFilterWidget, Kestrum, 1)

public:
    explicit iClassFilterWidget(QWidget* parent = nullptr);
    ~iClassFilterWidget() override;

    // Connects the item's clicked(bool) to itemClicked(), appends it and lays the grid out again:
    // item k (from 0) sits at row k / 5, column k % 5. The panel's group box becomes its parent.
    void addFilterItem(iClassFilterItem* item);
    // The group box title (the translated "Imposta Filtro" after construction).
    void setTitle(const QString& title);
    int getFilterCount() const { return int(m_items.size()); }
    const QList<iClassFilterItem*>& getFilterItems() const { return m_items; }
    // The checked items, in item order.
    QList<iClassFilterItem*> getListFiltersActive() const;

    QGroupBox* getGroupBox() const { return m_group; }
    QGridLayout* getGridLayout() const { return m_grid; }
    QPushButton* getAllButton() const { return m_all; }
    QPushButton* getNoneButton() const { return m_none; }

Q_SIGNALS:
    void editTextChanged(QString string);
    void filtersActive(QList<iClassFilterItem*> itemList);

public Q_SLOTS:
    // Emits editTextChanged(string).
    void textChanged(QString string);
    // Emits filtersActive with the checked items.
    void itemClicked();
    // Check / uncheck every item, then emit filtersActive once.
    void allFilters();
    void noFilter();

private:
    void layoutItems();

    QList<iClassFilterItem*> m_items;
    QGroupBox* m_group = nullptr;
    QGridLayout* m_grid = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_none = nullptr;
};

class AMBREL_EXPORT iClassSelectorWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iClassSelectorWidget, Kestrum, 1)

public:
    iClassSelectorWidget();
    ~iClassSelectorWidget() override;

    // Keeps the layers (not owned) and rebuilds the buttons: the earlier buttons and stretches
    // go; then, per layer in order, one button per class of the layer's objects (classes below
    // "iNodeGroup"), in object order, and a stretch. A class in two layers gets two buttons.
    // A button is checked when its class is in the class filter.
    void setLayers(const std::vector<iNodeLayer*>& layers);
    const std::vector<iNodeLayer*>& getLayers() const { return m_layers; }
    // Replaces the class filter, checks exactly the buttons of its classes, then emits
    // stateChange() once.
    void setClassFilter(const std::set<std::string>& classes);
    // The classes whose buttons are checked.
    std::set<std::string>& getClassFilter() { return m_classFilter; }

    QButtonGroup* getButtonGroup() const { return m_buttons; }
    QGroupBox* getGroupBox() const { return m_group; }
    QPushButton* getAllButton() const { return m_all; }
    QPushButton* getNoneButton() const { return m_none; }

Q_SIGNALS:
    void stateChange();

protected Q_SLOTS:
    void buttonGroupClicked(QAbstractButton* button);
    // Check / uncheck every button (the filter follows), then emit stateChange() once.
    void enableAll();
    void disableAll();

protected:
    // Adds the button's class ("_classfilterobid") to the filter when the button is checked and
    // removes it when not; with notify, emits stateChange() (also for a button without class).
    void executeButtonAction(QAbstractButton* button, bool notify);

private:
    std::vector<iNodeLayer*> m_layers;
    std::set<std::string> m_classFilter;
    QButtonGroup* m_buttons = nullptr;
    QGroupBox* m_group = nullptr;
    QVBoxLayout* m_groupLayout = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_none = nullptr;
};

class AMBREL_EXPORT iGeometricsRendererOptionsWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iGeometricsRendererOptionsWidget, Kestrum, 1)

public:
    // Builds the buttons once, from the objects of the layer "iGeometricsLayer" as it is now:
    // one per class below "iGeometricGroup" that has a renderer, checked while the class is
    // drawn. Without that layer (or when it is no geometrics layer) the panel stays empty.
    iGeometricsRendererOptionsWidget();
    ~iGeometricsRendererOptionsWidget() override;

    // The renderers' process-wide set of classes that are not drawn; the panel keeps no state of
    // its own.
    virtual std::set<std::string>& getClassFilter();

    QButtonGroup* getButtonGroup() const { return m_buttons; }
    QGroupBox* getGroupBox() const { return m_group; }
    QPushButton* getAllButton() const { return m_all; }
    QPushButton* getNoneButton() const { return m_none; }

protected Q_SLOTS:
    void buttonGroupClicked(QAbstractButton* button);
    // Check / uncheck every button, then have the geometry rebuilt once.
    void enableAll();
    void disableAll();

protected:
    // A checked button's class ("_geometricfilterobid") is drawn again, an unchecked one's is
    // not; with update, the geometry is rebuilt. A button without class does nothing.
    void executeButtonAction(QAbstractButton* button, bool update);

private:
    QButtonGroup* m_buttons = nullptr;
    QGroupBox* m_group = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_none = nullptr;
};
