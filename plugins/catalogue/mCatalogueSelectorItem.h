#pragma once
// The property-grid item of a catalogue link (a property of type osg::observer_ptr<Target>): the
// catalogue's chooser (a node-group selector over the catalogue layer), showing the link of the
// last edited object and writing the object the user picks into the link of every edited object,
// in target order, as one change (one begin and one end notification of the editor, so one undo
// step). A pick of an object of another class, of nothing, or of an object that no longer exists
// clears the links. On a locked model nothing is written and the chooser shows the stored link
// again; while the item is refreshed from the property a pick is dropped.
//
// A plug-in derives its item class from this template with Q_OBJECT, its registry identity, the
// handled type and the slot activated(iNodeGroup*) calling pick(). GUI thread only.

#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iNodeGroup.h"

#include <osg/observer_ptr>

template <class Chooser, class Target>
class mCatalogueSelectorItem : public Chooser, public iPropertyEditorItem {
public:
    using Value = osg::observer_ptr<Target>;

    bool compareProperty(Kestrum* object, unsigned index) override {
        const iTargetList* targets = getTargets();
        if (!targets || targets->empty() || !getProperty())
            return false;
        Kestrum* target = targets->at(index);
        return getProperty()->template getValue<Value>(object).get() !=
               getProperty()->template getValue<Value>(target).get();
    }

    void updateFromProperty() override {
        // Showing the link never writes it back.
        iQSigBreak guard(this);
        Value shown = shownValue(m_value);
        Chooser::setValue(shown.get());
    }

    void setAll(Value value) { writeAll(value); }
    Value getValue() const { return shownValue(m_value); }

protected:
    void initValue() override { readLastTarget(m_value); }

    // The chooser's pick: the object when it is a live object of the catalogue's class, else
    // the empty link.
    void pick(iNodeGroup* object) { setAll(Value(dynamic_cast<Target*>(object))); }

private:
    Value m_value;
};
