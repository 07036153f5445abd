#pragma once
// The layer selector: a combo box listing the layer objects of the document's uphill
// stratigraphy (the first one found in the geometrics layer), ordered by quota, each with its
// class icon and object name. The item data (user role) of an entry is the layer object's
// address; the entries follow layers added to and removed from the geometrics layer. Choosing
// an entry changes nothing in the document.
//
// An address is never used as it is: getLayerAt() hands out an entry's layer only while it is
// still one of the stratigraphy's live layers, so an entry that outlived its object is never
// dereferenced.
//
// A registry class ("mSelectorLayerWidget", parent "Kestrum"); its document connections end
// with it. GUI thread only.

#include "plugins/Lorvin/mLorvinClass.h"

#include <QComboBox>

namespace osg {
class Node;
}
class mStratoBaseGroup;

class mSelectorLayerWidget : public QComboBox, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(mSelectorLayerWidget, Kestrum, 1)

public:
    mSelectorLayerWidget();
    ~mSelectorLayerWidget() override;

    // The live layer object of entry `index`; null when the entry is gone, or its object is
    // no longer a layer of the document's uphill stratigraphy.
    mStratoBaseGroup* getLayerAt(int index) const;
    mStratoBaseGroup* getCurrentLayer() const { return getLayerAt(currentIndex()); }

protected:
    void makeConnections();
    void rebuildAll();

    void slotObjectAdded(osg::Node* node);
    void slotObjectRemoved(osg::Node* node);
    void slotAllObjectsRemoved();

protected Q_SLOTS:
    void slotCurrentIndexChanged(int index);
};
