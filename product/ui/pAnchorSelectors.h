#pragma once
// The choosers of an anchor's criterion and material, and the property-grid items of the
// anchor's "acrit" and "amat" built on them.
//
// pAnchorCriterionsSelectorWidget lists the anchor criteria (pAnchorCriterionGroup) of the layer
// "mCriterionsLayer" in a drop-down list of the view class "mCriterionsView";
// pAnchorMaterialsSelectorWidget the anchor materials (pAnchorMaterialGroup) of
// "mMaterialsLayer" in a "mMaterialsView". Both are node-group choosers: they show the object
// given to setValue and emit activated(iNodeGroup*) when the user picks an entry (null for the
// empty choice; a row of another class is not taken).
//
// The items edit the properties of type "osg::observer_ptr<pAnchorCriterionGroup>" and
// "osg::observer_ptr<pAnchorMaterialGroup>". A pick becomes a link to the picked object when it
// is a live object of the item's class, else an empty link, written into every edited object
// under the item base's write protocol (one begin and one end of the change, nothing while the
// item is blocked, nothing on a locked model, where the chooser shows the property's value
// again). Two edited objects are in conflict when their links observe different objects.
//
// The item's slot activated(iNodeGroup*) bears the name of the chooser's signal: the two are
// connected by member pointers of their own classes, so one pick runs the slot once.
//
// GUI thread only.

#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "family/ui/mNodeGroupSelectorWidget.h"

#include "brenmoui_export.h"

#include <osg/observer_ptr>

class iNodeGroup;
class pAnchorCriterionGroup;
class pAnchorMaterialGroup;

class BRENMOUI_EXPORT pAnchorCriterionsSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit pAnchorCriterionsSelectorWidget(QWidget* parent = nullptr);
    ~pAnchorCriterionsSelectorWidget() override;
};

class BRENMOUI_EXPORT pAnchorMaterialsSelectorWidget : public mNodeGroupSelectorWidget {
    Q_OBJECT

public:
    explicit pAnchorMaterialsSelectorWidget(QWidget* parent = nullptr);
    ~pAnchorMaterialsSelectorWidget() override;
};

class BRENMOUI_EXPORT pPropertyEditorItempAnchorCriterionsSelector : public pAnchorCriterionsSelectorWidget,
                                                                   public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(pPropertyEditorItempAnchorCriterionsSelector, iPropertyEditorItem, 1)

public:
    using Value = osg::observer_ptr<pAnchorCriterionGroup>;

    pPropertyEditorItempAnchorCriterionsSelector();
    ~pPropertyEditorItempAnchorCriterionsSelector() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    Value getValue() const;
    void setAll(Value value);
    void notifySingleChanged();

public Q_SLOTS:
    void activated(iNodeGroup* node);

protected:
    void initValue() override;

private:
    Value m_value;
};

class BRENMOUI_EXPORT pPropertyEditorItempAnchorMaterialsSelector : public pAnchorMaterialsSelectorWidget,
                                                                  public iPropertyEditorItem {
    Q_OBJECT
    KESTRUM_DECLARE(pPropertyEditorItempAnchorMaterialsSelector, iPropertyEditorItem, 1)

public:
    using Value = osg::observer_ptr<pAnchorMaterialGroup>;

    pPropertyEditorItempAnchorMaterialsSelector();
    ~pPropertyEditorItempAnchorMaterialsSelector() override;

    const char* getHandledType() const override;
    bool compareProperty(Kestrum* object, unsigned index) override;
    void initWidget() override;
    void updateFromProperty() override;

    Value getValue() const;
    void setAll(Value value);
    void notifySingleChanged();

public Q_SLOTS:
    void activated(iNodeGroup* node);

protected:
    void initValue() override;

private:
    Value m_value;
};
