#pragma once
// Selection by property value: the user ticks object classes present in one or more layers,
// picks properties from the list of those classes' properties that have an editor, types the
// wanted values into a small property grid and presses "Seleziona"; every object of the ticked
// classes whose property has a typed value is added to its layer's selection (the selection is
// not cleared first, and several picked properties act as alternatives).
//
// A registry class (parent "Kestrum", version 1): the layer palette creates it by name and shows
// it in a popup. GUI thread only.

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

#include <QListWidgetItem>
#include <QWidget>

#include <memory>
#include <vector>

class QGridLayout;
class QListWidget;
class QPushButton;
class QScrollArea;
class iClassSelectorWidget;
class iNodeLayer;
class iPropertyEditorItem;

// One entry of the property list: one property name, with fresh objects of the classes that
// declare it. It owns those objects (and the hidden items that compare objects of classes
// unrelated to the first declaration); it does not own its editor, which lives in the grid.
class AMBREL_EXPORT iSPListWidgetItem : public QListWidgetItem {
public:
    iSPListWidgetItem(const QIcon& icon, const QString& text);
    ~iSPListWidgetItem() override;
    iSPListWidgetItem(const iSPListWidgetItem&) = delete;
    iSPListWidgetItem& operator=(const iSPListWidgetItem&) = delete;

    // Adds a sample of the declaring class of `property` (the object is owned from now on).
    void addSample(Kestrum* sample, const iProperty* property);
    bool hasSampleOfClass(const std::string& className) const;

    // Whether the property of `object` has the value of the editor's target, read through the
    // declaration of sample `index`'s class: directly by the editor when the object belongs to
    // the first declaration's class, else by an item of the editor's class over a fresh object
    // of that class, into which the editor's value is copied first. A declaration of another
    // type name, or a value the registry cannot read, matches nothing.
    bool matches(Kestrum* object, std::size_t index);

    // The editor of the entry while it is picked; null otherwise.
    iPropertyEditorItem* editor = nullptr;
    // One object per class that declares a property of this name.
    std::vector<Kestrum*> samples;
    // One object of the first declaring class: what the editor edits.
    std::vector<Kestrum*> editorTargets;
    // The declaration met first for this name.
    const iProperty* property = nullptr;

private:
    struct Foreign;
    Foreign* foreignFor(std::size_t index);

    // The declaration met for each sample, in sample order.
    std::vector<const iProperty*> m_sampleProperties;
    std::vector<std::unique_ptr<Foreign>> m_foreign;
};

class AMBREL_EXPORT iSelectByPropertyWidget : public QWidget, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(iSelectByPropertyWidget, Kestrum, 1)

public:
    iSelectByPropertyWidget();
    ~iSelectByPropertyWidget() override;

    // Keeps the layers (not owned), hands them to the class selector and rebuilds the list.
    Q_INVOKABLE void setLayers(const std::vector<iNodeLayer*>& layers);
    const std::vector<iNodeLayer*>& getLayers() const { return m_layers; }

    iClassSelectorWidget* getClassSelector() const { return m_classSelector; }
    QListWidget* getPropertyList() const { return m_propertyList; }
    QScrollArea* getEditorArea() const { return m_editorArea; }
    QGridLayout* getEditorGrid() const { return m_editorGrid; }
    QPushButton* getSelectButton() const { return m_selectButton; }

protected Q_SLOTS:
    // One entry per property name of the ticked classes (and their ancestors) that has an
    // editor and is not hidden for its class.
    void updatePropertyListView();
    // One editor row per picked entry.
    void updatePropertyEditorView();
    // Adds the matching objects to their layers' selections.
    void performSelection();

private:
    void clearEditorGrid();

    iClassSelectorWidget* m_classSelector = nullptr;
    QListWidget* m_propertyList = nullptr;
    QScrollArea* m_editorArea = nullptr;
    QGridLayout* m_editorGrid = nullptr;
    QPushButton* m_selectButton = nullptr;
    std::vector<iNodeLayer*> m_layers;
};
