#pragma once
// A fill layer: a layer linked to a stratigraphy, the property "stratigraphy" (type
// "osg::observer_ptr<mStratigrafiaGroup>", category "Generic"), with the stratigraphy's unique id
// beside it (-1 for none). While linked, the layer follows the stratigraphy's geometry updates
// (slotstratGeometryChanged, nothing here). A copy keeps the link and the stored id as they
// stand (a layer copied before its links are resolved, as an import does, keeps the id).
//
// The record (class version 1): the stored link id as a 32-bit long. The read stores it and
// resolveLinks() turns it back into the link; when ids are renumbered (an import, a paste)
// updateTargetUid() re-targets it first, so the link follows the renumbered stratigraphy.
// Default colour (0.65, 0.84, 0.48, 0.47).

#include "plugins/Lorvin/mLorvinClass.h"
#include "framework/scene/document/iLinkUid.h"
#include "family/model/mStratoBaseGroup.h"

#include <osg/observer_ptr>

class mStratigrafiaGroup;

using mStratigrafiaObserver = osg::observer_ptr<mStratigrafiaGroup>;

class mFillLayerGroup : public mStratoBaseGroup {
    LORVIN_CLASS(mFillLayerGroup, mStratoBaseGroup, 1)
    KESTRUM_PROPERTY(mStratigrafiaObserver, stratigraphy)

public:
    mFillLayerGroup();
    // No link and the id -1, whatever the source holds.
    mFillLayerGroup(const mFillLayerGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getStratigraphyUid() const { return _stratigraphyUid.get(); }

    // The base's links, then the stratigraphy with the stored id, when there is one.
    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    // Called with the linked stratigraphy after each of its geometry updates; nothing here.
    virtual void slotstratGeometryChanged(iGeometricGroup* stratigraphy);

    void slotstratigraphyChanging(Kestrum* sender, mStratigrafiaObserver link);
    void slotstratigraphyChanged(Kestrum* sender, mStratigrafiaObserver link);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mFillLayerGroup() override;

private:
    void registerProperties();
    void connectSlots();

    iLinkUid<mStratigrafiaGroup> _stratigraphyUid;
};
