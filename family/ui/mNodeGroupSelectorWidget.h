#pragma once
// The chooser of one object of a layer: a combo box whose drop-down is the layer's list view
// (iLayerListViewSelector), row 0 the empty choice. Subclasses name the layer, the view class
// and the class of the objects to choose (setHandledClasses) in their constructors.
//
// The drop-down lists only the objects of the item class (or of a class derived from it): the
// layer's other objects (the anchors' criteria beside the walls' ones) are not offered. The value
// is the object of the current row when it is a node group of the item class, else null.
// valueChanged(iNodeGroup*) follows every change of the value, whatever its cause (setValue, a pick of the
// user, the object leaving the layer); activated(iNodeGroup*) comes only from a pick of the user, null for
// the empty choice. A pick of a row whose object is not of the item class is not taken: the row before comes
// back and nothing is emitted.
//
// GUI thread only.

#include "framework/gui/widgets/iLayerListView.h"

#include "ferrowui_export.h"

#include <osg/observer_ptr>

class iNodeGroup;

class FERROWUI_EXPORT mNodeGroupSelectorWidget : public iLayerListViewSelector {
    Q_OBJECT

public:
    explicit mNodeGroupSelectorWidget(QWidget* parent = nullptr);
    ~mNodeGroupSelectorWidget() override;

    // Shows `value` (the empty choice for null; no current row for an object that is not
    // listed or not of the item class). Emits valueChanged when the value changes, never
    // activated.
    void setValue(iNodeGroup* value);
    // The object shown, or null.
    iNodeGroup* getValue() const;
    // The object of the row when it may be chosen, else null.
    iNodeGroup* getItemAt(int row) const;
    // The text the chooser currently shows.
    QString getText() const;

Q_SIGNALS:
    void activated(iNodeGroup* value);
    void valueChanged(iNodeGroup* value);

private Q_SLOTS:
    void slotCurrentIndexChanged(int row);
    void slotActivated(int row);

private:
    // True when the row is the empty choice or holds an object of the item class.
    bool isTakeable(int row) const;
    int rowOf(iNodeGroup* value) const;

    osg::observer_ptr<iNodeGroup> m_value;
    bool m_holdsValue = false;   // m_value was set to an object (it may have died since)
    bool m_settingValue = false; // inside setValue: the row asked for is the value
    bool m_refused = false;
};
