#pragma once
// The base of the groundwater: a layer whose "quota" is the depth of the water table below the
// origin of its target stratigraphy, linked to that stratigraphy by the property "target" (type
// "osg::observer_ptr<mStratigrafiaGroup>", unique id beside it, -1 for none). The target hook
// updateFromTarget() runs after every change of the link and once after resolveLinks; after
// resolveLinks the groundwater also announces the step "nullcallbackid" once, since its
// boundaries are recomputed by its callback and not stored.
//
// The record (class version 1): the target's unique id as an int32.

#include "framework/scene/document/iLinkUid.h"
#include "family/model/mStratoBaseGroup.h"

#include <osg/observer_ptr>

class mStratigrafiaGroup;

using mStratigrafiaObserver = osg::observer_ptr<mStratigrafiaGroup>;

class FERROW_EXPORT mGroundwaterBaseGroup : public mStratoBaseGroup {
    FERROW_CLASS(mGroundwaterBaseGroup, mStratoBaseGroup, 1)
    KESTRUM_PROPERTY(mStratigrafiaObserver, target)

public:
    mGroundwaterBaseGroup();
    mGroundwaterBaseGroup(const mGroundwaterBaseGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getTargetUid() const { return _targetUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    // The target hook; nothing here.
    virtual void updateFromTarget();

    virtual void slottargetChanging(Kestrum* sender, mStratigrafiaObserver value);
    virtual void slottargetChanged(Kestrum* sender, mStratigrafiaObserver value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mGroundwaterBaseGroup() override;

private:
    void registerProperties();
    void connectSlots();

    iLinkUid<mStratigrafiaGroup> _targetUid;
    bool _resolving = false;
};
